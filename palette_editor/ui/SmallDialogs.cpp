/*
 * Three small dialogs: a check box with a number from 0 to 16, a program information box with a
 * painted background, and a chooser that moves columns between two lists by dragging. The first
 * exchanges its values through DoDataExchange, and the second sets its texts once the controls
 * exist and then fits its size to them. In the chooser m_choice holds the real state and the lists
 * only mirror it. There a press is noted, enough movement turns it into a drag with a floating
 * title, and the release works out the target and posts DropColumn, which changes m_choice and
 * refills the lists.
 */
#include "palette_editor/ui/SmallDialogs.h"

#include "controls/ui/ResourceBitmaps.h"
#include "controls/ui/WindowAlpha.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "palette_editor/AboutRules.h"
#include "palette_editor/ListPainting.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "platform/dc/System.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace tintarium {

// The flag is kept as an int, 0 or 1, because DDX_Check exchanges a check box state and not a
// bool.
CStartupOpt::CStartupOpt(bool reopen, int length, wxWindow* parent)
    : CDialog(kTemplate, parent), m_reopen(reopen ? 1 : 0), m_length(length) {}

void CStartupOpt::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Check(IDC_REOPEN));
    auto* edit = layout.Edit(IDC_LENGTH, 24);
    auto* spin = new wxSpinButton(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    AddDlgItem(IDC_SPIN, spin);
    // The same limits stand in DoDataExchange, in the check and in the clamp; change them
    // together.
    spin->SetRange(0, 16);
    spin->Bind(wxEVT_SPIN,
               [this, spin](wxSpinEvent&) { SetDlgItemText(IDC_LENGTH, std::to_string(spin->GetValue())); });
    content->Add(layout.Line({layout.Label(IDC_LENGTH_LABEL), edit, spin}), 0, wxTOP, layout.DluY(5));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

// Serves both directions, filling the controls from the members and reading them back. The arrows
// are not exchanged as a value of their own: they are only set to follow m_length.
void CStartupOpt::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_REOPEN, m_reopen);
    DDX_Text(pDX, IDC_LENGTH, m_length);
    DDV_MinMaxInt(pDX, m_length, 0, 16);
    // The arrows accept only their own range, so a starting length of 20 puts them at 16 while
    // m_length itself is not changed by the clamp.
    if (auto* spin = dynamic_cast<wxSpinButton*>(GetDlgItem(IDC_SPIN)))
        spin->SetValue(std::clamp(m_length, 0, 16));
}

CAboutDlg::CAboutDlg(wxWindow* parent) : CDialog(kTemplate, parent) {}

// Lays out the icon, title, link, warning and version. The warning and version texts and the
// title's final form are set later, in OnInitDialog.
void CAboutDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The program's icon beside the title lines.
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(GetHostWindow(), wxID_ANY, LoadResourceIconBitmap(kIcon, 32)), 0,
             wxRIGHT | wxALIGN_TOP, layout.DluX(7));
    auto* title = layout.Label(IDC_TITLE);
    title->SetForegroundColour(wxColour(0, 0, 0xC0));
    top->Add(title, 1, wxALIGN_CENTER_VERTICAL);
    content->Add(top, 0, wxEXPAND);
    auto* link = new wxHyperlinkCtrl(GetHostWindow(), wxID_ANY, platform::ToWx(ProductWebAddress),
                                     platform::ToWx(ProductWebAddress));
    wxFont linkFont(wxFontInfo().FaceName(wxASCII_STR("Tahoma")).Bold().Italic().Underlined());
    // A width of 0 lets the font choose its own width for the 14 pixel height.
    linkFont.SetPixelSize(wxSize(0, 14));
    link->SetFont(linkFont);
    AddDlgItem(IDC_LINK, link);
    content->Add(link, 0, wxTOP, layout.DluY(5));
    auto* warning = layout.Label(IDC_WARNING);
    warning->SetForegroundColour(wxColour(0x80, 0, 0));
    content->Add(warning, 0, wxEXPAND | wxTOP, layout.DluY(5));
    content->Add(layout.Label(IDC_VERSION), 0, wxEXPAND | wxTOP, layout.DluY(5));
    content->Add(layout.ButtonRow({IDOK}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
    // With this style the toolkit no longer erases the background itself, so PaintBackground has
    // to cover the whole client area.
    GetHostWindow()->SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(GetHostWindow()).SetPainter([this] { PaintBackground(); });
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_WARNING, LoadResString(IDS_COPYRIGHT_WARNING));
    // The label's own text from the template is the input here, so it is read before it is
    // replaced.
    SetDlgItemText(IDC_TITLE, FormatAboutTitle(GetDlgItemText(IDC_TITLE)));
    if (wxWindow* title = GetDlgItem(IDC_TITLE)) {
        wxFont font(wxFontInfo().FaceName(wxASCII_STR("Arial")).Bold());
        font.SetPixelSize(wxSize(0, 17));
        title->SetFont(font);
    }
    SetDlgItemText(IDC_VERSION, FormatVersionText());
    SetIcon(160);
    // Slightly see-through, where the display can.
    SetWindowAlpha(this, 232);
    // The texts and the title font have changed since the layout was finished, so the size is
    // taken again; without this longer texts could be cut off.
    GetSizer()->Fit(this);
    return TRUE;
}

// The plain fill comes first because the spirals are drawn over it. Both use the current client
// size, so the picture follows the window's size.
void CAboutDlg::PaintBackground() {
    wxWindow* window = GetHostWindow();
    CPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    dc.FillSolidRect(0, 0, size.GetWidth(), size.GetHeight(), GetSysColor(COLOR_BTNFACE));
    DrawAboutSpirals(dc, size.GetWidth(), size.GetHeight());
}

// m_choice starts from the given columns and is the dialog's working state; the two list controls
// are filled from it in OnInitDialog.
CSelectDisplayingColumnsDlg::CSelectDisplayingColumnsDlg(const std::vector<CColumnInfo>& columns, bool remember,
                                                         wxWindow* parent)
    : CDialog(kTemplate, parent), m_choice(columns), m_remember(remember ? 1 : 0) {}

void CSelectDisplayingColumnsDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Both lists are single-column reports. Registering each under its id lets GetDlgItem find it.
    const auto makeList = [&](UINT id, UINT titleId) {
        auto* list =
            new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(110), layout.DluY(150)),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxBORDER_SUNKEN);
        AddDlgItem(id, list);
        list->AppendColumn(platform::ToWx(LoadResString(titleId)), wxLIST_FORMAT_LEFT, layout.DluX(105));
        return list;
    };
    m_used = makeList(IDC_USED, 257);
    m_other = makeList(IDC_OTHER, 258);
    content->Add(layout.Line({m_used, m_other}), 1, wxEXPAND);
    auto* hint = layout.Label(IDC_HINT);
    hint->SetForegroundColour(wxColour(96, 64, 0));
    content->Add(hint, 0, wxEXPAND | wxTOP, layout.DluY(5));
    content->Add(layout.Check(IDC_REMEMBER), 0, wxTOP, layout.DluY(5));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
    // The drag is told from the rows' own mouse events: the list's drag notice does not come for the first press
    // into a list that had no current row. A drag holds the pointer in the rows it began in, where the press
    // went, so the release comes there too.
    for (wxListCtrl* list : {m_used, m_other}) {
        // The handlers sit on the window that holds the rows, so the event positions are measured
        // from the rows and not from the header.
        wxWindow* rows = ListRowsWindow(*list);
        const CColumnChoice::EList source = list == m_used ? CColumnChoice::USED : CColumnChoice::OTHER;
        rows->Bind(wxEVT_LEFT_DOWN, [this, list, rows, source](wxMouseEvent& event) {
            // Skipping lets the list still handle the press itself, so the row gets selected as
            // usual.
            event.Skip();
            int flags = 0;
            m_pressSource = source;
            // A press on the empty room below the rows gives -1, and the motion handler then
            // starts no drag.
            m_pressIndex = static_cast<int>(list->HitTest(event.GetPosition(), flags));
            // Kept in screen coordinates, as the motion handler compares them and places the
            // floating title in the same system.
            m_pressAt = rows->ClientToScreen(event.GetPosition());
        });
        rows->Bind(wxEVT_MOTION, [this, rows, source](wxMouseEvent& event) {
            event.Skip();
            const wxPoint at = rows->ClientToScreen(event.GetPosition());
            // A drag starts only when the pointer is more than 3 pixels away on one axis: from
            // (100, 100), a move to (103, 103) is still a click and (104, 100) is a drag. The
            // source test keeps a press in one list from starting a drag in the other, as both
            // share the press fields.
            if (!m_dragging && event.LeftIsDown() && m_pressSource == source && m_pressIndex >= 0 &&
                (std::abs(at.x - m_pressAt.x) > 3 || std::abs(at.y - m_pressAt.y) > 3))
                OnBeginDrag(source, m_pressIndex);
            if (m_dragging)
                MoveDragImage(at);
        });
        rows->Bind(wxEVT_LEFT_UP, &CSelectDisplayingColumnsDlg::OnLeftUp, this);
        // When the system takes the pointer away no release will come, so the drag is given up
        // without a drop. wxWidgets also expects a window that captures the mouse to handle this
        // event.
        rows->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
    }
}

BOOL CSelectDisplayingColumnsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(163);
    Fill();
    return TRUE;
}

void CSelectDisplayingColumnsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_REMEMBER, m_remember);
}

// Rebuilds both lists from m_choice. Rows go in the order of its vectors, so a row number is also
// an index into them; the drag and the drop rely on that.
void CSelectDisplayingColumnsDlg::Fill() {
    const auto fill = [](wxListCtrl* list, const std::vector<CColumnInfo>& columns) {
        // Filled again after each drop: the rows the user scrolled to stay in sight.
        const long top = list->GetItemCount() > 0 ? list->GetTopItem() : 0;
        list->DeleteAllItems();
        for (size_t i = 0; i < columns.size(); ++i) {
            const long item =
                list->InsertItem(static_cast<long>(i), platform::ToWx(CColorListModel::GetColumnTitle(columns[i].id)));
            list->SetItemData(item, columns[i].id);
        }
        const long count = list->GetItemCount();
        if (top > 0 && count > 0) {
            // Showing the last row of the old page first and then its top row restores the scroll
            // position. With top 5, 10 rows a page and 30 rows, row 14 scrolls the list to 5..14
            // and row 5 is then already in sight. The minimum with count - 1 covers a list that
            // has become shorter.
            list->EnsureVisible(std::min(top + list->GetCountPerPage() - 1, count - 1));
            list->EnsureVisible(std::min(top, count - 1));
        }
    };
    fill(m_used, m_choice.GetUsed());
    fill(m_other, m_choice.GetOther());
    if (wxWindow* ok = GetDlgItem(IDOK))
        ok->Enable(m_choice.CanConfirm());
}

// Applies a finished drag to m_choice and refills the lists only when Drop reports true. The
// target may be NONE and targetIndex -1, for a release outside both lists or on no row; Drop is
// left to judge them.
void CSelectDisplayingColumnsDlg::DropColumn(CColumnChoice::EList source, int index, CColumnChoice::EList target,
                                             int targetIndex) {
    if (m_choice.Drop(source, index, target, targetIndex))
        Fill();
    if (wxWindow* ok = GetDlgItem(IDOK))
        ok->Enable(m_choice.CanConfirm());
}

// Starts the drag if m_choice allows this column to move. The source and index are noted for the
// drop, and m_dragRows for EndDrag, which must undo the cursor and the capture on the same window.
void CSelectDisplayingColumnsDlg::OnBeginDrag(CColumnChoice::EList source, int index) {
    if (!m_choice.CanDrag(source, index))
        return;
    m_dragging = true;
    m_dragSource = source;
    m_dragIndex = index;
    m_dragRows = ListRowsWindow(source == CColumnChoice::USED ? *m_used : *m_other);
    m_dragRows->SetCursor(wxCursor(wxCURSOR_HAND));
    // The list may already hold the pointer from its own handling of the press, and wxWidgets does
    // not allow a window to capture it twice.
    if (!m_dragRows->HasCapture())
        m_dragRows->CaptureMouse();
    // The dragged column's title goes with the pointer.
    const std::vector<CColumnInfo>& columns = source == CColumnChoice::USED ? m_choice.GetUsed() : m_choice.GetOther();
    if (index >= 0 && index < static_cast<int>(columns.size())) {
        auto* image = new wxPopupWindow(GetHostWindow(), wxBORDER_SIMPLE);
        image->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
        auto* title = new wxStaticText(
            image, wxID_ANY, platform::ToWx(CColorListModel::GetColumnTitle(columns[static_cast<size_t>(index)].id)));
        title->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(title, 0, wxALL, 3);
        image->SetSizerAndFit(sizer);
        // Set before the move, since MoveDragImage works on this member, and moved before it is
        // shown, so that the title does not first appear elsewhere.
        m_dragImage = image;
        MoveDragImage(wxGetMousePosition());
        image->Show();
    }
}

void CSelectDisplayingColumnsDlg::MoveDragImage(const wxPoint& screen) {
    // Beside the pointer, never under it: the list under the pointer names the drop.
    if (m_dragImage != nullptr)
        m_dragImage->Move(screen.x + 14, screen.y + 10);
}

// Ends the drag on a release as well as on a lost capture. The null tests make a second call
// harmless. m_dragSource and m_dragIndex are left alone because OnLeftUp still reads them
// afterwards.
void CSelectDisplayingColumnsDlg::EndDrag() {
    m_dragging = false;
    if (m_dragImage != nullptr) {
        m_dragImage->Destroy();
        m_dragImage = nullptr;
    }
    if (m_dragRows == nullptr)
        return;
    // After a lost capture the window no longer holds the pointer, and releasing it then would be
    // an error in wxWidgets.
    if (m_dragRows->HasCapture())
        m_dragRows->ReleaseMouse();
    m_dragRows->SetCursor(wxNullCursor);
    m_dragRows = nullptr;
}

void CSelectDisplayingColumnsDlg::OnLeftUp(wxMouseEvent& event) {
    // The list finishes its own click first.
    event.Skip();
    // Cleared for a plain click too, so that a later movement cannot start a drag from an old
    // press.
    m_pressIndex = -1;
    if (!m_dragging)
        return;
    // Where the pointer is on the screen: with the pointer held, the release may name another window than the one
    // its position is measured in.
    const wxPoint screen = wxGetMousePosition();
    // The pointer and the floating title are let go before the target is looked up; the screen
    // position was already taken above.
    EndDrag();
    // Stays NONE when the release is outside both lists.
    CColumnChoice::EList target = CColumnChoice::NONE;
    wxListCtrl* list = nullptr;
    if (m_used->GetScreenRect().Contains(screen)) {
        target = CColumnChoice::USED;
        list = m_used;
    } else if (m_other->GetScreenRect().Contains(screen)) {
        target = CColumnChoice::OTHER;
        list = m_other;
    }
    // Stays -1 when there is no target list. Row 2 of the used list released on row 0 of the other
    // one ends as DropColumn(USED, 2, OTHER, 0).
    int targetIndex = -1;
    if (list) {
        int flags = 0;
        // Below the header: the rows' own window places the items.
        targetIndex = static_cast<int>(list->HitTest(ListRowsWindow(*list)->ScreenToClient(screen), flags));
    }
    // Once the list is done with the release: the drop fills both lists again.
    CallAfter([this, source = m_dragSource, index = m_dragIndex, target, targetIndex] {
        // Works on copies made at the release, because the drag members could already describe a
        // new drag when this runs.
        DropColumn(source, index, target, targetIndex);
    });
}

} // namespace tintarium
