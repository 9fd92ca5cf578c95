// UnInstall, the uninstaller.
#include "platform/ui/ProgramShell.h"

int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv, {"UnInstall", nullptr, nullptr, 0, "Удаление приложения"});
}
