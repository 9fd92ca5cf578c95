#include "platform/ui/WxFont.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

wxFont LogFontToWxFont(const LOGFONT& font) {
    const size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    wxFontInfo info;
    info.FaceName(wxString::FromUTF8(Cp1251ToUtf8(std::string(font.lfFaceName, length))));
    wxFont out(info);
    const int pixels = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
    out.SetFractionalPointSize(pixels * 72.0 / 96.0);
    out.SetNumericWeight(font.lfWeight == 0 ? wxFONTWEIGHT_NORMAL : font.lfWeight);
    out.SetStyle(font.lfItalic != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    out.SetUnderlined(font.lfUnderline != 0);
    out.SetStrikethrough(font.lfStrikeOut != 0);
    return out;
}

LOGFONT WxFontToLogFont(const wxFont& font) {
    LOGFONT out{};
    out.lfCharSet = 204;
    if (!font.IsOk())
        return out;
    const std::string face = Utf8ToCp1251(font.GetFaceName().utf8_str().data());
    std::strncpy(out.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    out.lfHeight = -static_cast<LONG>(std::lround(font.GetFractionalPointSize() * 96.0 / 72.0));
    out.lfWeight = font.GetNumericWeight();
    out.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
    out.lfUnderline = font.GetUnderlined() ? 1 : 0;
    out.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    return out;
}

} // namespace platform
