/*
 * Makes a bell design in two steps, first a flat template and then the bell itself. Choosing a
 * template loads its file into m_bell, shows its fields, builds the template design from the
 * wizard's data and palette, and applies the stored edges. Clicks in the view then change column
 * heights until Create bell turns the design into the bell. m_state guards this order: 0 before a
 * template is ready, 1 while it can be edited, 2 once the bell is made. The owner's callbacks
 * redraw the view.
 */
#include "tools/ui/JungleBellDlg.h"

#include "design/Pattern.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "panels/ui/BeadEffectIcons.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ToolErrors.h"
#include "tools/WizardData.h"
#include "tools/ui/PropSheet.h"

#include <algorithm>
#include <cstdlib>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

constexpr UINT kCreateTemplateIcon = 877, kDeleteTemplateIcon = 878, kSaveTemplateIcon = 570, kBellIcon = 667;

// Labels without ids of their own.
enum : UINT { IDC_BELL_WIDTH_LABEL = 1804, IDC_TOP_LABEL = 1805, IDC_GAP_LABEL = 1806, IDC_BOTTOM_LABEL = 1807 };
enum : UINT { IDC_COMMENT_LABEL = 1808 };

// Accepts 1 to 999 and gives 0 for anything else: "12" gives 12, while "0", "-3", "1000" and "abc"
// give 0. Reading stops at the first character that is not a digit, so "12x" is also 12.
uint32_t ReadCount(const CString& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value < 1000 ? static_cast<uint32_t>(value) : 0;
}

bool ReadPalette(const CString& path, CColorSet& palette) {
    // The reader's own error text is dropped; the callers show a general message instead.
    CString error;
    return palette.ReadPaletteFile(path, error);
}

// The button's 16 x 16 icon with room on its right: GTK sets a button's picture right against its text.
wxBitmap BellButtonIcon(UINT id) {
    constexpr int kGap = 4;
    wxImage picture = LoadIconBitmap(id, 16).ConvertToImage();
    if (!picture.HasAlpha())
        picture.InitAlpha();
    wxImage wide(16 + kGap, 16);
    wide.InitAlpha();
    // InitAlpha makes the image opaque, so its alpha is cleared first. The 4 pixels right of the
    // picture then stay transparent in the 20 x 16 result.
    std::fill(wide.GetAlpha(), wide.GetAlpha() + wide.GetWidth() * wide.GetHeight(), 0);
    wide.Paste(picture, 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
    return wxBitmap(wide);
}

} // namespace

C3DJungleBellDlg::C3DJungleBellDlg(CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_bell(&m_samplePalette) {
    // Ties m_templateIndex to a stored value, with 0 as its default. The object is held by pointer
    // so that OnCancel can end it, and so store the index, at a chosen moment.
    m_indexValue = std::make_unique<CSerializeValue<UINT>>(kIndexValueName, &m_templateIndex, 0u);
    // The list's item data are positions in this vector, so it must be filled before
    // FillTemplateList runs.
    m_bell.ListTemplateFiles(m_bell.m_templateFiles);
}

void C3DJungleBellDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* intro = layout.Label(IDC_INTRO);
    wxFont font(wxFontInfo().FaceName(wxASCII_STR("Arial")).Bold());
    font.SetPixelSize(wxSize(0, 14));
    intro->SetFont(font);
    content->Add(intro, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.DropList(IDC_TEMPLATES, 160), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    const struct {
        UINT label, edit;
    } counts[] = {{IDC_BELL_WIDTH_LABEL, IDC_BELL_WIDTH},
                  {IDC_TOP_LABEL, IDC_BELL_TOP},
                  {IDC_GAP_LABEL, IDC_BELL_GAP},
                  {IDC_BOTTOM_LABEL, IDC_BELL_BOTTOM}};
    // Labels in one column, the counts' edits under each other, the comment as wide as the window.
    auto* fields = new wxFlexGridSizer(2, layout.DluY(2), layout.DluX(4));
    // The second column takes the spare width; of its edits just the comment is added with
    // wxEXPAND, so the counts keep their own width.
    fields->AddGrowableCol(1);
    for (const auto& count : counts) {
        fields->Add(layout.Label(count.label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(layout.Edit(count.edit, 30), 0, wxALIGN_CENTER_VERTICAL);
    }
    fields->Add(layout.Label(IDC_COMMENT_LABEL), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(layout.Edit(IDC_COMMENT, 120), 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    content->Add(fields, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* templateButtons = new wxBoxSizer(wxHORIZONTAL);
    templateButtons->Add(layout.Button(IDC_CREATE_TEMPLATE, 70), 0, wxRIGHT, layout.DluX(2));
    templateButtons->Add(layout.Button(IDC_DELETE_TEMPLATE, 70), 0, wxRIGHT, layout.DluX(2));
    templateButtons->Add(layout.Button(IDC_SAVE_TEMPLATE, 70));
    content->Add(templateButtons, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_HELP), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_CREATE_BELL, 150), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL C3DJungleBellDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const struct {
        UINT button, icon;
    } pictures[] = {{IDC_CREATE_TEMPLATE, kCreateTemplateIcon},
                    {IDC_DELETE_TEMPLATE, kDeleteTemplateIcon},
                    {IDC_SAVE_TEMPLATE, kSaveTemplateIcon},
                    {IDC_CREATE_BELL, kBellIcon}};
    for (const auto& picture : pictures)
        if (auto* button = dynamic_cast<wxButton*>(GetDlgItem(picture.button))) {
            button->SetBitmap(BellButtonIcon(picture.icon), wxLEFT);
            // The picture widens the button: at least as wide as GTK draws both.
            button->SetMinSize(wxDefaultSize);
            button->InvalidateBestSize();
            button->SetMinSize(wxSize(std::max(button->GetSize().x, button->GetBestSize().x), button->GetBestSize().y));
        }
    // The buttons may have grown since the layout was finished, so the window is fitted to its
    // contents again.
    GetSizer()->SetSizeHints(this);
    SetIcon(kBellIcon);
    FillTemplateList();
    // The bell button starts disabled; loading the first template below enables it if that
    // succeeds.
    SetState(0);
    if (GetListCount(IDC_TEMPLATES) > 0)
        OnTemplateChanged();
    // Beside the pane, clear of the design the bell goes into.
    PositionWindowBesidePane(this);
    return TRUE;
}

// State 1 is the one that enables the bell button: in 0 there is no template design to work from,
// and in 2 the bell has already been made from it.
void C3DJungleBellDlg::SetState(int state) {
    m_state = state;
    EnableDlgItem(IDC_CREATE_BELL, state == 1 ? TRUE : FALSE);
}

void C3DJungleBellDlg::FillTemplateList() {
    ResetListContent(IDC_TEMPLATES);
    for (size_t i = 0; i < m_bell.m_templateFiles.size(); ++i) {
        const int item = AddListItem(IDC_TEMPLATES, platform::GetFileTitle(m_bell.m_templateFiles[i]));
        SetListItemData(IDC_TEMPLATES, item, i);
    }
    const int count = GetListCount(IDC_TEMPLATES);
    if (count > 0)
        SetListCurSel(IDC_TEMPLATES,
                      m_templateIndex < static_cast<UINT>(count) ? static_cast<int>(m_templateIndex) : 0);
}

bool C3DJungleBellDlg::GetSelectedTemplatePath(CString& path) const {
    const int selected = GetListCurSel(IDC_TEMPLATES);
    if (selected < 0)
        return false;
    // The path is found through the item data and not the list position, because the two part
    // company after a deletion: with the second of three files gone, item 1 carries position 2.
    const ULONG_PTR position = GetListItemData(IDC_TEMPLATES, selected);
    if (position >= m_bell.m_templateFiles.size())
        return false;
    path = m_bell.m_templateFiles[position];
    return true;
}

void C3DJungleBellDlg::ShowTemplateFields() {
    SetDlgItemText(IDC_BELL_WIDTH, FormatString("%u", static_cast<unsigned>(m_bell.m_columns)));
    SetDlgItemText(IDC_BELL_TOP, FormatString("%u", static_cast<unsigned>(m_bell.m_topRows)));
    SetDlgItemText(IDC_BELL_GAP, FormatString("%u", static_cast<unsigned>(m_bell.m_middleRows)));
    SetDlgItemText(IDC_BELL_BOTTOM, FormatString("%u", static_cast<unsigned>(m_bell.m_bottomRows)));
    SetDlgItemText(IDC_COMMENT, m_bell.m_name);
}

// A count that ReadCount turned down arrives as 0, and ReadTemplateFields decides whether the
// fields will do. If not, it names the message to show and the control to go back to, which gets
// the focus.
bool C3DJungleBellDlg::ReadFields() {
    CBellTemplateFields fields;
    fields.m_width = ReadCount(GetDlgItemText(IDC_BELL_WIDTH));
    fields.m_top = ReadCount(GetDlgItemText(IDC_BELL_TOP));
    fields.m_gap = ReadCount(GetDlgItemText(IDC_BELL_GAP));
    fields.m_bottom = ReadCount(GetDlgItemText(IDC_BELL_BOTTOM));
    fields.m_comment = GetDlgItemText(IDC_COMMENT);
    UINT message = 0, control = 0;
    if (ReadTemplateFields(fields, m_bell, message, control))
        return true;
    ShowToolError(LoadResString(message));
    if (wxWindow* edit = GetDlgItem(control))
        edit->SetFocus();
    return false;
}

// Wizard data, palette and fields are read in that order before the design is handed over for
// building, so a failure in any of them leaves the design as it was. True means that the design
// now holds the template.
bool C3DJungleBellDlg::CreateTemplateDesign(bool resetColumns, bool showFitted) {
    CWizardData wizard;
    if (!wizard.Load()) {
        ShowToolError(LoadResString(IDS_WIZARD_DATA_FAILED));
        return false;
    }
    CColorSet palette;
    if (!ReadPalette(wizard.m_palettePath, palette)) {
        ShowToolError(LoadResString(IDS_PALETTE_LOAD_FAILED));
        return false;
    }
    // Kept for OnCreateBell, which reads the same palette file again.
    m_palettePath = wizard.m_palettePath;
    if (!ReadFields())
        return false;
    switch (MakeBellTemplateDesign(m_bell, wizard, palette, m_samplePalette, resetColumns, m_design)) {
    case EBellTemplateBuild::NoFillColor:
        // This case ends without a message, unlike the other failures here.
        return false;
    case EBellTemplateBuild::CreateFailed:
        ShowToolError(LoadResString(IDS_DESIGN_BUILD_FAILED));
        return false;
    case EBellTemplateBuild::Built:
        break;
    }
    // From here on OnViewLButtonDown may accept clicks, provided the state is 1 as well.
    m_templateMade = true;
    if (m_selectPaneShape && wizard.m_beadShape > 0)
        m_selectPaneShape(wizard.m_beadShape - 1);
    // A caller that still has changes to make passes false and shows the design itself afterwards.
    if (showFitted)
        ShowNewTemplateDesign();
    return true;
}

void C3DJungleBellDlg::ShowNewTemplateDesign() {
    m_design.ResetForNewDesign();
    if (m_showFitted)
        m_showFitted();
    SetState(1);
}

void C3DJungleBellDlg::OnTemplateChanged() {
    wxBusyCursor wait;
    CString path;
    // Without a selection, or with a file that cannot be loaded, the fields shown and the
    // remembered index stay as they were.
    if (!GetSelectedTemplatePath(path) || !m_bell.LoadFile(path))
        return;
    m_templateIndex = static_cast<UINT>(GetListCurSel(IDC_TEMPLATES));
    // The fields must be set before the design is built, because CreateTemplateDesign reads them
    // back from the edits.
    ShowTemplateFields();
    // The second false holds back the display: the edges are applied first, and the design is then
    // shown once, complete.
    if (!CreateTemplateDesign(false, false))
        return;
    SetState(1);
    ApplyBellTemplateEdges(m_design, m_bell);
    ShowNewTemplateDesign();
}

void C3DJungleBellDlg::OnDeleteTemplate() {
    // The check goes by the number of listed templates, before the user is asked anything.
    if (!CanDeleteBellTemplate(GetListCount(IDC_TEMPLATES))) {
        ShowToolError(LoadResString(IDS_ONLY_TEMPLATE));
        return;
    }
    const int selected = GetListCurSel(IDC_TEMPLATES);
    if (selected < 0)
        return;
    // The resource text is a format that takes the template's listed name.
    const CString question =
        FormatString(LoadResString(IDS_CONFIRM_DELETE).c_str(), GetListItemText(IDC_TEMPLATES, selected).c_str());
    if (MessageBox(nullptr, question, LoadResString(IDS_APP_TITLE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString path;
    if (!GetSelectedTemplatePath(path))
        return;
    if (!ForceDeleteFile(path)) {
        // A template installed with the program cannot be removed: it stays listed.
        CString reason;
        // The reason is fetched straight after the failed deletion, before another call can
        // replace the last error.
        GetLastErrorText(reason);
        ShowToolError(reason + "\n" + path);
        return;
    }
    ResetListContent(IDC_TEMPLATES);
    for (size_t i = 0; i < m_bell.m_templateFiles.size(); ++i) {
        if (m_bell.m_templateFiles[i] == path)
            continue;
        const int item = AddListItem(IDC_TEMPLATES, platform::GetFileTitle(m_bell.m_templateFiles[i]));
        SetListItemData(IDC_TEMPLATES, item, i);
    }
    SetListCurSel(IDC_TEMPLATES, 0);
    // The template now selected is loaded and built at once, so that the view does not go on
    // showing the deleted one.
    OnTemplateChanged();
}

void C3DJungleBellDlg::OnSaveTemplate() {
    // Saving goes ahead just when the fields are accepted; otherwise ReadFields has already shown
    // the message and set the focus.
    if (ReadFields())
        SaveTemplateAs(m_bell, this);
}

void C3DJungleBellDlg::OnCreateBell() {
    // Stops a bell being made from a design that is not a template, or a second time from the same
    // one, since the state is 2 after the first.
    if (m_state != 1)
        return;
    wxBusyCursor wait;
    CColorSet palette;
    if (!ReadPalette(m_palettePath, palette)) {
        ShowToolError(LoadResString(IDS_PALETTE_LOAD_FAILED));
        return;
    }
    // On failure the state stays 1, so the button remains enabled and the columns can still be
    // edited.
    if (!MakeBellFromTemplate(m_design, m_bell, palette))
        return;
    if (m_redrawKeepingZoom)
        m_redrawKeepingZoom();
    SetState(2);
}

// Clicks count while the template is being edited; once the bell is made the state is 2 and they
// are ignored.
void C3DJungleBellDlg::OnViewLButtonDown(int beadIndex) {
    if (!m_templateMade || m_state != 1)
        return;
    CPoint cell;
    // A bead without a cell in the bell's grid is passed over.
    if (!m_design.BellIndexToPos(beadIndex, cell, 0))
        return;
    std::vector<int> changed;
    // The clicked cell gives the column in x and the row in y. The changed beads are collected so
    // that just these are repainted, and nothing is drawn when the click alters nothing.
    SetBellColumnHeight(m_design, m_bell, cell.x, cell.y, changed);
    if (!changed.empty() && m_redrawCells)
        m_redrawCells(changed);
}

BOOL C3DJungleBellDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_TEMPLATES && code == CBN_SELCHANGE) {
        OnTemplateChanged();
        return TRUE;
    }
    // Other notifications, such as those of the edits, go to the base dialog, so typing in a field
    // builds nothing until a button is pressed.
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    switch (id) {
    case IDC_CREATE_TEMPLATE:
        // The fields as typed are used, with the columns reset and the result shown at once;
        // choosing a template passes false for both.
        CreateTemplateDesign(true, true);
        return TRUE;
    case IDC_DELETE_TEMPLATE:
        OnDeleteTemplate();
        return TRUE;
    case IDC_SAVE_TEMPLATE:
        OnSaveTemplate();
        return TRUE;
    case IDC_CREATE_BELL:
        OnCreateBell();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// The owner is told while the dialog still exists, and the index is stored before that, so
// m_finished already finds the new value in place.
void C3DJungleBellDlg::OnCancel() {
    m_indexValue.reset(); // the chosen template's index is stored now
    if (m_finished)
        m_finished();
    DestroyWindow();
}
