#pragma once
// The palette open dialog: beside the file list, the palette of the selected file as a column of swatches and
// a one-line description, polled every 100 ms.

#include "controls/ui/PreviewFileDialogs.h"
#include "palette_editor/PreviewRules.h"

#include <wx/icon.h>

namespace tintarium {

class CPrvPalFileDlg : public CPreViewFileDlg {
public:
    static constexpr UINT kTemplate = 136;
    enum : UINT { IDC_PREVIEW = 135, IDC_LINE = 137, IDC_LIST = 138 };
    static constexpr UINT kTimerId = 7;

    CPrvPalFileDlg(BOOL open, const CString& defaultExtension, const CString& fileName, DWORD flags,
                   const CString& filter, wxWindow* parent, const wxIcon& icon = wxNullIcon);

    // One poll of the selection, as the timer makes it.
    void UpdatePreview();
    // A selection change polls at once, as the next tick would.
    void OnFileNameChange() override { UpdatePreview(); }

protected:
    void CreateControls(platform::CDlgHost& host, wxWindow* panel) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT id) override;
    void OnPanelDestroy() override;

private:
    void DrawEmptyPreview();
    void ShowPalette(const CColorSet& palette);
    void ShowArea(wxWindow* area, bool show);
    // The line broken at the panel's width, the panel grown when it needs more lines than it has.
    void ShowLineWhole();

    CPalettePreview m_preview;
    wxIcon m_icon;
};

} // namespace tintarium
