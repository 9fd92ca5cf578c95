#pragma once
// The design preference sheet CCustParamDesignSheet (modeless, above the other windows) with its display, star
// marker, shape depth, sequin and oval, window background and ruler pages; the bead contour page comes from the
// panels' services and the 3D ball page from the tools' services.

#include "app/PreferenceRules.h"
#include "app/ui/PrefsControls.h"
#include "design/StarMarkData.h"
#include "foundation/SerializeValue.h"
#include "platform/ui/PropertySheet.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/PreferencePages.h"
#include "view/ToolWindows.h"

#include <functional>
#include <memory>

class CAppData;
class CColorStatic;
class CNumEdit;
class CColorSelector;
class CPattern;
class wxListCtrl;
class wxSlider;

// What the design sheet reaches beyond the design: the view's re-render and rulers, the screen, the settings.
class CBeadEffectStatic;

struct CDesignPrefsContext {
    CPattern* design = nullptr;
    // The control pane's current part.
    int currentPart = 0;
    CAppData* data = nullptr;
    // The primary screen.
    CSize screen{1920, 1080};
    // Re-renders the design keeping zoom and scroll position, and repaints the view.
    std::function<void()> redraw;
    std::function<void()> invalidateView;
    std::function<bool()> hasDesign;
    // Both rulers count in the new unit.
    std::function<void(int)> setRulerUnit;
    // The sheet went (OK, Cancel or destruction): the view forgets it.
    std::function<void()> closed;
};

// Pages report here what they wrote into the design at once, without Apply.
class IDesignWriteNotice {
public:
    virtual void NoteDesignWritten() = 0;

protected:
    ~IDesignWriteNotice() = default;
};

class CDesignPrefsPage : public CPropertyPage {
public:
    CDesignPrefsPage(UINT templateId, const CDesignPrefsContext& context) : CPropertyPage(templateId), m_ctx(context) {}
    void SetWriteNotice(IDesignWriteNotice* notice) { m_notice = notice; }

protected:
    CPattern& Design() { return *m_ctx.design; }
    void Redraw() const {
        if (m_ctx.redraw)
            m_ctx.redraw();
    }
    void NoteWritten() {
        if (m_notice != nullptr)
            m_notice->NoteDesignWritten();
    }

    CDesignPrefsContext m_ctx;
    IDesignWriteNotice* m_notice = nullptr;
};

class CVirtualScreenSizePage : public CDesignPrefsPage {
public:
    enum : UINT {
        IDD = 133,
        IDC_PERCENT_SLIDER = 904,
        IDC_PERCENT = 1304,
        IDC_MEMORY = 1305,
        IDC_NOTE = 1306,
        IDC_BEAD_SIZE = 1817,
        IDC_SYMBOL_GROUP = 1881,
        IDC_SYMBOL_SLIDER = 906,
        IDC_CAREFUL = 1775,
        IDC_FAST = 1776,
        IDC_ONE_SYMBOL = 1886,
    };

    explicit CVirtualScreenSizePage(const CDesignPrefsContext& context);
    ~CVirtualScreenSizePage() override;
    BOOL OnApply() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void WritePercent();
    void WriteBeadSize();

    int m_percent = 100;
    int m_symbolSize = 100;
    CString m_groupCaption, m_beadSizeText;
    wxSlider* m_percentSlider = nullptr;
    wxSlider* m_symbolSlider = nullptr;
    std::unique_ptr<CColorStatic> m_note, m_beadSize;
    bool m_ready = false;
};

class CCustStarMarkViewPage : public CDesignPrefsPage {
public:
    enum : UINT {
        IDD = 2053,
        IDC_LETTERS = 2055,
        IDC_DIGITS = 2057,
        IDC_FOLD_LINE = 2065,
        IDC_BACKGROUND = 2086,
        IDC_ARC_COLOR = 2096,
        IDC_ARC = 2100,
        IDC_ARROW = 2098,
        IDC_DEFAULT = 2090,
    };

    explicit CCustStarMarkViewPage(const CDesignPrefsContext& context);
    BOOL OnApply() override;
    // The controls read into the working copy.
    void ReadControls();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ShowButtonColor(UINT id, COLORREF color);
    bool PickColor(COLORREF& color);

    CStarMarkData m_marks;
    std::vector<std::unique_ptr<CNumEdit>> m_edits;
    bool m_ready = false;
};

class CEffectDepthPage : public CDesignPrefsPage {
public:
    enum : UINT {
        IDD = 1118,
        IDC_LIST = 1320,
        IDC_SLIDER = 904,
        IDC_DEPTH = 1434,
        IDC_NOTE = 1362,
        IDC_PREVIEW = 1607,
        IDC_AUTO_APPLY = 1889,
        IDC_DEFAULT = 1557,
    };
    static constexpr char kAutoApplyValue[] = "EffectDepthPageAutoApply_20_June_2013";

    explicit CEffectDepthPage(const CDesignPrefsContext& context);
    ~CEffectDepthPage() override;
    BOOL OnApply() override;

    void SelectShape(int code);
    int GetSelectedShape() const;
    // The end of a slider drag at the position.
    void OnSliderEnd(int position);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ShowSelectedDepth();
    void StoreDepth(int depth);
    void OnDefault();

    std::vector<int32_t> m_working;
    wxListCtrl* m_list = nullptr;
    wxSlider* m_slider = nullptr;
    CBeadEffectStatic* m_preview = nullptr;
    std::unique_ptr<CNumEdit> m_edit;
    std::unique_ptr<CColorStatic> m_note;
    bool m_autoApply = true;
    std::unique_ptr<CSerializeValue<bool>> m_autoApplyValue;
    int m_previewShape = 0;
    int m_previewDepth = 48;
    bool m_ready = false;
};

class COvalCoutourPage : public CDesignPrefsPage {
public:
    enum : UINT {
        IDD = 1041,
        IDC_OVAL_SLIDER = 1867,
        IDC_OVAL = 1888,
        IDC_OVAL_LABEL = 1868,
        IDC_TITLE = 1362,
        IDC_HOLE_SLIDER = 904,
        IDC_HOLE = 1523,
        IDC_HOLE_LABEL = 1306,
        IDC_HOLE_TEXT = 957,
        IDC_SEQUIN = 1978,
        IDC_NOTE = 1235,
    };

    explicit COvalCoutourPage(const CDesignPrefsContext& context);
    ~COvalCoutourPage() override;
    BOOL OnApply() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void WriteHoleTexts();
    void WriteOvalText();

    CString m_holeFormat;
    wxSlider* m_ovalSlider = nullptr;
    wxSlider* m_holeSlider = nullptr;
    wxWindow* m_ovals = nullptr;
    wxWindow* m_sequin = nullptr;
    std::vector<std::unique_ptr<CColorStatic>> m_labels;
    std::unique_ptr<CNumEdit> m_ovalEdit, m_holeEdit;
    int m_previewThickness = 90;
    int m_sequinPercent = 50;
    bool m_ready = false;
};

class CSelectColorPage : public CDesignPrefsPage {
public:
    enum : UINT { IDD = 937, IDC_WHICH = 1912, IDC_SWATCH = 941, IDC_NOTE = 1362 };

    explicit CSelectColorPage(const CDesignPrefsContext& context);
    ~CSelectColorPage() override;
    BOOL OnApply() override;

    // What the picker's "MsgColorChanged" does.
    LRESULT OnColorChanged(COLORREF color);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;

private:
    void ShowSwatch(COLORREF color);

    std::unique_ptr<CColorSelector> m_picker;
    std::unique_ptr<CColorStatic> m_note;
};

class CRulerMetricsPage : public CDesignPrefsPage {
public:
    enum : UINT { IDD = 540, IDC_BEADS = 1593, IDC_MM = 1596, IDC_MARKER = 1728 };

    explicit CRulerMetricsPage(const CDesignPrefsContext& context);
    BOOL OnApply() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
};

class CCustParamDesignSheet : public CPropertySheet, public CToolWindow, private IDesignWriteNotice {
public:
    static constexpr UINT IDS_CAPTION = ::IDS_DESIGN_PREFERENCES_CAPTION;
    static constexpr UINT kIconId = 649;

    // The eighth page only for a 3D ball, when the tools offer it.
    explicit CCustParamDesignSheet(const CDesignPrefsContext& context, wxWindow* parent);
    ~CCustParamDesignSheet() override;

    // Builds and shows the sheet modeless.
    bool CreateSheet(wxWindow* parent);
    void CloseToolWindow() override;

    // A right click on a bead of the view: the contour page selects the bead's colour, the 3D ball page takes it.
    void OnViewRButtonDown(const CBeadHit& hit);

protected:
    long GetDialogStyle() const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;

private:
    void NoteDesignWritten() override { m_written = true; }
    void Close(bool ok);

    CDesignPrefsContext m_ctx;
    CVirtualScreenSizePage m_display;
    CCustStarMarkViewPage m_stars;
    CEffectDepthPage m_depth;
    std::unique_ptr<IBeadContourPage> m_contour;
    COvalCoutourPage m_ovals;
    CSelectColorPage m_background;
    CRulerMetricsPage m_rulers;
    std::unique_ptr<IPreferencePage> m_ball;
    bool m_written = false;
    bool m_closing = false;
};
