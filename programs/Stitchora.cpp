// Stitchora, the design program.
#include "platform/ui/ProgramShell.h"
#include "resources/ids/Stitchora_RU.h"

// Leaves start-up to the shared shell, passing this program's names, missing-module message and
// title id.
int main(int argc, char** argv) {
    return platform::RunProgramShell(argc, argv,
                                     {"Stitchora", "Stitchora_RU", "Нет модуля <%s>", IDS_APP_TITLE, nullptr});
}
