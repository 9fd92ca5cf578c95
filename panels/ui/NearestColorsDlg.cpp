/*
 * Drives a small tool window around m_model: the controls show what the model holds, and clicks
 * are turned into calls on it. CreateControls has to run before OnInitDialog, which uses the list
 * and swatch it makes. ShowSource then copies the model's bead into the controls, both at the
 * start and when SetSource moves the window to another bead. The selected row travels the other
 * way, from the list to the model through OnCommand. Cancel and CloseToolWindow both end in
 * CloseWindow.
 */
#include "panels/ui/NearestColorsDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorStatic.h"
#include "foundation/StringResources.h"
#include "panels/ui/ColorSwatchWindows.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr UINT kNearestColorsIcon = 631;
constexpr int kNearestListWidth = 180;
constexpr int kNearestListHeight = 190;

} // namespace

CNearestColors::CNearestColors(IPanelsHost& host, const CBeadHit& hit, const CPoint& click, CToolWindow** slot)
    : CDialog(IDD, nullptr), m_model(host, hit), m_click(click), m_slot(this, slot) {}

// m_ownedHost is declared ahead of m_model and so is destroyed after it, which matters when the
// model works on that host. The destructor is defined here because deleting m_partStatic needs the
// full CColorStatic, which the header only forward-declares.
CNearestColors::~CNearestColors() = default;

// The slot runs Create through the callback. A failed open deletes the object, so nothing may
// touch a member after this call.
bool CNearestColors::Open(wxWindow* parent) {
    return CToolWindowSlot::Open(this, m_slot, [&] { return Create(IDD, parent) != FALSE; });
}

long CNearestColors::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxSTAY_ON_TOP;
}

void CNearestColors::CreateControls() {
    platform::CDialogLayout layout(*this);
    m_swatch = new CStAsColor(this, IDC_SWATCH, wxSize(layout.DluX(30), layout.DluY(14)));
    AddDlgItem(IDC_SWATCH, m_swatch);
    m_list = new CShowPaletteListCtrl(this, IDC_LIST, wxSize(kNearestListWidth, kNearestListHeight));
    AddDlgItem(IDC_LIST, m_list);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (UINT id : {IDC_REPLACE, IDC_BACK, IDC_ADD}) {
        auto* button = new CSoftButton(this, static_cast<int>(id), GetDialogText(id).value_or(CString()),
                                       wxDefaultPosition, wxSize(layout.DluX(110), layout.DluY(14)));
        AddDlgItem(id, button);
        buttons->Add(button, 0, wxBOTTOM, layout.DluY(3));
    }
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Line({layout.Label(IDC_CAPTION), m_swatch}), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_PART), 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Row(IDC_METRIC_LABEL, layout.DropList(IDC_METRIC, 60)), 0, wxBOTTOM, layout.DluY(3));
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_list, 0, wxRIGHT, layout.DluX(4));
    buttons->Add(layout.Check(IDC_MARK), 0, wxBOTTOM, layout.DluY(3));
    buttons->Add(layout.Button(IDC_DIM, 70));
    middle->Add(buttons);
    content->Add(middle, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CNearestColors::OnInitDialog() {
    CDialog::OnInitDialog();
    // Saved before ShowSource writes to the same control. Read any later, the text would already
    // hold a colour code, and the next bead would add a second one.
    m_captionPrefix = GetDlgItemText(IDC_CAPTION);
    m_list->SetupColumns(LoadResString(IDS_COLUMN_MFG_CODE), LoadResString(IDS_COLUMN_NUMBER));
    FillMetricCombo(*this, IDC_METRIC, m_model.GetMetric());
    CheckDlgButton(IDC_MARK, m_model.IsMarkOn() ? BST_CHECKED : BST_UNCHECKED);
    const std::pair<UINT, UINT> icons[] = {{IDC_REPLACE, 839}, {IDC_BACK, 637}, {IDC_ADD, 818}};
    for (const auto& [id, icon] : icons)
        if (auto* button = dynamic_cast<CSoftButton*>(GetDlgItem(id)))
            button->SetIcon(icon, 16, 16, 4, id == IDC_ADD ? 8 : 16);
    m_partStatic = std::make_unique<CColorStatic>(RGB(0, 0, 192), "Tahoma", 13, false, false);
    m_partStatic->SubclassDlgItem(IDC_PART, *this);
    ShowSource();
    Layout();
    // Has to come before the sizes are read below, since the placement is worked out from the
    // final window size.
    Fit();
    // Beside the click, inside the work area of the click's screen.
    const int display = wxDisplay::GetFromPoint(wxPoint(m_click.x, m_click.y));
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize outer = GetSize(), client = GetClientSize();
    // The placement works in coordinates that start at the work area's corner, so the corner is
    // subtracted here and added back in Move. With an area starting at x = 1920, a click at 2000
    // goes in as 80, and a result of 100 puts the window at 2020. Outer minus client size is the
    // thickness of the frame.
    const CRect place =
        PlaceNearestColorsWindow(CPoint(m_click.x - area.x, m_click.y - area.y), CSize(client.x, client.y),
                                 CSize(outer.x - client.x, outer.y - client.y), CSize(area.width, area.height));
    Move(place.left + area.x, place.top + area.y);
    SetIcon(kNearestColorsIcon);
    return TRUE;
}

void CNearestColors::ShowSource() {
    SetDlgItemText(IDC_PART, m_model.GetPartCaption());
    m_swatch->SetColor(m_model.GetCurrentColor().GetColorRef());
    m_swatch->Refresh();
    SetDlgItemText(IDC_CAPTION, m_captionPrefix + " " + m_model.GetCurrentColor().m_mfgCode);
    FillList();
}

void CNearestColors::FillList() {
    m_list->SetColors(m_model.GetRows());
    // The remembered row is checked against the new row count, so -1 or a row past the end selects
    // nothing here.
    if (m_model.m_selectedRow >= 0 && m_model.m_selectedRow < m_list->GetItemCount())
        m_list->SelectItem(m_model.m_selectedRow);
}

void CNearestColors::SetSource(const CBeadHit& hit) {
    // The model has to change first, because ShowSource reads everything from it.
    m_model.SetSource(hit);
    ShowSource();
    Raise();
    SetFocus();
}

BOOL CNearestColors::OnCommand(UINT id, UINT code) {
    if (id == IDC_LIST && code == LBN_SELCHANGE) {
        m_model.m_selectedRow = m_list->GetNextSelectedItem(-1);
        return TRUE;
    }
    if (id == IDC_METRIC && code == CBN_SELCHANGE) {
        const int metric = GetMetricComboValue(*this, IDC_METRIC);
        // Choosing the metric already in use leaves the list and its selection alone.
        if (metric != m_model.GetMetric()) {
            m_model.SetMetric(metric);
            FillList();
        }
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    switch (id) {
    case IDC_REPLACE:
        m_model.Replace();
        return TRUE;
    case IDC_BACK:
        m_model.BackToInitial();
        return TRUE;
    case IDC_ADD: {
        CPaletteColor color(CRgbColor(0), CString());
        int index = -1;
        // The model fills colour and index, and false means there is nothing to hand over. The
        // callback is tested too, as calling an empty std::function throws.
        if (m_model.PrepareAddToColorList(color, &index) && m_addToColorList)
            m_addToColorList(m_model.GetPartIndex(), color, index);
        return TRUE;
    }
    case IDC_MARK:
        m_model.SetMark(IsDlgButtonChecked(IDC_MARK) != 0);
        return TRUE;
    case IDC_DIM:
        m_model.SwitchOffMarks();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// m_closing turns a second call, for instance one raised during the closing itself, into a no-op.
// The marks are switched off and the slot cleared while the object surely still exists, so
// destroying the window has to stay last.
void CNearestColors::CloseWindow() {
    if (m_closing)
        return;
    m_closing = true;
    m_model.SwitchOffMarks();
    m_slot.Clear();
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(IDCANCEL);
}
