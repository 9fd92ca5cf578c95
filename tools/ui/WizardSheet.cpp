#include "tools/ui/WizardSheet.h"

#include "foundation/MainFrameInterfaces.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/WxWindowHandle.h"

#include "foundation/StringResources.h"
#include "foundation/ui/WindowPlacement.h"
#include "imaging/Image.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "view/TabViewCore.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr platform::RegisteredMessage kFinishedMessage{kWizardFinishedMessageName};
constexpr platform::RegisteredMessage kBellStartMessage{kBellStartMessageName};

// What Finish and Cancel reach: the view, and the frame through what it gave the sheet.
class CSheetHost : public IWizardHost {
public:
    CSheetHost(CTabViewCore& view, CTabViewToolWindows& windows, const CNewDesignWizardFrame& frame,
               const CWizardSheet::CViewLook& opened = {})
        : m_view(view), m_windows(windows), m_frame(frame), m_opened(opened) {}

    CPattern& GetViewDesign() override { return m_view.m_pattern; }
    void RebuildMainMenu() override {
        if (m_frame.rebuildMainMenu)
            m_frame.rebuildMainMenu();
    }
    void RenderAndFitZoom() override {
        m_view.RecountColorUsage();
        m_view.SetZoomRestoreMode(CTabViewCore::kZoomFit);
        m_view.RedrawDesign(false, CString());
        if (m_view.GetWindow() != nullptr)
            m_view.GetWindow()->Invalidate(true);
    }
    void RenderAsOpened() override {
        IPatternImageView* image = m_view.GetPatternImageView();
        if (!m_opened.shown || image == nullptr) {
            RenderAndFitZoom();
            return;
        }
        // The redraw keeps the look the picture has, so the picture takes the opened look first.
        if (m_opened.fitted)
            image->SetFitToWindow(true, false);
        else
            image->SetZoomPercent(m_opened.zoom, false, false);
        image->SetDrawRect(m_opened.drawRect);
        m_view.RedrawDesign(true, CString());
        if (m_view.GetWindow() != nullptr)
            m_view.GetWindow()->Invalidate(true);
    }
    void ClearWizardPointer() override { m_windows.m_pWizardSheet = nullptr; }
    void RefreshBeadShapes() override {
        if (m_frame.refreshBeadShapes)
            m_frame.refreshBeadShapes();
    }
    void PostViewMessage(const char* name) override {
        if (m_frame.viewWindow == nullptr)
            return;
        for (const platform::RegisteredMessage* message : {&kFinishedMessage, &kBellStartMessage})
            if (std::strcmp(name, message->Name()) == 0)
                message->Post(m_frame.viewWindow);
    }
    void PostFrameCommand(UINT id) override {
        if (m_frame.window == nullptr)
            return;
        wxCommandEvent event(wxEVT_MENU, platform::WxCommandId(id));
        wxPostEvent(m_frame.window, event);
    }
    bool IsSymmetricPaintAfterCreate() override { return m_frame.symPaintAfterCreate; }
    void UpdateToolbarForKind() override {
        if (m_frame.updateToolbarForKind)
            m_frame.updateToolbarForKind();
    }
    void RestoreOriginalImage(const CImage& image) override {
        m_view.m_pOriginalImage = std::make_unique<CImage>(image);
        RenderAsOpened();
    }

private:
    CTabViewCore& m_view;
    CTabViewToolWindows& m_windows;
    const CNewDesignWizardFrame& m_frame;
    CWizardSheet::CViewLook m_opened;
};

} // namespace

CWizardSheet::CWizardSheet(CTabViewCore& view, CTabViewToolWindows& windows, const CNewDesignWizardFrame& frame,
                           UINT captionId)
    : CPropertySheet(captionId, frame.window), m_view(view), m_windows(windows), m_frame(frame),
      m_designCopy(view.m_pattern) {
    SetWizardMode();
    if (view.m_pOriginalImage != nullptr)
        m_imageCopy = std::make_unique<CImage>(*view.m_pOriginalImage);
    if (IPatternImageView* image = view.HasDesign() ? view.GetPatternImageView() : nullptr)
        m_openedLook = {true, image->IsFitToWindow(), image->GetZoomPercent(), image->GetDrawRect()};
    m_record.Load();
    AddPage(&m_typePage);
    AddPage(&m_existingPage);
    AddPage(&m_imagePage);
    AddPage(&m_palettePage);
    AddPage(&m_classicPage);
    AddPage(&m_geometricPage);
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    Create(frame.window);
    windows.m_pWizardSheet = this;
}

BOOL CWizardSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    // Above the main window as its transient, not above every program's windows.
    SetWindowStyleFlag((GetWindowStyleFlag() & ~wxSTAY_ON_TOP) | wxMINIMIZE_BOX | wxSYSTEM_MENU | wxCLOSE_BOX |
                       wxCAPTION);
    SetIcon(IDI_WIZARD);
    // The status line at the left of the button row, 440 x 38 pixels.
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(440, 38), wxST_NO_AUTORESIZE);
    m_status->SetMinSize(wxSize(440, 38));
    m_status->SetFont(wxFont(wxFontInfo(wxSize(0, 14)).FaceName(wxASCII_STR("Tahoma")).Bold()));
    m_status->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    AddDlgItem(IDC_WIZARD_STATUS, m_status);
    wxSizer* column = GetSizer();
    wxSizerItem* buttons = column != nullptr && column->GetItemCount() > 1 ? column->GetItem(size_t{1}) : nullptr;
    if (buttons != nullptr && buttons->IsSizer())
        buttons->GetSizer()->Insert(0, m_status, 0, wxALIGN_CENTER_VERTICAL);
    else if (column != nullptr)
        column->Add(m_status, 0, wxLEFT | wxBOTTOM, 10);
    KeepButtonRowWhole();
    Fit();
    PlaceBesidePane();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] {
            KeepRoomForControls();
            KeepOnDisplay();
        });
    });
    // Moved by anyone, the window manager too (it may place it again after a dialog over it closes): kept whole.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        CallAfter([this] { KeepOnDisplay(); });
    });
    return TRUE;
}

// Beside the control pane at the right, not over the menu of the frame that owns it.
void CWizardSheet::PlaceBesidePane() {
    IMainFrame* mainFrame = GetMainFrameInterface();
    if (wxWindow* pane = mainFrame != nullptr ? platform::ToWxWindow(mainFrame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
    else if (wxWindow* owner = GetParent())
        PositionWindowBeside(this, owner, true, 2);
}

// The button row is as wide on every page as on the widest: Back keeps its place where it is hidden, and each
// button is wide enough for every text the pages give it ("Далее" or "Завершить").
void CWizardSheet::KeepButtonRowWhole() {
    const auto fitTexts = [this](UINT buttonId, std::initializer_list<UINT> textIds) {
        auto* button = dynamic_cast<wxButton*>(GetDlgItem(buttonId));
        if (button == nullptr)
            return;
        const wxString shown = button->GetLabel();
        wxSize widest = button->GetMinSize();
        for (UINT textId : textIds) {
            button->SetLabel(platform::ToWx(LoadResString(textId)));
            button->InvalidateBestSize();
            widest.IncTo(button->GetBestSize());
        }
        button->SetLabel(shown);
        button->InvalidateBestSize();
        button->SetMinSize(widest);
    };
    fitTexts(ID_WIZBACK, {IDS_WIZARD_BACK});
    fitTexts(ID_WIZNEXT, {IDS_WIZARD_NEXT, IDS_WIZARD_FINISH});
    fitTexts(IDCANCEL, {IDS_WIZARD_CANCEL});
    if (wxSizer* column = GetSizer())
        if (wxSizerItem* back = column->GetItem(GetDlgItem(ID_WIZBACK), true))
            back->SetFlag(back->GetFlag() | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
}

// The frame the window manager draws may turn out other than the one guessed when the sheet was fitted, which
// takes its room from the pages: the inside grows back to what the controls need.
void CWizardSheet::KeepRoomForControls() {
    // Until the window manager has mapped it, wx's idea of its size and place is the bare X window's.
    if (m_ending || GetSizer() == nullptr || !platform::IsMapped(this))
        return;
    const wxSize need = GetSizer()->GetMinSize();
    const wxSize now = GetClientSize();
    const wxSize wanted(std::max(need.x, now.x), std::max(need.y, now.y));
    // Asked once per size: a window manager that keeps it smaller is not asked again and again.
    if (wanted == now || wanted == m_grownTo)
        return;
    m_grownTo = wanted;
    // Grown and kept on the display in one request, so it is never seen hanging off the screen in between.
    const wxSize outer = GetSize() + (wanted - now);
    const wxRect area = DisplayArea();
    const wxRect was = platform::ShownFrameOf(this);
    KeepWhole(wxRect(std::max(area.x, std::min(was.x, area.GetRight() + 1 - outer.x)),
                     std::max(area.y, std::min(was.y, area.GetBottom() + 1 - outer.y)), outer.x, outer.y));
}

wxRect CWizardSheet::DisplayArea() const {
    const int display = wxDisplay::GetFromWindow(this);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void CWizardSheet::KeepOnDisplay() {
    if (m_ending || !platform::IsMapped(this))
        return;
    const wxRect area = DisplayArea();
    // Where the screen shows it: wx's idea of a window just framed may still be a step behind.
    const wxRect now = platform::ShownFrameOf(this);
    const wxPoint moved(std::max(area.x, std::min(now.x, area.GetRight() + 1 - now.width)),
                        std::max(area.y, std::min(now.y, area.GetBottom() + 1 - now.height)));
    if (moved != now.GetPosition())
        KeepWhole(wxRect(moved, GetSize()));
}

void CWizardSheet::EnableNext(bool enable) {
    EnableDlgItem(ID_WIZNEXT, enable ? TRUE : FALSE);
}

void CWizardSheet::SetStatusText(const CString& text) {
    if (m_status != nullptr)
        m_status->SetLabel(platform::ToWx(text));
}

void CWizardSheet::PostNext() {
    CallAfter([this] { OnCommand(ID_WIZNEXT, BN_CLICKED); });
}

BOOL CWizardSheet::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED || (id != ID_WIZBACK && id != ID_WIZNEXT && id != IDCANCEL) || m_ending)
        return CPropertySheet::OnCommand(id, code);
    const int page = GetActiveIndex();
    if (page < 0)
        return CPropertySheet::OnCommand(id, code);
    if (id == ID_WIZNEXT) {
        const wxWindow* next = GetDlgItem(ID_WIZNEXT);
        if (next == nullptr || !next->IsEnabled())
            return TRUE;
    }
    const CWizardRoute route =
        RouteWizardCommand(page, id, m_record.m_projectType, [this] { return m_palettePage.OnWizardNext() != -1; });
    switch (route.m_action) {
    case CWizardRoute::GoTo:
        SetActivePage(route.m_page);
        return TRUE;
    case CWizardRoute::Stay:
        return TRUE;
    case CWizardRoute::Finish:
        DoFinish(page);
        return TRUE;
    case CWizardRoute::Cancel:
        DoCancel(true);
        return TRUE;
    case CWizardRoute::Default:
        break;
    }
    return CPropertySheet::OnCommand(id, code);
}

void CWizardSheet::DoFinish(int page) {
    CSheetHost host(m_view, m_windows, m_frame);
    FinishWizard(page, m_applied, m_designCopy.m_enabledEffects, m_record, host);
    End();
}

void CWizardSheet::DoCancel(bool byUser) {
    if (m_ending)
        return;
    CSheetHost host(m_view, m_windows, m_frame, m_openedLook);
    CancelWizard(m_applied, m_designCopy, m_imageCopy.get(), m_record, host);
    // The frame's windows come back to the design the wizard found, not to one the existing-design page opened.
    const CPattern& now = m_view.m_pattern;
    const bool found = now.m_guid == m_designCopy.m_guid && now.m_filePath == m_designCopy.m_filePath;
    // Taken before the sheet goes: the windows come back once the wizard is gone.
    const std::function<void()> cancelled = byUser && found ? m_frame.cancelled : std::function<void()>();
    End();
    if (cancelled)
        cancelled();
}

void CWizardSheet::End() {
    m_ending = true;
    if (m_windows.m_pWizardSheet == this)
        m_windows.m_pWizardSheet = nullptr;
    DestroyWindow();
}
