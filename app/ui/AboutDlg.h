#pragma once
// CAboutDlg: the About box. A picture from the resource library with the title and the lines about the program
// over it, a footer with the version identifier and the web page link, and a data button whose menu copies the
// identifier or the window's picture, or saves the picture as a JPEG file.

#include "app/AboutBox.h"
#include "imaging/OlePicture.h"
#include "platform/dc/DC.h"
#include "platform/ui/Dialog.h"
#include "resources/ids/Stitchora_RU.h"

#include <memory>

class CImage;
class wxButton;
class wxCursor;

class CAboutDlg : public CDialog {
public:
    enum : UINT { IDD = 100, IDC_DATA = 1427 };
    static constexpr UINT kPictureId = 34;
    static constexpr UINT kMenuId = 219;
    static constexpr UINT kCursorId = 610;
    static constexpr UINT kIconId = 615;

    explicit CAboutDlg(wxWindow* parent);
    ~CAboutDlg() override;

    // The data button's menu commands.
    void OnCopyPicture();
    void OnSavePicture();
    void OnCopyVersion();
    // The client area's picture as last painted; false without one.
    bool MakePicture(CImage& picture);
    // A click at a point of the client area: inside the link it opens the web page.
    bool ClickAt(const CPoint& point);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void Paint();
    void OnDataButton();

    wxWindow* m_parentWindow;
    COlePicture m_picture;
    CSize m_pictureSize;
    wxWindow* m_canvas = nullptr;
    wxButton* m_dataButton = nullptr;
    std::unique_ptr<wxCursor> m_hand;
    CDC m_backing;
    CBitmap m_backingBitmap;
    CSize m_backingSize;
    CAboutFooter m_footer;
    bool m_overLink = false;
};
