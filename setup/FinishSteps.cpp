/*
 * Carries the set-up through its last page in the order first display, activation, Finish. First
 * display opens the install trail, protects the association files in it and registers the two file
 * types, with what they replaced kept in m_replaced. Activation hands the same trail to
 * RunInstallSteps, so one commit or one undo covers both stages. The flags m_ran, m_installed and
 * m_finished decide what a repeated call or the destructor still does.
 */
#include "setup/FinishSteps.h"

#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "setup/ProgramGroup.h"
#include "setup/SetupTexts.h"

bool CFinishSteps::OnFirstShow(const CString& folder) {
    if (!AskToCloseRunningPrograms()) {
        // The wizard ends here; the user hears why and what to do.
        MessageBox(nullptr,
                   platform::Utf8ToCp1251("Установка программы прервана: ничего не установлено.\nЗавершите "
                                          "запущенное приложение и начните установку заново."),
                   ProductTitleRu(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The journal is started ahead of the loop so that the entries below can go into it; the
    // registration changes the files only after that.
    m_trail.StartJournal();
    for (const char* program : {"Stitchora", "Tintarium"})
        for (const CString& file : AssociationFiles(program)) {
            const auto slash = file.rfind('/');
            m_trail.MakeFolders(file.substr(0, slash));
            m_trail.Protect(file);
        }
    RegisterFileAssociation(DesignExtension, folder, "Stitchora", &m_replaced);
    RegisterFileAssociation(".bpl", folder, "Tintarium", &m_replaced);
    return true;
}

// Runs before the members are destroyed, so the associations are put back before m_trail takes
// back what it still holds.
CFinishSteps::~CFinishSteps() {
    // A set-up that ends without installing leaves the file types as it found them.
    if (!m_installed)
        m_replaced.PutBack();
}

bool CFinishSteps::OnActivate(const InstallChoices& choices, platform::IProgressSink* progress,
                              const std::function<void(bool installed)>& shown) {
    if (m_ran)
        return m_installed;
    // Set before the run, so that coming back to the page after a failure returns the stored
    // outcome instead of installing again.
    m_ran = true;
    m_installed = RunInstallSteps(choices, progress, &m_trail);
    if (shown)
        shown(m_installed);
    if (!m_installed) {
        // The file types were registered on first display; they must not open programs that are not there, and
        // an earlier installation's must open its programs again.
        m_replaced.PutBack();
        MessageBox(nullptr, platform::Utf8ToCp1251("Ошибка установки программы"), ProductTitleRu(),
                   MB_OK | MB_ICONERROR);
    }
    return m_installed;
}

void CFinishSteps::OnFinish(const CString& folder, const FinishChoices& choices) {
    if (m_finished || !m_installed)
        return;
    m_finished = true;
    CString program = folder;
    // Both "/opt/s" and "/opt/s/" give "/opt/s/Stitchora".
    if (program.empty() || program.back() != '/')
        program += '/';
    program += "Stitchora";
    if (choices.desktopIcon)
        CreateDesktopShortcut(choices.allUsers, program, ProductTitleRu(),
                              platform::Utf8ToCp1251("Создание схем плетения бисером в классических и современных "
                                                     "форматах (peyote triangle, warped square,...)"));
    if (choices.startProgram)
        platform::Shell::Start(program);
    else
        MessageBox(nullptr, platform::Utf8ToCp1251("Установка программы успешно завершена"), ProductTitleRu(),
                   MB_OK | MB_ICONINFORMATION);
}
