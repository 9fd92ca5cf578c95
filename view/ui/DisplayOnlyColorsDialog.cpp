/*
 * Lets the user pick colours of one design part in a list and redraws the view's design from that
 * selection, the strength slider and the mark box. Every change ends in m_core, which works on the
 * view's pattern and keeps the saved design that the lists are filled from and that Close puts
 * back. List selections reach Refresh through a posted message, while the slider calls it
 * directly; both are held back by m_refreshEnabled while controls are being filled. Strength and
 * mark live in the shared options, so they outlast the dialog. The view points to its open dialog,
 * which keeps it to one per view.
 */
#include "view/ui/DisplayOnlyColorsDialog.h"

#include "controls/ui/ColorStatic.h"
#include "foundation/AppData.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "palette/PaletteColor.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/TabView.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

constexpr UINT kTemplate = 555;
constexpr UINT kSmallTemplate = 556;
// The list's corner button under the list: its size, the gap below the list and the gap to the dialog's right edge.
constexpr int kCornerWidth = 16;
constexpr int kCornerHeight = 15;
constexpr int kCornerTopGap = 8;
constexpr int kCornerRightGap = 2;

bool SmallDialogs() {
    const CAppData* settings = GetAppData();
    return settings != nullptr && settings->bSmallDialogs;
}

} // namespace

// The view is dereferenced here for its pattern, so it must not be null;
// OpenDisplayOnlyColorsDialog checks that first.
CDisplayOnlyColorsDialog::CDisplayOnlyColorsDialog(CTabView* view, wxWindow* parent)
    : CDialog(SmallDialogs() ? kSmallTemplate : kTemplate, parent), m_view(view), m_core(view->m_pattern) {}

// Clears the view's pointer only if it still names this dialog, which covers destruction without
// Close. After a failed Create the pointer was never set, so nothing changes. Restoring the design
// is left to Close.
CDisplayOnlyColorsDialog::~CDisplayOnlyColorsDialog() {
    if (m_view != nullptr && m_view->m_pDisplayOnlyColorsDlg == this)
        m_view->m_pDisplayOnlyColorsDlg = nullptr;
}

long CDisplayOnlyColorsDialog::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxRESIZE_BORDER;
}

void CDisplayOnlyColorsDialog::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticText* hint = layout.Label(IDC_HINT);
    m_hint = std::make_unique<CColorStatic>(0x004060, CString(), 14, false, false);
    m_hint->SubclassWindow(hint);
    content->Add(hint, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    m_part = layout.DropList(IDC_PART, 120);
    content->Add(m_part, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    m_list = CreateDialogColorList(this, "DisplayOnlyColorsDialog_18_May_2021");
    AddDlgItem(IDC_COLORS, m_list->GetWindow());
    m_list->GetWindow()->SetMinSize(wxSize(layout.DluX(160), layout.DluY(110)));
    content->Add(m_list->GetWindow(), 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    m_strength = new wxSlider(this, wxID_ANY, GetDisplayOnlyOptions().position, 1, 20);
    AddDlgItem(IDC_STRENGTH, m_strength);
    // The list's corner button sits under the list at the dialog's right edge, beside the slider's end.
    const int besideCorner = std::max(0, kCornerRightGap + kCornerWidth + layout.DluX(2) - layout.DluX(7));
    auto* strengthRow = new wxBoxSizer(wxHORIZONTAL);
    // The right margin keeps the slider clear of the corner button: 2 + 16 pixels plus DluX(2),
    // less DluX(7). With DluX(2) = 4 and DluX(7) = 14 it is 8 pixels; a negative result becomes 0.
    strengthRow->Add(m_strength, 1, wxRIGHT, besideCorner);
    content->Add(strengthRow, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Check(IDC_MARK), 0, wxBOTTOM, layout.DluY(3));
    // The small form has no such label, so m_rclickHint stays null there and must be tested before
    // use.
    if (GetTemplateId() == kTemplate) {
        wxStaticText* rclick = layout.Label(IDC_RCLICK_HINT);
        m_rclickHint = std::make_unique<CColorStatic>(0xC00000, CString(), 0, false, false);
        m_rclickHint->SubclassWindow(rclick);
        content->Add(rclick, 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    }
    content->Add(layout.ButtonRow({IDC_SEARCH, IDC_SAVE, IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
    m_cornerButton = m_list->TakeCornerButton(this);
    if (m_cornerButton != nullptr) {
        // Kept in its place as the list is laid out anew (the dialog can be resized).
        const auto place = [this](wxEvent& event) {
            // Skipping lets the list handle its own size or move event as well.
            event.Skip();
            PlaceCornerButton();
        };
        m_list->GetWindow()->Bind(wxEVT_SIZE, place);
        m_list->GetWindow()->Bind(wxEVT_MOVE, place);
        PlaceCornerButton();
    }

    kMsgRefresh.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        Refresh();
        return 1;
    });
    // Posted, not called, so the redraw runs after the list has finished handling its selection
    // event.
    m_list->GetWindow()->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (m_refreshEnabled)
            kMsgRefresh.Post(this);
    });
    m_strength->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) {
        GetDisplayOnlyOptions().position = m_strength->GetValue();
        if (m_refreshEnabled)
            Refresh();
    });
    m_part->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillList(); });
}

// GetBottom is the list's last pixel row, hence the + 1. With a client width of 300 and a list
// ending at row 199, the button lands at x = 298 - 16 = 282 and y = 199 + 1 + 8 = 208.
void CDisplayOnlyColorsDialog::PlaceCornerButton() {
    if (m_cornerButton == nullptr || m_list == nullptr)
        return;
    const wxRect list = m_list->GetWindow()->GetRect();
    const int right = GetClientSize().x - kCornerRightGap;
    m_cornerButton->SetSize(right - kCornerWidth, list.GetBottom() + 1 + kCornerTopGap, kCornerWidth, kCornerHeight);
}

// The part number comes from the row's client data; with no row selected it is part 0.
int CDisplayOnlyColorsDialog::GetPart() const {
    const int selection = m_part->GetSelection();
    return selection == wxNOT_FOUND ? 0
                                    : static_cast<int>(reinterpret_cast<intptr_t>(m_part->GetClientData(selection)));
}

// Selection events raised while filling must not redraw the design. Refreshing is always on again
// at the end, so a caller that needs it off must switch it off after this call.
void CDisplayOnlyColorsDialog::FillList() {
    m_refreshEnabled = false;
    m_list->Fill(m_core.GetSaved(), GetPart(), 1, false);
    m_refreshEnabled = true;
}

BOOL CDisplayOnlyColorsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    FillDesignPartCombo(m_core.GetSaved(), m_part, -1);
    FillList();
    // FillList has just switched refreshing back on; it goes off again while the stored options
    // are put into the controls.
    m_refreshEnabled = false;
    m_strength->SetValue(GetDisplayOnlyOptions().position);
    CheckDlgButton(IDC_MARK, GetDisplayOnlyOptions().mark ? BST_CHECKED : BST_UNCHECKED);
    if (m_rclickHint != nullptr) {
        m_rclickHint->GetWindow()->SetFont(wxFont(wxFontInfo(wxSize(0, 13)).FaceName(wxASCII_STR("Tahoma"))));
        m_rclickHint->SetTextColor(0x006000);
    }
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
    SetIcon(kSmallIcon);
    m_refreshEnabled = true;
    return TRUE;
}

// A refresh posted before Close can still arrive after it; without the m_closing test it would
// alter the design that was just restored.
void CDisplayOnlyColorsDialog::Refresh() {
    if (m_closing)
        return;
    std::vector<int> selected;
    m_list->GetSelectedEntryIndices(selected);
    m_core.Refresh(GetPart(), selected, GetDisplayOnlyOptions().position, GetDisplayOnlyOptions().mark);
    m_view->RedrawDesign(true, CString());
}

BOOL CDisplayOnlyColorsDialog::OnCommand(UINT id, UINT code) {
    switch (id) {
    // The option is stored for later refreshes too; here m_core only updates the marks and the
    // view is repainted, without a full RedrawDesign.
    case IDC_MARK: {
        GetDisplayOnlyOptions().mark = IsDlgButtonChecked(IDC_MARK) == BST_CHECKED;
        std::vector<int> selected;
        m_list->GetSelectedEntryIndices(selected);
        m_core.Mark(selected, GetDisplayOnlyOptions().mark);
        m_view->Invalidate(false);
        return TRUE;
    }
    case IDC_SEARCH:
        ShowFindBeadDialog(m_list->GetFindList());
        return TRUE;
    case IDC_SAVE:
        m_view->ExportImage();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// Selects one colour of a part in place of the current selection, switching the part first if
// needed. The part number serves as the combo row, so rows must stand in part order. An index
// equal to the colour count is already out of range and leaves the selection alone.
void CDisplayOnlyColorsDialog::SelectBeadColor(int part, int colorIndex) {
    if (part != GetPart() && part >= 0 && part < static_cast<int>(m_part->GetCount())) {
        m_part->SetSelection(part);
        FillList();
    }
    const CPattern& saved = m_core.GetSaved();
    if (part < 0 || part >= saved.GetPartCount())
        return;
    const CColorSet& palette = saved.GetPart(part).m_palette;
    if (colorIndex < 0 || colorIndex >= palette.GetColorCount())
        return;
    // Clearing the old selection must not cause a redraw of its own; the refresh is posted once
    // the new row is found.
    m_refreshEnabled = false;
    m_list->DeselectAll();
    m_refreshEnabled = true;
    if (m_list->SelectByMfgCode(palette.GetColor(colorIndex)->m_mfgCode))
        kMsgRefresh.Post(this);
}

// m_closing is set first, so a second call returns at once. The view's pointer is cleared before
// the window is destroyed, so a new open request builds a new dialog instead of raising this one.
void CDisplayOnlyColorsDialog::Close() {
    if (m_closing)
        return;
    m_closing = true;
    m_core.Restore();
    m_view->RedrawDesign(true, CString());
    if (m_view->m_pDisplayOnlyColorsDlg == this)
        m_view->m_pDisplayOnlyColorsDlg = nullptr;
    DestroyWindow();
}

// Raises the view's dialog if one is open, otherwise creates it; returns null without a view or
// when Create fails. The view learns of the dialog only after Create succeeds, so a failed one can
// simply be deleted.
CDisplayOnlyColorsDialog* OpenDisplayOnlyColorsDialog(CTabView* view, wxWindow* frame) {
    if (view == nullptr)
        return nullptr;
    if (auto* open = dynamic_cast<CDisplayOnlyColorsDialog*>(view->m_pDisplayOnlyColorsDlg)) {
        open->Raise();
        return open;
    }
    auto* dialog = new CDisplayOnlyColorsDialog(view, frame);
    if (!dialog->Create(SmallDialogs() ? kSmallTemplate : kTemplate, frame)) {
        delete dialog;
        return nullptr;
    }
    view->m_pDisplayOnlyColorsDlg = dialog;
    return dialog;
}
