/*
 * Lets the user move one design part's palette colours between two lists. CHandPickModel holds the
 * state; the functions here carry input to it and put its answers on the screen. A drag runs from
 * OnListMotion through OnListLeftUp and EndDrag to DropItem, while the eyedropper enters through
 * ClassifyColor and OnNeedCaptureColor. Changes to the lists end in FillLists, which rebuilds both
 * from the model and then restores selection and focus. The eyedropper is a separate window that
 * holds a pointer to this dialog, so it has to be detached before the dialog goes.
 */
#include "panels/ui/HandPickColorDlg.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/PanelsHost.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/EyeDropperAreaDlg.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/ColorPanels.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace {
constexpr UINT kHandPickIcon = 810;
constexpr int kHandPickListKind = 10;
constexpr int kHandPickListWidth = 230;
constexpr int kHandPickListHeight = 300;
const CString kOtherValueName = "HandPickOther_01_April_2025";
const CString kUsedValueName = "HandPickUsed_01_April_2025";
} // namespace

// The dialog works on the design alone: it repaints nothing while it runs, and the pane refills on OK.
class CHandPickColorDlg::CHost : public IPanelsHost {
public:
    // The design is held by reference and must outlive the dialog. The part is the host's own
    // copy, so SetCurPartIndex here does not move the part of the caller.
    CHost(CPattern& design, int part) : m_design(design), m_part(part) {}
    CPattern& GetDesign() override { return m_design; }
    void RedrawDesign() override {}
    void InvalidateView() override {}
    void RenderChangedCells(const std::vector<CIntPair>&) override {}
    void RedrawCellsOfColor(const CString&, int) override {}
    void ResetUndo() override {}
    void AddUndoStepByDiff(const CPattern&) override {}
    // Only the modified flag is set; the refresh half does nothing, in line with the empty redraw
    // functions above.
    void SetModifiedAndRefresh() override { m_design.SetModified(true); }
    int GetCurPartIndex() const override { return m_part; }
    void SetCurPartIndex(int part) override { m_part = part; }
    void UpdatePaletteList(bool, int) override {}
    void FillColorList() override {}
    void DimColors() override {}

private:
    CPattern& m_design;
    int m_part;
};

// m_model is built from *m_host, so m_host has to stay declared before it in the class: members
// are initialised in declaration order, whatever order is written here. Without a parent
// m_mainWindow stays null and OnCommand opens the eyedropper over the dialog itself.
CHandPickColorDlg::CHandPickColorDlg(CPattern& design, int part, wxWindow* parent)
    : CDialog(IDD, parent), m_host(std::make_unique<CHost>(design, part)), m_model(*m_host, part),
      m_mainWindow(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr) {}

CHandPickColorDlg::~CHandPickColorDlg() {
    // Ended without OK or Cancel: the eyedropper must not keep serving a dialog that is gone.
    if (CEyeDropperAreaDlg* eyeDropper = GetOpenEyeDropper(); eyeDropper != nullptr && eyeDropper->GetOwner() == this)
        eyeDropper->SetOwner(nullptr, nullptr, nullptr);
}

void CHandPickColorDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = GetHostWindow();
    const wxSize listSize(kHandPickListWidth, kHandPickListHeight);
    m_used = new CColorListCtrl(parent, IDC_USED, wxDefaultPosition, listSize, kUsedValueName, true, kHandPickListKind);
    m_other =
        new CColorListCtrl(parent, IDC_OTHER, wxDefaultPosition, listSize, kOtherValueName, true, kHandPickListKind);
    AddDlgItem(IDC_USED, m_used);
    AddDlgItem(IDC_OTHER, m_other);
    // Stacks a label, a list and a row of buttons. The list alone has proportion 1, so extra
    // height goes to it while the label and buttons keep theirs.
    const auto column = [&](UINT label, CColorListCtrl* list, UINT columns, UINT find) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(layout.Label(label), 0, wxBOTTOM, layout.DluY(2));
        sizer->Add(list, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
        wxSizer* buttons = layout.Line({layout.Button(columns, 50), layout.Button(find, 50)});
        // The list's corner button 15 pixels right of its find button, top-aligned with it.
        if (CStyleButton* corner = list->CreateCornerButtonAt(CRect(0, 0, 19, 16)))
            buttons->Add(corner, 0, wxLEFT | wxALIGN_TOP, 15);
        sizer->Add(buttons);
        return sizer;
    };
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INSTRUCTIONS), 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    m_part = layout.DropList(IDC_PART, 150);
    content->Add(m_part, 0, wxBOTTOM, layout.DluY(3));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(column(IDC_USED_LABEL, m_used, IDC_USED_COLUMNS, IDC_USED_FIND), 1, wxEXPAND | wxRIGHT, layout.DluX(6));
    lists->Add(column(IDC_OTHER_LABEL, m_other, IDC_OTHER_COLUMNS, IDC_OTHER_FIND), 1, wxEXPAND);
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(layout.Button(IDC_EYEDROPPER, 120), 0, wxRIGHT, layout.DluX(20));
    // The spacer takes the free width, keeping the eyedropper button at the left edge and OK and
    // Cancel at the right.
    bottom->AddStretchSpacer();
    bottom->Add(layout.ButtonRow({IDOK, IDCANCEL}));
    content->Add(bottom, 0, wxEXPAND);
    layout.Finish(content);

    // Both lists get the same handlers, told apart by the source passed along. It is copied to a
    // plain int because a C++17 lambda cannot capture a structured binding.
    for (const auto& [list, source] : {std::pair{m_used, HANDPICK_USED}, std::pair{m_other, HANDPICK_OTHER}}) {
        const int from = source;
        list->Bind(wxEVT_MOTION, [this, from](wxMouseEvent& e) { OnListMotion(e, from); });
        list->Bind(wxEVT_LEFT_UP, [this, from](wxMouseEvent& e) { OnListLeftUp(e, from); });
        // wxWidgets requires a window that captures the mouse to handle losing it, as when another
        // window takes over. The drag is then given up without a drop, so the lists stay as they
        // were.
        list->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            m_dragging = false;
            if (m_dragImage) {
                m_dragImage->Hide();
                m_dragImage.reset();
            }
        });
    }
}

// The lists, the combo and the labels are used below without null checks, so they must exist by
// the time the base call returns.
BOOL CHandPickColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillDesignPartCombo(m_host->GetDesign(), m_part, m_model.GetPart());
    m_used->ApplyViewParameters();
    m_other->ApplyViewParameters();
    FillLists();
    m_instructions = std::make_unique<CColorStatic>(RGB(32, 32, 32), "Arial", 14, false, false);
    m_instructions->SubclassDlgItem(IDC_INSTRUCTIONS, *this);
    m_otherLabel = std::make_unique<CColorStatic>(RGB(96, 64, 0), "Arial", 15, true, false);
    m_otherLabel->SubclassDlgItem(IDC_OTHER_LABEL, *this);
    m_usedLabel = std::make_unique<CColorStatic>(RGB(0, 96, 0), "Arial", 15, true, false);
    m_usedLabel->SubclassDlgItem(IDC_USED_LABEL, *this);
    const std::pair<UINT, UINT> tips[] = {{IDC_EYEDROPPER, IDS_EYEDROPPER_TIP},
                                          {IDC_USED_FIND, IDS_FIND_COLOR_TIP},
                                          {IDC_OTHER_FIND, IDS_FIND_COLOR_TIP},
                                          {IDC_USED_COLUMNS, IDS_COLUMNS_TIP},
                                          {IDC_OTHER_COLUMNS, IDS_COLUMNS_TIP}};
    for (const auto& [id, text] : tips)
        if (wxWindow* control = GetDlgItem(id))
            control->SetToolTip(platform::ToWx(LoadResString(text)));
    // Answers the message that OnNeedCaptureColor sends. The lists are refilled before returning,
    // so the screen already matches the model when the sender gets its answer.
    kMsgNeedCaptureColor.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        const int answer = m_model.OnNeedCaptureColor();
        FillLists();
        return answer;
    });
    SetIcon(kHandPickIcon);
    // An eyedropper opened before the dialog is taken over and reports here from now on.
    if (CEyeDropperAreaDlg* eyeDropper = GetOpenEyeDropper())
        eyeDropper->SetOwner(this, this, &m_host->GetDesign());
    return TRUE;
}

// The conditional yields a reference to the part's palette or to the static empty vector, so no
// palette is copied; a temporary in place of kNone would force a copy. With no parts GetPart is
// not called. The OK button is brought up to date here too, so each refill leaves it in step with
// the model.
void CHandPickColorDlg::FillLists() {
    static const std::vector<CPaletteColor> kNone;
    const CPattern& design = m_host->GetDesign();
    const std::vector<CPaletteColor>& colors =
        design.HasParts() ? design.GetPart(m_model.GetPart()).m_palette.m_colors : kNone;
    m_used->FillFromItems(colors, m_model.GetUsed(), m_model.m_usedSelection);
    m_other->FillFromItems(colors, m_model.GetOther(), m_model.m_otherSelection);
    ShowSelection();
    EnableDlgItem(IDOK, m_model.IsOkEnabled());
}

// A selection outside the rows, such as -1, is passed over and leaves that list's current row
// alone. The focus moves only when the model names one of the lists; otherwise it stays where it
// is, for example on the part combo.
void CHandPickColorDlg::ShowSelection() {
    const auto show = [](CColorListCtrl* list, int item) {
        if (item >= 0 && item < list->GetItemCount()) {
            list->SelectItem(item);
            list->EnsureVisible(item, false);
        }
    };
    show(m_used, m_model.m_usedSelection);
    show(m_other, m_model.m_otherSelection);
    if (m_model.m_focus == HANDPICK_USED)
        m_used->SetFocus();
    else if (m_model.m_focus == HANDPICK_OTHER)
        m_other->SetFocus();
}

// The model judges the drop, including one outside both lists, where target is HANDPICK_NONE. The
// rows are rebuilt only when it returns true.
void CHandPickColorDlg::DropItem(int source, int item, int target, int targetItem) {
    if (m_model.Drop(source, item, target, targetItem))
        FillLists();
}

// The first motion with the left button down and a row selected starts the drag; later motions
// only move the picture. The source and row are stored at the start because the drop may end over
// the other list. Skipping the event leaves the list its own mouse handling.
void CHandPickColorDlg::OnListMotion(wxMouseEvent& event, int source) {
    event.Skip();
    CColorListCtrl* list = source == HANDPICK_USED ? m_used : m_other;
    if (m_dragging) {
        if (m_dragImage)
            m_dragImage->Move(event.GetPosition());
        return;
    }
    if (!event.LeftIsDown())
        return;
    const int item = list->GetNextSelectedItem(-1);
    if (item < 0)
        return;
    m_dragging = true;
    m_dragSource = source;
    m_dragItem = item;
    // A picture of the row's texts follows the pointer over both lists.
    CString text;
    // Empty cells add no separator: "A", "" and "B" give "A  B".
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        const CString cell = list->GetItemText(item, column);
        if (!cell.empty())
            text += (text.empty() ? CString() : CString("  ")) + cell;
    }
    m_dragImage = std::make_unique<wxDragImage>(platform::ToWx(text), *wxSTANDARD_CURSOR);
    // The first argument is the hotspot, the pointer's place inside the picture, so the picture's
    // corner is the pointer minus it: a pointer at (100, 40) puts the corner at (88, 55). The last
    // argument lets the picture leave the source list's window.
    if (m_dragImage->BeginDrag(wxPoint(12, -15), list, true)) {
        m_dragImage->Move(event.GetPosition());
        m_dragImage->Show();
    } else {
        // The drag goes on without a picture: m_dragging stays set, and later code checks the
        // pointer before using it.
        m_dragImage.reset();
    }
    // Capture keeps motion and the button release coming to the source list while the pointer is
    // over the other list or outside the dialog.
    if (!list->HasCapture())
        list->CaptureMouse();
}

// A release without a drag is an ordinary click and is left to the list. During a drag the event
// arrives in the source list's coordinates wherever the pointer is, so the point is turned into
// screen coordinates that EndDrag can test against either list.
void CHandPickColorDlg::OnListLeftUp(wxMouseEvent& event, int source) {
    event.Skip();
    if (!m_dragging)
        return;
    CColorListCtrl* list = source == HANDPICK_USED ? m_used : m_other;
    EndDrag(list->ClientToScreen(event.GetPosition()));
}

void CHandPickColorDlg::EndDrag(const wxPoint& screen) {
    m_dragging = false;
    if (m_dragImage) {
        m_dragImage->Hide();
        m_dragImage->EndDrag();
        m_dragImage.reset();
    }
    // The capture is given up before DropItem may rebuild the lists. HasCapture is asked first
    // because wxWidgets does not allow releasing a capture the window does not hold.
    for (CColorListCtrl* list : {m_used, m_other})
        if (list->HasCapture())
            list->ReleaseMouse();
    int target = HANDPICK_NONE, targetItem = -1;
    // Each list tests the point in its own coordinates: with a client origin at screen (480, 200),
    // screen (500, 300) becomes (20, 100). If neither contains it, target stays HANDPICK_NONE and
    // targetItem -1.
    for (const auto& [list, kind] : {std::pair{m_used, HANDPICK_USED}, std::pair{m_other, HANDPICK_OTHER}}) {
        const wxPoint client = list->ScreenToClient(screen);
        if (list->GetClientRect().Contains(client)) {
            target = kind;
            targetItem = list->HitTest(CPoint(client.x, client.y));
            break;
        }
    }
    DropItem(m_dragSource, m_dragItem, target, targetItem);
}

// Only selection and focus are shown again here; the rows are not refilled, unlike after a
// capture.
int CHandPickColorDlg::ClassifyColor(const CPaletteColor& color) {
    const int answer = m_model.ClassifyColor(color);
    ShowSelection();
    return answer;
}

int CHandPickColorDlg::OnNeedCaptureColor() {
    return static_cast<int>(kMsgNeedCaptureColor.Send(this));
}

BOOL CHandPickColorDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_USED_COLUMNS:
        m_used->ChooseColumns();
        return TRUE;
    case IDC_OTHER_COLUMNS:
        m_other->ChooseColumns();
        return TRUE;
    case IDC_USED_FIND:
        m_used->ShowFindDialog();
        return TRUE;
    case IDC_OTHER_FIND:
        m_other->ShowFindDialog();
        return TRUE;
    case IDC_EYEDROPPER:
        // The button is a toggle: it closes an open eyedropper, otherwise opens one and makes this
        // dialog its owner. A failed open leaves nothing to attach.
        if (GetOpenEyeDropper() != nullptr) {
            CloseOpenEyeDropper();
        } else if (CEyeDropperAreaDlg* eyeDropper = OpenEyeDropper(m_mainWindow != nullptr ? m_mainWindow : this)) {
            eyeDropper->SetOwner(this, this, &m_host->GetDesign());
        }
        return TRUE;
    case IDC_PART:
        // The part number is read from the item's client data, not from its position, so the
        // combo's order need not match the part numbers. The wxNOT_FOUND check keeps -1 from being
        // cast to a huge unsigned position.
        if (code == CBN_SELCHANGE && m_part->GetSelection() != wxNOT_FOUND) {
            m_model.ShowPart(static_cast<int>(
                reinterpret_cast<intptr_t>(m_part->GetClientData(static_cast<unsigned>(m_part->GetSelection())))));
            FillLists();
        }
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// The owner is cleared first, so the eyedropper no longer points at this dialog while it closes.
// This also closes one that was open before the dialog started.
void CHandPickColorDlg::CloseEyeDropper() {
    if (CEyeDropperAreaDlg* eyeDropper = GetOpenEyeDropper()) {
        eyeDropper->SetOwner(nullptr, nullptr, nullptr);
        CloseOpenEyeDropper();
    }
}

// Column widths are stored only when the model reports a change. The dialog's result is whatever
// the model's OnOK returns, not a fixed IDOK.
void CHandPickColorDlg::OnOK() {
    CloseEyeDropper();
    if (m_model.IsChanged()) {
        m_used->StoreColumnWidths();
        m_other->StoreColumnWidths();
    }
    EndDialog(m_model.OnOK());
}

void CHandPickColorDlg::OnCancel() {
    CloseEyeDropper();
    m_model.OnCancel();
    EndDialog(IDCANCEL);
}
