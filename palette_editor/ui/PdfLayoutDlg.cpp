/*
 * Lets the user set up the PDF export of a palette and then writes the PDF. The dialog works
 * directly on the export settings it is given: font, size, colour and target path change there as
 * soon as they are picked, while the text fields, margin and orientation are taken over at OK.
 * CreateControls has to run before OnInitDialog, which fills the controls and ties each list row
 * to the style with the same index. ExportPalettePdf owns the settings, loads them before the
 * dialog opens and saves them only after OK, so cancelling drops the edits with its local object.
 */
#include "palette_editor/ui/PdfLayoutDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/MyColorDialog.h"
#include "controls/ui/ResourceBitmaps.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/ListPainting.h"
#include "palette_editor/PdfGen.h"
#include "palette_editor/PdfLayoutRules.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "platform/FileNames.h"
#include "platform/Shell.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace tintarium {

namespace {
// In column order, since OnInitDialog uses the index as the column number; index 2, the size, is
// the one it aligns right.
constexpr UINT kColumnTitles[] = {IDS_LAYOUT_ELEMENT_COLUMN, IDS_LAYOUT_FONT_COLUMN, IDS_LAYOUT_SIZE_COLUMN,
                                  IDS_SWATCH_TITLE};
constexpr UINT kCommandChooseFile = CPdfLayoutDlg::IDC_CHOOSE_FILE;
} // namespace

// Only a reference to the settings is kept, so they must outlive the dialog, and the caller sees
// edits in them even before OK.
CPdfLayoutDlg::CPdfLayoutDlg(CPaletteExportData& data, wxWindow* parent) : CDialog(kTemplate, parent), m_data(data) {}

// Builds the window from top to bottom. Controls made by hand instead of through the layout helper
// are registered with AddDlgItem, because the other methods reach them by their id. The values put
// in here are placeholders that OnInitDialog replaces.
void CPdfLayoutDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = GetHostWindow();
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* texts = new wxFlexGridSizer(2, layout.DluY(3), layout.DluX(4));
    texts->AddGrowableCol(1);
    texts->Add(layout.Label(1100), 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(layout.Edit(IDC_HEADER, 200), 1, wxEXPAND);
    texts->Add(layout.Label(1101), 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(layout.Edit(IDC_FOOTER, 200), 1, wxEXPAND);
    content->Add(texts, 0, wxEXPAND);

    wxStaticBoxSizer* orientation = layout.BeginGroup(1102, wxHORIZONTAL);
    // Each orientation's picture beside its radio button.
    auto picture = [&](UINT id, UINT icon) -> wxObject* {
        auto* bitmap = new wxStaticBitmap(orientation->GetStaticBox(), wxID_ANY, LoadResourceIconBitmap(icon, 32));
        AddDlgItem(id, bitmap);
        return bitmap;
    };
    wxObject* portraitPicture = picture(IDC_PORTRAIT_PICTURE, 161);
    wxObject* portrait = layout.Radio(IDC_PORTRAIT, true);
    wxObject* landscapePicture = picture(IDC_LANDSCAPE_PICTURE, 162);
    wxObject* landscape = layout.Radio(IDC_LANDSCAPE, false);
    orientation->Add(layout.Line({portraitPicture, portrait, landscapePicture, landscape}));
    layout.EndGroup();
    auto* marginText = new wxStaticText(parent, wxID_ANY, wxASCII_STR("30"), wxDefaultPosition,
                                        wxSize(layout.DluX(20), -1), wxBORDER_SUNKEN | wxALIGN_RIGHT);
    AddDlgItem(IDC_MARGIN_TEXT, marginText);
    // A wxSpinButton shows only arrows, so the number stands in the static text beside it and the
    // spin handler has to rewrite that text on each step.
    m_margin = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    AddDlgItem(IDC_MARGIN, m_margin);
    m_margin->Bind(wxEVT_SPIN,
                   [this](wxSpinEvent&) { SetDlgItemText(IDC_MARGIN_TEXT, FormatString("%d", m_margin->GetValue())); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(orientation, 1, wxEXPAND);
    row->Add(layout.Line({layout.Label(216), marginText, m_margin}), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             layout.DluX(6));
    content->Add(row, 0, wxEXPAND | wxTOP, layout.DluY(4));

    wxStaticBoxSizer* fonts = layout.BeginGroup(1103);
    // The group's controls are the group box's children, as wx lays out a static box sizer.
    wxWindow* box = fonts->GetStaticBox();
    m_elements = new wxListCtrl(box, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(240), layout.DluY(62)),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    // The colour column is painted over the list's own rows: each row's whole cell in its element's colour.
    PaintOverListRows(*m_elements, [this](wxDC& dc, wxPoint offset, int scrollX) {
        // The widths are read again at every paint, so the colour cells follow a column the user
        // has dragged wider or narrower.
        std::vector<int> widths;
        for (int c = 0; c < m_elements->GetColumnCount(); ++c)
            widths.push_back(m_elements->GetColumnWidth(c));
        CLayoutList::ForEachColorCell(
            widths, CReportListRows(*m_elements), scrollX,
            [this](int item) -> std::optional<COLORREF> {
                // The item data is the style pointer set in OnInitDialog. A row that has none yet
                // gives no colour, and the null pointer is not read.
                const auto* style = reinterpret_cast<const CPdfTextStyle*>(m_elements->GetItemData(item));
                return style ? std::optional<COLORREF>(style->m_color) : std::nullopt;
            },
            FillListCells(dc, offset));
    });
    // Wide enough that the first column, a quarter of the list, holds the longest element name whole.
    int widestName = 0;
    for (int e = 0; e < CPaletteExportData::ElementCount; ++e)
        widestName = std::max(widestName, m_elements->GetTextExtent(platform::ToWx(GetLayoutElementName(e))).x);
    // Four times the widest name plus its padding, but at least 240 dialog units. If those units
    // come to 420 pixels and the name with padding takes 120, the list becomes 480 wide and its
    // first quarter is exactly 120.
    const int listWidth = std::max(layout.DluX(240), 4 * (widestName + layout.DluX(8)));
    m_elements->SetMinSize(wxSize(listWidth + layout.DluX(4), layout.DluY(62)));
    AddDlgItem(IDC_ELEMENTS, m_elements);
    m_elements->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { SelectRow(static_cast<int>(e.GetIndex())); });
    fonts->Add(m_elements, 1, wxEXPAND);
    auto* sizeText = new wxStaticText(box, wxID_ANY, wxASCII_STR("9"), wxDefaultPosition, wxSize(layout.DluX(20), -1),
                                      wxBORDER_SUNKEN | wxALIGN_RIGHT);
    AddDlgItem(IDC_SIZE_TEXT, sizeText);
    m_size = new wxSpinButton(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    AddDlgItem(IDC_SIZE, m_size);
    m_size->Bind(wxEVT_SPIN, [this](wxSpinEvent&) { SetSize(m_size->GetValue()); });
    m_color = new CColorSoftButton(box, IDC_COLOR, GetDialogText(IDC_COLOR).value_or(CString()));
    // A painted button has no size of its own to give the sizer.
    m_color->SetMinSize(wxSize(layout.DluX(50), layout.DluY(14)));
    AddDlgItem(IDC_COLOR, m_color);
    // Sends the click through OnCommand, so the colour choice is handled in the same switch as the
    // other controls.
    m_color->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCommand(IDC_COLOR, 0); });
    fonts->Add(layout.Line(
                   {layout.Label(1104), layout.DropList(IDC_FACE, 100), layout.Label(1105), sizeText, m_size, m_color}),
               0, wxTOP, layout.DluY(3));
    layout.EndGroup();
    content->Add(fonts, 1, wxEXPAND | wxTOP, layout.DluY(4));

    wxStaticBoxSizer* document = layout.BeginGroup(1106);
    auto* info = new wxFlexGridSizer(2, layout.DluY(2), layout.DluX(4));
    info->AddGrowableCol(1);
    // The first entry spells out std::pair to fix the element type; the two braced entries after
    // it could not be deduced by themselves.
    for (auto [label, edit] : {std::pair{1107u, IDC_CREATOR}, {1108u, IDC_AUTHOR}, {1109u, IDC_TITLE}}) {
        info->Add(layout.Label(label), 0, wxALIGN_CENTER_VERTICAL);
        info->Add(layout.Edit(edit, 160), 1, wxEXPAND);
    }
    document->Add(info, 0, wxEXPAND);
    layout.EndGroup();
    content->Add(document, 0, wxEXPAND | wxTOP, layout.DluY(4));

    wxStaticBoxSizer* file = layout.BeginGroup(1110, wxHORIZONTAL);
    // Read-only because the path is changed through ChooseFile; DoDataExchange does not read this
    // field back.
    file->Add(layout.Edit(IDC_TARGET, 180, wxTE_READONLY), 1, wxEXPAND);
    file->Add(layout.Button(IDC_CHOOSE_FILE), 0, wxLEFT, layout.DluX(4));
    layout.EndGroup();
    content->Add(file, 0, wxEXPAND | wxTOP, layout.DluY(4));
    auto* hint = layout.Label(IDC_HINT);
    hint->SetForegroundColour(wxColour(0, 0, 0xC0));
    content->Add(hint, 0, wxEXPAND | wxTOP, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT | wxTOP, layout.DluY(7));
    layout.Finish(content);
}

// Carries just the plain text fields. Element styles and the target path are written to m_data
// where they are chosen, and OnOK hands margin and orientation to AcceptLayout.
void CPdfLayoutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_HEADER, m_data.m_headerText);
    DDX_Text(pDX, IDC_FOOTER, m_data.m_footerText);
    DDX_Text(pDX, IDC_CREATOR, m_data.m_creator);
    DDX_Text(pDX, IDC_AUTHOR, m_data.m_author);
    DDX_Text(pDX, IDC_TITLE, m_data.m_title);
}

// The order matters: spin ranges come before their values, columns before rows, and all rows with
// their style pointers before one is selected, because SelectRow reads the font list, the size
// range and the styles.
BOOL CPdfLayoutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_margin->SetRange(0, 90);
    // Keeps the low 16 bits of the stored margin: 0x1001E, for instance, gives 30.
    m_margin->SetValue(m_data.m_margin & 0xFFFF);
    SetDlgItemText(IDC_MARGIN_TEXT, FormatString("%d", m_margin->GetValue()));
    m_size->SetRange(3, 32);
    for (const CString& name : GetPdfFontNames())
        AddListItem(IDC_FACE, name);
    // Gives the drop list a selection before SelectRow runs, since SelectRow passes the current
    // one on to FindLayoutFace.
    SetListCurSel(IDC_FACE, 0);
    const auto widths = GetLayoutColumnWidths(m_elements->GetClientSize().x);
    for (int c = 0; c < 4; ++c)
        m_elements->InsertColumn(c, platform::ToWx(LoadResString(kColumnTitles[c])),
                                 c == 2 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, widths[static_cast<size_t>(c)]);
    for (int e = 0; e < CPaletteExportData::ElementCount; ++e) {
        m_elements->InsertItem(e, platform::ToWx(GetLayoutElementName(e)));
        // The row keeps the address of its style, so m_elements must not be moved or resized while
        // the dialog is open. Rows must also stay in this order, because other methods use the row
        // number as the index.
        m_elements->SetItemPtrData(e, reinterpret_cast<wxUIntPtr>(&m_data.m_elements[static_cast<size_t>(e)]));
        RefreshRow(e);
    }
    // All five rows show without scrolling: the list grows to its last row, the window with it.
    wxRect last;
    if (m_elements->GetItemRect(CPaletteExportData::ElementCount - 1, last)) {
        // GetBottom is the last pixel inside the row, so one of the two added pixels turns it into
        // a height and the other is spare. With the bottom at 118 and a client height of 100, 20
        // pixels are missing.
        const int missing = last.GetBottom() + 2 - m_elements->GetClientSize().y;
        wxWindow* window = GetHostWindow();
        if (missing > 0 && window != nullptr && window->GetSizer() != nullptr) {
            m_elements->SetMinSize(m_elements->GetMinSize() + wxSize(0, missing));
            // Refits the window to the list's new minimum size and makes that the smallest size of
            // the window too.
            window->GetSizer()->SetSizeHints(window);
            window->Layout();
        }
    }
    // The remembered row may lie outside the list, so it is brought into range before it is used
    // as an index.
    const int row = std::clamp(GetRememberedLayoutRow(), 0, CPaletteExportData::ElementCount - 1);
    m_elements->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_elements->EnsureVisible(row);
    // Called directly so that the controls are filled whether or not the selection above raised
    // its event; a second call for the same row just writes the same values.
    SelectRow(row);
    // The page orientation is read from the colour table's style alone; any nonzero value means
    // landscape.
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                     m_data.m_elements[CPaletteExportData::ColorTable].m_orientation != 0 ? IDC_LANDSCAPE
                                                                                          : IDC_PORTRAIT);
    SetIcon(153);
    SetDlgItemText(IDC_TARGET, m_data.m_targetPath);
    return TRUE;
}

// Returns null before the list exists and when no row is selected, so callers must check. The list
// allows a single selection, so the first selected row is the only one.
CPdfTextStyle* CPdfLayoutDlg::SelectedElement() {
    const long row = m_elements ? m_elements->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    return row < 0 || row >= CPaletteExportData::ElementCount ? nullptr : &m_data.m_elements[static_cast<size_t>(row)];
}

// Rewrites the font and size cells from the style; the name in column 0 never changes. The row is
// not checked here and must be a valid element index.
void CPdfLayoutDlg::RefreshRow(int row) {
    const CPdfTextStyle& style = m_data.m_elements[static_cast<size_t>(row)];
    m_elements->SetItem(row, 1, platform::ToWx(GetLayoutFaceText(style)));
    m_elements->SetItem(row, 2, platform::ToWx(GetLayoutSizeText(style)));
    // The colour column shows the element's colour when the list paints again.
    ListRowsWindow(*m_elements)->Refresh();
}

// Loads the row's style into the font, size and colour controls. The row is remembered at once, so
// the next opening starts on it even after Cancel. An index outside the elements changes nothing.
void CPdfLayoutDlg::SelectRow(int row) {
    if (row < 0 || row >= CPaletteExportData::ElementCount)
        return;
    SetRememberedLayoutRow(row);
    const CPdfTextStyle& style = m_data.m_elements[static_cast<size_t>(row)];
    SetListCurSel(IDC_FACE, FindLayoutFace(style.m_face, GetListCurSel(IDC_FACE)));
    m_size->SetValue(style.m_size);
    SetDlgItemText(IDC_SIZE_TEXT, GetLayoutSizeText(style));
    m_color->SetColor(style.m_color);
}

// The index counts in GetPdfFontNames, the order in which OnInitDialog filled the drop list, so
// that list must not be sorted or filtered separately.
void CPdfLayoutDlg::ChooseFace(int index) {
    CPdfTextStyle* style = SelectedElement();
    const auto& names = GetPdfFontNames();
    if (!style || index < 0 || index >= static_cast<int>(names.size()))
        return;
    style->m_face = names[static_cast<size_t>(index)];
    // The distance from the first style is the row number: a pointer to the third style gives 2.
    RefreshRow(static_cast<int>(style - m_data.m_elements.data()));
}

// Called on each spin step. Stores the size in the selected element, then updates both places that
// show it, the text beside the arrows and the list cell.
void CPdfLayoutDlg::SetSize(int size) {
    CPdfTextStyle* style = SelectedElement();
    if (!style)
        return;
    style->m_size = size;
    SetDlgItemText(IDC_SIZE_TEXT, GetLayoutSizeText(*style));
    RefreshRow(static_cast<int>(style - m_data.m_elements.data()));
}

// Opens a save dialog that starts from the current path and asks before an existing file is
// chosen. Cancelling leaves the path as it was.
void CPdfLayoutDlg::ChooseFile() {
    CFileDialog dialog(FALSE, ".pdf", m_data.m_targetPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                       LoadResString(IDS_PALETTE_PDF_FILTER), GetHostWindow());
    dialog.SetTitle(LoadResString(IDS_EXPORT_PALETTE_PDF_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    m_data.m_targetPath = dialog.GetPathName();
    SetDlgItemText(IDC_TARGET, m_data.m_targetPath);
}

BOOL CPdfLayoutDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    // The notification code is not looked at; reading the selection again is harmless, since an
    // unchanged choice stores the same name.
    case IDC_FACE:
        ChooseFace(GetListCurSel(IDC_FACE));
        return TRUE;
    case IDC_COLOR:
        if (CPdfTextStyle* style = SelectedElement()) {
            CMyColorDialog dialog(style->m_color, GetHostWindow(), CString());
            if (dialog.DoModal() == IDOK) {
                style->m_color = dialog.GetColor();
                m_color->SetColor(style->m_color);
                RefreshRow(static_cast<int>(style - m_data.m_elements.data()));
            }
        }
        return TRUE;
    case IDC_CHOOSE_FILE:
        ChooseFile();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CPdfLayoutDlg::OnOK() {
    // Must come before AcceptLayout, which would otherwise judge the settings with the old header,
    // footer and document texts.
    if (!UpdateData(TRUE))
        return;
    const CLayoutOk ok = AcceptLayout(m_data, m_margin->GetValue(), IsDlgButtonChecked(IDC_PORTRAIT) != 0);
    // A refusal with its own text leaves the user in the dialog to correct the input. One without
    // it shows the other message and then leads to the file choice. In both cases the dialog stays
    // open and OK has to be pressed again.
    if (!ok.accepted && !ok.refusalText.empty()) {
        EditorMessageBox(ok.refusalText, MB_ICONSTOP);
        return;
    }
    if (!ok.accepted) {
        EditorMessageBox(ok.refusal, MB_ICONSTOP);
        // The file choice opens next, as if its button had been pressed.
        CallAfter([this] { OnCommand(kCommandChooseFile, 0); });
        return;
    }
    EndDialog(IDOK);
}

void ExportPalettePdf(CPaletteWork& work, CColorListCtrl& list, wxWindow* parent) {
    CPaletteExportData data;
    data.Load();
    CPdfLayoutDlg dialog(data, parent);
    if (dialog.DoModal() != IDOK)
        return;
    wxBusyCursor wait;
    // Saved before the PDF is generated, so the user's settings are kept even if the export fails.
    data.Save();
    list.StoreColumnWidths();
    CPdfGen gen(work.GetList(), data, platform::GetFileTitle(work.GetPath()));
    if (gen.Export(data.m_targetPath)) {
        // The table is written either way; without a program for it the user hears where it is, also when the
        // desktop's opener takes longer than the wait to give up.
        const auto tell = [path = data.m_targetPath](platform::Shell::Result result) {
            if (result == platform::Shell::Result::NoProgram)
                EditorMessageBox(FormatString(LoadResString(IDS_NO_PDF_VIEWER).c_str(), path.c_str()),
                                 MB_ICONEXCLAMATION);
        };
        // The same handler serves both ways of answering: it gets the result returned here and is
        // also passed along for a later one.
        tell(platform::Shell::Open(data.m_targetPath, platform::Shell::kOpenWait, tell));
        return;
    }
    // Reached only when Export failed; the message is built from the generator's error number and
    // text.
    EditorMessageBox(FormatPdfExportError(gen.GetErrorNumber(), gen.GetErrorText()), MB_ICONSTOP);
}

} // namespace tintarium
