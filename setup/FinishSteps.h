#pragma once
// What the finish page does, apart from its window: on first display it makes sure no program of the suite runs
// and registers the file types; on activation it installs, once; on Finish it makes the desktop link and starts
// the design program or says that the set-up is done.

#include "foundation/InstallServices.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"
#include "setup/InstallSequence.h"

#include <functional>

struct FinishChoices {
    bool desktopIcon = true;
    bool startProgram = true;
    bool allUsers = false;
};

class CFinishSteps {
public:
    CFinishSteps() = default;
    // Without a successful installation, the file types registered on first display are put back as they were.
    ~CFinishSteps();
    CFinishSteps(const CFinishSteps&) = delete;
    CFinishSteps& operator=(const CFinishSteps&) = delete;

    // False when the user would not close a running program: the set-up then ends before anything is written.
    bool OnFirstShow(const CString& folder);
    // Runs the installation the first time only; a failure puts the file types back as they were before the
    // set-up and is told with message 36. `shown`, when given, learns the outcome before any message, so the page
    // behind the message says it already. The outcome.
    bool OnActivate(const InstallChoices& choices, platform::IProgressSink* progress,
                    const std::function<void(bool installed)>& shown = {});
    // For the Finish button only, once, and only after a successful installation.
    void OnFinish(const CString& folder, const FinishChoices& choices);

    bool Installed() const { return m_installed; }

private:
    bool m_ran = false;
    bool m_installed = false;
    bool m_finished = false;
    CAssociationRecord m_replaced;
    // From the file types on: a set-up stopped before it ends leaves them for the next one to put back.
    CInstallTrail m_trail;
};
