#pragma once
// The first steps of every program, before any window or setting.

#include "platform/Resources.h"
#include "platform/WinTypes.h"

#include <optional>
#include <string>

namespace platform {

// Loads lib<baseName>.so from the program's folder and makes it the program's resource library for the
// guard's lifetime. When it cannot be loaded, shows `missingFormat` with its "%s" replaced by the library's full
// path, under `caption`, with MB_ICONHAND, and answers none.
std::optional<ScopedResourceLibrary> LoadProgramResources(const std::string& baseName, const CString& missingFormat,
                                                          const CString& caption);

} // namespace platform
