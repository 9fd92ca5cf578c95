/*
 * Checks text from the choice of font to the ink on the canvas. The first tests ask which font
 * file a face name leads to and compare it with what fontconfig and pango answer for the same
 * request; the next hold the resolved heights, ascents and widths against pango's hinted metrics.
 * The rest draw through TestCanvas and look at extents, alignment, clipping, smoothing, symbol
 * charsets and rotation. The last two install a reporter and count the texts and pictures that
 * were given less room than they need. Fontconfig and pango objects are released by hand, and the
 * helpers that return one leave that to their caller.
 */
#include "DcTestUtil.h"

#include "platform/CodePage.h"
#include "platform/dc/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The height keeps LOGFONT's sign: positive for the cell, negative for the em. Names are cut to
// LF_FACESIZE - 1 bytes, and as lf starts zeroed the last byte stays the terminator strncpy would
// not write.
LOGFONT Font(const char* face, int height, int weight = 0, BYTE quality = 0) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfQuality = quality;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The source holds UTF-8, while the narrow text calls take cp1251, where this word is five bytes,
// one for each letter.
const std::string kBiser = platform::Utf8ToCp1251("Бисер");

} // namespace

TEST(DcText, EachFaceResolvesToItsFile) {
    struct Case {
        const char* face;
        const char* file;
    };
    // Each file is a fragment looked for in the full path, so the directory and extension may
    // differ. The empty name goes to the fallback face like any other entry.
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular"},
        {"Helvetica", "LiberationSans-Regular"},
        {"MS Sans Serif", "LiberationSans-Regular"},
        {"Times New Roman", "LiberationSerif-Regular"},
        {"Courier New", "LiberationMono-Regular"},
        {"Courier", "LiberationMono-Regular"},
        {"Verdana", "DejaVuSans.ttf"},
        {"Tahoma", "DejaVuSansCondensed.ttf"},
        {"Calibri", "Carlito-Regular"},
        {"Century", "C059-Roman"},
        {"Symbol", "StandardSymbolsPS"},
        {"Wingdings", "DejaVuSans.ttf"},
        {"", "DejaVuSans.ttf"},
    };
    for (const Case& k : cases) {
        const std::string file = platform::FontFileFor(k.face);
        EXPECT_NE(file.find(k.file), std::string::npos) << k.face << " -> " << file;
    }
    // The two flags are bold and italic; bold must select a file of its own and not the regular
    // one.
    EXPECT_NE(platform::FontFileFor("Arial", true, false).find("LiberationSans-Bold"), std::string::npos);
}

namespace {

// The file (and face in it) a pango font came from; for a fontset, the font it gives a character.
std::string FileOf(PangoFont* font) {
    std::string file = "(none)";
    if (font == nullptr)
        return file;
    // The pattern belongs to the font and the path to the pattern, so neither is freed here; the
    // path is copied into a string before the font can go.
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    // The index tells apart faces that share one collection file, which the path alone would not.
    return file + "#" + std::to_string(index);
}

// The fonts text in a family gets from a font map: the first font and the one each sample character lands on.
std::string FontsFor(PangoFontMap* map, const PangoFontDescription* source) {
    // Builds one comparable string, "file#index family name | file#index | ...", with an entry for
    // each sample character. Two font maps agree when their strings are equal.
    PangoContext* ctx = pango_font_map_create_context(map);
    pango_context_set_language(ctx, pango_language_from_string("ru"));
    PangoFontDescription* desc = pango_font_description_copy(source);
    // The copy is given a fixed size of 13 pixels, so the caller's description stays as it was and
    // both sides are compared at the same size.
    pango_font_description_set_absolute_size(desc, 13 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, ctx, desc);
    std::string out = FileOf(font);
    if (font) {
        PangoFontDescription* got = pango_font_describe(font);
        // The family may be null, and a string can't be made from a null pointer, so empty text
        // takes its place.
        out += std::string(" family ") + (pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "");
        pango_font_description_free(got);
        g_object_unref(font);
    }
    PangoFontset* set = pango_font_map_load_fontset(map, ctx, desc, pango_language_from_string("ru"));
    // Latin and Cyrillic letters normally come from the face itself; the sign, star, ideograph and
    // check mark are there to draw in the fallbacks.
    for (char32_t ch : {U'A', U'Ж', U'∑', U'★', U'中', U'\u2713'}) {
        // Each font handed out by the set carries a reference of its own, which is dropped once
        // its file has been noted.
        PangoFont* one = set ? pango_fontset_get_font(set, static_cast<guint>(ch)) : nullptr;
        out += " | " + FileOf(one);
        if (one)
            g_object_unref(one);
    }
    if (set)
        g_object_unref(set);
    pango_font_description_free(desc);
    g_object_unref(ctx);
    return out;
}

// A context of the map as the text engine lays out its texts: Russian, full hinting with hinted metrics, no
// antialiasing.
PangoContext* HintedContext(PangoFontMap* map) {
    // The caller owns the context. The options must match the text engine's, since hinting rounds
    // metrics and a different style would give other numbers.
    PangoContext* ctx = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(ctx, options);
    // The context keeps its own copy of the options, so this one can be destroyed at once.
    cairo_font_options_destroy(options);
    pango_context_set_language(ctx, pango_language_from_string("ru"));
    return ctx;
}

// A font of the name and height, bold for bit 0 of style and italic for bit 1.
LOGFONT StyledFont(const char* name, int height, int style) {
    // Style runs from 0 to 3: 0 is plain, 1 bold, 2 italic and 3 both.
    LOGFONT lf = Font(name, height, (style & 1) ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = (style & 2) != 0;
    return lf;
}

// Pango's metrics of the face's font at a size in pixels, in the context; null when pango gives no font.
PangoFontMetrics* MetricsAt(PangoFontMap* map, PangoContext* ctx, const platform::FontFace* face, double pixels) {
    PangoFontDescription* desc = pango_font_description_copy(face->desc);
    // An absolute size is in device units scaled by PANGO_SCALE, so the screen's resolution has no
    // part in it.
    pango_font_description_set_absolute_size(desc, pixels * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, ctx, desc);
    pango_font_description_free(desc);
    if (font == nullptr)
        return nullptr;
    // The metrics carry their own reference and outlive the font released below; the caller has to
    // unref them.
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    g_object_unref(font);
    return metrics;
}

} // namespace

// The faces are mapped in code onto the process's font configuration; they must land on the very fonts the former
// configuration of our own (kept as test data) gave, for plain text, bold and italic, and for the fallbacks of
// characters the face lacks.
TEST(DcText, FacesResolveToTheFontsOfTheFormerConfiguration) {
    // A configuration separate from the process's current one, so both can be asked side by side
    // in the same test.
    FcConfig* former = FcConfigCreate();
    const std::string conf = std::string(STITCHORA_SOURCE_DIR) + "/platform/tests/data/fonts.conf";
    ASSERT_TRUE(FcConfigParseAndLoad(former, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
    // The configuration file names just where fonts are; the font list has to be built before
    // anything can be matched.
    ASSERT_TRUE(FcConfigBuildFonts(former));
    PangoFontMap* formerMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The FreeType kind of font map is a fontconfig map, which this cast and a configuration of
    // its own rely on. The current map below keeps the process's configuration.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(formerMap), former);
    PangoFontMap* currentMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);

    // Beside the plain names come other letter cases, a name without its spaces, one with a
    // leading space, comma-separated lists and the empty name, for which the lookup must behave as
    // fontconfig does.
    const char* faces[] = {"Arial", "Helvetica", "MS Sans Serif", "Times New Roman", "Courier New", "Courier",
                           "Verdana", "Tahoma", "Calibri", "Century", "Symbol", "arial", "TIMES NEW ROMAN",
                           "TimesNewRoman", " Courier", "Liberation Sans", "Liberation Serif", "Liberation Mono",
                           "DejaVu Sans", "DejaVu Sans Condensed", "Carlito", "C059", "Standard Symbols PS",
                           "Wingdings", "", "Arial,Courier New", "Wingdings, Arial"};
    std::vector<std::string> names(std::begin(faces), std::end(faces));
    // A Cyrillic name, stored in cp1251 like the bytes of a LOGFONT; it is turned to UTF-8 again
    // below for fontconfig.
    names.push_back(platform::Utf8ToCp1251("Шрифт"));
    for (const std::string& name : names) {
        for (int style = 0; style < 4; ++style) {
            const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
            SCOPED_TRACE("face '" + name + "' bold " + std::to_string(bold) + " italic " + std::to_string(italic));
            const std::string utf8 = platform::Cp1251ToUtf8(name);

            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            // Substitution by the configuration comes first, then the defaults for what is still
            // unset; FcFontMatch expects a pattern prepared by both.
            FcConfigSubstitute(former, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            FcPattern* match = FcFontMatch(former, pattern, &result);
            FcChar8* path = nullptr;
            ASSERT_TRUE(match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch);
            // The path points into the match, so it is compared before the match is destroyed.
            EXPECT_EQ(platform::FontFileFor(name.c_str(), bold, italic), reinterpret_cast<const char*>(path));
            FcPatternDestroy(match);
            FcPatternDestroy(pattern);

            LOGFONT lf = Font(name.c_str(), -13, bold ? FW_BOLD : FW_NORMAL);
            lf.lfItalic = italic;
            const platform::FontFace* face = platform::ResolveFont(lf);
            ASSERT_NE(face, nullptr);
            PangoFontDescription* asked = pango_font_description_new();
            // Pango is asked for the fallback family by name when the face is empty.
            pango_font_description_set_family(asked, utf8.empty() ? "DejaVu Sans" : utf8.c_str());
            pango_font_description_set_weight(asked, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_style(asked, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
            const std::string expected = FontsFor(formerMap, asked);
            EXPECT_EQ(FontsFor(currentMap, face->desc), expected);
            // The closing " |" pins the end of the family name: without it DejaVu Sans would also
            // be found in DejaVu Sans Condensed.
            EXPECT_NE(expected.find(" family " + face->family + " |"), std::string::npos) << expected;
            pango_font_description_free(asked);
        }
    }
    // The maps are released before this test's own reference to the configuration they were
    // matched with.
    g_object_unref(currentMap);
    g_object_unref(formerMap);
    FcConfigDestroy(former);
}

// A family the system has outside the program's own faces (a font chooser offers them all, fontconfig's generic
// names too) is drawn and embedded as itself: the fonts fontconfig and pango give the name, for plain text, bold
// and italic. A name the system lacks still falls back to DejaVu Sans.
TEST(DcText, InstalledFamiliesOutsideTheTableResolveAsThemselves) {
    PangoFontMap* systemMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // Generic names in two spellings stand beside real families; the test relies on these being
    // installed.
    for (const char* name : {"Serif", "serif", "Monospace", "DejaVu Serif", "Nimbus Roman", "Nimbus Mono PS"}) {
        for (int style = 0; style < 4; ++style) {
            const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
            SCOPED_TRACE(std::string(name) + " bold " + std::to_string(bold) + " italic " + std::to_string(italic));
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            // A null configuration means the process's current one, which the code under test is
            // expected to follow.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* path = nullptr;
            ASSERT_TRUE(match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch);
            // Copied, as the path would not survive the match being destroyed further down.
            const std::string file = reinterpret_cast<const char*>(path);
            EXPECT_EQ(platform::FontFileFor(name, bold, italic), file);
            // The dot matters: it rejects DejaVuSans.ttf, the plain fallback, but lets
            // DejaVuSansMono through, which is a fair answer for Monospace.
            EXPECT_EQ(file.find("DejaVuSans."), std::string::npos) << "not the fallback face";
            FcPatternDestroy(match);
            FcPatternDestroy(pattern);

            LOGFONT lf = Font(name, -13, bold ? FW_BOLD : FW_NORMAL);
            lf.lfItalic = italic;
            const platform::FontFace* face = platform::ResolveFont(lf);
            ASSERT_NE(face, nullptr);
            PangoFontDescription* asked = pango_font_description_new();
            pango_font_description_set_family(asked, name);
            pango_font_description_set_weight(asked, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_font_description_set_style(asked, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
            // The same map answers both descriptions, so a difference can come just from how the
            // face was described.
            EXPECT_EQ(FontsFor(systemMap, face->desc), FontsFor(systemMap, asked));
            pango_font_description_free(asked);
        }
    }
    g_object_unref(systemMap);
    EXPECT_NE(platform::FontFileFor("No Such Family").find("DejaVuSans.ttf"), std::string::npos);
}

// A height given as the cell is turned into the em through the face's cell at 256 pixels: the ascent and descent
// of pango's hinted metrics there, each face, weight and slant.
TEST(DcText, CellHeightsTakeTheEmOfPangosHintedCell) {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    PangoContext* ctx = HintedContext(map);
    for (const char* name : {"Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Verdana", "Tahoma",
                             "Symbol", "Wingdings", "Century", "DejaVu Sans Condensed", "C059", "Liberation Mono"}) {
        for (int style = 0; style < 4; ++style) {
            // Zero asks for the default height, expected to behave as 16.
            for (int height : {0, 7, 13, 20, 33}) {
                SCOPED_TRACE(std::string(name) + " style " + std::to_string(style) + " height " + std::to_string(height));
                const platform::FontFace* face = platform::ResolveFont(StyledFont(name, height, style));
                ASSERT_NE(face, nullptr);
                // The reference size is 256 whatever the height, so one cell ratio per face and
                // style serves all five heights.
                PangoFontMetrics* m = MetricsAt(map, ctx, face, 256.0);
                ASSERT_NE(m, nullptr);
                const double cell =
                    double(pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / PANGO_SCALE;
                // The em is the height divided by the cell's share of the em. If the cell were 320
                // pixels at an em of 256, the ratio would be 1.25 and a height of 20 would give an
                // em of 16.
                EXPECT_DOUBLE_EQ(face->emPixels, (height == 0 ? 16 : height) / (cell / 256));
                EXPECT_EQ(face->cellHeight, height == 0 ? 16 : height);
                pango_font_metrics_unref(m);
            }
        }
    }
    g_object_unref(ctx);
    g_object_unref(map);
}

// A face's ascent, descent and cell, read from its extents, are those pango's hinted metrics at its em give, and
// its average width is theirs: each face, weight and slant, cells and ems.
TEST(DcText, FacesTakeTheAscentDescentAndWidthOfPangosHintedMetrics) {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    PangoContext* ctx = HintedContext(map);
    TestCanvas c(10, 10);
    for (const char* name : {"Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Verdana", "Tahoma",
                             "Symbol", "Wingdings", "Century", "DejaVu Sans Condensed", "C059", "Liberation Mono", ""}) {
        for (int style = 0; style < 4; ++style) {
            // Zero and positive heights fix the cell, negative ones fix the em; the two groups are
            // checked by different rules below.
            for (int height : {0, 7, 11, 13, 14, 16, 20, 26, 33, 75, -8, -11, -12, -13, -20, -27}) {
                SCOPED_TRACE(std::string(name) + " style " + std::to_string(style) + " height " + std::to_string(height));
                const LOGFONT lf = StyledFont(name, height, style);
                const platform::FontFace* face = platform::ResolveFont(lf);
                ASSERT_NE(face, nullptr);
                // Measured at the em the face settled on, not at the height asked for.
                PangoFontMetrics* m = MetricsAt(map, ctx, face, face->emPixels);
                ASSERT_NE(m, nullptr);
                const double a = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
                const double d = double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
                if (height >= 0) {
                    const int cell = height == 0 ? 16 : height;
                    EXPECT_EQ(face->cellHeight, cell);
                    // The cell is given, so the ascent takes its share of it: with a = 18, d = 4
                    // and a cell of 20, 18 * 20 / 22 = 16.36 becomes 16, leaving 4 for the
                    // descent. The minimum keeps the ascent within the cell.
                    EXPECT_EQ(face->ascent, std::min(cell, static_cast<int>(std::lround(a * cell / (a + d)))));
                } else {
                    EXPECT_EQ(face->ascent, std::lround(a));
                    // The sum is rounded, not its parts: 10.4 and 2.4 would give an ascent of 10
                    // and a cell of 13, and so a descent of 3 where rounding 2.4 alone gives 2.
                    EXPECT_EQ(face->cellHeight, std::lround(a + d));
                }
                // The descent is what remains, so ascent and descent add up to the cell whatever
                // the rounding did.
                EXPECT_EQ(face->descent, face->cellHeight - face->ascent);
                CFont f;
                f.CreateFontIndirect(&lf);
                CFont* old = c.dc.SelectObject(&f);
                TEXTMETRIC tm{};
                EXPECT_TRUE(c.dc.GetTextMetrics(&tm));
                // Adding half of PANGO_SCALE before the integer division rounds to the nearest
                // pixel: 6.5 pixels become 7 where plain division would give 6.
                EXPECT_EQ(tm.tmAveCharWidth,
                          (pango_font_metrics_get_approximate_char_width(m) + PANGO_SCALE / 2) / PANGO_SCALE);
                EXPECT_EQ(tm.tmAscent, face->ascent);
                EXPECT_EQ(tm.tmHeight, face->cellHeight);
                // The earlier font is put back before f goes out of scope at the end of this
                // round.
                c.dc.SelectObject(old);
                pango_font_metrics_unref(m);
            }
        }
    }
    g_object_unref(ctx);
    g_object_unref(map);
}

TEST(DcText, HeightsFollowTheSignConvention) {
    struct Case {
        int height;
        int extent;
    };
    // A positive height is the cell itself, so the extent equals it; zero stands for 16.
    for (const Case& k : {Case{20, 20}, Case{0, 16}, Case{14, 14}, Case{33, 33}}) {
        TestCanvas c(10, 10);
        CFont f;
        const LOGFONT lf = Font("Arial", k.height);
        f.CreateFontIndirect(&lf);
        c.dc.SelectObject(&f);
        EXPECT_EQ(c.dc.GetTextExtent(kBiser).cy, k.extent) << k.height;
        TEXTMETRIC tm{};
        c.dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmHeight, k.extent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, k.extent);
    }
    CFont point;
    // The size is in tenths of a point: 80 is 8 points, and 8 * 96 / 72 = 10.67 pixels rounds to
    // 11. It is stored negative because a point size measures the em.
    point.CreatePointFont(80, "MS Sans Serif");
    LOGFONT lf{};
    point.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -11);
    // A negative height is the em: the cell is taller.
    TestCanvas c(10, 10);
    CFont em;
    const LOGFONT emFont = Font("Arial", -20);
    em.CreateFontIndirect(&emFont);
    c.dc.SelectObject(&em);
    // With an em of 20 the cell adds the space above and below the letters, so the line comes out
    // higher than 20.
    EXPECT_GT(c.dc.GetTextExtent(kBiser).cy, 20);
}

TEST(DcText, BothEncodingsMeasureAlike) {
    TestCanvas c(10, 10);
    for (const char* face : {"Arial", "Tahoma", "Times New Roman", "Verdana"}) {
        CFont f;
        const LOGFONT lf = Font(face, 17);
        f.CreateFontIndirect(&lf);
        CFont* old = c.dc.SelectObject(&f);
        const CSize narrow = c.dc.GetTextExtent(kBiser);
        // The same word in UTF-16: width and height must not depend on which encoding the caller
        // holds.
        const CSize wide = c.dc.GetTextExtent(std::u16string_view(u"Бисер"));
        EXPECT_EQ(narrow, wide) << face;
        EXPECT_GT(narrow.cx, 20);
        c.dc.SelectObject(old);
    }
}

// A text measured before it is drawn has the extent and the ink of one drawn at once (the two encodings of one
// text are runs of their own): measuring keeps no ink, drawing then makes it.
TEST(DcText, ATextMeasuredFirstDrawsAsOneDrawnAtOnce) {
    struct Case {
        const char* face;
        int height;
        BYTE quality;
        bool underline;
        const char* utf8;
    };
    // The cases mix cell and em heights, smoothing, an underline, a tab inside the text and a text
    // of blanks, which has an extent but no ink.
    for (const Case& k : {Case{"Arial", 17, 0, false, "Бисер ткать"}, Case{"Tahoma", -11, 0, true, "Файл\tCtrl+O"},
                          Case{"Times New Roman", 24, ANTIALIASED_QUALITY, false, "Ёлка, щука"},
                          Case{"Verdana", 13, 0, false, "   "}}) {
        SCOPED_TRACE(k.face);
        LOGFONT lf = Font(k.face, k.height, 0, k.quality);
        lf.lfUnderline = k.underline ? 1 : 0;
        CFont f;
        f.CreateFontIndirect(&lf);
        const std::string narrow = platform::Utf8ToCp1251(k.utf8);
        const std::u16string wide = platform::Cp1251ToUtf16(narrow);
        TestCanvas measuredFirst(160, 40), drawnAtOnce(160, 40);
        measuredFirst.dc.SelectObject(&f);
        drawnAtOnce.dc.SelectObject(&f);
        // The first canvas measures the cp1251 text before drawing it; the second goes straight to
        // drawing the UTF-16 one, so its text has not been measured by this test.
        const CSize measured = measuredFirst.dc.GetTextExtent(narrow);
        for (TestCanvas* c : {&measuredFirst, &drawnAtOnce}) {
            c->dc.SetBkMode(TRANSPARENT);
            c->dc.SetTextColor(kBlack);
        }
        measuredFirst.dc.TextOut(4, 5, narrow);
        drawnAtOnce.dc.TextOut(4, 5, std::u16string_view(wide));
        // Asked again after drawing, both encodings must still give the extent measured at the
        // start: making the ink may not change it.
        EXPECT_EQ(measured, drawnAtOnce.dc.GetTextExtent(std::u16string_view(wide)));
        EXPECT_EQ(measured, measuredFirst.dc.GetTextExtent(narrow));
        EXPECT_TRUE(measuredFirst.SameAs(drawnAtOnce));
        // Blank text draws nothing, so the ink check, which guards against two equally empty
        // canvases, is left out for it.
        if (std::string(k.utf8) != "   ")
            EXPECT_GT(measuredFirst.Count(kBlack), 10);
    }
}

TEST(DcText, AliasedInkIsTextColourInsideTheExtent) {
    // Zero is the default weight and 700 bold; 2000 lies beyond the usual range of 0 to 1000 and
    // must still give ink within the extent.
    for (int weight : {0, 700, 2000}) {
        TestCanvas c(120, 40);
        CFont f;
        const LOGFONT lf = Font("Arial", 24, weight);
        f.CreateFontIndirect(&lf);
        c.dc.SelectObject(&f);
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.SetTextColor(kRed);
        c.dc.TextOut(5, 6, kBiser);
        const CSize e = c.dc.GetTextExtent(kBiser);
        const int ink = c.Count(kRed);
        EXPECT_GT(ink, 50) << weight;
        // Red and white together make up all 4800 pixels, so no blended colour was written.
        EXPECT_EQ(ink + c.Count(kWhite), 120 * 40) << weight; // no grey
        CRect box = c.Box(kRed);
        EXPECT_TRUE(CRect(5, 6, 5 + e.cx, 6 + e.cy).PtInRect(box.TopLeft())) << weight;
        // The box's right and bottom are one past the last ink pixel, so they may equal the end of
        // the extent.
        EXPECT_LE(box.right, 5 + e.cx) << weight;
        EXPECT_LE(box.bottom, 6 + e.cy) << weight;
        // Writes through the bits show after text too.
        c.dc.GetSurface()->Row(0)[0] = 0x000102;
        // The surface word 0x000102 holds red 0, green 1 and blue 2; GetPixel must return it
        // although text was drawn just before.
        EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(0, 1, 2));
    }
}

TEST(DcText, OpaqueBackgroundFillsExactlyTheExtent) {
    TestCanvas c(120, 40);
    CFont f;
    const LOGFONT lf = Font("Tahoma", 14);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    c.dc.SetBkColor(kBlue);
    c.dc.SetTextColor(kRed);
    c.dc.TextOut(3, 4, kBiser);
    const CSize e = c.dc.GetTextExtent(kBiser);
    // Background and ink have different colours, so the union of their boxes is the area the
    // opaque text touched.
    CRect painted = c.Box(kBlue);
    painted |= c.Box(kRed);
    EXPECT_EQ(painted, CRect(3, 4, 3 + e.cx, 4 + e.cy));
    // The box alone could hide holes. With the counts adding up to cx * cy, the extent is filled
    // without a gap and without a third colour.
    EXPECT_EQ(c.Count(kBlue) + c.Count(kRed), e.cx * e.cy);
}

TEST(DcText, SmoothingGivesGreyEdges) {
    struct Case {
        BYTE quality;
        bool grey;
    };
    // The default quality is drawn without smoothing here; both smoothing qualities have to leave
    // in-between greys.
    for (const Case& k : {Case{0, false}, Case{ANTIALIASED_QUALITY, true}, Case{CLEARTYPE_QUALITY, true}}) {
        TestCanvas c(120, 40);
        CFont f;
        const LOGFONT lf = Font("Arial", 24, 0, k.quality);
        f.CreateFontIndirect(&lf);
        c.dc.SelectObject(&f);
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.SetTextColor(kBlack);
        c.dc.TextOut(5, 6, kBiser);
        // What is neither the text's black nor the canvas's white can just be a blended edge.
        const int other = 120 * 40 - c.Count(kBlack) - c.Count(kWhite);
        EXPECT_EQ(other > 0, k.grey) << int(k.quality);
    }
}

TEST(DcText, DrawTextAlignsPrefixesAndLines) {
    TestCanvas c(200, 60);
    CFont f;
    const LOGFONT lf = Font("Arial", 16);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    const CSize e = c.dc.GetTextExtent(kBiser);
    CRect calc(10, 10, 10, 10);
    // DT_CALCRECT draws nothing: it keeps left and top, sets right and bottom to the text's size
    // and answers the height. Here that is 16, so the bottom becomes 26.
    EXPECT_EQ(c.dc.DrawText(kBiser, &calc, DT_CALCRECT | DT_SINGLELINE), 16);
    EXPECT_EQ(calc, CRect(10, 10, 10 + e.cx, 26));
    CRect two(0, 0, 0, 0);
    // Two lines of 16 give 32, and the width is that of the longer line, which holds the word
    // twice.
    EXPECT_EQ(c.dc.DrawText(kBiser + "\n" + kBiser + kBiser, &two, DT_CALCRECT), 32);
    EXPECT_EQ(two.Width(), 2 * e.cx);
    CRect prefixed(0, 0, 0, 0), plain(0, 0, 0, 0);
    c.dc.DrawText(platform::Utf8ToCp1251("&Бисер"), &prefixed, DT_CALCRECT | DT_SINGLELINE);
    c.dc.DrawText(kBiser, &plain, DT_CALCRECT | DT_SINGLELINE);
    // A single & marks the next letter and takes no width of its own.
    EXPECT_EQ(prefixed, plain);
    CRect amp(0, 0, 0, 0), ampRaw(0, 0, 0, 0);
    // A doubled & stands for one shown &, so it measures like a single one with prefixes switched
    // off.
    c.dc.DrawText("a&&b", &amp, DT_CALCRECT | DT_SINGLELINE);
    c.dc.DrawText("a&b", &ampRaw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(amp, ampRaw);
    struct Case {
        UINT format;
        CRect expected;
    };
    const CRect box(20, 5, 180, 55);
    // The box is 160 by 50. For the centred case (50 - 16) / 2 = 17 rows stay free above, so the
    // text covers rows 22 to 37 and its bottom is 38.
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, CRect(20, 5, 20 + e.cx, 21)},
        {DT_RIGHT | DT_SINGLELINE, CRect(180 - e.cx, 5, 180, 21)},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         CRect(20 + (160 - e.cx) / 2, 5 + 17, 20 + (160 - e.cx) / 2 + e.cx, 38)},
    };
    for (const Case& k : cases) {
        TestCanvas t(200, 60);
        t.dc.SelectObject(&f);
        // Text and background share one colour, so the blue box is the whole cell that was placed
        // and not just the ink.
        t.dc.SetBkColor(kBlue);
        t.dc.SetTextColor(kBlue);
        CRect r(box);
        t.dc.DrawText(kBiser, &r, k.format);
        EXPECT_EQ(t.Box(kBlue), k.expected) << k.format;
    }
    // "&x" underlines x: one row below the baseline across its width.
    TestCanvas u(200, 60), n(200, 60);
    for (TestCanvas* t : {&u, &n}) {
        t->dc.SelectObject(&f);
        t->dc.SetBkMode(TRANSPARENT);
        t->dc.SetTextColor(kBlack);
    }
    CRect ru(0, 0, 200, 60), rn(0, 0, 200, 60);
    u.dc.DrawText(platform::Utf8ToCp1251("Б&исер"), &ru, DT_SINGLELINE);
    n.dc.DrawText(kBiser, &rn, DT_SINGLELINE);
    // Both words are the same once the & is gone, so the extra black pixels are the underline.
    EXPECT_GT(u.Count(kBlack), n.Count(kBlack));
    // Clipped to the rectangle unless DT_NOCLIP.
    TestCanvas clip(200, 60);
    clip.dc.SelectObject(&f);
    clip.dc.SetTextColor(kRed);
    clip.dc.SetBkMode(TRANSPARENT);
    // Half the text's width and half its height, so the clip has to cut on the right and at the
    // bottom.
    CRect small(0, 0, e.cx / 2, 8);
    clip.dc.DrawText(kBiser, &small, DT_SINGLELINE);
    EXPECT_LE(clip.Box(kRed).right, e.cx / 2);
    EXPECT_LE(clip.Box(kRed).bottom, 8);
}

TEST(DcText, ClippedAndOpaqueExtTextOut) {
    TestCanvas c(100, 40);
    CFont f;
    const LOGFONT lf = Font("Arial", 20);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    c.dc.SetBkColor(kBlue);
    c.dc.SetTextColor(kRed);
    const CRect r(10, 5, 40, 30);
    // ETO_OPAQUE fills the whole rectangle, not just the text's extent, and ETO_CLIPPED keeps the
    // ink inside it, so the painted area is r exactly.
    c.dc.ExtTextOut(12, 6, ETO_CLIPPED | ETO_OPAQUE, &r, kBiser);
    CRect painted = c.Box(kBlue);
    painted |= c.Box(kRed);
    EXPECT_EQ(painted, r);
    EXPECT_GT(c.Count(kRed), 10);
}

TEST(DcText, SymbolCharsetReadsTheFacesCodes) {
    TestCanvas a(60, 40), b(60, 40);
    LOGFONT lf = Font("Symbol", 24);
    // Under this charset a byte is a code of the font itself and not a cp1251 letter: the a of
    // Symbol is an alpha, which the second canvas draws through its Unicode character.
    lf.lfCharSet = SYMBOL_CHARSET;
    CFont sym;
    sym.CreateFontIndirect(&lf);
    a.dc.SelectObject(&sym);
    a.dc.TextOut(2, 2, "a");
    b.dc.SelectObject(&sym);
    b.dc.TextOut(2, 2, std::u16string_view(u"α"));
    EXPECT_TRUE(a.SameAs(b));
    EXPECT_GT(a.Count(kBlack), 10);
}

// Webdings' bytes draw the pictographs they stand for, never the letters of the same bytes.
TEST(DcText, WebdingsCodesDrawTheirPictographs) {
    LOGFONT lf = Font("Webdings", 24);
    lf.lfCharSet = SYMBOL_CHARSET;
    CFont webdings, plain;
    webdings.CreateFontIndirect(&lf);
    // The same face without the symbol charset: its bytes are read as cp1251 letters, which gives
    // the picture the coded text must not match.
    const LOGFONT plainLf = Font("Webdings", 24);
    plain.CreateFontIndirect(&plainLf);
    const struct {
        const char* bytes;
        std::u16string_view pictograph;
    } cases[] = {
        {"Y", u"\U0001F394"},    // heart with tip on the left
        {"a", u"\u2714"},        // heavy check mark
        {"\xD0", u"\U0001F513"}, // open lock
        {"%", u"\U0001F3C6"},    // trophy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TestCanvas coded(60, 40), drawn(60, 40), letter(60, 40);
        coded.dc.SelectObject(&webdings);
        coded.dc.TextOut(2, 2, c.bytes);
        drawn.dc.SelectObject(&webdings);
        drawn.dc.TextOut(2, 2, c.pictograph);
        letter.dc.SelectObject(&plain);
        letter.dc.TextOut(2, 2, c.bytes);
        EXPECT_TRUE(coded.SameAs(drawn));
        // Equality with the pictograph alone could still hold if both fell back to the same shape
        // as the letter, so a difference from the letter is asked for too.
        EXPECT_FALSE(coded.SameAs(letter));
        EXPECT_GT(coded.Count(kBlack), 10);
    }
}

TEST(DcText, RotatedTextTurnsWithTheTransform) {
    TestCanvas c(80, 80);
    CFont f;
    const LOGFONT lf = Font("Arial", 20);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetGraphicsMode(GM_ADVANCED);
    // x' = 40 - y and y' = 10 + x, so the text starts at (40, 10), its baseline runs down and the
    // height of its line extends to the left.
    const XFORM quarter{0, 1, -1, 0, 40, 10}; // 90 degrees: the text runs down
    c.dc.SetWorldTransform(&quarter);
    c.dc.TextOut(0, 0, kBiser);
    const CRect box = c.Box(kBlack);
    EXPECT_GT(box.Height(), box.Width());
    // Logical y = 0 lands at x = 40, the rightmost place the line can reach; one pixel is allowed
    // for rounding.
    EXPECT_LE(box.right, 41);
}

TEST(DcText, Utf16ToUtf8KeepsPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(platform::Utf16ToUtf8(u"Жa"), "Жa");
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(u"\U0001F600")), "\xF0\x9F\x98\x80");
    // A high surrogate followed by a letter has no partner. It becomes U+FFFD, the bytes EF BF BD,
    // and the x after it must not be swallowed. The zero ends the string.
    const char16_t lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(platform::Utf16ToUtf8(lone), "\xEF\xBF\xBDx");
}

// A text given less room than its ink is told to the installed reporter, whichever way the room was given; a
// paint's clip (an update region) gives no room, and nothing is told once the reporter is gone.
TEST(DcText, TextCutByItsRoomIsReported) {
    CFont f;
    const LOGFONT lf = Font("Arial", 16);
    f.CreateFontIndirect(&lf);
    // Declared before the reporter, whose lambda writes into it by reference, so it is still alive
    // when the hook is removed.
    std::vector<platform::CutText> cuts;
    // Held by pointer so that the hook can be removed in the middle of the test with reset.
    auto reporter = std::make_unique<platform::ScopedHook<platform::CutTextReporter>>(
        platform::InstallCutTextReporter([&cuts](const platform::CutText& cut) { cuts.push_back(cut); }));
    TestCanvas probe(10, 10);
    probe.dc.SelectObject(&f);
    // Measured once; the cases derive their rooms from it, so they stay too narrow or wide enough
    // whatever font size the system gives.
    const int width = probe.dc.GetTextExtent(kBiser).cx;
    struct Case {
        const char* what;
        std::function<void(CDC&)> draw;
        bool cut;
    };
    const Case cases[] = {
        {"cell wide enough",
         [&](CDC& dc) {
             // Four pixels more than the extent, so ink reaching slightly beyond it would still
             // fit.
             CRect r(10, 10, 14 + width, 40);
             dc.DrawText(kBiser, &r, DT_SINGLELINE);
         },
         false},
        {"cell too narrow",
         [&](CDC& dc) {
             CRect r(10, 10, 10 + width / 2, 40);
             dc.DrawText(kBiser, &r, DT_SINGLELINE);
         },
         true},
        {"right-aligned past the left",
         [&](CDC& dc) {
             CRect r(10, 10, 10 + width / 2, 40);
             // The text is set against the right edge, so what doesn't fit sticks out on the left,
             // and that side has to be noticed as well.
             dc.DrawText(kBiser, &r, DT_SINGLELINE | DT_RIGHT);
         },
         true},
        {"row too low",
         [&](CDC& dc) {
             // Wide enough but just 6 rows high for a 16 pixel line, so the cut is at the bottom.
             CRect r(10, 10, 200, 16);
             dc.DrawText(kBiser, &r, DT_SINGLELINE);
         },
         true},
        {"not clipped",
         [&](CDC& dc) {
             CRect r(10, 10, 12, 12);
             // The rectangle merely places the text when clipping is off, so it counts as no room
             // however small it is.
             dc.DrawText(kBiser, &r, DT_SINGLELINE | DT_NOCLIP);
         },
         false},
        {"clipped ExtTextOut",
         [&](CDC& dc) {
             CRect r(10, 10, 10 + width - 6, 40);
             // Without ETO_CLIPPED, as in the next case, the same kind of rectangle sets no limit.
             dc.ExtTextOut(10, 10, ETO_CLIPPED, &r, kBiser);
         },
         true},
        {"unclipped ExtTextOut",
         [&](CDC& dc) {
             CRect r(10, 10, 12, 40);
             dc.ExtTextOut(10, 10, 0, &r, kBiser);
         },
         false},
        {"clip the drawing set",
         [&](CDC& dc) {
             // IntersectClipRect is taken as the drawing limiting itself, so it counts as room;
             // the region selected in the next case cuts the same text but is treated like a
             // paint's clip.
             dc.IntersectClipRect(10, 10, 10 + width / 2, 40);
             dc.TextOut(10, 10, kBiser);
         },
         true},
        {"a region selected as clip",
         [&](CDC& dc) {
             CRgn rgn;
             rgn.CreateRectRgn(10, 10, 10 + width / 2, 40);
             dc.SelectClipRgn(&rgn);
             dc.TextOut(10, 10, kBiser);
         },
         false},
        {"clip restored",
         [&](CDC& dc) {
             const int saved = dc.SaveDC();
             // Far too narrow for the text, but RestoreDC drops this limit before anything is
             // drawn, so it must not linger.
             dc.IntersectClipRect(10, 10, 12, 40);
             dc.RestoreDC(saved);
             dc.TextOut(10, 10, kBiser);
         },
         false},
        {"state text past its size",
         [&](CDC& dc) { dc.DrawState(CPoint(10, 10), CSize(width / 2, 30), kBiser.c_str(), DST_PREFIXTEXT); },
         true},
        {"state text in its size",
         [&](CDC& dc) { dc.DrawState(CPoint(10, 10), CSize(width + 4, 30), kBiser.c_str(), DST_PREFIXTEXT); },
         false},
        {"state text with no size",
         [&](CDC& dc) { dc.DrawState(CPoint(10, 10), CSize(0, 0), kBiser.c_str(), DST_PREFIXTEXT); },
         false},
        {"wide text cut",
         [&](CDC& dc) {
             // The report holds UTF-8 for wide text too, so the common check below fits both
             // encodings.
             CRect r(10, 10, 10 + width / 2, 40);
             dc.DrawText(u"Бисер", &r, DT_SINGLELINE);
         },
         true},
    };
    for (const Case& k : cases) {
        cuts.clear();
        // A new canvas for each case, so the clip one case sets does not reach the next.
        TestCanvas c(300, 60);
        c.dc.SelectObject(&f);
        k.draw(c.dc);
        // One cut text gives one report: a second for the same call would fail here as well.
        EXPECT_EQ(cuts.size(), k.cut ? 1u : 0u) << k.what;
        // The count is checked without stopping the test, so this condition keeps cuts[0] from
        // being read when nothing came in.
        if (k.cut && cuts.size() == 1) {
            EXPECT_EQ(cuts[0].utf8, "Бисер") << k.what;
            const CRect& ink = cuts[0].ink;
            const CRect& room = cuts[0].room;
            // At least one side of the ink must lie outside the room; which one depends on the
            // case.
            EXPECT_FALSE(room.left <= ink.left && ink.right <= room.right && room.top <= ink.top &&
                         ink.bottom <= room.bottom)
                << k.what;
        }
    }
    // With the hook removed, the drawing below, whose room is 2 pixels wide, must leave the list
    // empty.
    reporter.reset();
    cuts.clear();
    TestCanvas c(300, 60);
    c.dc.SelectObject(&f);
    CRect r(10, 10, 12, 40);
    c.dc.DrawText(kBiser, &r, DT_SINGLELINE);
    EXPECT_TRUE(cuts.empty());
}

// A picture placed whole at a rectangle past the room the drawing cut its clip to is told as a picture; one inside
// it, one with no such room and one under a moved origin that fits are not.
TEST(DcText, PicturePastItsRoomIsReported) {
    // Must outlive the reporter declared after it, which holds a reference to it and is destroyed
    // first.
    std::vector<platform::CutText> cuts;
    const auto reporter =
        platform::InstallCutTextReporter([&cuts](const platform::CutText& cut) { cuts.push_back(cut); });
    const struct Case {
        const char* what;
        std::function<void(CDC&)> draw;
        bool cut;
    } cases[] = {
        {"inside its room",
         [](CDC& dc) {
             dc.IntersectClipRect(10, 10, 60, 30);
             dc.CheckPictureRoom(CRect(12, 11, 40, 29), "sample");
         },
         false},
        {"taller than its room",
         [](CDC& dc) {
             dc.IntersectClipRect(10, 10, 60, 30);
             // Rows 8 to 32 go past the room's 10 to 30 at the top and at the bottom, while the
             // columns fit.
             dc.CheckPictureRoom(CRect(12, 8, 40, 32), "sample");
         },
         true},
        {"past its room's right",
         [](CDC& dc) {
             dc.IntersectClipRect(10, 10, 60, 30);
             // Just the right edge is outside, 70 against 60.
             dc.CheckPictureRoom(CRect(50, 12, 70, 28), "sample");
         },
         true},
        {"no room set",
         [](CDC& dc) { dc.CheckPictureRoom(CRect(-5, -5, 400, 400), "sample"); },
         false},
        {"origin moved, inside",
         [](CDC& dc) {
             // Clip and picture are both given in logical coordinates and move by 100 together, to
             // 110..160 and 112..140. Comparing one moved with one unmoved would report a cut by
             // mistake.
             dc.SetViewportOrg(100, 0);
             dc.IntersectClipRect(10, 10, 60, 30);
             dc.CheckPictureRoom(CRect(12, 11, 40, 29), "sample");
         },
         false},
    };
    for (const Case& k : cases) {
        cuts.clear();
        TestCanvas c(300, 60);
        k.draw(c.dc);
        // Stops the test on a wrong count, because cuts[0] is read right after.
        ASSERT_EQ(cuts.size(), k.cut ? 1u : 0u) << k.what;
        if (k.cut) {
            EXPECT_TRUE(cuts[0].picture) << k.what;
            EXPECT_EQ(cuts[0].utf8, "sample") << k.what;
            // Both cut cases use the same clip with the origin unmoved, so the reported room is
            // exactly the rectangle they passed.
            EXPECT_EQ(cuts[0].room, CRect(10, 10, 60, 30)) << k.what;
        }
    }
}
