/*
 * Converts between cp1251 and wx strings by way of UTF-8, so neither direction depends on the
 * current locale.
 */
#include "platform/ui/WxString.h"

#include "platform/CodePage.h"

namespace platform {

wxString ToWx(const CString& text) {
    return wxString::FromUTF8(Cp1251ToUtf8(text));
}

CString FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Utf8ToCp1251(std::string_view(utf8.data(), utf8.length()));
}

} // namespace platform
