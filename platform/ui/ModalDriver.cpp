/*
 * Hands a running modal window to the installed driver and sees that it does not stay open
 * afterwards.
 */
#include "platform/ui/ModalDriver.h"

#include "platform/MessageBox.h"

namespace platform {
namespace {
Hook<IModalDriver*> g_driver;
}

ScopedHook<IModalDriver*> InstallModalDriver(IModalDriver* driver) {
    return ScopedHook<IModalDriver*>(g_driver, driver);
}

IModalDriver* GetModalDriver() {
    return g_driver.Get();
}

bool DriveModal(IModalWindow& window) {
    IModalDriver* const driver = g_driver.Get();
    if (driver == nullptr)
        return false;
    driver->Drive(window);
    // The driver may have ended the window with its own result, which IDCANCEL must not replace.
    if (window.IsModalRunning())
        window.EndModalWindow(IDCANCEL);
    return true;
}

} // namespace platform
