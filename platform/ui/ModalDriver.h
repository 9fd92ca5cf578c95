#pragma once
// What stands in for a person in tests: a driver told of every modal window as it runs (dialogs, sheets,
// and windows a test answers without showing, such as file dialogs). Programs install none.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

class wxWindow;

namespace platform {

class IModalWindow {
public:
    virtual ~IModalWindow() = default;
    // The template id the driver knows the window by.
    virtual UINT GetModalTemplateId() const = 0;
    // The shown window; null for a window answered without showing.
    virtual wxWindow* GetModalWindow() = 0;
    virtual bool IsModalRunning() const = 0;
    // Ends the window with the result its DoModal answers.
    virtual void EndModalWindow(int result) = 0;
};

class IModalDriver {
public:
    virtual ~IModalDriver() = default;
    // The window runs modally now; the driver acts on it. A window still running afterwards is ended with
    // IDCANCEL by its caller, so no test ever waits for a person.
    virtual void Drive(IModalWindow& window) = 0;
};

// Installs the driver (not owned; null for none) until the guard goes.
ScopedHook<IModalDriver*> InstallModalDriver(IModalDriver* driver);
IModalDriver* GetModalDriver();
// Hands the running window to the driver and ends it with IDCANCEL when it still runs after; false when no
// driver is installed.
bool DriveModal(IModalWindow& window);

} // namespace platform
