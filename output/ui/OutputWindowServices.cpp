#include "output/ui/OutputWindowServices.h"

#include "output/ui/PromptPrintDlg.h"
#include "platform/ui/WxWindowHandle.h"

namespace {

class COutputWindowServices : public IOutputServices {
public:
    // The PDF settings sheet and the picture export's dialogs come with their own windows.
    bool HasOutput(UINT command) const override { return command == 32083; }
    UINT RunPrintPrompt(platform::WindowHandle parent) override {
        return ::RunPrintPrompt(platform::ToWxWindow(parent));
    }
};

} // namespace

IOutputServices& GetOutputWindowServices() {
    static COutputWindowServices services;
    return services;
}
