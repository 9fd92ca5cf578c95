/*
 * Lets the user pick a source and a target ray on two rings of radio buttons and repeat, turn or
 * mirror parts of the design. The window keeps no selection of its own: clicks go to m_rules, and
 * CheckSelectors sets the rings from what the rules then hold. Commands change the design at once,
 * and ShowChangedDesign redraws the view and the small pictures inside the rings. The rings are
 * made in OnInitDialog, after layout, because they are placed by the size of their frames.
 */
#include "tools/ui/RepeatDesignPartDlg.h"

#include "controls/ui/PaintedWindow.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"
#include "view/DesignFilePreview.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Side of the room kept for each ring, in dialog units, so it scales with the dialog's font.
constexpr int kSelectorDlu = 100;
// The program's picture of the repeat windows, in the title bar.
constexpr UINT kRepeatIcon = 640;

// The working design as the view shows it, small, inside a ring of ray letters.
class CRepeatRingPicture : public CPaintedWindow {
public:
    CRepeatRingPicture(wxWindow* parent, const CRect& rect, const CPattern& design)
        : CPaintedWindow(parent, -1, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height())),
          m_design(design) {}

protected:
    // Paints from the design itself and not from a stored image, so invalidating the window is
    // enough to show a change.
    void PaintClient(CDC* dc, const CRect& client) override { PaintDesignBeads(dc, m_design, client); }

private:
    const CPattern& m_design;
};

} // namespace

CRepeatDesignPartDlg::CRepeatDesignPartDlg(CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_rules(design) {}

void CRepeatDesignPartDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* selectors = new wxBoxSizer(wxHORIZONTAL);
    for (UINT group : {IDC_WHAT_GROUP, IDC_WHERE_GROUP}) {
        wxStaticBoxSizer* box = layout.BeginGroup(group);
        // An empty spacer holds the room open; the radio buttons come later, when the ray count
        // and the frame's place are known.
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
    // With a negative ray count the window stays without rings, pictures, icon and placement
    // beside the pane, while the command buttons remain.
    if (rays < 0)
        return TRUE;
    // The frames need their final rectangles before the letters are laid around them.
    Layout();
    CRect whatFrame, whereFrame;
    CreateRadioButtonsInCircle(this, m_whatFrame, rays, kWhatFirstId, m_whatButtons, &whatFrame);
    CreateRadioButtonsInCircle(this, m_whereFrame, rays, kWhereFirstId, m_whereButtons, &whereFrame);
    AddRingPicture(whatFrame, m_whatButtons);
    AddRingPicture(whereFrame, m_whereButtons);
    // The button's position in the vector is the ray number given to the rules, so the order of
    // the vector must stay the order of the rays.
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
    SetIcon(kRepeatIcon);
    // Beside the pane, clear of the parts it repeats.
    PositionWindowBesidePane(this);
    return TRUE;
}

void CRepeatDesignPartDlg::AddRingPicture(const CRect& frame, const std::vector<wxRadioButton*>& buttons) {
    // The ring's centre as the letters were laid around it; the picture is the largest square around it that
    // keeps a few pixels off every letter.
    const CPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2 + 6);
    int half = std::min(frame.Width(), frame.Height()) / 2;
    // A square misses a letter when it is clear of it on one axis, so the larger of the two gaps
    // counts. For a 200 by 200 frame at 0,0 the centre is 100,106 and half starts at 100. A letter
    // at x 150 to 169 and y 96 to 115 has gaps 50 and -10, which cuts half to 50 - 3 = 47. The
    // extra 1 is there because GetRight and GetBottom are the last pixel inside the rectangle.
    for (const wxRadioButton* button : buttons) {
        const wxRect r = button->GetRect();
        const int clearX = std::max(r.GetLeft() - centre.x, centre.x - r.GetRight() - 1);
        const int clearY = std::max(r.GetTop() - centre.y, centre.y - r.GetBottom() - 1);
        half = std::min(half, std::max(clearX, clearY) - 3);
    }
    // A square under 16 pixels a side is not worth painting, so that ring stays empty. This also
    // covers a letter lying over the centre, where half turns negative.
    if (half < 8)
        return;
    // The picture is a child window of the dialog, which destroys it; the vector only keeps the
    // pointer for redrawing.
    m_pictures.push_back(new CRepeatRingPicture(
        this, CRect(centre.x - half, centre.y - half, centre.x + half, centre.y + half), m_rules.GetDesign()));
}

// The view's callback is optional, but the ring pictures are invalidated in any case.
void CRepeatDesignPartDlg::ShowChangedDesign() {
    if (m_redraw)
        m_redraw();
    for (wxWindow* picture : m_pictures)
        InvalidateWindow(picture);
}

// Sets each button in both rings. SetValue sends no radio event, so calling this from the click
// handlers does not start them again.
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
        // The inner block ends the wait cursor before the redraw below starts.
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
            // Two buttons share one call, and the comparison gives the direction: true for
            // clockwise, false for the other.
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
            // StartingVariant gives no result to test, so the design is redrawn each time.
            changed = true;
            break;
        default:
            // Other buttons, OK and Cancel among them, go to the base class.
            return CDialog::OnCommand(id, code);
        }
    }
    // When the rules report no change, the redraw is skipped.
    if (changed)
        ShowChangedDesign();
    return TRUE;
}

// The rules decide whether cancelling changes the design; only then is it shown again. The window
// closes either way.
void CRepeatDesignPartDlg::OnCancel() {
    if (m_rules.Cancel()) {
        wxBusyCursor wait;
        ShowChangedDesign();
    }
    EndDialog(IDCANCEL);
}
