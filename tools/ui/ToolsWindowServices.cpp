#include "tools/ui/ToolsWindowServices.h"

#include "design/Pattern.h"
#include "platform/ui/WxWindowHandle.h"
#include "tools/ui/AddRemoveGeomDlg.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/ToolsCommands.h"
#include "tools/ui/WizardToolsServices.h"

namespace {

// The rows window as the view keeps it; it lives as long as the dialog and tells the view when it goes.
class CRowsWindow : public CToolWindow {
public:
    CRowsWindow(CAddRemoveGeomDlg* dialog, std::function<void()> closed)
        : m_dialog(dialog), m_closed(std::move(closed)) {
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

class CToolsWindowServices : public CWizardToolsServices {
public:
    bool HasTool(UINT command) const override {
        switch (command) {
        case 32068: // properties
        case 32069: // protection
        case 32119: // 3D ball
        case 32073: // repeat
        case 32140: // rotate and reflect
        case 32130: // rows
            return true;
        default:
            return false;
        }
    }

    int RunDesignProperties(CToolsCall& call, const CColorSet& palette, int part) override {
        return Run(call, [&](CToolsContext& context) { return ::RunDesignProperties(context, palette, part); });
    }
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
    template <typename F> static int Run(CToolsCall& call, F&& body) {
        CAskPasswordPrompt prompt(platform::ToWxWindow(call.parent));
        CToolsContext context{call.design, call.accepted, prompt, platform::ToWxWindow(call.parent), call.redraw};
        return body(context);
    }
};

} // namespace

IToolsServices& GetToolsWindowServices() {
    static CToolsWindowServices services;
    return services;
}
