/*
 * Converts between packed DIB scan lines of 1 to 32 bits and surfaces that hold one 0xRRGGBB pixel
 * in each 32-bit word. DibFormat::Parse has to succeed first: it checks the header and fills in
 * the size, stride, masks and colour table that ReadRow and WriteRow rely on. CreateDIBitmap and
 * SetDIBits read rows into a bitmap, GetDIBits writes them out, and all three go through StoredRow
 * to match stored rows with image rows.
 */
#include "platform/dc/Dib.h"

#include "platform/dc/GdiRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

using namespace platform;
using namespace platform::detail;

namespace {

// Takes one channel out of a pixel and scales it to 8 bits; the mask's bits must be contiguous.
// With mask 0x7C00, the pixel 0x4000 holds 16 of 31, and (16 * 255 + 15) / 31 gives 132.
uint32_t Channel(uint32_t v, DWORD mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask), bits = std::popcount(mask);
    const uint32_t c = (v & mask) >> shift;
    // Wider channels lose their low bits; this also keeps the shift below from reaching 32.
    if (bits >= 8)
        return c >> (bits - 8);
    const uint32_t max = (1u << bits) - 1;
    // Adding half of max rounds to the nearest value, and a full channel comes out as exactly 255.
    return (c * 255 + max / 2) / max;
}

// The reverse of Channel: 132 under mask 0x7C00 gives (132 * 31 + 127) / 255 = 16, which is 0x4000
// again.
uint32_t Compose(uint32_t c8, DWORD mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask), bits = std::popcount(mask);
    // Shifting a 32-bit value by 32 is undefined, so a mask of all bits has its own case.
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint32_t c = bits >= 8 ? c8 << (bits - 8) : (c8 * max + 127) / 255;
    return (c << shift) & mask;
}

// The table GetDIBits writes: black and white, the 16 standard colours, or those and a 6 x 6 x 6 cube.
void StandardColors(int bitCount, std::vector<RGBQUAD>& out) {
    static const BYTE k16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    out.clear();
    if (bitCount == 1) {
        out.push_back(RGBQUAD{0, 0, 0, 0});
        out.push_back(RGBQUAD{255, 255, 255, 0});
        return;
    }
    // k16 lists red first while RGBQUAD starts with blue, hence the reversed indices.
    for (const auto& c : k16)
        out.push_back(RGBQUAD{c[2], c[1], c[0], 0});
    if (bitCount == 4)
        return;
    // Six steps of 51 reach from 0 to 255; the cube brings the table to 16 + 216 = 232 entries.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                out.push_back(RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    // The last 24 entries are greys from 10 to 244, without black and white, which the table
    // already has.
    for (int i = 1; out.size() < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i * 255 / 25);
        out.push_back(RGBQUAD{v, v, v, 0});
    }
}

} // namespace

namespace platform::detail {

// Fields are set along the way, so after false the object may be half filled and must not be used.
bool DibFormat::Parse(const BITMAPINFO* info, UINT usage) {
    if (info == nullptr || usage != DIB_RGB_COLORS)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024 || h.biPlanes != 1)
        return false;
    // These limits let the height be negated and keep the stride and offset sums small. A negative
    // height means the top row is stored first.
    if (h.biWidth < 1 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight < -32767 || h.biHeight > 32767)
        return false;
    width = h.biWidth;
    height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    topDown = h.biHeight < 0;
    bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // Steps by the header's own size, so the colour table is found behind larger headers too.
    const auto* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    colors.clear();
    if (h.biCompression == BI_BITFIELDS) {
        if (bitCount != 16 && bitCount != 32)
            return false;
        // A plain header has the masks after it; the larger ones hold them from byte 40 on.
        const auto* m = h.biSize == sizeof(BITMAPINFOHEADER) ? after : reinterpret_cast<const uint8_t*>(info) + 40;
        std::memcpy(masks, m, sizeof(masks));
    } else if (h.biCompression == BI_RGB) {
        // Without masks of its own, a 16-bit pixel is 5-5-5 with the top bit unused.
        if (bitCount == 16)
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        if (bitCount == 32)
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        if (bitCount <= 8) {
            const DWORD most = 1u << bitCount;
            // A count of 0 stands for the full table, 16 entries at 4 bits. More than the depth
            // can address is refused; fewer are allowed, and ReadRow gives black for an index
            // beyond them.
            const DWORD n = h.biClrUsed ? h.biClrUsed : most;
            if (n > most)
                return false;
            colors.resize(n);
            std::memcpy(colors.data(), after, n * sizeof(RGBQUAD));
        }
    } else {
        return false;
    }
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, or 30 bytes, and take 32.
    stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    return true;
}

// Writes count pixels to out, beginning with pixel x0 of the row; the caller keeps x0 + count
// within the width.
void DibFormat::ReadRow(const uint8_t* row, uint32_t* out, int x0, int count) const {
    auto color = [&](unsigned index) -> uint32_t {
        if (index >= colors.size())
            return 0;
        const RGBQUAD& q = colors[index];
        return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
    };
    for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        uint32_t v = 0;
        switch (bitCount) {
        case 32: {
            uint32_t w;
            std::memcpy(&w, row + 4 * x, 4);
            // The usual layout needs no scaling, so dropping the top byte gives the same result as
            // three Channel calls.
            v = (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)
                    ? (w & 0xFFFFFF)
                    : (Channel(w, masks[0]) << 16) | (Channel(w, masks[1]) << 8) | Channel(w, masks[2]);
            break;
        }
        case 24:
            v = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            break;
        case 16: {
            const uint32_t w = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
            v = (Channel(w, masks[0]) << 16) | (Channel(w, masks[1]) << 8) | Channel(w, masks[2]);
            break;
        }
        case 8:
            v = color(row[x]);
            break;
        case 4:
            // The left pixel is in the high half: byte 0xA3 holds index 10, then 3.
            v = color((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
            break;
        default:
            // The leftmost pixel is the top bit: pixel 10 is bit 5 of byte 1.
            v = color((row[x / 8] >> (7 - x % 8)) & 1);
            break;
        }
        out[i] = v;
    }
}

// Writes from the row's first pixel and leaves the padding bytes at its end as they were.
void DibFormat::WriteRow(const uint32_t* in, uint8_t* row, int count) const {
    int lastIndex = 0;
    // Pixels are masked to 24 bits before the lookup, so this value matches none and the first one
    // is searched for. After that, a run of one colour costs a single search.
    uint32_t lastPixel = 0xFFFFFFFF;
    auto nearest = [&](uint32_t p) {
        if (p == lastPixel)
            return lastIndex;
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        int best = 0, bestDist = 1 << 30;
        for (size_t i = 0; i < colors.size(); ++i) {
            const int dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
            const int d = dr * dr + dg * dg + db * db;
            // On a tie the lower index stays: in the 256-colour table white is 15, not the cube's
            // 231.
            if (d < bestDist)
                bestDist = d, best = static_cast<int>(i);
        }
        lastPixel = p;
        lastIndex = best;
        return best;
    };
    for (int x = 0; x < count; ++x) {
        const uint32_t p = in[x] & 0xFFFFFF;
        switch (bitCount) {
        case 32: {
            const uint32_t w =
                (Compose(p >> 16 & 0xFF, masks[0]) | Compose(p >> 8 & 0xFF, masks[1]) | Compose(p & 0xFF, masks[2]));
            std::memcpy(row + 4 * x, &w, 4);
            break;
        }
        case 24:
            row[3 * x] = p & 0xFF;
            row[3 * x + 1] = (p >> 8) & 0xFF;
            row[3 * x + 2] = (p >> 16) & 0xFF;
            break;
        case 16: {
            const uint32_t w =
                Compose(p >> 16 & 0xFF, masks[0]) | Compose(p >> 8 & 0xFF, masks[1]) | Compose(p & 0xFF, masks[2]);
            row[2 * x] = w & 0xFF;
            row[2 * x + 1] = (w >> 8) & 0xFF;
            break;
        }
        case 8:
            row[x] = static_cast<uint8_t>(nearest(p));
            break;
        case 4: {
            const int shift = x % 2 ? 0 : 4;
            // Two pixels share the byte, so the other half is kept; the 1-bit case does the same
            // for its seven neighbours.
            row[x / 2] = static_cast<uint8_t>((row[x / 2] & ~(0xF << shift)) | (nearest(p) << shift));
            break;
        }
        default: {
            const int bit = 7 - x % 8;
            row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~(1 << bit)) | (nearest(p) << bit));
            break;
        }
        }
    }
}

} // namespace platform::detail

// The header sets the bitmap's size and info describes the bits. Where the two differ, only the
// common rows and columns are copied. If the format is refused, the new record is freed and null
// returned.
HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (header == nullptr)
        return nullptr;
    auto r = std::make_unique<BitmapRecord>();
    const int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (!r->surface.Allocate(header->biWidth, h))
        return nullptr;
    if ((init & CBM_INIT) && bits) {
        DibFormat fmt;
        if (!fmt.Parse(info, usage))
            return nullptr;
        const auto* src = static_cast<const uint8_t*>(bits);
        const int rows = std::min(fmt.height, h), cols = std::min(fmt.width, r->surface.Width());
        for (int y = 0; y < rows; ++y)
            fmt.ReadRow(src + fmt.stride * fmt.StoredRow(y), r->surface.Row(y), 0, cols);
    }
    // Ownership passes to the caller with the handle.
    return r.release();
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
    if (bitmap == nullptr || info == nullptr || !bitmap->surface.IsValid())
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const int w = bitmap->surface.Width(), height = bitmap->surface.Height();
    if (bits == nullptr) {
        // A bit count of 0 asks for a description of the bitmap; otherwise the caller's header
        // stands and only biSizeImage is worked out from it. A 1-bit bitmap is described as
        // 32-bit.
        if (h.biBitCount == 0) {
            h.biWidth = w;
            h.biHeight = height;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(bitmap->bitsPixel == 1 ? 32 : bitmap->bitsPixel);
            h.biCompression = BI_RGB;
        }
        h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4 *
                                           static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight));
        return height;
    }
    // The table goes into info before Parse, which with a plain header reads it back, so WriteRow
    // picks indices from the very table the caller receives. info needs room for all of its 2, 16
    // or 256 entries.
    if (h.biBitCount <= 8 && h.biBitCount > 0 && h.biCompression == BI_RGB) {
        std::vector<RGBQUAD> table;
        StandardColors(h.biBitCount, table);
        h.biClrUsed = 0;
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
    DibFormat fmt;
    if (!fmt.Parse(info, usage))
        return 0;
    // Rows are not scaled or cut here, so the widths must agree.
    if (fmt.width != w)
        return 0;
    auto* out = static_cast<uint8_t*>(bits);
    int done = 0;
    // Scans count stored rows, and the buffer begins with startScan: from scan 10, scan 12 lands
    // two strides in.
    for (UINT s = startScan; s < startScan + scanLines && static_cast<int>(s) < fmt.height; ++s, ++done) {
        const int y = fmt.StoredRow(static_cast<int>(s)); // stored row index to image row (symmetric)
        if (y < 0 || y >= height)
            break;
        fmt.WriteRow(bitmap->surface.Row(y), out + fmt.stride * (s - startScan), w);
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    if (bitmap == nullptr || bits == nullptr || !bitmap->surface.IsValid())
        return 0;
    DibFormat fmt;
    if (!fmt.Parse(info, usage))
        return 0;
    const auto* in = static_cast<const uint8_t*>(bits);
    // Unlike GetDIBits, widths may differ; columns of the bitmap beyond the source keep their
    // pixels.
    const int cols = std::min(fmt.width, bitmap->surface.Width());
    int done = 0;
    for (UINT s = startScan; s < startScan + scanLines && static_cast<int>(s) < fmt.height; ++s, ++done) {
        const int y = fmt.StoredRow(static_cast<int>(s));
        // Stops at the first row the bitmap does not have; the result counts the rows copied
        // before it.
        if (y < 0 || y >= bitmap->surface.Height())
            break;
        fmt.ReadRow(in + fmt.stride * (s - startScan), bitmap->surface.Row(y), 0, cols);
    }
    return done;
}
