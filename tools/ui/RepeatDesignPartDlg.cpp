#include "tools/ui/RepeatDesignPartDlg.h"

#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

namespace {

constexpr int kSelectorDlu = 100;

} // namespace

CRepeatDesignPartDlg::CRepeatDesignPartDlg(CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_rules(design) {}

void CRepeatDesignPartDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* selectors = new wxBoxSizer(wxHORIZONTAL);
    for (UINT group : {IDC_WHAT_GROUP, IDC_WHERE_GROUP}) {
        wxStaticBoxSizer* box = layout.BeginGroup(group);
        box->Add(layout.DluX(kSelectorDlu), layout.DluY(kSelectorDlu));
        layout.EndGroup();
        (group == IDC_WHAT_GROUP ? m_whatFrame : m_whereFrame) = box->GetStaticBox();
        selectors->Add(box, 0, wxRIGHT, layout.DluX(4));
    }
    content->Add(selectors, 0, wxBOTTOM, layout.DluY(4));
    const std::initializer_list<std::initializer_list<UINT>> rows = {
        {IDC_REPEAT_RAY, IDC_REFLECT_RAY, IDC_FLIP_RAY},
        {IDC_CLOCKWISE, IDC_COUNTER_CLOCKWISE, IDC_REFLECT_DESIGN},
        {IDC_COPY_TO_BACK, IDC_COPY_MIRRORED_TO_BACK},
        {IDC_PREVIOUS, IDC_STARTING},
    };
    for (const auto& row : rows) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        for (UINT id : row)
            line->Add(layout.Button(id, 90), 0, wxRIGHT, layout.DluX(2));
        content->Add(line, 0, wxBOTTOM, layout.DluY(2));
    }
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND | wxTOP, layout.DluY(4));
    layout.Finish(content);
}

BOOL CRepeatDesignPartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_rules.HasStarButtons()) {
        for (UINT id : {IDC_COPY_TO_BACK, IDC_COPY_MIRRORED_TO_BACK, IDC_FLIP_RAY})
            EnableDlgItem(id, FALSE);
    }
    const int rays = m_rules.GetRayCount();
    if (rays < 0)
        return TRUE;
    Layout();
    CreateRadioButtonsInCircle(this, m_whatFrame, rays, kWhatFirstId, m_whatButtons);
    CreateRadioButtonsInCircle(this, m_whereFrame, rays, kWhereFirstId, m_whereButtons);
    for (size_t i = 0; i < m_whatButtons.size(); ++i)
        m_whatButtons[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_rules.SetWhat(static_cast<int>(i));
            CheckSelectors();
        });
    for (size_t i = 0; i < m_whereButtons.size(); ++i)
        m_whereButtons[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_rules.SetWhere(static_cast<int>(i));
            CheckSelectors();
        });
    CheckSelectors();
    return TRUE;
}

void CRepeatDesignPartDlg::CheckSelectors() {
    for (size_t i = 0; i < m_whatButtons.size(); ++i)
        m_whatButtons[i]->SetValue(static_cast<int>(i) == m_rules.GetWhat());
    for (size_t i = 0; i < m_whereButtons.size(); ++i)
        m_whereButtons[i]->SetValue(static_cast<int>(i) == m_rules.GetWhere());
}

BOOL CRepeatDesignPartDlg::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    bool changed = false;
    {
        wxBusyCursor wait;
        switch (id) {
        case IDC_REPEAT_RAY:
            changed = m_rules.RepeatRay();
            break;
        case IDC_REFLECT_RAY:
            changed = m_rules.ReflectRay();
            break;
        case IDC_FLIP_RAY:
            changed = m_rules.FlipRay();
            break;
        case IDC_CLOCKWISE:
        case IDC_COUNTER_CLOCKWISE:
            changed = m_rules.Rotate(id == IDC_CLOCKWISE);
            break;
        case IDC_REFLECT_DESIGN:
            changed = m_rules.ReflectDesign();
            break;
        case IDC_COPY_TO_BACK:
        case IDC_COPY_MIRRORED_TO_BACK:
            changed = m_rules.CopyToBack(id == IDC_COPY_MIRRORED_TO_BACK);
            break;
        case IDC_PREVIOUS:
            changed = m_rules.PreviousVariant();
            break;
        case IDC_STARTING:
            m_rules.StartingVariant();
            changed = true;
            break;
        default:
            return CDialog::OnCommand(id, code);
        }
    }
    if (changed && m_redraw)
        m_redraw();
    return TRUE;
}

void CRepeatDesignPartDlg::OnCancel() {
    if (m_rules.Cancel()) {
        wxBusyCursor wait;
        if (m_redraw)
            m_redraw();
    }
    EndDialog(IDCANCEL);
}
