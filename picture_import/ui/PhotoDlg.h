#pragma once
// The current-design window: a copy of a design, as it was when the window opened, shown as a picture in its own
// resizable window with a zoom combo and a button that copies the picture to the clipboard. Several can be open;
// each deletes itself when it closes.

#include "design/Pattern.h"
#include "imaging/ImageView.h"
#include "platform/ui/Dialog.h"

#include <memory>

class CDlgImageScrollView;
class CScaleCombo;

class CPhotoDlg : public CDialog {
public:
    enum : UINT { IDD = 278, IDC_ZOOM = 1527, IDC_COPY = 1535, IDC_VIEW = 7 };

    CPhotoDlg(const CPattern& design, wxWindow* parent = nullptr);

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    // Escape closes the window like its close box: a hidden modeless window could not be brought back.
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void LayoutControls();
    LRESULT OnShowScale();
    LRESULT OnNewScaleAsked(WPARAM fit, LPARAM percent);
    void CopyToClipboard();

    CScaleCombo* m_zoom = nullptr;
    CDlgImageScrollView* m_scrollView = nullptr;
    std::unique_ptr<CImageView> m_imageView;
    CPattern m_design;
};
