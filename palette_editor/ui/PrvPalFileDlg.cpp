#include "palette_editor/ui/PrvPalFileDlg.h"

#include "controls/ui/ListControls.h"
#include "foundation/StringResources.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/QZ_RU.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace tintarium {

namespace {
constexpr UINT kTimerPeriod = 100;
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;
constexpr int kLineRows = 3;
} // namespace

CPrvPalFileDlg::CPrvPalFileDlg(BOOL open, const CString& defaultExtension, const CString& fileName, DWORD flags,
                               const CString& filter, wxWindow* parent, const wxIcon& icon)
    : CPreViewFileDlg(kTemplate, open, defaultExtension, fileName, flags, filter, parent), m_icon(icon) {
    m_preview.m_drawEmpty = [this] { DrawEmptyPreview(); };
    m_preview.m_show = [this](const CColorSet& palette) { ShowPalette(palette); };
}

void CPrvPalFileDlg::CreateControls(platform::CDlgHost& host, wxWindow* panel) {
    platform::CDialogLayout layout(host);
    wxStaticBoxSizer* frame = layout.BeginGroup(IDC_PREVIEW, wxHORIZONTAL);
    const wxSize side(kPreviewWidth, kPreviewHeight);
    // Siblings of the box: GTK does not show painted children of a frame.
    auto* area = new CPreviewArea(panel, IDC_PREVIEW, wxSize(kPreviewWidth / 4, kPreviewHeight));
    auto* list = new CListPal(panel, IDC_LIST, wxDefaultPosition, side);
    list->SetMinSize(side);
    frame->Add(list, 1, wxEXPAND);
    frame->Add(area, 0, wxEXPAND | wxLEFT, layout.DluX(3));
    layout.EndGroup();
    host.AddDlgItem(IDC_PREVIEW, area);
    host.AddDlgItem(IDC_LIST, list);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(frame, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    // The line may be longer than the panel is wide: it breaks onto the lines kept free under the frame.
    wxStaticText* line = layout.Label(IDC_LINE);
    line->SetWindowStyleFlag(line->GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
    line->SetMinSize(wxSize(-1, kLineRows * line->GetCharHeight()));
    content->Add(line, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CPrvPalFileDlg::OnInitDialog() {
    CPreViewFileDlg::OnInitDialog();
    SetTimer(kTimerId, kTimerPeriod);
    if (auto* list = dynamic_cast<CListPal*>(GetDlgItem(IDC_LIST)))
        list->InsertSwatchColumn(LoadResString(IDS_SWATCH_TITLE), 18);
    DrawEmptyPreview();
    // The icon goes to the chooser that holds the panel, not to the chooser's owner.
    if (m_icon.IsOk() && GetPanel())
        SetFileDialogIcon(GetPanel(), m_icon);
    return TRUE;
}

void CPrvPalFileDlg::OnTimer(UINT id) {
    if (id == kTimerId)
        UpdatePreview();
}

void CPrvPalFileDlg::OnPanelDestroy() {
    KillTimer(kTimerId);
}

void CPrvPalFileDlg::UpdatePreview() {
    m_preview.Tick(GetPathName());
}

void CPrvPalFileDlg::DrawEmptyPreview() {
    if (auto* area = dynamic_cast<CPreviewArea*>(GetDlgItem(IDC_PREVIEW))) {
        area->ShowFrame(nullptr);
        ShowArea(area, true);
    }
    m_preview.ForgetPath();
}

// The crossed area beside the list says that nothing is previewed; while a palette is, its blank room goes to the
// swatches.
void CPrvPalFileDlg::ShowArea(wxWindow* area, bool show) {
    if (area->IsShown() == show)
        return;
    area->Show(show);
    if (GetPanel())
        GetPanel()->Layout();
}

void CPrvPalFileDlg::ShowPalette(const CColorSet& palette) {
    if (auto* area = dynamic_cast<CPreviewArea*>(GetDlgItem(IDC_PREVIEW))) {
        area->ShowPainted([](CDC* dc, const CRect& client) { dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE)); });
        ShowArea(area, false);
    }
    SetDlgItemText(IDC_LINE, FormatPreviewLine(palette));
    ShowLineWhole();
    if (auto* list = dynamic_cast<CListPal*>(GetDlgItem(IDC_LIST))) {
        list->DeleteAllItems();
        for (int i = 0; i < palette.GetColorCount(); ++i) {
            const int row = list->InsertItem(i, CString());
            list->SetItemData(row, palette.GetColor(i)->GetColorRef());
        }
    }
}

void CPrvPalFileDlg::ShowLineWhole() {
    auto* line = dynamic_cast<wxStaticText*>(GetDlgItem(IDC_LINE));
    if (line == nullptr || line->GetClientSize().x <= 0)
        return;
    line->Wrap(line->GetClientSize().x);
    // More lines than were kept free: the panel grows under the chooser's list.
    const int need = line->GetBestSize().y;
    if (need > line->GetSize().y) {
        line->SetMinSize(wxSize(-1, need));
        platform::GrowToControls(GetPanel());
    }
}

} // namespace tintarium
