/*
 * Edits the bead-shape panel's settings and the design's list of enabled shapes while the pane
 * shows the result. The constructor copies both; after that each control event writes straight
 * into the caller's records and runs the pane's callbacks. OnCancel therefore has to put the
 * copies back, while OnOK has little left but the defaults, the menu and the modified mark.
 * m_ready stays false until OnInitDialog has filled the controls, so that filling them does not
 * count as user input.
 */
#include "app/ui/BeadShapePanelDlg.h"

#include "app/PreferenceRules.h"
#include "app/ui/PrefsControls.h"
#include "controls/ui/NumEdits.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {
enum : UINT { IDC_VIEW_GROUP = 3971, IDC_HEIGHT_LABEL = 3972 };
// The edit, the spin button and OnHeightChanged share these limits, so they have to change
// together.
constexpr int kMinHeight = 30;
constexpr int kMaxHeight = 500;
} // namespace

// The context is copied but design and data stay pointers. Both are dereferenced here, so they
// must not be null, and they must outlive the dialog.
CCustBeadShapePaneDlg::CCustBeadShapePaneDlg(const CShapePanelContext& context, wxWindow* parent)
    : CDialog(IDD, parent), m_ctx(context), m_savedSettings(*context.data),
      m_savedShapes(context.design->m_enabledEffects) {}

// Stands here because the header only forward-declares CNumEdit, and unique_ptr needs the full
// type to delete it.
CCustBeadShapePaneDlg::~CCustBeadShapePaneDlg() = default;

long CCustBeadShapePaneDlg::GetDialogStyle() const {
    return CDialog::GetDialogStyle() | wxSTAY_ON_TOP;
}

void CCustBeadShapePaneDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(150), layout.DluY(150)),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    AddDlgItem(IDC_LIST, m_list);
    // Room for the longest shape name beside its check box and picture, and for the scroll bar.
    int widest = 0;
    for (int code = 0; code < kDepthShapeCount; ++code)
        widest = std::max(widest, m_list->GetTextExtent(platform::ToWx(LoadResString(ShapeNameStringId(code)))).x);
    // Name, 16 for the picture, a gap of 4, the check box, another 4 and 12 to spare: a name of
    // 100 pixels with a check box of 20 gives 156.
    m_nameColumnWidth = widest + 16 + 4 + wxRendererNative::Get().GetCheckBoxSize(m_list).x + 4 + 12;
    const int frame = m_list->GetSize().x - m_list->GetClientSize().x;
    m_list->SetMinSize(wxSize(std::max(m_list->GetSize().x, m_nameColumnWidth + 16 + frame), m_list->GetSize().y));
    m_spin = new wxSpinButton(this, wxID_ANY);
    AddDlgItem(IDC_HEIGHT_SPIN, m_spin);
    auto* right = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_VIEW_GROUP);
    group->Add(layout.RadioGroup({IDC_TABLE, IDC_LARGE, IDC_SMALL}));
    group->Add(layout.Check(IDC_NO_TEXT));
    layout.EndGroup();
    right->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    right->Add(
        layout.Line({layout.Label(IDC_HEIGHT_LABEL), layout.Edit(IDC_HEIGHT, 30), static_cast<wxWindow*>(m_spin)}), 0,
        wxBOTTOM, layout.DluY(4));
    right->Add(layout.Check(IDC_FOR_NEW), 0, wxBOTTOM, layout.DluY(4));
    right->AddStretchSpacer();
    right->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(m_list, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    content->Add(right, 0, wxEXPAND);
    layout.Finish(content);
    // The three events share one handler, which reads every row again and stops when
    // SyncEnabledShapes reports no change.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent&) { OnListNotify(); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent&) { OnListNotify(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnListNotify(); });
    // Only the edit's text is written here. Its EN_CHANGE reaches OnHeightChanged through
    // OnCommand, and that is where the height is stored.
    m_spin->Bind(wxEVT_SPIN,
                 [this](wxSpinEvent& e) { SetDlgItemText(IDC_HEIGHT, FormatString("%d", e.GetPosition())); });
}

BOOL CCustBeadShapePaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CAppData& data = *m_ctx.data;
    // Style 1 is the large view, 2 the small one, and other values fall back to the table.
    // OnViewChoice maps the buttons back the same way.
    const UINT view = data.nBeadShapeListStyle == 1 ? IDC_LARGE : data.nBeadShapeListStyle == 2 ? IDC_SMALL : IDC_TABLE;
    CheckRadioButton(IDC_TABLE, IDC_SMALL, view);
    CheckDlgButton(IDC_NO_TEXT, data.bBeadShapeListOption ? BST_CHECKED : BST_UNCHECKED);
    EnableDlgItem(IDC_NO_TEXT, view != IDC_TABLE);
    m_height = std::make_unique<CNumEdit>(false, false);
    m_height->SubclassDlgItem(IDC_HEIGHT, *this);
    m_height->SetRange(kMinHeight, kMaxHeight);
    m_spin->SetRange(kMinHeight, kMaxHeight);
    m_spin->SetValue(data.nPanelSize);
    // The text comes from the spin button rather than the settings, so that both controls start
    // with the same number.
    SetDlgItemText(IDC_HEIGHT, FormatString("%d", m_spin->GetValue()));

    m_list->EnableCheckBoxes();
    auto* images = new wxImageList(16, 16, true, 12);
    for (int code = 0; code < kDepthShapeCount; ++code)
        prefs_ui::AddResourceIcon(*images, ShapePanelIconId(code));
    // The list owns the images from here on and deletes them itself.
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT,
                         std::max(m_nameColumnWidth, m_list->GetClientSize().GetWidth() - 16));
    for (int code = 0; code < kDepthShapeCount; ++code) {
        // Row, picture and shape code are the same number. OnListNotify relies on this when it
        // uses the row as the code.
        m_list->InsertItem(code, platform::ToWx(LoadResString(ShapeNameStringId(code))), code);
        // Ticking a row can raise a check event. With m_ready still false OnListNotify ignores it;
        // otherwise a half-filled list would be read back into the design.
        m_list->CheckItem(code, IsShapeRowChecked(m_ctx.design->m_enabledEffects, code));
    }
    // The names as the list draws them, in its font now: the dialog grows when the longest needs more room.
    int widest = 0;
    for (int code = 0; code < m_list->GetItemCount(); ++code)
        widest = std::max(widest, m_list->GetTextExtent(m_list->GetItemText(code)).x);
    // GTK ellipsizes a name a little before its cell ends: some spare room after it.
    const int need = widest + 16 + 4 + wxRendererNative::Get().GetCheckBoxSize(m_list).x + 4 + 36;
    // With the name of 100 pixels and the check box of 20, need is 180, so a column made 156 wide
    // in the first estimate grows and the dialog's size hints are worked out again.
    if (need > m_list->GetColumnWidth(0)) {
        m_list->SetColumnWidth(0, need);
        const int edges = m_list->GetSize().x - m_list->GetClientSize().x + 16;
        m_list->SetMinSize(wxSize(need + edges, m_list->GetSize().y));
        if (GetSizer() != nullptr)
            GetSizer()->SetSizeHints(this);
    }
    if (m_ctx.view != nullptr)
        PositionWindowBeside(this, m_ctx.view, false, 2);
    CheckDlgButton(IDC_FOR_NEW, BST_UNCHECKED);
    SetIcon(kIconId);
    m_ready = true;
    return TRUE;
}

void CCustBeadShapePaneDlg::OnListNotify() {
    if (!m_ready)
        return;
    std::vector<bool> checked(kDepthShapeCount);
    for (int code = 0; code < kDepthShapeCount; ++code)
        checked[code] = m_list->IsItemChecked(code);
    if (!SyncEnabledShapes(checked, m_ctx.design->m_enabledEffects))
        return;
    // OK needs at least one enabled shape; it comes back as soon as a row is ticked again.
    EnableDlgItem(IDOK, !m_ctx.design->m_enabledEffects.empty());
    // Set for a change of shapes as well, because OnCancel looks at this flag alone before it
    // restores both copies.
    m_settingsChanged = true;
    m_shapesChanged = true;
    if (m_ctx.refillShapeList)
        m_ctx.refillShapeList();
}

void CCustBeadShapePaneDlg::OnViewChoice() {
    CAppData& data = *m_ctx.data;
    const UINT checked = GetCheckedRadioButton(IDC_TABLE, IDC_SMALL);
    const int view = checked == IDC_LARGE ? 1 : checked == IDC_SMALL ? 2 : 0;
    const bool noText = IsDlgButtonChecked(IDC_NO_TEXT) == BST_CHECKED;
    // A click on the button that is already on changes nothing, so the pane is not refilled for
    // it.
    if (view != data.nBeadShapeListStyle || noText != data.bBeadShapeListOption) {
        data.nBeadShapeListStyle = view;
        data.bBeadShapeListOption = noText;
        m_settingsChanged = true;
        if (m_ctx.refillShapeList)
            m_ctx.refillShapeList();
    }
    EnableDlgItem(IDC_NO_TEXT, view != 0);
}

void CCustBeadShapePaneDlg::OnHeightChanged(int height) {
    // A height outside the limits leaves the spin button alone. Typing 50 over 200 passes through
    // 5, which is below 30: the spin button still says 200, equal to the stored size, and the
    // method returns. Then 50 is stored and the pane laid out again.
    if (height >= kMinHeight && height <= kMaxHeight)
        m_spin->SetValue(height);
    if (m_spin->GetValue() == m_ctx.data->nPanelSize)
        return;
    m_ctx.data->nPanelSize = m_spin->GetValue();
    m_settingsChanged = true;
    if (m_ctx.relayoutPane)
        m_ctx.relayoutPane();
}

BOOL CCustBeadShapePaneDlg::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && (id == IDC_TABLE || id == IDC_LARGE || id == IDC_SMALL || id == IDC_NO_TEXT)) {
        if (m_ready)
            OnViewChoice();
        return TRUE;
    }
    if (id == IDC_HEIGHT && code == EN_CHANGE) {
        if (m_ready)
            OnHeightChanged(ParseInt(GetDlgItemText(IDC_HEIGHT)));
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CCustBeadShapePaneDlg::OnOK() {
    // Applies to the design's current effects, whether or not they were changed in this dialog.
    if (IsDlgButtonChecked(IDC_FOR_NEW) == BST_CHECKED)
        m_ctx.design->SaveDefaultEffects();
    // View style and height belong to the application settings, so only a change of shapes marks
    // the design modified.
    if (m_shapesChanged) {
        if (m_ctx.rebuildMainMenu)
            m_ctx.rebuildMainMenu();
        m_ctx.design->SetModified(true);
    }
    EndDialog(IDOK);
}

void CCustBeadShapePaneDlg::OnCancel() {
    // From here on control events are ignored, so none can write into the records while they are
    // being restored.
    m_ready = false;
    // The whole settings record and shape list go back first, then the pane is laid out and
    // refilled from them.
    if (m_settingsChanged) {
        *m_ctx.data = m_savedSettings;
        m_ctx.design->m_enabledEffects = m_savedShapes;
        if (m_ctx.relayoutPane)
            m_ctx.relayoutPane();
        if (m_ctx.refillShapeList)
            m_ctx.refillShapeList();
    }
    EndDialog(IDCANCEL);
}
