/*
 * Lets the user sort columns into a shown and a hidden list by dragging entries with the mouse.
 * Both controls only display m_model: a drop changes the model first, and FillLists then rebuilds
 * both lists from it. A list's begin-drag event notes the source list and row and captures the
 * mouse for the dialog, whose button-up handler passes the release point to EndDragAt.
 * m_dragSource tells whether a drag is under way, NONE meaning that there is none.
 */
#include "panels/ui/ColumnChooserDlg.h"

#include "foundation/StringResources.h"
#include "palette/ColorListData.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr UINT kColumnChooserIcon = 566;
} // namespace

CSelectDisplayingColumnsDlg::CSelectDisplayingColumnsDlg(wxWindow* parent, const std::vector<CColumnInfo>& columns,
                                                         UINT templateId)
    : CDialog(templateId, parent), m_templateId(templateId), m_model(columns) {}

wxListCtrl* CSelectDisplayingColumnsDlg::GetList(int which) const {
    return dynamic_cast<wxListCtrl*>(GetDlgItem(which == CColumnChooserModel::USED ? IDC_USED : IDC_OTHER));
}

void CSelectDisplayingColumnsDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_HINT), 0, wxBOTTOM, layout.DluY(4));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    for (const UINT id : {IDC_USED, IDC_OTHER}) {
        auto* list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(110), layout.DluY(160)),
                                    wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
        AddDlgItem(id, list);
        lists->Add(list, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    }
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    // Only the column template gets the remember box, so OnInitDialog tests the same condition
    // before it ticks the box.
    if (m_templateId == IDD)
        content->Add(layout.Check(IDC_REMEMBER), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CSelectDisplayingColumnsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Indexed by the list constants, as the sources array of FillLists is, so the order of both
    // arrays has to follow USED and OTHER.
    const UINT titles[] = {IDS_USED_COLUMNS_TITLE, IDS_OTHER_COLUMNS_TITLE};
    for (const int which : {CColumnChooserModel::USED, CColumnChooserModel::OTHER}) {
        wxListCtrl* list = GetList(which);
        list->InsertColumn(0, platform::ToWx(LoadResString(titles[which])), wxLIST_FORMAT_LEFT,
                           list->GetClientSize().x);
        list->Bind(wxEVT_LIST_BEGIN_DRAG, [this, which](wxListEvent& event) { OnBeginDrag(event, which); });
    }
    if (wxWindow* hint = GetDlgItem(IDC_HINT))
        hint->SetForegroundColour(wxColour(96, 64, 0));
    if (m_templateId == IDD)
        CheckDlgButton(IDC_REMEMBER, 1);
    // The mouse capture brings the release to the dialog even when the pointer is over one of the
    // lists. The event's position is relative to the dialog, while DropTarget compares screen
    // rectangles, hence the conversion.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (IsDragging())
            EndDragAt(ClientToScreen(event.GetPosition()));
    });
    // No button release follows once the capture is taken away, so the drag ends here without a
    // drop. wxWidgets expects each window that captures the mouse to handle this event.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragSource = CColumnChooserModel::NONE; });
    FillLists();
    SetIcon(kColumnChooserIcon);
    return TRUE;
}

void CSelectDisplayingColumnsDlg::FillLists() {
    const std::vector<CColumnInfo>* sources[] = {&m_model.Used(), &m_model.Other()};
    for (const int which : {CColumnChooserModel::USED, CColumnChooserModel::OTHER}) {
        wxListCtrl* list = GetList(which);
        list->DeleteAllItems();
        long item = 0;
        for (const CColumnInfo& column : *sources[which]) {
            list->InsertItem(item, platform::ToWx(GetColumnTitle(column.m_id)));
            list->SetItemData(item, column.m_id);
            ++item;
        }
    }
    if (wxWindow* ok = GetDlgItem(IDOK))
        ok->Enable(m_model.IsOkEnabled());
}

void CSelectDisplayingColumnsDlg::OnBeginDrag(wxListEvent& event, int source) {
    BeginDrag(source, static_cast<int>(event.GetIndex()));
    // The capture is taken once at most, because EndDragAt releases it only once.
    if (IsDragging() && !HasCapture())
        CaptureMouse();
}

void CSelectDisplayingColumnsDlg::BeginDrag(int source, int index) {
    m_dragSource = source;
    m_dragIndex = index;
}

bool CSelectDisplayingColumnsDlg::DropTarget(const wxPoint& screen, int& target, int& position) const {
    for (const int which : {CColumnChooserModel::USED, CColumnChooserModel::OTHER}) {
        wxListCtrl* list = GetList(which);
        if (!list->GetScreenRect().Contains(screen))
            continue;
        int flags = 0;
        const long hit = list->HitTest(list->ScreenToClient(screen), flags);
        target = which;
        // A point below the last entry hits no item and means appending: in a list of five entries
        // a drop on the third gives 2, a drop in the empty space gives 5.
        position = hit >= 0 ? static_cast<int>(hit) : list->GetItemCount();
        return true;
    }
    return false;
}

void CSelectDisplayingColumnsDlg::EndDragAt(const wxPoint& screen) {
    if (HasCapture())
        ReleaseMouse();
    // The source is copied and the state reset before the drop is tried, so the drag is over
    // whether or not the model accepts it.
    const int source = m_dragSource;
    m_dragSource = CColumnChooserModel::NONE;
    int target = CColumnChooserModel::NONE, position = -1;
    // The order of the tests matters: DropTarget sets the target and position that Drop then
    // reads. A release outside both lists, or a drop the model turns down, leaves the lists as
    // they are.
    if (source != CColumnChooserModel::NONE && DropTarget(screen, target, position) &&
        m_model.Drop(source, m_dragIndex, target, position))
        FillLists();
    if (wxWindow* ok = GetDlgItem(IDOK))
        ok->Enable(m_model.IsOkEnabled());
}
