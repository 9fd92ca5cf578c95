// Stitchora_Setup, the installer.
#include "platform/ui/ProgramShell.h"

// Passes the shell a fixed text in place of a module name and title id.
int main(int argc, char** argv) {
    return platform::RunProgramShell(
        argc, argv, {"Stitchora_Setup", nullptr, nullptr, 0, "Это программа установки 'Бисероплетение с Kelvra 3.34'"});
}
