#pragma once
// The colour adjustment sheet: three pages of sliders (brightness and contrast; hue, saturation and lightness;
// red, green and blue) that recolour a working copy of the design through its palette, "before" and "after"
// pictures on every page, the settings history with undo and redo, the forbidden-zone choice, and OK writing the
// working copy into the design.

#include "controls/ui/PaintedWindow.h"
#include "picture_import/AdjustSession.h"
#include "platform/ui/PropertySheet.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ToolWindows.h"

#include <functional>
#include <memory>

class CAdjustSheet;
class CImage;
class wxSlider;
class wxChoice;

// A picture held by the sheet, fitted into the control.
class CAdjustPreview : public CPaintedWindow {
public:
    CAdjustPreview(wxWindow* parent, int controlId);
    void SetImage(const CImage* picture);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    const CImage* m_picture = nullptr; // the sheet's
};

class CAdjustPage : public CPropertyPage {
public:
    enum : UINT { IDC_BEFORE = 1572, IDC_AFTER = 1576 };

    CAdjustPage(CAdjustSheet& sheet, int page, UINT templateId, UINT compactTemplateId);
    void SetPictures(const CImage* before, const CImage* after);
    // Moves the sliders to the session's positions and rewrites the labels.
    void ShowPositions();
    CSize GetPreviewSize() const;

    BOOL OnSetActive() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;

private:
    void OnScroll(int slider, bool ended);

    CAdjustSheet& m_sheet;
    int m_page;
    std::vector<wxSlider*> m_sliders;
    CAdjustPreview* m_before = nullptr;
    CAdjustPreview* m_after = nullptr;
};

class CBrightnessContrastPage : public CAdjustPage {
public:
    explicit CBrightnessContrastPage(CAdjustSheet& sheet) : CAdjustPage(sheet, ADJUST_PAGE_BRIGHTNESS, 252, 255) {}
};
class CHslPage : public CAdjustPage {
public:
    explicit CHslPage(CAdjustSheet& sheet) : CAdjustPage(sheet, ADJUST_PAGE_HSL, 254, 256) {}
};
class CRGBPage : public CAdjustPage {
public:
    explicit CRGBPage(CAdjustSheet& sheet) : CAdjustPage(sheet, ADJUST_PAGE_RGB, 253, 257) {}
};

class CAdjustSheet : public CPropertySheet, public CToolWindow {
public:
    enum : UINT {
        IDS_CAPTION = ::IDS_ADJUST_SHEET_CAPTION,
        IDC_BACK_TO_ORIGINAL = 1379,
        IDC_UNDO = ID_EDIT_UNDO,
        IDC_REDO = ID_EDIT_REDO,
        IDC_ZONE_COUNT = 123,
        IDC_ZONE_SELECT = 7777,
        IDC_ZONE_MODE = 1814,
        IDC_DESIGN_WINDOW = ID_DESIGN_WINDOW,
        IDC_PALETTE_VIEW = 777,
    };

    // Works on copies of the design; OK writes the result into it.
    CAdjustSheet(CPattern& design, wxWindow* parent);
    ~CAdjustSheet() override;

    CAdjustSession& GetSession() { return m_session; }
    // The design is written: the view redraws it and takes one undo step from the design as it was.
    std::function<void(const CPattern& before)> m_written;
    // The sheet is gone (the view's pointer is cleared).
    std::function<void()> m_closed;

    void RenderBeforePicture();
    void RenderAfterPicture();
    void UpdateHistoryButtons();
    // The page record applies on the page (undo and redo).
    void ShowActivePositions();

    // CToolWindow
    void CloseToolWindow() override { DestroyWindow(); }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Close(bool ok);
    void OnUndoRedo(bool undo);
    void OnBackToOriginal();
    void UpdateZoneControls();
    void FillPaletteViewCombo();
    void OnSelectZone();
    LRESULT OnSelectForbiddenCompleted();
    CAdjustPage* PageOf(int page) const;
    CSize FittedSize(UINT previewId) const;

    CPattern& m_design;
    CAdjustSession m_session;
    CBrightnessContrastPage m_brightness;
    CHslPage m_hsl;
    CRGBPage m_rgb;
    std::unique_ptr<CImage> m_before;
    std::unique_ptr<CImage> m_after;
    bool m_closing = false;
    // The zone the selection window edits while it is open.
    CColorGroups m_zoneEdit;
    bool m_selectingZone = false;
    int m_paletteViewMode = 0;
};
