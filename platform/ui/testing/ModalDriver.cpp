#include "platform/ui/testing/ModalDriver.h"

#include "platform/ui/Dialog.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

namespace platform::uitest {
namespace {

Hook<IModalDriver*> g_driver;

class CRunningDialog : public IModalWindow {
public:
    explicit CRunningDialog(CDialog& dialog) : m_dialog(dialog) {}
    UINT GetModalTemplateId() const override { return m_dialog.GetModalTemplateId(); }
    wxWindow* GetModalWindow() override { return &m_dialog; }
    bool IsModalRunning() const override { return m_dialog.IsModal(); }
    void EndModalWindow(int result) override { m_dialog.EndDialog(result); }

private:
    CDialog& m_dialog;
};

void DriveModal(CDialog& dialog) {
    IModalDriver* const driver = g_driver.Get();
    if (driver == nullptr)
        return;
    CRunningDialog window(dialog);
    driver->Drive(window);
    if (window.IsModalRunning())
        window.EndModalWindow(IDCANCEL);
}

// wx calls Enter before the dialog's loop starts: the driver's turn is queued so that it comes inside that loop.
class CModalNotice : public wxModalDialogHook {
protected:
    int Enter(wxDialog* shown) override {
        auto* dialog = dynamic_cast<CDialog*>(shown);
        if (dialog == nullptr || g_driver.Get() == nullptr || wxTheApp == nullptr)
            return wxID_NONE;
        wxTheApp->CallAfter([self = wxWeakRef<wxWindow>(dialog), dialog] {
            if (self && dialog->IsModal())
                DriveModal(*dialog);
        });
        return wxID_NONE;
    }
};

} // namespace

ScopedHook<IModalDriver*> InstallModalDriver(IModalDriver* driver) {
    // Registered once for the process and never taken back: wx's list of hooks outlives every test.
    static CModalNotice* const notice = [] {
        auto* hook = new CModalNotice();
        hook->Register();
        return hook;
    }();
    (void)notice;
    return ScopedHook<IModalDriver*>(g_driver, driver);
}

} // namespace platform::uitest
