/*
 * Loads a resource library and hands the caller the guard of its installation, or reports the path
 * in a message box and returns nothing.
 */
#include "platform/ProgramStart.h"

#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace platform {

std::optional<ScopedResourceLibrary> LoadProgramResources(const std::string& baseName, const CString& missingFormat,
                                                          const CString& caption) {
    const CString path = ResourceLibraryPath(baseName);
    std::string error;
    std::shared_ptr<CResourceLibrary> library = CResourceLibrary::Load(path, &error);
    if (library)
        return InstallResourceLibrary(std::move(library));
    CString text = missingFormat;
    // Only the first %s is replaced, as plain text, so percent signs in the path stay literal; a
    // format without one is shown unchanged.
    if (const size_t at = text.find("%s"); at != CString::npos)
        text.replace(at, 2, path);
    MessageBox(nullptr, text, caption, MB_ICONHAND);
    return std::nullopt;
}

} // namespace platform
