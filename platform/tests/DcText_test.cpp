#include "DcTestUtil.h"

#include "platform/CodePage.h"
#include "platform/dc/Text.h"

#include <cstring>

namespace {

LOGFONT Font(const char* face, int height, int weight = 0, BYTE quality = 0) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfQuality = quality;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

const std::string kBiser = platform::Utf8ToCp1251("Бисер");

} // namespace

TEST(DcText, EachFaceResolvesToItsFileAndHasZhe) {
    struct Case {
        const char* face;
        const char* file;
        bool cyrillic;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular", true},
        {"Helvetica", "LiberationSans-Regular", true},
        {"MS Sans Serif", "LiberationSans-Regular", true},
        {"Times New Roman", "LiberationSerif-Regular", true},
        {"Courier New", "LiberationMono-Regular", true},
        {"Courier", "LiberationMono-Regular", true},
        {"Verdana", "DejaVuSans.ttf", true},
        {"Tahoma", "DejaVuSansCondensed.ttf", true},
        {"Calibri", "Carlito-Regular", true},
        {"Century", "C059-Roman", true},
        {"Symbol", "StandardSymbolsPS", false},
        {"Wingdings", "DejaVuSans.ttf", true},
        {"", "DejaVuSans.ttf", true},
    };
    for (const Case& k : cases) {
        const std::string file = platform::FontFileFor(k.face);
        EXPECT_NE(file.find(k.file), std::string::npos) << k.face << " -> " << file;
        if (k.cyrillic) {
            EXPECT_TRUE(platform::FontHasChar(k.face, U'Ж')) << k.face;
        }
    }
    EXPECT_NE(platform::FontFileFor("Arial", true, false).find("LiberationSans-Bold"), std::string::npos);
}

TEST(DcText, HeightsFollowTheSignConvention) {
    struct Case {
        int height;
        int extent;
    };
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
        const CSize wide = c.dc.GetTextExtent(std::u16string_view(u"Бисер"));
        EXPECT_EQ(narrow, wide) << face;
        EXPECT_GT(narrow.cx, 20);
        c.dc.SelectObject(old);
    }
}

TEST(DcText, AliasedInkIsTextColourInsideTheExtent) {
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
        EXPECT_EQ(ink + c.Count(kWhite), 120 * 40) << weight; // no grey
        CRect box = c.Box(kRed);
        EXPECT_TRUE(CRect(5, 6, 5 + e.cx, 6 + e.cy).PtInRect(box.TopLeft())) << weight;
        EXPECT_LE(box.right, 5 + e.cx) << weight;
        EXPECT_LE(box.bottom, 6 + e.cy) << weight;
        // Writes through the bits show after text too.
        c.dc.GetSurface()->Row(0)[0] = 0x000102;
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
    CRect painted = c.Box(kBlue);
    painted |= c.Box(kRed);
    EXPECT_EQ(painted, CRect(3, 4, 3 + e.cx, 4 + e.cy));
    EXPECT_EQ(c.Count(kBlue) + c.Count(kRed), e.cx * e.cy);
}

TEST(DcText, SmoothingGivesGreyEdges) {
    struct Case {
        BYTE quality;
        bool dcSmoothing;
        bool grey;
    };
    for (const Case& k : {Case{0, false, false}, Case{ANTIALIASED_QUALITY, false, true},
                          Case{CLEARTYPE_QUALITY, false, true}, Case{0, true, true}}) {
        TestCanvas c(120, 40);
        CFont f;
        const LOGFONT lf = Font("Arial", 24, 0, k.quality);
        f.CreateFontIndirect(&lf);
        c.dc.SelectObject(&f);
        c.dc.SetSmoothing(k.dcSmoothing);
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.SetTextColor(kBlack);
        c.dc.TextOut(5, 6, kBiser);
        const int other = 120 * 40 - c.Count(kBlack) - c.Count(kWhite);
        EXPECT_EQ(other > 0, k.grey) << int(k.quality) << " " << k.dcSmoothing;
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
    EXPECT_EQ(c.dc.DrawText(kBiser, &calc, DT_CALCRECT | DT_SINGLELINE), 16);
    EXPECT_EQ(calc, CRect(10, 10, 10 + e.cx, 26));
    CRect two(0, 0, 0, 0);
    EXPECT_EQ(c.dc.DrawText(kBiser + "\n" + kBiser + kBiser, &two, DT_CALCRECT), 32);
    EXPECT_EQ(two.Width(), 2 * e.cx);
    CRect prefixed(0, 0, 0, 0), plain(0, 0, 0, 0);
    c.dc.DrawText(platform::Utf8ToCp1251("&Бисер"), &prefixed, DT_CALCRECT | DT_SINGLELINE);
    c.dc.DrawText(kBiser, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed, plain);
    CRect amp(0, 0, 0, 0), ampRaw(0, 0, 0, 0);
    c.dc.DrawText("a&&b", &amp, DT_CALCRECT | DT_SINGLELINE);
    c.dc.DrawText("a&b", &ampRaw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(amp, ampRaw);
    struct Case {
        UINT format;
        CRect expected;
    };
    const CRect box(20, 5, 180, 55);
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, CRect(20, 5, 20 + e.cx, 21)},
        {DT_RIGHT | DT_SINGLELINE, CRect(180 - e.cx, 5, 180, 21)},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         CRect(20 + (160 - e.cx) / 2, 5 + 17, 20 + (160 - e.cx) / 2 + e.cx, 38)},
    };
    for (const Case& k : cases) {
        TestCanvas t(200, 60);
        t.dc.SelectObject(&f);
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
    EXPECT_GT(u.Count(kBlack), n.Count(kBlack));
    // Clipped to the rectangle unless DT_NOCLIP.
    TestCanvas clip(200, 60);
    clip.dc.SelectObject(&f);
    clip.dc.SetTextColor(kRed);
    clip.dc.SetBkMode(TRANSPARENT);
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
    c.dc.ExtTextOut(12, 6, ETO_CLIPPED | ETO_OPAQUE, &r, kBiser);
    CRect painted = c.Box(kBlue);
    painted |= c.Box(kRed);
    EXPECT_EQ(painted, r);
    EXPECT_GT(c.Count(kRed), 10);
}

TEST(DcText, SymbolCharsetReadsTheFacesCodes) {
    TestCanvas a(60, 40), b(60, 40);
    LOGFONT lf = Font("Symbol", 24);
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

TEST(DcText, RotatedTextTurnsWithTheTransform) {
    TestCanvas c(80, 80);
    CFont f;
    const LOGFONT lf = Font("Arial", 20);
    f.CreateFontIndirect(&lf);
    c.dc.SelectObject(&f);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetGraphicsMode(GM_ADVANCED);
    const XFORM quarter{0, 1, -1, 0, 40, 10}; // 90 degrees: the text runs down
    c.dc.SetWorldTransform(&quarter);
    c.dc.TextOut(0, 0, kBiser);
    const CRect box = c.Box(kBlack);
    EXPECT_GT(box.Height(), box.Width());
    EXPECT_LE(box.right, 41);
}

TEST(DcText, Utf16ToUtf8KeepsPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(platform::Utf16ToUtf8(u"Жa"), "Жa");
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(u"\U0001F600")), "\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(platform::Utf16ToUtf8(lone), "\xEF\xBF\xBDx");
}
