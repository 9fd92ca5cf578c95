/*
 * Runs a tool window in which bead shapes are given to the palette colours selected in a list and
 * then applied to the design. A click on a shape passes the selected colour indices and the shape
 * to m_model, and the colour list is refilled when the model reports a change, so that its
 * pictures follow. The apply buttons, OK and Cancel are carried out by the model as well, while a
 * right click in the view arrives through OnViewRButtonDown and selects the bead's colour. m_ready
 * keeps shape choices out during set-up, during selections made by code and after closing, and
 * m_closing lets the window close only once.
 */
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"

#include "controls/ui/ColorStatic.h"
#include "design/BeadHit.h"
#include "foundation/ui/ListServices.h"
#include "foundation/ui/WindowPlacement.h"
#include "palette/SymbolSet.h"
#include "panels/ColorImageList.h"
#include "panels/ColorListModel.h"
#include "panels/ui/ColorListCtrlEx.h"
#include "panels/ui/MultiColorList.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "view/PictureImportServices.h"
#include "view/ui/FindBeadDlg.h"
#include "foundation/MainFrameInterfaces.h"
#include "platform/ui/WxWindowHandle.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr UINT kMfgCodeViewIcon = 832;
constexpr int kShapeSide = 24;
const CString kColorsValueName = "CustomizeViewByMfgCodeDlg_18_May_2021";

// A bead of the shape in a neutral colour, painted as the design paints its beads.
wxBitmap ShapePicture(const CPattern& design, int shape) {
    CDC dc;
    CBitmap bitmap;
    // Without a drawing surface a bitmap of the same size is still returned, so that the image
    // list can take it and the row gets its picture number.
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, kShapeSide, kShapeSide))
        return wxBitmap(kShapeSide, kShapeSide);
    CBitmap* old = dc.SelectObject(&bitmap);
    CPaletteColor entry(CRgbColor(RGB(150, 170, 200)), CString());
    entry.m_beadShape = static_cast<BYTE>(shape);
    // Built on the first call and shared by the later ones, as the pictures show no symbol.
    static const CSymbolSet kNoSymbols;
    DrawSwatch(&dc, kShapeSide, kShapeSide, entry.GetColorRef(), kNoSymbols, ' ', false, &entry, &design,
               RGB(255, 255, 255));
    // The bitmap is taken out of the DC before it is converted and destroyed, since GDI wants a
    // bitmap deselected before it is used elsewhere or deleted.
    dc.SelectObject(old);
    return platform::ToWxBitmap(bitmap);
}

} // namespace

CCustomizeViewByMfgCodeDlg::CCustomizeViewByMfgCodeDlg(IPanelsHost& host, CToolWindow** slot)
    : CDialog(IDD, nullptr), m_host(host), m_model(host), m_slot(this, slot) {}

// Defined here because the header only declares wxImageList and CColorStatic, and the unique_ptr
// members need the whole types to delete them.
CCustomizeViewByMfgCodeDlg::~CCustomizeViewByMfgCodeDlg() = default;

bool CCustomizeViewByMfgCodeDlg::Open(wxWindow* parent) {
    // The window is created inside a callback given to the slot, and the callback reports whether
    // the creation succeeded.
    return CToolWindowSlot::Open(this, m_slot, [&] { return Create(IDD, parent) != FALSE; });
}

long CCustomizeViewByMfgCodeDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxSTAY_ON_TOP;
}

void CCustomizeViewByMfgCodeDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    // Each row shows its bead shape's picture; Shift and Ctrl take several rows.
    auto* colors =
        new CColorListCtrlEx(this, IDC_COLORS, wxDefaultPosition, wxSize(300, 260), kColorsValueName, false, 4);
    m_colors = colors;
    m_colors->ApplyViewParameters();
    if (auto* colors = dynamic_cast<CColorListCtrlEx*>(m_colors))
        colors->LoadBeadIcons();
    AddDlgItem(IDC_COLORS, m_colors);
    // One shape a row, its picture beside its whole name: GTK's icon view lays long names out in columns cut by
    // the list's edge.
    m_shapes = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(190, 260),
                              wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    m_shapes->InsertColumn(0, wxString());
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
    // The first colour starts out selected, so that a shape click has something to act on.
    // SelectIndex takes a palette index, hence the conversion from the row.
    if (m_colors->GetItemCount() > 0)
        m_colors->SelectIndex(m_colors->GetIndexOfItem(0), false);
    m_shapePictures = std::make_unique<wxImageList>(kShapeSide, kShapeSide, true, 12);
    // SetImageList leaves the ownership with the caller, unlike AssignImageList, so the member has
    // to keep the pictures alive while the list shows them.
    m_shapes->SetImageList(m_shapePictures.get(), wxIMAGE_LIST_SMALL);
    for (int shape : GetOfferedBeadShapes(m_host.GetDesign())) {
        const int picture = m_shapePictures->Add(ShapePicture(m_host.GetDesign(), shape));
        const long item =
            m_shapes->InsertItem(m_shapes->GetItemCount(), platform::ToWx(GetBeadShapeName(shape)), picture);
        // The shape goes along as item data, because the rows hold only the offered shapes and a
        // row number need not equal its shape.
        m_shapes->SetItemData(item, shape);
    }
    // As wide as the longest shape name beside its picture.
    int widest = 0;
    for (int item = 0; item < m_shapes->GetItemCount(); ++item)
        widest = std::max(widest, m_shapes->GetTextExtent(m_shapes->GetItemText(item)).x);
    // A widest name of 150 pixels needs 150 + 24 + 16 = 190 for text, picture and gaps. If the
    // client area is wider than that, the column fills it.
    const int column = std::max(widest + kShapeSide + 16, m_shapes->GetClientSize().x);
    m_shapes->SetColumnWidth(0, column);
    // The frame of the list plus room for a vertical scroll bar, so that the bar doesn't take its
    // width from the names.
    const int edges =
        m_shapes->GetSize().x - m_shapes->GetClientSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_shapes);
    m_shapes->SetMinSize(wxSize(std::max(m_shapes->GetSize().x, column + edges), -1));
    m_colors->SetMinSize(wxSize(std::max(m_colors->GetSize().x, m_colors->GetWidthForColumns(700)), -1));
    SetIcon(kMfgCodeViewIcon);
    CheckDlgButton(IDC_ADD_TO_SELECTION, m_model.m_addToSelection ? 1 : 0);
    m_hint = std::make_unique<CColorStatic>(RGB(0, 0, 0), "Tahoma", 13, false, false);
    m_hint->SubclassDlgItem(IDC_HINT, *this);
    // The picture window comes from the picture import's windows.
    EnableDlgItem(IDC_TRY, GetPictureImportServices() != nullptr);
    // The minimum widths set above take effect here, before the window is placed, because its
    // place depends on its final size.
    Layout();
    Fit();
    // Beside the control pane, clear of the design.
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
    else if (wxWindow* parent = GetParent())
        PositionWindowBeside(this, parent, true, 2);
    // Shape choices count from here on; the events that filling the lists may have raised were
    // ignored.
    m_ready = true;
    return TRUE;
}

// Refills the colour list with its pictures drawn anew. The keeper is made before the fill and
// puts the selection back when it goes out of scope, so its place ahead of Fill matters. A design
// without parts has no palette to list and is left alone.
void CCustomizeViewByMfgCodeDlg::ShowColors() {
    CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return;
    // The selected rows and the top row stay as they were.
    const CListSelectionKeeper keeper(static_cast<IListItemsView&>(*m_colors));
    // The rows' beads are drawn in their colours' shapes, and a colour's picture is kept by its colour alone.
    m_colors->ClearImageList();
    m_colors->Fill(design.GetPart(m_model.GetPart()).m_palette, LIST_MODE_USED, &design);
}

void CCustomizeViewByMfgCodeDlg::ChooseShape(int shape) {
    if (!m_ready)
        return;
    // The model is given palette indices, not row numbers, and the list is rebuilt only if it
    // reports a change.
    if (m_model.ChooseShape(m_colors->GetSelectedIndices(), shape))
        ShowColors();
}

void CCustomizeViewByMfgCodeDlg::OnViewRButtonDown(const CBeadHit& hit) {
    // Clicks beside a bead, on a bead of another part or on a colour that isn't listed are
    // ignored. The null test has to come first, as the last test reads the bead's colour.
    if (hit.m_subCell == nullptr || hit.m_part != m_model.GetPart() ||
        m_colors->FindItemOfIndex(hit.m_subCell->m_colorIndex) < 0)
        return;
    const std::vector<int> selection =
        m_model.SelectOnRightClick(m_colors->GetSelectedIndices(), hit.m_subCell->m_colorIndex);
    // Selecting rows from code must not be taken for a choice of the user, so shape choices are
    // blocked meanwhile. The former value is put back instead of true, so that a click arriving
    // before the set-up is done or after closing doesn't unblock them.
    const bool ready = m_ready;
    m_ready = false;
    m_colors->SelectIndices(selection);
    // The clicked colour is selected once more on its own row and scrolled into view, whatever
    // selection the model made of it.
    const int item = m_colors->FindItemOfIndex(hit.m_subCell->m_colorIndex);
    m_colors->SelectItem(item);
    m_colors->EnsureVisible(item, false);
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
    case IDC_COLUMNS:
        m_colors->ChooseColumns();
        return TRUE;
    case IDC_FIND:
        ShowFindBeadDialog(GetColorListFinder(m_colors));
        return TRUE;
    case IDC_TRY:
        // OnInitDialog greys the button when the service is missing, and the pointer is tested
        // again at the moment of use. The window is given a copy made by the model and not the
        // design itself.
        if (IPictureImportServices* pictures = GetPictureImportServices())
            pictures->OpenDesignWindow(m_model.MakeTryCopy(), this);
        return TRUE;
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
    // Tested before the model's OnOK, because the same test in Close would come too late to keep
    // the model from running twice.
    if (m_closing)
        return;
    wxBusyCursor wait;
    Close(m_model.OnOK());
}

void CCustomizeViewByMfgCodeDlg::OnCancel() {
    // CloseToolWindow ends up here too, so a call that arrives while the window is closing must
    // not make the model cancel what OK has just kept.
    if (m_closing)
        return;
    m_model.OnCancel();
    Close(IDCANCEL);
}

void CCustomizeViewByMfgCodeDlg::Close(int result) {
    if (m_closing)
        return;
    // Both flags are set and the slot is cleared before the window goes, so that calls made during
    // its destruction find it closed. Nothing of the object is used after DestroyWindow. Only a
    // modal run has a caller waiting for the result.
    m_closing = true;
    m_ready = false;
    m_slot.Clear();
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(result);
}
