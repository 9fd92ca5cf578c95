#pragma once
// The picture-colour import: the modeless import dialog on the design view's design, the semi-transparent picture
// window laid over the design, the colour filter's picking dialog and the location dialog of ring-shaped designs.

#include "controls/ColorFilterData.h"
#include "controls/ui/PaintedWindow.h"
#include "foundation/SerializeValue.h"
#include "imaging/ImageView.h"
#include "imaging/ui/DlgImageScrollView.h"
#include "picture_import/ImportLocation.h"
#include "picture_import/PictureImportSession.h"
#include "platform/ui/Dialog.h"
#include "view/ToolWindows.h"

#include <memory>
#include <vector>

class CImportPhotoDlg;
class CTabView;
class wxCheckBox;

// The picture window: the import dialog's picture fitted into a movable, resizable, partly transparent window.
class CSelectImportAreaDlg : public CDialog, public IImageScrollViewOwner {
public:
    enum : UINT { IDD = 2145, IDC_VIEW = 7 };

    explicit CSelectImportAreaDlg(CImportPhotoDlg& owner, wxWindow* parent);
    // A view of a copy of the import dialog's picture; false when the copy fails.
    bool ShowPicture();
    void SetAlpha(int alpha);
    // Where the picture is drawn, in screen coordinates; empty without a picture.
    CRect GetPictureScreenRect() const;
    // The picture's colour under a point of the view; false outside the picture.
    bool GetColorAt(int x, int y, COLORREF& color) const;

    void OnViewMouseMove(int x, int y) override;

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CImportPhotoDlg& m_owner;
    CDlgImageScrollView* m_scrollView = nullptr;
    std::unique_ptr<CImageView> m_imageView;
};

// The filter colour picked from the picture window and the tolerance.
class CFilterDlg : public CDialog {
public:
    enum : UINT { IDD = 2149, IDC_HINT = 1362, IDC_TOLERANCE = 1434, IDC_TOLERANCE_LABEL = 1433 };

    CFilterDlg(CImportPhotoDlg& owner, CColorFilterData& filter, wxWindow* parent);
    void PickColor(COLORREF color);
    void TogglePicking() { m_picking = !m_picking; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    class Swatch;
    void Finish();

    CImportPhotoDlg& m_owner;
    CColorFilterData& m_filter; // the import dialog's
    Swatch* m_swatch = nullptr;
    bool m_picking = true;
};

// Tick boxes of the sectors over the design's picture, and the turn by one sector.
class CCheckLocationDlg : public CDialog {
public:
    enum : UINT {
        IDD = 2162,
        IDC_AREA = 1362,
        IDC_TICK_ALL = 1352,
        IDC_CLEAR_ALL = 1354,
        IDC_CLOCKWISE = 2173,
        IDC_COUNTER = 2174,
        FIRST_OUTER = 10000,
        FIRST_INNER = 10500,
    };

    CCheckLocationDlg(CImportPhotoDlg& owner, CPattern& design, wxWindow* parent);
    // Reads the boxes into the rule; true when any is ticked.
    bool CollectTicks();
    CImportLocationRule& GetRule() { return m_rule; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    class Area;
    void CreateBoxes();
    void TickAll(bool tick);
    void Turn(bool clockwise);

    CImportPhotoDlg& m_owner;
    CPattern& m_design;
    CImportLocationRule m_rule;
    Area* m_area = nullptr;
    std::vector<wxCheckBox*> m_outer;
    std::vector<wxCheckBox*> m_inner;
    bool m_rotated = false;
};

class CImportPhotoDlg : public CDialog, public CToolWindow {
public:
    enum : UINT {
        IDD = 1295,
        IDC_OPEN = 1370,
        IDC_ONE_SIDE = 2010,
        IDC_BOTH_SIDES = 2011,
        IDC_MIRROR = 2113,
        IDC_COLOR_COUNT = 1299,
        IDC_COLOR_MODEL = 916,
        IDC_PICTURE_WINDOW_GROUP = 2146,
        IDC_SHOW = 2147,
        IDC_HIDE = 2148,
        IDC_FILTER = 5,
        IDC_LOCATION = 11,
        IDC_OPACITY = 904,
        IDC_VARIANT = 918,
        IDC_IMPORT = 1298,
        FIRST_RECENT = 16,
        RECENT_COUNT = 16,
    };

    CImportPhotoDlg(CTabView& view, wxWindow* parent);
    ~CImportPhotoDlg() override;

    // Loads the picture and lays the picture window over the screen; false when it cannot be read.
    bool LoadPicture(const CString& path);
    void OnImport();
    // Ends the dialog without OK or Cancel processing.
    void Close();
    void CloseToolWindow() override { Close(); }

    const CImage* GetPicture() const { return m_picture.get(); }
    CFilterDlg* GetFilterDlg() const { return m_filterDlg; }
    int GetOpacity() const { return m_opacity; }
    CTabView& GetView() { return m_view; }

    // Told by the windows it owns when they go.
    void OnPictureWindowClosed();
    void ForgetFilterDlg(bool keepFilter);
    void ForgetLocationDlg() { m_locationDlg = nullptr; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnablePictureControls();
    void OnOpenPicture();
    void OnStarSide(UINT id);
    void OnShowHidePicture();
    void OnFilter();
    void OnLocation();
    void OpenPictureWindow();
    void DestroyOwnedWindows();
    void ShowStatus(const CString& text);

    CTabView& m_view;
    CPictureImportSession m_session;
    std::unique_ptr<CImage> m_picture;
    CString m_path;
    int m_colorCount = 20;
    CSerializeValue<int> m_storedColorCount{"SerializeValueMaxColor", &m_colorCount, 20};
    int m_storedModel = 0;
    CSerializeValue<int> m_storedModelValue{"SerializeValueImportPhotoDlgColorModel", &m_storedModel, 0};
    int m_colorModel = 0;
    int m_opacity = 200;
    CSerializeValue<int> m_storedOpacity{"SerializeValueImportPhotoDlg", &m_opacity, 200};
    CColorFilterData m_filter;
    CSelectImportAreaDlg* m_pictureWindow = nullptr;
    CFilterDlg* m_filterDlg = nullptr;
    CCheckLocationDlg* m_locationDlg = nullptr;
    bool m_pictureReady = false;
    bool m_closing = false;
    std::unique_ptr<platform::ScopedHook<std::function<void()>>> m_pickToggle;
};
