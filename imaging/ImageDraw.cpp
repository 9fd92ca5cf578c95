/*
 * Draws a picture's raster on a device context and turns it into a GDI bitmap. The CImage methods
 * forward to the implementation, where DrawPart settles default sizes, records the requested
 * rectangle, clips the source to the raster and hands the rest to GDI. The percent, fitted and
 * relative variants just compute rectangles and then go through Draw or StretchDraw, so the
 * OnAfterDraw hook runs for them too. GetDrawingInfo rebuilds header and colour table for drawing
 * as well as for CreateSafeBitmap.
 */
#include "foundation/Numbers.h"
#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "imaging/ZoomMapping.h"
#include "platform/dc/DC.h"
#include "platform/dc/Dib.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

bool CanDrawOn(const CDC* dc) {
    return dc != nullptr && dc->GetSafeHdc() != nullptr;
}

// The product is formed in double, so large spans cannot overflow an integer. The divisor must not
// be zero, which ClipSpan ensures by refusing n <= 0 first. A negative length gives negative
// shares, which keeps a mirrored destination mirrored.
int64_t RoundedShare(int64_t part, int64_t whole, int64_t length) {
    return static_cast<int64_t>(
        std::llround(static_cast<double>(part) * static_cast<double>(length) / static_cast<double>(whole)));
}

// Clips the source span [s, s + n) to [0, limit) and cuts the destination span [d, d + m) in proportion; with
// `reversed` the destination runs the other way (bottom-up rows drawn top-down). False when nothing is left.
bool ClipSpan(int& s, int& n, int& d, int& m, int limit, bool reversed) {
    if (n <= 0) {
        return false;
    }
    // The sum is taken in 64 bits because s + n may pass INT_MAX.
    const int64_t s0 = std::max<int64_t>(s, 0), s1 = std::min<int64_t>(int64_t{s} + n, limit);
    if (s0 >= s1) {
        return false;
    }
    // With s = -10, n = 100, m = 200 and limit = 50 the kept source is [0, 50), so a = 10 * 200 /
    // 100 = 20 and b = 60 * 200 / 100 = 120: the destination moves by 20 and shrinks to 100.
    int64_t a = RoundedShare(s0 - s, n, m), b = RoundedShare(s1 - s, n, m);
    if (reversed) {
        // The same numbers reversed give a = 80 and b = 180, since rows cut at the low end of the
        // source leave their gap at the far end of the destination. The pair holds both results
        // before either variable is overwritten.
        std::tie(a, b) = std::pair(m - b, m - a);
    }
    d = static_cast<int>(d + a);
    m = static_cast<int>(b - a);
    s = static_cast<int>(s0);
    n = static_cast<int>(s1 - s0);
    // A negative m is a mirrored span and still drawable, so the test is for zero and not for
    // sign.
    return m != 0;
}

// Converting an out-of-range double to int is undefined in C++, so values are clamped first. The
// negated comparison also catches NaN, which becomes 0.
int SaturatedInt(double v) {
    if (!(v > INT_MIN)) {
        return v != v ? 0 : INT_MIN;
    }
    return v >= INT_MAX ? INT_MAX : static_cast<int>(v);
}

} // namespace

std::vector<BYTE> CImageImpl::GetDrawingInfo() const {
    BITMAPINFOHEADER h = GetDibHeader();
    std::vector<BYTE> info(sizeof h);
    // The three DWORD colour masks that follow the header are copied unchanged.
    if (h.biCompression == BI_BITFIELDS) {
        info.resize(sizeof h + 12);
        std::memcpy(info.data() + sizeof h, m_dib.data() + sizeof h, 12);
    } else if (h.biBitCount <= 8) {
        // The count is written out in full so that it agrees with the table built here: 8 bits
        // give 256 entries, or 1024 bytes after the header.
        h.biClrUsed = 1u << h.biBitCount;
        info.resize(sizeof h + 4 * h.biClrUsed);
        for (DWORD i = 0; i < h.biClrUsed; ++i) {
            const RGBQUAD q = GetTableColour(static_cast<int>(i));
            std::memcpy(info.data() + sizeof h + 4 * i, &q, 4);
        }
    }
    // The header goes in last because the table branch may have changed biClrUsed.
    std::memcpy(info.data(), &h, sizeof h);
    return info;
}

bool CImageImpl::Draw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY) {
    return DrawPart(dc, x, y, width, height, srcX, srcY, width, height, false);
}

bool CImageImpl::StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                             int srcHeight) {
    return DrawPart(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, true);
}

// Returns false without a raster or when the working copy for transparency cannot be allotted. An
// unusable device context or a fully clipped picture counts as success, and the results of the GDI
// calls are not examined.
bool CImageImpl::DrawPart(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                          bool stretch) {
    if (!HasRaster()) {
        return false;
    }
    if (!CanDrawOn(dc)) {
        return true;
    }
    width = width == -1 ? m_width : width;
    height = height == -1 ? m_height : height;
    if (stretch) {
        // Here -1 means from the source origin to the picture's edge, whereas for the destination
        // it means the picture's full size.
        srcWidth = srcWidth == -1 ? m_width - srcX : srcWidth;
        srcHeight = srcHeight == -1 ? m_height - srcY : srcHeight;
        // This mode drops surplus rows and columns instead of combining them. It stays set on the
        // caller's device context.
        dc->SetStretchBltMode(COLORONCOLOR);
    } else {
        srcWidth = width;
        srcHeight = height;
    }
    // Recorded before ClipSpan changes x, y and the sizes, so it describes the requested area and
    // not the visible part.
    m_drawRect = CRect(x, y, x + width, y + height);
    // Source rows count from the bottom of the DIB while the destination runs downwards, hence the
    // reversed flag for the vertical span alone.
    if (!ClipSpan(srcX, srcWidth, x, width, m_dibWidth, false) ||
        !ClipSpan(srcY, srcHeight, y, height, m_dibHeight, true)) {
        return true;
    }
    if (!stretch) {
        const std::vector<BYTE> info = GetDrawingInfo();
        // Source and destination sizes were equal before clipping and are cut by equal amounts, so
        // one pair of sizes serves both. ClipSpan has refused sizes of zero or less, which keeps
        // the casts to DWORD valid.
        dc->SetDIBitsToDevice(x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), srcX, srcY, 0,
                              static_cast<UINT>(m_dibHeight), GetBits(),
                              reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        return true;
    }
    const std::vector<BYTE> info = GetDrawingInfo();
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
    const int t = m_transparentIndex;
    if (t < 0 || m_bitsPerPixel != 8) {
        dc->StretchDIBits(x, y, width, height, srcX, srcY, srcWidth, srcHeight, GetBits(), bitmapInfo, DIB_RGB_COLORS,
                          SRCCOPY);
        return true;
    }

    // Transparent pixels: a mask pass blackens where the picture will be, a picture pass adds its colours.
    const BYTE black = static_cast<BYTE>(m_palette ? m_palette->GetNearestIndex(0, 0, 0) : NearestTableIndex(0, 0, 0));
    // The masks are made of palette indexes because both passes are drawn with the picture's own
    // colour table.
    const BYTE white =
        static_cast<BYTE>(m_palette ? m_palette->GetNearestIndex(255, 255, 255) : NearestTableIndex(255, 255, 255));
    std::vector<BYTE> pass;
    try {
        // Both passes overwrite this copy completely; the raster itself is left unchanged for
        // later draws.
        pass.assign(GetBits(), GetBits() + static_cast<size_t>(m_rowBytes) * m_dibHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const BYTE* original = GetBits();
    for (size_t i = 0; i < pass.size(); ++i) {
        pass[i] = original[i] == t ? white : black;
    }
    // AND with white keeps the destination and AND with black clears it. With t = 5, a pixel of
    // index 5 leaves the background alone and a pixel of index 7 leaves zero.
    dc->StretchDIBits(x, y, width, height, srcX, srcY, srcWidth, srcHeight, pass.data(), bitmapInfo, DIB_RGB_COLORS,
                      SRCAND);
    for (size_t i = 0; i < pass.size(); ++i) {
        pass[i] = original[i] == t ? black : original[i];
    }
    // OR with black changes nothing, and OR into the cleared pixels yields the picture's colours.
    // This pass must come second, or the mask would erase the picture.
    dc->StretchDIBits(x, y, width, height, srcX, srcY, srcWidth, srcHeight, pass.data(), bitmapInfo, DIB_RGB_COLORS,
                      SRCPAINT);
    return true;
}

// Finds the largest size of the picture's proportions within the rectangle, enlarging small
// pictures too. Empty input gives 0 by 0.
void CalcFitSize(const CRect& rect, int imageWidth, int imageHeight, int& width, int& height) {
    const int W = rect.Width(), H = rect.Height();
    width = height = 0;
    if (W <= 0 || H <= 0 || imageWidth <= 0 || imageHeight <= 0) {
        return;
    }
    // Truncated quotients stay floats, so a picture far wider than the rectangle cannot overflow an int.
    const float a = static_cast<float>(imageWidth) / static_cast<float>(imageHeight);
    const float dw = std::trunc(static_cast<float>(H) * a);
    // The picture is too wide: 400 x 200 in 100 x 100 gives dw = 200, so the width is 100 and the
    // height 100 / (200 / 100) = 50.
    if (static_cast<float>(W) < dw) {
        width = W;
        height = SaturatedInt(static_cast<float>(H) / (dw / static_cast<float>(W)));
        return;
    }
    const float dh = std::trunc(static_cast<float>(W) / a);
    // The picture is too tall: 200 x 400 in 100 x 100 gives dw = 50 but dh = 200, so the width
    // becomes 50 and the height 100.
    if (static_cast<float>(H) < dh) {
        width = SaturatedInt(static_cast<float>(W) / (dh / static_cast<float>(H)));
        height = H;
        return;
    }
    width = W;
    height = SaturatedInt(dh);
}

void CImage::OnAfterDraw(CDC*) {}

bool CImage::Draw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY) {
    if (!m_impl) {
        return false;
    }
    const bool drawn = m_impl->Draw(dc, x, y, width, height, srcX, srcY);
    // The hook runs even when drawing failed, and it receives dc unchecked, so it has to cope with
    // a null pointer.
    OnAfterDraw(dc);
    return drawn;
}

bool CImage::StretchDraw(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                         int srcHeight) {
    if (!m_impl) {
        return false;
    }
    const bool drawn = m_impl->StretchDraw(dc, x, y, width, height, srcX, srcY, srcWidth, srcHeight);
    OnAfterDraw(dc);
    return drawn;
}

bool CImage::DrawAtPercent(CDC* dc, int x, int y, const CRect*, int percent) {
    if (percent == 100) {
        return Draw(dc, x, y, -1, -1, 0, 0);
    }
    // The 64-bit product cannot overflow before the division, which truncates: 50 percent of 333
    // is 166.
    const int width = SaturatedInt(static_cast<double>(int64_t{percent} * GetWidth() / 100));
    const int height = SaturatedInt(static_cast<double>(int64_t{percent} * GetHeight() / 100));
    return StretchDraw(dc, x, y, width, height, 0, 0, GetWidth(), GetHeight());
}

bool CImage::DrawFittedAligned(CDC* dc, const CRect& rect, float* scale, bool centred) {
    if (!m_impl) {
        return false;
    }
    int fw = 0, fh = 0;
    CalcFitSize(rect, fw, fh);
    // The flag governs the horizontal position alone; vertically the picture is centred in either
    // case.
    const int x = centred && rect.Width() > fw ? rect.left + (rect.Width() - fw) / 2 : rect.left;
    const int y = rect.Height() > fh ? rect.top + (rect.Height() - fh) / 2 : rect.top;
    // Truncation makes the two ratios differ slightly, and the smaller is reported: 300 x 200
    // fitted into 100 x 100 becomes 100 x 66, so the scale is 0.33 and not 0.333.
    if (scale != nullptr) {
        *scale = std::min(static_cast<float>(fw) / static_cast<float>(GetWidth()),
                          static_cast<float>(fh) / static_cast<float>(GetHeight()));
    }
    return StretchDraw(dc, x, y, fw, fh, 0, 0, GetWidth(), GetHeight());
}

bool CImage::DrawFittedCentered(CDC* dc, const CRect& rect, float* scale) {
    return DrawFittedAligned(dc, rect, scale, true);
}

bool CImage::DrawFitted(CDC* dc, const CRect& rect, float* scale) {
    return DrawFittedAligned(dc, rect, scale, false);
}

// The mapping holds fractions of the picture: x = 0.25 and width = 0.5 of a 400 pixel wide picture
// select 200 pixels from 100 on.
bool CImage::DrawRelativePart(CDC* dc, const CRect& rect, const CZoomMapping& part) {
    const double w = GetWidth(), h = GetHeight();
    return StretchDraw(dc, rect.left, rect.top, rect.Width(), rect.Height(), SaturatedInt(w * part.x),
                       SaturatedInt(h * part.y), SaturatedInt(w * part.width), SaturatedInt(h * part.height));
}

void CImage::CalcFitSize(const CRect& rect, int& width, int& height) const {
    width = height = 0;
    if (m_impl) {
        ::CalcFitSize(rect, GetWidth(), GetHeight(), width, height);
    }
}

CRect CImage::GetDrawRect() const {
    return m_impl ? m_impl->GetDrawRect() : CRect();
}

void CImage::SetDrawRect(const CRect& rect) {
    if (m_impl) {
        m_impl->SetDrawRect(rect);
    }
}

std::unique_ptr<CSafeBitmap> CImage::CreateSafeBitmap() const {
    if (!IsValid()) {
        return nullptr;
    }
    // bitmapInfo points into this vector, which must therefore live until CreateDIBitmap returns.
    const std::vector<BYTE> info = m_impl->GetDrawingInfo();
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
    HBITMAP handle =
        CreateDIBitmap(nullptr, &bitmapInfo->bmiHeader, CBM_INIT, m_impl->GetBits(), bitmapInfo, DIB_RGB_COLORS);
    if (handle == nullptr) {
        return nullptr;
    }
    auto bitmap = std::make_unique<CSafeBitmap>();
    bitmap->Attach(handle);
    return bitmap;
}
