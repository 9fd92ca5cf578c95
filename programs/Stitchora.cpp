// Stitchora, the design program.
#include "platform/ui/ProgramShell.h"

int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv, {"Stitchora", "Stitchora_RU", "Нет модуля <%s>", 0xE000, nullptr});
}
