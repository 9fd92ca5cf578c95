/*
 * Builds the pages of the new-design wizard and carries the user's choices from their controls
 * into the sheet's shared CWizardData. CreateControls lays out a page, OnInitDialog fills it from
 * the record, and OnSetActive sets the sheet's buttons for it. Next or Apply then checks the input
 * and stores it; Apply also opens or builds a design directly in the view. The parameters pages
 * have fields that recalculate one another, and m_reacting is switched off while code rewrites
 * them, so one change doesn't set off another.
 */
#include "tools/ui/WizardPages.h"

#include "controls/ui/ColorStatic3d.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "design/DesignFileLoader.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/LogFont.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "palette/PaletteFiles.h"
#include "panels/ui/BeadEffectIcons.h"
#include "panels/ui/SelectPaletteListCtrl.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"
#include "tools/ui/FlatKindChooserControls.h"
#include "tools/ui/SelectAutorDlg.h"
#include "tools/ui/WizardColorList.h"
#include "tools/ui/WizardSheet.h"
#include "view/DesignPictureRender.h"
#include "view/PictureImportServices.h"
#include "view/TabViewCore.h"
#include "view/ViewToolHost.h"
#include "view/ui/NavigationDlg.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr UINT kTextFace = 0x004060;
constexpr UINT kApplyDesignIcon = 608;
// The shape list offers the bead shapes, codes 0..21.
constexpr int kShapeCount = 22;

// A painted report list of one column as wide as the list; `heading` 0 for none (no header row). The pages
// reach it by id through the list calls, as they would a list box.
template <class TList> TList* OneColumnList(platform::CDlgHost& host, UINT id, const wxSize& size, UINT heading) {
    // The column starts 4 pixels narrower than the list and then follows its client width, but
    // never drops below 20. A list made 300 wide starts with a column of 296.
    auto* list = new TList(host.GetHostWindow(), id, wxDefaultPosition, size, heading != 0);
    list->InsertColumn(0, heading != 0 ? LoadResString(heading) : CString(), LVCFMT_LEFT, std::max(20, size.x - 4));
    list->Bind(wxEVT_SIZE, [list](wxSizeEvent& event) {
        // Skip keeps the list's own size handling working beside this handler.
        event.Skip();
        list->SetColumnWidth(0, std::max(20, list->GetClientSize().x));
    });
    host.AddDlgItem(id, list);
    return list;
}

wxStaticText* InfoLabel(platform::CDlgHost& host, UINT id, int height) {
    auto* label = new wxStaticText(host.GetHostWindow(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, height));
    // The same brown is set again by the picture page after it has shown an error in red, so the
    // two colours must be kept equal.
    label->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    host.AddDlgItem(id, label);
    return label;
}

// A whole positive number, else false.
bool ReadPositiveInt(const CString& text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The first test catches text without digits, the second anything after the number: "12" is
    // taken, "12x" and "" are not. On failure `value` is left as it was, so callers set it to 0
    // beforehand and read 0 as no number.
    if (end == text.c_str() || *end != '\0' || v <= 0 || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

CString FormatInt(int value) {
    return FormatString("%d", value);
}

// The bead-size combo as the application settings fill and read it.
class CBeadSizeList : public IBeadSizeCombo {
public:
    // An adapter that passes the settings' combo calls on to a control known by id. It keeps a
    // reference to the host, so it is made for the length of one call.
    CBeadSizeList(platform::CDlgHost& host, UINT id) : m_host(host), m_id(id) {}
    void ResetContent() override { m_host.ResetListContent(m_id); }
    int AddString(const CString& text) override { return m_host.AddListItem(m_id, text); }
    void SetCurSel(int index) override { m_host.SetListCurSel(m_id, index); }
    int GetCurSel() const override { return m_host.GetListCurSel(m_id); }

private:
    platform::CDlgHost& m_host;
    UINT m_id;
};

// The tree items' index into the topology table.
class CTopologyItemData : public wxTreeItemData {
public:
    // The tree control owns its item data and deletes it with the item.
    explicit CTopologyItemData(int index) : m_index(index) {}
    int m_index;
};

} // namespace

// --- base --------------------------------------------------------------------------------------------------

CWizardSheet* CWizardPage::GetSheet() const {
    // The cast gives null for any other kind of sheet, and GetWizardData uses the result
    // unchecked, so these pages must be placed in a CWizardSheet.
    return dynamic_cast<CWizardSheet*>(CPropertyPage::GetSheet());
}

CWizardData& CWizardPage::GetWizardData() const {
    return GetSheet()->GetWizardData();
}

wxWindow* CWizardPage::AddTitle(int pointSize) {
    // The page's heading in raised lettering: black face, light upper-left, dark lower-right, on the face colour.
    const CString text = GetDialogText(IDC_TITLE).value_or(CString());
    // Points become pixels at 96 per inch, rounded down: 14 points give 18 pixels and 11 points
    // give 14.
    const int pixels = pointSize * 96 / 72;
    // A text has one line more than it has line breaks. The count gives the control its first
    // height, before the text is measured.
    int lines = 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    auto* title = new C3dColorStatic(GetHostWindow(), static_cast<int>(IDC_TITLE), text, wxDefaultPosition,
                                     wxSize(-1, lines * (pixels + 6) + 4), RGB(0, 0, 0), 0xDEDEDE, 0x404040,
                                     GetSysColor(COLOR_BTNFACE));
    // A negative height asks for the character height itself, without the font's internal leading.
    CLogFont font("Tahoma", -pixels);
    font.SetBold(true);
    title->SetLogFont(font);
    // As wide and high as its lines in the font it paints with, with room for the raised edges.
    CDC measure;
    CFont painted;
    int widest = 0, high = 0;
    // If the memory DC or the font can't be made, both measures stay 0 and the line count decides
    // the height below: two lines of 18 pixels give 2 * 18 + 8 = 44.
    if (measure.CreateCompatibleDC(nullptr) && painted.CreateFontIndirect(&font)) {
        measure.SelectObject(&painted);
        for (const wxString& line : wxSplit(platform::ToWx(text), '\n')) {
            const CSize extent = measure.GetTextExtent(platform::FromWx(line));
            widest = std::max(widest, static_cast<int>(extent.cx));
            high += static_cast<int>(extent.cy);
        }
    }
    title->SetMinSize(wxSize(widest + 12, std::max(high, lines * pixels) + 8));
    AddDlgItem(IDC_TITLE, title);
    return title;
}

// The common end of the pages' checks. A refusal shows its message, if it has one, and then moves
// the focus to the field named by the check. The focus comes after the message box, so that it is
// still there when the box has closed.
bool CWizardPage::Accept(const CWizardCheck& check) {
    if (check.m_ok)
        return true;
    if (check.m_message != 0)
        MessageBoxById(check.m_message, MB_ICONSTOP);
    if (wxWindow* control = GetDlgItem(check.m_focus))
        control->SetFocus();
    return false;
}

// Puts back what another page may have changed: icon, captions, the Back button, Next enabled and
// an empty status line. A page that wants a Finish caption or a greyed Next must therefore call
// this first and set its own state afterwards.
BOOL CWizardPage::OnSetActive() {
    CWizardSheet* sheet = GetSheet();
    const int page = GetPageIndex();
    // The sheet is asked about the first activation on the project type page alone; on other pages
    // the short circuit skips the call.
    const bool first = page == WIZ_PAGE_PROJECT_TYPE && sheet->TakeFirstTypeActivation();
    const UINT icon = GetWizardPageIcon(page, GetWizardData().m_projectType, first);
    // Icon 0 leaves the sheet with the icon it already has.
    if (icon != 0)
        sheet->SetIcon(icon);
    sheet->SetDlgItemText(ID_WIZBACK, LoadResString(IDS_WIZARD_BACK));
    if (wxWindow* back = sheet->GetDlgItem(ID_WIZBACK))
        back->Show(IsWizardBackShown(page));
    sheet->SetDlgItemText(ID_WIZNEXT, LoadResString(IDS_WIZARD_NEXT));
    sheet->EnableNext(true);
    sheet->SetDlgItemText(IDCANCEL, LoadResString(IDS_WIZARD_CANCEL));
    // The status line tells what the page that wrote it did; every page comes up without another's.
    sheet->SetStatusText(CString());
    // The captions and the Back button may have changed size or visibility, so the sheet is laid
    // out again.
    sheet->Layout();
    return CPropertyPage::OnSetActive();
}

// Finish is the Next button with another caption. Call this after CWizardPage::OnSetActive, which
// writes the Next caption back.
void CWizardPage::SetFinishCaption() {
    GetSheet()->SetDlgItemText(ID_WIZNEXT, LoadResString(IDS_WIZARD_FINISH));
}

// --- project type ------------------------------------------------------------------------------------------

void CWiz_1_ProjectTypePage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(AddTitle(14), 0, wxBOTTOM, layout.DluY(8));
    content->Add(
        layout.RadioGroup({IDC_WIZ_TYPE_PICTURE, IDC_WIZ_TYPE_GEOMETRIC, IDC_WIZ_TYPE_CLASSIC, IDC_WIZ_TYPE_EXISTING}),
        0, wxEXPAND);
    // The picture-based design is not offered.
    GetDlgItem(IDC_WIZ_TYPE_PICTURE)->Hide();
    layout.Finish(content);
}

BOOL CWiz_1_ProjectTypePage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    CheckRadioButton(IDC_WIZ_TYPE_PICTURE, IDC_WIZ_TYPE_EXISTING, GetRadioOfProjectType(GetWizardData().m_projectType));
    return TRUE;
}

BOOL CWiz_1_ProjectTypePage::OnCommand(UINT id, UINT code) {
    // The test treats the radio ids as one run from the picture type to the existing design, the
    // hidden picture radio included. An id put between them would be taken for a project type.
    if (id >= IDC_WIZ_TYPE_PICTURE && id <= IDC_WIZ_TYPE_EXISTING && code == BN_CLICKED) {
        // The type is stored on the click, not on Next, so the record is already right when the
        // following page reads it.
        ChangeProjectType(GetWizardData(), GetProjectTypeOfRadio(id));
        return TRUE;
    }
    return CWizardPage::OnCommand(id, code);
}

// --- existing design ---------------------------------------------------------------------------------------

void CWiz_2C_SelectExistedProjectPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = layout.DluY(4);
    content->Add(AddTitle(14), 0, wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(OneColumnList<CListCtrlHigh>(*this, IDC_LIST, wxSize(layout.DluX(200), layout.DluY(90)),
                                          IDS_RECENT_DESIGNS_COLUMN),
             1, wxEXPAND | wxRIGHT, gap);
    auto* preview = new CExternPatternPreview(GetHostWindow(), IDC_PREVIEW);
    preview->SetMinSize(wxSize(layout.DluX(96), layout.DluY(90)));
    AddDlgItem(IDC_PREVIEW, preview);
    top->Add(preview, 0, wxEXPAND);
    content->Add(top, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(InfoLabel(*this, IDC_INFO, layout.DluY(30)), 0, wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Line({layout.Button(IDC_OPEN, 70), layout.Button(IDC_APPLY, 60)}), 0);
    layout.Finish(content);
}

CWiz_2C_SelectExistedProjectPage::~CWiz_2C_SelectExistedProjectPage() = default;

BOOL CWiz_2C_SelectExistedProjectPage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    if (auto* apply = dynamic_cast<wxButton*>(GetDlgItem(IDC_APPLY))) {
        apply->SetBitmap(LoadIconBitmap(kApplyDesignIcon, 12), wxLEFT);
        // The picture widens the button: at least as wide as GTK draws both.
        apply->InvalidateBestSize();
        apply->SetMinSize(wxSize(std::max(apply->GetMinSize().x, apply->GetBestSize().x), apply->GetBestSize().y));
        // The button's minimum size changed after CreateControls had finished its layout, so the
        // page is arranged once more.
        GetHostWindow()->Layout();
    }
    // Row i of the list shows m_paths[i]. The other methods index m_paths with the selected row,
    // so both must be changed together.
    m_paths = ListExistingFiles(GetSheet()->GetFrame().recentDesigns);
    for (const CString& path : m_paths)
        AddListItem(IDC_LIST, path);
    // The design used last is looked up regardless of letter case. The fallback is the first row,
    // or -1 when there are no rows to select.
    SetListCurSel(IDC_LIST, FindPathNoCase(m_paths, GetWizardData().m_existingDesignPath, m_paths.empty() ? -1 : 0));
    ShowSelection();
    return TRUE;
}

BOOL CWiz_2C_SelectExistedProjectPage::OnSetActive() {
    CWizardPage::OnSetActive();
    SetFinishCaption();
    // Next stays greyed until OnApplyDesign has opened a design in the view. This has to follow
    // the base call, which enables the button.
    GetSheet()->EnableNext(false);
    return TRUE;
}

BOOL CWiz_2C_SelectExistedProjectPage::OnKillActive() {
    const BOOL left = CWizardPage::OnKillActive();
    // Next is given back to whichever page comes up, because this page had greyed it.
    GetSheet()->EnableNext(true);
    return left;
}

BOOL CWiz_2C_SelectExistedProjectPage::OnCommand(UINT id, UINT code) {
    if (id == IDC_LIST && code == LBN_SELCHANGE) {
        ShowSelection();
        return TRUE;
    }
    if (id == IDC_APPLY && code == BN_CLICKED) {
        OnApplyDesign();
        return TRUE;
    }
    if (id == IDC_OPEN && code == BN_CLICKED) {
        OnOpen();
        return TRUE;
    }
    return CWizardPage::OnCommand(id, code);
}

// Renders the selected design into the preview and describes it below. A missing selection, a file
// that is gone or one that doesn't load returns before anything is touched, so the former picture
// and text stay.
void CWiz_2C_SelectExistedProjectPage::ShowSelection() {
    const int selected = GetListCurSel(IDC_LIST);
    if (selected < 0 || selected >= static_cast<int>(m_paths.size()) || !FileExists(m_paths[selected]))
        return;
    wxBusyCursor wait;
    CDesignFileLoader design;
    if (!design.Load(m_paths[selected]))
        return;
    // The preview paints from a plain pointer to the image m_preview owns. It has to let go of it
    // before the assignment below destroys that image, and it gets the new one at the end.
    auto* preview = dynamic_cast<CExternPatternPreview*>(GetDlgItem(IDC_PREVIEW));
    if (preview != nullptr)
        preview->SetImage(nullptr);
    // A control that has no size yet still gives a picture of at least 1 by 1.
    const wxSize size = preview != nullptr ? preview->GetClientSize() : wxSize(100, 100);
    m_preview = RenderDesignImage(nullptr, design, CSize(std::max(1, size.x), std::max(1, size.y)));
    if (m_preview == nullptr)
        return;
    SetDlgItemText(IDC_INFO, FormatExistingDesignInfo(m_paths[selected], design, GetFileDateText(m_paths[selected])));
    if (preview != nullptr)
        preview->SetImage(m_preview.get());
}

// The chosen file goes last in the list, even when it is listed already, and is shown.
void CWiz_2C_SelectExistedProjectPage::OnOpen() {
    const int selected = GetListCurSel(IDC_LIST);
    CString name;
    CString folder;
    // The dialog starts from the selected design when its file still exists; otherwise the name
    // and the folder stay empty and no start folder is set.
    if (selected >= 0 && selected < static_cast<int>(m_paths.size()) && FileExists(m_paths[selected])) {
        name = platform::PathFileName(m_paths[selected]);
        folder = m_paths[selected].substr(0, platform::FileNameStart(m_paths[selected]));
    }
    CPreViewDesignFileDlg dialog(TRUE, DesignExtension, name, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                                 LoadResString(IDS_OPEN_DESIGN_FILTER), GetHostWindow());
    if (!folder.empty())
        dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return;
    // The path and its row are appended together, so the last index fits both: with three designs
    // listed the new one is number 3, which is size() - 1 after the push.
    m_paths.push_back(dialog.GetPathName());
    AddListItem(IDC_LIST, m_paths.back());
    SetListCurSel(IDC_LIST, static_cast<int>(m_paths.size()) - 1);
    ShowSelection();
}

void CWiz_2C_SelectExistedProjectPage::OnApplyDesign() {
    const int selected = GetListCurSel(IDC_LIST);
    if (selected < 0 || selected >= static_cast<int>(m_paths.size())) {
        MessageBoxById(IDS_NO_EXISTING_DESIGN, MB_ICONSTOP);
        return;
    }
    // The path is recorded before the design is opened. If the page is set up again, it selects
    // this entry.
    GetWizardData().m_existingDesignPath = m_paths[selected];
    // The file may have gone since the list was made, so it is checked again; a missing file and a
    // failed load share one message. Next is enabled here after a successful load.
    if (FileExists(m_paths[selected]) && GetSheet()->GetView().OpenDesignFile(m_paths[selected]))
        GetSheet()->EnableNext(true);
    else
        MessageBoxById(IDS_DESIGN_LOAD_ERROR, MB_ICONSTOP);
}

// --- original image ----------------------------------------------------------------------------------------

void CWiz_2A_SelectOriginalImage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = layout.DluY(4);
    content->Add(AddTitle(14), 0, wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(OneColumnList<COwnerDrawList>(*this, IDC_LIST, wxSize(layout.DluX(200), layout.DluY(90)), 0), 1,
             wxEXPAND | wxRIGHT, gap);
    auto* preview =
        new CPreviewOriginal(GetHostWindow(), IDC_PREVIEW, wxDefaultPosition, wxSize(layout.DluX(96), layout.DluY(90)));
    AddDlgItem(IDC_PREVIEW, preview);
    top->Add(preview, 0, wxEXPAND);
    content->Add(top, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(InfoLabel(*this, IDC_INFO, layout.DluY(30)), 0, wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Line({layout.Button(IDC_AUTHOR, 80), layout.Button(IDC_DOWNLOAD, 150)}), 0, wxBOTTOM, gap);
    content->Add(layout.Line({layout.Button(IDC_OPEN, 50), layout.Button(IDC_CROP, 50), layout.Button(IDC_COPY, 50),
                              layout.Button(IDC_PASTE, 50)}),
                 0);
    // The author finder is offered only when another program brought pictures.
    GetDlgItem(IDC_AUTHOR)->Hide();
    GetDlgItem(IDC_DOWNLOAD)->Hide();
    // Cropping needs the picture import's windows.
    EnableDlgItem(IDC_CROP, GetPictureImportServices() != nullptr);
    layout.Finish(content);
}

BOOL CWiz_2A_SelectOriginalImage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    Fill();
    return TRUE;
}

// Starts with the recent pictures, then switches to an author's list if the current picture lies
// in that author's folder. It resets m_author, so a caller that wants to keep the author must
// remember it beforehand.
void CWiz_2A_SelectOriginalImage::Fill() {
    m_authors = ListAuthorFolders();
    m_author = -1;
    Refill();
    // The picture of the design in the view, in its author's list when it comes from one.
    const CPattern& design = GetSheet()->GetView().m_pattern;
    const CString& picture = GetWizardData().m_picturePath;
    if (design.m_withoutOriginal == 0 && !picture.empty() && FileExists(picture)) {
        // The folder is the path up to its last slash: "/p/a/rose.png" gives "/p/a". Without a
        // slash find_last_of returns npos, and the minimum turns that into the whole length.
        const CString folder = picture.substr(0, std::min(picture.size(), picture.find_last_of('/')));
        for (size_t i = 0; i < m_authors.size(); ++i)
            if (m_authors[i] == folder) {
                // The list is refilled with this author's pictures first, since the selection is
                // an index into the new m_paths.
                m_author = static_cast<int>(i);
                Refill();
                SetListCurSel(IDC_LIST, FindPathNoCase(m_paths, picture, -1));
                ShowSelection();
            }
    }
    UpdateAuthorCaption();
}

// Rebuilds the list for m_author, where -1 stands for the recent pictures and other values index
// m_authors. Rows show file titles while m_paths keeps the full paths in the same order.
void CWiz_2A_SelectOriginalImage::Refill() {
    ResetListContent(IDC_LIST);
    m_paths = m_author < 0 ? ListExistingFiles(GetSheet()->GetFrame().recentPictures)
                           : ListAuthorPictures(m_authors[m_author]);
    for (const CString& path : m_paths)
        AddListItem(IDC_LIST, platform::GetFileTitle(path));
    // A preselection is made for the recent pictures alone. With an author's list nothing is
    // selected here, and ShowSelection empties the preview unless the caller selects a row
    // afterwards.
    if (m_author < 0)
        SetListCurSel(IDC_LIST, FindPathNoCase(m_paths, GetWizardData().m_picturePath, -1));
    ShowSelection();
}

void CWiz_2A_SelectOriginalImage::UpdateAuthorCaption() {
    SetDlgItemText(IDC_AUTHOR,
                   m_author < 0 ? LoadResString(IDS_RECENT_PICTURES) : platform::GetFileTitle(m_authors[m_author]));
}

void CWiz_2A_SelectOriginalImage::Refresh() {
    if (!IsCreated())
        return;
    // The author is remembered by folder, not by index, because Fill reads the folders again and a
    // new one may shift the numbers. A folder that stood at 2 can be found at 3 afterwards.
    const CString folder = m_author >= 0 ? m_authors[m_author] : CString();
    Fill();
    for (size_t i = 0; i < m_authors.size(); ++i)
        if (!folder.empty() && m_authors[i] == folder)
            m_author = static_cast<int>(i);
    Refill();
    UpdateAuthorCaption();
    // The author window is modal, so it is opened from the event loop once this call has returned.
    GetHostWindow()->CallAfter([this] { OnAuthor(); });
}

// An empty string covers all the cases without a usable picture: no selection, an index outside
// the list, or a file that no longer exists. Callers need to test nothing else.
CString CWiz_2A_SelectOriginalImage::GetSelectedPicture() const {
    const int selected = GetListCurSel(IDC_LIST);
    if (selected < 0 || selected >= static_cast<int>(m_paths.size()) || !FileExists(m_paths[selected]))
        return CString();
    return m_paths[selected];
}

BOOL CWiz_2A_SelectOriginalImage::OnCommand(UINT id, UINT code) {
    if (id == IDC_LIST && code == LBN_SELCHANGE) {
        ShowSelection();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CWizardPage::OnCommand(id, code);
    switch (id) {
    case IDC_OPEN:
        OnOpen();
        return TRUE;
    case IDC_PASTE:
        OnPaste();
        return TRUE;
    case IDC_COPY:
        OnCopy();
        return TRUE;
    case IDC_CROP:
        OnCrop();
        return TRUE;
    case IDC_AUTHOR:
        OnAuthor();
        return TRUE;
    case IDC_DOWNLOAD:
        OnDownloader();
        return TRUE;
    default:
        return CWizardPage::OnCommand(id, code);
    }
}

// Ends in one of three ways: no picture clears the preview and the text, a readable one shows its
// details, and an unreadable one is described in red. A broken recent picture is then offered for
// removal.
void CWiz_2A_SelectOriginalImage::ShowSelection() {
    const CString path = GetSelectedPicture();
    auto* preview = dynamic_cast<CPreviewOriginal*>(GetDlgItem(IDC_PREVIEW));
    if (path.empty()) {
        if (preview != nullptr)
            preview->ClearImage();
        SetDlgItemText(IDC_INFO, CString());
        return;
    }
    wxBusyCursor wait;
    auto* info = GetDlgItem(IDC_INFO);
    if (preview != nullptr && preview->SetImage(path)) {
        int width = 0, height = 0;
        preview->GetImageSize(width, height);
        // The label may still be red from a broken picture shown before, so its normal colour is
        // set each time.
        info->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
        SetDlgItemText(IDC_INFO, FormatPictureInfo(path, width, height, GetFileDateText(path)));
        return;
    }
    info->SetForegroundColour(wxColour(0xC0, 0x00, 0x00));
    SetDlgItemText(IDC_INFO, FormatBadPictureInfo(path));
    // Only a recent picture may be dropped from its list.
    if (m_author >= 0)
        return;
    // The question waits until the current handling is over, so no message box opens in the middle
    // of a list notification. The path is captured by value because m_paths may have changed by
    // then.
    GetHostWindow()->CallAfter([this, path] {
        const CString question = FormatString(LoadResString(IDS_REMOVE_BAD_PICTURE).c_str(), path.c_str());
        if (MessageBoxText(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The picture is searched for again, as its row may have moved or gone since the question
        // was queued.
        const auto found = std::find(m_paths.begin(), m_paths.end(), path);
        if (found == m_paths.end())
            return;
        if (GetSheet()->GetFrame().removeRecentPicture)
            GetSheet()->GetFrame().removeRecentPicture(path);
        // The recent list forgets the picture first, then the page's own copy, and the rows are
        // rebuilt so that they match m_paths again.
        m_paths.erase(found);
        ResetListContent(IDC_LIST);
        for (const CString& p : m_paths)
            AddListItem(IDC_LIST, platform::GetFileTitle(p));
    });
}

// Puts the picture at the top and selects it. The insertion moves the other paths down by one, so
// all rows are written again, and row 0 is the new picture when ShowSelection runs.
void CWiz_2A_SelectOriginalImage::AddPicture(const CString& path) {
    if (GetSheet()->GetFrame().addRecentPicture)
        GetSheet()->GetFrame().addRecentPicture(path);
    m_paths.insert(m_paths.begin(), path);
    ResetListContent(IDC_LIST);
    for (const CString& p : m_paths)
        AddListItem(IDC_LIST, platform::GetFileTitle(p));
    SetListCurSel(IDC_LIST, 0);
    ShowSelection();
}

void CWiz_2A_SelectOriginalImage::OnOpen() {
    const CString selected = GetSelectedPicture();
    CPreViewImageFileDlg dialog(TRUE, CString(), selected.empty() ? CString() : platform::PathFileName(selected),
                                OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, LoadResString(IDS_SOURCE_PICTURE_FILTER),
                                GetHostWindow());
    dialog.SetTitle(LoadResString(IDS_CHOOSE_SOURCE_PICTURE));
    if (!selected.empty())
        dialog.SetInitialFolder(selected.substr(0, platform::FileNameStart(selected)));
    if (dialog.DoModal() != IDOK)
        return;
    if (m_author >= 0) {
        m_author = -1;
        UpdateAuthorCaption();
    }
    AddPicture(dialog.GetPathName());
}

void CWiz_2A_SelectOriginalImage::OnPaste() {
    bool ok = false;
    // This constructor takes the picture from the clipboard and reports through `ok` whether there
    // was one.
    CImage picture(&ok);
    if (!ok) {
        MessageBoxById(IDS_CLIPBOARD_HAS_NO_PICTURE, MB_ICONSTOP);
        return;
    }
    StorePicture(picture, nullptr);
}

// Writes the picture to a file of its own and adds it to the list, where pictures are known by
// path alone. It joins the list after a successful save, because ShowSelection reads it back from
// disk. The two failures have separate messages: no file name could be made in the folder, or the
// file couldn't be written.
bool CWiz_2A_SelectOriginalImage::StorePicture(CImage& picture, const CString* source) {
    CString path;
    if (!MakeOriginalImageFileName(".png", path, source)) {
        CString folder;
        GetOriginalImageFolder(folder);
        MessageBoxText(LoadResString(IDS_FOLDER_WRITE_ERROR) + "\n" + folder, MB_ICONSTOP);
        return false;
    }
    if (!picture.SaveAs(path)) {
        MessageBoxText(FormatString(LoadResString(IDS_PICTURE_CANNOT_BE_SAVED).c_str(), path.c_str()), MB_ICONSTOP);
        return false;
    }
    AddPicture(path);
    return true;
}

// Loads the selected picture, lets the import services crop it and stores the result as a new PNG
// beside the other pictures of the list. The source file is not written to.
void CWiz_2A_SelectOriginalImage::OnCrop() {
    const CString path = GetSelectedPicture();
    if (path.empty()) {
        MessageBoxById(IDS_NO_PICTURE, MB_ICONSTOP);
        return;
    }
    IPictureImportServices* services = GetPictureImportServices();
    if (services == nullptr)
        return;
    bool ok = false;
    std::unique_ptr<CImage> picture;
    {
        // The inner block ends the wait cursor before the crop window opens.
        wxBusyCursor wait;
        picture = std::make_unique<CImage>(path, &ok);
    }
    if (!ok || !picture->IsValid()) {
        MessageBoxById(IDS_ORIGINAL_IMAGE_LOAD_FAILED, MB_ICONSTOP);
        return;
    }
    std::unique_ptr<CImage> cropped;
    // False ends the command without a message. True without a picture is treated as an error and
    // reported.
    if (!services->CropPicture(*picture, cropped, GetHostWindow()))
        return;
    if (cropped == nullptr) {
        MessageBoxById(IDS_UNKNOWN_ERROR, MB_ICONSTOP);
        return;
    }
    // The cropped picture is kept as PNG whatever the source's type.
    CString pngSource = path;
    // Just a dot inside the file name is taken as the start of a type. "/p/a.b/rose.jpg" becomes
    // "/p/a.b/rose.png", and "/p/a.b/rose" keeps its folder and gets ".png" added. A name that
    // begins with its only dot is kept whole.
    const size_t dot = path.find_last_of('.');
    if (dot != CString::npos && dot > platform::FileNameStart(path))
        pngSource.resize(dot);
    pngSource += ".png";
    StorePicture(*cropped, &pngSource);
}

void CWiz_2A_SelectOriginalImage::OnCopy() {
    const CString path = GetSelectedPicture();
    if (path.empty()) {
        MessageBoxById(IDS_NO_PICTURE, MB_ICONSTOP);
        return;
    }
    wxBusyCursor wait;
    bool ok = false;
    CImage picture(path, &ok);
    // A picture that doesn't load is not sent to the clipboard, and both failures end in the same
    // message.
    if (ok && picture.CopyToClipboard(nullptr, 0))
        MessageBoxById(IDS_DESIGN_PICTURE_COPIED, MB_ICONINFORMATION);
    else
        MessageBoxById(IDS_IMAGE_COPY_ERROR, MB_ICONSTOP);
}

void CWiz_2A_SelectOriginalImage::OnAuthor() {
    // Without any author folder there is nothing to choose from, so the command goes to the
    // downloader instead.
    if (m_authors.empty()) {
        OnDownloader();
        return;
    }
    wxWindow* button = GetDlgItem(IDC_AUTHOR);
    const wxRect rect = button->GetScreenRect();
    // The window opens at the button's lower left corner. Its start value is one higher than
    // m_author, so the recent pictures, -1 here, are passed as 0 and author 2 as 3.
    CSelectAutorDlg finder(m_authors, CPoint(rect.GetLeft(), rect.GetBottom()), m_author + 1, GetHostWindow());
    if (finder.DoModal() != IDOK)
        return;
    // The result is used as an author index as it stands. The caption and the list both depend on
    // m_author, so they are renewed after it is set.
    m_author = finder.GetResult();
    UpdateAuthorCaption();
    Refill();
}

void CWiz_2A_SelectOriginalImage::OnDownloader() {
    // The result is 0 or the string id of the reason to show.
    const UINT refusal = StartImageDownloader();
    if (refusal != 0)
        MessageBoxById(refusal, MB_ICONSTOP);
}

// Checks that a picture is selected and can be loaded. -1 keeps the user on the page and 0 lets
// the wizard go on. The picture's size goes into the record after it has loaded, so a failed load
// doesn't store a wrong one.
LRESULT CWiz_2A_SelectOriginalImage::OnWizardNext() {
    const CString path = GetSelectedPicture();
    if (path.empty()) {
        MessageBoxById(IDS_NO_PICTURE, MB_ICONSTOP);
        return -1;
    }
    if (GetSheet()->GetFrame().addRecentPicture)
        GetSheet()->GetFrame().addRecentPicture(path);
    CWizardData& record = GetWizardData();
    TakePicturePath(record, path);
    bool ok = false;
    CImage picture(path, &ok);
    if (!ok || !picture.IsValid()) {
        MessageBoxById(IDS_UNSUPPORTED_PICTURE_FORMAT, MB_ICONSTOP);
        return -1;
    }
    record.m_pictureWidth = picture.GetWidth();
    record.m_pictureHeight = picture.GetHeight();
    return 0;
}

// --- palette -----------------------------------------------------------------------------------------------

void CWiz_2B_SelectPalette::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = layout.DluY(4);
    content->Add(AddTitle(11), 0, wxBOTTOM, gap);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* palettes =
        new CSelectPaletteListCtrl(GetHostWindow(), wxDefaultPosition, wxSize(layout.DluX(110), layout.DluY(120)));
    AddDlgItem(IDC_PALETTES, palettes);
    // SetPaths selects a row by itself, so the handler keeps quiet while m_initialised is false.
    // The code that fills the list shows the palette with a call of its own.
    palettes->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (m_initialised)
            ShowSelectedPalette();
    });
    lists->Add(palettes, 0, wxEXPAND | wxRIGHT, layout.DluX(4));
    // The list shares its settings name with the one on the parameters pages, so both use the same
    // stored view settings.
    m_colors = new CWizardColorList(GetHostWindow(), IDC_COLORS, wxSize(layout.DluX(190), layout.DluY(120)),
                                    kColorListValue, false);
    AddDlgItem(IDC_COLORS, m_colors);
    auto* colors = new wxBoxSizer(wxVERTICAL);
    colors->Add(m_colors, 1, wxEXPAND);
    // The corner button sits below the list.
    colors->Add(m_colors->MakeCornerButton(), 0, wxALIGN_RIGHT | wxTOP, 2);
    lists->Add(colors, 1, wxEXPAND);
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(InfoLabel(*this, IDC_PATH, -1), 0, wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Line({layout.Button(IDC_OPEN, 60), layout.Button(IDC_WIZ_FIND_COLOR, 50),
                              layout.Button(IDC_WIZ_COLUMNS, 50)}),
                 0);
    layout.Finish(content);
}

BOOL CWiz_2B_SelectPalette::OnInitDialog() {
    CWizardPage::OnInitDialog();
    m_colors->ApplyViewParameters();
    // OnOpen takes its filter and start folder from this kind, so it is reset before the page is
    // used.
    PaletteKind = 0;
    ListPaletteFiles(m_paths);
    // The name is worked out on a local copy, which leaves the sheet's design alone.
    CPattern designCopy = GetSheet()->GetDesignCopy();
    const int item = FindPaletteItem(m_paths, GetPalettePreselectName(designCopy));
    auto* list = dynamic_cast<CSelectPaletteListCtrl*>(GetDlgItem(IDC_PALETTES));
    // When the design's palette isn't listed the item is negative, and an empty path is passed as
    // the selection.
    list->SetPaths(m_paths, item >= 0 ? m_paths[item] : CString());
    // The first palette is shown by this direct call; after it the selection handler is switched
    // on for the user's own choices.
    ShowSelectedPalette();
    m_initialised = true;
    return TRUE;
}

// Gives the row, which is also the index into m_paths, or -1 without a selection.
int CWiz_2B_SelectPalette::GetSelectedItem() const {
    auto* list = dynamic_cast<CSelectPaletteListCtrl*>(GetDlgItem(IDC_PALETTES));
    return list == nullptr ? -1 : static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Reads the selected file into m_palette, the colour set that OnWizardNext hands on. If the file
// is missing or unreadable, a message is shown and the colour list and path line keep their former
// contents.
void CWiz_2B_SelectPalette::ShowSelectedPalette() {
    const int item = GetSelectedItem();
    if (item < 0 || item >= static_cast<int>(m_paths.size()))
        return;
    const CString& path = m_paths[item];
    if (!FileExists(path)) {
        MessageBoxText(FormatString(LoadResString(IDS_NO_FILE).c_str(), path.c_str()), MB_ICONSTOP);
        return;
    }
    CString error;
    if (!m_palette.ReadPaletteFile(path, error)) {
        MessageBoxById(IDS_PALETTE_LOAD_FAILED, MB_ICONSTOP);
        return;
    }
    // Every colour, in the palette's own order: this page shows a palette, not a design's use of it.
    m_colors->ShowPalette(m_palette);
    SetDlgItemText(IDC_PATH, path);
}

BOOL CWiz_2B_SelectPalette::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_OPEN:
            OnOpen();
            return TRUE;
        case IDC_WIZ_FIND_COLOR:
            m_colors->ShowFindDialog();
            return TRUE;
        case IDC_WIZ_COLUMNS:
            m_colors->ChooseColumns();
            return TRUE;
        default:
            break;
        }
    }
    return CWizardPage::OnCommand(id, code);
}

// A palette already listed is selected and said so; another is added at the end and shown.
void CWiz_2B_SelectPalette::OnOpen() {
    CPreViewPaletteFileDlg dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                                  LoadResString(IDS_PALETTE_FILE_FILTER), GetHostWindow());
    dialog.SetTitle(LoadResString(IDS_CHOOSE_PALETTE_FILE));
    // Filter numbers start at 1 while palette kinds start at 0, so kind 0 selects filter 1.
    dialog.SetFilterIndex(PaletteKind + 1);
    CString folder;
    if (GetPaletteOpenFolder(folder, PaletteKind) && FolderExists(folder))
        dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return;
    bool listed = false;
    const int item = AddPalettePath(m_paths, dialog.GetPathName(), listed);
    auto* list = dynamic_cast<CSelectPaletteListCtrl*>(GetDlgItem(IDC_PALETTES));
    // The handler is off while the list is filled again, so that a new palette is read once, by
    // the call at the end, and not a second time by the selection event.
    m_initialised = false;
    list->SetPaths(m_paths, m_paths[item]);
    m_initialised = true;
    if (listed) {
        MessageBoxById(IDS_PALETTE_LISTED, MB_ICONINFORMATION);
        return;
    }
    ShowSelectedPalette();
}

BOOL CWiz_2B_SelectPalette::OnSetActive() {
    GetSheet()->SetApplied();
    return CWizardPage::OnSetActive();
}

BOOL CWiz_2B_SelectPalette::OnKillActive() {
    // The finder works on this page's colour list, so it mustn't stay open once the page is left.
    m_colors->CloseFindDialog();
    m_colors->StoreColumnWidths();
    return CWizardPage::OnKillActive();
}

LRESULT CWiz_2B_SelectPalette::OnWizardNext() {
    // Copies the choice into the record and returns 0, or the string id of the reason why it
    // can't; then -1 keeps the page open.
    const UINT refusal = AcceptPalette(m_paths, GetSelectedItem(), m_palette, GetWizardData());
    if (refusal == 0) {
        m_colors->StoreColumnWidths();
        return 0;
    }
    MessageBoxById(refusal, MB_ICONSTOP);
    return -1;
}

// --- parameters pages' common part -------------------------------------------------------------------------

wxWindow* CWizardParamsPage::MakeColorList() {
    platform::CDialogLayout layout(*this);
    m_colors = new CWizardColorList(GetHostWindow(), IDC_WIZ_COLORS, wxSize(layout.DluX(150), layout.DluY(110)),
                                    kColorListValue, true);
    AddDlgItem(IDC_WIZ_COLORS, m_colors);
    return m_colors;
}

wxSizer* CWizardParamsPage::MakeColorButtons() {
    platform::CDialogLayout layout(*this);
    // The corner button stands right of "Колонки...".
    return layout.Line(
        {layout.Button(IDC_WIZ_FIND_COLOR, 50), layout.Button(IDC_WIZ_COLUMNS, 50), m_colors->MakeCornerButton()});
}

BOOL CWizardParamsPage::OnInitDialog() {
    CWizardPage::OnInitDialog();
    m_colors->ApplyViewParameters();
    return TRUE;
}

BOOL CWizardParamsPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && id == IDC_WIZ_FIND_COLOR) {
        m_colors->ShowFindDialog();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_WIZ_COLUMNS) {
        m_colors->ChooseColumns();
        return TRUE;
    }
    return CWizardPage::OnCommand(id, code);
}

wxWindow* CWizardParamsPage::MakeShapeList() {
    platform::CDialogLayout layout(*this);
    const wxSize size(layout.DluX(90), layout.DluY(110));
    auto* shapes = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, size,
                                  wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    AddDlgItem(IDC_WIZ_SHAPES, shapes);
    // One icon per shape code, in code order.
    auto* icons = new wxImageList(16, 16, true, kShapeCount);
    AddBeadEffectIcons(*icons, kShapeCount);
    // The list control takes ownership of the image list, so it isn't deleted here.
    shapes->AssignImageList(icons, wxIMAGE_LIST_SMALL);
    // The column as wide as the longest shape name beside its icon, the list as wide as the column and its
    // scroll bar.
    int widest = 0;
    // The name widths are measured for all shapes, including those a design doesn't offer, so the
    // column fits whatever FillShapes puts in.
    for (int code = 0; code < kShapeCount; ++code)
        widest = std::max(widest, shapes->GetTextExtent(platform::ToWx(GetBeadShapeName(code))).x);
    // The icon takes 16 pixels and 24 more are left as margin. With a list width of 180, names up
    // to 124 pixels keep the column at 164; a name of 150 widens it to 190.
    const int column = std::max(size.x - 16, widest + 16 + 24);
    shapes->SetMinSize(wxSize(column + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, shapes) + 4, size.y));
    shapes->InsertColumn(0, platform::ToWx(LoadResString(IDS_SHAPE_COLUMN)), wxLIST_FORMAT_LEFT, column);
    return shapes;
}

// Lists the shapes the view's design allows and selects the one in the record. Forbidden shapes
// leave no gap, so a row number isn't a shape code: with 0, 3 and 7 allowed, row 1 is code 3.
// m_shapeCodes holds that translation.
void CWizardParamsPage::FillShapes() {
    auto* shapes = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_WIZ_SHAPES));
    if (shapes == nullptr)
        return;
    shapes->DeleteAllItems();
    m_shapeCodes.clear();
    const CPattern& design = GetSheet()->GetView().m_pattern;
    for (int code = 0; code < kShapeCount; ++code) {
        // An empty set of enabled effects means no restriction, not that nothing is allowed.
        const bool enabled = design.m_enabledEffects.empty() ||
                             std::find(design.m_enabledEffects.begin(), design.m_enabledEffects.end(), code) !=
                                 design.m_enabledEffects.end();
        if (!enabled)
            continue;
        // The last argument is the image index. It equals the shape code because the icons were
        // added in code order.
        const long item =
            shapes->InsertItem(static_cast<long>(m_shapeCodes.size()), platform::ToWx(GetBeadShapeName(code)), code);
        shapes->SetItemData(item, code);
        m_shapeCodes.push_back(code);
    }
    // The record counts shapes from 1: a stored 4 selects code 3, and 0 becomes -1, which matches
    // no row.
    const int wanted = GetWizardData().m_beadShape - 1;
    for (size_t i = 0; i < m_shapeCodes.size(); ++i)
        if (m_shapeCodes[i] == wanted) {
            shapes->SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            shapes->EnsureVisible(static_cast<long>(i));
        }
}

// Returns the shape code, not the row; -1 means that nothing is selected.
int CWizardParamsPage::GetSelectedShape() const {
    auto* shapes = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_WIZ_SHAPES));
    const long selected = shapes == nullptr ? -1 : shapes->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return selected >= 0 && selected < static_cast<long>(m_shapeCodes.size()) ? m_shapeCodes[selected] : -1;
}

bool CWizardParamsPage::GetSelectedColor(COLORREF& color, int& index) const {
    return m_colors->GetSelectedColor(color, index);
}

// The unit is kept as the item's data, since its position differs between lists with and without
// the centimetre. Without a selection the answer is 0.
int CWizardParamsPage::GetUnit(UINT comboId) const {
    const int selected = GetListCurSel(comboId);
    return selected < 0 ? 0 : static_cast<int>(GetListItemData(comboId, selected));
}

// The bead's width, height and gap share one unit combo, so every field read through here is taken
// in that unit.
double CWizardParamsPage::ReadBeadLength(UINT id) const {
    return ReadWizardLength(GetDlgItemText(id), GetUnit(IDC_WIZ_BEAD_UNIT));
}

void CWizardParamsPage::FillUnitCombo(UINT comboId, bool withCentimetre, int unit) {
    ResetListContent(comboId);
    const std::vector<CLengthUnitItem> items = GetLengthUnitItems(withCentimetre);
    for (size_t i = 0; i < items.size(); ++i) {
        AddListItem(comboId, LoadResString(items[i].m_stringId));
        SetListItemData(comboId, static_cast<int>(i), static_cast<ULONG_PTR>(items[i].m_unit));
    }
    SetListCurSel(comboId, FindLengthUnitItem(items, unit));
    // Remembers the unit the field texts are written in, slot 0 for the design's size and slot 1
    // for the bead. ConvertUnitFields needs it, since by the time it runs the combo already shows
    // the new unit.
    m_lastUnit[comboId == IDC_WIZ_SIZE_UNIT ? 0 : 1] = GetUnit(comboId);
}

// Rewrites the texts from the remembered unit into the selected one. The remembered unit is
// replaced last, because the conversions still need the old one.
void CWizardParamsPage::ConvertUnitFields(UINT comboId, std::initializer_list<UINT> fields) {
    int& last = m_lastUnit[comboId == IDC_WIZ_SIZE_UNIT ? 0 : 1];
    const int unit = GetUnit(comboId);
    if (unit == last)
        return;
    // A change of unit changes the texts but not the lengths. With m_reacting off the rewritten
    // fields don't recalculate the others. The flag is set to true afterwards, not restored, so
    // this is for use after the page is set up.
    m_reacting = false;
    for (UINT field : fields)
        SetDlgItemText(field, ConvertWizardLengthText(GetDlgItemText(field), last, unit));
    m_reacting = true;
    last = unit;
}

void CWizardParamsPage::FillBeadSizes() {
    const CAppData* settings = GetAppData();
    if (settings == nullptr)
        return;
    CBeadSizeList combo(*this, IDC_WIZ_BEAD_SIZES);
    settings->FillBeadSizeCombo(combo);
    const CDesignParams& params = GetWizardData().m_designParams;
    // Selects the entry closest to the record's bead size, which needn't be in the list exactly.
    combo.SetCurSel(
        settings->FindNearestBeadSize(static_cast<float>(params.m_beadWidth), static_cast<float>(params.m_beadHeight)));
}

// Copies the chosen size into the record and leaves the fields alone, so the caller writes them.
// False means that there are no settings or no selected entry, and the record is unchanged.
bool CWizardParamsPage::TakeBeadSize() {
    const CAppData* settings = GetAppData();
    CBeadSizeList combo(*this, IDC_WIZ_BEAD_SIZES);
    if (settings == nullptr || combo.GetCurSel() < 0)
        return false;
    float width = 0, height = 0;
    settings->GetBeadSizeOfCombo(combo, width, height);
    CDesignParams& params = GetWizardData().m_designParams;
    params.m_beadWidth = width;
    params.m_beadHeight = height;
    return true;
}

BOOL CWizardParamsPage::OnSetActive() {
    CWizardPage::OnSetActive();
    // The palette is loaded on each activation, because the user may have gone back and picked
    // another one.
    m_colors->ShowPalette(GetSheet()->GetPalettePageColorSet());
    // Back here from the palettes: the colour chosen on this page stays chosen, in whichever palette is shown.
    m_colors->SelectNearestColor(m_colorChosen ? m_chosenColor : GetWizardData().m_fillColor);
    for (UINT id : {IDC_WIZ_COLORS, IDC_WIZ_FIND_COLOR, IDC_WIZ_COLUMNS})
        GetDlgItem(id)->Show();
    m_colors->MakeCornerButton()->Show();
    SetFinishCaption();
    // This page needs a successful Apply before the wizard can finish, so Next is greyed. Clearing
    // m_appliedHere also stops later changes from rebuilding the design until Apply has been
    // pressed again.
    GetSheet()->EnableNext(false);
    m_appliedHere = false;
    return TRUE;
}

BOOL CWizardParamsPage::OnKillActive() {
    int index = 0;
    // The colour is taken before the page goes, for OnSetActive to find again. If none was
    // selected the flag is false and the record's fill colour is used instead.
    m_colorChosen = GetSelectedColor(m_chosenColor, index);
    m_colors->CloseFindDialog();
    m_colors->StoreColumnWidths();
    const BOOL left = CWizardPage::OnKillActive();
    GetSheet()->EnableNext(true);
    return left;
}

// Brings the view in line with a design that was just built into its pattern. The undo steps
// belong to the design that was replaced, so they go first; the usage counts and the fit mode are
// set before the redraw that follows. Next is then enabled.
void CWizardParamsPage::ShowNewDesign() {
    CTabViewCore& view = GetSheet()->GetView();
    view.ResetUndo();
    view.RecountColorUsage();
    view.SetZoomRestoreMode(CTabViewCore::kZoomFit);
    view.RedrawDesign(false, CString());
    if (view.GetWindow() != nullptr)
        view.GetWindow()->Invalidate(true);
    GetSheet()->EnableNext(true);
    // The pane paints with the new design's own bead shape.
    const int shape = GetWizardData().m_beadShape;
    // Shapes count from 1 in the record and from 0 in the pane. A stored 0 names no shape and
    // leaves the pane's selection alone.
    if (IViewToolHost* host = view.GetToolHost(); host != nullptr && shape > 0)
        host->SelectControlPaneItem(shape - 1);
}

// --- classic parameters ------------------------------------------------------------------------------------

void CWiz_3_SelectPatternParameters::CreateControls() {
    platform::CDialogLayout layout(*this);
    const int gap = layout.DluY(3);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // The grid fills row by row in three columns: caption, width, height. The empty spacers hold a
    // cell, and without them the controls after them would slide into the wrong column.
    auto* sizes = new wxFlexGridSizer(3, layout.DluY(2), layout.DluX(4));
    sizes->Add(layout.Radio(IDC_WIZ_SIZE_IN_BEADS, true));
    sizes->Add(layout.Edit(IDC_WIZ_WIDTH_BEADS, 40));
    sizes->Add(layout.Edit(IDC_WIZ_HEIGHT_BEADS, 40));
    sizes->Add(layout.Radio(IDC_WIZ_SIZE_PHYSICAL, false));
    // Lengths are shown with five decimals: "480.00000" needs the wider edit.
    sizes->Add(layout.Edit(IDC_WIZ_WIDTH, 56));
    sizes->Add(layout.Edit(IDC_WIZ_HEIGHT, 56));
    sizes->AddSpacer(0);
    sizes->Add(layout.DropList(IDC_WIZ_SIZE_UNIT, 40));
    sizes->AddSpacer(0);
    sizes->Add(layout.Label(1389));
    sizes->Add(layout.Edit(IDC_WIZ_BEAD_WIDTH, 40));
    sizes->Add(layout.Edit(IDC_WIZ_BEAD_HEIGHT, 40));
    sizes->Add(layout.Label(1416));
    sizes->Add(layout.Edit(IDC_WIZ_GAP, 40));
    sizes->Add(layout.DropList(IDC_WIZ_BEAD_UNIT, 40));
    sizes->AddSpacer(0);
    sizes->Add(layout.DropList(IDC_WIZ_BEAD_SIZES, 80));
    top->Add(sizes, 0, wxRIGHT, layout.DluX(6));

    auto* kinds = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition,
                                 wxSize(layout.DluX(110), layout.DluY(100)), wxLC_REPORT | wxLC_SINGLE_SEL);
    // Wide enough for the longest kind name beside the vertical scroll bar.
    const int kindsColumn = std::max(layout.DluX(110) - 20, FlatKindColumnWidth(*kinds));
    kinds->SetMinSize(wxSize(kindsColumn + 20, layout.DluY(100)));
    kinds->InsertColumn(0, platform::ToWx(LoadResString(IDS_KIND_COLUMN)), wxLIST_FORMAT_LEFT, kindsColumn);
    AddDlgItem(IDC_WIZ_KINDS, kinds);
    // FitPhysical reads the kind from this list, so a new selection recalculates the sizes. During
    // set-up the fields aren't complete yet and m_reacting holds the handler back.
    kinds->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (m_reacting)
            FitPhysical();
    });
    top->Add(kinds, 1, wxEXPAND);
    content->Add(top, 0, wxEXPAND | wxBOTTOM, gap);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* colors = new wxBoxSizer(wxVERTICAL);
    colors->Add(MakeColorList(), 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    colors->Add(MakeColorButtons(), 0);
    lists->Add(colors, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    lists->Add(MakeShapeList(), 0, wxEXPAND);
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Line({layout.Label(1403), layout.Edit(IDC_WIZ_NAME, 120), layout.Button(IDC_WIZ_APPLY, 60)}), 0,
                 wxBOTTOM, gap);
    // The colour conversion controls are created although they stay hidden, because the methods
    // below reach them by id to fill and read them.
    auto* conversion = new wxBitmapComboBox(GetHostWindow(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                            nullptr, wxCB_READONLY);
    AddDlgItem(IDC_CONVERSION, conversion);
    auto* hidden = layout.Line({layout.Check(IDC_PROPORTIONAL), layout.Label(IDC_MAX_COLORS_LABEL),
                                layout.Edit(IDC_MAX_COLORS, 30), layout.Label(IDC_COLOR_MODEL_LABEL),
                                layout.DropList(IDC_COLOR_MODEL, 60), layout.Label(IDC_CONVERSION_LABEL), conversion});
    content->Add(hidden, 0);
    for (UINT id : {IDC_PROPORTIONAL, IDC_MAX_COLORS_LABEL, IDC_MAX_COLORS, IDC_COLOR_MODEL_LABEL, IDC_COLOR_MODEL,
                    IDC_CONVERSION_LABEL, IDC_CONVERSION})
        GetDlgItem(id)->Hide();
    layout.Finish(content);
}

CWiz_3_SelectPatternParameters::~CWiz_3_SelectPatternParameters() = default;

BOOL CWiz_3_SelectPatternParameters::OnSetActive() {
    CWizardParamsPage::OnSetActive();
    for (UINT id : {IDC_CONVERSION_LABEL, IDC_CONVERSION, IDC_MAX_COLORS_LABEL, IDC_MAX_COLORS, IDC_PROPORTIONAL})
        GetDlgItem(id)->Hide();
    CheckDlgButton(IDC_PROPORTIONAL, BST_UNCHECKED);
    EnableDlgItem(IDC_PROPORTIONAL, FALSE);
    return TRUE;
}

BOOL CWiz_3_SelectPatternParameters::OnInitDialog() {
    CWizardParamsPage::OnInitDialog();
    m_widthEdit.SubclassDlgItem(IDC_WIZ_WIDTH, *this);
    m_heightEdit.SubclassDlgItem(IDC_WIZ_HEIGHT, *this);
    m_gapEdit.SubclassDlgItem(IDC_WIZ_GAP, *this);
    m_beadWidthEdit.SubclassDlgItem(IDC_WIZ_BEAD_WIDTH, *this);
    m_beadHeightEdit.SubclassDlgItem(IDC_WIZ_BEAD_HEIGHT, *this);
    m_maxColorsEdit.SubclassDlgItem(IDC_MAX_COLORS, *this);
    // The same limit of 1000 is checked again when Apply reads the field.
    m_maxColorsEdit.SetRange(0, 1000);
    CWizardData& record = GetWizardData();
    // A classic design open at the start is where this page starts from; the sizes of a star or a ball are not
    // a classic design's, and the page starts from its own last design.
    const CPattern& opened = GetSheet()->GetDesignCopy();
    if (opened.HasBeads() && IsFlatGridKind(opened.m_kind))
        record.CopyFromDesign(opened);
    // The unit combos are filled before the lengths, because the texts below are written in the
    // units that GetUnit reads from them.
    FillUnitCombo(IDC_WIZ_SIZE_UNIT, true, 1);
    FillUnitCombo(IDC_WIZ_BEAD_UNIT, false, 2);
    const CDesignParams& params = record.m_designParams;
    const int sizeUnit = GetUnit(IDC_WIZ_SIZE_UNIT);
    const int beadUnit = GetUnit(IDC_WIZ_BEAD_UNIT);
    SetDlgItemText(IDC_WIZ_WIDTH, FormatWizardLength(params.m_areaWidth, sizeUnit));
    SetDlgItemText(IDC_WIZ_HEIGHT, FormatWizardLength(params.m_areaHeight, sizeUnit));
    CheckRadioButton(IDC_WIZ_SIZE_IN_BEADS, IDC_WIZ_SIZE_PHYSICAL,
                     record.m_sizeMode == 1 ? IDC_WIZ_SIZE_IN_BEADS : IDC_WIZ_SIZE_PHYSICAL);
    SetDlgItemText(IDC_WIZ_BEAD_WIDTH, FormatWizardLength(params.m_beadWidth, beadUnit));
    SetDlgItemText(IDC_WIZ_BEAD_HEIGHT, FormatWizardLength(params.m_beadHeight, beadUnit));
    CString gap = FormatWizardLength(params.m_spacing, beadUnit);
    // An empty gap text is shown as a plain zero, so the field always starts with a number.
    SetDlgItemText(IDC_WIZ_GAP, gap.empty() ? CString("0.00000") : gap);
    FillBeadSizes();
    if (auto* kinds = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_WIZ_KINDS)))
        FillFlatKindList(*kinds, params.m_kind);
    FillShapes();
    if (auto* conversion = dynamic_cast<wxBitmapComboBox*>(GetDlgItem(IDC_CONVERSION)))
        FillSamplingModeCombo(*conversion, params.m_samplingMode);
    GetDlgItem(IDC_CONVERSION_LABEL)->SetFont(wxFont(wxFontInfo(wxSize(0, 13)).FaceName(wxASCII_STR("Tahoma"))));
    // This object is given the address of m_maxColorCount, and the next line shows that member, so
    // the order of the two must stay.
    m_maxColorValue = std::make_unique<CSerializeValue<int>>("SerializeValueMaxColorCount", &m_maxColorCount, 40);
    SetDlgItemText(IDC_MAX_COLORS, FormatInt(m_maxColorCount));
    SetDlgItemText(IDC_WIZ_NAME, record.m_designName);
    EnableSizeFields();
    // The bead counts are worked out from the physical size first. Counts the record already holds
    // then replace them: with a stored width of 50 and a height of 0, the width field shows 50 and
    // the height keeps the calculated number.
    FitCounts(true, true);
    if (record.m_widthInBeads > 0)
        SetDlgItemText(IDC_WIZ_WIDTH_BEADS, FormatInt(record.m_widthInBeads));
    if (record.m_heightInBeads > 0)
        SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, FormatInt(record.m_heightInBeads));
    // Switched on last: the texts set above would otherwise have been treated as typing and have
    // recalculated each other half filled.
    m_reacting = true;
    return TRUE;
}

int CWiz_3_SelectPatternParameters::GetKind() const {
    auto* kinds = dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_WIZ_KINDS));
    return kinds == nullptr ? 1 : GetSelectedItemData(*kinds);
}

// Size mode 1 means the size is given in beads. One pair of fields can be edited and the other
// shows the calculated values, with the length unit belonging to the physical pair.
void CWiz_3_SelectPatternParameters::EnableSizeFields() {
    const bool inBeads = GetWizardData().m_sizeMode == 1;
    EnableDlgItem(IDC_WIZ_WIDTH_BEADS, inBeads);
    EnableDlgItem(IDC_WIZ_HEIGHT_BEADS, inBeads);
    EnableDlgItem(IDC_WIZ_WIDTH, !inBeads);
    EnableDlgItem(IDC_WIZ_HEIGHT, !inBeads);
    EnableDlgItem(IDC_WIZ_SIZE_UNIT, !inBeads);
}

// Bead counts from the physical size.
void CWiz_3_SelectPatternParameters::FitCounts(bool width, bool height) {
    // The parameters choose the side to calculate, so that typing a width doesn't rewrite the
    // height count. A bead size that isn't positive, or a result that isn't, leaves the count
    // field as it was.
    const int sizeUnit = GetUnit(IDC_WIZ_SIZE_UNIT);
    const double beadWidth = ReadBeadLength(IDC_WIZ_BEAD_WIDTH);
    const double beadHeight = ReadBeadLength(IDC_WIZ_BEAD_HEIGHT);
    const double gap = ReadBeadLength(IDC_WIZ_GAP);
    // The old value is put back at the end instead of a plain true, since this also runs during
    // set-up, where the flag must stay off.
    const bool reacting = std::exchange(m_reacting, false);
    if (width && beadWidth > 0) {
        const int n =
            FitWidthInBeads(GetKind(), beadWidth, gap, ReadWizardLength(GetDlgItemText(IDC_WIZ_WIDTH), sizeUnit));
        if (n > 0)
            SetDlgItemText(IDC_WIZ_WIDTH_BEADS, FormatInt(n));
    }
    if (height && beadHeight > 0) {
        const int n =
            FitHeightInBeads(GetKind(), beadHeight, gap, ReadWizardLength(GetDlgItemText(IDC_WIZ_HEIGHT), sizeUnit));
        if (n > 0)
            SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, FormatInt(n));
    }
    m_reacting = reacting;
}

// The physical size from the bead counts (size in beads only).
void CWiz_3_SelectPatternParameters::FitPhysical() {
    // When the size is given as lengths those are the user's input, so the counts follow them
    // instead. Callers can thus use this method in either mode.
    if (GetWizardData().m_sizeMode != 1) {
        FitCounts(true, true);
        return;
    }
    // Unreadable counts stay 0 and their side is skipped: with "20" across and an empty height,
    // the width alone is rewritten.
    int across = 0, down = 0;
    ReadPositiveInt(GetDlgItemText(IDC_WIZ_WIDTH_BEADS), across);
    ReadPositiveInt(GetDlgItemText(IDC_WIZ_HEIGHT_BEADS), down);
    const double gap = ReadBeadLength(IDC_WIZ_GAP);
    const int kind = GetKind();
    const int sizeUnit = GetUnit(IDC_WIZ_SIZE_UNIT);
    const bool reacting = std::exchange(m_reacting, false);
    if (across > 0)
        SetDlgItemText(
            IDC_WIZ_WIDTH,
            FormatWizardLength(GetDesignWidthForKind(kind, across, ReadBeadLength(IDC_WIZ_BEAD_WIDTH), gap), sizeUnit));
    if (down > 0)
        SetDlgItemText(
            IDC_WIZ_HEIGHT,
            FormatWizardLength(GetDesignHeightForKind(kind, down, ReadBeadLength(IDC_WIZ_BEAD_HEIGHT), gap), sizeUnit));
    m_reacting = reacting;
}

BOOL CWiz_3_SelectPatternParameters::OnCommand(UINT id, UINT code) {
    // Typing recalculates the pair that isn't being edited. A length refits its own count in
    // physical mode, while counts, bead sizes and the gap go through FitPhysical, which chooses
    // the direction by the size mode. Texts set by code arrive with m_reacting off and don't get
    // in here.
    if (code == EN_CHANGE && m_reacting) {
        const bool inBeads = GetWizardData().m_sizeMode == 1;
        if (!inBeads && (id == IDC_WIZ_WIDTH || id == IDC_WIZ_HEIGHT))
            FitCounts(id == IDC_WIZ_WIDTH, id == IDC_WIZ_HEIGHT);
        else if (id == IDC_WIZ_WIDTH_BEADS || id == IDC_WIZ_HEIGHT_BEADS || id == IDC_WIZ_BEAD_WIDTH ||
                 id == IDC_WIZ_BEAD_HEIGHT || id == IDC_WIZ_GAP)
            FitPhysical();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WIZ_SIZE_UNIT) {
        ConvertUnitFields(id, {IDC_WIZ_WIDTH, IDC_WIZ_HEIGHT});
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WIZ_BEAD_SIZES) {
        OnBeadSizeEntry();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WIZ_BEAD_UNIT) {
        ConvertUnitFields(id, {IDC_WIZ_BEAD_WIDTH, IDC_WIZ_BEAD_HEIGHT, IDC_WIZ_GAP});
        return TRUE;
    }
    if (code == BN_CLICKED && (id == IDC_WIZ_SIZE_IN_BEADS || id == IDC_WIZ_SIZE_PHYSICAL)) {
        // Switching the mode changes which fields can be edited; the numbers in them stay as they
        // are.
        GetWizardData().m_sizeMode = id == IDC_WIZ_SIZE_IN_BEADS ? 1 : 0;
        EnableSizeFields();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_WIZ_APPLY) {
        OnApplyDesign();
        return TRUE;
    }
    // The hidden colour choices rebuild a design already built here.
    if ((code == CBN_SELCHANGE && (id == IDC_COLOR_MODEL || id == IDC_CONVERSION)) || id == IDC_CONVERSION_AGAIN) {
        // Before the first Apply there is no design of this page to rebuild. The rebuild is
        // queued, so the control's own change is finished before the design is built.
        if (m_appliedHere)
            GetHostWindow()->CallAfter([this] { OnApplyDesign(); });
        return TRUE;
    }
    return CWizardParamsPage::OnCommand(id, code);
}

// Follows a size picked from the list: TakeBeadSize stores it in the record, the two bead fields
// are rewritten from there, and then the fit, the dependent sizes and, after an Apply, the design
// itself are renewed.
void CWiz_3_SelectPatternParameters::OnBeadSizeEntry() {
    if (!TakeBeadSize())
        return;
    const CDesignParams& params = GetWizardData().m_designParams;
    const int unit = GetUnit(IDC_WIZ_BEAD_UNIT);
    // Without this the new width would recalculate the design while the old height was still in
    // its field.
    m_reacting = false;
    SetDlgItemText(IDC_WIZ_BEAD_WIDTH, FormatWizardLength(params.m_beadWidth, unit));
    SetDlgItemText(IDC_WIZ_BEAD_HEIGHT, FormatWizardLength(params.m_beadHeight, unit));
    m_reacting = true;
    const int sizeUnit = GetUnit(IDC_WIZ_SIZE_UNIT);
    // The values are read back from the fields, so the bead size just written is used together
    // with the lengths and the gap on the page.
    const CString fitted = RefreshClassicFit(GetWizardData(), ReadWizardLength(GetDlgItemText(IDC_WIZ_WIDTH), sizeUnit),
                                             ReadWizardLength(GetDlgItemText(IDC_WIZ_HEIGHT), sizeUnit),
                                             ReadBeadLength(IDC_WIZ_BEAD_WIDTH), ReadBeadLength(IDC_WIZ_BEAD_HEIGHT),
                                             ReadBeadLength(IDC_WIZ_GAP));
    if (IViewToolHost* host = GetSheet()->GetView().GetToolHost(); host != nullptr && !fitted.empty())
        host->ShowStatusText(fitted, 1);
    FitPhysical();
    // A design already built here follows the new bead size at once.
    if (m_appliedHere)
        GetHostWindow()->CallAfter([this] { OnApplyDesign(); });
}

// Collects the fields, has them checked into the record and builds the design in the view's own
// pattern. Each refusal returns early, and m_appliedHere becomes true at the very end, so later
// changes rebuild nothing until a build has succeeded.
void CWiz_3_SelectPatternParameters::OnApplyDesign() {
    CWizardSheet* sheet = GetSheet();
    CWizardData& record = GetWizardData();
    const int sizeUnit = GetUnit(IDC_WIZ_SIZE_UNIT);
    CClassicFields fields;
    fields.m_name = GetDlgItemText(IDC_WIZ_NAME);
    fields.m_width = ReadWizardLength(GetDlgItemText(IDC_WIZ_WIDTH), sizeUnit);
    fields.m_height = ReadWizardLength(GetDlgItemText(IDC_WIZ_HEIGHT), sizeUnit);
    fields.m_widthInBeads = GetDlgItemText(IDC_WIZ_WIDTH_BEADS);
    fields.m_heightInBeads = GetDlgItemText(IDC_WIZ_HEIGHT_BEADS);
    fields.m_beadWidth = ReadBeadLength(IDC_WIZ_BEAD_WIDTH);
    fields.m_beadHeight = ReadBeadLength(IDC_WIZ_BEAD_HEIGHT);
    fields.m_gap = GetDlgItemText(IDC_WIZ_GAP);
    fields.m_beadUnit = GetUnit(IDC_WIZ_BEAD_UNIT);
    fields.m_kind = GetKind();
    COLORREF color = 0;
    int index = 0;
    // Without a selection colour and index may stay 0, which is also a valid black; the flag is
    // what tells the check that no colour was chosen.
    fields.m_colorSelected = GetSelectedColor(color, index);
    fields.m_sizeUnitIndex = GetListCurSel(IDC_WIZ_SIZE_UNIT);
    fields.m_conversionSelection = GetListCurSel(IDC_CONVERSION);
    // Without a selection the first offered shape is used: with codes 2, 5 and 9 offered,
    // selecting 5 gives 5 and selecting nothing gives 2. The codes are listed in rising order, so
    // the maximum never replaces a real selection. If none are offered the code is 0.
    fields.m_shapeCode = std::max(GetSelectedShape(), m_shapeCodes.empty() ? 0 : m_shapeCodes.front());
    if (GetSelectedShape() < 0 && !m_shapeCodes.empty())
        fields.m_shapeCode = m_shapeCodes.front();
    CString gapText;
    // The check also fills the record that the steps below read, so it can't be moved behind them.
    // A gap text it hands back is written into the field.
    if (!Accept(ValidateClassicParameters(fields, record.m_projectType, record, &gapText)))
        return;
    if (!gapText.empty())
        SetDlgItemText(IDC_WIZ_GAP, gapText);
    record.m_designName = fields.m_name;
    // Project type 0 is filled with the chosen colour, which is remembered in the record. The
    // other types start from white with index 0 and leave the remembered colour alone.
    if (record.m_projectType == 0) {
        record.m_fillColor = color;
        record.m_fillColorIndex = index;
    } else {
        color = RGB(255, 255, 255);
        index = 0;
    }
    wxBusyCursor wait;
    int maxColors = 0;
    // A number from 1 to 1000 is taken over; anything else leaves the former count in use.
    if (ReadPositiveInt(GetDlgItemText(IDC_MAX_COLORS), maxColors) && maxColors <= 1000)
        m_maxColorCount = maxColors;
    sheet->SetApplied();
    CTabViewCore& view = sheet->GetView();
    view.m_pOriginalImage.reset();
    const CAppData* settings = GetAppData();
    // The limit on the number of beads comes from the settings, and 0 is passed when there are
    // none. It is checked before the build, which would already work on the view's design.
    if (!Accept(CheckClassicBeadCounts(record.m_widthInBeads, record.m_heightInBeads,
                                       settings != nullptr ? settings->nMaxBeads : 0)))
        return;
    if (!BuildClassicDesign(view.m_pattern, record, sheet->GetPalettePageColorSet(), color, index,
                            record.m_widthInBeads, record.m_heightInBeads)) {
        // The build works directly on the design in the view, so after a failure the wizard
        // mustn't be finished with it.
        sheet->EnableNext(false);
        MessageBoxById(IDS_DESIGN_BUILD_FAILED, MB_ICONSTOP);
        return;
    }
    ShowNewDesign();
    sheet->SetStatusText(FormatClassicBuiltSize(view.m_pattern));
    FitPhysical();
    m_appliedHere = true;
}

// --- geometric parameters ----------------------------------------------------------------------------------

void CWiz_3_SelectCGBParameters::CreateControls() {
    platform::CDialogLayout layout(*this);
    const int gap = layout.DluY(3);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(AddTitle(14), 0, wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* tree = new wxTreeCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(140), layout.DluY(60)),
                                wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    AddDlgItem(IDC_WIZ_TREE, tree);
    // The handler returns at once while m_reacting is off, so selecting an item during set-up
    // changes no fields.
    tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnTreeSelection(); });
    top->Add(tree, 1, wxEXPAND | wxRIGHT, layout.DluX(6));
    auto* fields = new wxFlexGridSizer(2, layout.DluY(2), layout.DluX(4));
    fields->Add(layout.Label(1395));
    fields->Add(layout.Edit(IDC_WIZ_WIDTH_BEADS, 40));
    fields->Add(layout.Label(IDC_WIZ_HOLE_LABEL));
    fields->Add(layout.Edit(IDC_WIZ_HOLE, 40));
    fields->Add(layout.Label(1389));
    fields->Add(layout.DropList(IDC_WIZ_BEAD_UNIT, 40));
    fields->Add(layout.Label(1412));
    fields->Add(layout.Edit(IDC_WIZ_BEAD_WIDTH, 40));
    fields->Add(layout.Label(1408));
    fields->Add(layout.Edit(IDC_WIZ_BEAD_HEIGHT, 40));
    fields->AddSpacer(0);
    fields->Add(layout.DropList(IDC_WIZ_BEAD_SIZES, 80));
    top->Add(fields, 0);
    content->Add(top, 0, wxEXPAND | wxBOTTOM, gap);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* colors = new wxBoxSizer(wxVERTICAL);
    colors->Add(MakeColorList(), 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    colors->Add(MakeColorButtons(), 0);
    lists->Add(colors, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    lists->Add(MakeShapeList(), 0, wxEXPAND);
    content->Add(lists, 1, wxEXPAND | wxBOTTOM, gap);
    content->Add(layout.Line({layout.Label(1403), layout.Edit(IDC_WIZ_NAME, 120), layout.Button(IDC_WIZ_APPLY, 60)}), 0,
                 wxBOTTOM, gap);
    // The design's size shows under the row once applied; its two lines have their room from the start, so the
    // name and "Применить" stay where the person clicked them.
    const int infoHeight = std::max(layout.DluY(20), 2 * GetHostWindow()->GetCharHeight() + 4);
    content->Add(InfoLabel(*this, IDC_WIZ_INFO, infoHeight), 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    layout.Finish(content);
}

BOOL CWiz_3_SelectCGBParameters::OnInitDialog() {
    CWizardParamsPage::OnInitDialog();
    m_rowsEdit.SubclassDlgItem(IDC_WIZ_WIDTH_BEADS, *this);
    m_holeEdit.SubclassDlgItem(IDC_WIZ_HOLE, *this);
    m_beadWidthEdit.SubclassDlgItem(IDC_WIZ_BEAD_WIDTH, *this);
    m_beadHeightEdit.SubclassDlgItem(IDC_WIZ_BEAD_HEIGHT, *this);
    CWizardData& record = GetWizardData();
    auto* tree = dynamic_cast<wxTreeCtrl*>(GetDlgItem(IDC_WIZ_TREE));
    auto* images = new wxImageList(16, 16, true, static_cast<int>(kTopologyTreeIcons.size()));
    for (const UINT icon : kTopologyTreeIcons)
        images->Add(LoadIconBitmap(icon, 16));
    // The tree takes ownership of the image list and deletes it.
    tree->AssignImageList(images);
    // The root is hidden by the tree's style and serves as the parent for entries that have none.
    const wxTreeItemId root = tree->AddRoot(wxString());
    const std::vector<CTopologyTreeItem>& items = GetTopologyTreeItems();
    std::vector<wxTreeItemId> ids;
    for (size_t i = 0; i < items.size(); ++i) {
        // A parent's id is read from the ids made so far, so a parent must stand before its
        // children in the table: entry 5 with parent 2 uses ids[2].
        const wxTreeItemId parent = items[i].m_parent < 0 ? root : ids[items[i].m_parent];
        const int image = GetTopologyTreeImage(items[i].m_icon);
        // The entry's index travels with the tree item, which is how GetSelectedKind gets from the
        // selection back to the table.
        ids.push_back(tree->AppendItem(parent, platform::ToWx(GetTopologyTreeItemText(items[i])), image, image,
                                       new CTopologyItemData(static_cast<int>(i))));
    }
    const int preselect = FindTopologyTreeItem(GetSheet()->GetView().m_pattern.m_kind);
    // A design whose kind isn't in the tree gives a negative index and leaves the selection alone.
    if (preselect >= 0) {
        tree->SelectItem(ids[preselect]);
        tree->EnsureVisible(ids[preselect]);
    }
    FillUnitCombo(IDC_WIZ_BEAD_UNIT, false, 2);
    FillBeadSizes();
    const int unit = GetUnit(IDC_WIZ_BEAD_UNIT);
    SetDlgItemText(IDC_WIZ_BEAD_WIDTH, FormatWizardLength(record.m_designParams.m_beadWidth, unit));
    SetDlgItemText(IDC_WIZ_BEAD_HEIGHT, FormatWizardLength(record.m_designParams.m_beadHeight, unit));
    SetDlgItemText(IDC_WIZ_WIDTH_BEADS, FormatInt(GetShownRowCount(record)));
    SetDlgItemText(IDC_WIZ_HOLE, GetShownHoleText(record));
    FillShapes();
    SetDlgItemText(IDC_WIZ_NAME, record.m_designName);
    // The label's own text is the pattern for the size information. It is kept here because Apply
    // overwrites the label, and a second Apply needs the pattern again.
    m_infoFormat = GetDialogText(IDC_WIZ_INFO).value_or(CString());
    GetDlgItem(IDC_WIZ_INFO)->Hide();
    m_reacting = true;
    // The item was selected while the handler was held back, so its effect on the hole and width
    // fields is applied here, once they are filled.
    OnTreeSelection();
    return TRUE;
}

// A missing tree, no selection and an item without data all become index -1. Callers compare the
// result with kNoTopologyKind.
int CWiz_3_SelectCGBParameters::GetSelectedKind() const {
    auto* tree = dynamic_cast<wxTreeCtrl*>(GetDlgItem(IDC_WIZ_TREE));
    const wxTreeItemId item = tree == nullptr ? wxTreeItemId() : tree->GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<CTopologyItemData*>(tree->GetItemData(item)) : nullptr;
    return GetTopologyItemKind(data == nullptr ? -1 : data->m_index);
}

void CWiz_3_SelectCGBParameters::OnTreeSelection() {
    if (!m_reacting)
        return;
    const int kind = GetSelectedKind();
    if (kind == kNoTopologyKind)
        return;
    // The bead size as the page shows it: the user may have typed it before choosing the kind.
    const CTopologyFields shown = SelectTopology(kind, ReadBeadLength(IDC_WIZ_BEAD_HEIGHT), m_typedWidth);
    // The width is written by code here, and with m_reacting on it would be taken for the user's
    // own and stored in m_typedWidth.
    m_reacting = false;
    SetDlgItemText(IDC_WIZ_BEAD_WIDTH, FormatWizardLength(shown.m_beadWidth, GetUnit(IDC_WIZ_BEAD_UNIT)));
    // A kind without a hole label gets an empty caption; the enabled states come from the same
    // result, so caption and fields fit the kind.
    SetDlgItemText(IDC_WIZ_HOLE_LABEL, shown.m_holeLabel != 0 ? LoadResString(shown.m_holeLabel) : CString());
    EnableDlgItem(IDC_WIZ_HOLE, shown.m_holeEnabled);
    EnableDlgItem(IDC_WIZ_BEAD_WIDTH, shown.m_beadWidthEnabled);
    m_reacting = true;
}

void CWiz_3_SelectCGBParameters::UpdateStarWidth() {
    const int kind = GetSelectedKind();
    if (kind == kNoTopologyKind)
        return;
    // Height and width share one unit, so the width is made from the height's text without a
    // conversion. An empty result leaves the width field as it is.
    const CString width = FormatStarBeadWidth(kind, GetDlgItemText(IDC_WIZ_BEAD_HEIGHT));
    if (width.empty())
        return;
    m_reacting = false;
    SetDlgItemText(IDC_WIZ_BEAD_WIDTH, width);
    m_reacting = true;
}

BOOL CWiz_3_SelectCGBParameters::OnCommand(UINT id, UINT code) {
    // While the user types a height, the width follows for the kinds that derive it.
    if (code == EN_CHANGE && id == IDC_WIZ_BEAD_HEIGHT && m_reacting) {
        UpdateStarWidth();
        return TRUE;
    }
    // A width typed for the kinds that take one comes back when such a kind is chosen after a star.
    if (code == EN_CHANGE && id == IDC_WIZ_BEAD_WIDTH && m_reacting) {
        // Widths written by code don't reach this line, since m_reacting is off then, so
        // m_typedWidth keeps what the user entered.
        m_typedWidth = ReadBeadLength(IDC_WIZ_BEAD_WIDTH);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WIZ_BEAD_UNIT) {
        ConvertUnitFields(id, {IDC_WIZ_BEAD_WIDTH, IDC_WIZ_BEAD_HEIGHT});
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WIZ_BEAD_SIZES) {
        if (TakeBeadSize()) {
            const CDesignParams& params = GetWizardData().m_designParams;
            const int unit = GetUnit(IDC_WIZ_BEAD_UNIT);
            // A size picked from the list counts as a typed width, so it too comes back after a
            // star kind.
            m_typedWidth = params.m_beadWidth;
            m_reacting = false;
            SetDlgItemText(IDC_WIZ_BEAD_WIDTH, FormatWizardLength(params.m_beadWidth, unit));
            SetDlgItemText(IDC_WIZ_BEAD_HEIGHT, FormatWizardLength(params.m_beadHeight, unit));
            m_reacting = true;
            // Star kinds derive the width from the height.
            OnTreeSelection();
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_WIZ_APPLY) {
        OnApplyDesign();
        return TRUE;
    }
    return CWizardParamsPage::OnCommand(id, code);
}

// Checks the fields into the record and then goes one of two ways: a bell is passed on by pressing
// Next, while the other kinds are built in the view's pattern and shown at once.
void CWiz_3_SelectCGBParameters::OnApplyDesign() {
    CWizardSheet* sheet = GetSheet();
    CWizardData& record = GetWizardData();
    // The width is brought in line with the height before the fields are read, so the check gets a
    // matching pair.
    UpdateStarWidth();
    record.m_geometricFlag = 1;
    CGeometricFields fields;
    const int kind = GetSelectedKind();
    fields.m_itemSelected = kind != kNoTopologyKind;
    fields.m_itemKind = kind;
    fields.m_rows = GetDlgItemText(IDC_WIZ_WIDTH_BEADS);
    fields.m_hole = GetDlgItemText(IDC_WIZ_HOLE);
    fields.m_beadWidth = ReadBeadLength(IDC_WIZ_BEAD_WIDTH);
    fields.m_beadHeight = ReadBeadLength(IDC_WIZ_BEAD_HEIGHT);
    fields.m_colorSelected = GetSelectedColor(fields.m_color, fields.m_colorIndex);
    fields.m_shapeCode = GetSelectedShape();
    fields.m_name = GetDlgItemText(IDC_WIZ_NAME);
    bool rowsLimited = false;
    // The check fills the record as well as judging the fields, and the code below reads the kind
    // from the record.
    const CWizardCheck check = ValidateGeometricParameters(fields, record, rowsLimited);
    // The limit is reported before Accept, so the user sees it even when another field is refused.
    // The field then shows the limit in place of the larger number.
    if (rowsLimited) {
        MessageBoxText(FormatString(LoadResString(IDS_RING_COUNT_LIMITED).c_str(), kWizardMaxRows), MB_OK);
        SetDlgItemText(IDC_WIZ_WIDTH_BEADS, FormatInt(kWizardMaxRows));
    }
    if (!Accept(check))
        return;
    wxBusyCursor wait;
    CTabViewCore& view = sheet->GetView();
    view.m_pOriginalImage.reset();
    sheet->SetApplied();
    if (record.m_designParams.m_kind == KIND_BELL) {
        m_appliedHere = true;
        // Next is greyed until an Apply; the press posted here is the sheet's own and must not be refused.
        sheet->EnableNext(true);
        sheet->PostNext();
        return;
    }
    // An unreadable hole text leaves 0, and ClampPodSides turns that into a number of sides that
    // can be used.
    int sides = 0;
    ReadPositiveInt(fields.m_hole, sides);
    // The field shows the number of sides the figure is built with.
    if (record.m_designParams.m_kind == KIND_POD)
        SetDlgItemText(IDC_WIZ_HOLE, FormatInt(ClampPodSides(sides)));
    if (!BuildGeometricDesign(view.m_pattern, record, sheet->GetPalettePageColorSet(), fields.m_color,
                              fields.m_colorIndex, ClampPodSides(sides))) {
        // The build has worked on the view's own design, so after a failure Next is greyed.
        sheet->EnableNext(false);
        MessageBoxById(IDS_DESIGN_BUILD_FAILED, MB_ICONSTOP);
        return;
    }
    ShowNewDesign();
    SetDlgItemText(IDC_WIZ_INFO, FormatGeometricInfo(m_infoFormat, view.m_pattern, GetUnit(IDC_WIZ_BEAD_UNIT)));
    GetDlgItem(IDC_WIZ_INFO)->Show();
    // The label was hidden until now and has new text, so the page is laid out again.
    GetHostWindow()->Layout();
    m_appliedHere = true;
}
