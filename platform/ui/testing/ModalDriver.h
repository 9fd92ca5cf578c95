#pragma once
// What stands in for a person in tests: a driver told of every modal dialog as its loop runs. wx announces each
// modal run; once a driver is installed, the dialog is handed to it from inside its own loop, as a person would
// meet it there.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

class CDialog;
class wxWindow;

namespace platform::uitest {

// The running dialog as a driver sees it.
class IModalWindow {
public:
    virtual ~IModalWindow() = default;
    // The template id the driver knows the window by (a sheet's caption id).
    virtual UINT GetModalTemplateId() const = 0;
    // The shown window.
    virtual wxWindow* GetModalWindow() = 0;
    virtual bool IsModalRunning() const = 0;
    // Ends the window with the result its DoModal answers.
    virtual void EndModalWindow(int result) = 0;
};

class IModalDriver {
public:
    virtual ~IModalDriver() = default;
    // The window runs modally now; the driver acts on it. A window still running afterwards is ended with
    // IDCANCEL, so no test ever waits for a person.
    virtual void Drive(IModalWindow& window) = 0;
};

// Installs the driver (not owned; null for none) until the guard goes.
ScopedHook<IModalDriver*> InstallModalDriver(IModalDriver* driver);

} // namespace platform::uitest
