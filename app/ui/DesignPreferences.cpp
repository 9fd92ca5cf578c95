/*
 * Builds the modeless design preferences sheet and its pages. The pages defined here keep pending
 * values in their controls or in a working copy, flag themselves with SetModified, and write into
 * the design in OnApply. A few choices go into the design at once; they call NoteWritten, so that
 * the sheet can mark the design modified when it closes, even after Cancel. In most pages m_ready
 * is lowered while code writes the controls, which keeps those writes from looking like user
 * input. The sheet's OnOK applies the changed pages in tab order and then closes.
 */
#include "app/ui/DesignPreferences.h"

#include "app/PreferencePreviews.h"
#include "app/ui/PrefsControls.h"
#include "controls/ui/ColorSelector.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/MyColorDialog.h"
#include "controls/ui/NumEdits.h"
#include "design/BeadHit.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/dc/System.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/PanelsServices.h"
#include "view/ToolsServices.h"
#include "view/ui/PreviewStatics.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using platform::FromWx;
using platform::ToWx;

namespace {

constexpr COLORREF kDesignNoteColor = 0x004060;

// Labels and groups without ids of their own.
enum : UINT {
    IDC_DISPLAY_GROUP = 3941,
    IDC_PERCENT_LABEL = 3942,
    IDC_MEMORY_LABEL = 3943,
    IDC_DRAWING_GROUP = 3944,
    IDC_STAR_SIZE_GROUP = 3945,
    IDC_STAR_STYLE_GROUP = 3946,
    IDC_ARC_GROUP = 3947,
    IDC_RULER_GROUP = 3948,
    IDC_NO_UNIT = 3949,
};

// A window whose look is a function of a CDC, painted through a backing of its client size.
class CPreviewWindow : public wxWindow {
public:
    // The paint function is kept as long as the window and runs at every paint, so whatever it
    // captures must live as long. It reads the page's members when it runs: to change the picture,
    // a page sets the member and calls Refresh.
    CPreviewWindow(wxWindow* parent, const wxSize& size, std::function<void(CDC*, const CRect&)> paint)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, size), m_paint(std::move(paint)) {
        // Keeps the system from erasing the window before the paint event, which would flicker
        // under the finished bitmap.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // Made before the early return below: a paint handler has to create a wxPaintDC even
            // when it draws nothing, or the window may keep asking to be painted.
            wxPaintDC window(this);
            const wxSize client = GetClientSize();
            CDC dc;
            CBitmap bitmap;
            if (client.x <= 0 || client.y <= 0 || !dc.CreateCompatibleDC(nullptr) ||
                !bitmap.CreateCompatibleBitmap(&dc, client.x, client.y))
                return;
            CBitmap* old = dc.SelectObject(&bitmap);
            const CRect rect(0, 0, client.x, client.y);
            dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
            m_paint(&dc, rect);
            // The bitmap leaves the DC before it is converted and destroyed.
            dc.SelectObject(old);
            window.DrawBitmap(platform::ToWxBitmap(bitmap), 0, 0);
        });
    }

private:
    std::function<void(CDC*, const CRect&)> m_paint;
};

// The two combos' and edits' ids of one marker style record.
struct StyleIds {
    UINT color, shape, thickness;
};
// Rows follow StyleRecord: front, back, both, fold line. Rows 0 to 2 list frame shapes, row 3
// lists line styles. The labels below use the same order.
constexpr StyleIds kStyleIds[] = {{2071, 2073, 2075}, {2077, 2079, 2081}, {2083, 2084, 2085}, {2087, 2088, 2089}};
constexpr UINT kStyleLabels[] = {3951, 3952, 3953, 3954};
struct SizeIds {
    UINT frame, sign;
};
// Rows follow SizeRecord: star letters, star numbers, square letters, square numbers. A row moved
// here alone would send its values to another record.
constexpr SizeIds kSizeIds[] = {{2059, 2063}, {2067, 2069}, {2091, 2092}, {2093, 2094}};
constexpr UINT kSizeLabels[] = {3955, 3956, 3957, 3958};
// The position in this list is the stored value: OnInitDialog selects the entry m_shape, and
// ReadControls stores the selected position. A new entry in the middle would change what saved
// designs show.
constexpr UINT kFrameShapes[] = {IDS_SHAPE_SQUARE, IDS_SHAPE_CIRCLE, IDS_FRAME_HONEYCOMB, IDS_FRAME_NONE};
constexpr UINT kLineStyles[] = {IDS_LINE_SOLID, IDS_LINE_DASHED};

// Gives a pointer into marks, so writing through it changes the caller's record. The index must be
// 0 to 3; it is not checked.
CStarMarkSize* SizeRecord(CStarMarkData& marks, int i) {
    CStarMarkSize* sizes[] = {&marks.m_starLetters, &marks.m_starNumbers, &marks.m_squareLetters,
                              &marks.m_squareNumbers};
    return sizes[i];
}

// Same contract as SizeRecord: a pointer into marks, for an index of 0 to 3.
CStarMarkStyle* StyleRecord(CStarMarkData& marks, int i) {
    CStarMarkStyle* styles[] = {&marks.m_front, &marks.m_back, &marks.m_both, &marks.m_foldLine};
    return styles[i];
}

// A colour button's picture: the colour in a dark frame, with room before the button's text (GTK sets a
// button's picture right against it).
wxBitmap Swatch(COLORREF color) {
    constexpr int kSide = 14, kGap = 4;
    // The picture is 18 by 14: a square of 14 and a strip of 4 that serves as the gap.
    wxImage image(kSide + kGap, kSide);
    image.InitAlpha();
    // Starts fully transparent. The loop below makes only the square opaque, so the strip on the
    // right lets the button show through.
    std::fill(image.GetAlpha(), image.GetAlpha() + image.GetWidth() * image.GetHeight(), 0);
    image.SetRGB(wxRect(0, 0, kSide, kSide), 96, 96, 96);
    // One pixel smaller on each side than the grey fill before it; the grey left over is the
    // frame.
    image.SetRGB(wxRect(1, 1, kSide - 2, kSide - 2), GetRValue(color), GetGValue(color), GetBValue(color));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.SetAlpha(x, y, 255);
    return wxBitmap(image);
}

// A colour button with its picture from the start, so that it is laid out as wide as GTK draws both.
wxButton* StarMarkColorButton(platform::CDialogLayout& layout, UINT id, int widthDlu) {
    wxButton* button = layout.Button(id, widthDlu);
    // White stands in only for measuring; OnInitDialog puts in the real colour through
    // ShowButtonColor.
    button->SetBitmap(Swatch(RGB(255, 255, 255)));
    button->SetMinSize(wxDefaultSize);
    // Drops the cached size, so that GetBestSize measures the button with its picture. The minimum
    // is the wider of the two: a best width of 70 pixels wins over an asked width of 60.
    button->InvalidateBestSize();
    const wxSize best = button->GetBestSize();
    button->SetMinSize(wxSize(std::max(best.x, layout.DluX(widthDlu)), best.y));
    return button;
}

} // namespace

// ---- Display page ----

CVirtualScreenSizePage::CVirtualScreenSizePage(const CDesignPrefsContext& context) : CDesignPrefsPage(IDD, context) {
    // The design holds a pixel budget, not a percentage, so the percentage is worked out for this
    // screen. The page then edits its own members, and the design stays as it is until OnApply.
    m_percent = RenderPercentOfScreen(m_ctx.design->m_renderPixelBudget, m_ctx.screen.cx, m_ctx.screen.cy);
    m_symbolSize = m_ctx.design->m_symbolSize;
}

CVirtualScreenSizePage::~CVirtualScreenSizePage() = default;

void CVirtualScreenSizePage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_DISPLAY_GROUP);
    // The sliders stand inside their group boxes, as every control of a group does.
    m_percentSlider = prefs_ui::MakeSlider(
        *this, group->GetStaticBox(), IDC_PERCENT_SLIDER, kMinRenderPercent, kMaxRenderPercent, [this](int position) {
            // m_ready is false while the page sets the slider itself. A move by the user updates
            // the edit and the memory text through WritePercent.
            if (!m_ready || position < kMinRenderPercent || position > kMaxRenderPercent)
                return;
            m_percent = position;
            WritePercent();
            SetModified();
        });
    m_percentSlider->SetMinSize(wxSize(layout.DluX(200), -1));
    group->Add(m_percentSlider, 0, wxEXPAND);
    group->Add(layout.Line({layout.Label(IDC_PERCENT_LABEL), layout.Edit(IDC_PERCENT, 40),
                            layout.Label(IDC_MEMORY_LABEL), layout.Edit(IDC_MEMORY, 60, wxTE_READONLY)}));
    group->Add(layout.Label(IDC_NOTE));
    group->Add(layout.Label(IDC_BEAD_SIZE));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    group = layout.BeginGroup(IDC_SYMBOL_GROUP);
    AddDlgItem(IDC_SYMBOL_GROUP, group->GetStaticBox());
    m_symbolSlider =
        prefs_ui::MakeSlider(*this, group->GetStaticBox(), IDC_SYMBOL_SLIDER, 40, 170, [this](int position) {
            if (!m_ready || position == m_symbolSize)
                return;
            m_symbolSize = position;
            // The caption is built each time from the kept original text, not from the current
            // label, so that old sizes do not pile up in it.
            if (auto* box = dynamic_cast<wxStaticBox*>(GetDlgItem(IDC_SYMBOL_GROUP)))
                box->SetLabel(ToWx(SymbolSizeCaption(m_groupCaption, m_symbolSize)));
            SetModified();
        });
    m_symbolSlider->SetMinSize(wxSize(layout.DluX(200), -1));
    group->Add(m_symbolSlider, 0, wxEXPAND);
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    group = layout.BeginGroup(IDC_DRAWING_GROUP);
    group->Add(layout.RadioGroup({IDC_CAREFUL, IDC_FAST}));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_ONE_SYMBOL));
    layout.Finish(content);
}

BOOL CVirtualScreenSizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_ready = false;
    m_note = std::make_unique<CColorStatic>(kDesignNoteColor, "Tahoma", 14, false, false);
    m_note->SubclassDlgItem(IDC_NOTE, *this);
    m_beadSize = std::make_unique<CColorStatic>(kDesignNoteColor, "Tahoma", 14, false, false);
    m_beadSize->SubclassDlgItem(IDC_BEAD_SIZE, *this);
    m_percentSlider->SetValue(m_percent);
    m_percentSlider->SetTickFreq(100);
    WritePercent();
    m_symbolSlider->SetValue(m_symbolSize);
    // Has to be read before the label is replaced: this original text is the pattern for every
    // later caption.
    m_groupCaption = GetDialogText(IDC_SYMBOL_GROUP).value_or(CString());
    if (auto* box = dynamic_cast<wxStaticBox*>(GetDlgItem(IDC_SYMBOL_GROUP))) {
        box->SetLabel(ToWx(SymbolSizeCaption(m_groupCaption, m_symbolSize)));
        // The group as wide as its caption at the widest size the slider gives.
        const int caption = box->GetTextExtent(ToWx(SymbolSizeCaption(m_groupCaption, 170))).x;
        // Measured at 170, the slider's upper end. A caption of 260 pixels needs a slider at least
        // 276 wide; a slider already wider keeps its width.
        m_symbolSlider->SetMinSize(wxSize(std::max(m_symbolSlider->GetMinSize().x, caption + 16), -1));
        GetHostWindow()->GetSizer()->SetSizeHints(GetHostWindow());
    }
    // The value 1 means careful drawing; other values show as fast.
    CheckRadioButton(IDC_CAREFUL, IDC_FAST, Design().m_carefulDrawing == 1 ? IDC_CAREFUL : IDC_FAST);
    // The label's text is the pattern that WriteBeadSize fills in, so it is taken before the first
    // write replaces it.
    m_beadSizeText = GetDialogText(IDC_BEAD_SIZE).value_or(CString());
    WriteBeadSize();
    CheckDlgButton(IDC_ONE_SYMBOL, m_ctx.data != nullptr && m_ctx.data->bOneSymbolForManyColors ? BST_CHECKED : 0);
    m_ready = true;
    return TRUE;
}

void CVirtualScreenSizePage::WritePercent() {
    // The old state is put back instead of true, because OnInitDialog calls this while the page is
    // still not ready. Without the guard, writing the edit would raise EN_CHANGE, and OnCommand
    // would take it for typing.
    const bool ready = m_ready;
    m_ready = false;
    SetDlgItemText(IDC_PERCENT, FormatString("%d", m_percent));
    SetDlgItemText(IDC_MEMORY, RenderMemoryText(m_percent));
    m_ready = ready;
}

void CVirtualScreenSizePage::WriteBeadSize() {
    // Does nothing until OnInitDialog has created the label's object.
    if (m_beadSize)
        m_beadSize->SetText(BeadPixelSizeText(m_beadSizeText, Design().m_beadPixelWidth, Design().m_beadPixelHeight));
}

BOOL CVirtualScreenSizePage::OnCommand(UINT id, UINT code) {
    if (id == IDC_PERCENT && code == EN_CHANGE) {
        if (m_ready) {
            // The typed number is not limited here. OnApply hands the raw text to
            // ApplyDisplayOptions, which can refuse it.
            m_percent = ParseInt(GetDlgItemText(IDC_PERCENT));
            m_percentSlider->SetValue(m_percent);
            SetDlgItemText(IDC_MEMORY, RenderMemoryText(m_percent));
            SetModified();
        }
        return TRUE;
    }
    if (code == BN_CLICKED && (id == IDC_CAREFUL || id == IDC_FAST)) {
        const BYTE careful = IsDlgButtonChecked(IDC_CAREFUL) == BST_CHECKED ? 1 : 0;
        // Compared with the design, so a click on the mode already in force raises no flag. Going
        // back to that mode does not take an earlier flag away.
        if (careful != Design().m_carefulDrawing)
            SetModified();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_ONE_SYMBOL) {
        if (m_ready)
            SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CVirtualScreenSizePage::OnApply() {
    // Takes the place of the application settings when the context has none; what is written into
    // it is lost on return.
    CAppData fallback;
    CDisplayOptions options{GetDlgItemText(IDC_PERCENT), IsDlgButtonChecked(IDC_CAREFUL) == BST_CHECKED, m_symbolSize,
                            IsDlgButtonChecked(IDC_ONE_SYMBOL) == BST_CHECKED};
    const EDisplayApply result = ApplyDisplayOptions(options, Design(), m_ctx.data != nullptr ? *m_ctx.data : fallback,
                                                     m_ctx.screen.cx, m_ctx.screen.cy);
    if (result == EDisplayApply::Refused) {
        m_percent = 100;
        // Shows percentText as ApplyDisplayOptions left it and puts the cursor there. FALSE then
        // makes the sheet's OnOK stop on this page.
        SetDlgItemText(IDC_PERCENT, options.percentText);
        if (wxWindow* edit = GetDlgItem(IDC_PERCENT))
            edit->SetFocus();
        return FALSE;
    }
    // A redraw is asked for only when the result calls for it. A context without hasDesign counts
    // as having a design.
    if (result == EDisplayApply::AppliedRerender && (!m_ctx.hasDesign || m_ctx.hasDesign()))
        Redraw();
    // Shows the design's bead size as it stands after the apply and the redraw.
    WriteBeadSize();
    return CPropertyPage::OnApply();
}

// ---- Star marker page ----

CCustStarMarkViewPage::CCustStarMarkViewPage(const CDesignPrefsContext& context)
    : CDesignPrefsPage(IDD, context), m_marks(context.design->m_starMarks) {}

// The page edits m_marks, the copy taken in the constructor, so Cancel drops changes to the
// markers. The background colour is the exception, as it is no part of that copy.
void CCustStarMarkViewPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Line({layout.Check(IDC_LETTERS), layout.Check(IDC_DIGITS), layout.Check(IDC_FOLD_LINE)}), 0,
                 wxBOTTOM, layout.DluY(3));
    // The groups' fields a little inside their frames, each row's fields on one line.
    const int inside = layout.DluX(3);
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_STAR_SIZE_GROUP);
    // Three columns: label, frame percentage and sign percentage. The row index is the one used
    // with SizeRecord.
    auto* sizes = new wxFlexGridSizer(3, layout.DluY(2), layout.DluX(3));
    for (int i = 0; i < 4; ++i) {
        sizes->Add(layout.Label(kSizeLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
        sizes->Add(layout.Edit(kSizeIds[i].frame, 30), 0, wxALIGN_CENTER_VERTICAL);
        sizes->Add(layout.Edit(kSizeIds[i].sign, 30), 0, wxALIGN_CENTER_VERTICAL);
    }
    group->Add(sizes, 0, wxLEFT | wxRIGHT | wxBOTTOM, inside);
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    group = layout.BeginGroup(IDC_STAR_STYLE_GROUP);
    // Four columns: label, colour, shape and thickness. The row index is the one used with
    // StyleRecord.
    auto* styles = new wxFlexGridSizer(4, layout.DluY(2), layout.DluX(3));
    for (int i = 0; i < 4; ++i) {
        styles->Add(layout.Label(kStyleLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
        styles->Add(StarMarkColorButton(layout, kStyleIds[i].color, 40), 0, wxALIGN_CENTER_VERTICAL);
        styles->Add(layout.DropList(kStyleIds[i].shape, 60), 0, wxALIGN_CENTER_VERTICAL);
        styles->Add(layout.Edit(kStyleIds[i].thickness, 24), 0, wxALIGN_CENTER_VERTICAL);
    }
    group->Add(styles, 0, wxLEFT | wxRIGHT | wxBOTTOM, inside);
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    group = layout.BeginGroup(IDC_ARC_GROUP);
    group->Add(layout.Line({StarMarkColorButton(layout, IDC_ARC_COLOR, 60), layout.Label(3959),
                            layout.Edit(IDC_ARC, 24), layout.Label(3960), layout.Edit(IDC_ARROW, 24)}),
               0, wxLEFT | wxRIGHT | wxBOTTOM, inside);
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({StarMarkColorButton(layout, IDC_BACKGROUND, 110), layout.Button(IDC_DEFAULT, 150)}));
    layout.Finish(content);
}

// Does nothing when the id names no button.
void CCustStarMarkViewPage::ShowButtonColor(UINT id, COLORREF color) {
    if (auto* button = dynamic_cast<wxButton*>(GetDlgItem(id)))
        button->SetBitmap(Swatch(color));
}

BOOL CCustStarMarkViewPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_ready = false;
    CheckDlgButton(IDC_LETTERS, m_marks.m_showLetters ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DIGITS, m_marks.m_showNumbers ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FOLD_LINE, m_marks.m_showFoldLines ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i) {
        const CStarMarkSize& size = *SizeRecord(m_marks, i);
        SetDlgItemText(kSizeIds[i].frame, FormatString("%u", static_cast<unsigned>(size.m_framePercent)));
        SetDlgItemText(kSizeIds[i].sign, FormatString("%u", static_cast<unsigned>(size.m_signPercent)));
        SizeRecord(m_marks, i)->SetControlIds(kSizeIds[i].frame, kSizeIds[i].sign);
    }
    for (int i = 0; i < 4; ++i) {
        CStarMarkStyle& style = *StyleRecord(m_marks, i);
        style.SetControlIds(kStyleIds[i].color, kStyleIds[i].shape, kStyleIds[i].thickness);
        ShowButtonColor(kStyleIds[i].color, style.m_color);
        ResetListContent(kStyleIds[i].shape);
        // The first three rows select m_shape directly as a list position; the fold line's value
        // first goes through FoldLineStyleEntry.
        if (i < 3) {
            for (UINT text : kFrameShapes)
                AddListItem(kStyleIds[i].shape, LoadResString(text));
            SetListCurSel(kStyleIds[i].shape, style.m_shape);
        } else {
            for (UINT text : kLineStyles)
                AddListItem(kStyleIds[i].shape, LoadResString(text));
            SetListCurSel(kStyleIds[i].shape, FoldLineStyleEntry(style.m_shape));
        }
        SetDlgItemText(kStyleIds[i].thickness, FormatString("%u", static_cast<unsigned>(style.m_thickness)));
    }
    // Taken from the design, while the other colours on this page come from m_marks.
    ShowButtonColor(IDC_BACKGROUND, Design().m_backgroundColor);
    ShowButtonColor(IDC_ARC_COLOR, m_marks.m_arcColor);
    SetDlgItemText(IDC_ARC, FormatString("%d", m_marks.m_arcThickness));
    SetDlgItemText(IDC_ARROW, FormatString("%d", m_marks.m_arrowThickness));
    for (UINT id : {2059u, 2063u, 2067u, 2069u, 2075u, 2081u, 2085u, 2089u, 2100u, 2098u}) {
        auto edit = std::make_unique<CNumEdit>(false, false);
        edit->SubclassDlgItem(id, *this);
        // m_edits owns the wrappers, which keeps them alive as long as the page.
        m_edits.push_back(std::move(edit));
    }
    m_ready = true;
    return TRUE;
}

// Brings m_marks up to date with the check boxes, edits and lists. Colours are left out because
// PickColor has already written them into m_marks. Whoever uses m_marks as a whole has to call
// this first, as OnApply and the default button do.
void CCustStarMarkViewPage::ReadControls() {
    m_marks.m_showLetters = IsDlgButtonChecked(IDC_LETTERS) == BST_CHECKED ? 1 : 0;
    m_marks.m_showNumbers = IsDlgButtonChecked(IDC_DIGITS) == BST_CHECKED ? 1 : 0;
    m_marks.m_showFoldLines = IsDlgButtonChecked(IDC_FOLD_LINE) == BST_CHECKED ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        CStarMarkSize& size = *SizeRecord(m_marks, i);
        size.m_framePercent = ParseInt(GetDlgItemText(kSizeIds[i].frame));
        size.m_signPercent = ParseInt(GetDlgItemText(kSizeIds[i].sign));
        CStarMarkStyle& style = *StyleRecord(m_marks, i);
        style.m_shape = GetListCurSel(kStyleIds[i].shape);
        style.m_thickness = static_cast<BYTE>(ParseInt(GetDlgItemText(kStyleIds[i].thickness)));
    }
    // The two arc thicknesses go through ClampMarkerThickness instead of being taken as typed.
    m_marks.m_arcThickness = ClampMarkerThickness(GetDlgItemText(IDC_ARC));
    m_marks.m_arrowThickness = ClampMarkerThickness(GetDlgItemText(IDC_ARROW));
}

// Changes the colour only when the dialog ends with OK. On false it is untouched, and the callers
// then skip both the button and the modified flag.
bool CCustStarMarkViewPage::PickColor(COLORREF& color) {
    CMyColorDialog dialog(color, GetHostWindow(), "");
    if (dialog.DoModal() != IDOK)
        return false;
    color = dialog.GetColor();
    return true;
}

BOOL CCustStarMarkViewPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED) {
        for (int i = 0; i < 4; ++i)
            if (id == kStyleIds[i].color) {
                // Goes into the page's copy, so this colour reaches the design only with OnApply.
                if (PickColor(StyleRecord(m_marks, i)->m_color)) {
                    ShowButtonColor(id, StyleRecord(m_marks, i)->m_color);
                    SetModified();
                }
                return TRUE;
            }
        switch (id) {
        case IDC_ARC_COLOR:
            if (PickColor(m_marks.m_arcColor)) {
                ShowButtonColor(id, m_marks.m_arcColor);
                SetModified();
            }
            return TRUE;
        case IDC_BACKGROUND: {
            COLORREF color = Design().m_backgroundColor;
            if (PickColor(color)) {
                // Written into the design at once.
                Design().m_backgroundColor = color;
                // Cancel does not take this colour back, so the sheet has to hear of it to mark
                // the design modified in Close.
                NoteWritten();
                ShowButtonColor(id, color);
                SetModified();
            }
            return TRUE;
        }
        case IDC_DEFAULT:
            // Without this, numbers typed since the last read would be missing from the saved
            // defaults.
            ReadControls();
            m_marks.SaveAsDefault();
            return TRUE;
        case IDC_LETTERS:
        case IDC_DIGITS:
            SetModified();
            return TRUE;
        case IDC_FOLD_LINE:
            // Read at apply; no change of its own.
            return TRUE;
        default:
            break;
        }
    }
    if ((code == EN_CHANGE || code == CBN_SELCHANGE) && id != IDC_FOLD_LINE) {
        // Filling the edits in OnInitDialog can raise the same notifications; they must not flag
        // the page.
        if (m_ready)
            SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CCustStarMarkViewPage::OnApply() {
    // Stays until the method returns, so it also covers the redraw.
    wxBusyCursor wait;
    ReadControls();
    // Replaces the design's whole record. m_marks stays valid for further edits after Apply.
    Design().m_starMarks = m_marks;
    Design().SetModified(true);
    Redraw();
    return CPropertyPage::OnApply();
}

// ---- Shape depth page ----

CEffectDepthPage::CEffectDepthPage(const CDesignPrefsContext& context)
    : CDesignPrefsPage(IDD, context), m_working(MakeDepthWorkingCopy(*context.design)) {}

CEffectDepthPage::~CEffectDepthPage() = default;

void CEffectDepthPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    m_list = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(200), layout.DluY(110)),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    AddDlgItem(IDC_LIST, m_list);
    // Two callbacks share the work. While the slider moves, only the edit and the preview follow;
    // the value is stored at the end of the move through OnSliderEnd. One drag therefore gives one
    // change and at most one automatic apply.
    m_slider = prefs_ui::MakeSlider(
        *this, page, IDC_SLIDER, 0, 128,
        [this](int position) {
            if (!m_ready)
                return;
            // Lowered so that the edit's EN_CHANGE is not taken for typing, which would store each
            // position passed on the way.
            m_ready = false;
            SetDlgItemText(IDC_DEPTH, FormatString("%d", position));
            m_ready = true;
            const int shape = GetSelectedShape();
            // For shapes 5 and 6 the preview does not follow the drag; StoreDepth sets its depth
            // when the drag ends.
            if (shape != 5 && shape != 6) {
                m_previewDepth = position;
                m_preview->SetDepth(position);
            }
        },
        [this](int position) { OnSliderEnd(position); });
    // The bead on its own copy of the design, its contour from the current part's first colour.
    const CDesignPart* part = m_ctx.design != nullptr && Design().HasParts()
                                  ? &Design().GetPart(std::clamp(m_ctx.currentPart, 0, Design().GetPartCount() - 1))
                                  : nullptr;
    // The part index was clamped: with three parts, -1 gives part 0 and 7 gives part 2. A design
    // without parts passes a null palette.
    m_preview = new CBeadEffectStatic(page, IDC_PREVIEW, Design(), part != nullptr ? &part->m_palette : nullptr);
    m_preview->SetMinSize(wxSize(64, 64));
    AddDlgItem(IDC_PREVIEW, m_preview);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Line({m_list, m_preview}), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_NOTE), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({m_slider, layout.Edit(IDC_DEPTH, 30)}), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Check(IDC_AUTO_APPLY), layout.Button(IDC_DEFAULT, 60)}));
    layout.Finish(content);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (m_ready)
            ShowSelectedDepth();
    });
    // StoreDepth and OnDefault post this message instead of applying directly, so the apply runs
    // after the control's own event is finished. They post it whatever the check box says; the
    // choice is looked at here, on arrival.
    kMsgAutoApply.SetHandler(page, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_autoApply)
            OnApply();
        return 1;
    });
}

BOOL CEffectDepthPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    auto* images = new wxImageList(28, 28, true, kDepthShapeCount);
    for (int code = 0; code < kDepthShapeCount; ++code)
        prefs_ui::AddResourceIcon(*images, ShapeDepthIconId(code));
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, m_list->GetClientSize().GetWidth() - 16);
    // Row, picture and shape code are the same number, which lets GetSelectedShape return the row
    // as the code.
    for (int code = 0; code < kDepthShapeCount; ++code)
        m_list->InsertItem(code, ToWx(LoadResString(ShapeNameStringId(code))), code);
    m_edit = std::make_unique<CNumEdit>(false, false);
    m_edit->SubclassDlgItem(IDC_DEPTH, *this);
    m_edit->SetRange(0, 128);
    m_note = std::make_unique<CColorStatic>(kDesignNoteColor, "Arial", 15, true, false);
    m_note->SubclassDlgItem(IDC_NOTE, *this);
    m_ready = true;
    // The first shape is selected so that the slider, edit and preview have a depth to show from
    // the start.
    SelectShape(0);
    // Comes before the check box is set, because the box shows m_autoApply, whose address this
    // object is given.
    m_autoApplyValue = std::make_unique<CSerializeValue<bool>>(kAutoApplyValue, &m_autoApply, true);
    CheckDlgButton(IDC_AUTO_APPLY, m_autoApply ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CEffectDepthPage::SelectShape(int code) {
    if (code < 0 || code >= kDepthShapeCount)
        return;
    m_list->SetItemState(code, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(code);
    // Called directly as well, because the list's selection event is ignored while m_ready is
    // false.
    ShowSelectedDepth();
}

int CEffectDepthPage::GetSelectedShape() const {
    // GetNextItem gives -1 when no row is selected; ShowSelectedDepth and StoreDepth test for that
    // before they index m_working.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CEffectDepthPage::ShowSelectedDepth() {
    const int code = GetSelectedShape();
    if (code < 0 || code >= kDepthShapeCount)
        return;
    const bool ready = m_ready;
    m_ready = false;
    const int maximum = ShapeDepthMaximum(code);
    // The range has to be set before the value: a slider still at the previous shape's smaller
    // maximum could not show a larger depth. The edit's maximum stands for both controls, as both
    // start at 128 and change together here.
    if (m_edit->GetMax() != maximum) {
        m_edit->SetRange(0, maximum);
        m_slider->SetRange(0, maximum);
    }
    m_slider->SetValue(m_working[code]);
    m_previewShape = code;
    m_previewDepth = m_working[code];
    m_preview->SetEffect(code);
    m_preview->SetDepth(m_previewDepth);
    SetDlgItemText(IDC_DEPTH, FormatString("%d", m_working[code]));
    // A shape whose depth is fixed still shows its value, but the edit and the slider are
    // disabled.
    const bool editable = IsShapeDepthEditable(code);
    EnableDlgItem(IDC_DEPTH, editable);
    EnableDlgItem(IDC_SLIDER, editable);
    m_ready = ready;
}

// The one place where a user's new depth enters m_working, both from the slider and from the edit.
// A depth equal to the stored one returns early, so it neither flags the page nor posts an
// automatic apply.
void CEffectDepthPage::StoreDepth(int depth) {
    const int code = GetSelectedShape();
    if (code < 0 || code >= kDepthShapeCount || m_working[code] == depth)
        return;
    m_working[code] = depth;
    m_previewDepth = depth;
    m_preview->SetDepth(depth);
    SetModified();
    kMsgAutoApply.Post(GetHostWindow());
}

void CEffectDepthPage::OnSliderEnd(int position) {
    if (!m_ready)
        return;
    StoreDepth(position);
}

void CEffectDepthPage::OnDefault() {
    // The design's list goes back to its defaults at once.
    Design().ResetEffectSettings();
    // Cancel does not bring the old depths back, so the sheet is told that the design has changed.
    NoteWritten();
    // The copy is made anew, which also drops depths not yet applied. With the old copy kept, the
    // next OnApply would write the old depths over the defaults.
    m_working = MakeDepthWorkingCopy(Design());
    const bool ready = m_ready;
    m_ready = false;
    ShowSelectedDepth();
    m_ready = ready;
    // The preview is repainted even if the selected shape's depth came out the same.
    m_preview->Invalidate();
    SetModified();
    kMsgAutoApply.Post(GetHostWindow());
}

BOOL CEffectDepthPage::OnCommand(UINT id, UINT code) {
    if (id == IDC_DEPTH && code == EN_CHANGE) {
        if (!m_ready)
            return TRUE;
        const int value = ParseInt(GetDlgItemText(IDC_DEPTH));
        const int shape = GetSelectedShape();
        if (value >= 0 && value <= 128 && shape >= 0 && shape < kDepthShapeCount && value != m_working[shape]) {
            // The slider is moved with m_ready lowered so that its callbacks do not answer;
            // StoreDepth then runs once, from here.
            m_ready = false;
            m_slider->SetValue(value);
            m_ready = true;
            StoreDepth(value);
        }
        return TRUE;
    }
    if (id == IDC_AUTO_APPLY && code == BN_CLICKED) {
        // Not a change of the design, so the page is not flagged.
        m_autoApply = IsDlgButtonChecked(IDC_AUTO_APPLY) == BST_CHECKED;
        return TRUE;
    }
    if (id == IDC_DEFAULT && code == BN_CLICKED) {
        OnDefault();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CEffectDepthPage::OnApply() {
    // The whole working copy goes over at once, depths of shapes not currently selected included.
    Design().m_effectSettings = m_working;
    Design().SetModified(true);
    Redraw();
    return CPropertyPage::OnApply();
}

// ---- Sequin and oval page ----

COvalCoutourPage::COvalCoutourPage(const CDesignPrefsContext& context) : CDesignPrefsPage(IDD, context) {}

COvalCoutourPage::~COvalCoutourPage() = default;

void COvalCoutourPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    // Moving the slider updates only the number. The oval cells are repainted and the page flagged
    // when the move ends.
    m_ovalSlider = prefs_ui::MakeSlider(
        *this, page, IDC_OVAL_SLIDER, 50, 98,
        [this](int) {
            if (m_ready)
                WriteOvalText();
        },
        [this](int position) {
            if (!m_ready)
                return;
            WriteOvalText();
            m_previewThickness = position;
            m_ovals->Refresh();
            SetModified();
        });
    // Works like the oval slider: texts during the move, then the sequin preview and the flag at
    // its end.
    m_holeSlider = prefs_ui::MakeSlider(
        *this, page, IDC_HOLE_SLIDER, 10, 90,
        [this](int) {
            if (m_ready)
                WriteHoleTexts();
        },
        [this](int position) {
            if (!m_ready)
                return;
            WriteHoleTexts();
            m_sequinPercent = position;
            m_sequin->Refresh();
            SetModified();
        });
    m_sequin = new CPreviewWindow(page, wxSize(80, 80), [this](CDC* dc, const CRect& rect) {
        PaintSequinPreview(dc, rect, m_sequinPercent, GetSysColor(COLOR_BTNFACE));
    });
    AddDlgItem(IDC_SEQUIN, m_sequin);
    // The oval cells stand at their own places: 8 columns of 92 and 3 rows of 56 pixels from y 150.
    // The cells keep their places in page coordinates; the window shows them from the first row down.
    const CRect first = OvalPreviewCell(0, 0);
    const CRect last = OvalPreviewCell(2, 7);
    // Two pixels stay free above and below the cells: with the first top at 150 and the last
    // bottom at 318 the window is 172 high.
    m_ovals = new CPreviewWindow(page, wxSize(last.right + 2, last.bottom - first.top + 4),
                                 [this, first](CDC* dc, const CRect&) {
                                     // Moves the page coordinates into this small window. With a
                                     // first top of 150 the origin is -148, so a cell at y 150 is
                                     // drawn at y 2.
                                     const CPoint old = dc->SetViewportOrg(0, 2 - first.top);
                                     PaintOvalPreview(dc, m_previewThickness);
                                     dc->SetViewportOrg(old);
                                 });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(layout.Label(IDC_TITLE));
    top->Add(layout.Line({layout.Label(IDC_OVAL_LABEL), m_ovalSlider, layout.Edit(IDC_OVAL, 24)}));
    top->Add(layout.Label(IDC_HOLE_LABEL));
    top->Add(layout.Line({m_holeSlider, layout.Edit(IDC_HOLE, 24), m_sequin}));
    top->Add(layout.Label(IDC_HOLE_TEXT));
    top->Add(layout.Label(IDC_NOTE));
    // The preview is laid under the controls' area at the page's own coordinates.
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(top);
    content->Add(m_ovals, 0, wxTOP, 4);
    layout.Finish(content);
}

BOOL COvalCoutourPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_ready = false;
    // The label's text is the pattern for SequinHoleText, so it is read before WriteHoleTexts
    // replaces it.
    m_holeFormat = GetDialogText(IDC_HOLE_TEXT).value_or(CString());
    m_ovalSlider->SetValue(Design().m_ovalThickness);
    // Read back from the slider, so that the preview and the slider agree on the same value.
    m_previewThickness = m_ovalSlider->GetValue();
    const int part = m_ctx.currentPart;
    // Without a valid current part the hole slider stands at 50, and OnApply stores no hole size.
    const bool hasPart = part >= 0 && part < static_cast<int>(Design().m_parts.size());
    m_holeSlider->SetValue(hasPart ? Design().GetPart(part).m_percent : 50);
    m_sequinPercent = m_holeSlider->GetValue();
    const std::pair<UINT, CColorStatic*> labels[] = {
        {IDC_OVAL_LABEL, new CColorStatic(kDesignNoteColor, "Arial", 14, false, false)},
        {IDC_TITLE, new CColorStatic(kDesignNoteColor, "Tahoma", 20, true, false)},
        {IDC_HOLE_LABEL, new CColorStatic(kDesignNoteColor, "Tahoma", 20, true, false)}};
    for (const auto& [id, label] : labels) {
        // m_labels takes over the objects created with new in the table above.
        m_labels.emplace_back(label);
        label->SubclassDlgItem(id, *this);
    }
    m_ovalEdit = std::make_unique<CNumEdit>(false, false);
    m_ovalEdit->SubclassDlgItem(IDC_OVAL, *this);
    m_holeEdit = std::make_unique<CNumEdit>(false, false);
    m_holeEdit->SubclassDlgItem(IDC_HOLE, *this);
    WriteOvalText();
    WriteHoleTexts();
    m_ready = true;
    // Takes the hole size from the slider again and repaints the sequin. It is posted once below,
    // so the preview is refreshed after the page has been set up.
    kMsgPaintSoldering.SetHandler(GetHostWindow(), [this](WPARAM, LPARAM) -> LRESULT {
        m_sequinPercent = m_holeSlider->GetValue();
        m_sequin->Refresh();
        return 1;
    });
    kMsgPaintSoldering.Post(GetHostWindow());
    return TRUE;
}

void COvalCoutourPage::WriteOvalText() {
    // Guarded as in WritePercent: the edit's EN_CHANGE must not set the slider from the text just
    // written.
    const bool ready = m_ready;
    m_ready = false;
    SetDlgItemText(IDC_OVAL, FormatString("%u", static_cast<unsigned>(m_ovalSlider->GetValue())));
    m_ready = ready;
}

void COvalCoutourPage::WriteHoleTexts() {
    const bool ready = m_ready;
    m_ready = false;
    const int position = m_holeSlider->GetValue();
    SetDlgItemText(IDC_HOLE, FormatString("%u", static_cast<unsigned>(position)));
    const int part = m_ctx.currentPart;
    // The bead width comes from the current part; without a valid one the text is made with 0.0.
    const double bead =
        part >= 0 && part < static_cast<int>(Design().m_parts.size()) ? Design().GetPart(part).m_beadWidth : 0.0;
    SetDlgItemText(IDC_HOLE_TEXT, SequinHoleText(m_holeFormat, bead, position));
    m_ready = ready;
}

BOOL COvalCoutourPage::OnCommand(UINT id, UINT code) {
    if (code == EN_CHANGE && (id == IDC_OVAL || id == IDC_HOLE)) {
        if (!m_ready)
            return TRUE;
        int value = 0;
        // Text that ParseSliderText does not accept for the range changes nothing, so a half-typed
        // number leaves the slider, the preview and the flag alone.
        if (id == IDC_OVAL && ParseSliderText(GetDlgItemText(id), 50, 98, value)) {
            m_ovalSlider->SetValue(value);
            m_previewThickness = value;
            m_ovals->Refresh(false);
            SetModified();
        } else if (id == IDC_HOLE && ParseSliderText(GetDlgItemText(id), 10, 90, value)) {
            m_holeSlider->SetValue(value);
            m_sequinPercent = value;
            m_sequin->Refresh();
            SetModified();
            // Needed for the line that gives the hole size in words, which depends on the new
            // position. The oval has no such line.
            WriteHoleTexts();
        }
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL COvalCoutourPage::OnApply() {
    // The sliders are the source, not the edits, whose text may be half typed. Their ranges end at
    // 98 and 90, so the casts to BYTE lose nothing.
    Design().m_ovalThickness = static_cast<BYTE>(m_ovalSlider->GetValue());
    const int part = m_ctx.currentPart;
    if (part >= 0 && part < static_cast<int>(Design().m_parts.size()))
        Design().GetPart(part).m_percent = static_cast<BYTE>(m_holeSlider->GetValue());
    Design().SetModified(true);
    Redraw();
    return CPropertyPage::OnApply();
}

// ---- Window background page ----

CSelectColorPage::CSelectColorPage(const CDesignPrefsContext& context) : CDesignPrefsPage(IDD, context) {}

CSelectColorPage::~CSelectColorPage() = default;

void CSelectColorPage::CreateControls() {
    wxWindow* page = GetHostWindow();
    platform::CDialogLayout layout(*this);
    auto* swatch = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(60, 24), wxBORDER_SUNKEN);
    AddDlgItem(IDC_SWATCH, swatch);
    auto* pickerArea = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(480, 220));
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Line({layout.DropList(IDC_WHICH, 90), swatch}), 0, wxBOTTOM, 4);
    // The picker fills the page between the choice above it and the note below.
    content->Add(pickerArea, 1, wxEXPAND | wxBOTTOM, 4);
    content->Add(layout.Label(IDC_NOTE));
    layout.Finish(content);
    // The picker is given the message id with which it reports a new colour; the handler for that
    // id sits on the panel it is created in.
    m_picker = std::make_unique<CColorSelector>(Design().m_outsideColor, kMsgColorChanged.Id());
    m_picker->CreateIn(pickerArea);
    kMsgColorChanged.SetHandler(pickerArea,
                                [this](WPARAM color, LPARAM) { return OnColorChanged(static_cast<COLORREF>(color)); });
}

BOOL CSelectColorPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ResetListContent(IDC_WHICH);
    // The data tells OnColorChanged which field to write: 0 is the colour under the beads, 1 the
    // one outside the design. The entries can be reordered as long as each keeps its data.
    SetListItemData(IDC_WHICH, AddListItem(IDC_WHICH, LoadResString(IDS_UNDER_BEADS)), 0);
    SetListItemData(IDC_WHICH, AddListItem(IDC_WHICH, LoadResString(IDS_OUTSIDE_DESIGN)), 1);
    SetListCurSel(IDC_WHICH, 0);
    m_note = std::make_unique<CColorStatic>(0x004060, "Tahoma", 13, false, false);
    m_note->SubclassDlgItem(IDC_NOTE, *this);
    ShowSwatch(Design().m_backgroundColor);
    // Clears a flag that may have been raised while the page was being filled.
    SetModified(FALSE);
    return TRUE;
}

void CSelectColorPage::ShowSwatch(COLORREF color) {
    if (wxWindow* swatch = GetDlgItem(IDC_SWATCH)) {
        swatch->SetBackgroundColour(prefs_ui::ToWxColour(color));
        swatch->Refresh();
    }
}

LRESULT CSelectColorPage::OnColorChanged(COLORREF color) {
    const int selected = GetListCurSel(IDC_WHICH);
    if (selected >= 0) {
        // Written into the design at once; the entry's data names the field.
        COLORREF& field =
            GetListItemData(IDC_WHICH, selected) == 0 ? Design().m_backgroundColor : Design().m_outsideColor;
        field = color;
        // The colour stays in the design even after Cancel, so the sheet has to know of it when it
        // closes.
        NoteWritten();
        ShowSwatch(field);
    }
    SetModified();
    return 1;
}

BOOL CSelectColorPage::OnApply() {
    // The colours are already in the design through OnColorChanged; what is left is the modified
    // mark and the redraw.
    Design().SetModified(true);
    Redraw();
    return CPropertyPage::OnApply();
}

// ---- Ruler page ----

CRulerMetricsPage::CRulerMetricsPage(const CDesignPrefsContext& context) : CDesignPrefsPage(IDD, context) {}

void CRulerMetricsPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_RULER_GROUP);
    // A radio group always has one button on; a hidden one stands for a stored unit no button names.
    group->Add(layout.RadioGroup({IDC_NO_UNIT, IDC_BEADS, IDC_BEADS + 1, IDC_BEADS + 2, IDC_MM}));
    layout.EndGroup();
    GetDlgItem(IDC_NO_UNIT)->Hide();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_MARKER));
    layout.Finish(content);
}

BOOL CRulerMetricsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // A negative result means that no visible button names the stored unit; the hidden button is
    // then checked.
    const int radio = RulerUnitRadio(DesignRulerUnit(Design()));
    // Checking one button of the group clears the others.
    CheckDlgButton(radio < 0 ? IDC_NO_UNIT : IDC_BEADS + radio, BST_CHECKED);
    CheckDlgButton(IDC_MARKER, DesignMouseMarker(Design()) != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL CRulerMetricsPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && ((id >= IDC_BEADS && id <= IDC_MM) || id == IDC_MARKER)) {
        SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CRulerMetricsPage::OnApply() {
    const UINT checked = GetCheckedRadioButton(IDC_BEADS, IDC_MM);
    // With no visible button checked the index is -1; the third unit button, IDC_BEADS + 2, gives
    // 2.
    const int radio = checked == 0 ? -1 : static_cast<int>(checked - IDC_BEADS);
    // ApplyRulerOptions stands first in the condition so that the options are applied even when
    // there is no setRulerUnit to call. The callback gets the unit as the design now holds it.
    if (ApplyRulerOptions(radio, IsDlgButtonChecked(IDC_MARKER) == BST_CHECKED, Design()) && m_ctx.setRulerUnit)
        m_ctx.setRulerUnit(DesignRulerUnit(Design()));
    if (m_ctx.invalidateView)
        m_ctx.invalidateView();
    return CPropertyPage::OnApply();
}

// ---- The sheet ----

CCustParamDesignSheet::CCustParamDesignSheet(const CDesignPrefsContext& context, wxWindow* parent)
    : CPropertySheet(IDS_CAPTION, parent), m_ctx(context), m_display(context), m_stars(context), m_depth(context),
      m_ovals(context), m_background(context), m_rulers(context) {
    // Through this notice a page's NoteWritten reaches the sheet. It covers the six pages held as
    // members, not the two that come from services.
    for (CDesignPrefsPage* page :
         std::initializer_list<CDesignPrefsPage*>{&m_display, &m_stars, &m_depth, &m_ovals, &m_background, &m_rulers})
        page->SetWriteNotice(this);
    // The contour page exists only when the panels service is there, so m_contour may be null and
    // is tested before each use.
    if (IPanelsServices* panels = GetPanelsServices())
        m_contour = panels->CreateBeadContourPage(*context.design, context.currentPart, context.redraw);
    // The ball page needs both a ball design and the tools service. A non-null m_ball therefore
    // also tells the other methods that the design is a ball.
    if (context.design->Is3dBall())
        if (IToolsServices* tools = GetToolsServices())
            m_ball = tools->Create3dBallPage(*context.design, context.redraw);
    AddPage(&m_display);
    AddPage(&m_stars);
    AddPage(&m_depth);
    if (m_contour && m_contour->GetPage() != nullptr)
        AddPage(m_contour->GetPage());
    AddPage(&m_ovals);
    AddPage(&m_background);
    AddPage(&m_rulers);
    if (m_ball && m_ball->GetPage() != nullptr)
        AddPage(m_ball->GetPage());
    // The remembered index may come from a sheet with more pages. With both service pages there
    // are eight, so index 7 can be stored, and a sheet of six has no such page.
    SetActivePage(ClampStartPage(LastDesignSheetPage(), GetPageCount()));
}

CCustParamDesignSheet::~CCustParamDesignSheet() = default;

long CCustParamDesignSheet::GetDialogStyle() const {
    return CPropertySheet::GetDialogStyle() | wxSTAY_ON_TOP;
}

bool CCustParamDesignSheet::CreateSheet(wxWindow* parent) {
    // The callback is copied into the notice, so calling it does not depend on m_ctx.
    SetClosedNotice([closed = m_ctx.closed] {
        if (closed)
            closed();
    });
    return Create(parent) != FALSE;
}

BOOL CCustParamDesignSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(kIconId);
    // Thirty pixels more for the buttons along the bottom right.
    const wxSize size = wxDialog::GetSize();
    wxDialog::SetSize(size.x, size.y + 30);
    const wxSize client = GetClientSize();
    int right = client.x - 6;
    const int top = client.y - 3 - 22;
    // Placed from right to left. In a client 500 wide Apply starts at 420, Cancel at 342 and OK at
    // 264: each is 74 wide with a gap of 4.
    for (UINT id : {UINT(ID_APPLY_NOW), UINT(IDCANCEL), UINT(IDOK)}) {
        if (wxWindow* button = GetDlgItem(id)) {
            button->SetSize(right - 74, top, 74, 22);
            button->Show();
        }
        right -= 78;
    }
    // On a ball the user right-clicks the ball's beads and watches its sides change: the sheet stands clear of it
    // where there is room.
    if (m_ball) {
        KeepOffTheDesign(this);
        PositionWindowBesidePane(this);
    }
    return TRUE;
}

// OK and Cancel end the same way here; OnOK has applied its pages before the call, so the argument
// makes no difference.
void CCustParamDesignSheet::Close(bool ok) {
    (void)ok;
    // Lets the closing steps run once, even if destroying the window leads to another call.
    if (m_closing)
        return;
    m_closing = true;
    // Read while the window still exists; the next sheet starts on this page.
    LastDesignSheetPage() = GetActiveIndex();
    // What a page wrote into the design at once is a change of the design, with or without Apply.
    if (m_written && m_ctx.design != nullptr)
        m_ctx.design->SetModified(true);
    DestroyWindow();
}

void CCustParamDesignSheet::OnOK() {
    // The active page can veto the closing first, before any page has been applied.
    if (CPropertyPage* active = GetActivePage(); active != nullptr && active->IsCreated() && !active->OnKillActive())
        return;
    // Every page that reports a change is applied; a refusal keeps the sheet open on that page.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page that was never opened has no controls to read, so it is passed over, as is one
        // without changes.
        if (page->IsCreated() && page->IsModified()) {
            if (!page->OnApply()) {
                // Pages before the refusing one have been applied and stay so.
                SetActivePage(i);
                return;
            }
            // Cleared so that a second OK, after a later page has refused, does not apply this
            // page again.
            page->SetModified(FALSE);
        }
    }
    Close(true);
}

BOOL CCustParamDesignSheet::OnCommand(UINT id, UINT code) {
    // Cancel drops what is pending in the pages; what was applied or written at once stays in the
    // design.
    if (code == BN_CLICKED && id == IDCANCEL) {
        Close(false);
        return TRUE;
    }
    return CPropertySheet::OnCommand(id, code);
}

void CCustParamDesignSheet::CloseToolWindow() {
    Close(false);
}

// Passes a right click on a bead in the design view to the active page. The contour page selects
// the clicked bead's colour when a code is found for its chosen part, the ball page handles the
// hit itself, and with other pages the click has no effect here.
void CCustParamDesignSheet::OnViewRButtonDown(const CBeadHit& hit) {
    CPropertyPage* active = GetActivePage();
    if (active == nullptr)
        return;
    if (m_contour && active == m_contour->GetPage()) {
        CString code;
        if (FindClickedBeadMfgCode(*m_ctx.design, m_contour->GetChosenPart(), hit, code))
            m_contour->SelectColorByMfgCode(code);
    } else if (m_ball && active == m_ball->GetPage()) {
        m_ball->OnViewRButtonDown(hit);
    }
}
