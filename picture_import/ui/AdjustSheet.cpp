/*
 * Puts a colour adjustment session into a tabbed sheet. The slider pages pass their positions to
 * the session, which recolours a working copy of the design. A callback then renders the "after"
 * picture and hands it to the previews on the pages. Undo, redo and the return to the original go
 * the other way: the session changes first and the sliders are then moved to match it. The
 * pictures belong to the sheet and the previews only borrow them, so a newly rendered picture has
 * to be handed out before the next paint. OK and Cancel both go through Close, which settles the
 * session before the base class ends the sheet.
 */
#include "picture_import/ui/AdjustSheet.h"

#include "app/ui/PrefsControls.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/ColorGroupCombo.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/ui/DialogTexts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "picture_import/ui/PhotoDlg.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignPictureRender.h"
#include "view/ToolsServices.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// The page last active when a sheet closed, for the next sheet of this run.
int g_lastActivePage = 0;

constexpr UINT kSheetIcon = 669;
// One colour per slider of the RGB page, indexed by slider number, so that page's table may hold
// no more than three sliders. A COLORREF keeps red in the low byte: 0x000060 is a dark red and
// 0x600000 a dark blue.
constexpr COLORREF kChannelColors[] = {0x000060, 0x006000, 0x600000};
constexpr UINT kUndoBitmap = 267;
constexpr UINT kRedoBitmap = 268;
constexpr COLORREF kBitmapMask = RGB(192, 192, 192);
constexpr UINT kDesignWindowIcon = 641;
// Runs parallel to kPaletteViewIcons, and the position in both is the combo's item index. The
// "selected" entry has to stay last, because FillPaletteViewCombo leaves it out by stopping after
// two items.
constexpr UINT kPaletteViewTexts[] = {IDS_PALETTE_VIEW_ALL, IDS_PALETTE_VIEW_USED, IDS_PALETTE_VIEW_SELECTED};
constexpr UINT kPaletteViewIcons[] = {650, 851, 847};

// Without application data the normal size is used. The pages ask this while they are constructed,
// to choose their template, and the sheet asks again when it builds its own row.
bool IsCompact() {
    return GetAppData() != nullptr && GetAppData()->bSmallDialogs;
}

// The zone-mode combo as the design fills, reads and enables it.
class CZoneModeCombo : public IColorGroupCombo {
public:
    // Holds nothing but the reference to the host, so a temporary made for one call is as good as
    // a lasting object. The combo's state lives in the dialog item itself.
    explicit CZoneModeCombo(platform::CDlgHost& host) : m_host(host) {}

    void ResetContent() override { m_host.ResetListContent(CAdjustSheet::IDC_ZONE_MODE); }
    int AddString(const CString& text) override { return m_host.AddListItem(CAdjustSheet::IDC_ZONE_MODE, text); }
    void SetCurSel(int index) override { m_host.SetListCurSel(CAdjustSheet::IDC_ZONE_MODE, index); }
    int GetCurSel() const override { return m_host.GetListCurSel(CAdjustSheet::IDC_ZONE_MODE); }
    void EnableWindow(bool enable) override { m_host.EnableDlgItem(CAdjustSheet::IDC_ZONE_MODE, enable); }

private:
    platform::CDlgHost& m_host;
};

} // namespace

// Previews

CAdjustPreview::CAdjustPreview(wxWindow* parent, int controlId)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, wxSize(150, 150)) {}

// Only the pointer is kept. Whoever replaces the picture has to call this again before the preview
// paints, as the sheet's two render methods do. With null the preview shows its plain background.
void CAdjustPreview::SetImage(const CImage* picture) {
    m_picture = picture;
    Invalidate();
}

void CAdjustPreview::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // The cast is needed because DrawFittedCentered cannot be called through the const pointer
    // held here.
    if (m_picture != nullptr)
        const_cast<CImage*>(m_picture)->DrawFittedCentered(dc, client, nullptr);
}

// Pages

CAdjustPage::CAdjustPage(CAdjustSheet& sheet, int page, UINT templateId, UINT compactTemplateId)
    : CPropertyPage(IsCompact() ? compactTemplateId : templateId), m_sheet(sheet), m_page(page) {}

// Builds the page from the slider table of its page number. The position in m_sliders is therefore
// also the index into that table and the slider number given to the session, and the other methods
// rely on the three staying equal.
void CAdjustPage::CreateControls() {
    wxWindow* window = GetHostWindow();
    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto& sliders = GetAdjustSliders(m_page);
    // Pointers from an earlier creation would shift the indices, so the list starts empty.
    m_sliders.clear();
    for (size_t s = 0; s < sliders.size(); ++s) {
        auto* label = new wxStaticText(window, wxID_ANY, wxString());
        AddDlgItem(sliders[s].labelId, label);
        if (m_page == ADJUST_PAGE_RGB) {
            const COLORREF c = kChannelColors[s];
            label->SetForegroundColour(wxColour(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
        auto* slider =
            new wxSlider(window, wxID_ANY, sliders[s].neutral, 0, sliders[s].max, wxDefaultPosition, wxSize(260, -1));
        AddDlgItem(sliders[s].id, slider);
        const int index = static_cast<int>(s);
        // While the thumb moves, OnScroll gets "not ended" and only follows the position; the
        // second event comes when the movement is over and commits it. The index is captured by
        // value, because the loop variable is gone by the time the events arrive.
        slider->Bind(wxEVT_SLIDER, [this, index](wxCommandEvent&) { OnScroll(index, false); });
        slider->Bind(wxEVT_SCROLL_CHANGED, [this, index](wxScrollEvent&) { OnScroll(index, true); });
        m_sliders.push_back(slider);
        column->Add(label, 0, wxLEFT | wxTOP, 6);
        column->Add(slider, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    }
    auto* previews = new wxBoxSizer(wxHORIZONTAL);
    m_before = new CAdjustPreview(window, IDC_BEFORE);
    m_after = new CAdjustPreview(window, IDC_AFTER);
    AddDlgItem(IDC_BEFORE, m_before);
    AddDlgItem(IDC_AFTER, m_after);
    previews->Add(m_before, 1, wxEXPAND | wxALL, 4);
    previews->Add(m_after, 1, wxEXPAND | wxALL, 4);
    column->Add(previews, 1, wxEXPAND);
    window->SetSizer(column);
}

BOOL CAdjustPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The labels were made empty and the sliders at their neutral values. This gives both what the
    // session holds, which may already differ from neutral.
    ShowPositions();
    return TRUE;
}

// Carries the session's state to the controls, the reverse of OnScroll. It is needed after each
// change that did not come from this page's own sliders, such as undo.
void CAdjustPage::ShowPositions() {
    CAdjustSession& session = m_sheet.GetSession();
    for (size_t s = 0; s < m_sliders.size(); ++s) {
        const int position = session.GetPosition(m_page, static_cast<int>(s));
        m_sliders[s]->SetValue(position);
        SetDlgItemText(GetAdjustSliders(m_page)[s].labelId,
                       FormatAdjustSliderLabel(m_page, static_cast<int>(s), position));
    }
}

BOOL CAdjustPage::OnSetActive() {
    // The session has to know the active page before the positions are read, so that the sliders
    // show the state after the switch.
    m_sheet.GetSession().Activate(m_page);
    ShowPositions();
    return CPropertyPage::OnSetActive();
}

// Every movement stores the position in the session and rewrites the labels from the controls.
// Only the end of a movement releases the slider in the session, marks the page modified and
// brings the undo and redo buttons up to date, so dragging across a hundred values leads to one
// release and not a hundred.
void CAdjustPage::OnScroll(int slider, bool ended) {
    CAdjustSession& session = m_sheet.GetSession();
    session.SetPosition(m_page, slider, m_sliders[static_cast<size_t>(slider)]->GetValue());
    for (size_t s = 0; s < m_sliders.size(); ++s)
        SetDlgItemText(GetAdjustSliders(m_page)[s].labelId,
                       FormatAdjustSliderLabel(m_page, static_cast<int>(s), m_sliders[s]->GetValue()));
    if (!ended)
        return;
    wxBusyCursor wait;
    session.Release(m_page, slider);
    SetModified(TRUE);
    m_sheet.UpdateHistoryButtons();
}

void CAdjustPage::SetPictures(const CImage* before, const CImage* after) {
    if (m_before != nullptr)
        m_before->SetImage(before);
    if (m_after != nullptr)
        m_after->SetImage(after);
}

// The size of the "before" preview stands for both, as the two share the row in equal proportions.
// Before the controls exist or have been laid out the answer is 100 by 100, so that a picture can
// be rendered at any time.
CSize CAdjustPage::GetPreviewSize() const {
    if (m_before == nullptr)
        return CSize(100, 100);
    const wxSize size = m_before->GetClientSize();
    return size.x > 0 && size.y > 0 ? CSize(size.x, size.y) : CSize(100, 100);
}

// The sheet

CAdjustSheet::CAdjustSheet(CPattern& design, wxWindow* parent)
    : CPropertySheet(IDS_CAPTION, parent, static_cast<UINT>(g_lastActivePage)), m_design(design), m_session(design),
      m_brightness(*this), m_hsl(*this), m_rgb(*this) {
    // The order of these calls gives the pages their sheet indices. OnUndoRedo passes the
    // session's page number straight to SetActivePage, so the order has to agree with the
    // ADJUST_PAGE values.
    AddPage(&m_brightness);
    AddPage(&m_hsl);
    AddPage(&m_rgb);
    // From here on a change reported by the session leads to a new "after" picture without the
    // pages having to ask for one.
    m_session.SetAfterChanged([this] { RenderAfterPicture(); });
}

CAdjustSheet::~CAdjustSheet() {
    // The selection window writes into the sheet's zone list: it does not outlive the sheet.
    if (m_selectingZone)
        if (IMainFrame* frame = GetMainFrameInterface())
            if (CTabView* view = platform::WindowFromHandle<CTabView>(frame->GetDesignView());
                view != nullptr && view->m_pSelectForbiddenDlg != nullptr)
                view->m_pSelectForbiddenDlg->CloseToolWindow();
    // Close sets m_closing, so this branch is for a sheet destroyed without OK or Cancel, for
    // example through CloseToolWindow. The colour groups of the design itself are then saved and
    // cleared here.
    if (!m_closing) {
        m_design.SaveColorGroups();
        m_design.ClearColorGroups();
    }
    // The callback may be unset, and calling an empty std::function throws.
    if (m_closed)
        m_closed();
}

void CAdjustSheet::CreateControls() {
    CPropertySheet::CreateControls();
    // The pages still call SetModified, but the result is written by OK alone, so the Apply button
    // the base class made is hidden.
    if (wxWindow* apply = GetDlgItem(ID_APPLY_NOW))
        apply->Hide();
    platform::CDialogLayout layout(*this);
    const bool compact = IsCompact();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int height = layout.DluY(14);
    // Wide enough for the caption and, with one, the picture at its left.
    const auto fit = [&](CIButton* b, UINT bitmap) {
        const int textWidth = GetTextExtent(b->GetLabel()).x;
        // A caption 50 pixels wide needs 50 + 20 = 70 pixels, and 50 + 16 + 8 + 20 = 94 with a
        // picture.
        b->SetMinSize(wxSize(textWidth + (bitmap != 0 ? 16 + 8 : 0) + 20, height));
    };
    const auto button = [&](UINT id, const CString& text, UINT bitmap) {
        auto* b = new CIButton(this, static_cast<int>(id), text);
        if (bitmap != 0)
            b->SetBitmap(bitmap, 16, 15, kBitmapMask);
        fit(b, bitmap);
        AddDlgItem(id, b);
        row->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        return b;
    };
    button(IDC_BACK_TO_ORIGINAL, LoadResString(IDS_BACK_TO_ORIGINAL_TEXT), 0);
    CIButton* undo = button(IDC_UNDO, CString(), compact ? 0 : kUndoBitmap);
    CIButton* redo = button(IDC_REDO, CString(), compact ? 0 : kRedoBitmap);
    // Both buttons were made with empty captions and measured as such. They get their texts here
    // and have to be measured again afterwards, or the captions would not fit.
    SetUndoRedoTexts(this, IDC_UNDO, IDC_REDO);
    fit(undo, compact ? 0 : kUndoBitmap);
    fit(redo, compact ? 0 : kRedoBitmap);
    auto* zone = new wxStaticBoxSizer(wxHORIZONTAL, this, platform::ToWx(" " + LoadResString(IDS_ZONE_TEXT) + " "));
    // The controls inside the group are children of the static box, as wxWidgets expects, while
    // AddDlgItem makes them reachable under their ids from the sheet.
    auto* count = new wxStaticText(zone->GetStaticBox(), wxID_ANY, wxString());
    count->SetForegroundColour(wxColour(0, 0, 0xC0));
    AddDlgItem(IDC_ZONE_COUNT, count);
    auto* select = new wxButton(zone->GetStaticBox(), wxID_ANY,
                                platform::ToWx(LoadResString(IDS_SELECT_TEXT) + (compact ? "" : "...")));
    AddDlgItem(IDC_ZONE_SELECT, select);
    auto* mode = new wxChoice(zone->GetStaticBox(), wxID_ANY);
    AddDlgItem(IDC_ZONE_MODE, mode);
    zone->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    zone->Add(select, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    zone->Add(mode, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(zone, 0, wxRIGHT, 4);
    // The palette view, as the control pane offers it; the adjustment itself does not read it.
    auto* view =
        new wxBitmapComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    AddDlgItem(IDC_PALETTE_VIEW, view);
    // The message is answered by the handler set in OnInitDialog, which refreshes the session.
    view->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { kMsgCheckIfRefreshPossible.Post(this); });
    row->Add(view, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* window = new CIButton(this, IDC_DESIGN_WINDOW, CString());
    window->SetIcon(kDesignWindowIcon, CSize(16, 16));
    window->SetMinSize(wxSize(height + 4, height));
    window->SetToolTip(platform::ToWx(LoadResString(IDS_DESIGN_WINDOW_TIP)));
    AddDlgItem(IDC_DESIGN_WINDOW, window);
    row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // Position 1 is right after the first element of the sizer that the base class filled, so the
    // base CreateControls has to run before this.
    GetSizer()->Insert(1, row, 0, wxLEFT | wxRIGHT, layout.DluX(7));
}

// Rebuilds the list from scratch, so it can be called again when the part or its palette has
// changed. Without a control pane it assumes part 0 and keeps the last known view mode.
void CAdjustSheet::FillPaletteViewCombo() {
    auto* combo = dynamic_cast<wxBitmapComboBox*>(GetDlgItem(IDC_PALETTE_VIEW));
    if (combo == nullptr)
        return;
    combo->Clear();
    // "Выбранные цвета" only while the current part's palette holds a selected-colour list; the pane's view mode
    // is the one shown.
    int part = 0;
    if (CCtrlPane* pane = GetControlPaneWindow()) {
        part = pane->GetCurPartIndex();
        // An empty selection is reported as -1 and is taken as the first mode.
        if (auto* mode = dynamic_cast<wxChoice*>(pane->GetControl(IDC_PANE_VIEW_MODE)))
            m_paletteViewMode = std::max(0, mode->GetSelection());
    }
    // The pane's part index is checked against this design before GetPart is called with it.
    const bool picked =
        part >= 0 && part < m_design.GetPartCount() && !m_design.GetPart(part).m_palette.m_listOrderA.empty();
    const int count = picked ? 3 : 2;
    for (int i = 0; i < count; ++i)
        combo->Append(platform::ToWx(LoadResString(kPaletteViewTexts[i])),
                      prefs_ui::ResourceIconBitmap(kPaletteViewIcons[i], 16));
    // The pane may stand on a mode that is not offered here: mode 2 in a list of two items selects
    // item 1.
    combo->SetSelection(std::clamp(m_paletteViewMode, 0, count - 1));
    // Made empty, the combo was measured without its items: it takes the width of its widest item, picture, GTK's
    // arrow and padding included, or GTK draws it cut at its left.
    int widest = 0;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
    combo->InvalidateBestSize();
    constexpr int kPictureAndArrowPx = 16 + 8 + 48;
    // For a widest text of 100 pixels this asks for at least 100 + 72 = 172, or more if the
    // control itself wants more. The minimum is only ever raised, so refilling the list does not
    // make the combo narrower.
    const int need = std::max(combo->GetBestSize().x, widest + kPictureAndArrowPx);
    if (need > combo->GetMinSize().x)
        combo->SetMinSize(wxSize(need, combo->GetMinSize().y));
}

// The order matters. The message handlers are in place before anything can post to them, both
// pictures are rendered from the still unadjusted working copy, and the mode list is filled before
// UpdateZoneControls lets the design update it.
BOOL CAdjustSheet::OnInitDialog() {
    wxBusyCursor wait;
    CPropertySheet::OnInitDialog();
    SetIcon(kSheetIcon);
    // The zone is chosen in a window of the design tools; without them the zone stays as the design has it.
    EnableDlgItem(IDC_ZONE_SELECT, GetToolsServices() != nullptr);
    kMsgCheckIfRefreshPossible.SetHandler(this, [this](WPARAM, LPARAM) {
        m_session.Refresh();
        return 1;
    });
    kMsgSelectForbiddenCompleted.SetHandler(this, [this](WPARAM, LPARAM) { return OnSelectForbiddenCompleted(); });
    UpdateHistoryButtons();
    RenderBeforePicture();
    RenderAfterPicture();
    CZoneModeCombo zoneMode(*this);
    m_session.GetWorkingCopy().FillColorGroupCombo(zoneMode);
    UpdateZoneControls();
    FillPaletteViewCombo();
    if (auto* ok = dynamic_cast<wxButton*>(GetDlgItem(IDOK)))
        ok->SetBitmap(prefs_ui::ResourceIconBitmap(CApplyBtn::kApplyIconId, 16));
    // The palette combo may have raised its minimum width just before, so the sheet is measured
    // only now.
    GetSizer()->SetSizeHints(this);
    // Setting up the zone controls writes the zone mode into the session. Clearing the mark last
    // keeps that from counting as a change made by the user.
    m_session.ClearChanged();
    return TRUE;
}

// The working copy holds the session's zone and mode: the design's rules decide the combo, the session follows.
void CAdjustSheet::UpdateZoneControls() {
    CPattern& working = m_session.GetWorkingCopy();
    CZoneModeCombo zoneMode(*this);
    working.UpdateColorGroupCombo(zoneMode);
    m_session.SetZoneMode(working.m_forbiddenZoneScope);
    // The first palette is looked at only when there is a part. A design without parts gets the
    // wording for a palette that is not a needle palette.
    const bool needle = m_design.HasParts() && m_design.GetPart(0).m_palette.IsNeedlePalette();
    SetDlgItemText(IDC_ZONE_COUNT, FormatZoneCount(m_session.GetZone().size(), needle));
}

// The result is null when the page is not a CAdjustPage, so callers have to test it.
CAdjustPage* CAdjustSheet::PageOf(int page) const {
    return dynamic_cast<CAdjustPage*>(GetPage(page));
}

// Both previews take their size from the active page, whichever id is passed. A page that has not
// been created yet has no laid-out preview, and 100 by 100 is used instead.
CSize CAdjustSheet::FittedSize(UINT) const {
    const CAdjustPage* page = PageOf(GetActiveIndex());
    const CSize box = page != nullptr && page->IsCreated() ? page->GetPreviewSize() : CSize(100, 100);
    double w = 0, h = 0;
    const_cast<CAdjustSession&>(m_session).GetWorkingCopy().GetPhysicalSize(w, h);
    int width = box.cx, height = box.cy;
    // The physical size is scaled by 1000 before the cast to int so that its proportions survive:
    // 0.5 by 0.25 would become 0 by 0, but goes in as 500 by 250. A design without a size fills
    // the whole box.
    if (w > 0 && h > 0)
        CalcFitSize(CRect(0, 0, box.cx, box.cy), static_cast<int>(w * 1000), static_cast<int>(h * 1000), width, height);
    // A very long and narrow design could round to a side of 0, so each side is kept at one pixel
    // or more.
    return CSize(std::max(1, width), std::max(1, height));
}

// Draws the working copy as it stands, so it has to run before the first adjustment; later it
// would show the adjusted colours as "before".
void CAdjustSheet::RenderBeforePicture() {
    m_before = RenderDesignImage(nullptr, m_session.GetWorkingCopy(), FittedSize(CAdjustPage::IDC_BEFORE));
    for (int i = 0; i < GetPageCount(); ++i)
        if (CAdjustPage* page = PageOf(i))
            page->SetPictures(m_before.get(), m_after.get());
}

// Assigning m_after frees the picture the previews still point to. The new pointers therefore go
// to all the pages at once, active or not, and nothing that could paint may be put between the
// assignment and the loop.
void CAdjustSheet::RenderAfterPicture() {
    m_after = RenderDesignImage(nullptr, m_session.GetWorkingCopy(), FittedSize(CAdjustPage::IDC_AFTER));
    for (int i = 0; i < GetPageCount(); ++i)
        if (CAdjustPage* page = PageOf(i))
            page->SetPictures(m_before.get(), m_after.get());
}

void CAdjustSheet::UpdateHistoryButtons() {
    EnableDlgItem(IDC_UNDO, m_session.GetHistory().CanUndo());
    EnableDlgItem(IDC_REDO, m_session.GetHistory().CanRedo());
}

void CAdjustSheet::ShowActivePositions() {
    if (CAdjustPage* page = PageOf(GetActiveIndex()))
        page->ShowPositions();
}

void CAdjustSheet::OnUndoRedo(bool undo) {
    wxBusyCursor wait;
    const CAdjustSession::Step step = undo ? m_session.Undo() : m_session.Redo();
    // An undo or redo step may lead to another page. The sheet has to turn to it first, because
    // ShowActivePositions writes to the page that is active in the sheet.
    if (step == CAdjustSession::Step::Switched)
        SetActivePage(m_session.GetActivePage());
    ShowActivePositions();
    UpdateHistoryButtons();
}

// The session resets all its pages at once, so each page that exists is brought up to date, not
// just the active one. Pages not opened yet have no sliders to move and read the session when they
// are created.
void CAdjustSheet::OnBackToOriginal() {
    wxBusyCursor wait;
    m_session.BackToOriginal();
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CAdjustPage* page = PageOf(i); page != nullptr && page->IsCreated()) {
            page->ShowPositions();
            page->SetModified(FALSE);
        }
    }
}

BOOL CAdjustSheet::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_BACK_TO_ORIGINAL:
        OnBackToOriginal();
        return TRUE;
    case IDC_UNDO:
    case IDC_REDO:
        OnUndoRedo(id == IDC_UNDO);
        return TRUE;
    case IDC_DESIGN_WINDOW: {
        // Owned by the sheet: above it, and gone with it and with the program.
        auto* window = new CPhotoDlg(m_session.GetWorkingCopy(), this);
        window->Create(CPhotoDlg::IDD, this);
        return TRUE;
    }
    case IDC_ZONE_MODE:
        // Only a changed selection has an effect; other notifications of the combo are taken as
        // handled and dropped.
        if (code == CBN_SELCHANGE) {
            CPattern& working = m_session.GetWorkingCopy();
            // The working copy reads the selection through the adapter and turns it into its own
            // zone scope, and that value, not the combo index, goes to the session.
            working.SetColorGroupMode(CZoneModeCombo(*this));
            m_session.SetZoneMode(working.m_forbiddenZoneScope);
            kMsgCheckIfRefreshPossible.Post(this);
        }
        return TRUE;
    case IDC_ZONE_SELECT:
        if (code == BN_CLICKED)
            OnSelectZone();
        return TRUE;
    default:
        return CPropertySheet::OnCommand(id, code);
    }
}

// The sheet steps aside while the zone is chosen over the design; the choice comes back on completion.
void CAdjustSheet::OnSelectZone() {
    IToolsServices* tools = GetToolsServices();
    if (tools == nullptr)
        return;
    // The selection window goes on writing to this list after the call has returned, so it has to
    // be a member. Being a copy, it leaves the session's zone alone until the completion message
    // arrives.
    m_zoneEdit = m_session.GetZone();
    Hide();
    m_selectingZone = tools->OpenSelectForbidden(m_zoneEdit, platform::ToWindowHandle(this));
    // If the window did not open, no completion message will follow to show the sheet again, so it
    // is shown here.
    if (!m_selectingZone)
        Show();
}

LRESULT CAdjustSheet::OnSelectForbiddenCompleted() {
    // Cleared first, so that the destructor no longer looks for a selection window to close.
    m_selectingZone = false;
    m_session.SetZone(m_zoneEdit);
    UpdateZoneControls();
    Show();
    kMsgCheckIfRefreshPossible.Post(this);
    return 1;
}

// Shared by OK and Cancel. It sets m_closing so that the destructor leaves the colour groups
// alone, remembers the page for the next sheet, with 0 in place of a negative index, and lets the
// session finish. When the session reports success, m_written receives the starting copy, which is
// the design as it was before the sheet.
void CAdjustSheet::Close(bool ok) {
    m_closing = true;
    g_lastActivePage = std::max(0, GetActiveIndex());
    wxBusyCursor wait;
    if (m_session.Close(ok, m_design) && m_written)
        m_written(m_session.GetStartingCopy());
}

void CAdjustSheet::OnOK() {
    // The session is settled while the sheet is still whole; the base call after it ends the
    // sheet.
    Close(true);
    CPropertySheet::OnOK();
}

void CAdjustSheet::OnCancel() {
    Close(false);
    CPropertySheet::OnCancel();
}
