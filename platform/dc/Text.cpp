#include "platform/dc/Text.h"

#include "platform/CodePage.h"
#include "platform/dc/Gdi.h"
#include "platform/imagekit/Limits.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unistd.h>

namespace platform {
namespace {

// The faces the programs ask for, mapped onto the fonts the set-up installs; any other face is drawn as itself
// when fontconfig has it (the font chooser offers every installed family), else as DejaVu Sans.
// Done here on the names rather than in a fontconfig configuration of our own, which would read the system's
// configuration and font caches a second time (several milliseconds of every start). Only our text sees it.
struct FaceSubstitute {
    const char* asked;
    const char* given;
};
constexpr FaceSubstitute kFaceSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans Condensed"},
    {"Calibri", "Carlito"},
    {"Century", "C059"},
    {"Symbol", "Standard Symbols PS"},
    {"Webdings", "Symbola"},
};

// Family names compare as fontconfig compares them: blanks skipped, case ignored. Our names are ASCII and the
// asked ones come from cp1251, none of whose other letters folds to an ASCII one.
bool SameFamilyName(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ')
            ++i;
        while (j < b.size() && b[j] == ' ')
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i++]) != fold(b[j++]))
            return false;
    }
}

// A family list (UTF-8, names split by commas as pango and fontconfig split them) with its first name replaced;
// `installed` tells a family the system has.
template <class Installed> std::string SubstitutedFamilies(const std::string& families, Installed installed) {
    const size_t comma = families.find(',');
    const std::string first = families.substr(0, comma);
    const std::string rest = comma == std::string::npos ? std::string() : families.substr(comma);
    for (const FaceSubstitute& s : kFaceSubstitutes) {
        if (SameFamilyName(first, s.asked))
            return s.given + rest;
    }
    for (const FaceSubstitute& s : kFaceSubstitutes) {
        if (SameFamilyName(first, s.given))
            return families;
    }
    if (!first.empty() && installed(first))
        return families;
    return "DejaVu Sans" + rest;
}

// Adobe's Symbol encoding from 0x20 on, for the symbol face's one-byte codes.
constexpr char16_t kSymbolCodes[224] = {
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    0xF8E5,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0x0020,
    // 0x80..0x9F: unassigned
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    0x0020,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    0x0020,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0x0020,
};

// Webdings' one-byte codes from 0x20 on, as Unicode pictographs (0x7F has none and stays a control code).
// clang-format off
constexpr char32_t kWebdingsCodes[224] = {
    0x0020, 0x1F577, 0x1F578, 0x1F572, 0x1F576, 0x1F3C6, 0x1F396, 0x1F587,  // 0x20
    0x1F5E8, 0x1F5E9, 0x1F5F0, 0x1F5F1, 0x1F336, 0x1F397, 0x1F67E, 0x1F67C,  // 0x28
    0x1F5D5, 0x1F5D6, 0x1F5D7, 0x23F4, 0x23F5, 0x23F6, 0x23F7, 0x23EA,  // 0x30
    0x23E9, 0x23EE, 0x23ED, 0x23F8, 0x23F9, 0x23FA, 0x1F5DA, 0x1F5F3,  // 0x38
    0x1F6E0, 0x1F3D7, 0x1F3D8, 0x1F3D9, 0x1F3DA, 0x1F3DC, 0x1F3ED, 0x1F3DB,  // 0x40
    0x1F3E0, 0x1F3D6, 0x1F3DD, 0x1F6E3, 0x1F50D, 0x1F3D4, 0x1F441, 0x1F442,  // 0x48
    0x1F3DE, 0x1F3D5, 0x1F6E4, 0x1F3DF, 0x1F6F3, 0x1F56C, 0x1F56B, 0x1F568,  // 0x50
    0x1F508, 0x1F394, 0x1F395, 0x1F5EC, 0x1F67D, 0x1F5ED, 0x1F5EA, 0x1F5EB,  // 0x58
    0x2B94, 0x2714, 0x1F6B2, 0x25A1, 0x1F6E1, 0x1F4E6, 0x1F6F1, 0x25A0,  // 0x60
    0x1F691, 0x1F6C8, 0x1F6E9, 0x1F6F0, 0x1F7C8, 0x1F574, 0x26AB, 0x1F6E5,  // 0x68
    0x1F694, 0x1F5D8, 0x1F5D9, 0x2753, 0x1F6F2, 0x1F687, 0x1F68D, 0x26F3,  // 0x70
    0x1F6C7, 0x2296, 0x1F6AD, 0x1F5EE, 0x007C, 0x1F5EF, 0x1F5F2, 0x007F,  // 0x78
    0x1F6B9, 0x1F6BA, 0x1F6C9, 0x1F6CA, 0x1F6BC, 0x1F47D, 0x1F3CB, 0x26F7,  // 0x80
    0x1F3C2, 0x1F3CC, 0x1F3CA, 0x1F3C4, 0x1F3CD, 0x1F3CE, 0x1F698, 0x1F5E0,  // 0x88
    0x1F6E2, 0x1F4B0, 0x1F3F7, 0x1F4B3, 0x1F46A, 0x1F5E1, 0x1F5E2, 0x1F5E3,  // 0x90
    0x272F, 0x1F584, 0x1F585, 0x1F583, 0x1F586, 0x1F5B9, 0x1F5BA, 0x1F5BB,  // 0x98
    0x1F575, 0x1F570, 0x1F5BD, 0x1F5BE, 0x1F4CB, 0x1F5D2, 0x1F5D3, 0x1F4D6,  // 0xA0
    0x1F4DA, 0x1F5DE, 0x1F5DF, 0x1F5C3, 0x1F5C2, 0x1F5BC, 0x1F3AD, 0x1F39C,  // 0xA8
    0x1F398, 0x1F399, 0x1F3A7, 0x1F4BF, 0x1F39E, 0x1F4F7, 0x1F39F, 0x1F3AC,  // 0xB0
    0x1F4FD, 0x1F4F9, 0x1F4FE, 0x1F4FB, 0x1F39A, 0x1F39B, 0x1F4FA, 0x1F4BB,  // 0xB8
    0x1F5A5, 0x1F5A6, 0x1F5A7, 0x1F579, 0x1F3AE, 0x1F57B, 0x1F57C, 0x1F4DF,  // 0xC0
    0x1F581, 0x1F580, 0x1F5A8, 0x1F5A9, 0x1F5BF, 0x1F5AA, 0x1F5DC, 0x1F512,  // 0xC8
    0x1F513, 0x1F5DD, 0x1F4E5, 0x1F4E4, 0x1F573, 0x1F323, 0x1F324, 0x1F325,  // 0xD0
    0x1F326, 0x2601, 0x1F327, 0x1F328, 0x1F329, 0x1F32A, 0x1F32C, 0x1F32B,  // 0xD8
    0x1F31C, 0x1F321, 0x1F6CB, 0x1F6CF, 0x1F37D, 0x1F378, 0x1F6CE, 0x1F6CD,  // 0xE0
    0x24C5, 0x267F, 0x1F6C6, 0x1F588, 0x1F393, 0x1F5E4, 0x1F5E5, 0x1F5E6,  // 0xE8
    0x1F5E7, 0x1F6EA, 0x1F43F, 0x1F426, 0x1F41F, 0x1F415, 0x1F408, 0x1F66C,  // 0xF0
    0x1F66E, 0x1F66D, 0x1F66F, 0x1F5FA, 0x1F30D, 0x1F30F, 0x1F30E, 0x1F54A,  // 0xF8
};
// clang-format on

class FontSystem {
public:
    static FontSystem& Get() {
        static FontSystem* system = new FontSystem(); // lives for the whole run
        return *system;
    }

    bool Ok() const { return m_map != nullptr; }
    std::mutex& Lock() { return m_lock; }
    // The family the name stands for, as our text draws it.
    std::string Families(const std::string& names) {
        return SubstitutedFamilies(names, [this](const std::string& family) { return IsInstalled(family); });
    }

    const FontFace* Resolve(const LOGFONT& lf);
    int AverageWidth(const FontFace* face) const;
    const TextRun* Run(const FontFace* face, std::string_view bytes, bool wide, bool smooth, const double* linear,
                       bool ink);

private:
    FontSystem();
    PangoContext* Context(bool smooth) const { return smooth ? m_smooth : m_aliased; }
    bool IsInstalled(const std::string& family);
    void Measure(FontFace& face) const;
    std::string ToUtf8(const FontFace* face, std::string_view bytes, bool wide) const;
    PangoLayout* Layout(const FontFace* face, const std::string& utf8, bool smooth) const;
    // The run's extent and, with `ink`, its mask.
    void Render(const FontFace* face, const std::string& utf8, bool smooth, const double* linear, bool ink,
                TextRun& run) const;

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::mutex m_lock;
    PangoFontMap* m_map = nullptr;
    PangoContext* m_aliased = nullptr;
    PangoContext* m_smooth = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>, Hash, std::equal_to<>> m_faces;
    std::unordered_map<std::string, TextRun, Hash, std::equal_to<>> m_runs;
    size_t m_runBytes = 0;
    std::string m_key;
    std::vector<std::string> m_installed; // read when a name outside the table is first asked for
    bool m_installedRead = false;
};

bool FontSystem::IsInstalled(const std::string& family) {
    if (!m_installedRead) {
        // The families a font chooser lists: fontconfig's, with its generic Sans, Serif and Monospace.
        m_installedRead = true;
        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(m_map, &families, &count);
        for (int i = 0; i < count; ++i)
            if (const char* name = pango_font_family_get_name(families[i]))
                m_installed.emplace_back(name);
        g_free(families);
    }
    return std::any_of(m_installed.begin(), m_installed.end(),
                       [&](const std::string& known) { return SameFamilyName(family, known); });
}

FontSystem::FontSystem() {
    // The process's fontconfig configuration (the one GTK has loaded already); the face names are substituted
    // before they reach it.
    if (!FcInit())
        return;
    m_map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (m_map == nullptr)
        return;
    for (bool smooth : {false, true}) {
        PangoContext* ctx = pango_font_map_create_context(m_map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, smooth ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        pango_context_set_language(ctx, pango_language_from_string("ru"));
        (smooth ? m_smooth : m_aliased) = ctx;
    }
}

void FontSystem::Measure(FontFace& face) const {
    // A face's ascent and descent at a size as pango's hinted metrics give them: its extents rounded up to whole
    // pixels. Read from the extents alone, since pango's metrics also lay out a sample text, shaping and hinting
    // each of its glyphs at that size (some 3 million instructions a face); the average width, which needs
    // that text, is read when first asked for.
    auto extentsAt = [&](double px, double& ascent, double& descent) {
        pango_font_description_set_absolute_size(face.desc, px * PANGO_SCALE);
        PangoFont* font = pango_font_map_load_font(m_map, m_aliased, face.desc);
        ascent = descent = 0;
        if (font == nullptr)
            return;
        hb_font_extents_t extents{};
        if (hb_font_t* shaper = pango_font_get_hb_font(font))
            hb_font_get_extents_for_direction(shaper, HB_DIRECTION_LTR, &extents);
        g_object_unref(font);
        ascent = std::ceil(double(extents.ascender) / PANGO_SCALE);
        descent = std::ceil(double(-extents.descender) / PANGO_SCALE);
    };
    double a = 0, d = 0;
    // Positive heights are cells (ascent + descent), negative ones the em; 0 is our 16-pixel cell.
    const int height = face.lf.lfHeight == 0 ? 16 : face.lf.lfHeight;
    if (height > 0) {
        double up = 0, down = 0;
        extentsAt(256, up, down);
        const double ratio = up + down > 0 ? (up + down) / 256 : 1.15;
        face.emPixels = height / ratio;
        extentsAt(face.emPixels, a, d);
        face.cellHeight = height;
        face.ascent = std::min(height, static_cast<int>(std::lround(a * height / std::max(a + d, 1e-9))));
    } else {
        face.emPixels = -static_cast<double>(height);
        extentsAt(face.emPixels, a, d);
        face.ascent = static_cast<int>(std::lround(a));
        face.cellHeight = static_cast<int>(std::lround(a + d));
    }
    face.descent = face.cellHeight - face.ascent;
    face.maxWidth = static_cast<int>(std::lround(face.emPixels * 1.5));
}

int FontSystem::AverageWidth(const FontFace* face) const {
    if (face->averageWidth >= 0)
        return face->averageWidth;
    face->averageWidth = 0;
    pango_font_description_set_absolute_size(face->desc, face->emPixels * PANGO_SCALE);
    if (PangoFont* font = pango_font_map_load_font(m_map, m_aliased, face->desc)) {
        PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
        face->averageWidth = (pango_font_metrics_get_approximate_char_width(m) + PANGO_SCALE / 2) / PANGO_SCALE;
        pango_font_metrics_unref(m);
        g_object_unref(font);
    }
    return face->averageWidth;
}

const FontFace* FontSystem::Resolve(const LOGFONT& source) {
    if (!Ok())
        return nullptr;
    // A font taller than any picture (a damaged height) draws nothing one could hold, and beyond a size FreeType
    // refuses it and cairo loses memory on that road: such a font cannot be used.
    if (std::abs(static_cast<int64_t>(source.lfHeight)) > Limits::Current().maxSide)
        return nullptr;
    LOGFONT lf = source;
    const size_t nameLength = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
    std::memset(lf.lfFaceName + nameLength, 0, LF_FACESIZE - nameLength);
    const std::string_view key(reinterpret_cast<const char*>(&lf), sizeof(lf));
    if (auto it = m_faces.find(key); it != m_faces.end())
        return it->second.get();
    auto face = std::make_unique<FontFace>();
    face->lf = lf;
    face->weight = lf.lfWeight <= 0 ? 400 : std::min<int>(lf.lfWeight, 1000);
    face->smooth = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY;
    face->desc = pango_font_description_new();
    const std::string name = Cp1251ToUtf8(std::string_view(lf.lfFaceName, nameLength));
    pango_font_description_set_family(face->desc, Families(name).c_str());
    pango_font_description_set_weight(face->desc, static_cast<PangoWeight>(face->weight));
    pango_font_description_set_style(face->desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    Measure(*face);
    PangoFont* font = pango_font_map_load_font(m_map, m_aliased, face->desc);
    if (font) {
        PangoFontDescription* got = pango_font_describe(font);
        face->family = pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "";
        pango_font_description_free(got);
        g_object_unref(font);
    }
    if (lf.lfCharSet == SYMBOL_CHARSET) {
        // Webdings' codes are read as the pictographs they stand for whichever font draws them: as the bytes'
        // own letters they would draw a different symbol than the one asked for.
        if (face->family == "Standard Symbols PS")
            face->symbolCodes = SymbolCodes::symbol;
        else if (SameFamilyName(name, "Webdings"))
            face->symbolCodes = SymbolCodes::webdings;
    }
    const FontFace* result = face.get();
    m_faces.emplace(std::string(key), std::move(face));
    return result;
}

std::string FontSystem::ToUtf8(const FontFace* face, std::string_view bytes, bool wide) const {
    if (wide) {
        std::u16string_view w(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
        return Utf16ToUtf8(w);
    }
    if (face->lf.lfCharSet == SYMBOL_CHARSET) {
        std::string out;
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            char32_t ch = b;
            if (b >= 0x20 && face->symbolCodes == SymbolCodes::symbol)
                ch = kSymbolCodes[b - 0x20];
            else if (b >= 0x20 && face->symbolCodes == SymbolCodes::webdings)
                ch = kWebdingsCodes[b - 0x20];
            AppendUtf8Char(out, ch);
        }
        return out;
    }
    return Cp1251ToUtf8(bytes);
}

PangoLayout* FontSystem::Layout(const FontFace* face, const std::string& utf8, bool smooth) const {
    PangoLayout* layout = pango_layout_new(Context(smooth));
    pango_font_description_set_absolute_size(face->desc, face->emPixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, face->desc);
    if (face->lf.lfUnderline || face->lf.lfStrikeOut) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (face->lf.lfUnderline)
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (face->lf.lfStrikeOut)
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

void FontSystem::Render(const FontFace* face, const std::string& utf8, bool smooth, const double* linear,
                        bool withInk, TextRun& run) const {
    PangoLayout* layout = Layout(face, utf8, smooth);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, withInk ? &ink : nullptr, &logical);
    run.width = logical.width;
    run.height = face->cellHeight;
    run.smooth = smooth;
    if (!withInk) {
        g_object_unref(layout);
        return;
    }
    run.inked = true;
    const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    // The layout's top sits so that its baseline falls on the face's ascent below the cell's top.
    const int originY = face->ascent - baseline;
    CRect box(std::min(ink.x, 0), std::min(ink.y + originY, 0), std::max(ink.x + ink.width, run.width),
              std::max(ink.y + originY + ink.height, run.height));
    box.InflateRect(2, 2);
    if (linear) {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int i = 0; i < 4; ++i) {
            const double x = (i & 1) ? box.right : box.left, y = (i & 2) ? box.bottom : box.top;
            const double tx = linear[0] * x + linear[2] * y, ty = linear[1] * x + linear[3] * y;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
        // A mask no picture may have (a font of a million pixels from a damaged file) is not made: the run has no
        // ink. Checked in doubles, before the corners could overflow an int.
        const double side = Limits::Current().maxSide;
        if (!(maxX - minX < side && maxY - minY < side && std::abs(minX) < INT32_MAX / 2 &&
              std::abs(minY) < INT32_MAX / 2)) {
            g_object_unref(layout);
            return;
        }
        box = CRect(int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1,
                    int(std::ceil(maxY)) + 1);
    }
    if (!Limits::Current().Allows(int64_t{box.right} - box.left, int64_t{box.bottom} - box.top)) {
        g_object_unref(layout);
        return;
    }
    run.maskLeft = box.left;
    run.maskTop = box.top;
    run.maskWidth = box.Width();
    run.maskHeight = box.Height();
    run.mask.assign(size_t(run.maskWidth) * size_t(run.maskHeight), 0);
    if (!utf8.empty() && run.maskWidth > 0 && run.maskHeight > 0) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, run.maskWidth, run.maskHeight);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, -box.left, -box.top);
        if (linear) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, linear[0], linear[1], linear[2], linear[3], 0, 0);
            cairo_transform(cr, &m);
        }
        cairo_translate(cr, 0, originY);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Cairo makes no surface past its size limit (a very long text): the run then has no ink.
        for (int y = 0; data != nullptr && y < run.maskHeight; ++y)
            std::memcpy(run.mask.data() + size_t(y) * run.maskWidth, data + ptrdiff_t(y) * stride, run.maskWidth);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    g_object_unref(layout);
}

const TextRun* FontSystem::Run(const FontFace* face, std::string_view bytes, bool wide, bool smooth,
                               const double* linear, bool ink) {
    if (!Ok() || face == nullptr)
        return nullptr;
    m_key.clear();
    m_key.append(reinterpret_cast<const char*>(&face), sizeof(face));
    const char flags = static_cast<char>((wide ? 1 : 0) | (smooth ? 2 : 0) | (linear ? 4 : 0));
    m_key.push_back(flags);
    if (linear) {
        const float l[4] = {float(linear[0]), float(linear[1]), float(linear[2]), float(linear[3])};
        m_key.append(reinterpret_cast<const char*>(l), sizeof(l));
    }
    m_key.append(bytes);
    if (auto it = m_runs.find(m_key); it != m_runs.end()) {
        if (ink && !it->second.inked) {
            // Measured before, drawn now.
            TextRun& run = it->second;
            Render(face, ToUtf8(face, bytes, wide), smooth, linear, true, run);
            m_runBytes += run.mask.size();
        }
        return &it->second;
    }
    // Bounded: a pass over a large design keeps its few symbols; a flood of texts starts over.
    if (m_runs.size() > 50000 || m_runBytes > (size_t(64) << 20)) {
        m_runs.clear();
        m_runBytes = 0;
    }
    TextRun run;
    Render(face, ToUtf8(face, bytes, wide), smooth, linear, ink, run);
    m_runBytes += run.mask.size() + m_key.size();
    return &m_runs.emplace(m_key, std::move(run)).first->second;
}

} // namespace

const FontFace* ResolveFont(const LOGFONT& lf) {
    FontSystem& fs = FontSystem::Get();
    std::lock_guard<std::mutex> hold(fs.Lock());
    return fs.Resolve(lf);
}

int AverageCharWidth(const FontFace* face) {
    FontSystem& fs = FontSystem::Get();
    std::lock_guard<std::mutex> hold(fs.Lock());
    return face != nullptr && fs.Ok() ? fs.AverageWidth(face) : 0;
}

const TextRun* GetTextRun(const FontFace* face, std::string_view bytes, bool wide, bool smooth, const double* linear,
                          bool ink) {
    FontSystem& fs = FontSystem::Get();
    std::lock_guard<std::mutex> hold(fs.Lock());
    return fs.Run(face, bytes, wide, smooth, linear, ink);
}

std::string FontFileFor(const char* faceName, bool bold, bool italic) {
    FontSystem& fs = FontSystem::Get();
    std::lock_guard<std::mutex> hold(fs.Lock());
    if (!fs.Ok())
        return {};
    const std::string name = fs.Families(Cp1251ToUtf8(faceName ? faceName : ""));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

bool Type1FontFilesFor(const char* faceName, bool bold, bool italic, std::string& font, std::string& metrics) {
    font.clear();
    metrics.clear();
    FontSystem& fs = FontSystem::Get();
    std::lock_guard<std::mutex> hold(fs.Lock());
    if (!fs.Ok())
        return false;
    const std::string name = fs.Families(Cp1251ToUtf8(faceName ? faceName : ""));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    FcPattern* wanted = FcPatternCreate();
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        FcPatternAddString(wanted, FC_FAMILY, family);
    if (FcPatternGetString(match, FC_STYLE, 0, &style) == FcResultMatch)
        FcPatternAddString(wanted, FC_STYLE, style);
    FcPatternAddString(wanted, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("Type 1"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, wanted, objects);
    if (set) {
        for (int i = 0; i < set->nfont && font.empty(); ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            const std::string path = reinterpret_cast<char*>(file);
            const size_t dot = path.rfind('.');
            if (dot == std::string::npos)
                continue;
            const std::string afm = path.substr(0, dot) + ".afm";
            if (access(afm.c_str(), R_OK) == 0) {
                font = path;
                metrics = afm;
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(wanted);
    FcPatternDestroy(match);
    return !font.empty();
}

} // namespace platform
