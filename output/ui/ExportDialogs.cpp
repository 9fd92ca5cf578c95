/*
 * Builds and runs three modal windows that share one pattern: CreateControls lays out the controls
 * by id, OnInitDialog fills them once they exist, and OnOK or OnCommand acts on the user's choice.
 * The size warning hands back a clamped limit, the error report copies its texts when constructed
 * and can save them to a text file, and the clipboard list offers a ladder of sizes and passes the
 * chosen one to a callback. Filling comes after layout, so windows whose content needs more room
 * are sized again in OnInitDialog.
 */
#include "output/ui/ExportDialogs.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "output/ExportErrorText.h"
#include "output/ImageSizeCheck.h"
#include "platform/DataExchangeRules.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

constexpr char kErrorTitle[] = "\xce\xef\xe8\xf1\xe0\xed\xe8\xe5 \xee\xf8\xe8\xe1\xea\xe8"; // "Описание ошибки"

} // namespace

// ---- image size warning ----

CWarnImageSizeDlg::CWarnImageSizeDlg(const CSize& requested, int maximum, wxWindow* parent)
    : CDialog(IDD, parent), m_requested(requested), m_maximum(maximum) {}

void CWarnImageSizeDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticText* text = layout.Label(IDC_TEXT);
    text->SetWindowStyleFlag(wxALIGN_CENTRE_HORIZONTAL);
    text->SetForegroundColour(wxColour(0xC0, 0x40, 0x00));
    text->SetFont(wxFont(wxFontInfo(15).FaceName(wxASCII_STR("Tahoma")).Bold()));
    content->Add(text, 0, wxEXPAND | wxBOTTOM, layout.DluY(7));
    content->Add(layout.Line({layout.Label(IDC_LABEL), layout.Edit(IDC_MAXIMUM, 50)}), 0, wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

// The label's text serves as the format that the requested size and the limit are put into. Fit
// runs last because the filled warning can need more room than the label the window was laid out
// with.
BOOL CWarnImageSizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MAXIMUM, std::to_string(m_maximum));
    SetDlgItemText(IDC_TEXT, FormatImageSizeWarning(GetDialogText(IDC_TEXT).value_or(""), m_requested, m_maximum));
    GetHostWindow()->Fit();
    return TRUE;
}

// Text that does not parse as a number keeps the limit passed in, and the result is then held to
// the range: 5 becomes 10 and 250000 becomes 100000. The caller reads it through GetMaximum after
// IDOK.
void CWarnImageSizeDlg::OnOK() {
    const long long typed = platform::ParseDdxLong(GetDlgItemText(IDC_MAXIMUM)).value_or(m_maximum);
    // The limit edit takes 10..100000.
    m_maximum = static_cast<int>(std::clamp<long long>(typed, 10, 100000));
    EndDialog(IDOK);
}

// ---- export error ----

CErrorDesignExportDlg::CErrorDesignExportDlg(CImageExportParam* parameters, wxWindow* parent, bool outOfMemory)
    : CDialog(IDD, parent), m_parameters(parameters) {
    // Without parameters all three texts stay empty, and OnInitDialog then disables the save
    // button.
    if (parameters != nullptr) {
        m_location = parameters->GetErrorText();
        m_system = parameters->GetSystemErrorText();
        m_advice = BuildExportAdvice(*parameters, outOfMemory);
    }
}

void CErrorDesignExportDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(3001), 0, wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* details = layout.BeginGroup(3002);
    details->Add(layout.Label(3003));
    details->Add(layout.Edit(IDC_LOCATION, 260, wxTE_READONLY | wxTE_MULTILINE), 0, wxEXPAND);
    details->Add(layout.Label(3004), 0, wxTOP, layout.DluY(4));
    details->Add(layout.Edit(IDC_SYSTEM, 260, wxTE_READONLY | wxTE_MULTILINE), 0, wxEXPAND);
    layout.EndGroup();
    content->Add(details, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* advice = layout.BeginGroup(3005);
    // Kept off the group's frame line, which GTK draws at the edge of the room it gives the label.
    advice->Add(layout.Label(IDC_ADVICE), 0, wxEXPAND | wxRIGHT, layout.DluX(2));
    layout.EndGroup();
    content->Add(advice, 0, wxEXPAND | wxBOTTOM, layout.DluY(7));
    content->Add(layout.Button(IDC_SAVE, 80), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CErrorDesignExportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_LOCATION, m_location);
    SetDlgItemText(IDC_SYSTEM, m_system);
    SetDlgItemText(IDC_ADVICE, m_advice);
    // Saving needs a location or a system text; advice alone does not enable the button.
    EnableDlgItem(IDC_SAVE, !(m_location.empty() && m_system.empty()));
    // The advice is longer than the empty label the window was fitted to: the window grows, its buttons whole.
    platform::GrowToControls(GetHostWindow());
    return TRUE;
}

BOOL CErrorDesignExportDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_SAVE && code == BN_CLICKED) {
        OnSaveToFile();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

// Cancelling the chooser or failing to write the file ends the method early, so the shell is only
// asked to open a file that SaveExportErrorText reported as written.
void CErrorDesignExportDlg::OnSaveToFile() {
    CFileDialog dialog(FALSE, ".txt", MakeExportErrorFileName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadResString(IDS_TEXT_FILTER), wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
    dialog.SetTitle(kErrorTitle);
    if (dialog.DoModal() != IDOK)
        return;
    // The shell opens the file as text only with that extension.
    const CString path = EnsureTextFileExtension(dialog.GetPathName());
    if (!SaveExportErrorText(path, BuildExportErrorFileText(m_location, m_system, m_advice)))
        return;
    platform::Shell::Open(path);
}

// ---- clipboard sizes ----

CClipboardParamDlg::CClipboardParamDlg(CPattern& design, std::function<void(const CSize&, int)> copy, wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_copy(std::move(copy)) {}

void CClipboardParamDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticText* note = layout.Label(IDC_NOTE);
    note->Wrap(layout.DluX(220));
    content->Add(note, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* list =
        new wxListCtrl(GetHostWindow(), wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(220), layout.DluY(120)),
                       wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // Registers the list under its id; SetupColumns, OnInitDialog and OnOK fetch it back with
    // GetDlgItem and cast it to wxListCtrl.
    AddDlgItem(IDC_LIST, list);
    content->Add(list, 1, wxEXPAND | wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

void CClipboardParamDlg::SetupColumns() {
    auto* list = static_cast<wxListCtrl*>(GetDlgItem(IDC_LIST));
    const wxString headers[] = {platform::ToWx(LoadResString(IDS_SIZE_COLUMN)),
                                platform::ToWx(LoadResString(IDS_RESOLUTION_COLUMN))};
    // The columns share the width; the list grows until each header fits its half, GTK's padding included.
    constexpr int kHeaderPaddingPx = 16;
    // The wider header plus its padding. With a widest text of 120 px it is 136, so two columns
    // and the 20 px reserve take 292; a client width of 260 leaves 32 missing, and the list's
    // minimum width grows by that much.
    int need = 0;
    for (const wxString& header : headers)
        need = std::max(need, list->GetTextExtent(header).x + kHeaderPaddingPx);
    if (const int missing = 2 * need + 20 - list->GetClientSize().x; missing > 0) {
        list->SetMinSize(wxSize(list->GetSize().x + missing, list->GetMinSize().y));
        platform::GrowToControls(GetHostWindow());
    }
    // Measured again because the list may just have grown. Each column gets half of what remains
    // after the reserve, but not less than 80 px: a client width of 292 gives 136 each.
    const int width = (list->GetClientSize().x - 20) / 2;
    list->InsertColumn(0, headers[0], wxLIST_FORMAT_LEFT, std::max(width, 80));
    list->InsertColumn(1, headers[1], wxLIST_FORMAT_LEFT, std::max(width, 80));
}

BOOL CClipboardParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Columns must exist before the rows are filled, since the loop below writes the resolution
    // into column 1.
    SetupColumns();
    wxDisplay display(0u);
    const wxRect screen = display.GetGeometry();
    m_ladder = BuildClipboardLadder(m_design, CSize(screen.width, screen.height));
    auto* list = static_cast<wxListCtrl*>(GetDlgItem(IDC_LIST));
    for (size_t i = 0; i < m_ladder.m_sizes.size(); ++i) {
        const long item =
            list->InsertItem(static_cast<long>(i), platform::ToWx(FormatClipboardSize(m_ladder.m_sizes[i])));
        list->SetItem(item, 1, platform::ToWx(FormatClipboardResolution(m_ladder.m_sizes[i])));
        // The row keeps its index into m_sizes, which OnOK reads back to find the size.
        list->SetItemData(item, static_cast<long>(i));
    }
    // A negative m_selected means that no row is chosen in advance.
    if (m_ladder.m_selected >= 0) {
        list->SetItemState(m_ladder.m_selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(m_ladder.m_selected);
    }
    SetIcon(783);
    return TRUE;
}

void CClipboardParamDlg::OnOK() {
    auto* list = static_cast<wxListCtrl*>(GetDlgItem(IDC_LIST));
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // With no row selected, or an index outside the ladder, the user gets a message and the window
    // stays open.
    if (item < 0 || static_cast<size_t>(list->GetItemData(item)) >= m_ladder.m_sizes.size()) {
        MessageBoxById(IDS_CHOOSE_COPY_SIZE, MB_ICONERROR);
        return;
    }
    const CClipboardSize& size = m_ladder.m_sizes[static_cast<size_t>(list->GetItemData(item))];
    {
        // The wait cursor lasts for this block and is gone before the window closes. An empty
        // callback is skipped, because calling an empty std::function throws.
        wxBusyCursor wait;
        if (m_copy)
            m_copy(CSize(size.m_width, size.m_height), size.m_resolution);
    }
    EndDialog(IDOK);
}
