/*
 * Brings the colours of a picture into the open design. The main dialog loads the picture and
 * shows it in a translucent window that the user lays over the design view; on import, the screen
 * rectangles of both go to the session together with the options. Two more modeless windows refine
 * this, one picking a colour filter from the picture and one ticking the sectors to import into.
 * The main dialog holds plain pointers to these windows, so each way of closing one has to clear
 * its pointer too. OK keeps the imported result, Cancel lets the session take it back, and both
 * end in Close.
 */
#include "picture_import/ui/ImportPhotoDlg.h"

#include "foundation/ui/WindowPlacement.h"

#include "app/RecentFiles.h"
#include "app/ui/MainFrame.h"
#include "app/ui/RecentFileDlg.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "controls/ui/WindowAlpha.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/EmfReader.h"
#include "imaging/Image.h"
#include "panels/ui/ColorSwatchWindows.h"
#include "picture_import/FilterSwatch.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/dc/System.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignPictureRender.h"
#include "view/ui/TabView.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

constexpr UINT kDialogIcon = 621;
constexpr UINT kOpenIcon = 604;
constexpr UINT kImportIcon = 839;
// The position in this list is the variant number that OnImport puts into the request: index 1,
// the text for the start state, gives variant 1.
constexpr UINT kVariantTexts[] = {IDS_VARIANT_LAST_SHOWN, IDS_VARIANT_AT_START};

// One list of recent pictures for the whole program.
CRecentFiles& RecentPictures() {
    // Created on first use and kept for the whole run. The dialog loads it in OnInitDialog and
    // saves it in Close.
    static CRecentFiles files("RegValRecentFiles", CImportPhotoDlg::FIRST_RECENT, CImportPhotoDlg::RECENT_COUNT);
    return files;
}

// Used for the picture as well as for the design view, so that both rectangles are in the same
// screen coordinates and can be compared.
CRect ScreenRectOf(const wxWindow* window, const CRect& client) {
    const wxPoint origin = window->ClientToScreen(wxPoint(client.left, client.top));
    return CRect(origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height());
}

} // namespace

// The picture window

CSelectImportAreaDlg::CSelectImportAreaDlg(CImportPhotoDlg& owner, wxWindow* parent)
    : CDialog(IDD, parent), m_owner(owner) {}

long CSelectImportAreaDlg::GetDialogStyle() const {
    return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX;
}

void CSelectImportAreaDlg::CreateControls() {
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize client = GetClientSize();
        if (m_scrollView != nullptr && client.x > 0 && client.y > 0) {
            m_scrollView->SetSize(0, 0, client.x, client.y);
            m_scrollView->Refresh();
        }
    });
}

BOOL CSelectImportAreaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSize(400, 300);
    // The opacity comes from the owner, so a window opened later starts with what the slider was
    // last set to.
    SetWindowAlpha(this, static_cast<BYTE>(m_owner.GetOpacity()));
    // Made here, so that the size events before it exists pass it by.
    auto* scrollView = new CDlgImageScrollView();
    scrollView->CreateInDialog(this, IDC_VIEW, CRect(), CSize(100, 100));
    m_scrollView = scrollView;
    ShowPicture();
    // The design view takes the whole width, so the picture can be laid over all of the design. The pane stays
    // hidden after the window closes; the ruler's pane button brings it back.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(&m_owner.GetView())))
        frame->HideControlPane();
    return TRUE;
}

// Also called by the owner when another picture is loaded while the window is open. It returns
// false, leaving the present view in place, when there is no picture or the new view cannot be
// made.
bool CSelectImportAreaDlg::ShowPicture() {
    if (m_owner.GetPicture() == nullptr || m_scrollView == nullptr)
        return false;
    bool ok = false;
    auto view = std::make_unique<CImageView>(m_scrollView, *m_owner.GetPicture(), &ok);
    if (!ok)
        return false;
    // The scroll view is switched to the new view before the move on the next line destroys the
    // old one; in the other order it would point to a deleted view for a moment.
    m_scrollView->SetImageView(view.get());
    m_imageView = std::move(view);
    m_scrollView->SetBackColor(m_owner.GetView().GetDesignBackColor());
    m_imageView->SetFitToWindow(true, true);
    return true;
}

void CSelectImportAreaDlg::SetAlpha(int alpha) {
    SetWindowAlpha(this, static_cast<BYTE>(alpha));
}

// Gives an empty rectangle while no picture is shown.
CRect CSelectImportAreaDlg::GetPictureScreenRect() const {
    if (!m_imageView || m_scrollView == nullptr)
        return CRect();
    return ScreenRectOf(m_scrollView, m_imageView->GetDrawRect());
}

bool CSelectImportAreaDlg::GetColorAt(int x, int y, COLORREF& color) const {
    // The picture pixel under the point, as the view painted it.
    if (!m_imageView)
        return false;
    const CRect drawn = m_imageView->GetDrawRect();
    // The size test guards the divisions below. PtInRect leaves out the right and bottom edges, so
    // the computed pixel stays inside the picture.
    if (drawn.Width() <= 0 || drawn.Height() <= 0 || !drawn.PtInRect(CPoint(x, y)))
        return false;
    // Scales from the drawn size to the picture's own. With the picture drawn from x = 10 at a
    // width of 200 and itself 400 wide, x = 60 gives 50 * 400 / 200 = 100.
    const int px = (x - drawn.left) * m_imageView->GetWidth() / drawn.Width();
    const int py = (y - drawn.top) * m_imageView->GetHeight() / drawn.Height();
    return m_imageView->GetPixelColorTopDown(px, py, color);
}

// Movement over the picture matters only while the filter dialog is open, and PickColor still
// ignores it when picking is switched off.
void CSelectImportAreaDlg::OnViewMouseMove(int x, int y) {
    COLORREF color = 0;
    if (m_owner.GetFilterDlg() != nullptr && GetColorAt(x, y, color))
        m_owner.GetFilterDlg()->PickColor(color);
}

void CSelectImportAreaDlg::OnOK() {
    // The owner holds the pointer to this window and destroys it when the message arrives. Because
    // the message is posted, this method can finish first. OnCancel works the same way.
    kMsgSelectImportAreaDlgClosed.Post(&m_owner);
    EndDialog(IDOK);
}

void CSelectImportAreaDlg::OnCancel() {
    kMsgSelectImportAreaDlgClosed.Post(&m_owner);
    EndDialog(IDCANCEL);
}

// The filter dialog

class CFilterDlg::Swatch : public CPaintedWindow {
public:
    // Keeps a reference to the filter and no copy, so an Invalidate is enough to show a newly
    // picked colour.
    Swatch(wxWindow* parent, const CColorFilterData& filter)
        : CPaintedWindow(parent, 0, wxDefaultPosition, wxSize(140, 22)), m_filter(filter) {}

protected:
    void PaintClient(CDC* dc, const CRect& client) override {
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        PaintFilterSwatch(*dc, CRect(2, 1, 140, 21), m_filter);
    }

private:
    const CColorFilterData& m_filter;
};

CFilterDlg::CFilterDlg(CImportPhotoDlg& owner, CColorFilterData& filter, wxWindow* parent)
    : CDialog(IDD, parent), m_owner(owner), m_filter(filter) {}

void CFilterDlg::CreateControls() {
    // The buttons are made before the hint is wrapped, because their width decides how wide its
    // lines may be.
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxStaticText* hint = layout.Label(IDC_HINT);
    hint->SetForegroundColour(wxColour(0x5C, 0x40, 0x00));
    wxSizer* buttons = layout.ButtonRow({IDOK, IDCANCEL});
    // Broken into lines as wide as the buttons below: GTK would break a wider text again, unevenly.
    hint->Wrap(std::max(buttons->CalcMin().x, layout.DluX(120)) * 9 / 10);
    column->Add(hint, 0, wxEXPAND | wxBOTTOM, 3);
    m_swatch = new Swatch(this, m_filter);
    column->Add(m_swatch, 0, wxBOTTOM, 4);
    column->Add(layout.Row(IDC_TOLERANCE_LABEL, layout.Edit(IDC_TOLERANCE, 30)), 0, wxBOTTOM, 4);
    column->Add(buttons, 0, wxEXPAND);
    layout.Finish(column);
}

BOOL CFilterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The hint broken into lines where it stands, so that GTK does not break them again.
    if (auto* hint = dynamic_cast<wxStaticText*>(GetDlgItem(IDC_HINT)); hint != nullptr && hint->GetSize().x > 8) {
        const int width = hint->GetSize().x - 4;
        hint->SetLabel(platform::ToWx(GetDialogText(IDC_HINT).value_or(CString())));
        hint->Wrap(width);
        GetSizer()->SetSizeHints(this);
    }
    SetDlgItemText(IDC_TOLERANCE, FormatString("%d", m_filter.m_tolerance));
    // Without an active filter there is no colour to confirm, so OK stays disabled until PickColor
    // has delivered one.
    if (!m_filter.m_on)
        EnableDlgItem(IDOK, FALSE);
    return TRUE;
}

// Follows the mouse over the picture for as long as picking is on; TogglePicking, reached through
// the hook the import dialog installs, freezes or resumes it. The colour goes straight into the
// owner's filter, so it is in force even before OK is pressed.
void CFilterDlg::PickColor(COLORREF color) {
    if (!m_picking)
        return;
    if (!m_filter.m_on)
        EnableDlgItem(IDOK, TRUE);
    m_filter.m_on = true;
    m_filter.m_color = color;
    if (m_swatch != nullptr)
        m_swatch->Invalidate();
}

void CFilterDlg::OnOK() {
    // The tolerance edit keeps 0..32.
    const int tolerance = atoi(GetDlgItemText(IDC_TOLERANCE).c_str());
    // Text that does not start with a number reads as 0. An entry of 40 becomes 32 and -3 becomes
    // 0.
    m_filter.m_tolerance = tolerance < 0 ? 0 : tolerance > 32 ? 32 : tolerance;
    m_filter.m_on = true;
    Finish();
}

void CFilterDlg::OnCancel() {
    // Cancel switches the filter off altogether; it does not go back to the colour that was set
    // when the dialog opened.
    m_filter.m_on = false;
    Finish();
}

void CFilterDlg::Finish() {
    // The owner drops its pointer before the window goes, so nothing reaches the closing dialog
    // through it. The argument makes the owner's filter button show the new state, which is wanted
    // after OK and Cancel alike.
    m_owner.ForgetFilterDlg(true);
    DestroyWindow();
}

// The location dialog

class CCheckLocationDlg::Area : public CPaintedWindow {
public:
    Area(wxWindow* parent, CPattern& design)
        : CPaintedWindow(parent, IDC_AREA, wxDefaultPosition, wxSize(300, 300)), m_design(design) {}
    // CreateBoxes sets this once the layout is known. Until then the area is empty and only the
    // background is painted.
    void SetDrawArea(const CRect& area) { m_drawArea = area; }
    // The picture is cached between paints, so after the design has changed it has to be dropped
    // here for the next paint to render a new one.
    void Forget() {
        m_picture.reset();
        Invalidate();
    }

protected:
    void PaintClient(CDC* dc, const CRect& client) override {
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        if (m_drawArea.Width() <= 0 || m_drawArea.Height() <= 0)
            return;
        // Rendered on the first paint that has an area and then kept. If rendering gives nothing,
        // the next paint tries again.
        if (!m_picture)
            m_picture = RenderDesignImage(nullptr, m_design, CSize(m_drawArea.Width(), m_drawArea.Height()));
        if (m_picture)
            m_picture->DrawFitted(dc, m_drawArea, nullptr);
    }

private:
    CPattern& m_design;
    CRect m_drawArea;
    std::unique_ptr<CImage> m_picture;
};

CCheckLocationDlg::CCheckLocationDlg(CImportPhotoDlg& owner, CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_owner(owner), m_design(design), m_rule(&design) {}

void CCheckLocationDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_area = new Area(this, m_design);
    AddDlgItem(IDC_AREA, m_area);
    column->Add(m_area, 1, wxEXPAND | wxBOTTOM, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The order in this array is the order of the buttons in the row.
    const UINT buttons[] = {IDC_TICK_ALL, IDC_CLEAR_ALL, IDC_CLOCKWISE, IDC_COUNTER, IDOK, IDCANCEL};
    for (UINT id : buttons)
        row->Add(layout.Button(id), 0, wxRIGHT, 4);
    column->Add(row, 0);
    layout.Finish(column);
}

BOOL CCheckLocationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_rule.IsPod()) {
        GetDlgItem(IDC_CLOCKWISE)->Hide();
        GetDlgItem(IDC_COUNTER)->Hide();
        // A pod's sectors lie side by side, so the width grows with their number: five sectors ask
        // for 500 by 120. This has to be set before SetSizeHints measures the dialog.
        m_area->SetMinSize(wxSize(100 * std::max(1, m_rule.GetSectorCount()), 120));
    }
    GetSizer()->SetSizeHints(this);
    // The boxes are placed by the client size of the area, so they can be made only after the
    // dialog has got its final size.
    CreateBoxes();
    return TRUE;
}

// Lays a ticked check box on every sector, lettered from A, and tells the area where to draw the
// design between them. Box i of a ring gets the ring's first id plus i, and its place in the list
// is the sector number that CollectTicks passes on.
void CCheckLocationDlg::CreateBoxes() {
    const wxSize size = m_area->GetClientSize();
    const CRect client(0, 0, size.x, size.y);
    const int count = m_rule.GetSectorCount();
    if (count <= 0)
        return;
    const auto make = [this](const std::vector<CSectorButton>& buttons, UINT firstId, std::vector<wxCheckBox*>& list) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const CRect& r = buttons[i].rect;
            auto* box = new wxCheckBox(m_area, wxID_ANY, wxString(wxUniChar('A' + static_cast<int>(i))));
            // GTK draws a check box taller than the letter's box: it stays centred on its place.
            const wxSize best = box->GetBestSize();
            // The larger of the two sizes wins on each axis, and the box is then centred: a place
            // of 16 by 16 around (100, 100) with a best size of 20 by 24 puts the box at (90, 88).
            const wxSize size(std::max(r.Width(), best.x), std::max(r.Height(), best.y));
            const CPoint centre = r.CenterPoint();
            box->SetSize(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
            box->SetValue(true);
            AddDlgItem(firstId + static_cast<UINT>(i), box);
            list.push_back(box);
        }
    };
    if (m_rule.IsPod()) {
        // A pod has one row of sectors and draws over the whole client area, so no inner boxes are
        // made and m_inner stays empty.
        m_area->SetDrawArea(client);
        make(LayOutPodButtons(client, count), FIRST_OUTER, m_outer);
        return;
    }
    CRect area;
    // The outer ring's layout also yields the rectangle left for the design, which goes to the
    // area right after. The inner ring is laid out in the same client rectangle.
    make(LayOutSectorButtons(client, 0, count, &area), FIRST_OUTER, m_outer);
    m_area->SetDrawArea(area);
    if (m_rule.HasInnerRing())
        make(LayOutSectorButtons(client, 1, count), FIRST_INNER, m_inner);
}

// Copies the state of the boxes into the rule and reports whether at least one is ticked. It has
// to run before each use of GetRule, as the rule does not follow the boxes by itself.
bool CCheckLocationDlg::CollectTicks() {
    const auto read = [](const std::vector<wxCheckBox*>& boxes) {
        std::vector<BYTE> ticks;
        for (const wxCheckBox* box : boxes)
            ticks.push_back(box->GetValue() ? 1 : 0);
        return ticks;
    };
    m_rule.SetTicks(read(m_outer), read(m_inner));
    return m_rule.HasAnyTick();
}

void CCheckLocationDlg::TickAll(bool tick) {
    for (wxCheckBox* box : m_outer)
        box->SetValue(tick);
    for (wxCheckBox* box : m_inner)
        box->SetValue(tick);
}

void CCheckLocationDlg::Turn(bool clockwise) {
    wxBusyCursor wait;
    // When the design could not be rotated nothing has changed, so it is neither marked modified
    // nor redrawn.
    if (!m_design.Rotate(clockwise))
        return;
    m_design.SetModified(true);
    m_rotated = true;
    m_owner.GetView().RedrawDesign(true, CString());
    // The cached picture still shows the design before the turn.
    m_area->Forget();
}

BOOL CCheckLocationDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_TICK_ALL:
    case IDC_CLEAR_ALL:
        TickAll(id == IDC_TICK_ALL);
        return TRUE;
    case IDC_CLOCKWISE:
    case IDC_COUNTER:
        Turn(id == IDC_CLOCKWISE);
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// OK does the same as Cancel. The ticks count only while this dialog is open, because OnImport
// takes the rule from it; once it is closed the import runs without a rule.
void CCheckLocationDlg::OnOK() {
    m_owner.ForgetLocationDlg();
    DestroyWindow();
}

void CCheckLocationDlg::OnCancel() {
    m_owner.ForgetLocationDlg();
    DestroyWindow();
}

// The import dialog

CImportPhotoDlg::CImportPhotoDlg(CTabView& view, wxWindow* parent)
    : CDialog(IDD, parent), m_view(view), m_session(&view.GetPattern()) {
    m_colorModel = ColorModelFromStored(m_storedModel);
}

// Close clears the view's pointer too. This covers a dialog destroyed in another way, and the
// comparison keeps it from clearing a pointer to a newer dialog.
CImportPhotoDlg::~CImportPhotoDlg() {
    if (m_view.m_pImportPhotoDlg == this)
        m_view.m_pImportPhotoDlg = nullptr;
}

void CImportPhotoDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* open = new CSoftButtonWithArrow(this, IDC_OPEN, GetDialogText(IDC_OPEN).value_or(CString()),
                                          wxDefaultPosition, wxSize(layout.DluX(60), layout.DluY(14)), 12, 4);
    AddDlgItem(IDC_OPEN, open);
    column->Add(open, 0, wxBOTTOM, 4);
    wxStaticBoxSizer* sides = layout.BeginGroup(2009);
    sides->Add(layout.RadioGroup({IDC_ONE_SIDE, IDC_BOTH_SIDES}), 0);
    sides->Add(layout.Check(IDC_MIRROR), 0);
    layout.EndGroup();
    column->Add(sides, 0, wxEXPAND | wxBOTTOM, 4);
    column->Add(layout.Row(1300, layout.Edit(IDC_COLOR_COUNT, 30)), 0, wxBOTTOM, 4);
    column->Add(layout.Row(917, layout.DropList(IDC_COLOR_MODEL, 60)), 0, wxBOTTOM, 4);
    wxStaticBoxSizer* pictureWindow = layout.BeginGroup(IDC_PICTURE_WINDOW_GROUP);
    pictureWindow->Add(layout.RadioGroup({IDC_SHOW, IDC_HIDE}, wxHORIZONTAL), 0);
    layout.EndGroup();
    column->Add(pictureWindow, 0, wxEXPAND | wxBOTTOM, 4);
    auto* filter = new CColorFilterButton(this, IDC_FILTER, GetDialogText(IDC_FILTER).value_or(CString()),
                                          wxDefaultPosition, wxSize(layout.DluX(50), layout.DluY(14)));
    AddDlgItem(IDC_FILTER, filter);
    auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(filter, 0, wxRIGHT, 4);
    filterRow->Add(layout.Button(IDC_LOCATION), 0);
    column->Add(filterRow, 0, wxBOTTOM, 4);
    // The whole range fits into the byte that SetWindowAlpha takes, and both ends stay away from 0
    // and 255, so the picture is neither invisible nor fully opaque over the design.
    auto* opacity = new wxSlider(this, wxID_ANY, 200, 75, 225);
    AddDlgItem(IDC_OPACITY, opacity);
    opacity->Bind(wxEVT_SLIDER, [this, opacity](wxCommandEvent&) {
        // Remembered even when no picture window is open, so that the next one starts with it.
        m_opacity = opacity->GetValue();
        if (m_pictureWindow != nullptr)
            m_pictureWindow->SetAlpha(m_opacity);
    });
    column->Add(opacity, 0, wxEXPAND | wxBOTTOM, 4);
    // The label above and the list as wide as its longest item: a fixed width cut the first item.
    column->Add(layout.Label(919), 0, wxBOTTOM, 2);
    wxChoice* variant = layout.DropList(IDC_VARIANT);
    int widest = 0;
    for (UINT id : kVariantTexts)
        widest = std::max(widest, variant->GetTextExtent(platform::ToWx(LoadResString(id))).x);
    variant->SetMinSize(wxSize(widest + layout.DluX(24), -1));
    column->Add(variant, 0, wxEXPAND | wxBOTTOM, 4);
    auto* import = new CSoftButton(this, IDC_IMPORT, GetDialogText(IDC_IMPORT).value_or(CString()), wxDefaultPosition,
                                   wxSize(layout.DluX(50), layout.DluY(14)));
    AddDlgItem(IDC_IMPORT, import);
    column->Add(import, 0, wxBOTTOM, 4);
    column->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(column);

    // The picture window only announces its closing; it is destroyed here, from the owner's side.
    kMsgSelectImportAreaDlgClosed.SetHandler(this, [this](WPARAM, LPARAM) {
        OnPictureWindowClosed();
        return 1;
    });
    // The recent-pictures popup sends the chosen entry's command.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        // A command outside the range of recent entries, or one whose file no longer exists, is
        // passed on and not handled here.
        const UINT id = platform::CommandIdOfWx(event.GetId());
        CString path;
        if (id >= FIRST_RECENT && id < FIRST_RECENT + RECENT_COUNT && RecentPictures().GetByCommandId(id, path) &&
            FileExists(path))
            LoadPicture(path);
        else
            event.Skip();
    });
}

BOOL CImportPhotoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(kDialogIcon);
    if (auto* open = dynamic_cast<CSoftButtonWithArrow*>(GetDlgItem(IDC_OPEN)))
        open->SetIcon(kOpenIcon, 16, 16, 4, 4);
    if (auto* import = dynamic_cast<CSoftButton*>(GetDlgItem(IDC_IMPORT)))
        import->SetIcon(kImportIcon, 16, 16, 4, 4);
    SetDlgItemText(IDC_COLOR_COUNT, FormatString("%d", m_colorCount));
    // The list is read anew for each dialog, and entries without a file are dropped before the
    // user can choose them.
    RecentPictures().Load();
    RecentPictures().RemoveMissing();
    CAppData* settings = GetAppData();
    // Without settings one side is assumed. Any stored value other than 1 counts as both sides.
    const int sides = settings != nullptr ? settings->nImportSides : 1;
    CheckRadioButton(IDC_ONE_SIDE, IDC_BOTH_SIDES, sides == 1 ? IDC_ONE_SIDE : IDC_BOTH_SIDES);
    const bool star = m_view.GetPattern().IsAnyStar();
    EnableDlgItem(IDC_ONE_SIDE, star);
    EnableDlgItem(IDC_BOTH_SIDES, star);
    EnableDlgItem(IDC_MIRROR, star);
    // Has to come after the enabling above: a star design would otherwise offer the mirror option
    // for one side as well. It also writes the choice back as 1 or 2, so a stored 0 becomes 2.
    OnStarSide(sides == 1 ? IDC_ONE_SIDE : IDC_BOTH_SIDES);
    FillColorModelCombo(*this, IDC_COLOR_MODEL, m_colorModel);
    ResetListContent(IDC_VARIANT);
    for (UINT id : kVariantTexts)
        AddListItem(IDC_VARIANT, LoadResString(id));
    SetListCurSel(IDC_VARIANT, 0);
    EnablePictureControls();
    // Bottom left of the main window's client area, the whole frame in it: placed so again once the frame round
    // the window is known, and when the main window changes its size.
    if (wxWindow* frame = GetParent()) {
        SetPlacement(
            [this, frame] {
                // Returning false reports that the dialog could not be placed yet, since the
                // frame's coordinates mean nothing before it is laid out.
                if (!IsLaidOut(frame))
                    return false;
                const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));
                // The lower edges are aligned: with the client area starting at y = 100, 700 high,
                // and a dialog 300 high, the top goes to 100 + 700 - 300 = 500.
                Move(origin.x, origin.y + frame->GetClientSize().y - GetSize().y);
                return true;
            },
            frame);
        Place();
    }
    CheckRadioButton(IDC_SHOW, IDC_HIDE, IDC_SHOW);
    if (auto* opacity = dynamic_cast<wxSlider*>(GetDlgItem(IDC_OPACITY))) {
        opacity->SetPageSize(25);
        opacity->SetValue(m_opacity);
    }
    if (auto* filter = dynamic_cast<CColorFilterButton*>(GetDlgItem(IDC_FILTER)))
        filter->SetFilter(m_filter);
    // The hook captures this dialog, so it is held in a member and released in Close. While no
    // filter dialog is open the call does nothing.
    m_pickToggle = std::make_unique<platform::ScopedHook<std::function<void()>>>(InstallImageViewPickToggle([this] {
        if (m_filterDlg != nullptr)
            m_filterDlg->TogglePicking();
    }));
    return TRUE;
}

// All these controls act on the picture window, so they follow whether it exists and not whether
// it is visible. It has to be called after each change of m_pictureWindow.
void CImportPhotoDlg::EnablePictureControls() {
    const bool window = m_pictureWindow != nullptr;
    for (UINT id : {IDC_SHOW, IDC_HIDE, IDC_FILTER, IDC_LOCATION, IDC_OPACITY})
        EnableDlgItem(id, window);
}

BOOL CImportPhotoDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_OPEN:
        OnOpenPicture();
        return TRUE;
    case IDC_ONE_SIDE:
    case IDC_BOTH_SIDES:
        OnStarSide(id);
        return TRUE;
    case IDC_SHOW:
    case IDC_HIDE:
        OnShowHidePicture();
        return TRUE;
    case IDC_FILTER:
        OnFilter();
        return TRUE;
    case IDC_LOCATION:
        OnLocation();
        return TRUE;
    case IDC_IMPORT:
        OnImport();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CImportPhotoDlg::OnOpenPicture() {
    auto* open = dynamic_cast<CSoftButtonWithArrow*>(GetDlgItem(IDC_OPEN));
    // A click on the arrow opens the recent pictures, one on the button itself the file dialog.
    // With no recent pictures the arrow leads to the file dialog as well.
    if (open != nullptr && open->TakeArrowClicked() && !RecentPictures().IsEmpty()) {
        const wxRect r = open->GetScreenRect();
        CRecentFileDlg recent(RecentPictures(), CPoint(r.GetRight(), r.GetBottom()), this);
        // The choice does not come back as a result: the popup sends a menu command, which the
        // handler bound in CreateControls turns into a LoadPicture call.
        recent.DoModal();
        return;
    }
    CPreViewImageFileDlg dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                                LoadResString(IDS_SOURCE_PICTURE_FILTER), this);
    dialog.SetTitle(LoadResString(IDS_CHOOSE_SOURCE_PICTURE));
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (LoadPicture(path)) {
        // A picture chosen in the file dialog joins the recent list as soon as it has loaded.
        RecentPictures().AddFile(path, *m_picture);
        return;
    }
    // A metafile of more shapes than can be drawn is not damaged: the user hears what is wrong with it.
    const UINT message = LastEmfWasTooComplex() ? IDS_PICTURE_TOO_COMPLEX : IDS_CANNOT_OPEN_PICTURE;
    MessageBox(this, FormatString(LoadResString(message).c_str(), path.c_str()), LoadResString(IDS_APP_TITLE),
               MB_ICONERROR | MB_SYSTEMMODAL);
}

// Returns false when the file cannot be read or holds no usable picture; m_picture is then null
// and OnImport asks for a file. On success the picture window is opened or refreshed and made
// visible, even if the user had hidden the one before.
bool CImportPhotoDlg::LoadPicture(const CString& path) {
    wxBusyCursor wait;
    m_picture.reset();
    bool ok = false;
    auto picture = std::make_unique<CImage>(path, &ok);
    // A GIF of a header alone reads as ok without a picture.
    if (!ok || !picture->IsValid()) {
        EnablePictureControls();
        return false;
    }
    m_picture = std::move(picture);
    m_pictureReady = false;
    EnableDlgItem(IDC_SHOW, TRUE);
    EnableDlgItem(IDC_HIDE, TRUE);
    // OnShowHidePicture leaves the window alone until this is set, so it has to be true before the
    // call below.
    m_pictureReady = true;
    m_path = path;
    OpenPictureWindow();
    // OnShowHidePicture reads the radio buttons, so "show" is checked first to bring the window
    // up.
    CheckRadioButton(IDC_SHOW, IDC_HIDE, IDC_SHOW);
    OnShowHidePicture();
    EnablePictureControls();
    return true;
}

void CImportPhotoDlg::OpenPictureWindow() {
    if (!m_picture) {
        // The file dialog is opened after the current event has been handled, not from inside it.
        CallAfter([this] { OnOpenPicture(); });
        return;
    }
    if (m_pictureWindow != nullptr) {
        // An open window is reused and keeps the place the user gave it; only its picture is
        // exchanged.
        m_pictureWindow->ShowPicture();
        return;
    }
    // The parent is the main window and not this dialog, so this dialog has to destroy the picture
    // window itself, in DestroyOwnedWindows.
    m_pictureWindow = new CSelectImportAreaDlg(*this, GetParent());
    if (!m_pictureWindow->Create(CSelectImportAreaDlg::IDD, GetParent())) {
        // A non-null pointer means an open window to the rest of the code, so it must not stay set
        // after a failed creation.
        m_pictureWindow = nullptr;
        return;
    }
    // Centred on the work area of the display that holds the dialog.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize client = m_pictureWindow->GetClientSize();
    if (client.x > 0 && client.y > 0) {
        const wxPoint inside = m_pictureWindow->GetClientAreaOrigin();
        // On a work area of 1920 by 1040 starting at (0, 0), a client area of 400 by 300 goes to
        // (760, 370). The offset of the client area inside the window is taken off.
        m_pictureWindow->Move(work.x + (work.width - client.x) / 2 - inside.x,
                              work.y + (work.height - client.y) / 2 - inside.y);
    }
}

void CImportPhotoDlg::OnShowHidePicture() {
    // Hiding keeps the window and its position, so the import still works with a hidden picture.
    if (m_pictureReady && m_pictureWindow != nullptr) {
        const bool show = IsDlgButtonChecked(IDC_SHOW) == BST_CHECKED;
        if (show != m_pictureWindow->IsShown())
            m_pictureWindow->Show(show);
    }
    EnablePictureControls();
}

// The choice goes into the settings at once, not only on import. Mirroring makes sense only with
// two sides, so it is enabled for a star design with both sides chosen.
void CImportPhotoDlg::OnStarSide(UINT id) {
    if (CAppData* settings = GetAppData())
        settings->nImportSides = id == IDC_ONE_SIDE ? 1 : 2;
    EnableDlgItem(IDC_MIRROR, m_view.GetPattern().IsAnyStar() && id == IDC_BOTH_SIDES);
}

void CImportPhotoDlg::OnFilter() {
    // The button works as a toggle: a second press closes the dialog and leaves m_filter as it is.
    // The pointer is cleared before the window is destroyed.
    if (m_filterDlg != nullptr) {
        CFilterDlg* dialog = m_filterDlg;
        m_filterDlg = nullptr;
        dialog->DestroyWindow();
        return;
    }
    m_filterDlg = new CFilterDlg(*this, m_filter, this);
    if (!m_filterDlg->Create(CFilterDlg::IDD, this))
        m_filterDlg = nullptr;
}

// Called by the filter dialog as it closes. It only drops the pointer and, when asked, brings the
// button up to date; the dialog destroys itself.
void CImportPhotoDlg::ForgetFilterDlg(bool keepFilter) {
    m_filterDlg = nullptr;
    if (keepFilter)
        if (auto* button = dynamic_cast<CColorFilterButton*>(GetDlgItem(IDC_FILTER)))
            button->SetFilter(m_filter);
}

void CImportPhotoDlg::OnLocation() {
    int count = 0;
    // The dialog needs an open picture window and a design that can be divided into sectors;
    // otherwise a beep is the whole answer. The count itself is not used here.
    if (m_pictureWindow == nullptr || !GetLocationSectorCount(m_view.GetPattern(), count)) {
        wxBell();
        return;
    }
    if (m_locationDlg != nullptr) {
        CCheckLocationDlg* dialog = m_locationDlg;
        m_locationDlg = nullptr;
        dialog->DestroyWindow();
        return;
    }
    m_locationDlg = new CCheckLocationDlg(*this, m_view.GetPattern(), this);
    if (!m_locationDlg->Create(CCheckLocationDlg::IDD, this))
        m_locationDlg = nullptr;
}

// Gathers the request from the controls, lets the session do the conversion and redraws the design
// if it succeeded. It can be repeated with other settings or another picture position; OK or
// Cancel decides about the result later.
void CImportPhotoDlg::OnImport() {
    if (!m_picture || m_pictureWindow == nullptr) {
        CallAfter([this] { OnOpenPicture(); });
        return;
    }
    CPictureImportSession::Request request;
    request.picture = m_picture.get();
    request.pictureRect = m_pictureWindow->GetPictureScreenRect();
    // Taken from the screen at this moment, like the picture's rectangle, so the overlap the user
    // sees is the one that is imported.
    request.designRect = ScreenRectOf(&m_view, m_view.GetDrawRect());
    // No selection, reported as -1, counts as variant 0.
    request.variant = GetListCurSel(IDC_VARIANT) == 1 ? 1 : 0;
    CImportLocationRule* rule = nullptr;
    if (m_locationDlg != nullptr) {
        // An open location dialog without a single tick leaves no place to import into, so the
        // user is told and nothing is converted.
        if (!m_locationDlg->CollectTicks()) {
            if (m_session.IsConverted() && request.variant == 1)
                m_view.RedrawDesign(true, CString());
            MessageBox(this, LoadResString(IDS_CHOOSE_IMPORT_AREA), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
            return;
        }
        // The rule lives inside the location dialog. The dialog is therefore only hidden during
        // the import and must not be destroyed before it ends.
        rule = &m_locationDlg->GetRule();
        m_locationDlg->Hide();
    }
    wxBusyCursor wait;
    request.colorCountText = GetDlgItemText(IDC_COLOR_COUNT);
    request.starSide = IsDlgButtonChecked(IDC_BOTH_SIDES) == BST_CHECKED ? 2 : 1;
    if (CAppData* settings = GetAppData())
        settings->nImportSides = request.starSide;
    request.mirror = IsDlgButtonChecked(IDC_MIRROR) == BST_CHECKED;
    const int model = GetListCurSel(IDC_COLOR_MODEL);
    // The value comes from the item's data and not from its position, so the list may be sorted in
    // another order. With nothing selected the model is 0.
    m_colorModel = m_storedModel = model >= 0 ? static_cast<int>(GetListItemData(IDC_COLOR_MODEL, model)) : 0;
    request.colorModel = m_colorModel;
    CString status;
    // The count is taken as typed, and the session says which number it used; that number is kept
    // for later. A result other than Imported leaves the view and the status text untouched.
    if (m_session.Import(request, m_filter, rule, status) == CPictureImportSession::Result::Imported) {
        m_colorCount = m_session.GetColorCount();
        ShowStatus(status);
        m_view.RedrawDesign(true, CString());
    }
    // The location dialog comes back after a failed import as well, with its ticks kept for the
    // next attempt.
    if (m_locationDlg != nullptr) {
        m_locationDlg->Show();
        m_locationDlg->Refresh();
    }
}

void CImportPhotoDlg::ShowStatus(const CString& text) {
    // The text is dropped silently when the parent is not a frame or has no status bar.
    if (auto* frame = dynamic_cast<wxFrame*>(GetParent()); frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(platform::ToWx(text));
}

void CImportPhotoDlg::OnOK() {
    // A picture that was only looked at is not recorded here; it has to have been imported. This
    // runs before Close, which saves the recent list and releases the picture.
    if (m_session.IsConverted() && m_picture) {
        wxBusyCursor wait;
        RecentPictures().AddFile(m_path, *m_picture);
        m_session.FinishOk();
    }
    m_view.Invalidate(true);
    Close();
}

void CImportPhotoDlg::OnCancel() {
    if (m_session.IsConverted() && m_picture) {
        wxBusyCursor wait;
        // The session takes the imported result back first, and the redraw after it shows the
        // design without it. Without an import there is nothing to take back, and a plain repaint
        // is enough.
        m_session.Cancel();
        m_view.RedrawDesign(true, CString());
    } else {
        m_view.Invalidate(true);
    }
    Close();
}

// The filter and location dialogs work with the picture window, so they go with it. The controls
// that need it are disabled afterwards, once the pointer is null.
void CImportPhotoDlg::OnPictureWindowClosed() {
    DestroyOwnedWindows();
    EnablePictureControls();
}

// Each pointer is cleared before its window is destroyed, so code that runs during the destruction
// finds no window. The two helper dialogs go before the picture window they depend on.
void CImportPhotoDlg::DestroyOwnedWindows() {
    if (CFilterDlg* filter = m_filterDlg) {
        m_filterDlg = nullptr;
        filter->DestroyWindow();
    }
    if (CCheckLocationDlg* location = m_locationDlg) {
        m_locationDlg = nullptr;
        location->DestroyWindow();
    }
    if (CSelectImportAreaDlg* window = m_pictureWindow) {
        m_pictureWindow = nullptr;
        window->DestroyWindow();
    }
}

void CImportPhotoDlg::Close() {
    // Destroying the windows below may lead back here, and the steps must run only once.
    if (m_closing)
        return;
    m_closing = true;
    RecentPictures().Save();
    // The picture window shows a view made on m_picture, so the windows are destroyed before the
    // picture is released.
    DestroyOwnedWindows();
    m_pickToggle.reset();
    m_picture.reset();
    // The view must not reach this dialog any more, even if the object itself lives on until its
    // destruction is carried out.
    if (m_view.m_pImportPhotoDlg == this)
        m_view.m_pImportPhotoDlg = nullptr;
    m_view.UpdatePaletteList(true, 0);
    DestroyWindow();
}
