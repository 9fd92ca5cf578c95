#include "platform/ui/WxFont.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include <wx/dcscreen.h>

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

namespace {

// The character height wx's screen DC gives the font.
int CharHeight(const wxFont& font) {
    wxScreenDC dc;
    dc.SetFont(font);
    return dc.GetCharHeight();
}

} // namespace

wxFont PixelSizedFont(const wxFontInfo& info) {
    const wxSize pixels = info.GetPixelSize();
    if (!info.IsUsingSizeInPixels() || pixels.x != 0 || pixels.y <= 0)
        return wxFont(info);
    wxFont font(wxFontInfo(10)
                    .Family(info.GetFamily())
                    .FaceName(info.GetFaceName())
                    .Style(info.GetStyle())
                    .Weight(info.GetNumericWeight())
                    .Underlined(info.IsUnderlined())
                    .Strikethrough(info.IsStrikethrough())
                    .Encoding(info.GetEncoding()));
    if (!font.IsOk())
        return wxFont(info);
    // The character height of each point size measured so far, by face; as wx measures it. The face's name is
    // kept as UTF-8: tuples of wxStrings compare through the strings' conversions to character pointers, and
    // a face was never found again.
    using Face = std::tuple<std::string, int, int, int>;
    static std::map<Face, std::map<int, int>> measured;
    std::map<int, int>& heights = measured[Face(info.GetFaceName().utf8_string(), int(info.GetFamily()),
                                                int(info.GetStyle()), info.GetNumericWeight())];
    const auto fits = [&](int points) {
        auto it = heights.find(points);
        if (it == heights.end()) {
            font.SetPointSize(points);
            it = heights.emplace(points, CharHeight(font)).first;
        }
        return it->second <= pixels.y;
    };
    // The guess: the height per point of the largest size measured, or a face's usual one and a half pixels.
    int points = heights.empty()
                     ? std::max(1, pixels.y * 2 / 3)
                     : std::max(1, pixels.y * heights.rbegin()->first / std::max(1, heights.rbegin()->second));
    if (fits(points)) {
        while (fits(points + 1))
            ++points;
    } else {
        while (points > 1 && !fits(points - 1))
            --points;
        if (--points == 0)
            return wxFont(info); // not even one point fits: as wx leaves it
    }
    font.SetPointSize(points);
    return font;
}

} // namespace platform
