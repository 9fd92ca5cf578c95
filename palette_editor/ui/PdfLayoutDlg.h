#pragma once
// "Экспорт палитры в PDF документ": the layout of the palette's PDF and its target file; and the export
// command that runs it and the generator.

#include "palette_editor/PaletteExportData.h"
#include "palette_editor/PaletteWork.h"
#include "platform/ui/Dialog.h"

#include <memory>

class CColorSoftButton;
class wxListCtrl;
class wxSpinButton;

namespace tintarium {

class CColorListCtrl;

class CPdfLayoutDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 213;
    enum : UINT {
        IDC_HEADER = 214,
        IDC_FOOTER = 215,
        IDC_PORTRAIT = 226,
        IDC_LANDSCAPE = 228,
        IDC_PORTRAIT_PICTURE = 224,
        IDC_LANDSCAPE_PICTURE = 227,
        IDC_MARGIN_TEXT = 217,
        IDC_MARGIN = 218,
        IDC_ELEMENTS = 138,
        IDC_FACE = 219,
        IDC_SIZE_TEXT = 220,
        IDC_SIZE = 221,
        IDC_COLOR = 222,
        IDC_CREATOR = 231,
        IDC_AUTHOR = 233,
        IDC_TITLE = 235,
        IDC_CHOOSE_FILE = 1060,
        IDC_TARGET = 1062,
        IDC_HINT = 240,
    };
    CPdfLayoutDlg(CPaletteExportData& data, wxWindow* parent);

    void SelectRow(int row);
    void ChooseFace(int index);
    void SetSize(int size);
    void ChooseFile();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;

private:
    void RefreshRow(int row);
    CPdfTextStyle* SelectedElement();

    CPaletteExportData& m_data;
    wxListCtrl* m_elements = nullptr;
    wxSpinButton* m_margin = nullptr;
    wxSpinButton* m_size = nullptr;
    CColorSoftButton* m_color = nullptr;
};

// The PDF command: layout dialog, then the document of the list written and opened.
void ExportPalettePdf(CPaletteWork& work, CColorListCtrl& list, wxWindow* parent);

} // namespace tintarium
