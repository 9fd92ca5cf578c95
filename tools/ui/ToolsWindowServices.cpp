#include "tools/ui/ToolsWindowServices.h"

#include "design/Pattern.h"
#include "platform/ui/WxWindowHandle.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/ToolsCommands.h"

namespace {

class CToolsWindowServices : public IToolsServices {
public:
    bool HasTool(UINT command) const override {
        switch (command) {
        case 32068: // properties
        case 32069: // protection
        case 32119: // 3D ball
        case 32073: // repeat
        case 32140: // rotate and reflect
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
