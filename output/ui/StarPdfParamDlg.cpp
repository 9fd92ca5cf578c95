/*
 * Lets the user choose the rays and the picture options for a star design's PDF and puts the
 * choice into the design's star record. OnInitDialog builds the star's piece once to learn its
 * physical size and bead size; the pixel text and the size check on OK both rest on those numbers.
 * CStarPdfParamRules holds the decisions, while the dialog moves values between controls, record
 * and rules. ExplainOversize, when wanted, has to be called before the controls are created, since
 * its note is built with them.
 */
#include "output/ui/StarPdfParamDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/MyColorDialog.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "output/ImageSizeCheck.h"
#include "output/PdfText.h"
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

CStarPdfParamDlg::CStarPdfParamDlg(CPattern& design, wxWindow* parent) : CDialog(IDD, parent), m_design(design) {
    m_doubleStar = design.IsDoubleStar();
    // A design that is no star gets zero rays, which turns the loops over the ray boxes into
    // no-ops.
    if (!design.IsAnyStar(&m_rays))
        m_rays = 0;
}

void CStarPdfParamDlg::ExplainOversize(int dpi, const CSize& pixels, int maxSide) {
    CString width, height, limit;
    // Negative sizes are raised to 0 before the cast, since -1 as a DWORD would read 4294967295.
    FormatGroupedNumberTo(width, static_cast<DWORD>(std::max<LONG>(pixels.cx, 0)), ' ');
    FormatGroupedNumberTo(height, static_cast<DWORD>(std::max<LONG>(pixels.cy, 0)), ' ');
    FormatGroupedNumberTo(limit, static_cast<DWORD>(std::max(maxSide, 0)), ' ');
    // The dialog's own text for this label is the format string. It must take an integer and then
    // three strings, in the order resolution, width, height, limit; a translation has to keep that
    // order.
    m_oversize = PdfFormat(GetDialogText(IDC_OVERSIZE).value_or(CString()).c_str(), dpi, width.c_str(), height.c_str(),
                           limit.c_str());
}

void CStarPdfParamDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Empty unless ExplainOversize has been called, and then the dialog has no note at all.
    if (!m_oversize.empty()) {
        wxStaticText* note = layout.Label(IDC_OVERSIZE);
        note->SetLabel(platform::ToWx(m_oversize));
        note->SetForegroundColour(wxColour(0xC0, 0x40, 0x00));
        note->Wrap(layout.DluX(260));
        content->Add(note, 0, wxBOTTOM | wxEXPAND, layout.DluY(6));
    }

    wxStaticBoxSizer* rays = layout.BeginGroup(IDC_RAYS_GROUP);
    // The ray boxes stand at fixed places, eight to a row.
    auto* panel = new wxPanel(rays->GetStaticBox(), wxID_ANY);
    const wxFont font(wxFontInfo(11).FaceName(wxASCII_STR("Arial")));
    CRect extent(0, 0, 0, 0);
    for (int i = 0; i < m_rays; ++i) {
        const CRect r = CStarPdfParamRules::RayBoxRect(i);
        // The box takes the toolkit's own size from the ray's corner: narrower ones cut the mark.
        auto* box = new wxCheckBox(panel, wxID_ANY, wxString::Format(wxASCII_STR("%d"), i + 1), wxPoint(r.left, r.top));
        box->SetFont(font);
        // Ray ids run on from IDC_STAR_RAY_FIRST, so ray 1 has offset 0 and ray 8 offset 7.
        // Opening, ticking all and OK find the boxes by this sum.
        AddDlgItem(static_cast<UINT>(IDC_STAR_RAY_FIRST + i), box);
        extent.right = std::max(extent.right, r.left + box->GetBestSize().x);
        extent.bottom = std::max(extent.bottom, r.top + box->GetBestSize().y);
    }
    // The boxes are placed by hand and no sizer measures them, so the panel is told its size: the
    // farthest right and bottom edges plus a small margin.
    panel->SetMinSize(wxSize(extent.right + 12, extent.bottom + 4));
    rays->Add(panel, 0, wxEXPAND);
    rays->Add(layout.Line({layout.Button(IDC_CHECK_ALL, 60), layout.Button(IDC_CLEAR_ALL, 60)}), 0, wxTOP,
              layout.DluY(4));
    layout.EndGroup();
    content->Add(rays, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    wxStaticBoxSizer* picture = layout.BeginGroup(IDC_PICTURE_GROUP);
    picture->Add(
        layout.Line({layout.Check(IDC_PICTURE), layout.Label(IDC_SIZE_LABEL), layout.DropList(IDC_SIZE, 110)}));
    picture->Add(layout.Line({layout.Check(IDC_SYMBOLS), layout.Check(IDC_ARROW)}), 0, wxTOP, layout.DluY(4));
    auto* color = new CColorSoftButton(picture->GetStaticBox(), static_cast<int>(IDC_COLOR),
                                       GetDialogText(IDC_COLOR).value_or(""));
    color->SetMinSize(wxSize(layout.DluX(50), layout.DluY(14)));
    // Created outside the layout helper, so it is registered here for GetDlgItem and EnableDlgItem
    // to find it.
    AddDlgItem(IDC_COLOR, color);
    picture->Add(layout.Line({layout.Label(IDC_DPI_LABEL), layout.Edit(IDC_DPI, 40), color}), 0, wxTOP, layout.DluY(4));
    picture->Add(layout.Label(IDC_PIXELS), 0, wxTOP | wxEXPAND, layout.DluY(4));
    picture->Add(layout.Line({layout.Label(IDC_LINES_LABEL), layout.DropList(IDC_LINES, 70)}), 0, wxTOP,
                 layout.DluY(4));
    layout.EndGroup();
    // Its caption is longer than its lines: the box is at least as wide as the caption and its corner.
    wxStaticBox* pictureBox = picture->GetStaticBox();
    picture->SetMinSize(wxSize(pictureBox->GetTextExtent(pictureBox->GetLabel()).x + layout.DluX(12), -1));
    content->Add(picture, 0, wxEXPAND | wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CStarPdfParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CStarRecord& record = m_design.m_starRecord;
    // Must hold at least m_rays entries, as the loop below indexes it by ray.
    const std::vector<bool> ticked = CStarPdfParamRules::OpeningRays(record, m_rays);
    for (int i = 0; i < m_rays; ++i)
        CheckDlgButton(static_cast<UINT>(IDC_STAR_RAY_FIRST + i), ticked[static_cast<size_t>(i)] ? 1 : 0);

    CPattern piece;
    int rings = 0;
    // The piece is a temporary: its sizes are copied to members and it goes away with this
    // function. A design without parts is not built at all.
    m_built = m_design.HasParts() && (m_doubleStar ? m_design.MakeDoubleStarPiece(piece, record.m_orientation)
                                                   : m_design.MakeStarSquare(piece, rings, 1.0, 1.0));
    // The bead size comes from part 0, so a piece without parts counts as not built.
    if (m_built && piece.HasParts()) {
        m_pieceWidth = piece.m_physicalWidth, m_pieceHeight = piece.m_physicalHeight;
        m_beadWidth = piece.GetPart(0).m_beadWidth, m_beadHeight = piece.GetPart(0).m_beadHeight;
    } else {
        m_built = false;
    }
    // An unbuildable piece still fills the controls; only its pixel text stays empty.
    for (int kind = 1; kind <= 4; ++kind) {
        // Indexed by the size code, which starts at 1, hence the unused 0 in front. Code 2 shows
        // 50 percent and code 4 shows 20.
        static const int percent[] = {0, 100, 50, 30, 20};
        const int item = AddListItem(IDC_SIZE, PdfFormat(LoadResString(IDS_SIZE_LIST_ITEM).c_str(), percent[kind]));
        SetListItemData(IDC_SIZE, item, static_cast<ULONG_PTR>(kind));
    }
    // The list is searched by item data and not by position. Code 0, no picture, matches no item
    // and leaves the first entry, 100 percent, selected.
    int selected = 0;
    for (int i = 0; i < GetListCount(IDC_SIZE); ++i)
        if (static_cast<int>(GetListItemData(IDC_SIZE, i)) == record.m_pictureSizeCode)
            selected = i;
    SetListCurSel(IDC_SIZE, selected);
    AddListItem(IDC_LINES, LoadResString(IDS_HORIZONTAL));
    AddListItem(IDC_LINES, LoadResString(IDS_VERTICAL));
    // Orientation 1 selects the horizontal entry and any other value the vertical one.
    SetListCurSel(IDC_LINES, record.m_orientation == 1 ? 0 : 1);
    CheckDlgButton(IDC_PICTURE, record.m_pictureSizeCode != 0 ? 1 : 0);
    // The rule gets the stored resolution, the image size limit and the piece's size. Its result
    // goes into the record right here, so it stays even if the dialog is cancelled.
    if (m_built)
        record.m_resolution =
            CStarPdfParamRules::SquareDpi(record.m_resolution, GetMaxImageSize(), m_pieceWidth, m_pieceHeight);
    SetDlgItemText(IDC_DPI, std::to_string(record.m_resolution));
    CheckDlgButton(IDC_ARROW, record.m_arrow != 0 ? 1 : 0);
    if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
        color->SetColor(record.m_arrowColor);
    // Kept apart from the label, because each update replaces the label's text with the finished
    // one.
    m_pixelTemplate = GetDialogText(IDC_PIXELS).value_or("");
    CheckDlgButton(IDC_SYMBOLS, record.m_colorSymbols != 0 ? 1 : 0);
    // Writing the resolution above may raise a change notice while the template is still empty.
    // Such notices are ignored until this point, and the text is then filled in by the call that
    // follows.
    m_ready = true;
    UpdatePixelText();
    UpdateEnables();
    // Comes after the tick taken from the record and overrides it: a double star opens with the
    // arrow off.
    if (m_doubleStar)
        CheckDlgButton(IDC_ARROW, 0);
    SetIcon(881);
    platform::FitDropListsToItems(GetHostWindow());
    return TRUE;
}

BOOL CStarPdfParamDlg::OnCommand(UINT id, UINT code) {
    if ((id == IDC_CHECK_ALL || id == IDC_CLEAR_ALL) && code == BN_CLICKED) {
        SetAllRays(id == IDC_CHECK_ALL);
        return TRUE;
    }
    if (id == IDC_PICTURE && code == BN_CLICKED) {
        UpdateEnables();
        return TRUE;
    }
    if (id == IDC_COLOR && code == BN_CLICKED) {
        // The chosen colour is written at once, OK or not.
        CMyColorDialog dialog(m_design.m_starRecord.m_arrowColor, GetHostWindow(), "");
        // Cancelling the colour dialog leaves both the record and the button as they were.
        if (dialog.DoModal() == IDOK) {
            m_design.m_starRecord.m_arrowColor = dialog.GetColor();
            if (auto* color = dynamic_cast<CColorSoftButton*>(GetDlgItem(IDC_COLOR)))
                color->SetColor(dialog.GetColor());
        }
        return TRUE;
    }
    if (id == IDC_DPI && code == EN_CHANGE) {
        if (m_ready)
            UpdatePixelText();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CStarPdfParamDlg::SetAllRays(bool ticked) {
    for (int i = 0; i < m_rays; ++i)
        CheckDlgButton(static_cast<UINT>(IDC_STAR_RAY_FIRST + i), ticked ? 1 : 0);
}

void CStarPdfParamDlg::UpdatePixelText() {
    // Runs while the user is typing, so an empty or unreadable field counts as 0 instead of
    // raising a message.
    const long long dpi = platform::ParseDdxLong(GetDlgItemText(IDC_DPI)).value_or(0);
    SetDlgItemText(IDC_PIXELS, CStarPdfParamRules::PixelText(m_pixelTemplate, dpi, m_built, m_pieceWidth, m_pieceHeight,
                                                             m_beadWidth, m_beadHeight));
}

void CStarPdfParamDlg::UpdateEnables() {
    // One flag governs size, resolution and symbols, another the arrow with its colour button, a
    // third the line direction. Called again on each click of the picture box.
    const CStarPdfEnables e = CStarPdfParamRules::Enables(IsDlgButtonChecked(IDC_PICTURE) != 0, m_doubleStar);
    for (UINT id : {IDC_SIZE, IDC_DPI, IDC_SYMBOLS})
        EnableDlgItem(id, e.size);
    EnableDlgItem(IDC_ARROW, e.arrow);
    EnableDlgItem(IDC_COLOR, e.arrow);
    EnableDlgItem(IDC_LINES, e.lastRowLines);
}

// Works in two stages, the picture size and then the star record. A refusal in either returns
// before the base call, so the dialog stays open with the user's entries.
void CStarPdfParamDlg::OnOK() {
    if (IsDlgButtonChecked(IDC_PICTURE) != 0 && m_built) {
        // The square's picture at the typed resolution goes through the same size check as every output.
        const long long dpi = platform::ParseDdxLong(GetDlgItemText(IDC_DPI)).value_or(0);
        // Resolution times physical size, rounded to whole pixels: 300 dpi and a width of 4.5 give
        // 1350.
        const CSize pixels(static_cast<LONG>(std::llround(static_cast<double>(dpi) * m_pieceWidth)),
                           static_cast<LONG>(std::llround(static_cast<double>(dpi) * m_pieceHeight)));
        CImageSizeCheck check;
        check.SetSize(&pixels);
        // Any result but 0 stops the OK before the choice has been collected.
        if (check.CheckSize(GetHostWindow()) != 0)
            return;
    }
    CStarPdfChoice choice;
    // Entry i belongs to ray i + 1, the same order as the boxes.
    for (int i = 0; i < m_rays; ++i)
        choice.rays.push_back(IsDlgButtonChecked(static_cast<UINT>(IDC_STAR_RAY_FIRST + i)) != 0);
    choice.picture = IsDlgButtonChecked(IDC_PICTURE) != 0;
    const int size = GetListCurSel(IDC_SIZE);
    // With nothing selected the size falls back to code 1, 100 percent.
    choice.sizeKind = size >= 0 ? static_cast<int>(GetListItemData(IDC_SIZE, size)) : 1;
    choice.lastRowItem = GetListCurSel(IDC_LINES) == 0 ? 0 : 1;
    choice.colorSymbols = IsDlgButtonChecked(IDC_SYMBOLS) != 0;
    choice.dpi = platform::ParseDdxLong(GetDlgItemText(IDC_DPI)).value_or(0);
    choice.arrow = IsDlgButtonChecked(IDC_ARROW) != 0;
    // Zero means the rule accepted the choice; any other result is reported with one common
    // message.
    if (CStarPdfParamRules::ApplyOK(choice, m_design.m_starRecord) != 0) {
        MessageBoxById(IDS_NO_SQUARE, MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}
