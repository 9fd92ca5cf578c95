/*
 * Turns the compile date into the localized version text.
 */
#include "foundation/BuildDate.h"

#include "foundation/Texts.h"

void GetBuildDateText(CString& text) {
    // Fixed when this source file is compiled, so a build that does not recompile it keeps the
    // earlier date.
    text = __DATE__;
    LocalizeDateText(text);
}
