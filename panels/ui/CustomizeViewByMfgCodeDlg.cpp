#include "panels/ui/CustomizeViewByMfgCodeDlg.h"

#include "controls/ui/ColorStatic.h"
#include "design/BeadHit.h"
#include "foundation/ui/WindowPlacement.h"
#include "panels/ColorListModel.h"
#include "panels/ui/PickColorList.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/button.h>

namespace {

constexpr UINT kIcon = 832;

} // namespace

CCustomizeViewByMfgCodeDlg::CCustomizeViewByMfgCodeDlg(IPanelsHost& host, CToolWindow** slot)
    : CDialog(IDD, nullptr), m_host(host), m_model(host), m_slot(this, slot) {}

CCustomizeViewByMfgCodeDlg::~CCustomizeViewByMfgCodeDlg() = default;

bool CCustomizeViewByMfgCodeDlg::Open(wxWindow* parent) {
    return CToolWindowSlot::Open(this, m_slot, [&] { return Create(IDD, parent) != FALSE; });
}

long CCustomizeViewByMfgCodeDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxSTAY_ON_TOP;
}

void CCustomizeViewByMfgCodeDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    m_colors = new CPickColorList(this, wxSize(260, 260), true);
    AddDlgItem(IDC_COLORS, m_colors);
    m_shapes = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(170, 260),
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
    AddDlgItem(IDC_SHAPES, m_shapes);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_colors, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    lists->Add(m_shapes, 0, wxEXPAND);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_HINT), 0, wxBOTTOM, layout.DluY(1));
    content->Add(layout.Check(IDC_ADD_TO_SELECTION), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Line({layout.Button(IDC_FIND), layout.Button(IDC_COLUMNS), layout.Button(IDC_TRY)}), 0,
                 wxBOTTOM, layout.DluY(3));
    content->Add(layout.Button(IDC_APPLY_BY_CODE, 200), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Button(IDC_APPLY_INDIVIDUALLY, 200), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
    // A click on an item, selected already or not, gives its shape.
    m_shapes->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        ChooseShape(static_cast<int>(m_shapes->GetItemData(event.GetIndex())));
    });
    m_shapes->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        ChooseShape(static_cast<int>(m_shapes->GetItemData(event.GetIndex())));
    });
}

BOOL CCustomizeViewByMfgCodeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowColors();
    if (m_colors->GetItemCount() > 0)
        m_colors->SelectIndex(m_colors->GetIndexOfItem(0), false);
    m_shapes->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 150);
    for (int shape : GetOfferedBeadShapes(m_host.GetDesign())) {
        const long item = m_shapes->InsertItem(m_shapes->GetItemCount(), platform::ToWx(GetBeadShapeName(shape)));
        m_shapes->SetItemData(item, shape);
    }
    SetIcon(kIcon);
    CheckDlgButton(IDC_ADD_TO_SELECTION, m_model.m_addToSelection ? 1 : 0);
    m_hint = std::make_unique<CColorStatic>(RGB(0, 0, 0), "Tahoma", 13, false, false);
    m_hint->SubclassDlgItem(IDC_HINT, *this);
    // The colour lists' column chooser and find dialog, and the picture window of a try, do not exist yet.
    for (UINT id : {IDC_FIND, IDC_COLUMNS, IDC_TRY})
        EnableDlgItem(id, FALSE);
    Layout();
    Fit();
    if (wxWindow* parent = GetParent())
        PositionWindowBeside(this, parent, true, 2);
    m_ready = true;
    return TRUE;
}

void CCustomizeViewByMfgCodeDlg::ShowColors() {
    CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return;
    CColorSet copy = design.GetPart(m_model.GetPart()).m_palette;
    std::vector<int> order;
    GetFillListOrder(LIST_MODE_USED, copy, &design, order);
    const long top = m_colors->GetTopItem();
    m_colors->ShowRows(copy.m_colors, order);
    if (top > 0 && top < m_colors->GetItemCount())
        m_colors->EnsureVisible(top);
}

void CCustomizeViewByMfgCodeDlg::ChooseShape(int shape) {
    if (!m_ready)
        return;
    if (m_model.ChooseShape(m_colors->GetSelectedIndices(), shape))
        ShowColors();
}

void CCustomizeViewByMfgCodeDlg::OnViewRButtonDown(const CBeadHit& hit) {
    if (hit.m_subCell == nullptr || hit.m_part != m_model.GetPart() ||
        m_colors->FindItem(-1, static_cast<wxUIntPtr>(hit.m_subCell->m_colorIndex)) < 0)
        return;
    const std::vector<int> selection =
        m_model.SelectOnRightClick(m_colors->GetSelectedIndices(), hit.m_subCell->m_colorIndex);
    const bool ready = m_ready;
    m_ready = false;
    m_colors->DeselectAll();
    m_colors->SelectIndices(selection);
    m_ready = ready;
}

BOOL CCustomizeViewByMfgCodeDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    switch (id) {
    case IDC_ADD_TO_SELECTION:
        m_model.m_addToSelection = IsDlgButtonChecked(IDC_ADD_TO_SELECTION) != 0;
        return TRUE;
    case IDC_APPLY_BY_CODE: {
        wxBusyCursor wait;
        m_model.ApplyByColorCode();
        return TRUE;
    }
    case IDC_APPLY_INDIVIDUALLY: {
        wxBusyCursor wait;
        m_model.ApplyIndividually();
        return TRUE;
    }
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CCustomizeViewByMfgCodeDlg::OnOK() {
    if (m_closing)
        return;
    wxBusyCursor wait;
    Close(m_model.OnOK());
}

void CCustomizeViewByMfgCodeDlg::OnCancel() {
    if (m_closing)
        return;
    m_model.OnCancel();
    Close(IDCANCEL);
}

void CCustomizeViewByMfgCodeDlg::Close(int result) {
    if (m_closing)
        return;
    m_closing = true;
    m_ready = false;
    m_slot.Clear();
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(result);
}
