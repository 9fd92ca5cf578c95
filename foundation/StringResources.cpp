#include "foundation/StringResources.h"

#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "resources/ids/Stitchora_RU.h"

#include <cerrno>
#include <cstring>

namespace {

CString TextAfterLineBreak(UINT id) {
    const CString text = LoadResString(id);
    const size_t lineBreak = text.find('\n');
    return lineBreak == CString::npos ? CString() : text.substr(lineBreak + 1);
}

} // namespace

CString LoadResString(UINT id) {
    return platform::LoadResourceString(id);
}

int LoadStringStd(UINT id, std::string& text) {
    text = platform::LoadResourceString(id);
    return static_cast<int>(text.size());
}

CString GetUndoTipText() {
    return TextAfterLineBreak(ID_EDIT_UNDO);
}

CString GetRedoTipText() {
    return TextAfterLineBreak(ID_EDIT_REDO);
}

CString ProductTitle() {
    return LoadResString(IDS_APP_TITLE);
}

bool GetLastErrorText(CString& text) {
    const int error = errno;
    if (error == 0)
        return false;
    char buffer[512];
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* message = strerror_r(error, buffer, sizeof buffer);
    if (message == nullptr || *message == '\0')
        return false;
    text = platform::Utf8ToCp1251(message);
    return true;
}

namespace {
CString& ApplicationKeyPath() {
    static CString path = ProgramKeyPath;
    return path;
}
} // namespace

CString GetApplicationKeyPath() {
    return ApplicationKeyPath();
}

void SetApplicationKeyPath(const CString& path) {
    ApplicationKeyPath() = path;
}
