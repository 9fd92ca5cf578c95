#pragma once
// The crop dialog of the new-design wizard's picture: the picture fitted into a maximised window with the marked
// rectangle over it; OK hands back the marked part as a new picture.

#include "controls/ui/ColorStatic.h"
#include "controls/ui/PaintedWindow.h"
#include "picture_import/CropSelection.h"
#include "platform/ui/Dialog.h"

#include <memory>

class CImage;

// The picture with the selection drawn inverted over it; mouse changes tell the parent through
// "MsgSelectionChanging" and "MsgSelectionChanged".
class CCutImageCtrl : public CPaintedWindow {
public:
    CCutImageCtrl(wxWindow* parent, int controlId, const CImage* picture);
    CCropSelection& GetSelection() { return m_selection; }
    bool CreateCroppedImage(std::unique_ptr<CImage>& cropped) const { return m_selection.CreateCroppedImage(cropped); }
    CString GetSizeText() const { return m_selection.GetSizeText(); }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void OnMouse(wxMouseEvent& event);
    void Tell(CCropSelection::Notice notice);

    const CImage* m_picture; // not owned
    CCropSelection m_selection;
};

class CCutOriginalDlg : public CDialog {
public:
    enum : UINT { IDD = 1042, IDC_CROP = 1572, IDC_HINT = 1362 };

    CCutOriginalDlg(const CImage* picture, UINT templateId = IDD, wxWindow* parent = nullptr);
    bool GetCroppedImage(std::unique_ptr<CImage>& cropped) const;

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void LayoutControls(int cx, int cy);
    LRESULT OnSelectionChanged();
    LRESULT OnSelectionChanging();

    const CImage* m_picture; // not owned
    CCutImageCtrl* m_crop = nullptr;
    CColorStatic m_hint{0xC00000, "Tahoma", 12, false, false};
    CString m_caption;
    bool m_hintShown = false;
};
