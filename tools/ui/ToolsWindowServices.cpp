/*
 * Connects the view's tool requests with the actual dialogs. Modal tools go through Run, which
 * builds a password prompt and a CToolsContext on the stack and passes them to the command
 * functions. The rows window and the 3D bell are modeless: they are allocated here, outlive the
 * call that opened them and tell the view when they go. The bell is registered in two places, the
 * view's tool-window pointers and its click taker, and both must be cleared together.
 * GetToolsWindowServices gives out the single shared instance.
 */
#include "tools/ui/ToolsWindowServices.h"

#include "design/BeadHit.h"
#include "design/Pattern.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/AddRemoveGeomDlg.h"
#include "tools/ui/BallParamPage.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/ToolDialogs.h"
#include "tools/ui/ToolsCommands.h"
#include "tools/ui/WizardToolsServices.h"
#include "view/TabViewCore.h"
#include "view/ToolWindows.h"
#include "view/ViewToolHost.h"

namespace {

// The rows window as the view keeps it; it lives as long as the dialog and tells the view when it goes.
class CRowsWindow : public CToolWindow {
public:
    CRowsWindow(CAddRemoveGeomDlg* dialog, std::function<void()> closed)
        : m_dialog(dialog), m_closed(std::move(closed)) {
        // The notice ends this object, so the caller's callback runs before the delete and nothing
        // may touch a member after it.
        m_dialog->SetClosedNotice([this] {
            if (m_closed)
                m_closed();
            delete this;
        });
    }
    void CloseToolWindow() override {
        // The dialog's destruction ends this object too.
        CAddRemoveGeomDlg* dialog = m_dialog;
        dialog->DestroyWindow();
    }
    void ShowToolWindow(bool show) override { m_dialog->Show(show); }

private:
    CAddRemoveGeomDlg* m_dialog;
    std::function<void()> m_closed;
};

// The 3D bell window as the view knows it: its tool-window pointer and the taker of its clicks, both cleared when
// the window goes.
class CBellWindow : public C3DJungleBellDlg, public CToolWindow, public IBellClickWindow {
public:
    // The callbacks below keep references to the view, so the view must outlive this window.
    CBellWindow(CTabViewCore& view, CTabViewToolWindows& windows, wxWindow* viewWindow)
        : C3DJungleBellDlg(view.m_pattern, viewWindow), m_view(view), m_windows(windows) {
        // The fit is requested before the redraw, which is told not to keep the zoom;
        // m_redrawKeepingZoom passes true instead.
        m_showFitted = [&view] {
            view.RequestFitZoom();
            view.RedrawDesign(false, CString());
        };
        m_selectPaneShape = [&view](int shape) {
            if (IViewToolHost* host = view.GetToolHost())
                host->SelectControlPaneItem(shape);
        };
        m_redrawKeepingZoom = [&view] { view.RedrawDesign(true, CString()); };
        // Bead indices become cells with 0 as the first number: beads 4 and 9 are redrawn as (0,
        // 4) and (0, 9).
        m_redrawCells = [&view](const std::vector<int>& beads) {
            std::vector<CIntPair> cells;
            for (int bead : beads)
                cells.emplace_back(0, bead);
            view.RedrawCells(cells);
        };
        // "Завершить": the view takes the finished design as it takes the wizard's. The wizard ended before the
        // bell had beads, so the pane still lists what it listed then.
        m_finished = [&view, viewWindow] {
            view.UpdatePaletteCounts(false);
            kMsgNewDesignWizardFinished.Post(viewWindow);
        };
    }
    // Both pointers are compared before they are cleared, because a window whose Create failed was
    // never registered and must not wipe out an entry that isn't its own.
    ~CBellWindow() override {
        if (m_windows.m_pBellDlg == this)
            m_windows.m_pBellDlg = nullptr;
        if (m_view.GetBellWindow() == this)
            m_view.SetBellWindow(nullptr);
    }
    // Both registrations are dropped before the window is destroyed, so the view can't send a
    // click to a window that is on its way out.
    void CloseToolWindow() override {
        m_windows.m_pBellDlg = nullptr;
        m_view.SetBellWindow(nullptr);
        DestroyWindow();
    }
    void ShowToolWindow(bool show) override { Show(show); }
    // The class name in the call matters: without it the override would call itself.
    void OnViewLButtonDown(int bead) override { C3DJungleBellDlg::OnViewLButtonDown(bead); }

private:
    CTabViewCore& m_view;
    CTabViewToolWindows& m_windows;
};

// The design sheet's triangle sides page of a ball; the sheet forwards the view's right clicks to it.
class CBallSidesPage : public IPreferencePage {
public:
    CBallSidesPage(CPattern& ball, std::function<void()> redraw) : m_page(ball) { m_page.m_redraw = std::move(redraw); }
    CPropertyPage* GetPage() override { return &m_page; }
    // A negative index means the click hit no bead, and the page keeps its selection.
    void OnViewRButtonDown(const CBeadHit& hit) override {
        if (hit.m_beadIndex >= 0)
            m_page.SelectSizeFromRecord(hit.m_beadIndex);
    }

private:
    C3dBallParam m_page;
};

class CToolsWindowServices : public CWizardToolsServices {
public:
    bool Start3dBell(CTabViewCore& view, CTabViewToolWindows& windows, wxWindow* viewWindow) override {
        // One bell at a time: a second start is refused while the first is registered.
        if (windows.m_pBellDlg != nullptr)
            return false;
        auto* window = new CBellWindow(view, windows, viewWindow);
        // Registration waits until Create has succeeded, so a failed window can be deleted with
        // the view's pointers still untouched.
        if (!window->Create(C3DJungleBellDlg::IDD, viewWindow)) {
            delete window;
            return false;
        }
        windows.m_pBellDlg = window;
        view.SetBellWindow(window);
        window->Show(true);
        return true;
    }

    std::unique_ptr<IPreferencePage> Create3dBallPage(CPattern& ball, std::function<void()> redraw) override {
        if (!ball.Is3dBall())
            return nullptr;
        return std::make_unique<CBallSidesPage>(ball, std::move(redraw));
    }
    int EditBeadSize(CBeadSize& size, wxWindow* parent) override {
        CBeadParamDlg dialog(size, parent);
        const int result = static_cast<int>(dialog.DoModal());
        // The caller's size goes to LoadDefaults after OK alone; on any other result this step is
        // skipped.
        if (result == IDOK)
            dialog.LoadDefaults(size);
        return result;
    }

    // The ids listed here are the ones with a method below. A command added to the list needs its
    // method as well.
    bool HasTool(UINT command) const override {
        switch (command) {
        case ID_DESIGN_PROPERTIES: // properties
        case ID_DESIGN_PROTECTION: // protection
        case ID_BALL_3D:           // 3D ball
        case ID_REPEAT_DESIGN:     // repeat
        case ID_REFLECT_ROTATE:    // rotate and reflect
        case ID_ADD_REMOVE_ROWS:   // rows
            return true;
        default:
            return false;
        }
    }

    int RunDesignProperties(CToolsCall& call, const CColorSet& palette, int part) override {
        // The leading :: picks the free function from ToolsCommands; the bare name would find this
        // member.
        return Run(call, [&](CToolsContext& context) { return ::RunDesignProperties(context, palette, part); });
    }
    // Protection needs no CToolsContext, so it bypasses Run and turns the yes or no answer into
    // IDOK or IDCANCEL.
    int RunProtection(CToolsCall& call) override {
        CAskPasswordPrompt prompt(platform::ToWxWindow(call.parent));
        return RunPatternProtection(call.design, call.accepted, prompt, platform::ToWxWindow(call.parent)) ? IDOK
                                                                                                           : IDCANCEL;
    }
    int Run3dBall(CToolsCall& call) override { return Run(call, ::Run3dBall); }
    int RunRepeatDesign(CToolsCall& call) override { return Run(call, ::RunRepeatDesign); }
    int RunRotateReflect(CToolsCall& call) override { return Run(call, ::RunRotateReflect); }

    CToolWindow* OpenAddRemoveRows(CToolsCall& call, std::function<std::pair<COLORREF, int>()> newBeadColor,
                                   std::function<void()> closed) override {
        // On success the dialog and its CRowsWindow stay alive after the return, and the wrapper
        // deletes itself through the closed notice. If Create fails the dialog is deleted here,
        // null is returned and `closed` is not called.
        auto* dialog = new CAddRemoveGeomDlg(call.design, platform::ToWxWindow(call.parent));
        dialog->m_redraw = call.redraw;
        dialog->m_newBeadColor = std::move(newBeadColor);
        if (!dialog->Create(CAddRemoveGeomDlg::IDD, platform::ToWxWindow(call.parent))) {
            delete dialog;
            return nullptr;
        }
        auto* window = new CRowsWindow(dialog, std::move(closed));
        dialog->Show(true);
        return window;
    }

    bool HasPasswordPrompt() const override { return true; }
    bool AskDesignPassword(const CPattern& design, int kind, CString& typed, platform::WindowHandle parent) override {
        CAskPasswordPrompt prompt(platform::ToWxWindow(parent));
        return prompt.Ask(design, kind, typed);
    }

private:
    // The prompt and the context live on this stack frame, so the body must finish with them
    // before it returns. That suits modal dialogs and rules out anything that stays open.
    template <typename F> static int Run(CToolsCall& call, F&& body) {
        CAskPasswordPrompt prompt(platform::ToWxWindow(call.parent));
        // The values are matched by position, so their order must follow the fields of
        // CToolsContext; a field inserted there has to be inserted here too.
        CToolsContext context{call.design,      call.accepted,      prompt, platform::ToWxWindow(call.parent),
                              call.redraw,      call.palettePage,   call.originalImage,
                              call.replaceOriginalImage};
        return body(context);
    }
};

} // namespace

IToolsServices& GetToolsWindowServices() {
    static CToolsWindowServices services;
    return services;
}
