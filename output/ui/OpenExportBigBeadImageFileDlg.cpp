/*
 * Runs a panel of export settings inside a save-file chooser and writes the accepted values into
 * the design's m_imageExportParam. OnInitDialog fills the controls from the settings, or from
 * m_shown when an earlier panel left its values there, and a timer keeps the size text in step
 * with the typed resolution. OnPanelDestroy copies the controls into m_shown, because OnFileNameOK
 * may run after they are gone. The enabling handlers form a chain, from OnSplit to OnMargins to
 * OnNumbering and OnMarks. Some handlers write to the design at once, while the remaining fields
 * are stored on acceptance.
 */
#include "output/ui/OpenExportBigBeadImageFileDlg.h"

#include "controls/ui/FontChooser.h"
#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/ui/WindowPlacement.h"
#include "output/ImageSizeCheck.h"
#include "output/PdfText.h"
#include "output/PictureExportRules.h"
#include "output/StarPdfParamRules.h"
#include "output/ui/ColorMapLayoutDlg.h"
#include "platform/DataExchangeRules.h"
#include "platform/FileDialogs.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"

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

using PictureExportRules::kMaxGap;
constexpr UINT kTimerPeriod = 100;
// The marks list's items (in the panel's text table) and what each stands for.
constexpr std::pair<UINT, int> kMarkItems[] = {{3006, 1}, {3007, 0}, {3008, 2}};

// Text that does not parse keeps the fallback, which the callers set to the current margin. The
// cast keeps the low eight bits, so 25 stays 25 and 300 becomes 44.
BYTE ByteOf(const CString& text, BYTE fallback) {
    return static_cast<BYTE>(platform::ParseDdxLong(text).value_or(fallback));
}

} // namespace

COpenExportBigBeadImageFileDlg::COpenExportBigBeadImageFileDlg(CPattern* design, const char* defaultExtension,
                                                               const char* filter, wxWindow* parent, int iconId,
                                                               const CString& fileName)
    : CPreViewFileDlg(IDD, FALSE, defaultExtension != nullptr ? defaultExtension : "", fileName,
                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter != nullptr ? filter : "", parent),
      m_design(design), m_iconId(iconId) {}

COpenExportBigBeadImageFileDlg::~COpenExportBigBeadImageFileDlg() = default;

void COpenExportBigBeadImageFileDlg::CreateControls(platform::CDlgHost& host, wxWindow* panel) {
    platform::CDialogLayout layout(host);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* whole = layout.BeginGroup(3001);
    wxStaticText* resolutionLabel = layout.Label(IDC_RESOLUTION_LABEL);
    resolutionLabel->SetFont(wxFont(wxFontInfo(wxSize(0, 13)).FaceName(wxASCII_STR("Tahoma"))));
    resolutionLabel->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    whole->Add(layout.Line({resolutionLabel, layout.Edit(IDC_RESOLUTION, 40)}));
    for (UINT id : {IDC_SCREEN_BEAD, IDC_SIZE_TEXT}) {
        wxStaticText* text = layout.Label(id);
        text->SetForegroundColour(wxColour(0x00, 0x00, 0xC0));
        whole->Add(text, 0, wxTOP | wxEXPAND, layout.DluY(2));
    }
    layout.EndGroup();
    left->Add(whole, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    wxStaticBoxSizer* list = layout.BeginGroup(3002);
    list->Add(layout.Line({layout.DropList(IDC_LIST, 150), layout.Button(IDC_LAYOUT, 90)}));
    layout.EndGroup();
    left->Add(list, 0, wxEXPAND);
    content->Add(left, 0, wxEXPAND | wxRIGHT, layout.DluX(4));

    wxStaticBoxSizer* sheets = layout.BeginGroup(3003);
    // The sheet counts under their check box: on its line they made the panel wider than the chooser gives it
    // beside its file-type combo.
    sheets->Add(layout.Check(IDC_SPLIT));
    sheets->Add(
        layout.Line({layout.Label(3004), layout.Edit(IDC_ACROSS, 20), layout.Label(3005), layout.Edit(IDC_DOWN, 20)}),
        0, wxTOP | wxLEFT, layout.DluY(2));
    sheets->Add(layout.Line({layout.Check(IDC_MARGINS), layout.Edit(IDC_LEFT, 18), layout.Edit(IDC_TOP, 18),
                             layout.Edit(IDC_RIGHT, 18), layout.Edit(IDC_BOTTOM, 18)}),
                0, wxTOP, layout.DluY(4));
    sheets->Add(layout.Line({layout.Check(IDC_NUMBERING), layout.Button(IDC_FONT, 90)}), 0, wxTOP, layout.DluY(4));
    sheets->Add(layout.Line({layout.DropList(IDC_MARKS, 70), layout.Edit(IDC_MARK_HEIGHT, 25)}), 0, wxTOP,
                layout.DluY(4));
    sheets->Add(layout.Check(IDC_MIRROR), 0, wxTOP, layout.DluY(4));
    layout.EndGroup();
    content->Add(sheets, 1, wxEXPAND);
    panel->SetSizerAndFit(content);
}

BOOL COpenExportBigBeadImageFileDlg::OnInitDialog() {
    CPreViewFileDlg::OnInitDialog();
    CImageExportParam& p = m_design->m_imageExportParam;
    // The opening value is stored before it is shown, so the field, the size text and the design
    // start from the same resolution.
    p.SetResolution(PictureExportRules::OpeningResolution(p.GetResolution()));
    SetDlgItemText(IDC_RESOLUTION, std::to_string(p.GetResolution()));
    // The label's format is kept here because UpdateSizeText overwrites the label and needs the
    // format again for each new resolution.
    m_sizeTemplate = GetDialogText(IDC_SIZE_TEXT).value_or("");
    UpdateSizeText();
    SetDlgItemText(IDC_SCREEN_BEAD,
                   PdfFormat(GetDialogText(IDC_SCREEN_BEAD).value_or("").c_str(),
                             static_cast<int>(p.m_beadSizeAtExport.cx), static_cast<int>(p.m_beadSizeAtExport.cy)));
    // The list order differs from the stored values: the rows stand for 1, 0 and 2. The value
    // travels as item data, so code must look rows up by it and not by position.
    for (const auto& [text, data] : kMarkItems) {
        const int item = AddListItem(IDC_MARKS, GetDialogText(text).value_or(""));
        SetListItemData(IDC_MARKS, item, static_cast<ULONG_PTR>(data));
    }
    AddListItem(IDC_LIST, LoadResString(IDS_WANT_LIST));
    AddListItem(IDC_LIST, LoadResString(IDS_NO_LIST));
    // In mode 1 the swatch size is computed from the design, so a stored size is replaced here and
    // again on acceptance.
    if (p.m_swatchSizeMode == 1)
        p.m_swatchSize = p.GetColorMapBeadSize(*m_design, 0);
    if (m_iconId > 0 && GetPanel() != nullptr) {
        const wxIcon icon = LoadIcon(static_cast<UINT>(m_iconId));
        if (icon.IsOk())
            SetFileDialogIcon(GetPanel(), icon);
    }
    // Both captions are formats with a place for a name; a missing one falls back to %s, which
    // shows the name alone.
    m_fontTemplate = GetDialogText(IDC_FONT).value_or("%s");
    m_layoutTemplate = GetDialogText(IDC_LAYOUT).value_or("%s");
    // m_shown holds a value when an earlier panel was destroyed or an acceptance was refused, and
    // it wins over the settings so that the user's typing comes back, unparsable text included.
    // Acceptance resets it, and the next panel then opens from the design.
    if (m_shown) {
        ShowValues(*m_shown);
    } else {
        Shown opening;
        opening.resolution = std::to_string(p.GetResolution());
        // A colour map position of 2 means no list.
        opening.wantList = p.m_colorMapPosition != 2;
        opening.split = p.m_splitIntoSheets != 0;
        opening.across = std::to_string(p.m_sheetCount.cx);
        opening.down = std::to_string(p.m_sheetCount.cy);
        opening.margins = p.m_marginsOn != 0;
        opening.left = std::to_string(p.m_marginLeft);
        opening.top = std::to_string(p.m_marginTop);
        opening.right = std::to_string(p.m_marginRight);
        opening.bottom = std::to_string(p.m_marginBottom);
        opening.numbering = p.m_sheetNumbering != 0;
        opening.marks = PictureExportRules::OpeningMarks(p.m_marks);
        opening.markHeight = std::to_string(p.m_markHeight);
        const CAppData* app = GetAppData();
        opening.mirror = app != nullptr && app->bMirrorBigImage;
        ShowValues(opening);
    }
    UpdateFontText();
    UpdateLayoutText();
    platform::FitDropListsToItems(GetHostWindow());
    m_timer = SetTimer(kSizeTimer, kTimerPeriod);
    // Set by OnFileNameOK when the picture size or the resolution was refused. It is consumed
    // once, so the next panel puts the cursor in the field to correct and later ones do not.
    if (m_focusResolution) {
        m_focusResolution = false;
        if (wxWindow* edit = GetDlgItem(IDC_RESOLUTION))
            edit->SetFocus();
    }
    return TRUE;
}

void COpenExportBigBeadImageFileDlg::ShowValues(const Shown& shown) {
    SetDlgItemText(IDC_RESOLUTION, shown.resolution);
    SetDlgItemText(IDC_ACROSS, shown.across);
    SetDlgItemText(IDC_DOWN, shown.down);
    CheckDlgButton(IDC_MARGINS, shown.margins ? 1 : 0);
    CheckDlgButton(IDC_SPLIT, shown.split ? 1 : 0);
    CheckDlgButton(IDC_NUMBERING, shown.numbering ? 1 : 0);
    for (int i = 0; i < GetListCount(IDC_MARKS); ++i)
        if (static_cast<int>(GetListItemData(IDC_MARKS, i)) == shown.marks)
            SetListCurSel(IDC_MARKS, i);
    SetListCurSel(IDC_LIST, shown.wantList ? 0 : 1);
    SetDlgItemText(IDC_LEFT, shown.left);
    SetDlgItemText(IDC_TOP, shown.top);
    SetDlgItemText(IDC_RIGHT, shown.right);
    SetDlgItemText(IDC_BOTTOM, shown.bottom);
    SetDlgItemText(IDC_MARK_HEIGHT, shown.markHeight);
    CheckDlgButton(IDC_MIRROR, shown.mirror ? 1 : 0);
    // These run last because they read the controls set above: OnSplit goes on through OnMargins
    // to the numbering box and the marks list, and OnList looks at the list choice. They also
    // settle which controls are enabled, which the values alone do not.
    OnSplit();
    OnList();
    UpdateSizeText();
}

COpenExportBigBeadImageFileDlg::Shown COpenExportBigBeadImageFileDlg::ReadValues() const {
    Shown shown;
    shown.resolution = GetDlgItemText(IDC_RESOLUTION);
    shown.wantList = GetListCurSel(IDC_LIST) == 0;
    shown.split = IsDlgButtonChecked(IDC_SPLIT) != 0;
    shown.across = GetDlgItemText(IDC_ACROSS);
    shown.down = GetDlgItemText(IDC_DOWN);
    shown.margins = IsDlgButtonChecked(IDC_MARGINS) != 0;
    shown.left = GetDlgItemText(IDC_LEFT);
    shown.top = GetDlgItemText(IDC_TOP);
    shown.right = GetDlgItemText(IDC_RIGHT);
    shown.bottom = GetDlgItemText(IDC_BOTTOM);
    shown.numbering = IsDlgButtonChecked(IDC_NUMBERING) != 0;
    const int marks = GetListCurSel(IDC_MARKS);
    // With no row selected the value 1 is taken, the one the first row carries.
    shown.marks = marks >= 0 ? static_cast<int>(GetListItemData(IDC_MARKS, marks)) : 1;
    shown.markHeight = GetDlgItemText(IDC_MARK_HEIGHT);
    shown.mirror = IsDlgButtonChecked(IDC_MIRROR) != 0;
    return shown;
}

// The controls are copied first, while they can still be read. Zeroing m_timer keeps a second call
// from killing a timer that is already gone.
void COpenExportBigBeadImageFileDlg::OnPanelDestroy() {
    m_shown = ReadValues();
    if (m_timer != 0)
        KillTimer(m_timer);
    m_timer = 0;
}

// Empty or unparsable text counts as 0, which OnTimer ignores.
long long COpenExportBigBeadImageFileDlg::TypedResolution(const CString& text) const {
    return platform::ParseDdxLong(text).value_or(0);
}

void COpenExportBigBeadImageFileDlg::UpdateSizeText() {
    CImageExportParam& p = m_design->m_imageExportParam;
    const long long r = TypedResolution(GetDlgItemText(IDC_RESOLUTION));
    // The settings take the resolution held to 0..70000, while the text below is worked out from
    // the number as typed: for 80000 the design is given 70000.
    p.SetResolution(static_cast<int>(std::clamp<long long>(r, 0, 70000)));
    // The first part is asked for its bead size only when the design has parts; otherwise 0 is
    // passed.
    const bool parts = m_design->HasParts();
    const double beadWidth = parts ? m_design->GetPart(0).m_beadWidth : 0;
    const double beadHeight = parts ? m_design->GetPart(0).m_beadHeight : 0;
    SetDlgItemText(IDC_SIZE_TEXT, CStarPdfParamRules::PixelText(m_sizeTemplate, r, true, m_design->m_physicalWidth,
                                                                m_design->m_physicalHeight, beadWidth, beadHeight));
}

void COpenExportBigBeadImageFileDlg::OnTimer(UINT id) {
    if (id != kSizeTimer) {
        CPreViewFileDlg::OnTimer(id);
        return;
    }
    // The text is rewritten only when the typed number differs from the stored one. Zero, a
    // negative number or unreadable text, as while the field is being retyped, leaves the last
    // resolution and its size text standing.
    const long long typed = TypedResolution(GetDlgItemText(IDC_RESOLUTION));
    if (typed > 0 && typed != m_design->m_imageExportParam.GetResolution())
        UpdateSizeText();
}

void COpenExportBigBeadImageFileDlg::UpdateFontText() {
    const CImageExportParam& p = m_design->m_imageExportParam;
    // With the face Arial, a format of %s gives "Arial" at size 0 and "Arial 12" at size 12.
    CString text = PdfFormat(m_fontTemplate.c_str(), p.m_numberingFont.lfFaceName);
    if (p.m_numberingFontSize != 0)
        text += PdfFormat(" %d", static_cast<int>(p.m_numberingFontSize));
    SetDlgItemText(IDC_FONT, text);
}

void COpenExportBigBeadImageFileDlg::UpdateLayoutText() {
    // Position 1 names the right side; any other value, the 2 for no list included, reads as
    // below.
    const UINT place = m_design->m_imageExportParam.m_colorMapPosition == 1 ? IDS_COLOR_MAP_RIGHT : IDS_COLOR_MAP_BELOW;
    SetDlgItemText(IDC_LAYOUT, PdfFormat(m_layoutTemplate.c_str(), LoadResString(place).c_str()));
}

void COpenExportBigBeadImageFileDlg::OnSplit() {
    const bool split = IsDlgButtonChecked(IDC_SPLIT) != 0;
    // Stored before OnMargins is called, because that method reads the flag from the settings and
    // not from the check box.
    m_design->m_imageExportParam.m_splitIntoSheets = split ? 1 : 0;
    for (UINT id : {IDC_ACROSS, IDC_DOWN, IDC_MARGINS})
        EnableDlgItem(id, split);
    OnMargins();
}

void COpenExportBigBeadImageFileDlg::OnMargins() {
    CImageExportParam& p = m_design->m_imageExportParam;
    p.m_marginsOn = IsDlgButtonChecked(IDC_MARGINS) != 0 ? 1 : 0;
    const PictureExportRules::CExportPanelEnables e =
        PictureExportRules::GetExportPanelEnables(p.m_splitIntoSheets != 0, p.m_marginsOn != 0, false, 2);
    // All eight controls are switched together first; then, if they are on, the two calls below
    // turn off the font button or the mark height again where the numbering box or the marks value
    // rules them out. In the other order this loop would enable them anew.
    for (UINT id : {IDC_LEFT, IDC_TOP, IDC_RIGHT, IDC_BOTTOM, IDC_NUMBERING, IDC_FONT, IDC_MARKS, IDC_MARK_HEIGHT})
        EnableDlgItem(id, e.marginControls);
    if (e.marginControls) {
        OnNumbering();
        OnMarks();
    }
}

void COpenExportBigBeadImageFileDlg::OnNumbering() {
    const bool numbering = IsDlgButtonChecked(IDC_NUMBERING) != 0;
    m_design->m_imageExportParam.m_sheetNumbering = numbering ? 1 : 0;
    EnableDlgItem(IDC_FONT, numbering);
}

// A marks value of 2 disables the height field; with no selection it stays enabled. The choice
// itself is not stored here but on acceptance.
void COpenExportBigBeadImageFileDlg::OnMarks() {
    const int item = GetListCurSel(IDC_MARKS);
    EnableDlgItem(IDC_MARK_HEIGHT, item < 0 || GetListItemData(IDC_MARKS, item) != 2);
}

void COpenExportBigBeadImageFileDlg::OnList() {
    EnableDlgItem(IDC_LAYOUT, GetListCurSel(IDC_LIST) == 0);
}

BOOL COpenExportBigBeadImageFileDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_SPLIT:
        OnSplit();
        return TRUE;
    case IDC_MARGINS:
        OnMargins();
        return TRUE;
    case IDC_NUMBERING:
        OnNumbering();
        return TRUE;
    case IDC_MARKS:
        // Combo boxes send other codes too, and only a changed selection matters here.
        if (code == CBN_SELCHANGE)
            OnMarks();
        return TRUE;
    case IDC_LIST:
        if (code == CBN_SELCHANGE)
            OnList();
        return TRUE;
    case IDC_LAYOUT:
        if (code == BN_CLICKED) {
            CColorMapLayoutDlg layout(m_design, GetPanel());
            layout.DoModal();
            // Refreshed whatever DoModal returned, since the layout window works on the same
            // settings.
            UpdateLayoutText();
        }
        return TRUE;
    case IDC_FONT:
        if (code == BN_CLICKED) {
            CFontChooser chooser(&m_design->m_imageExportParam.m_numberingFont, IDS_SHEET_NUMBERING_FONT, GetPanel());
            // The chooser is given the font itself, but the point size is held apart and is copied
            // only when the chooser reports success.
            if (chooser.DoModal()) {
                m_design->m_imageExportParam.m_numberingFontSize = static_cast<int16_t>(chooser.GetPointSize());
                UpdateFontText();
            }
        }
        return TRUE;
    default:
        return CPreViewFileDlg::OnCommand(id, code);
    }
}

// Returning TRUE keeps the chooser open and FALSE accepts the name. The checks run in the order
// picture size, resolution, gap and file type; the first two refuse before the panel's fields are
// copied into the settings, the last two after.
BOOL COpenExportBigBeadImageFileDlg::OnFileNameOK() {
    // The chooser may keep its panel a little longer; then it tells what it shows now.
    if (GetPanel() != nullptr || !m_shown)
        m_shown = ReadValues();
    const Shown& shown = *m_shown;
    CImageExportParam& p = m_design->m_imageExportParam;
    const long long typed = TypedResolution(shown.resolution);
    const double r = static_cast<double>(typed);
    // Resolution times physical size, rounded to whole pixels: 300 by 10.5 gives 3150.
    const CSize picture(static_cast<LONG>(std::lround(r * m_design->m_physicalWidth)),
                        static_cast<LONG>(std::lround(r * m_design->m_physicalHeight)));
    CImageSizeCheck check;
    check.SetSize(&picture);
    // The warning belongs to the main window: the chooser's panel may be on its way out and would take a
    // window it owns with it while that window still runs.
    if (check.CheckSize(nullptr) != 0) {
        m_focusResolution = true;
        return TRUE;
    }
    // Its refusal is answered in two places: a bad resolution stops at once, while a bad gap is
    // reported only after the remaining fields are stored.
    const UINT refusal = PictureExportRules::AcceptExportPanel(p, typed, shown.wantList);
    if (refusal == IDS_BAD_RESOLUTION) {
        MessageBoxText(PdfFormat(LoadResString(IDS_BAD_RESOLUTION).c_str(), static_cast<int>(typed), 2, 70000),
                       MB_ICONERROR);
        m_focusResolution = true;
        return TRUE;
    }
    if (CAppData* app = GetAppData())
        app->bMirrorBigImage = shown.mirror;
    if (p.m_swatchSizeMode == 1)
        p.m_swatchSize = p.GetColorMapBeadSize(*m_design, 0);
    p.m_imageType = PictureExportRules::ImageTypeFromFilter(GetFilterIndex());
    p.m_splitIntoSheets = shown.split ? 1 : 0;
    // Sheet counts that do not parse keep the values already stored.
    p.m_sheetCount.cx = static_cast<LONG>(platform::ParseDdxLong(shown.across).value_or(p.m_sheetCount.cx));
    p.m_sheetCount.cy = static_cast<LONG>(platform::ParseDdxLong(shown.down).value_or(p.m_sheetCount.cy));
    p.m_marginsOn = shown.margins ? 1 : 0;
    p.m_marginLeft = ByteOf(shown.left, p.m_marginLeft);
    p.m_marginTop = ByteOf(shown.top, p.m_marginTop);
    p.m_marginRight = ByteOf(shown.right, p.m_marginRight);
    p.m_marginBottom = ByteOf(shown.bottom, p.m_marginBottom);
    p.m_sheetNumbering = shown.numbering ? 1 : 0;
    p.m_marks = static_cast<BYTE>(shown.marks);
    p.m_markHeight = static_cast<int16_t>(platform::ParseDdxLong(shown.markHeight).value_or(p.m_markHeight) & 0xFF);
    if (refusal == IDS_BAD_GAP) {
        MessageBoxText(
            PdfFormat(LoadResString(IDS_BAD_GAP).c_str(), PdfFormat("%.1f", p.m_gapPictureToMap).c_str(), kMaxGap),
            MB_OK);
        return TRUE;
    }
    // A name typed with the extension of another type than the one chosen in the list: the chosen type decides the
    // file written, and the user hears which file that is before the name is taken.
    const CString written = PicturePathOfType(GetPathName(), p.m_imageType);
    if (PictureExportRules::TypedAnotherPictureType(GetPathName(), written) &&
        MessageBoxText(PdfFormat(LoadResString(IDS_TYPE_NOT_TYPED).c_str(),
                                 platform::PathFileName(GetPathName()).c_str(),
                                 platform::PathFileName(written).c_str()),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    // The copy is dropped only on acceptance; the refusals above keep it for the next panel.
    m_shown.reset();
    return FALSE;
}
