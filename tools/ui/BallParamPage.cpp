/*
 * Edits which edge beads are shown on the three sides of a ball's triangles. The lists hold the
 * user's choice and m_sides holds the rules: choosing a triangle loads its three fills into the
 * side lists, and choosing a fill passes it to m_sides and redraws the view. A click on a bead
 * takes the same path from the other end, through SelectSizeFromRecord. m_sides is active while
 * the page is, and each switch is followed by a redraw so that the view keeps up.
 */
#include "tools/ui/BallParamPage.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/Stitchora_RU.h"

#include <array>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The position in this table is the fill number: OnInitDialog stores it as item data and
// OnSideChanged hands it to ChangeSide. The third text, for example, stands for fill 2.
constexpr UINT kFillTexts[] = {IDS_BALL_FILL_ALL, IDS_BALL_FILL_KEEP_FIRST, IDS_BALL_FILL_DROP_FIRST,
                               IDS_BALL_FILL_KEEP_LAST, IDS_BALL_FILL_DROP_LAST};
// The position here is the side number, 0 horizontal, 1 left and 2 right. The labels in
// CreateControls and the selections in UpdateSideCombos follow the same order, so they must be
// changed together.
constexpr UINT kSideCombos[] = {C3dBallParam::IDC_HORIZONTAL, C3dBallParam::IDC_LEFT, C3dBallParam::IDC_RIGHT};
enum : UINT { IDC_TRIANGLE_LABEL = 1809, IDC_HORIZONTAL_LABEL = 1810, IDC_LEFT_LABEL = 1811 };
enum : UINT { IDC_RIGHT_LABEL = 1812 };

} // namespace

C3dBallParam::C3dBallParam(CPattern& ball) : CPropertyPage(IDD), m_sides(ball) {}

C3dBallParam::~C3dBallParam() {
    // A sheet closed on this page (Cancel, the close box) leaves it without a kill-active: the labels go here.
    if (m_sides.IsActive()) {
        // The redraw comes after the deactivation, and it calls m_redraw from a destructor, so
        // whatever that callback refers to must outlive the page.
        m_sides.Deactivate();
        Redraw();
    }
}

void C3dBallParam::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Row(IDC_TRIANGLE_LABEL, layout.DropList(IDC_TRIANGLE, 40)), 0, wxEXPAND | wxBOTTOM,
                 layout.DluY(4));
    const UINT labels[] = {IDC_HORIZONTAL_LABEL, IDC_LEFT_LABEL, IDC_RIGHT_LABEL};
    for (int side = 0; side < 3; ++side)
        content->Add(layout.Row(labels[side], layout.DropList(kSideCombos[side], 120)), 0, wxEXPAND | wxBOTTOM,
                     layout.DluY(2));
    content->Add(layout.Button(IDC_USE_FOR_NEW_BALL, 120), 0, wxTOP, layout.DluY(4));
    layout.Finish(content);
}

BOOL C3dBallParam::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (UINT combo : kSideCombos) {
        ResetListContent(combo);
        for (int fill = 0; fill < 5; ++fill) {
            const int item = AddListItem(combo, LoadResString(kFillTexts[fill]));
            SetListItemData(combo, item, static_cast<ULONG_PTR>(fill));
        }
        SetListCurSel(combo, 0);
    }
    ResetListContent(IDC_TRIANGLE);
    for (int i = 0; i < C3dBallSides::kTriangles; ++i) {
        // Triangles are numbered from 1 for the user and from 0 in the data: the item "1" carries
        // 0.
        const int item = AddListItem(IDC_TRIANGLE, FormatString("%d", i + 1));
        SetListItemData(IDC_TRIANGLE, item, static_cast<ULONG_PTR>(i));
    }
    SetListCurSel(IDC_TRIANGLE, 0);
    UpdateSideCombos();
    return TRUE;
}

void C3dBallParam::UpdateSideCombos() {
    // An empty selection is -1 and counts as triangle 0. The list position serves as the triangle
    // number, which holds as long as the list is filled in order.
    m_sides.SelectTriangle(GetListCurSel(IDC_TRIANGLE) < 0 ? 0 : GetListCurSel(IDC_TRIANGLE));
    std::array<int, 3> selections{};
    for (int side = 0; side < 3; ++side)
        selections[side] = GetListCurSel(kSideCombos[side]);
    // The triangle must be selected before this call. The three current selections go in, and what
    // UpdateSides leaves in the array is written back to the lists.
    m_sides.UpdateSides(selections);
    for (int side = 0; side < 3; ++side)
        SetListCurSel(kSideCombos[side], selections[side]);
}

void C3dBallParam::OnSideChanged(int side, UINT comboId) {
    const int selected = GetListCurSel(comboId);
    if (selected < 0)
        return;
    std::vector<int> changed;
    m_sides.ChangeSide(side, static_cast<int>(GetListItemData(comboId, selected)), changed);
    Redraw();
}

void C3dBallParam::SelectSizeFromRecord(int beadIndex) {
    // A bead that m_sides does not accept leaves the lists as they are.
    if (!m_sides.SelectFromBead(beadIndex))
        return;
    // Before the page's window exists there are no lists to set; m_sides has taken the triangle
    // already.
    if (IsCreated()) {
        SetListCurSel(IDC_TRIANGLE, m_sides.GetTriangle());
        UpdateSideCombos();
    }
}

BOOL C3dBallParam::OnCommand(UINT id, UINT code) {
    if (id == IDC_TRIANGLE && code == CBN_SELCHANGE) {
        UpdateSideCombos();
        return TRUE;
    }
    for (int side = 0; side < 3; ++side) {
        if (id == kSideCombos[side] && code == CBN_SELCHANGE) {
            OnSideChanged(side, id);
            return TRUE;
        }
    }
    if (id == IDC_USE_FOR_NEW_BALL && code == BN_CLICKED) {
        m_sides.StoreForNewBalls();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

void C3dBallParam::Redraw() {
    if (m_redraw)
        m_redraw();
}

BOOL C3dBallParam::OnSetActive() {
    const BOOL result = CPropertyPage::OnSetActive();
    m_sides.Activate();
    Redraw();
    return result;
}

BOOL C3dBallParam::OnKillActive() {
    const BOOL result = CPropertyPage::OnKillActive();
    m_sides.Deactivate();
    Redraw();
    return result;
}
