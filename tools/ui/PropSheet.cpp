/*
 * Shows a design's attributes and statistics on one property page and saves its bell template to a
 * file. The attribute texts are copied when the page is built, edited in that copy and handed to
 * ApplyDesignAttributeTexts in OnApply. The bead size takes a shorter way: it scales the design as
 * soon as its own dialog ends with OK, without waiting for Apply. The statistics are rebuilt from
 * the design each time they are filled.
 */
#include "tools/ui/PropSheet.h"

#include "design/BellTemplate.h"
#include "design/DesignInfo.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ToolErrors.h"
#include "tools/ui/ToolDialogs.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Written without a dot; it serves both as the dialog's default extension and inside the filter
// text.
constexpr char kTemplateExtension[] = "belltpl";

// Labels without ids of their own.
enum : UINT {
    IDC_NAME_LABEL = 1797,
    IDC_AUTHOR_LABEL = 1798,
    IDC_COMPANY_LABEL = 1799,
    IDC_COPYRIGHT_LABEL = 1800,
    IDC_EMAIL_LABEL = 1801,
    IDC_WEB_SITE_LABEL = 1802,
    IDC_COMMENTS_GROUP = 1803,
};

} // namespace

// Tells its own failures, so a caller needs no message of its own. A cancelled dialog gives false
// silently.
bool SaveTemplateAs(const CBellTemplate& bell, wxWindow* parent) {
    CString folder;
    if (!GetBellTemplateFolder(folder)) {
        ShowToolError(FormatString(LoadResString(IDS_FOLDER_FAILED).c_str(), folder.c_str()));
        return false;
    }
    const CString filter =
        FormatString(LoadResString(IDS_TEMPLATE_FILTER).c_str(), kTemplateExtension, kTemplateExtension);
    // The suggested name comes from the column count and the top rows: 24 columns and 6 top rows
    // give "24_x_6". The casts match the arguments to %u, which reads an unsigned int whatever the
    // members' type is.
    const CString name =
        FormatString("%u_x_%u", static_cast<unsigned>(bell.m_columns), static_cast<unsigned>(bell.m_topRows));
    // FALSE makes this a save dialog, and OFN_OVERWRITEPROMPT asks before an existing file is
    // replaced.
    CFileDialog dialog(FALSE, kTemplateExtension, name,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING, filter, parent);
    dialog.SetTitle(LoadResString(IDS_SAVE_TEMPLATE_TITLE));
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString path = dialog.GetPathName();
    if (!bell.SaveFile(path)) {
        ShowToolError(LoadResString(IDS_SAVE_FAILED) + "\n" + path);
        return false;
    }
    return true;
}

// The design, palette, password list and prompt are held by reference and must outlive the page;
// only the attribute texts are copied.
CAttrPage::CAttrPage(CPattern& design, const CColorSet& palette, int currentPart, CDesignPasswordList& accepted,
                     IPasswordPrompt& prompt)
    : CPropertyPage(IDD), m_design(design), m_palette(palette), m_currentPart(currentPart), m_accepted(accepted),
      m_prompt(prompt), m_texts(GetDesignAttributeTexts(design)) {}

void CAttrPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    const struct {
        UINT label, edit;
    } rows[] = {{IDC_NAME_LABEL, IDC_NAME},       {IDC_AUTHOR_LABEL, IDC_AUTHOR},
                {IDC_COMPANY_LABEL, IDC_COMPANY}, {IDC_COPYRIGHT_LABEL, IDC_COPYRIGHT},
                {IDC_EMAIL_LABEL, IDC_EMAIL},     {IDC_WEB_SITE_LABEL, IDC_WEB_SITE}};
    // The edits start in one column, after the widest caption.
    auto* fields = new wxFlexGridSizer(2, layout.DluY(2), layout.DluX(4));
    // Only the column of edits grows, so extra page width goes to the fields and not to the
    // captions.
    fields->AddGrowableCol(1);
    for (const auto& row : rows) {
        fields->Add(layout.Label(row.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* cell = new wxBoxSizer(wxHORIZONTAL);
        cell->Add(layout.Edit(row.edit, 180), 1, wxALIGN_CENTER_VERTICAL);
        fields->Add(cell, 1, wxEXPAND);
    }
    content->Add(fields, 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    auto* comments = layout.BeginGroup(IDC_COMMENTS_GROUP);
    comments->Add(layout.Edit(IDC_COMMENTS, 220, wxTE_MULTILINE), 1, wxEXPAND);
    layout.EndGroup();
    content->Add(comments, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* list = new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(260), layout.DluY(90)),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The list must be registered under its id before FillStatistics, which finds it through
    // List() and does nothing when there is none.
    AddDlgItem(IDC_STATISTICS, list);
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CAttrPage::OnRightClick, this);
    // The page as wide as the longest caption and value need side by side.
    FillStatistics();
    // Measured after the rows are in, since the width needed depends on their texts; the starting
    // width stays the lower limit.
    list->SetMinSize(wxSize(std::max(layout.DluX(260), platform::ListWidthNeed(*list)), layout.DluY(90)));
    platform::KeepListColumnsFitted(*list, 1);
    content->Add(list, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(layout.Button(IDC_BEAD_SIZE, 80), 0, wxRIGHT, layout.DluX(4));
    buttons->Add(layout.Button(IDC_SAVE_BELL_TEMPLATE, 120));
    content->Add(buttons, 0);
    layout.Finish(content);
}

void CAttrPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, m_texts.m_name);
    DDX_Text(pDX, IDC_AUTHOR, m_texts.m_author);
    DDX_Text(pDX, IDC_COMPANY, m_texts.m_company);
    DDX_Text(pDX, IDC_COPYRIGHT, m_texts.m_copyright);
    DDX_Text(pDX, IDC_EMAIL, m_texts.m_email);
    DDX_Text(pDX, IDC_WEB_SITE, m_texts.m_webSite);
    DDX_Text(pDX, IDC_COMMENTS, m_texts.m_comments);
}

// The base call comes first, as it puts the texts into the fields and that can raise change
// notices. Clearing the flag afterwards leaves only later edits counted as changes.
BOOL CAttrPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_changed = false;
    FillStatistics();
    EnableDlgItem(IDC_SAVE_BELL_TEMPLATE, CanSaveBellTemplate(m_design) ? TRUE : FALSE);
    return TRUE;
}

wxListCtrl* CAttrPage::List() const {
    return dynamic_cast<wxListCtrl*>(GetDlgItem(IDC_STATISTICS));
}

void CAttrPage::FillStatistics() {
    wxListCtrl* list = List();
    if (list == nullptr)
        return;
    // Removes the columns as well as the rows, so both are built anew and a second fill does not
    // double them.
    list->ClearAll();
    const int width = list->GetClientSize().GetWidth();
    // A first split of one quarter to three quarters, 100 and 300 for a client width of 400;
    // FitListColumns adjusts it once the texts are in.
    list->InsertColumn(0, platform::ToWx(LoadResString(IDS_COLUMN_ATTRIBUTE)), wxLIST_FORMAT_LEFT, width / 4);
    list->InsertColumn(1, platform::ToWx(LoadResString(IDS_COLUMN_VALUE)), wxLIST_FORMAT_LEFT, width * 3 / 4);
    std::vector<CDesignInfoItem> rows;
    BuildDesignInfoList(m_design, m_palette, rows, true, platform::GetDottedExtension(m_design.m_filePath),
                        m_currentPart);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The value goes to the index that InsertItem returns, which keeps it in the same row as
        // its caption.
        const long row = list->InsertItem(static_cast<long>(i), platform::ToWx(rows[i].m_caption));
        list->SetItem(row, 1, platform::ToWx(rows[i].m_value));
    }
    platform::FitListColumns(*list, 1);
}

// An index below zero or past the last row copies nothing. The leading :: picks the free function
// of the same name, which the member would otherwise hide.
void CAttrPage::CopyStatisticsRow(int row) {
    wxListCtrl* list = List();
    if (list == nullptr || row < 0 || row >= list->GetItemCount())
        return;
    ::CopyStatisticsRow(platform::FromWx(list->GetItemText(row, 0)), platform::FromWx(list->GetItemText(row, 1)));
}

void CAttrPage::OnRightClick(wxListEvent& event) {
    CopyStatisticsRow(static_cast<int>(event.GetIndex()));
}

BOOL CAttrPage::OnCommand(UINT id, UINT code) {
    // A change in one of the seven text fields marks the page as modified and sets the flag that
    // OnApply passes on with the texts.
    if (code == EN_CHANGE && (id == IDC_NAME || id == IDC_AUTHOR || id == IDC_COMPANY || id == IDC_COPYRIGHT ||
                              id == IDC_EMAIL || id == IDC_WEB_SITE || id == IDC_COMMENTS)) {
        m_changed = true;
        SetModified(TRUE);
        return TRUE;
    }
    if (id == IDC_BEAD_SIZE && code == BN_CLICKED) {
        OnBeadSize();
        return TRUE;
    }
    if (id == IDC_SAVE_BELL_TEMPLATE && code == BN_CLICKED) {
        // The result can be dropped, because SaveTemplateAs reports its failures itself and
        // changes nothing on the page.
        SaveTemplateAs(m_design.m_bellTemplate, GetHostWindow());
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// The edit password is checked before the size dialog opens, so a refusal leaves the design
// untouched. After OK the entry is read from the dialog, the design is scaled to its width and
// height, and the table is filled again to match.
void CAttrPage::OnBeadSize() {
    if (!CheckDesignPassword(m_design, PASSWORD_EDIT, m_accepted, m_prompt))
        return;
    CBeadParamDlg dialog(MakeDesignBeadSizeEntry(m_design), GetHostWindow());
    if (dialog.DoModal() != IDOK)
        return;
    CBeadSize entry;
    dialog.LoadDefaults(entry);
    ScaleDesignToBeadSize(m_design, entry.m_width, entry.m_height);
    FillStatistics();
}

BOOL CAttrPage::OnApply() {
    // Before the page has been created there are no fields to read, and m_texts still holds the
    // texts taken in the constructor.
    if (IsCreated())
        UpdateData(TRUE);
    // The modified mark is cleared here only when the texts were accepted; the base method runs
    // either way.
    if (ApplyDesignAttributeTexts(m_design, m_texts, m_changed, m_accepted, m_prompt))
        SetModified(FALSE);
    return CPropertyPage::OnApply();
}

// The page is a member of the sheet, so the pointer given to AddPage stays valid as long as the
// sheet does.
CPropSheet::CPropSheet(CPattern& design, const CColorSet& palette, int currentPart, CDesignPasswordList& accepted,
                       IPasswordPrompt& prompt, wxWindow* parent)
    : CPropertySheet(kCaption, parent), m_attrPage(design, palette, currentPart, accepted, prompt) {
    AddPage(&m_attrPage);
}
