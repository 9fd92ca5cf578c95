// Tintarium, the palette editor.
#include "platform/ui/ProgramShell.h"
#include "resources/ids/QZ_RU.h"

// Runs the same shell as the design program, with the editor's own names.
int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv, {"Tintarium", "QZ_RU", "Нет модуля %s", IDS_APP_TITLE, nullptr});
}
