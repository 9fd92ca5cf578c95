// Images made from other images: joined, cropped, scaled, tiled and mirrored.

#include "foundation/Numbers.h"
#include "imaging/Image.h"
#include "imaging/Resample.h"
#include "platform/dc/Surface.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>

namespace {

// The pixels of an image as the resampler takes them: top line first, blue, green, red.
bool ToRgbBuffer(const CImage& image, RgbBuffer& buffer) {
    if (!AllocRgbBuffer(image.GetWidth(), image.GetHeight(), buffer)) {
        return false;
    }
    for (int y = 0; y < buffer.height; ++y) {
        BYTE* p = buffer.Row(y);
        // GetPixelRGB counts rows from the bottom line while the buffer starts at the top, so with
        // a height of 4 buffer row 0 reads row 3.
        const int row = buffer.height - 1 - y;
        for (int x = 0; x < buffer.width; ++x, p += 3) {
            if (!image.GetPixelRGB(x, row, p[2], p[1], p[0])) {
                return false;
            }
        }
    }
    return true;
}

// The raster of a 24-bit image without colour table, top line first; no rows for any other kind.
RgbRows PlainRows(const CImage& image) {
    BYTE* bits = image.GetBits();
    const int w = image.GetWidth(), h = image.GetHeight(), rowBytes = image.GetRowBytes();
    if (bits == nullptr || image.GetBitsPerPixel() != 24 || image.GetPalette() != nullptr || w <= 0 || h <= 0 ||
        rowBytes < w * 3) {
        return RgbRows{};
    }
    // Memory holds the bottom line first, so the top line is the last row and the stride is
    // negative: with 4 rows of 12 bytes, top is bits + 36 and each step goes back 12. The result
    // points into the image and is valid only while its raster stays in place.
    return RgbRows{bits + static_cast<ptrdiff_t>(h - 1) * rowBytes, -static_cast<ptrdiff_t>(rowBytes), w, h};
}

std::unique_ptr<CImage> NewBlank(int64_t width, int64_t height) {
    // The sizes arrive in 64 bits so that products and differences are checked before being
    // narrowed to int.
    if (!platform::Limits::Current().Allows(width, height)) {
        return nullptr;
    }
    auto image = std::make_unique<CImage>();
    // CreateBlank answers true for an empty size without making a raster, so IsValid is needed as
    // well to turn that case into null.
    if (!image->CreateBlank(static_cast<int>(width), static_cast<int>(height)) || !image->IsValid()) {
        return nullptr;
    }
    image->SetTypeCode(ImageTypeCode::Bmp);
    return image;
}

} // namespace

std::unique_ptr<CImage> CImage::CreateCroppedCopy(const CRect& rect) const {
    if (rect.IsRectNull()) {
        return nullptr;
    }
    // Both limits are exclusive in the loops below. In a picture 10 wide, left 2 and right 50 give
    // right = 9 and a copy 7 wide, holding columns 2 to 8.
    const int right = std::min<int>(rect.right, GetWidth() - 1), bottom = std::min<int>(rect.bottom, GetHeight() - 1);
    auto copy = NewBlank(int64_t{right} - rect.left, int64_t{bottom} - rect.top);
    if (!copy) {
        return nullptr;
    }
    // A negative top or left still counts towards the copy's size, but there is nothing to read
    // there. With left -2, source column 0 lands in column 2, and the first two columns stay
    // black.
    for (int i = std::max<int>(rect.top, 0); i < bottom; ++i) {
        for (int j = std::max<int>(rect.left, 0); j < right; ++j) {
            COLORREF c = 0;
            if (GetPixelColorTopDown(j, i, c)) {
                copy->SetPixelColorTopDown(j - rect.left, i - rect.top, c);
            }
        }
    }
    return copy;
}

namespace {

// How many times a w x h source is enlarged to cover width x height; 0 for sizes that cannot be scaled.
int ScaledCopyFactor(int w, int h, int width, int height) {
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0) {
        return 0;
    }
    int factor = 1;
    // Finds the smallest whole factor that makes both sides at least as large as the target: 100 x
    // 50 to 250 x 60 gives 3, as 300 covers 250 and 150 covers 60. A pure reduction gives 1, and
    // 799 is the largest factor accepted.
    while (factor < 800 && (int64_t{factor} * w < width || int64_t{factor} * h < height)) {
        ++factor;
    }
    return factor >= 800 ? 0 : factor;
}

// The source rows resampled into a new width x height image; the resampler takes each source pixel as a
// factor x factor block instead of making the enlarged copy.
std::unique_ptr<CImage> ScaledCopyOfRows(const RgbRows& from, int width, int height, int factor) {
    auto copy = NewBlank(width, height);
    // The resampler writes straight into the new image's raster through these rows. A failed
    // NewBlank yields empty rows, so the one test below covers both cases.
    const RgbRows to = copy ? PlainRows(*copy) : RgbRows{};
    if (to.top == nullptr || !ResampleRows(from, to, factor)) {
        return nullptr;
    }
    return copy;
}

} // namespace

std::unique_ptr<CImage> CImage::CreateScaledCopyOf(CBitmap* bitmap, int width, int height) {
    const platform::Surface* pixels = bitmap != nullptr && bitmap->GetSafeHandle() != nullptr ? bitmap->GetSurface()
                                                                                                : nullptr;
    BITMAP bm{};
    // Only a valid 32-bit surface can be read directly as 4-byte pixels; other bitmaps take the
    // route through a full copy.
    if (pixels == nullptr || !pixels->IsValid() || !bitmap->GetBitmap(&bm) || bm.bmBitsPixel != 32) {
        return CImage(bitmap).CreateScaledCopy(width, height);
    }
    const int factor = ScaledCopyFactor(pixels->Width(), pixels->Height(), width, height);
    if (factor == 0) {
        return nullptr;
    }
    // The surface's words are blue, green, red and an unused byte in memory, as a 32-bit DIB's pixels.
    const RgbRows from{reinterpret_cast<BYTE*>(pixels->Row(0)), pixels->Stride() * 4, pixels->Width(),
                       pixels->Height(), 4};
    return ScaledCopyOfRows(from, width, height, factor);
}

std::unique_ptr<CImage> CImage::CreateScaledCopy(int width, int height) const {
    const int factor = ScaledCopyFactor(GetWidth(), GetHeight(), width, height);
    if (factor == 0) {
        return nullptr;
    }
    // Plain 24-bit rasters are resampled in place, bottom-up rows read through a negative stride.
    const RgbRows from = PlainRows(*this);
    if (from.top != nullptr) {
        return ScaledCopyOfRows(from, width, height, factor);
    }
    // Other depths, and rasters with a palette, are read pixel by pixel into a buffer first. The
    // target is made before that, so a refused size costs no copying.
    auto copy = NewBlank(width, height);
    if (!copy) {
        return nullptr;
    }
    RgbBuffer source, scaled;
    if (!ToRgbBuffer(*this, source) || !ResampleDib24(source, scaled, width, height, factor)) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        // The scaled buffer starts with the top line, but SetPixelRGB counts y from the bottom.
        const BYTE* p = scaled.Row(height - 1 - y);
        for (int x = 0; x < width; ++x, p += 3) {
            copy->SetPixelRGB(x, y, p[2], p[1], p[0]);
        }
    }
    return copy;
}

void CImage::CopyPixelsTo(CImage& destination, int ox, int oy, bool mirrorX, bool mirrorY) const {
    const int w = GetWidth(), h = GetHeight();
    for (int r = 0; r < h; ++r) {
        for (int i = 0; i < w; ++i) {
            COLORREF c = 0;
            // Mirroring changes the place read, not the place written: with w = 4 and mirrorX,
            // column 0 of the tile takes source column 3. A pixel that cannot be read leaves the
            // destination's as it was. The destination should be another image, since overlapping
            // writes would change pixels still to be read.
            if (GetPixelColorTopDown(mirrorX ? w - 1 - i : i, mirrorY ? h - 1 - r : r, c)) {
                destination.SetPixelColorTopDown(ox + i, oy + r, c);
            }
        }
    }
}

std::unique_ptr<CImage> CImage::CreateTiledCopy(int columns, int rows, bool alternateColumns,
                                                bool alternateRows) const {
    if (columns <= 0 || rows <= 0) {
        return nullptr;
    }
    const int w = GetWidth(), h = GetHeight();
    // Multiplying in 64 bits lets NewBlank refuse an oversized result; the int offsets u * w and t
    // * h below then stay under the accepted totals. An empty source gives a size of 0 and so
    // null.
    auto tiled = NewBlank(int64_t{columns} * w, int64_t{rows} * h);
    if (!tiled) {
        return nullptr;
    }
    bool mirrorRow = false;
    for (int t = 0; t < rows; ++t) {
        // Starts afresh in each row of tiles, so the first column is never mirrored sideways:
        // three alternating columns come out plain, mirrored, plain in every row.
        bool mirrorColumn = false;
        for (int u = 0; u < columns; ++u) {
            CopyPixelsTo(*tiled, u * w, t * h, mirrorColumn, mirrorRow);
            if (alternateColumns) {
                mirrorColumn = !mirrorColumn;
            }
        }
        if (alternateRows) {
            mirrorRow = !mirrorRow;
        }
    }
    return tiled;
}

void CImage::MirrorHorizontally() {
    const int w = GetWidth(), h = GetHeight();
    const bool indexed = GetBitsPerPixel() <= 8;
    for (int y = 0; y < h; ++y) {
        // Stops at the middle, because going on would swap every pair back. With w = 5, columns 0
        // and 4 then 1 and 3 change places, and column 2 stays.
        for (int j = 0; j < w / 2; ++j) {
            const int k = w - 1 - j;
            if (indexed) {
                // Up to 8 bits the indexes themselves are swapped, so each pixel keeps its exact
                // palette entry and no colour has to be matched to the palette.
                const int a = GetPixelIndex(j, y), b = GetPixelIndex(k, y);
                SetPixelIndex(j, y, static_cast<BYTE>(b));
                SetPixelIndex(k, y, static_cast<BYTE>(a));
            } else {
                BYTE r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
                GetPixelRGB(j, y, r1, g1, b1);
                GetPixelRGB(k, y, r2, g2, b2);
                SetPixelRGB(j, y, r2, g2, b2);
                SetPixelRGB(k, y, r1, g1, b1);
            }
        }
    }
}
