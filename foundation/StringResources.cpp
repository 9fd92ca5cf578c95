/*
 * Supplies the program's texts in its own code page: resource strings, tooltips cut out of them,
 * and wording for system errors. It also holds the settings key path, which starts as the
 * program's own and can be replaced while running.
 */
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
    // Only the first line break divides the text: "a\nb" gives "b", and a text without a break
    // gives an empty one.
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

// Looks the code up in the table first and falls back on the system's message, so an unlisted code
// may be worded in another language.
CString GetFileErrorText(int error) {
    static const struct {
        int error;
        const char* text;
    } kReasons[] = {
        {EACCES, "Нет прав доступа к файлу или папке"},
        {EPERM, "Операция не разрешена"},
        {EROFS, "Папка находится на носителе только для чтения"},
        {ENOSPC, "На диске нет свободного места"},
        {EDQUOT, "Исчерпана квота на диске"},
        {ENOENT, "Нет такого файла или папки"},
        {ENOTDIR, "Часть пути не является папкой"},
        {EISDIR, "Это папка, а не файл"},
        {ENOTEMPTY, "Папка не пуста"},
        {ENAMETOOLONG, "Слишком длинное имя файла"},
        {EEXIST, "Файл уже существует"},
        {EBUSY, "Файл занят другой программой"},
        {ETXTBSY, "Файл занят другой программой"},
        {EMFILE, "Открыто слишком много файлов"},
        {ENFILE, "Открыто слишком много файлов"},
        {EFBIG, "Файл слишком велик"},
        {EIO, "Ошибка ввода-вывода на диске"},
        {ELOOP, "Слишком много символических ссылок в пути"},
        {EXDEV, "Файл нельзя перенести на другой диск"},
        {ENOMEM, "Недостаточно памяти"},
    };
    // The table is kept in UTF-8 and converted to code page 1251 only for the entry found.
    for (const auto& r : kReasons)
        if (r.error == error)
            return platform::Utf8ToCp1251(r.text);
    char buffer[512];
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* message = strerror_r(error, buffer, sizeof buffer);
    return message != nullptr ? platform::Utf8ToCp1251(message) : CString();
}

bool GetLastErrorText(CString& text) {
    // Copied at once, since later calls may change errno. It must be read soon after the failure,
    // and it is not reset here.
    const int error = errno;
    if (error == 0)
        return false;
    const CString reason = GetFileErrorText(error);
    if (reason.empty())
        return false;
    text = reason;
    return true;
}

namespace {
// Hands out a reference to one shared string, through which the setter replaces the path; the
// getter returns a copy, so paths already fetched do not change.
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
