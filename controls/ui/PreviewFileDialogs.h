#pragma once
// File dialogs with a preview panel under the file list. The panel is built from a dialog template with its
// controls by their control ids and initialised once it exists; it is told of each selection change, may refuse the
// chosen file, and keeps timers while the dialog is shown.
//
// CPreViewFileDlg       the base: the panel and the preview frame's look;
// CPreViewImageFileDlg  pictures: a preview, and the size in pixels (shown when opening, edited when saving);
// CPreViewPaletteFileDlg palettes: the colours as swatches and a line on the palette;
// CPreViewDesignFileDlg designs: part 0 bead by bead and the design's attributes; opens only what previewed.
// CPreviewOriginal      a picture fitted into a static area (the wizard's original picture).

#include "controls/FilePreviews.h"
#include "controls/ui/NumEdits.h"
#include "controls/ui/PaintedWindow.h"
#include "imaging/Image.h"
#include "imaging/OlePicture.h"
#include "palette/ColorSet.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/FileDialog.h"

#include <functional>
#include <memory>
#include <optional>

#include <wx/icon.h>

class COwnerDrawList;
class CDesignInfoList;
class CListPal;
class wxTextCtrl;

namespace platform {
class CDialogLayout;
}

// The preview area: the frame with a text or a cross, or what a painter draws; repainted from what it keeps.
class CPreviewArea : public CPaintedWindow {
public:
    CPreviewArea(wxWindow* parent, int controlId, const wxSize& size);
    // The frame; without a text, the cross.
    void ShowFrame(const CString* text);
    // The painter draws the whole client area at every paint.
    void ShowPainted(std::function<void(CDC*, const CRect&)> painter);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    bool m_frame = true;
    bool m_hasText = false;
    CString m_text;
    std::function<void(CDC*, const CRect&)> m_painter;
};

class CPreViewFileDlg : public CFileDialog, public platform::CDlgHost {
public:
    CPreViewFileDlg(UINT templateId, BOOL bOpenFileDialog, const CString& defaultExtension, const CString& fileName,
                    DWORD flags, const CString& filter, wxWindow* parent);
    ~CPreViewFileDlg() override;

    bool HasExtraPanel() const override { return true; }
    wxWindow* CreateExtraPanel(wxWindow* parent) override;
    // The frame with the text, or the cross, in the preview control.
    virtual void DrawPreviewArea(wxWindow* control, const CString* text);
    // The panel while the dialog is shown; null otherwise.
    wxWindow* GetPanel() const { return GetHostWindow(); }

protected:
    // The panel's controls, by the template's ids.
    virtual void CreateControls(platform::CDlgHost& host, wxWindow* panel) = 0;
    // Once the controls exist: the data exchange shows the members.
    virtual BOOL OnInitDialog();
    // The resource icon `iconId` as a wx icon; null when the library has none.
    static wxIcon LoadIcon(UINT iconId);
    // The icon goes to the file dialog's window (the panel's top window).
    void GiveIconToDialog(const wxIcon& icon);
    // The panel is going, its controls still there.
    virtual void OnPanelDestroy() {}

private:
    UINT m_panelTemplate;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class CPreViewImageFileDlg : public CPreViewFileDlg {
public:
    CPreViewImageFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension = {}, const CString& fileName = {},
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const CString& filter = {},
                         wxWindow* parent = nullptr, const wxIcon& icon = wxNullIcon);
    ~CPreViewImageFileDlg() override;

    void SetPixelSize(int width, int height) { m_size.SetPixelSize(width, height); }
    void GetPixelSize(int& width, int& height) const {
        width = m_size.GetWidth();
        height = m_size.GetHeight();
    }

    void OnFileNameChange() override;
    BOOL OnFileNameOK() override;
    bool PreviewFile(const CString& path);
    CPreviewArea* GetPreviewControl() const;

protected:
    void CreateControls(platform::CDlgHost& host, wxWindow* panel) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT id) override;
    void OnPanelDestroy() override;

private:
    int ReadField(UINT id) const;
    void ShowField(UINT id, int value);

    bool m_open;
    wxIcon m_icon;
    CPixelSizeCoupling m_size;
    // Digits and one point; read as integers.
    CNumEdit m_widthEdit{true, false};
    CNumEdit m_heightEdit{true, false};
    std::shared_ptr<COlePicture> m_picture;
    std::shared_ptr<CImage> m_image;
    UINT m_timer = 0;
    int m_typedWidth = 0;
    int m_typedHeight = 0;
};

class CPreViewPaletteFileDlg : public CPreViewFileDlg {
public:
    CPreViewPaletteFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension, const CString& fileName, DWORD flags,
                           const CString& filter, wxWindow* parent, const wxIcon& icon = wxNullIcon);

    void OnFileNameChange() override;

protected:
    void CreateControls(platform::CDlgHost& host, wxWindow* panel) override;
    BOOL OnInitDialog() override;

private:
    void ShowList(bool show);
    void FillPreview();

    CColorSet m_palette;
    wxIcon m_icon;
};

// The design preview control: the design holder painted once per load and size, or a message in the frame.
class CPreViewDesign : public CPaintedWindow {
public:
    CPreViewDesign(wxWindow* parent, int controlId, const wxSize& size);
    ~CPreViewDesign() override;

    // Null when nothing supplies design previews.
    IDesignPreview* GetDesign() { return m_design.get(); }
    bool Load(const CString& path, CString& error);
    // The frame with the message (an empty one becomes string 59001) instead of the design.
    void ShowMessage(const CString& text);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    std::unique_ptr<IDesignPreview> m_design;
    std::optional<CString> m_message;
    std::unique_ptr<CBitmap> m_cache;
    CSize m_cacheSize;
};

class CPreViewDesignFileDlg : public CPreViewFileDlg {
public:
    CPreViewDesignFileDlg(BOOL bOpenFileDialog, const CString& defaultExtension = {}, const CString& fileName = {},
                          DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const CString& filter = {},
                          wxWindow* parent = nullptr);

    void OnFileNameChange() override;
    BOOL OnFileNameOK() override;
    void DrawPreviewMessage(const CString& text);
    CPreViewDesign* GetPreviewControl() const;
    CDesignInfoList* GetInfoList() const;

protected:
    void CreateControls(platform::CDlgHost& host, wxWindow* panel) override;
    BOOL OnInitDialog() override;

private:
    bool LoadPreview(const CString& path, CString& error);
    void Preview(const CString& path);

    bool m_open;
    bool m_loaded = false;
    CString m_previewed;
    // Why the file last previewed did not load (the loader's text; empty when it gave none).
    CString m_loadDetail;
};

class CPreviewOriginal : public CPaintedWindow {
public:
    // `borrowed`: the picture handed in is the caller's.
    CPreviewOriginal(wxWindow* parent, int controlId, const wxPoint& pos, const wxSize& size, bool borrowed = false);
    ~CPreviewOriginal() override;

    bool SetImage(const CString& path);
    void ClearImage();
    void GetImageSize(int& width, int& height) const;

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void DropImage();

    CImage* m_image = nullptr;
    bool m_borrowed;
};
