/*
 * Asks the user to confirm the removal, runs it with a status line and a progress bar, and finally
 * tells which files stayed. OnContinue fills an UninstallView whose callbacks lead back into the
 * dialog, then calls RunUninstall on the window's own thread. That call returns only when
 * everything is done, so the window is kept painted by ShowStatus and Wait, which let the event
 * loop handle its painting.
 */
#include "uninstall/ui/UninstallDlg.h"

#include "foundation/InstallServices.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/uninstall/UnInstall.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <thread>

namespace {

constexpr UINT kTemplate = 103;
constexpr UINT kQuestion = 1000, kContinue = 1001, kStatus = 1002, kProgress = 1003;

// Passes the steps' progress on to the gauge. The gauge belongs to its parent window and is only
// borrowed here; with a null pointer the calls do nothing.
class GaugeProgress : public platform::IProgressSink {
public:
    explicit GaugeProgress(wxGauge* gauge) : m_gauge(gauge) {}
    void Begin(int range, const CString&) override {
        // DeleteInstalledFiles passes the item count less one, so a table of one item gives 0,
        // which is raised to 1 here.
        if (m_gauge)
            m_gauge->SetRange(std::max(range, 1));
    }
    void SetPos(int position) override {
        if (m_gauge) {
            // Keeps the value within what the gauge accepts: with a range of 4, position 5 becomes
            // 4.
            m_gauge->SetValue(std::clamp(position, 0, m_gauge->GetRange()));
            // Repaints at once, since the running step does not return to the event loop by
            // itself.
            m_gauge->Update();
        }
    }
    void End() override {}

private:
    wxGauge* m_gauge;
};

} // namespace

// An empty removeFile is allowed: DeleteInstalledFiles then falls back on RemoveInstalledFile.
CUninstallDlg::CUninstallDlg(const CString& folder, const CString& uninstaller, RemoveFileFunction removeFile,
                             wxWindow* parent)
    : CDialog(kTemplate, parent), m_folder(folder), m_uninstaller(uninstaller), m_removeFile(std::move(removeFile)) {}

void CUninstallDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* question = layout.Label(kQuestion);
    question->SetForegroundColour(wxColour(164, 0, 0));
    wxFont font = question->GetFont();
    font.SetPixelSize(wxSize(0, 14));
    font.SetWeight(wxFONTWEIGHT_BOLD);
    question->SetFont(font);
    question->SetMinSize(wxSize(layout.DluX(240), layout.DluY(40)));
    content->Add(question, 0, wxEXPAND | wxBOTTOM, layout.DluY(7));
    // The status line and the bar keep their room while hidden, so showing them moves nothing.
    content->Add(layout.Label(kStatus), 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    // The range of 100 holds only until a step calls Begin with its own.
    auto* gauge = new wxGauge(GetHostWindow(), wxID_ANY, 100, wxDefaultPosition, wxSize(-1, layout.DluY(10)));
    AddDlgItem(kProgress, gauge);
    content->Add(gauge, 0, wxEXPAND | wxBOTTOM | wxRESERVE_SPACE_EVEN_IF_HIDDEN, layout.DluY(7));
    content->Add(layout.ButtonRow({kContinue, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CUninstallDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(128);
    CString prompt = LoadResString(IDS_UNINSTALL_PROMPT);
    // Only the first placeholder is replaced; a prompt without one is shown as it is.
    const auto at = prompt.find("%s");
    if (at != CString::npos)
        prompt.replace(at, 2, ProductTitleRu());
    SetDlgItemText(kQuestion, prompt);
    HideStatus();
    return TRUE;
}

void CUninstallDlg::ShowStatus(const CString& text) {
    SetDlgItemText(kStatus, text);
    GetDlgItem(kStatus)->Show();
    GetDlgItem(kProgress)->Show();
    GetHostWindow()->Layout();
    PaintPending();
}

// Only events of the UI category are let through, so a click is not handled in the middle of a
// step. Without an active loop nothing happens.
void CUninstallDlg::PaintPending() {
    // The steps run on the window's own thread: the window paints what changed only when its loop runs.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

void CUninstallDlg::Wait(std::chrono::milliseconds pause) {
    // The pause lets the user follow the steps; the window keeps painting meanwhile, its input waits.
    const auto until = std::chrono::steady_clock::now() + pause;
    // Sleeps in slices of at most about 10 ms, painting before each: a pause of 25 ms becomes
    // roughly 10, 10 and 5.
    for (;;) {
        PaintPending();
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(10)));
    }
}

void CUninstallDlg::HideStatus() {
    GetDlgItem(kStatus)->Hide();
    GetDlgItem(kProgress)->Hide();
    GetHostWindow()->Layout();
}

BOOL CUninstallDlg::OnCommand(UINT id, UINT code) {
    if (id == kContinue && code == BN_CLICKED) {
        OnContinue();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CUninstallDlg::OnContinue() {
    // Both buttons stay off during the run, so it can neither be started twice nor cancelled
    // halfway.
    EnableDlgItem(kContinue, FALSE);
    EnableDlgItem(IDCANCEL, FALSE);
    // The view keeps a plain pointer to this local object, which is enough because RunUninstall
    // returns before it goes out of scope.
    GaugeProgress progress(static_cast<wxGauge*>(GetDlgItem(kProgress)));
    UninstallView view;
    view.showStatus = [this](const CString& text) { ShowStatus(text); };
    view.hideStatus = [this] { HideStatus(); };
    view.progress = &progress;
    view.filePause = m_filePause;
    view.folderPause = m_folderPause;
    view.wait = [this](std::chrono::milliseconds pause) { Wait(pause); };
    view.removeFile = m_removeFile;
    const std::vector<CString> kept = RunUninstall(m_folder, m_uninstaller, view);
    EnableDlgItem(IDCANCEL, TRUE);
    // The end is said in the window and in a box; only Exit is left.
    const CString done = FormatString(LoadResString(IDS_UNINSTALL_DONE).c_str(), ProductTitleRu().c_str());
    if (auto* gauge = static_cast<wxGauge*>(GetDlgItem(kProgress)))
        gauge->SetValue(gauge->GetRange());
    // The steps hid the line and the bar when they ended, so both are shown again, the bar now
    // full.
    ShowStatus(done);
    MessageBox(GetHostWindow(), done + KeptFilesText(kept), GetWindowText(), MB_OK | MB_ICONINFORMATION);
}
