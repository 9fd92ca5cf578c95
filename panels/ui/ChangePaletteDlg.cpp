/*
 * Lets the user try palettes on a working copy of the design and compare the result with the
 * design as it is. The dialog holds the controls and the list of palette files, while m_model
 * holds the working copy, its undo and the outcome. A try or an undo goes to the model first; if
 * it changed something, the previews are rendered again and the buttons follow the model's new
 * state. OK and Cancel both pass through the model before the dialog closes.
 */
#include "panels/ui/ChangePaletteDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/StringResources.h"
#include "foundation/ui/WindowPlacement.h"
#include "palette/PaletteFiles.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/PictureImportServices.h"
#include "view/ui/PreviewStatics.h"

#include <wx/app.h>

#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

constexpr UINT kChangePaletteIcon = 773;
constexpr UINT kTryIcon = 839;
constexpr UINT kChangeUndoBitmap = 267;
constexpr UINT kShowDesignIcon = 292;
constexpr UINT kShowTryIcon = 460;
constexpr int kPreviewSide = 160;
constexpr int kPreviewFactor = 4;

} // namespace

// An empty paths list is allowed: OnInitDialog then fills it through ListPaletteFiles.
CChangePaletteDlg::CChangePaletteDlg(wxWindow* parent, IPanelsHost& host, std::vector<CString> paths)
    : CDialog(IDD, parent), m_model(host), m_paths(std::move(paths)) {}

void CChangePaletteDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* palettes =
        new CCheckBoxListCtrl(this, IDC_PALETTES, wxDefaultPosition, wxSize(layout.DluX(120), layout.DluY(120)));
    AddDlgItem(IDC_PALETTES, palettes);
    top->Add(palettes, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    // The design as it is and the try, each with the button of its picture window below.
    for (UINT id : {IDC_PREVIEW_DESIGN, IDC_PREVIEW_TRY}) {
        auto* preview = new CStaticPatternPreview(this, static_cast<int>(id));
        preview->SetMinSize(wxSize(kPreviewSide, kPreviewSide));
        AddDlgItem(id, preview);
        (id == IDC_PREVIEW_DESIGN ? m_designPreview : m_tryPreview) = preview;
        const UINT show = id == IDC_PREVIEW_DESIGN ? IDC_SHOW_DESIGN : IDC_SHOW_TRY;
        auto* button = new CSoftButton(this, static_cast<int>(show), CString(), wxDefaultPosition, wxSize(24, 22));
        AddDlgItem(show, button);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(preview, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
        column->Add(button, 0, wxALIGN_CENTER_HORIZONTAL);
        top->Add(column, 0, wxEXPAND | wxRIGHT, layout.DluX(4));
    }
    content->Add(top, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (UINT id : {IDC_TRY, IDC_UNDO_TRY}) {
        // A dialog text that is not found gives an empty label instead of a failure.
        auto* button = new CIButton(this, static_cast<int>(id), GetDialogText(id).value_or(CString()),
                                    wxDefaultPosition, wxSize(layout.DluX(60), layout.DluY(14)));
        AddDlgItem(id, button);
        buttons->Add(button, 0, wxRIGHT, layout.DluX(4));
    }
    // Takes up the spare width, which pushes OK and Cancel to the right edge.
    buttons->AddStretchSpacer();
    buttons->Add(layout.ButtonRow({IDOK, IDCANCEL}));
    content->Add(buttons, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CChangePaletteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    wxBusyCursor wait;
    RenderPreviews();
    SetIcon(kChangePaletteIcon);
    if (m_paths.empty())
        ListPaletteFiles(m_paths);
    if (auto* palettes = dynamic_cast<CCheckBoxListCtrl*>(GetDlgItem(IDC_PALETTES)))
        palettes->SetItems(m_paths);
    const CString name = m_model.GetWorkingPaletteName();
    // Selects the working palette in the list only on an exact match of its name; otherwise the
    // list's selection is left alone.
    const int row = FindListItemExact(IDC_PALETTES, name);
    if (row >= 0)
        SetListCurSel(IDC_PALETTES, row);
    if (wxWindow* list = GetDlgItem(IDC_PALETTES))
        list->SetFocus();
    const std::optional<CString> caption = GetDialogCaption();
    SetWindowText(caption.value_or(CString()) + " " + name);
    if (auto* tryButton = dynamic_cast<CIButton*>(GetDlgItem(IDC_TRY))) {
        tryButton->SetIcon(kTryIcon, CSize(16, 16));
        tryButton->SetSpacing(-4);
    }
    if (auto* undo = dynamic_cast<CIButton*>(GetDlgItem(IDC_UNDO_TRY))) {
        undo->SetBitmap(kChangeUndoBitmap, 16, 15, RGB(192, 192, 192));
        undo->SetSpacing(-4);
    }
    for (const auto& [id, icon] : {std::pair{IDC_SHOW_DESIGN, kShowDesignIcon}, std::pair{IDC_SHOW_TRY, kShowTryIcon}})
        if (auto* button = dynamic_cast<CSoftButton*>(GetDlgItem(id)))
            button->SetIcon(icon, 16, 16, 4, 0);
    // The picture windows come from the picture import's windows.
    const bool pictures = GetPictureImportServices() != nullptr;
    EnableDlgItem(IDC_SHOW_DESIGN, pictures);
    EnableDlgItem(IDC_SHOW_TRY, pictures);
    UpdateButtons();
    // Laid out and fitted only now, when the icons and bitmaps have given the buttons their final
    // looks.
    Layout();
    Fit();
    // By the Windows dialog convention FALSE says that the focus has already been set, here to the
    // palette list.
    return FALSE;
}

void CChangePaletteDlg::RenderPreviews() {
    m_designPreview->RenderPattern(m_model.GetDesign(), kPreviewFactor);
    // RenderPattern gets a local CPattern built from the working copy, not the model's own object.
    CPattern working(m_model.GetWorkingCopy());
    m_tryPreview->RenderPattern(working, kPreviewFactor);
}

// Returns null when there are no import services, when the try is asked for before its preview has
// an image, or when no window could be opened.
wxWindow* CChangePaletteDlg::ShowDesignWindow(bool tried) {
    IPictureImportServices* pictures = GetPictureImportServices();
    if (pictures == nullptr || (tried && !m_tryPreview->HasImage()))
        return nullptr;
    wxWindow* window = pictures->OpenDesignWindow(tried ? m_model.GetWorkingCopy() : m_model.GetDesign(), this);
    if (window == nullptr)
        return nullptr;
    // Only the try's window is renamed; the design's keeps the title it was opened with.
    if (tried)
        window->SetLabel(platform::ToWx(LoadResString(IDS_DESIGN_WITH_NEW_PALETTE)));
    // Inside the main window, the design's at its left, the try's at its right.
    if (wxWindow* main = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; main != nullptr && main != window)
        PositionWindowBeside(window, main, !tried, 10);
    return window;
}

// OK needs an applied try and Undo something to take back, so this has to run after each call that
// changes the model.
void CChangePaletteDlg::UpdateButtons() {
    EnableDlgItem(IDC_UNDO_TRY, m_model.CanUndo());
    EnableDlgItem(IDOK, m_model.IsApplied());
}

BOOL CChangePaletteDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_TRY && code == BN_CLICKED) {
        const int row = GetListCurSel(IDC_PALETTES);
        // The row also indexes m_paths, so the list must keep the order SetItems was given. With 3
        // paths, rows 0 to 2 count as chosen; a row of -1 sends two empty strings to Try.
        const bool chosen = row >= 0 && row < static_cast<int>(m_paths.size());
        // CallAfter leaves the rendering to the event loop, so the click handler finishes and the
        // buttons update first.
        if (m_model.Try(chosen ? GetListItemText(IDC_PALETTES, row) : CString(), chosen ? m_paths[row] : CString()))
            CallAfter([this] { RenderPreviews(); });
        UpdateButtons();
        return TRUE;
    }
    if (id == IDC_UNDO_TRY && code == BN_CLICKED) {
        // As with a try, the previews are rendered again only if the model really changed.
        if (m_model.Undo())
            CallAfter([this] { RenderPreviews(); });
        UpdateButtons();
        return TRUE;
    }
    if ((id == IDC_SHOW_DESIGN || id == IDC_SHOW_TRY) && code == BN_CLICKED) {
        ShowDesignWindow(id == IDC_SHOW_TRY);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CChangePaletteDlg::OnOK() {
    wxBusyCursor wait;
    // The model decides the dialog's result, and the busy cursor stays until this function ends.
    EndDialog(m_model.OnOK());
}

void CChangePaletteDlg::OnCancel() {
    // The model is told first, while the dialog is still open; the base class then closes it.
    m_model.OnCancel();
    CDialog::OnCancel();
}
