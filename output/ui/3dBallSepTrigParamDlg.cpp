/*
 * Shows a row of controls for each triangle of the ball, with settings for the triangle pictures
 * and the names on them, and keeps the answers in the design's m_3dBallBlock. CreateControls
 * builds the window, OnInitDialog fills it from the record, OnCommand reacts to the user and OnOK
 * writes the controls back and checks the result. Colour, font and the reset to defaults change
 * the record at once, while the check boxes, names and numbers wait for OnOK. The rows are placed
 * by measured control sizes, once when built and again when the window is shown.
 */
#include "output/ui/3dBallSepTrigParamDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/FontChooser.h"
#include "controls/ui/MyColorDialog.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "output/ImageSizeCheck.h"
#include "output/PdfText.h"
#include "output/PictureExportRules.h"
#include "output/StarPdfParamRules.h"
#include "platform/DataExchangeRules.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The record keeps a size as index + 1, so code 2 means 50 percent, and 0 is left free to mean no
// picture.
constexpr int kPercents[] = {100, 50, 30, 20};

// A height of 14 pixels, with a width of 0 leaving the proportions to the font.
wxFont RowFont() {
    return wxFont(wxFontInfo(wxSize(0, 14)).FaceName(wxASCII_STR("Tahoma")));
}

// A group at least as wide as its caption and the box's corners.
void FitGroupToCaption(wxStaticBoxSizer* group, int corners) {
    wxStaticBox* box = group->GetStaticBox();
    // A height of -1 sets no minimum, so the group's contents decide how tall it is.
    group->SetMinSize(wxSize(box->GetTextExtent(box->GetLabel()).x + corners, -1));
}

} // namespace

// Keeps a bare pointer to the design and edits through it, so the design must outlive the window.
C3dBallSepTrigParamDlg::C3dBallSepTrigParamDlg(CPattern* design, CDoublePoint pictureSize, CDoublePoint beadSize,
                                               wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_pictureSize(pictureSize), m_beadSize(beadSize) {}

C3dBallSepTrigParamDlg::~C3dBallSepTrigParamDlg() = default;

// Controls made between BeginGroup and EndGroup belong to that group, so each group has to be
// closed before the next one begins.
void C3dBallSepTrigParamDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);

    // The rows stand at fixed places in a frame of their own.
    auto* rows = new wxPanel(GetHostWindow(), wxID_ANY);
    // Filled before it joins the sizer: the rows stand at absolute places, and the minimum size
    // that PlaceRows sets on this panel is what the sizer reserves for them.
    CreateRows(rows);
    content->Add(rows, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Button(IDC_CLEAR_ALL, 60), layout.Button(IDC_CHECK_ALL, 60)}), 0, wxBOTTOM,
                 layout.DluY(4));

    // Side by side, each group at least as wide as its caption: the window has more room across than down.
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* picture = layout.BeginGroup(IDC_PICTURE_GROUP);
    picture->Add(layout.Line({layout.Check(IDC_PICTURE), layout.Check(IDC_SYMBOLS)}));
    picture->Add(layout.Line({layout.Label(3001), layout.DropList(IDC_SIZE, 110)}), 0, wxTOP, layout.DluY(4));
    wxStaticText* pixels = layout.Label(IDC_PIXELS);
    pixels->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    picture->Add(pixels, 0, wxTOP | wxEXPAND, layout.DluY(4));
    picture->Add(layout.Line({layout.Label(IDC_DPI_LABEL), layout.Edit(IDC_DPI, 40)}), 0, wxTOP, layout.DluY(4));
    layout.EndGroup();
    FitGroupToCaption(picture, layout.DluX(12));
    groups->Add(picture, 1, wxEXPAND | wxRIGHT, layout.DluX(4));

    wxStaticBoxSizer* names = layout.BeginGroup(IDC_NAMES_GROUP);
    // The layout helper is not used for this button, so it gets the group's box as its parent by
    // hand and is registered with AddDlgItem; otherwise the GetDlgItem calls that recolour it
    // later could not find it.
    auto* color =
        new CColorSoftButton(names->GetStaticBox(), static_cast<int>(IDC_COLOR), GetDialogText(IDC_COLOR).value_or(""));
    color->SetMinSize(wxSize(layout.DluX(50), layout.DluY(14)));
    AddDlgItem(IDC_COLOR, color);
    names->Add(layout.Line({layout.Check(IDC_NAMES), color, layout.Button(IDC_FONT, 50)}));
    // Starts blank; OnInitDialog puts the font's face name here, and the font button replaces it.
    auto* face = new wxStaticText(names->GetStaticBox(), wxID_ANY, wxString());
    face->SetFont(RowFont());
    face->SetForegroundColour(wxColour(0x00, 0x00, 0xC0));
    AddDlgItem(IDC_FACE, face);
    names->Add(face, 0, wxTOP | wxEXPAND, layout.DluY(4));
    names->Add(layout.Line({layout.Label(3002), layout.Edit(IDC_HEIGHT, 30)}), 0, wxTOP, layout.DluY(4));
    layout.EndGroup();
    FitGroupToCaption(names, layout.DluX(12));
    groups->Add(names, 1, wxEXPAND);
    content->Add(groups, 0, wxEXPAND | wxBOTTOM, layout.DluY(7));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(layout.Button(IDC_DEFAULTS, 60));
    buttons->AddStretchSpacer();
    buttons->Add(layout.ButtonRow({IDOK, IDCANCEL}));
    content->Add(buttons, 0, wxEXPAND);
    layout.Finish(content);
}

// The rows keep the template's arrangement (five groups to a row, the lower two rows shifted right), each group
// grown to GTK's sizes of its check box, label and edit: at the template's pixel sizes they overlap and cut.
void C3dBallSepTrigParamDlg::CreateRows(wxWindow* parent) {
    // PlaceRows works on this panel later, also from the show event, so it is kept before any
    // control is made.
    m_rows = parent;
    const wxFont font = RowFont();
    const CString triangle = LoadResString(IDS_BALL_TRIANGLE);
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        // Faces count from 0 in the record and from 1 on the screen: index 0 is captioned with 1.
        auto* box = new wxStaticBox(parent, wxID_ANY, platform::ToWx(PdfFormat("%s %d", triangle.c_str(), i + 1)));
        box->SetFont(font);
        // Each kind of row control has a base id, and the face index is added to it, so the check
        // box of face 7 is 4207. The bases lie 100 apart, which keeps the ranges separate as long
        // as there are no more than 100 faces.
        AddDlgItem(static_cast<UINT>(IDC_ROW_GROUP_FIRST + i), box);
        auto* check = new wxCheckBox(parent, wxID_ANY, platform::ToWx(LoadResString(IDS_BALL_OUTPUT)));
        check->SetFont(font);
        AddDlgItem(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i), check);
        auto* label = new wxStaticText(parent, wxID_ANY, platform::ToWx(LoadResString(IDS_BALL_NAME)));
        label->SetFont(font);
        AddDlgItem(static_cast<UINT>(IDC_ROW_LABEL_FIRST + i), label);
        auto* name =
            new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxHSCROLL);
        name->SetFont(font);
        AddDlgItem(static_cast<UINT>(IDC_ROW_NAME_FIRST + i), name);
    }
    // The frame round all rows.
    m_rowsFrame = new wxStaticBox(parent, wxID_ANY, wxString());
    // Needs all row controls and the frame to exist already, as it uses them without testing for
    // null.
    PlaceRows();
    // GTK settles a control's size once the window is shown: the rows are placed again then.
    GetHostWindow()->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // The window grows only if the second placing changed the panel's size. Skip passes the
        // event on, so other handlers of the show event still run.
        if (event.IsShown() && PlaceRows())
            platform::GrowToControls(GetHostWindow());
        event.Skip();
    });
}

// Takes the gaps and the sideways shift from the template's rectangles, measures the controls for
// one common cell size, then sets out the faces five to a row. Rectangles 0, 1, 5 and 10 are
// enough for that: the right neighbour gives the column gap, the one below the row gap, and the
// first of the third row the shift.
bool C3dBallSepTrigParamDlg::PlaceRows() {
    const CRect first = PictureExportRules::TriangleGroupRect(0);
    const CRect next = PictureExportRules::TriangleGroupRect(1), below = PictureExportRules::TriangleGroupRect(5);
    const CRect shifted = PictureExportRules::TriangleGroupRect(10);
    const int gapX = next.left - first.right, gapY = below.top - first.bottom;
    const int shift = shifted.left - first.left;
    constexpr int kInner = 4;
    // One size for every group: the largest any of them needs.
    wxSize check, label, name(60, 0);
    // Starting from the template's width means a group can grow but never gets narrower than the
    // template has it.
    int captionTop = 0, width = first.Width();
    // Drops the cached best sizes, or a second call would measure what the first one saw. The loop
    // runs over the whole id span from the first box to the last label, and ids between the ranges
    // have no control and are skipped.
    for (UINT id = IDC_ROW_GROUP_FIRST; id < IDC_ROW_LABEL_FIRST + C3dBallBlock::kFaces; ++id)
        if (wxWindow* control = GetDlgItem(id))
            control->InvalidateBestSize();
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        auto* box = dynamic_cast<wxStaticBox*>(GetDlgItem(static_cast<UINT>(IDC_ROW_GROUP_FIRST + i)));
        int top = 0, side = 0;
        // The top border is the room the caption takes; the check box has to start below it.
        box->GetBordersForSizer(&top, &side);
        captionTop = std::max(captionTop, top);
        width = std::max(width, box->GetBestSize().x);
        check.IncTo(GetDlgItem(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i))->GetBestSize());
        label.IncTo(GetDlgItem(static_cast<UINT>(IDC_ROW_LABEL_FIRST + i))->GetBestSize());
        // Only the height of the edit is measured; its width stays at 60.
        name.IncTo(wxSize(60, GetDlgItem(static_cast<UINT>(IDC_ROW_NAME_FIRST + i))->GetBestSize().y));
    }
    // The widest of caption, check box line and name line wins. With a check box of 80 and a label
    // of 40 the lines need 4 + 80 + 4 = 88 and 4 + 40 + 4 + 60 + 4 = 112, so the width is at least
    // 112.
    width = std::max({width, kInner + check.x + kInner, kInner + label.x + kInner + name.x + kInner});
    const int height = captionTop + check.y + 2 + name.y + kInner + 2;
    CRect extent(0, 0, 0, 0);
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        // Face 12 lands in row 2, column 2.
        const int row = i / 5, column = i % 5;
        // Rows 2 and 3 are shifted, and the shift grows with the groups so the pattern keeps its
        // proportions: a shift of 30 becomes 45 when the width goes from 80 to 120. Multiplying
        // before dividing keeps the integer division from losing the ratio.
        const int x = first.left + (width + gapX) * column + (row == 2 || row == 3 ? shift * width / first.Width() : 0);
        const int y = first.top + (height + gapY) * row;
        GetDlgItem(static_cast<UINT>(IDC_ROW_GROUP_FIRST + i))->SetSize(x, y, width, height);
        GetDlgItem(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i))->SetSize(x + kInner, y + captionTop, check.x, check.y);
        const int nameTop = y + captionTop + check.y + 2;
        // The label is centred on the height of the edit beside it.
        GetDlgItem(static_cast<UINT>(IDC_ROW_LABEL_FIRST + i))
            ->SetSize(x + kInner, nameTop + (name.y - label.y) / 2, label.x, label.y);
        GetDlgItem(static_cast<UINT>(IDC_ROW_NAME_FIRST + i))
            ->SetSize(x + kInner + label.x + kInner, nameTop, name.x, name.y);
        extent.right = std::max(extent.right, x + width);
        extent.bottom = std::max(extent.bottom, y + height);
    }
    // The frame stops 2 pixels short of the panel on the left, right and bottom; the panel repeats
    // the first group's left margin on its right side.
    m_rowsFrame->SetSize(2, 0, extent.right + first.left - 4, extent.bottom + 10);
    const wxSize size(extent.right + first.left, extent.bottom + 12);
    // Compared before the new minimum is set, since the show handler relies on the answer to
    // decide whether the window must grow.
    const bool changed = m_rows->GetMinSize() != size;
    m_rows->SetMinSize(size);
    m_rows->InvalidateBestSize();
    return changed;
}

BOOL C3dBallSepTrigParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    C3dBallBlock& block = m_design->m_3dBallBlock;
    SetDlgItemText(IDC_FACE, block.m_idFont.lfFaceName);
    SetDlgItemText(IDC_HEIGHT, std::to_string(block.m_idHeight));
    // The opening resolution is worked out from the stored one and the picture size, and goes into
    // the record right away, so the edit and the record agree from the start.
    block.m_resolution =
        PictureExportRules::OpeningTriangleResolution(block.m_resolution, m_pictureSize.x, m_pictureSize.y);
    SetDlgItemText(IDC_DPI, std::to_string(block.m_resolution));
    for (int i = 0; i < 4; ++i) {
        const int item = AddListItem(IDC_SIZE, PdfFormat(LoadResString(IDS_SIZE_LIST_ITEM).c_str(), kPercents[i]));
        // The size code is stored with the list item, so reading and choosing an entry doesn't
        // depend on its position.
        SetListItemData(IDC_SIZE, item, static_cast<ULONG_PTR>(i + 1));
    }
    ShowPictureChoice();
    CheckDlgButton(IDC_PICTURE, block.m_pictureSizeCode != 0 ? 1 : 0);
    CheckDlgButton(IDC_SYMBOLS, block.m_colorSymbols != 0 ? 1 : 0);
    CheckDlgButton(IDC_NAMES, block.m_idAsText != 0 ? 1 : 0);
    // Reads the check boxes, so it has to come after they are set.
    UpdateEnables();
    RefreshFromData();
    // Until here, a change of the resolution edit, such as filling it above, must not refresh the
    // size text, because its template is not read yet.
    m_initialized = true;
    // The label's own text serves as the template and has to be saved before the first
    // UpdateSizeText overwrites it.
    m_sizeTemplate = GetDialogText(IDC_PIXELS).value_or("");
    UpdateSizeText();
    platform::FitDropListsToItems(GetHostWindow());
    return TRUE;
}

void C3dBallSepTrigParamDlg::ShowPictureChoice() {
    // A code without an entry, such as 0 for no picture, leaves the first one selected, so ticking
    // the picture box starts from 100 percent.
    int selected = 0;
    for (int i = 0; i < GetListCount(IDC_SIZE); ++i)
        if (static_cast<int>(GetListItemData(IDC_SIZE, i)) == m_design->m_3dBallBlock.m_pictureSizeCode)
            selected = i;
    SetListCurSel(IDC_SIZE, selected);
}

// The rows, the colour and the font from the record.
void C3dBallSepTrigParamDlg::RefreshFromData() {
    // Covers just what both opening and the defaults button need to show again; the callers handle
    // the picture choice and the enabling themselves.
    const C3dBallBlock& block = m_design->m_3dBallBlock;
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        const C3dBallBlock::Triangle& t = block.m_triangles[static_cast<size_t>(i)];
        CheckDlgButton(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i), t.selected != 0 ? 1 : 0);
        SetDlgItemText(static_cast<UINT>(IDC_ROW_NAME_FIRST + i), t.id);
    }
    if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
        color->SetColor(block.m_idColor);
    SetDlgItemText(IDC_FACE, block.m_idFont.lfFaceName);
    SetDlgItemText(IDC_HEIGHT, std::to_string(block.m_idHeight));
}

// The controls follow the two check boxes on the screen and not the record, which may still hold
// older values until OnOK.
void C3dBallSepTrigParamDlg::UpdateEnables() {
    const bool picture = IsDlgButtonChecked(IDC_PICTURE) != 0;
    for (UINT id : {IDC_SIZE, IDC_SYMBOLS, IDC_DPI})
        EnableDlgItem(id, picture);
    const bool names = IsDlgButtonChecked(IDC_NAMES) != 0;
    for (UINT id : {IDC_COLOR, IDC_FONT, IDC_HEIGHT})
        EnableDlgItem(id, names);
}

long long C3dBallSepTrigParamDlg::TypedResolution() const {
    // Text that is not a number counts as 0. The limits are applied in OnOK and not here, so the
    // size text follows what is typed.
    return platform::ParseDdxLong(GetDlgItemText(IDC_DPI)).value_or(0);
}

CSize C3dBallSepTrigParamDlg::GetPicturePixelSize() const {
    // Dots per inch times inches, each side rounded to the nearest pixel: 300 at 1.25 inches gives
    // 375.
    const double r = static_cast<double>(TypedResolution());
    return CSize(static_cast<LONG>(std::lround(r * m_pictureSize.x)),
                 static_cast<LONG>(std::lround(r * m_pictureSize.y)));
}

void C3dBallSepTrigParamDlg::UpdateSizeText() {
    // Fills the saved template anew each time, because the label holds a finished text after the
    // first call.
    SetDlgItemText(IDC_PIXELS, CStarPdfParamRules::PixelText(m_sizeTemplate, TypedResolution(), true, m_pictureSize.x,
                                                             m_pictureSize.y, m_beadSize.x, m_beadSize.y));
}

BOOL C3dBallSepTrigParamDlg::OnCommand(UINT id, UINT code) {
    C3dBallBlock& block = m_design->m_3dBallBlock;
    if ((id == IDC_CLEAR_ALL || id == IDC_CHECK_ALL) && code == BN_CLICKED) {
        // Changes the boxes alone; the record takes them over in OnOK.
        for (int i = 0; i < C3dBallBlock::kFaces; ++i)
            CheckDlgButton(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i), id == IDC_CHECK_ALL ? 1 : 0);
        return TRUE;
    }
    if ((id == IDC_PICTURE || id == IDC_NAMES) && code == BN_CLICKED) {
        UpdateEnables();
        return TRUE;
    }
    if (id == IDC_COLOR && code == BN_CLICKED) {
        // The chosen colour goes into the record at once and doesn't wait for OnOK; the button is
        // then repainted to match.
        CMyColorDialog dialog(block.m_idColor, GetHostWindow(), "");
        if (dialog.DoModal() == IDOK) {
            block.m_idColor = dialog.GetColor();
            if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
                color->SetColor(block.m_idColor);
        }
        return TRUE;
    }
    if (id == IDC_FONT && code == BN_CLICKED) {
        // The chooser is given the record's own font, so the face name can be read back from there
        // once it is accepted.
        CFontChooser chooser(&block.m_idFont, 0, GetHostWindow());
        if (chooser.DoModal())
            SetDlgItemText(IDC_FACE, block.m_idFont.lfFaceName);
        return TRUE;
    }
    if (id == IDC_DEFAULTS && code == BN_CLICKED) {
        // Resets the whole record, and the window then catches up. Since some boxes keep what they
        // show, OnOK will write those values over the reset ones. UpdateEnables comes last because
        // it reads the picture box set just before.
        block.Reset();
        // The resolution, symbols and names-as-text boxes keep what they show.
        RefreshFromData();
        ShowPictureChoice();
        CheckDlgButton(IDC_PICTURE, block.m_pictureSizeCode != 0 ? 1 : 0);
        UpdateEnables();
        return TRUE;
    }
    // The base class sees the command first, then the size text follows any notice from the
    // resolution edit; the base class's answer is returned unchanged.
    const BOOL handled = CDialog::OnCommand(id, code);
    if (id == IDC_DPI && m_initialized)
        UpdateSizeText();
    return handled;
}

void C3dBallSepTrigParamDlg::OnOK() {
    // The record is written before the checks, since AcceptTriangles judges the record itself. If
    // a check fails, the window stays open with the new values already stored, and the next OK
    // writes them again.
    C3dBallBlock& block = m_design->m_3dBallBlock;
    // A height that can't be read keeps the stored one.
    block.m_idHeight =
        static_cast<int32_t>(platform::ParseDdxLong(GetDlgItemText(IDC_HEIGHT)).value_or(block.m_idHeight));
    for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
        C3dBallBlock::Triangle& t = block.m_triangles[static_cast<size_t>(i)];
        t.selected = IsDlgButtonChecked(static_cast<UINT>(IDC_ROW_CHECK_FIRST + i)) != 0 ? 1 : 0;
        t.id = GetDlgItemText(static_cast<UINT>(IDC_ROW_NAME_FIRST + i));
    }
    block.m_colorSymbols = IsDlgButtonChecked(IDC_SYMBOLS) != 0 ? 1 : 0;
    block.m_idAsText = IsDlgButtonChecked(IDC_NAMES) != 0 ? 1 : 0;
    // The edit takes 2..70000; the record keeps what it can.
    block.m_resolution = static_cast<int32_t>(std::clamp<long long>(TypedResolution(), 2, 70000));
    // No selection gives -1, which is treated like an unticked picture box and stored as code 0;
    // otherwise the item's own code is stored, such as 2 for 50 percent.
    const int size = GetListCurSel(IDC_SIZE);
    block.m_pictureSizeCode =
        IsDlgButtonChecked(IDC_PICTURE) != 0 && size >= 0 ? static_cast<int32_t>(GetListItemData(IDC_SIZE, size)) : 0;
    const CSize pixels = GetPicturePixelSize();
    CImageSizeCheck check;
    check.SetSize(&pixels);
    // Any result but 0 means the size was not accepted; the focus goes to the resolution, the
    // number that decides the pixel count.
    if (check.CheckSize(GetHostWindow()) != 0) {
        if (wxWindow* edit = GetDlgItem(IDC_DPI))
            edit->SetFocus();
        return;
    }
    // The answer is the id of the message to show, with 0 for an accepted record.
    if (const UINT message = PictureExportRules::AcceptTriangles(block); message != 0) {
        MessageBoxById(message, MB_ICONERROR);
        return;
    }
    // Reached only when both checks pass; this is what closes the window.
    CDialog::OnOK();
}

// Blocks until the window closes and returns its result code. A design without parts has no bead
// to measure, so the bead size keeps its default value there.
int Run3dBallSepTrigParamDlg(CPattern& design, wxWindow* parent) {
    CDoublePoint bead;
    if (design.HasParts())
        bead = CDoublePoint(design.GetPart(0).m_beadWidth, design.GetPart(0).m_beadHeight);
    C3dBallSepTrigParamDlg dialog(&design, design.GetAreaRatio(), bead, parent);
    return dialog.DoModal();
}
