// UnInstall, the uninstaller.
#include "platform/ui/ProgramShell.h"
#include "programs/ProgramRoots.h"

// Hands the shell its start function directly, without names or texts.
int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv, &StartUnInstall);
}
