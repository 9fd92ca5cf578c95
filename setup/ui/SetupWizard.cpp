#include "setup/ui/SetupWizard.h"

#include "controls/ui/ColorStatic3d.h"
#include "foundation/InstallServices.h"
#include "foundation/LogFont.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/ui/InstallServicesUi.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/dc/System.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "resources/ids/setup/Stitchora_Setup.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/SetupTexts.h"

#include <fstream>
#include <sstream>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontenum.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>


namespace {

constexpr UINT kIconStatic = 1008;
constexpr UINT kPageText = 1018;

wxBitmap BitmapOfIcon(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto image = library != nullptr ? library->Icon(id, size) : std::nullopt;
    if (!image)
        return wxBitmap();
    wxImage picture(image->width, image->height);
    picture.InitAlpha();
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const BYTE* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            picture.SetRGB(x, y, p[0], p[1], p[2]);
            picture.SetAlpha(x, y, p[3]);
        }
    }
    return wxBitmap(picture);
}

void SetFontOf(wxWindow* control, int pixelHeight, bool bold, bool italic = false, const char* face = nullptr) {
    if (control == nullptr)
        return;
    wxFont font = control->GetFont();
    font.SetPixelSize(wxSize(0, pixelHeight));
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    font.SetStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    // Without the face installed the font keeps its own face, and still its size and style.
    if (face != nullptr && wxFontEnumerator::IsValidFacename(wxString::FromAscii(face)))
        font.SetFaceName(wxString::FromAscii(face));
    control->SetFont(font);
}

wxStaticText* TextLine(platform::CDialogLayout& layout, UINT id, int widthDlu) {
    wxStaticText* label = layout.Label(id);
    label->SetMinSize(wxSize(layout.DluX(widthDlu), -1));
    return label;
}

class GaugeProgress : public platform::IProgressSink {
public:
    explicit GaugeProgress(wxGauge* gauge) : m_gauge(gauge) {}
    void Begin(int range, const CString&) override { m_gauge->SetRange(std::max(range, 1)); }
    void SetPos(int position) override {
        m_gauge->SetValue(std::clamp(position, 0, m_gauge->GetRange()));
        m_gauge->Update();
    }
    void End() override {}

private:
    wxGauge* m_gauge;
};

// Every page has the size of the largest, so the wizard keeps one size from the first page to the last.
wxSize SetupPageSize(platform::CDialogLayout& layout) {
    return wxSize(layout.DluX(332), layout.DluY(228));
}

// The page made room for the texts and fonts given after its controls were laid out: the sheet grows to the
// page's new size when it shows it, where the page would otherwise squeeze its last lines to nothing. Long
// lines break within the page's width rather than running off its edge.
void RefitToTexts(wxWindow* page, std::initializer_list<wxWindow*> wrapped = {}) {
    for (wxWindow* w : wrapped)
        if (auto* text = dynamic_cast<wxStaticText*>(w))
            text->Wrap(text->GetMinSize().x);
    if (page != nullptr && page->GetSizer() != nullptr) {
        page->GetSizer()->SetSizeHints(page);
        page->Layout();
    }
}

// The product's web page on the first and last page: its address, clickable, opened in the browser.
void ShowWebLink(CHyperLink& link, UINT id, platform::CDlgHost& page) {
    page.SetDlgItemText(id, ProductWebAddress);
    link.SetLink(ProductWebAddress);
    link.SubclassDlgItem(id, page);
    link.SetTextColor(RGB(0, 0, 192));
    link.EnableNotify();
}

// The waves run only where the page is bare: every control (a group box whole, frame and inside) keeps its own
// look, so no text, frame or check mark is crossed by them and none needs a colour of its own to hide them. A
// margin keeps them off a frame's line too: GTK draws it on the control's last pixel row.
void ExcludeControls(CDC& dc, wxWindow* page) {
    constexpr int margin = 4;
    for (wxWindow* child : page->GetChildren())
        if (child->IsShown() && !child->IsTopLevel()) {
            const wxRect r = child->GetRect().Inflate(margin);
            dc.ExcludeClipRect(r.x, r.y, r.x + r.width, r.y + r.height);
        }
}

} // namespace

CSetupPropertySheet::CSetupPropertySheet() : CPropertySheet(CString()) {
    SetWizardMode();
}

BOOL CSetupPropertySheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(128);
    // The sheet has its size for every page by now; it opens in the middle of the screen whatever the window
    // manager would choose (without one, it stood in the corner).
    CentreOnScreen();
    // A window manager's frame is known only once the sheet is shown: centred again with it.
    Bind(wxEVT_SHOW, &CSetupPropertySheet::OnFirstShow, this);
    return TRUE;
}

void CSetupPropertySheet::OnFirstShow(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown())
        return;
    Unbind(wxEVT_SHOW, &CSetupPropertySheet::OnFirstShow, this);
    m_placeChecks = 0;
    Bind(wxEVT_IDLE, &CSetupPropertySheet::OnPlaceIdle, this);
}

// The window manager tells the frame's size a little after the sheet shows (the window then is larger than its
// client area): centred once more with it. Without a frame the sheet stays where it was put.
void CSetupPropertySheet::OnPlaceIdle(wxIdleEvent& event) {
    event.Skip();
    const bool framed = GetSize() != GetClientSize();
    if (framed)
        CentreOnScreen();
    if (framed || ++m_placeChecks >= 100)
        Unbind(wxEVT_IDLE, &CSetupPropertySheet::OnPlaceIdle, this);
}

void CSetupPropertySheet::SetFinishText(const CString& text) {
    if (wxWindow* finish = GetDlgItem(ID_WIZFINISH))
        finish->SetLabel(platform::ToWx(text));
}

BOOL CBasePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    wxWindow* host = GetHostWindow();
    auto* icon = new wxStaticBitmap(host, wxID_ANY, BitmapOfIcon(129, 16), wxPoint(0, 0), wxSize(16, 16));
    AddDlgItem(kIconStatic, icon);
    auto& backing = platform::WindowBacking::Of(host);
    backing.SetPainter([host] {
        CPaintDC dc(host);
        const wxSize size = host->GetClientSize();
        const CRect all(0, 0, size.x, size.y);
        dc.FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
        ExcludeControls(dc, host);
        PaintWaves(dc, all);
    });
    // Where the waves may run follows the controls: a control laid out anew, shown or hidden paints them again.
    const auto repaint = [host](wxEvent& event) {
        event.Skip();
        platform::WindowBacking::Of(host).InvalidateAll();
    };
    for (wxWindow* child : host->GetChildren()) {
        child->Bind(wxEVT_SIZE, repaint);
        child->Bind(wxEVT_MOVE, repaint);
        child->Bind(wxEVT_SHOW, repaint);
    }
    return TRUE;
}

BOOL CBasePage::OnSetActive() {
    CSetupPropertySheet* sheet = Sheet();
    if (sheet != nullptr) {
        const bool first = sheet->GetPageIndex(this) == 0;
        sheet->SetDlgItemText(ID_WIZBACK, LoadResString(IDS_BACK));
        sheet->GetDlgItem(ID_WIZBACK)->Show(!first);
        sheet->SetDlgItemText(ID_WIZNEXT, LoadResString(IDS_NEXT));
        sheet->SetDlgItemText(IDCANCEL, LoadResString(IDS_CANCEL));
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        sheet->CallAfter([this] { OnResetCaption(); });
    }
    return CPropertyPage::OnSetActive();
}

void CBasePage::OnResetCaption() {
    if (CSetupPropertySheet* sheet = Sheet())
        sheet->SetWindowText(FormatPageTitle(TitleCaption()));
}

CString CBasePage::TitleCaption() const {
    return GetDialogCaption().value_or(CString());
}

void CWelcomePage_1::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(layout.DluY(10));
    // The heading in raised lettering on the page's own colour, sized to its lines in its font.
    const CString heading = GetWelcomeHeading();
    auto* raised = new C3dColorStatic(GetHostWindow(), static_cast<int>(kPageText), heading, wxDefaultPosition,
                                      wxDefaultSize, RGB(162, 49, 198), RGB(242, 92, 212), RGB(112, 64, 96),
                                      GetSysColor(COLOR_BTNFACE));
    CLogFont font("Tahoma", 26);
    font.lfWeight = 700;
    font.SetItalic(true);
    raised->SetLogFont(font);
    raised->SetMinSize(wxSize(layout.DluX(280), -1));
    CDC measure;
    CFont painted;
    if (measure.CreateCompatibleDC(nullptr) && painted.CreateFontIndirect(&font)) {
        measure.SelectObject(&painted);
        int widest = 0, high = 0;
        for (const wxString& line : wxSplit(platform::ToWx(heading), '\n')) {
            const CSize extent = measure.GetTextExtent(platform::FromWx(line));
            widest = std::max(widest, static_cast<int>(extent.cx));
            high += static_cast<int>(extent.cy);
        }
        // Room for the raised edges around the lines.
        raised->SetMinSize(wxSize(std::max(layout.DluX(280), widest + 8), high + 6));
    }
    AddDlgItem(kPageText, raised);
    column->Add(raised, 0, wxEXPAND | wxLEFT | wxBOTTOM, layout.DluX(6));
    for (UINT id : {1020u, 1023u, 1025u, 1031u, 1033u})
        column->Add(TextLine(layout, id, 280), 0, wxEXPAND | wxLEFT | wxBOTTOM, layout.DluX(6));
    column->SetMinSize(SetupPageSize(layout));
    layout.Finish(column);
}

BOOL CWelcomePage_1::OnInitDialog() {
    CBasePage::OnInitDialog();
    ShowWebLink(m_webLink, 1031, *this);
    SetDlgItemText(1020, GetBuildStamp(__DATE__));
    const CKeyboardLayoutKey layouts;
    SetDlgItemText(1025, FormatLanguagesLine(layouts.GetFirstLayout(), layouts.GetSecondLayout(),
                                             GetConsoleOutputCodePage()));
    SetDlgItemText(1033, "English software version is available here");
    RefitToTexts(GetHostWindow(), {GetDlgItem(1023), GetDlgItem(1025)});
    return TRUE;
}

void CLicenseAgrPage_2::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(TextLine(layout, kPageText, 300), 0, wxEXPAND | wxLEFT, layout.DluX(20));
    auto* text = new wxRichTextCtrl(GetHostWindow(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 234),
                                    wxRE_MULTILINE | wxRE_READONLY | wxVSCROLL | wxHSCROLL);
    AddDlgItem(777, text);
    column->Add(text, 1, wxEXPAND | wxTOP | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* group = layout.BeginGroup(1003);
    // A hidden first member keeps both choices unselected until the user picks one.
    auto* none =
        new wxRadioButton(group->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    none->Hide();
    wxRadioButton* accept = layout.Radio(1001, false);
    wxRadioButton* decline = layout.Radio(1002, false);
    none->SetValue(true);
    layout.EndGroup();
    group->Add(accept, 0, wxALL, layout.DluX(2));
    group->Add(decline, 0, wxALL, layout.DluX(2));
    column->Add(group, 0, wxEXPAND);
    column->SetMinSize(SetupPageSize(layout));
    layout.Finish(column);
}

BOOL CLicenseAgrPage_2::OnInitDialog() {
    CBasePage::OnInitDialog();
    SetFontOf(GetDlgItem(kPageText), 14, false, false, "Tahoma");
    auto* text = static_cast<wxRichTextCtrl*>(GetDlgItem(777));
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (const auto rtf = library != nullptr ? library->RcData(kAgreementId) : std::nullopt) {
        for (const auto& run : ReadRtf(*rtf)) {
            wxRichTextAttr look;
            look.SetFontWeight(run.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            look.SetFontStyle(run.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
            text->BeginStyle(look);
            text->WriteText(wxString::FromUTF8(run.text));
            text->EndStyle();
        }
        text->ShowPosition(0);
    }
    GetHostWindow()->CallAfter([this] {
        if (wxWindow* accept = GetDlgItem(1001))
            accept->SetFocus();
    });
    return TRUE;
}

BOOL CLicenseAgrPage_2::OnSetActive() {
    const BOOL result = CBasePage::OnSetActive();
    UpdateNext();
    return result;
}

BOOL CLicenseAgrPage_2::OnCommand(UINT id, UINT code) {
    if ((id == 1001 || id == 1002) && code == BN_CLICKED) {
        UpdateNext();
        return TRUE;
    }
    return CBasePage::OnCommand(id, code);
}

void CLicenseAgrPage_2::UpdateNext() {
    if (Sheet() != nullptr)
        Sheet()->SetWizardButtons(PSWIZB_BACK | (IsDlgButtonChecked(1001) == BST_CHECKED ? PSWIZB_NEXT : 0));
}

void CFolderPage_4::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(TextLine(layout, kPageText, 280), 0, wxEXPAND | wxLEFT, layout.DluX(20));
    wxStaticBoxSizer* folder = layout.BeginGroup(1004, wxHORIZONTAL);
    folder->Add(layout.Edit(1006, 220), 1, wxALL, layout.DluX(2));
    folder->Add(layout.Button(1007), 0, wxALL, layout.DluX(2));
    layout.EndGroup();
    column->Add(folder, 0, wxEXPAND | wxTOP, layout.DluY(4));
    wxStaticBoxSizer* space = layout.BeginGroup(1005);
    space->Add(layout.Label(1012), 0, wxALL, layout.DluX(2));
    layout.EndGroup();
    column->Add(space, 0, wxEXPAND | wxTOP, layout.DluY(4));
    auto* drives = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition,
                                  wxSize(layout.DluX(300), layout.DluY(60)), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    AddDlgItem(1010, drives);
    column->Add(drives, 1, wxEXPAND | wxTOP, layout.DluY(4));
    column->SetMinSize(SetupPageSize(layout));
    layout.Finish(column);
}

BOOL CFolderPage_4::OnInitDialog() {
    m_folder = ProposeInstallFolder();
    CBasePage::OnInitDialog();
    SetFontOf(GetDlgItem(kPageText), 13, true, false, "Tahoma");
    GetDlgItem(kPageText)->SetForegroundColour(wxColour(12, 12, 12));
    SetDlgItemText(1012, FormatInstallSpace(CarriedPayloadSize()));
    auto* drives = static_cast<wxListCtrl*>(GetDlgItem(1010));
    const int width = drives->GetClientSize().x;
    drives->AppendColumn(wxASCII_STR("Drive"), wxLIST_FORMAT_LEFT, width / 3);
    drives->AppendColumn(wxASCII_STR("Free space (KB)"), wxLIST_FORMAT_RIGHT, width / 3);
    drives->AppendColumn(wxASCII_STR("File system"), wxLIST_FORMAT_LEFT, width / 3 - 20);
    std::ifstream in("/proc/self/mounts");
    std::stringstream mounts;
    mounts << in.rdbuf();
    long row = 0;
    for (const auto& drive : ReadDriveRows(mounts.str(), SystemDriveProbe())) {
        const long item = drives->InsertItem(row++, platform::ToWx(drive.drive));
        if (item < 0)
            break;
        drives->SetItem(item, 1, platform::ToWx(drive.freeKb));
        drives->SetItem(item, 2, platform::ToWx(drive.fileSystem));
    }
    return TRUE;
}

void CFolderPage_4::DoDataExchange(CDataExchange* pDX) {
    CBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, 1006, m_folder);
}

BOOL CFolderPage_4::OnCommand(UINT id, UINT code) {
    if (id == 1007 && code == BN_CLICKED) {
        UpdateData(TRUE);
        if (BrowseForFolder(true, m_folder, GetHostWindow(), IDS_BROWSE_CAPTION, IDS_BROWSE_TEXT, true))
            SetDlgItemText(1006, m_folder);
        return TRUE;
    }
    return CBasePage::OnCommand(id, code);
}

LRESULT CFolderPage_4::OnWizardNext() {
    if (!UpdateData(TRUE))
        return -1;
    CString created;
    const bool goOn = CheckInstallFolder(m_folder, &created);
    if (!created.empty())
        m_created.emplace_back(m_folder, created);
    if (!goOn)
        return -1;
    // Overwriting the folder's content replaces no palette or design the user changed unasked.
    m_kept = AskAboutChangedFiles(ChangedCarriedFiles(m_folder));
    return 0;
}

void CFolderPage_4::RemoveCreatedFolders() {
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        ::RemoveCreatedFolders(it->first, it->second);
    m_created.clear();
}

void CGroupPage_5::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(TextLine(layout, kPageText, 280), 0, wxEXPAND | wxLEFT, layout.DluX(20));
    wxStaticBoxSizer* name = layout.BeginGroup(1013);
    name->Add(layout.Edit(1009, 280), 0, wxEXPAND | wxALL, layout.DluX(2));
    layout.EndGroup();
    column->Add(name, 0, wxEXPAND | wxTOP, layout.DluY(4));
    m_list = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(300), layout.DluY(90)),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    AddDlgItem(1010, m_list);
    column->Add(m_list, 1, wxEXPAND | wxTOP, layout.DluY(4));
    column->SetMinSize(SetupPageSize(layout));
    layout.Finish(column);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        const long row = event.GetIndex();
        if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) {
            m_group = m_rows[m_list->GetItemData(row)].name;
            SetDlgItemText(1009, m_group);
        }
    });
}

BOOL CGroupPage_5::OnInitDialog() {
    m_group = ProductTitleRu();
    CBasePage::OnInitDialog();
    m_rows = EnumerateProgramGroups();
    m_list->AppendColumn(wxASCII_STR("Current Program groups"), wxLIST_FORMAT_LEFT, m_list->GetClientSize().x);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const long item = m_list->InsertItem(static_cast<long>(i), platform::ToWx(m_rows[i].name));
        m_list->SetItemData(item, static_cast<long>(i));
    }
    SetFontOf(GetDlgItem(kPageText), 13, true, false, "Tahoma");
    return TRUE;
}

void CGroupPage_5::DoDataExchange(CDataExchange* pDX) {
    CBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, 1009, m_group);
}

bool CGroupPage_5::GetGroupFolder(bool allUsers, CString& path) const {
    return ::GetGroupFolder(m_rows, m_group, allUsers, path);
}

void CFinishPage_6::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (UINT id : {1027u, 1028u, 1011u, 1015u})
        column->Add(TextLine(layout, id, 300), 0, wxEXPAND | wxLEFT | wxBOTTOM, layout.DluX(4));
    wxStaticBoxSizer* types = layout.BeginGroup(1024, wxHORIZONTAL);
    types->Add(layout.Check(1014), 0, wxALL, layout.DluX(2));
    types->Add(layout.Check(1016), 0, wxALL, layout.DluX(2));
    layout.EndGroup();
    column->Add(types, 0, wxEXPAND);
    wxStaticBoxSizer* menu = layout.BeginGroup(1026);
    menu->Add(layout.RadioGroup({1021, 1022}), 0, wxALL, layout.DluX(2));
    layout.EndGroup();
    column->Add(menu, 0, wxEXPAND | wxTOP, layout.DluY(2));
    column->Add(layout.Check(1019), 0, wxTOP, layout.DluY(4));
    column->Add(layout.Check(1017), 0, wxTOP, layout.DluY(2));
    column->SetMinSize(SetupPageSize(layout));
    layout.Finish(column);
}

BOOL CFinishPage_6::OnInitDialog() {
    CBasePage::OnInitDialog();
    if (!m_steps.OnFirstShow(m_folderPage.GetFolder())) {
        // A program of the suite stays open: the set-up ends before anything is written.
        m_refused = true;
        if (CSetupPropertySheet* sheet = Sheet())
            sheet->CallAfter([sheet] { sheet->EndDialog(IDCANCEL); });
        return TRUE;
    }
    ShowWebLink(m_webLink, 1011, *this);
    GetDlgItem(1015)->SetForegroundColour(wxColour(0, 128, 0));
    CheckDlgButton(1017, BST_CHECKED);
    CheckDlgButton(1019, BST_CHECKED);
    CheckRadioButton(1021, 1022, 1022);
    CheckDlgButton(1014, BST_CHECKED);
    CheckDlgButton(1016, BST_CHECKED);
    EnableDlgItem(1014, FALSE);
    EnableDlgItem(1016, FALSE);
    RefitToTexts(GetHostWindow(), {GetDlgItem(1015), GetDlgItem(1027)});
    return TRUE;
}

bool CFinishPage_6::IsAllUsers() const {
    return GetCheckedRadioButton(1021, 1022) == 1021;
}

BOOL CFinishPage_6::OnSetActive() {
    const BOOL result = CBasePage::OnSetActive();
    CSetupPropertySheet* sheet = Sheet();
    if (sheet == nullptr || m_refused)
        return result;
    sheet->SetWizardButtons(PSWIZB_FINISH);
    sheet->SetFinishText(LoadResString(IDS_FINISH));
    // Finish takes the place of Back and Next: there is no way back once installing has begun.
    sheet->GetDlgItem(ID_WIZBACK)->Hide();
    sheet->Layout();
    sheet->EnableDlgItem(IDCANCEL, FALSE);
    if (!m_installStarted) {
        m_installStarted = true;
        sheet->EnableDlgItem(ID_WIZFINISH, FALSE);
        // Nothing is said done before it is.
        GetDlgItem(1027)->Hide();
        // The page shows before the work starts, so the user sees what is happening meanwhile.
        sheet->CallAfter([this] { Install(); });
    }
    return result;
}

void CFinishPage_6::Install() {
    CSetupPropertySheet* sheet = Sheet();
    if (sheet == nullptr)
        return;
    InstallChoices choices;
    choices.folder = m_folderPage.GetFolder();
    choices.keep = m_folderPage.KeptFiles();
    m_groupPage.GetGroupFolder(IsAllUsers(), choices.groupFolder);
    sheet->Update();
    const wxSize client = sheet->GetClientSize();
    auto* gauge = new wxGauge(sheet, wxID_ANY, 100, wxPoint(10, client.y - 34), wxSize(client.x - 20, 24));
    gauge->Update();
    GaugeProgress progress(gauge);
    m_steps.OnActivate(choices, &progress, [this, gauge](bool installed) {
        gauge->Hide();
        ShowOutcome(installed);
    });
    gauge->Destroy();
    sheet->EnableDlgItem(ID_WIZFINISH, TRUE);
    // Finish was disabled under the keyboard focus while installing: it takes the focus back, so that Enter, as the
    // page asks, ends the installer.
    if (wxWindow* finish = sheet->GetDlgItem(ID_WIZFINISH); finish != nullptr && wxWindow::FindFocus() == nullptr)
        finish->SetFocus();
}

CString CFinishPage_6::TitleCaption() const {
    if (m_installStarted && !m_outcome)
        return LoadResString(IDS_TITLE_INSTALLING);
    if (m_outcome == false)
        return LoadResString(IDS_TITLE_FAILED);
    return CBasePage::TitleCaption();
}

void CFinishPage_6::ShowOutcome(bool installed) {
    m_outcome = installed;
    OnResetCaption();
    GetDlgItem(1027)->Show();
    // The menu is made (or taken back): whom it is for is no longer a choice; the desktop link follows it.
    EnableDlgItem(1021, FALSE);
    EnableDlgItem(1022, FALSE);
    if (!installed) {
        // Nothing is left to start, link or open.
        SetDlgItemText(1027, LoadResString(IDS_INSTALL_FAILED_PAGE));
        GetDlgItem(1027)->SetForegroundColour(wxColour(192, 0, 0));
        for (UINT id : {1014u, 1016u, 1017u, 1019u, 1021u, 1022u}) {
            if (id != 1021 && id != 1022)
                CheckDlgButton(id, BST_UNCHECKED);
            EnableDlgItem(id, FALSE);
        }
        GetDlgItem(1015)->Hide();
    }
    RefitToTexts(GetHostWindow(), {GetDlgItem(1027)});
    GetHostWindow()->Update();
}

BOOL CFinishPage_6::OnWizardFinish() {
    FinishChoices choices;
    choices.desktopIcon = IsDlgButtonChecked(1019) == BST_CHECKED;
    choices.startProgram = IsDlgButtonChecked(1017) == BST_CHECKED;
    choices.allUsers = IsAllUsers();
    m_steps.OnFinish(m_folderPage.GetFolder(), choices);
    return TRUE;
}

int RunSetupWizard() {
    CSetupPropertySheet sheet;
    CWelcomePage_1 welcome;
    CLicenseAgrPage_2 license;
    CFolderPage_4 folder;
    CGroupPage_5 group;
    CFinishPage_6 finish(folder, group);
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&welcome, &license, &folder, &group, &finish})
        sheet.AddPage(page);
    const int result = sheet.DoModal();
    // A set-up cancelled before it installed leaves no empty folder of its own behind.
    if (!finish.Installed())
        folder.RemoveCreatedFolders();
    return result;
}
