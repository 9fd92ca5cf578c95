/*
 * Builds the toolbar's child windows from the placements that CBmToolbarLayout works out, and lets
 * the customisation tree drop commands on the bar. Build sets the order: state and item list
 * first, then the controls, then the contents of the two boxes, which must exist by then.
 * m_controls is the shared record that lookups, icon changes and height fitting work from, and
 * DestroyControls empties it together with the box pointers. A click on a child button arrives as
 * wxEVT_BUTTON and leaves as a wxEVT_MENU command to the top-level window. CTbTreeCtrl turns its
 * mouse events into a drag that moves the bar's drop marker and ends in DropItem.
 */
#include "controls/ui/BmToolbar.h"

#include "controls/ControlsHost.h"
#include "controls/ResourceIcons.h"
#include "controls/ZoomStepTable.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/PaintedWindow.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/dc/System.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/StillStyle.h"
#include "platform/ui/Tooltips.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/bmpcbox.h>
#include <wx/combobox.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

using platform::FromWx;
using platform::ToWx;

// The thin separator between groups of the bar.
class CSeparatorWnd : public CPaintedWindow {
public:
    CSeparatorWnd(wxWindow* parent, const CRect& r)
        : CPaintedWindow(parent, 1, wxPoint(r.left, r.top), wxSize(r.Width(), r.Height())) {}

protected:
    void PaintClient(CDC* dc, const CRect& client) override {
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        CPen grey(PS_SOLID, 1, 0x808080), white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&grey);
        dc->MoveTo(client.left, client.top + 1);
        dc->LineTo(client.left, client.bottom - 1);
        dc->SelectObject(&white);
        dc->MoveTo(client.right - 1, client.top + 1);
        dc->LineTo(client.right - 1, client.bottom - 1);
        // The old pen goes back before the two local pens are destroyed, so the dc never holds a
        // dead one.
        dc->SelectObject(old);
    }
};

// Carries the zoom step on its entry in the zoom box, so a selection is read as a number and not
// parsed back from the label. The box owns it and frees it with the entry.
class CZoomData : public wxClientData {
public:
    explicit CZoomData(int step) : m_step(step) {}
    int m_step;
};

// Carries the command on a tree item, and the tree deletes it with the item. DataOf casts to this
// type unchecked, so item data of another type must not be put in the tree.
class CCommandData : public wxTreeItemData {
public:
    explicit CCommandData(int data) : m_data(data) {}
    int m_data;
};

// An icon that cannot be loaded gives an empty bitmap. The HICON is freed as soon as its pixels
// are in the image.
wxBitmap IconBitmap(UINT id, int size) {
    HICON icon = LoadIconResource(id, size);
    if (icon == nullptr)
        return wxBitmap();
    const wxImage image = platform::IconToWxImage(icon);
    DestroyIcon(icon);
    return wxBitmap(image);
}

// A measured box taken as the bar's own: with the id, place, size and place among the bar's children a box made
// there and then would have.
template <class Box> Box* PlaceMeasured(Box*& measured, int id, const wxPoint& pos, const wxSize& size) {
    Box* box = measured;
    // Clearing the caller's pointer hands a measured box out once. Later calls return null, and
    // the caller then makes its own box.
    measured = nullptr;
    if (box == nullptr)
        return nullptr;
    box->SetId(id);
    box->SetInitialSize(size);
    box->Move(pos);
    wxWindowList& children = box->GetParent()->GetChildren();
    // Removing and appending puts the box last among the children, as a new window would be, so
    // the child order, which wx uses for tab traversal, follows the layout.
    children.DeleteObject(box);
    children.Append(box);
    return box;
}

} // namespace

CBmToolbar::CBmToolbar(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    // Paint fills the whole client area itself, so wx must not erase the background before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_BUTTON, &CBmToolbar::OnButton, this);
    // A button's tip would stay over the dialog the button opens.
    platform::HideTooltipsWhenModal();
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        OnBarMouseMove();
    });
}

CBmToolbar::~CBmToolbar() {
    // Only the records go here; wx destroys the child windows with their parent.
    m_controls.clear();
}

bool CBmToolbar::Build() {
    LoadState();
    BuildCtrlList();
    // When the icon check fails, the loaded layout gives way to the default one. The item list was
    // built from the old layout, so it has to be built again before the controls are made.
    if (!LoadButtonIcons()) {
        SetDefaultLayout();
        BuildCtrlList();
    }
    const bool created = CreateControls();
    FillComboCtrl();
    UpdateZoomCtrl();
    CreateImageList();
    return created;
}

void CBmToolbar::LoadState() {
    LoadLayout();
    BuildToolbarCommandTable();
}

void CBmToolbar::SaveStateAndDestroyControls() {
    SaveLayout();
    DestroyControls();
}

CRect CBmToolbar::GetClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

// The sizes are asked for through const getters, hence the mutable members and the const_cast.
// m_boxHeight is -1 until the first call and so also marks whether the measuring is done.
void CBmToolbar::MeasureBoxes() const {
    if (m_boxHeight >= 0)
        return;
    // The toolkit's own smallest boxes, measured once on boxes that CreateControls then places as the bar's own
    // rather than making two more.
    auto* combo = new wxComboBox(const_cast<CBmToolbar*>(this), wxID_ANY, wxASCII_STR("100%"), wxDefaultPosition,
                                 wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER);
    auto* images = new wxBitmapComboBox(const_cast<CBmToolbar*>(this), wxID_ANY, wxString(), wxDefaultPosition,
                                        wxDefaultSize, 0, nullptr, wxCB_READONLY);
    m_minBoxWidth[1] = combo->GetBestSize().x;
    m_minBoxWidth[2] = images->GetBestSize().x;
    // One height serves both boxes: best heights of 30 and 34 give 34.
    m_boxHeight = std::max(combo->GetBestSize().y, images->GetBestSize().y);
    m_measuredZoom = combo;
    m_measuredMode = images;
}

// Kind 1 is the zoom box and kind 2 the mode box, as in CreateControls. Other kinds have no
// minimum and get 0.
int CBmToolbar::GetMinBoxWidth(int kind) const {
    MeasureBoxes();
    return kind == 1 || kind == 2 ? m_minBoxWidth[kind] : 0;
}

int CBmToolbar::GetBoxHeight() const {
    MeasureBoxes();
    return m_boxHeight;
}

void CBmToolbar::DestroyControls() {
    for (CCtrl& c : m_controls)
        if (c.window != nullptr)
            c.window->Destroy();
    m_controls.clear();
    // Other methods take a null box pointer to mean a bar without that box, so the pointers must
    // go with the windows. The focus flag is reset too, or a box destroyed while focused would
    // leave it set.
    m_zoomBox = nullptr;
    m_modeBox = nullptr;
    m_zoomFocused = false;
}

// Turns the placements into windows and records them in m_controls. Records are appended without
// clearing older ones, so DestroyControls has to run before the controls are made again.
bool CBmToolbar::CreateControls() {
    for (const CPlacedItem& placed : GetPlacements()) {
        CCtrl c{placed.kind, placed.id, placed.image, nullptr, placed.rect, placed.flags};
        const wxPoint pos(placed.rect.left, placed.rect.top);
        const wxSize size(placed.rect.Width(), placed.rect.Height());
        switch (placed.kind) {
        case 0: {
            CTbBtn* plain = nullptr;
            CTbBtnWithArrow* arrow = nullptr;
            CButtonFaceBase* face = nullptr;
            // The lowest flag bit asks for a button with a drop-down arrow.
            if ((placed.flags & 1) != 0) {
                arrow = new CTbBtnWithArrow(this, placed.id, pos, size, kArrowWidth, 4);
                face = arrow;
                c.window = arrow;
            } else {
                plain = new CTbBtn(this, placed.id, pos, size);
                face = plain;
                c.window = plain;
            }
            // Only a positive image number is loaded as a resource; 0 or -1 leaves the face
            // without an icon.
            if (placed.image > 0)
                face->SetIcon(static_cast<UINT>(placed.image), 24, 24, 2, 0);
            // The wx id is what update handlers find the command by. The plain control id stays
            // with the button, and OnButton reads it back through GetControlId.
            c.window->SetId(platform::WxCommandId(static_cast<UINT>(placed.id)));
            break;
        }
        case 1:
            m_zoomBox = PlaceMeasured(m_measuredZoom, platform::WxCommandId(kZoomBoxId), pos, size);
            // A measured box still holds the 100% it was measured with; ChangeValue empties it
            // without sending a text event.
            if (m_zoomBox != nullptr)
                m_zoomBox->ChangeValue(wxString());
            else
                m_zoomBox = new wxComboBox(this, platform::WxCommandId(kZoomBoxId), wxString(), pos, size, 0,
                                           nullptr, wxTE_PROCESS_ENTER);
            m_zoomBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnZoomEnter(); });
            m_zoomBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
                const int selection = m_zoomBox->GetSelection();
                if (selection == wxNOT_FOUND)
                    return;
                // UpdateZoomCtrl gives its entries a CZoomData, which is what makes this cast
                // valid.
                auto* data = static_cast<CZoomData*>(m_zoomBox->GetClientObject(static_cast<unsigned>(selection)));
                if (data != nullptr)
                    OnZoomSelChange(data->m_step);
            });
            // Both focus handlers only note the state for IsZoomFieldFocused and skip the event,
            // because the toolkit needs it for its own focus handling.
            m_zoomBox->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
                m_zoomFocused = true;
                e.Skip();
            });
            m_zoomBox->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                m_zoomFocused = false;
                e.Skip();
            });
            c.window = m_zoomBox;
            break;
        case 2:
            m_modeBox = PlaceMeasured(m_measuredMode, platform::WxCommandId(kModeBoxId), pos, size);
            if (m_modeBox == nullptr)
                m_modeBox = new wxBitmapComboBox(this, platform::WxCommandId(kModeBoxId), wxString(), pos, size, 0,
                                                 nullptr, wxCB_READONLY);
            m_modeBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
                const int selection = m_modeBox->GetSelection();
                if (selection != wxNOT_FOUND)
                    OnModeSelChange(selection);
            });
            c.window = m_modeBox;
            break;
        case 3:
            c.window = new CSeparatorWnd(this, placed.rect);
            break;
        default:
            // This goes on with the next placement and does not merely leave the switch, so an
            // unknown kind gets no window, tooltip or record.
            continue;
        }
        // The tooltip is the command's text after its first line break.
        const CString text = LoadResString(static_cast<UINT>(placed.id));
        // A text made of "Open a design", a line break and "Open" gives the tip "Open". A text
        // without a break, or one starting with it, gives no tip.
        const size_t lf = text.find('\n');
        if (lf != CString::npos && lf > 0)
            c.window->SetToolTip(ToWx(text.substr(lf + 1)));
        m_controls.push_back(c);
    }
    // A layout without a box leaves its measured one unused.
    for (wxWindow* unused : {static_cast<wxWindow*>(m_measuredZoom), static_cast<wxWindow*>(m_measuredMode)})
        if (unused != nullptr)
            unused->Destroy();
    // Cleared so that a later run makes new boxes and does not take ones already placed or
    // destroyed.
    m_measuredZoom = nullptr;
    m_measuredMode = nullptr;
    FitHeight();
    return true;
}

// The bar has to reach past its lowest control: one from 4 to 28 gives the larger of 24 + 2 and 28
// + 1, so 29. An empty bar keeps the height of one button plus 2. The width is left free, and the
// parent is laid out again because the new minimum takes effect there.
void CBmToolbar::FitHeight() {
    int height = 0;
    for (const CCtrl& c : m_controls)
        height = std::max({height, c.rect.Height() + 2, c.rect.bottom + 1});
    SetMinSize(wxSize(-1, std::max(height, kButtonSize + 2)));
    if (GetParent() != nullptr)
        GetParent()->Layout();
    platform::WindowBacking::Of(this).InvalidateAll();
}

// The selected index goes to OnModeSelChange as it is, so the order of the entries is part of the
// contract, and kTexts and kIcons must stay in step.
void CBmToolbar::FillComboCtrl() {
    if (m_modeBox == nullptr)
        return;
    m_modeBox->Clear();
    static constexpr UINT kTexts[3] = {IDS_MODE_EDIT, IDS_MODE_DELETE, IDS_MODE_RESTORE};
    static constexpr UINT kIcons[3] = {847, 848, 849};
    for (int i = 0; i < 3; ++i)
        m_modeBox->Append(ToWx(LoadResString(kTexts[i]) + " "), IconBitmap(kIcons[i], 16));
    // The box rests on its first mode, disabled, until EnableComboCtrl turns it on.
    m_modeBox->SetSelection(0);
    m_modeBox->Disable();
}

void CBmToolbar::UpdateZoomCtrl() {
    CBmToolbarLayout::UpdateZoomCtrl();
    if (m_zoomBox == nullptr)
        return;
    m_zoomBox->Clear();
    for (int step : kZoomSteps) {
        char text[32];
        std::snprintf(text, sizeof text, "%u%%", static_cast<unsigned>(step));
        // A step of 100 is labelled 100%. A negative step is the fitting entry: it takes its text
        // from the resources, and the number formatted above is ignored.
        const wxString label = step < 0 ? ToWx(LoadResString(IDS_ZOOM_FIT)) : wxString::FromAscii(text);
        m_zoomBox->Append(label, new CZoomData(step));
    }
    // This is an index into kZoomSteps, so reordering that table changes which step is selected
    // here.
    m_zoomBox->SetSelection(4);
}

void CBmToolbar::SetZoomBoxText(const CString& text) {
    CBmToolbarLayout::SetZoomBoxText(text);
    if (m_zoomBox == nullptr)
        return;
    // The drop-down highlights the step shown, or none for a zoom between the steps.
    const wxString value = ToWx(text);
    const int step = m_zoomBox->FindString(value, true);
    if (step == wxNOT_FOUND)
        m_zoomBox->SetSelection(wxNOT_FOUND);
    // The text is written after any deselection, so it stands whatever that did to the field.
    // ChangeValue sends no text event.
    m_zoomBox->ChangeValue(value);
    if (step != wxNOT_FOUND)
        m_zoomBox->SetSelection(step);
}

CString CBmToolbar::GetZoomBoxText() const {
    return m_zoomBox != nullptr ? FromWx(m_zoomBox->GetValue()) : CBmToolbarLayout::GetZoomBoxText();
}

void CBmToolbar::OnDropMarkerChanged() {
    platform::WindowBacking::Of(this).InvalidateAll();
}

void CBmToolbar::Paint() {
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    PaintDropMarker(&dc);
}

void CBmToolbar::OnButton(wxCommandEvent& event) {
    auto* button = dynamic_cast<CButtonWindow*>(event.GetEventObject());
    // Only the bar's own buttons become commands; a button event from elsewhere travels on
    // unchanged.
    if (button == nullptr || button->GetParent() != this) {
        event.Skip();
        return;
    }
    platform::HideTooltipUntilLeft(button);
    // A tool button is a command, as a menu item is.
    wxCommandEvent command(wxEVT_MENU, platform::WxCommandId(static_cast<UINT>(button->GetControlId())));
    command.SetEventObject(this);
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->GetEventHandler()->ProcessEvent(command);
}

const CBmToolbar::CCtrl* CBmToolbar::Find(int id) const {
    for (const CCtrl& c : m_controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool CBmToolbar::GetButtonScreenRect(int id, CRect& rect) const {
    const CCtrl* c = Find(id);
    if (c == nullptr || c->window == nullptr)
        return false;
    const wxRect r = c->window->GetScreenRect();
    rect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    return true;
}

// Gives the rectangle only when the click fell on the arrow, which the button notes at the mouse
// release, before it sends the click. A command handler can therefore ask here whether to open the
// menu. When the answer is false, rect is left as it was.
bool CBmToolbar::GetDropDownRect(int id, CRect& rect) {
    const CCtrl* c = Find(id);
    if (c == nullptr || c->flags == 0)
        return false;
    auto* arrow = dynamic_cast<CTbBtnWithArrow*>(c->window);
    if (arrow == nullptr || !arrow->TakeArrowClicked())
        return false;
    return GetButtonScreenRect(id, rect);
}

// The bead appearances' pictures, one image each in appearance order.
bool CBmToolbar::CreateImageList() {
    // The list is made once, and its handle tells later callers, AppearanceImage among them, that
    // it is ready.
    if (m_appearanceImages.GetSafeHandle() != nullptr)
        return true;
    if (!m_appearanceImages.Create(24, 24, ILC_COLOR24 | ILC_MASK, 24, 1))
        return false;
    for (const int id : kBeadAppearanceIcons) {
        HICON icon = LoadIconResource(static_cast<UINT>(id), 24);
        // A missing picture still takes a place, so the position in this vector stays the
        // appearance number. If the second of three is missing, the positions are 0, -1, 1.
        m_appearancePositions.push_back(icon != nullptr ? m_appearanceImages.Add(icon) : -1);
        if (icon != nullptr)
            DestroyIcon(icon);
    }
    return true;
}

int CBmToolbar::AppearanceImage(int appearanceIndex) {
    if (!CreateImageList() || appearanceIndex < 0 || appearanceIndex >= static_cast<int>(m_appearancePositions.size()))
        return -1;
    return m_appearancePositions[static_cast<size_t>(appearanceIndex)];
}

void CBmToolbar::SetToolButtonIcon(int appearanceIndex) {
    for (CCtrl& c : m_controls) {
        if (c.id != kAppearanceButtonId)
            continue;
        auto* face = dynamic_cast<CButtonFaceBase*>(c.window);
        if (face == nullptr)
            return;
        const int image = AppearanceImage(appearanceIndex);
        // A missing or unchanged picture keeps the present icon and saves a repaint.
        if (image < 0 || c.image == image)
            return;
        c.image = image;
        face->SetIconHandle(m_appearanceImages.ExtractIcon(image), 24, 24, 2, 0);
        InvalidateWindow(c.window);
        return;
    }
}

void CBmToolbar::EnableComboCtrl(bool enable) {
    if (m_modeBox == nullptr)
        return;
    // Enabling and disabling both return the box to its first mode. SetSelection sends no event,
    // so OnModeSelChange does not run for it.
    m_modeBox->SetSelection(0);
    // Without GTK's fade from the disabled look: opening a design would otherwise repaint the box every frame for a
    // fifth of a second after the window's first paint.
    platform::EnableStill(*m_modeBox, enable);
}

void CBmToolbar::ResetComboCtrl() {
    if (m_modeBox != nullptr)
        m_modeBox->SetSelection(0);
}

void CBmToolbar::TrackDropAtScreen(const wxPoint& screenPoint) {
    const wxPoint p = ScreenToClient(screenPoint);
    TrackDrop(CPoint(p.x, p.y));
}

CTbTreeCtrl::CTbTreeCtrl(wxWindow* parent, CBmToolbar* toolbar, bool onCustomisationPage)
    : wxTreeCtrl(parent, wxID_ANY), m_toolbar(toolbar), m_onPage(onCustomisationPage) {
    // wx starts no tree drag unless the handler allows it, so an item that BeginDrag refuses stays
    // put.
    Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& e) {
        if (BeginDrag(e.GetItem()))
            e.Allow();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        if (IsDragging())
            DragTo(ClientToScreen(e.GetPosition()));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        if (IsDragging())
            EndDrag(ClientToScreen(e.GetPosition()));
    });
}

// An invalid parent makes the item the root; a tree has a single root, so that form suits only the
// first item.
wxTreeItemId CTbTreeCtrl::AppendCommand(const wxTreeItemId& parent, const wxString& text, int data) {
    return parent.IsOk() ? AppendItem(parent, text, -1, -1, new CCommandData(data))
                         : AddRoot(text, -1, -1, new CCommandData(data));
}

int CTbTreeCtrl::DataOf(const wxTreeItemId& item) const {
    const auto* data = item.IsOk() ? static_cast<const CCommandData*>(GetItemData(item)) : nullptr;
    return data != nullptr ? data->m_data : -1;
}

bool CTbTreeCtrl::BeginDrag(const wxTreeItemId& item) {
    const int data = DataOf(item);
    if (data == -1 || m_toolbar == nullptr || m_toolbar->HasButton(data))
        return false;
    // A valid m_dragged is what IsDragging reports, so it is set only after the refusals above.
    m_dragged = item;
    if (IControlsHost* host = GetControlsHost())
        host->SetCursorMode(2);
    return true;
}

void CTbTreeCtrl::DragTo(const wxPoint& screenPoint) {
    if (m_toolbar != nullptr)
        m_toolbar->TrackDropAtScreen(screenPoint);
}

bool CTbTreeCtrl::EndDrag(const wxPoint& screenPoint) {
    if (!m_dragged.IsOk())
        return false;
    const int data = DataOf(m_dragged);
    // Cleared before the steps that can fail, so the drag is over whatever becomes of the drop.
    m_dragged = wxTreeItemId();
    IControlsHost* host = GetControlsHost();
    if (host != nullptr)
        host->SetCursorMode(0);
    if (m_toolbar == nullptr)
        return false;
    const wxPoint p = m_toolbar->ScreenToBar(screenPoint);
    // The kinds are those CreateControls switches on: 3 for a separator, 1 for the zoom box, and
    // 0, a button with the data as its id, for the rest.
    CBmToolbarLayout::CDropRequest request{CPoint(p.x, p.y), 0, data, 0, 0};
    if (data == kSeparatorData) {
        request.kind = 3;
        request.id = 1;
    } else if (data == CBmToolbarLayout::kZoomBoxId) {
        request.kind = 1;
        request.value = 60;
    }
    int index = -1;
    if (!m_toolbar->DropItem(request, index))
        return false;
    // Only a successful drop made on the customisation page refills the host's button list, at the
    // index DropItem gave.
    if (m_onPage && host != nullptr)
        host->RefillButtonList(index);
    return true;
}
