// Collage files: the reader, the records the layers write, the render loop, image layers (placement, mixing,
// rotation, colour steps, pictures looked for beside the collage) and text layers (raster, rotation, shadow,
// gradient, position).

#include "imaging/tests/CollageFixtures.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/dc/DC.h"
#include "platform/imagekit/Limits.h"
#include "platform/testing/PeakMemory.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <set>

using namespace imaging_test;

namespace {

// White is the default fill because the tests recognise an untouched pixel by it. The pictures
// painted with Distinct carry 77 in blue, so they cannot be mistaken for it.
CImage Canvas(int width, int height, COLORREF fill = kWhite) {
    bool ok = false;
    CImage canvas(width, height, &ok, fill);
    return canvas;
}

// A picture whose every pixel differs: (x, y from the top) gives RGB(10 x + 1, 10 y + 1, 77).
COLORREF Distinct(int x, int y) {
    // Column and row can be read back from a pixel: up to coordinate 25 both values fit a byte (10
    // * 25 + 1 = 251). The pixel at (3, 2), for instance, is RGB(31, 21, 77).
    return RGB(10 * x + 1, 10 * y + 1, 77);
}

// Returns the full path, for tests that name the picture directly. Layers that give a bare file
// name need the picture folder set, or a collage file lying in the same folder.
std::string SavePicture(const TempFolder& folder, const std::string& name, int width, int height,
                        const std::function<COLORREF(int, int)>& colour = Distinct) {
    CImage picture = Painted(width, height, colour);
    const std::string path = folder / name;
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a string does not allow.
    EXPECT_TRUE(picture.SaveAs(path));
    return path;
}

// Takes the bytes before scrambling, so a test can alter a field at a known offset and parse the
// result without a file. The vector is passed by value because the stream needs a writable pointer
// and the caller's bytes must stay as they are.
bool Parse(std::vector<BYTE> plain, CCollageBase& collage) {
    CMemoryStream stream(plain.data(), static_cast<uint32_t>(plain.size()));
    return collage.ParseCollage(stream);
}

// The height of 20 is relied on elsewhere: the damaged-font test looks for that byte in the
// written record, and the raster limit test counts on twenty such lines being taller than 300
// pixels.
void UseTestFont(CLayerText& layer) {
    layer.m_font.lfHeight = 20;
    std::strcpy(layer.m_font.lfFaceName, "Arial");
}

// The pixels the layer touches drawn alone onto the canvas of a collage of the fixtures' head, as the collage
// draws each of its layers, its pictures looked for in the folder.
int64_t RenderedWork(CLayer& layer, const TempFolder& folder, int64_t bound) {
    // Text layers have no pictures to look for. The check is also what makes the downcast valid,
    // since static_cast does not test the type.
    if (layer.IsImage()) {
        static_cast<CLayerImage&>(layer).SetPictureFolder(folder.Path());
    }
    const CollageHead head;
    CImage canvas = Canvas(head.width, head.height, head.background);
    // The bound has to be in place before Render, which counts the work against it. A failed
    // rendering gives -1, so a caller that asserts work above 0 catches failure and missing counts
    // alike.
    layer.SetWorkBound(bound);
    CString error;
    return layer.Render(canvas, error, nullptr, "c") ? layer.GetWork() : -1;
}

// POINT has no ordering of its own, so the points become pairs. Comparing sets ignores the order
// in which points were produced and any pixel listed twice.
std::set<std::pair<LONG, LONG>> AsSet(const CTextPoints& points) {
    std::set<std::pair<LONG, LONG>> set;
    for (const POINT& p : points) {
        set.insert({p.x, p.y});
    }
    return set;
}

} // namespace

TEST(CollageFile, HeadAndLayerRecordsAreCheckedAsRead) {
    CLayerText text("Hi");
    UseTestFont(text);
    CLayerImage image("");
    image.m_path = "p.bmp";
    struct Case {
        const char* name;
        std::vector<BYTE> plain;
        bool ok;
    };
    const auto head = [](auto change) {
        CollageHead h;
        change(h);
        return h;
    };
    // Behind its text a text record has 110 more bytes, beginning with the font. Keeping 30 of
    // them ends the stream partway through the font, after the head, base record and text have
    // been read in full.
    std::vector<BYTE> cutFont = CollagePlainBytes({}, {&text});
    cutFont.resize(cutFont.size() - 110 + 30);
    // Five bytes behind the last counted record must not matter: the count in the head says where
    // the layers end, not the end of the stream.
    std::vector<BYTE> trailing = CollagePlainBytes({}, {&image, &text});
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
    const std::vector<Case> cases = {
        {"version 1", CollagePlainBytes(head([](CollageHead& h) { h.version = 1; }), {}), false},
        {"version 3", CollagePlainBytes(head([](CollageHead& h) { h.version = 3; }), {}), false},
        {"3 bytes", {2, 0, 0}, false},
        {"no layers", CollagePlainBytes({}, {}), true},
        {"cut inside the font", cutFont, false},
        {"trailing bytes", trailing, true},
        {"40000 pixels wide", CollagePlainBytes(head([](CollageHead& h) { h.width = 40000; }), {}), false},
        {"negative height", CollagePlainBytes(head([](CollageHead& h) { h.height = -5; }), {}), false},
        {"more layers counted than written", CollagePlainBytes(head([](CollageHead& h) { h.count = 1 << 30; }), {}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCollageBase collage;
        EXPECT_EQ(Parse(c.plain, collage), c.ok);
    }
    // Types just below and just above the two known ones. The bad type sits in the second record,
    // so the first is read successfully and the parse must still fail as a whole.
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        std::vector<BYTE> bytes = CollagePlainBytes(head([](CollageHead& h) { h.count = 2; }), {&text, &text});
        // Counting one record back from the end gives the start of the second one, where the type
        // is stored low byte first. Changing that byte alone turns the type into 0 or 3.
        bytes[bytes.size() - static_cast<size_t>(text.GetStreamSize())] = static_cast<BYTE>(type);
        CCollageBase collage;
        EXPECT_FALSE(Parse(bytes, collage));
    }
}

TEST(CollageFile, RecordsReadBackAndWriteTheSameBytes) {
    CLayerImage image;
    // Differing numbers, some of them negative, make a field that is read into the wrong member
    // show up as changed bytes when the record is written again.
    image.m_path = "C:\\pictures\\p.bmp";
    image.m_width = 5, image.m_height = 6, image.m_x = -7, image.m_y = 8, image.m_transparency = 9, image.m_angle = 10;
    image.m_hue = 11, image.m_saturation = -12, image.m_lightness = 13, image.m_swirl = 1, image.m_bathroomGlass = 1;
    image.m_contrast = 14, image.m_brightness = 15, image.m_rotationAngle = 16, image.m_rotationColor = 17;
    image.m_rotationMode = 1, image.m_crop = {1, 2, 3, 4}, image.m_filter = 2;
    CLayerText text("one\r\ntwo");
    UseTestFont(text);
    text.m_textColor = RGB(1, 2, 3), text.m_gradientColor = RGB(4, 5, 6), text.m_gradient = 1;
    text.m_shadowDepth = 3, text.m_shadowFade = 100, text.m_shadowColor = RGB(7, 8, 9);
    // The qualified call bypasses the override and gives the base record alone, 53 bytes. The
    // image adds its 17-character path, a terminator and 98 bytes; the text adds 8 characters
    // (each line break counts as two), a terminator and 110 bytes.
    EXPECT_EQ(CLayerText("").CLayer::GetStreamSize(), 53);
    EXPECT_EQ(image.GetStreamSize(), 53 + 17 + 1 + 98);
    EXPECT_EQ(text.GetStreamSize(), 53 + 8 + 1 + 110);

    std::vector<BYTE> plain = CollagePlainBytes({}, {&image, &text});
    // Reserved bytes in the file are skipped when read and written back as zeros.
    const size_t layersAt = plain.size() - static_cast<size_t>(image.GetStreamSize() + text.GetStreamSize());
    std::vector<BYTE> dirty = plain;
    // The last byte of the image's base record is a reserved one.
    dirty[layersAt + 53 - 1] = 0xEE;
    CCollageBase collage;
    ASSERT_TRUE(Parse(dirty, collage));
    // The records read as the parser reads them, type first, then written back.
    CMemoryStream records(dirty.data() + layersAt, static_cast<uint32_t>(dirty.size() - layersAt));
    CLayerImage imageBack;
    CLayerText textBack;
    for (CLayer* layer : std::initializer_list<CLayer*>{&imageBack, &textBack}) {
        int32_t type = 0;
        // Read expects the type to have been consumed already, because the caller needs it to
        // choose the class. Write puts the type out itself, so the two are not mirror images and
        // the caller must do this step.
        ASSERT_TRUE(records.ReadDword(type));
        EXPECT_EQ(type, layer->m_type);
        ASSERT_TRUE(layer->Read(records));
    }
    // Nothing left over means that both layers consumed exactly as many bytes as GetStreamSize
    // reports, which the parser needs to find the start of the next record.
    EXPECT_EQ(records.GetRemaining(), 0u);
    std::vector<BYTE> written(plain.size() - layersAt);
    CMemoryStream stream(written.data(), static_cast<uint32_t>(written.size()));
    ASSERT_TRUE(imageBack.Write(stream));
    ASSERT_TRUE(textBack.Write(stream));
    // Compared with the clean bytes, not the dirty ones, so the test also fails if the reserved
    // byte 0xEE survives the round trip.
    EXPECT_EQ(written, std::vector<BYTE>(plain.begin() + static_cast<std::ptrdiff_t>(layersAt), plain.end()));
    // Sixty bytes hold the 53-byte base record but not the path behind it, so Write runs out of
    // room in the middle of a record and has to report it.
    std::vector<BYTE> tooSmall(60);
    CMemoryStream small(tooSmall.data(), 60);
    EXPECT_FALSE(image.Write(small));
}

TEST(CollageFile, RendersThroughTheImageByPath) {
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "empty.clc", CollageFileBytes({}, {})));
    bool ok = false;
    const CImage empty(folder / "empty.clc", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(empty.GetTypeCode(), 10);
    EXPECT_EQ(empty.GetWidth(), 7);
    EXPECT_EQ(empty.GetHeight(), 5);
    EXPECT_EQ(DistinctColours(empty), std::set<COLORREF>{RGB(10, 20, 30)});

    // Two overlapping layers: the first of the file lies on top.
    SavePicture(folder, "red.bmp", 3, 3, [](int, int) { return RGB(255, 0, 0); });
    SavePicture(folder, "blue.bmp", 3, 3, [](int, int) { return RGB(0, 0, 255); });
    CLayerImage first, second;
    first.m_path = "red.bmp";
    // This folder does not exist here; the picture is found because its file name is also looked
    // for beside the collage.
    second.m_path = "C:\\elsewhere\\blue.bmp";
    second.m_x = 1;
    // Red covers columns 0 to 2 and blue columns 1 to 3. Pixel (1, 1) lies under both and shows
    // which is on top, column 3 is blue alone, and column 5 is left to the background.
    ASSERT_TRUE(WriteBytes(folder / "two.clc", CollageFileBytes({}, {&first, &second})));
    const CImage two(folder / "two.clc", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelTopDown(two, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(PixelTopDown(two, 3, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelTopDown(two, 5, 1), RGB(10, 20, 30));

    // The nested case names two.clc, which was written above and renders by itself. It must
    // therefore stay after that part: its failure then shows that a collage is not accepted as a
    // layer's picture, rather than that the file is absent.
    for (const char* name : {"v1.clc", "missing-picture.clc", "nested.clc"}) {
        SCOPED_TRACE(name);
        CLayerImage layer;
        layer.m_path = std::string(name) == "nested.clc" ? "two.clc" : "none.bmp";
        CollageHead head;
        head.version = std::string(name) == "v1.clc" ? 1 : 2;
        ASSERT_TRUE(WriteBytes(folder / name, CollageFileBytes(head, {&layer})));
        const CImage failed(folder / name, &ok);
        EXPECT_FALSE(ok);
    }
}

TEST(CollageImageLayer, MixColors) {
    struct Case {
        BYTE t;
        COLORREF expected;
    };
    // The first argument is the transparency of the first colour: 0 keeps it, 255 gives the
    // second. At 128 the red is (200 * 127 + 100 * 128) / 255 = 149.8, cut to 149, so the expected
    // values also pin down rounding towards zero.
    for (const Case& c : {Case{0, RGB(200, 0, 255)}, Case{255, RGB(100, 50, 0)}, Case{128, RGB(149, 25, 127)}}) {
        // The cast prints a number; a BYTE would be streamed as a character.
        EXPECT_EQ(MixColors(c.t, RGB(200, 0, 255), RGB(100, 50, 0)), c.expected) << int(c.t);
    }
}

TEST(CollageImageLayer, PlacesTheTopLeftOfThePictureAtItsPosition) {
    TempFolder folder;
    CLayerImage layer;
    layer.m_path = SavePicture(folder, "p.bmp", 6, 3);
    struct Case {
        int x, y;
    };
    // One position inside the canvas, one off its top left and one across its bottom right. At
    // (-2, -1) canvas pixel (0, 0) must show picture pixel (2, 1); at (8, 4) two columns and two
    // rows remain. The same layer renders all three, so nothing of an earlier rendering may linger
    // in it.
    for (const Case& c : {Case{3, 2}, Case{-2, -1}, Case{8, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        layer.m_x = c.x, layer.m_y = c.y, layer.m_width = 4;
        CImage canvas = Canvas(10, 6);
        CString error;
        ASSERT_TRUE(layer.Render(canvas, error, nullptr, "c"));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int u = x - c.x, v = y - c.y;
                // The width of 4 cuts the 6-pixel picture off instead of scaling it: columns 0 to
                // 3 appear with their own colours and the rest stays canvas.
                const bool drawn = u >= 0 && u < 4 && v >= 0 && v < 3;
                EXPECT_EQ(PixelTopDown(canvas, x, y), drawn ? Distinct(u, v) : kWhite) << x << "," << y;
            }
        }
    }
}

TEST(CollageImageLayer, GrowingRotationTurnsClockwise) {
    CImage picture = Painted(4, 3, Distinct);
    // The mask is given the picture's size and made opaque first, so any transparent pixel found
    // afterwards comes from the rotation.
    CTransparencyData mask;
    ASSERT_TRUE(mask.Resize(4, 3));
    mask.SetAllOpaque();
    RotateLayerPicture(picture, 90, 0, &mask);
    // A 4 x 3 picture turned by 90 degrees covers 3 x 4 pixels, and the raster is one larger each
    // way. Pixel (x, y) moves to (2 - y, x), so (3, 0) lands on (2, 3).
    ASSERT_EQ(picture.GetWidth(), 4);
    ASSERT_EQ(picture.GetHeight(), 5);
    // Top-left to the top-right of the covered part, top-right to its bottom-right, bottom-left to its top-left.
    EXPECT_EQ(PixelTopDown(picture, 2, 0), Distinct(0, 0));
    EXPECT_EQ(PixelTopDown(picture, 2, 3), Distinct(3, 0));
    EXPECT_EQ(PixelTopDown(picture, 0, 0), Distinct(0, 2));
    for (int y = 0; y < 5; ++y) {
        // Column 3 is the spare one. It is checked down to row 4, beyond the original three rows,
        // so the mask must have grown along with the picture.
        EXPECT_TRUE(mask.IsTransparent(3, y));
    }
    // A quarter turn back and three quarters forward must agree pixel for pixel, so negative
    // angles need no separate expected picture.
    CImage negative = Painted(5, 4, Distinct), positive = Painted(5, 4, Distinct);
    RotateLayerPicture(negative, -90, 0, nullptr);
    RotateLayerPicture(positive, 270, 0, nullptr);
    ASSERT_EQ(negative.GetWidth(), positive.GetWidth());
    ASSERT_EQ(negative.GetHeight(), positive.GetHeight());
    for (int y = 0; y < positive.GetHeight(); ++y) {
        for (int x = 0; x < positive.GetWidth(); ++x) {
            EXPECT_EQ(PixelTopDown(negative, x, y), PixelTopDown(positive, x, y));
        }
    }
}

TEST(CollageImageLayer, UncoveredCornersOfARotationLeaveTheCanvas) {
    TempFolder folder;
    for (BYTE mode : {0, 1}) {
        CLayerImage layer;
        layer.m_path = SavePicture(folder, "red.bmp", 11, 11, [](int, int) { return RGB(255, 0, 0); });
        layer.m_rotationAngle = 45;
        layer.m_rotationMode = mode;
        CImage canvas = Canvas(20, 20);
        CString error;
        ASSERT_TRUE(layer.Render(canvas, error, nullptr, "c"));
        EXPECT_EQ(PixelTopDown(canvas, 0, 0), kWhite) << int(mode);
        // An 11-pixel square turned by 45 degrees becomes a diamond reaching about 7.8 pixels from
        // its centre. Pixel (5, 5) is inside it whether the raster grew to about 16 pixels or
        // stayed at 11, while the corner (0, 0) is outside in both.
        EXPECT_EQ(PixelTopDown(canvas, 5, 5), RGB(255, 0, 0)) << int(mode);
        // No black from the rotation's empty raster shows anywhere.
        EXPECT_EQ(DistinctColours(canvas).count(RGB(0, 0, 0)), 0u) << int(mode);
    }
}

namespace {

// The layer drawn as a collage draws it, at the top left of a canvas larger than its picture: the picture's
// pixels, and the canvas's own colour right of and below them.
constexpr COLORREF kCanvasColour = RGB(0, 0, 254);

// The canvas colour is neither white nor black nor any colour of Distinct, so it marks where the
// picture ends even after the colour steps have turned the picture all white or all black.
CImage Rendered(CLayerImage& layer) {
    CImage canvas = Canvas(16, 16, kCanvasColour);
    CString error;
    EXPECT_TRUE(layer.Render(canvas, error, nullptr, "c")) << error;
    return canvas;
}

// Checks the last column and row of the picture and one pixel just beyond each. Both sizes must
// stay below the canvas's 16, since those outer pixels are read too, and the picture must not
// contain the canvas colour itself.
void ExpectPictureSize(const CImage& canvas, int width, int height) {
    for (int y = 0; y < height; ++y)
        EXPECT_NE(PixelTopDown(canvas, width - 1, y), kCanvasColour) << y;
    for (int x = 0; x < width; ++x)
        EXPECT_NE(PixelTopDown(canvas, x, height - 1), kCanvasColour) << x;
    EXPECT_EQ(PixelTopDown(canvas, width, 0), kCanvasColour);
    EXPECT_EQ(PixelTopDown(canvas, 0, height), kCanvasColour);
}

} // namespace

TEST(CollageImageLayer, ColourStepsWorkOnThePreparedPicture) {
    TempFolder folder;
    const std::string path = SavePicture(folder, "p.bmp", 6, 4);
    struct Case {
        const char* name;
        int lightness;
        RECT crop;
        int width, height;
        bool white;
    };
    // An all-zero crop means the whole picture. In the last case the right and bottom edges are
    // exclusive, so {1, 1, 4, 3} leaves 4 - 1 = 3 columns and 3 - 1 = 2 rows.
    for (const Case& c : {Case{"untouched", 0, {0, 0, 0, 0}, 6, 4, false}, Case{"white", 50, {0, 0, 0, 0}, 6, 4, true},
                          Case{"cropped white", 50, {1, 1, 4, 3}, 3, 2, true}}) {
        SCOPED_TRACE(c.name);
        CLayerImage layer;
        layer.m_path = path;
        layer.m_lightness = c.lightness;
        layer.m_crop = c.crop;
        const CImage picture = Rendered(layer);
        ExpectPictureSize(picture, c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(PixelTopDown(picture, x, y), c.white ? kWhite : Distinct(x, y));
            }
        }
    }
}

// The colour values come from the file unchecked: the largest either way act as the strongest adjustment
// (lightness and brightness all white or all black), and none of them overflows (the sanitizer build checks).
TEST(CollageImageLayer, ColourValuesAtTheEndsOfTheirRangeActAsTheStrongest) {
    TempFolder folder;
    const std::string path = SavePicture(folder, "p.bmp", 5, 3);
    constexpr int kMost = INT32_MAX, kLeast = INT32_MIN;
    struct Case {
        const char* name;
        int hue, saturation, lightness, brightness, contrast;
        std::optional<COLORREF> every; // the colour of every pixel, when one
    };
    for (const Case& c :
         {Case{"lightness most", 0, 0, kMost, 0, 0, kWhite}, Case{"lightness least", 0, 0, kLeast, 0, 0, kBlack},
          Case{"brightness most", 0, 0, 0, kMost, 0, kWhite}, Case{"brightness least", 0, 0, 0, kLeast, 0, kBlack},
          Case{"hue and contrast most", kMost, 0, 0, 0, kMost, std::nullopt},
          Case{"hue and contrast least", kLeast, 0, 0, 0, kLeast, std::nullopt},
          Case{"all most", kMost, kMost, kMost, kMost, kMost, kWhite}}) {
        SCOPED_TRACE(c.name);
        CLayerImage layer;
        layer.m_path = path;
        layer.m_hue = c.hue;
        layer.m_saturation = c.saturation;
        layer.m_lightness = c.lightness;
        layer.m_brightness = c.brightness;
        layer.m_contrast = c.contrast;
        const CImage picture = Rendered(layer);
        ExpectPictureSize(picture, 5, 3);
        // For hue and contrast at their ends no single colour is expected. Those cases check that
        // the layer renders and that the picture keeps its size.
        if (c.every) {
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    EXPECT_EQ(PixelTopDown(picture, x, y), *c.every) << x << "," << y;
                }
            }
        }
    }
}

TEST(CollageImageLayer, PicturesThatCannotBeUsedFailWithTheirPath) {
    TempFolder folder;
    SavePicture(folder, "p.bmp", 2, 2);
    ASSERT_TRUE(WriteBytes(folder / "c.clc", CollageFileBytes({}, {})));
    ASSERT_TRUE(WriteBytes(folder / "junk.bmp", {1, 2, 3}));
    struct Case {
        std::string path;
        std::string error;
    };
    const std::string missing = folder / "none.bmp";
    // The collage is well formed but refused as a picture, and the junk file exists but cannot be
    // read; both count as failed loads, not as missing files. The Windows path counts as missing
    // although the folder holds a p.bmp, because no picture folder has been set. In the expected
    // texts / binds before +, so the path is joined first.
    for (const Case& c : {Case{missing, "There is not the image file\n" + missing},
                          Case{folder / "c.clc", "Failed to load the image file\n" + folder / "c.clc"},
                          Case{folder / "junk.bmp", "Failed to load the image file\n" + folder / "junk.bmp"},
                          Case{"C:\\x\\p.bmp", "There is not the image file\nC:\\x\\p.bmp"}}) {
        SCOPED_TRACE(c.path);
        CLayerImage layer;
        layer.m_path = c.path;
        CImage canvas = Canvas(3, 3);
        CString error;
        EXPECT_FALSE(layer.Render(canvas, error, nullptr, "c"));
        EXPECT_EQ(error, c.error);
    }
    // With the collage's folder to look in, the Windows path is found by its name.
    CLayerImage layer;
    layer.m_path = "C:\\x\\p.bmp";
    layer.SetPictureFolder(folder.Path());
    CImage canvas = Canvas(3, 3);
    CString error;
    EXPECT_TRUE(layer.Render(canvas, error, nullptr, "c"));
    // The pixel shows that p.bmp itself was drawn, not merely that Render reported success.
    EXPECT_EQ(PixelTopDown(canvas, 1, 1), Distinct(1, 1));
}

TEST(CollageTextLayer, EmptyTextDrawsNothing) {
    // Text made of nothing but line breaks has no lines to draw, just like the empty string. Both
    // must count as a success, or an empty text layer would make its whole collage fail.
    for (const char* text : {"", "\r\n\n"}) {
        CLayerText layer(text);
        UseTestFont(layer);
        CImage canvas = Canvas(20, 20);
        CString error;
        EXPECT_TRUE(layer.Render(canvas, error, nullptr, "c"));
        EXPECT_EQ(DistinctColours(canvas), std::set<COLORREF>{kWhite});
    }
}

TEST(CollageTextLayer, LinesAreOneLineHeightApart) {
    CLayerText layer("");
    UseTestFont(layer);
    CTextPoints one, two;
    ASSERT_TRUE(RasteriseText("Ab", layer.m_font, 0, POINT{0, 0}, one, nullptr, ""));
    // Three line breaks stand between the two words, yet the second is expected one line height
    // below the first: empty lines are dropped and take up no height.
    ASSERT_TRUE(RasteriseText("Ab\r\n\r\n\nAb", layer.m_font, 0, POINT{0, 0}, two, nullptr, ""));
    ASSERT_FALSE(one.empty());
    CScreenDC screen;
    CFont font;
    LOGFONT aliased = layer.m_font;
    // The raster is made of points that are either set or not, so the line is measured with the
    // font in its form without smoothing.
    aliased.lfQuality = NONANTIALIASED_QUALITY;
    ASSERT_TRUE(font.CreateFontIndirect(&aliased));
    screen.SelectObject(&font);
    const CSize size = MeasureTextLines(screen, {"Ab"});
    ASSERT_GT(size.cy, 0);
    std::set<std::pair<LONG, LONG>> expected = AsSet(one);
    // The expected raster is built from the single line: its own points plus the same points moved
    // down by the measured height.
    for (const POINT& p : one) {
        expected.insert({p.x, p.y + size.cy});
    }
    EXPECT_EQ(AsSet(two), expected);
}

TEST(CollageTextLayer, ThePositionMovesTheRasterAndAgainTheCanvasPlacement) {
    CLayerText layer("Hi");
    UseTestFont(layer);
    CTextPoints at0, moved;
    ASSERT_TRUE(RasteriseText(layer.m_text, layer.m_font, 0, POINT{0, 0}, at0, nullptr, ""));
    ASSERT_TRUE(RasteriseText(layer.m_text, layer.m_font, 0, POINT{10, 5}, moved, nullptr, ""));
    ASSERT_EQ(at0.size(), moved.size());
    // Comparing by index needs both rasters to list their pixels in the same order, so the
    // position may shift the points but not reorder them.
    for (size_t i = 0; i < at0.size(); ++i) {
        EXPECT_EQ(moved[i].x, at0[i].x + 10);
        EXPECT_EQ(moved[i].y, at0[i].y + 5);
    }
    // At (10, 5) the raster's top-left pixel lands on column 20, row 10; plain, shadowed and gradient text alike.
    for (const char* look : {"plain", "shadow", "gradient"}) {
        SCOPED_TRACE(look);
        CLayerText placed(layer.m_text);
        UseTestFont(placed);
        placed.m_x = 10, placed.m_y = 5;
        if (std::string(look) == "shadow") {
            placed.m_shadowDepth = 1, placed.m_shadowColor = RGB(0, 0, 255);
        } else if (std::string(look) == "gradient") {
            // The gradient ends in black, the colour the plain text is expected in, so one check
            // of the text's pixels serves all three looks.
            placed.m_gradient = 1, placed.m_gradientColor = RGB(0, 0, 0);
        }
        CImage canvas = Canvas(100, 80);
        CString error;
        ASSERT_TRUE(placed.Render(canvas, error, nullptr, "c"));
        for (const POINT& p : at0) {
            EXPECT_EQ(PixelTopDown(canvas, p.x + 20, p.y + 10), RGB(0, 0, 0)) << p.x << "," << p.y;
        }
        // Canvas pixel p + (10, 5) is where the text would lie if the position were added once.
        // With the full shift of (20, 10), raster pixel p - (10, 5) paints it, and p - (11, 6)
        // does so through its shadow one pixel to the lower right. Those pixels are left out of
        // the check.
        std::set<std::pair<LONG, LONG>> lit = AsSet(at0);
        for (const POINT& p : at0) {
            // Where the text is once shifted and no lit raster pixel lands twice shifted, the canvas stays white.
            if (lit.count({p.x - 10, p.y - 5}) == 0 && lit.count({p.x - 11, p.y - 6}) == 0) {
                EXPECT_EQ(PixelTopDown(canvas, p.x + 10, p.y + 5), kWhite) << p.x << "," << p.y;
            }
        }
    }
}

// A position near the int's end puts the text far beyond the canvas, plain, shadowed or in a gradient: nothing of
// it wraps round onto the canvas.
TEST(CollageTextLayer, APositionAtTheIntsEndDrawsNothing) {
    // Five below the largest int, the first pixels of the text still fit and later ones would pass
    // the end; at the end itself any offset would. The position also enters twice, once in the
    // raster and once in the placement, so both sums must withstand it.
    for (const POINT position : {POINT{INT32_MAX - 5, 0}, POINT{0, INT32_MAX - 5}, POINT{INT32_MAX, INT32_MAX}}) {
        for (const char* look : {"plain", "shadow", "gradient"}) {
            SCOPED_TRACE(::testing::Message() << position.x << "," << position.y << " " << look);
            CLayerText placed("WW\r\nWW");
            UseTestFont(placed);
            placed.m_x = position.x, placed.m_y = position.y;
            if (std::string(look) == "shadow") {
                // A shadow of 40 passes pushes the coordinates further still, and the small fade
                // keeps those passes visible, so a wrapped one would show on the canvas.
                placed.m_shadowDepth = 40, placed.m_shadowFade = 1;
            } else if (std::string(look) == "gradient") {
                placed.m_gradient = 1, placed.m_gradientColor = RGB(0, 0, 255);
            }
            CImage canvas = Canvas(100, 80);
            CString error;
            ASSERT_TRUE(placed.Render(canvas, error, nullptr, "c"));
            EXPECT_EQ(DistinctColours(canvas), std::set<COLORREF>{kWhite});
        }
    }
}

TEST(CollageTextLayer, RotationTurnsPointsClockwise) {
    // A horizontal line with a mark under its right end: at 90 degrees the line stands and the mark lies beside
    // its lower end.
    CTextPoints line;
    for (int x = 0; x < 10; ++x) {
        line.push_back(POINT{x, 0});
    }
    line.push_back(POINT{9, 1});
    CTextPoints turned = line;
    // The size is the extent of the unrotated text: ten columns and two rows.
    RotateTextPoints(90, CSize(10, 2), turned, nullptr, "");
    ASSERT_EQ(turned.size(), 11u);
    std::map<LONG, std::vector<LONG>> byColumn;
    for (const POINT& p : turned) {
        byColumn[p.x].push_back(p.y);
    }
    // The line collapses into one column of ten points and the mark stands alone in the other. The
    // counts tell them apart, so the test does not depend on which column is the left one.
    ASSERT_EQ(byColumn.size(), 2u);
    const auto& stem = byColumn.begin()->second.size() == 10 ? byColumn.begin()->second : byColumn.rbegin()->second;
    const auto& mark = byColumn.begin()->second.size() == 1 ? byColumn.begin()->second : byColumn.rbegin()->second;
    ASSERT_EQ(mark.size(), 1u);
    // Clockwise, the right end of the line becomes its lower end, and the mark must follow it
    // there. A turn the other way would put the mark at the top.
    EXPECT_EQ(mark[0], *std::max_element(stem.begin(), stem.end()));

    CTextPoints negative = line, positive = line;
    RotateTextPoints(-90, CSize(10, 2), negative, nullptr, "");
    RotateTextPoints(270, CSize(10, 2), positive, nullptr, "");
    EXPECT_EQ(AsSet(negative), AsSet(positive));
}

TEST(CollageTextLayer, ShadowPassesFadeAndStopAtFullTransparency) {
    struct Case {
        const char* name;
        BYTE t;
        int depth;
        BYTE fade;
        std::vector<std::pair<POINT, int>> grey; // canvas pixel and its grey level (white canvas, black paint)
    };
    const std::vector<Case> cases = {
        {"depth 3, fade 128", 0, 3, 128, {{{0, 0}, 0}, {{1, 1}, 42}, {{2, 2}, 84}, {{3, 3}, 126}, {{4, 4}, 255}}},
        {"no shadow", 0, 0, 128, {{{0, 0}, 0}, {{1, 1}, 255}}},
        {"negative depth", 0, -1, 128, {{{0, 0}, 0}, {{1, 1}, 255}}},
        {"stops at 255", 200, 2, 200, {{{0, 0}, 200}, {{1, 1}, 255}, {{2, 2}, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerText layer("x");
        UseTestFont(layer);
        layer.m_transparency = c.t;
        layer.m_shadowDepth = c.depth;
        layer.m_shadowFade = c.fade;
        CImage canvas = Canvas(6, 6);
        // The point is handed over directly instead of coming from a raster, so the result does
        // not depend on the font.
        ASSERT_TRUE(layer.PaintEffects({POINT{0, 0}}, canvas, nullptr, "c"));
        for (const auto& [p, grey] : c.grey) {
            EXPECT_EQ(PixelTopDown(canvas, p.x, p.y), RGB(grey, grey, grey)) << p.x << "," << p.y;
        }
    }
    // The shadow of (0, 0) would fall on (1, 1), which is text itself, so that point adds nothing
    // to the outline and two remain.
    EXPECT_EQ(BuildShadowOutline({POINT{0, 0}, POINT{1, 1}, POINT{5, 0}}).size(), 2u);

    // A depth of billions with no fade: passes that cannot reach the canvas cost nothing. Points left of and above
    // the canvas are never painted; one below-left of it reaches the canvas in a few passes.
    for (const POINT start : {POINT{-1000000, -1000000}, POINT{-3, 1}}) {
        CLayerText far("x");
        far.m_shadowDepth = INT32_MAX;
        far.m_shadowFade = 0;
        CImage canvas = Canvas(6, 6);
        ASSERT_TRUE(far.PaintEffects({start}, canvas, nullptr, "c"));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The outline point (start + (1, 1)) at passes k = 0, 1, ...
                const bool shadow = start.x > 0 || (x - (start.x + 1) == y - (start.y + 1) && x >= 0);
                EXPECT_EQ(PixelTopDown(canvas, x, y), start.y > 0 && shadow ? RGB(0, 0, 0) : kWhite) << x << "," << y;
            }
        }
    }
}

TEST(CollageTextLayer, GradientRunsFromTheTextColourToTheGradientColour) {
    // Running the same points at two positions shows that the gradient is measured along the text
    // itself, not from the canvas's left edge.
    for (int px : {0, 30}) {
        SCOPED_TRACE(px);
        CLayerText layer("x");
        UseTestFont(layer);
        layer.m_textColor = RGB(255, 0, 0);
        layer.m_gradientColor = RGB(0, 0, 255);
        layer.m_gradient = 1;
        layer.m_x = px;
        CTextPoints points;
        for (int x = 0; x <= 10; ++x) {
            points.push_back(POINT{x + px, 0});
        }
        CImage canvas = Canvas(80, 2);
        ASSERT_TRUE(layer.PaintEffects(points, canvas, nullptr, "c"));
        // The points carry the position once; the canvas placement adds it again.
        EXPECT_EQ(PixelTopDown(canvas, 2 * px, 0), RGB(255, 0, 0));
        // Halfway along, 5 * 255 / 10 is cut to 127, so red is 255 * 128 / 255 = 128 and blue is
        // 127.
        EXPECT_EQ(PixelTopDown(canvas, 2 * px + 5, 0), RGB(128, 0, 127));
        EXPECT_EQ(PixelTopDown(canvas, 2 * px + 10, 0), RGB(0, 0, 255));
    }
}


TEST(CollageTextLayer, ADamagedFontHeightFailsTheLoadInsteadOfTheProgram) {
    TempFolder folder;
    CLayerText text("Hi");
    UseTestFont(text);
    const std::vector<BYTE> plain = CollagePlainBytes({}, {&text});
    // The font record starts after the base record and the text with its terminator; its height comes first.
    const size_t height = plain.size() - static_cast<size_t>(text.GetStreamSize()) + 53 + text.m_text.size() + 1;
    // Guards the offset worked out above, and shows that the height is stored low byte first,
    // which the byte positions in the cases depend on.
    ASSERT_EQ(plain[height], 20);
    struct Case {
        const char* name;
        size_t at;
        BYTE value;
    };
    // Replacing one byte of the height 20 gives 0x00120014 = 1179668, 0x80000014 = -2147483628,
    // 0x7F000014 = 2130706452 and 0x9C14 = 39956.
    for (const Case& c : {Case{"a million pixels", height + 2, 0x12}, Case{"minus two billion", height + 3, 0x80},
                          Case{"two billion", height + 3, 0x7F}, Case{"forty thousand", height + 1, 0x9C}}) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> damaged = plain;
        damaged[c.at] = c.value;
        // The damage is done before scrambling, so the reader gets back exactly the changed byte.
        ScrambleBytes(damaged.data(), damaged.size());
        ASSERT_TRUE(WriteBytes(folder / "damaged.clc", damaged));
        // Starts as true, so the test also fails if the constructor leaves the flag alone.
        bool ok = true;
        const CImage picture(folder / "damaged.clc", &ok);
        EXPECT_FALSE(ok);
    }
    // The same text in its own height still renders.
    std::vector<BYTE> whole = plain;
    ScrambleBytes(whole.data(), whole.size());
    ASSERT_TRUE(WriteBytes(folder / "whole.clc", whole));
    bool ok = false;
    const CImage picture(folder / "whole.clc", &ok);
    EXPECT_TRUE(ok);
}

TEST(CollageTextLayer, RastersLargerThanAnyPictureAreRefused) {
    const auto limits = platform::InstallLimits(platform::Limits{300, 300 * 300});
    CLayerText layer("");
    UseTestFont(layer);
    CTextPoints points;
    // Twenty lines of a 20-pixel font are taller than any picture may be; one is not.
    CString tall;
    // Twenty lines of 20 pixels come to about 400, above the side limit of 300, although each line
    // would fit by itself.
    for (int i = 0; i < 20; ++i) {
        tall += "Ab\r\n";
    }
    EXPECT_FALSE(RasteriseText(tall, layer.m_font, 0, POINT{0, 0}, points, nullptr, ""));
    EXPECT_TRUE(RasteriseText("Ab", layer.m_font, 0, POINT{0, 0}, points, nullptr, ""));
    EXPECT_FALSE(points.empty());
    LOGFONT huge = layer.m_font;
    // One pixel above the side limit, so the height alone must be enough to refuse the text.
    huge.lfHeight = 301;
    EXPECT_FALSE(RasteriseText("Ab", huge, 0, POINT{0, 0}, points, nullptr, ""));
    // A mask of 1 x 300 pixels is allowed, one of 2 x 300 not.
    CTransparencyData mask;
    EXPECT_TRUE(mask.Resize(1, 300));
    // This asks for 90000 rows, far above the side limit, and for twice the allowed number of
    // pixels.
    EXPECT_FALSE(mask.Resize(2, 300 * 300));
    // The mask held a buffer from the successful Resize before; a refused one must not leave that
    // behind with a size that no longer applies.
    EXPECT_FALSE(mask.HasBuffer());
}

TEST(CollageImageLayer, ManyLayersHoldOnePictureAtATime) {
    using namespace platform::testing;
    if (!kPeakMemoryIsMeaningful) {
        GTEST_SKIP() << "the sanitizer keeps freed memory aside";
    }
    TempFolder folder;
    constexpr int kWidth = 500, kHeight = 300, kLayers = 40;
    SavePicture(folder, "p.bmp", kWidth, kHeight, [](int x, int y) { return RGB(x & 0xFF, y & 0xFF, 9); });
    // This vector owns the layers, while records holds plain pointers to them, so it has to live
    // until the file has been written.
    std::vector<std::unique_ptr<CLayerImage>> layers;
    std::vector<const CLayer*> records;
    for (int i = 0; i < kLayers; ++i) {
        auto layer = std::make_unique<CLayerImage>();
        layer->m_path = "p.bmp";
        layer->m_width = kWidth, layer->m_height = kHeight;
        layer->m_x = i;
        // The pointer is taken before the move, after which the local unique_ptr is null. The
        // layer itself does not move in memory, so the pointer stays valid.
        records.push_back(layer.get());
        layers.push_back(std::move(layer));
    }
    CollageHead head;
    head.width = kWidth, head.height = kHeight;
    ASSERT_TRUE(WriteBytes(folder / "many.clc", CollageFileBytes(head, records)));
    // The reset comes after the picture and the file have been made, so that their own memory does
    // not count in the peak.
    if (!ResetPeakMemory() || PeakMemory() < 0) {
        GTEST_SKIP() << "no resettable peak memory figure";
    }
    const int64_t before = PeakMemory();
    bool ok = false;
    const CImage collage(folder / "many.clc", &ok);
    const int64_t peak = PeakMemory() - before;
    ASSERT_TRUE(ok);
    EXPECT_EQ(collage.GetWidth(), kWidth);
    EXPECT_EQ(collage.GetHeight(), kHeight);
    // Each layer's picture (3 bytes a pixel) and mask (1 byte) would stay: 40 layers would take 53 results.
    const int64_t result = int64_t{kWidth} * kHeight * 3;
    EXPECT_LT(peak, 12 * result) << "peak " << peak << " bytes for a result of " << result;
}

// All the layers of a collage together may touch as many pixels as the largest picture has; each layer alone, and
// as many as fit, still render.
TEST(CollageFile, TheLayersTogetherMayTouchNoMorePixelsThanThePictureBound) {
    TempFolder folder;
    SavePicture(folder, "p.bmp", 30, 30);
    CLayerImage image;
    image.m_path = "p.bmp";
    CLayerText text("Ab");
    UseTestFont(text);
    text.m_shadowDepth = 3;
    text.m_shadowFade = 30;
    text.m_angle = 20;
    constexpr int64_t kBound = 300 * 300;
    const auto limits = platform::InstallLimits(platform::Limits{300, kBound});
    for (CLayer* layer : std::initializer_list<CLayer*>{&image, &text}) {
        SCOPED_TRACE(layer->IsText() ? "text layers" : "image layers");
        // What one layer touches, rendered alone.
        ASSERT_TRUE(WriteBytes(folder / "one.clc", CollageFileBytes({}, {layer})));
        bool rendered = false;
        const CImage one(folder / "one.clc", &rendered);
        ASSERT_TRUE(rendered);
        const int64_t work = RenderedWork(*layer, folder, kBound);
        ASSERT_GT(work, 0);
        // Rounded down, so this many layers stay within the bound and one more exceeds it. With a
        // work of 1000, for example, 90 layers use exactly 90000 and still render, while 91 would
        // need 91000.
        const int64_t fit = kBound / work;
        ASSERT_GE(fit, 4);
        for (const auto& [count, renders] : {std::pair{fit, true}, std::pair{fit + 1, false},
                                             std::pair{4 * fit, false}}) {
            SCOPED_TRACE(count);
            // The same layer is written again and again, so the records are identical and each
            // should cost the same work.
            const std::vector<const CLayer*> records(static_cast<size_t>(count), layer);
            ASSERT_TRUE(WriteBytes(folder / "many.clc", CollageFileBytes({}, records)));
            // Set to the opposite of the expected result, so a constructor that never writes the
            // flag cannot pass.
            bool ok = !renders;
            const CImage collage(folder / "many.clc", &ok);
            EXPECT_EQ(ok, renders);
        }
    }
}

// What the layers ask for (their pictures' sizes, their texts' rasters) is known before any of them is drawn: a
// file asking for more than the bound is refused before its canvas is made, and no layer asks for more than its
// rendering counts, so whatever renders within the bound still does.
TEST(CollageFile, WhatTheLayersAskForIsRefusedBeforeAnythingIsDrawn) {
    TempFolder folder;
    SavePicture(folder, "p.bmp", 30, 20);
    CLayerImage image;
    image.m_path = "p.bmp";
    image.m_rotationAngle = 30;
    image.m_crop = {2, 2, 12, 9};
    CLayerText text("Ab\r\ncd");
    UseTestFont(text);
    text.m_angle = 20;
    text.m_shadowDepth = 3;
    constexpr int64_t kBound = 300 * 300;
    const auto limits = platform::InstallLimits(platform::Limits{300, kBound});
    for (CLayer* layer : std::initializer_list<CLayer*>{&image, &text}) {
        SCOPED_TRACE(layer->IsText() ? "text layers" : "image layers");
        ASSERT_TRUE(WriteBytes(folder / "one.clc", CollageFileBytes({}, {layer})));
        // The collage is rendered directly instead of through the image constructor, so that the
        // canvas can be examined after a refusal.
        CCollageBase one;
        CImage canvas;
        ASSERT_TRUE(one.RenderCollage(canvas, folder / "one.clc"));
        // This runs before EstimateWork because it also gives the image layer the folder in which
        // its bare file name is found.
        const int64_t work = RenderedWork(*layer, folder, kBound);
        const int64_t asked = layer->EstimateWork();
        EXPECT_GT(asked, 0);
        // An estimate above the real work would refuse collages that fit within the bound.
        EXPECT_LE(asked, work);
        if (layer->IsImage()) {
            EXPECT_EQ(asked, 30 * 20); // the picture as its file holds it, before the crop
        }
        // One layer more than the bound has room for. The image asks for 600 pixels, so 90000 /
        // 600 + 1 = 151 layers ask for 90600.
        const std::vector<const CLayer*> records(static_cast<size_t>(kBound / asked + 1), layer);
        ASSERT_TRUE(WriteBytes(folder / "many.clc", CollageFileBytes({}, records)));
        CCollageBase many;
        CImage refused;
        EXPECT_FALSE(many.RenderCollage(refused, folder / "many.clc"));
        // A canvas that was never made shows that the refusal came from the estimates; a failure
        // halfway through the drawing would have left one behind.
        EXPECT_FALSE(refused.IsValid());
    }
}
