// Tintarium, the palette editor.
#include "platform/ui/ProgramShell.h"

int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv, {"Tintarium", "QZ_RU", "Нет модуля %s", 57344, nullptr});
}
