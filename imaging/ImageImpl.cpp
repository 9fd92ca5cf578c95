/*
 * Holds a picture as one device-independent bitmap block and reads and writes its pixels as
 * indices or colours. Create builds a block and hands it to AttachDib, which checks every block
 * before installing it and derives the row size, bits offset and channel masks that the pixel
 * methods share. Index access works up to 8 bits per pixel and colour access at every supported
 * depth, going through the attached palette or the colour table for indexed pixels and through
 * bytes or masks for deep ones. Attaching a palette overwrites the table with indices, so a
 * palette made from the table's colours has to be built first.
 */
#include "imaging/ImageImpl.h"

#include "imaging/ByteSource.h"

#include "platform/ByteOrder.h"
#include "platform/LargeBlocks.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

const RGBQUAD kStandardColours[16] = {{0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
                                      {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
                                      {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
                                      {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

namespace {

bool IsSupportedDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Copies the header out, so the byte block needs no particular alignment. A block too short for a
// header gives all zeros, which callers must tell apart by the block's size or biSize.
BITMAPINFOHEADER ReadHeader(const std::vector<BYTE>& dib) {
    BITMAPINFOHEADER h{};
    if (dib.size() >= sizeof h) {
        std::memcpy(&h, dib.data(), sizeof h);
    }
    return h;
}

} // namespace

// An explicit biClrUsed counts at any depth, so a 24-bit block may carry a table too. The cap
// keeps the result from turning negative as an int.
int DibColourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) {
        return static_cast<int>(std::min<DWORD>(header.biClrUsed, 0x7FFFFFFF));
    }
    return header.biBitCount <= 8 ? 1 << header.biBitCount : 0;
}

// Bit fields are tested first because three 4-byte masks then stand where the colours would be.
// Otherwise an 8-bit header with biClrUsed 0 gives 256 * 4 = 1024 bytes.
size_t DibTableBytes(const BITMAPINFOHEADER& header) {
    if (header.biCompression == BI_BITFIELDS) {
        return 12;
    }
    return static_cast<size_t>(DibColourCount(header)) * 4;
}

CImageImpl::~CImageImpl() = default;

bool CImageImpl::IsInside(int x, int y) const {
    return x >= 0 && x < m_width && y >= 0 && y < m_height;
}

// Tests both the reported size and the size of the raster held, since the two can differ. Pixel
// methods must pass this before using PixelAddress, which checks nothing itself.
bool CImageImpl::InRaster(int x, int y) const {
    return !m_dib.empty() && IsInside(x, y) && x < m_dibWidth && y < m_dibHeight;
}

// Row 0 is the first in memory, the bottom line of the picture. For pixels narrower than a byte
// the address is that of the shared byte: at 4 bits, x = 5 gives 20 / 8 = byte 2, which also holds
// pixel 4.
BYTE* CImageImpl::PixelAddress(int x, int y) {
    return GetBits() + static_cast<size_t>(y) * m_rowBytes + (static_cast<size_t>(x) * m_bitsPerPixel) / 8;
}

const BYTE* CImageImpl::PixelAddress(int x, int y) const {
    return GetBits() + static_cast<size_t>(y) * m_rowBytes + (static_cast<size_t>(x) * m_bitsPerPixel) / 8;
}

BITMAPINFOHEADER CImageImpl::GetDibHeader() const {
    return ReadHeader(m_dib);
}

// Leaves width, height, depth, flags and transparent index as they were; only the block and what
// depends on it go.
void CImageImpl::FreeRaster() {
    m_dib.clear();
    m_dib.shrink_to_fit();
    m_bitsOffset = 0;
    m_palette.reset();
    m_dibWidth = m_dibHeight = 0;
    m_useMasks = false;
}

// Size, depth and flags are stored before the checks, so they stay set even when no raster
// results; HasRaster tells whether there is one.
void CImageImpl::Create(int width, int height, int bitsPerPixel, int flags) {
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_flags = flags >= 0 ? static_cast<DWORD>(flags) : (bitsPerPixel <= 8 ? 0 : kFlagDeep);
    FreeRaster();
    if (!IsSupportedDepth(bitsPerPixel) || !platform::Limits::Current().Allows(width, height)) {
        return;
    }

    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitsPerPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibRowBytes(bitsPerPixel, width)) * static_cast<DWORD>(height);
    // With 1 bit the count stays 0, which DibColourCount reads as two colours, so the table still
    // takes 8 bytes.
    h.biClrUsed = bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;

    std::vector<BYTE> dib;
    const size_t tableBytes = DibTableBytes(h);
    try {
        // Asked for huge pages before the zeros touch it: a photo's raster then costs a fault per 2 MB.
        dib.reserve(sizeof h + tableBytes + h.biSizeImage);
        platform::AskForHugePages(dib.data(), dib.capacity());
        // Fits the capacity reserved above, so the block does not move away from the memory the
        // huge pages were asked for.
        dib.assign(sizeof h + tableBytes + h.biSizeImage, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::memcpy(dib.data(), &h, sizeof h);
    // An 8-bit table repeats the 16 standard colours 16 times: entry 17 equals entry 1.
    for (DWORD i = 0; i < h.biClrUsed; ++i) {
        std::memcpy(dib.data() + sizeof h + i * 4, &kStandardColours[i % 16], 4);
    }
    // AttachDib sets the flags from the depth alone, which would lose flags the caller passed
    // explicitly.
    const DWORD keepFlags = m_flags;
    AttachDib(std::move(dib));
    m_flags = keepFlags;
}

// The old raster is dropped before the checks, so a refused block leaves none. The caller's block
// is moved from only after all checks pass.
bool CImageImpl::AttachDib(std::vector<BYTE>&& dib) {
    FreeRaster();
    const BITMAPINFOHEADER h = ReadHeader(dib);
    if (dib.size() < sizeof h || h.biSize != sizeof h || !IsSupportedDepth(h.biBitCount) ||
        !platform::Limits::Current().Allows(h.biWidth, h.biHeight)) {
        return false;
    }
    const size_t tableBytes = DibTableBytes(h);
    // Multiplied in 64 bits so that a large row size times height cannot wrap round and match a
    // small biSizeImage.
    const uint64_t rowBytes = static_cast<uint64_t>(DibRowBytes(h.biBitCount, h.biWidth));
    if (h.biSizeImage != rowBytes * static_cast<uint64_t>(h.biHeight) ||
        dib.size() < sizeof h + tableBytes + h.biSizeImage) {
        return false;
    }
    m_dib = std::move(dib);
    m_bitsOffset = sizeof h + tableBytes;
    m_width = m_dibWidth = h.biWidth;
    m_height = m_dibHeight = h.biHeight;
    m_bitsPerPixel = h.biBitCount;
    m_rowBytes = static_cast<int>(rowBytes);
    m_flags = m_bitsPerPixel <= 8 ? 0 : kFlagDeep;
    ComputeMasks();
    return true;
}

// Must run after m_dib and m_bitsPerPixel are set, as it reads both. Without bit fields the masks
// are 5-5-5: red 0x7C00 gives shift 10, max 31 and 5 bits.
void CImageImpl::ComputeMasks() {
    const BITMAPINFOHEADER h = GetDibHeader();
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (h.biCompression == BI_BITFIELDS) {
        for (int i = 0; i < 3; ++i) {
            masks[i] = platform::ReadLe32(m_dib.data() + sizeof h + 4 * i);
        }
    }
    // 24-bit pixels and plain 32-bit ones are read bytewise as blue, green, red; 16-bit ones need
    // masks in either case.
    m_useMasks = m_bitsPerPixel == 16 || (m_bitsPerPixel == 32 && h.biCompression == BI_BITFIELDS);
    for (int i = 0; i < 3; ++i) {
        MaskChannel& c = m_masks[i];
        c.mask = masks[i];
        // A zero mask would give a shift of 32, which is undefined for a 32-bit value, so it gets
        // 0.
        c.shift = c.mask ? std::countr_zero(c.mask) : 0;
        c.max = c.mask >> c.shift;
        c.bits = std::popcount(c.mask);
    }
}

// A 5-bit value of 16 becomes (16 * 255 + 15) / 31 = 132; half of max is added to round. A channel
// with an empty mask reads as 0.
bool CImageImpl::ReadDeepPixel(const BYTE* p, BYTE& red, BYTE& green, BYTE& blue) const {
    if (!m_useMasks) {
        blue = p[0];
        green = p[1];
        red = p[2];
        return true;
    }
    const DWORD v = m_bitsPerPixel == 16 ? static_cast<DWORD>(p[0] | (p[1] << 8)) : platform::ReadLe32(p);
    BYTE* out[3] = {&red, &green, &blue};
    for (int i = 0; i < 3; ++i) {
        const MaskChannel& c = m_masks[i];
        const uint64_t value = (v & c.mask) >> c.shift;
        // Channels of 8 bits or more keep their top 8 bits, narrower ones are scaled, as drawing does.
        *out[i] = c.bits >= 8 ? static_cast<BYTE>(value >> (c.bits - 8))
                  : c.max     ? static_cast<BYTE>((value * 255 + c.max / 2) / c.max)
                              : 0;
    }
    return true;
}

// The inverse of ReadDeepPixel: 132 in a 5-bit channel becomes (132 * 31 + 127) / 255 = 16 again.
// Without masks a fourth byte is left alone.
void CImageImpl::WriteDeepPixel(BYTE* p, BYTE red, BYTE green, BYTE blue) const {
    if (!m_useMasks) {
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        return;
    }
    const BYTE in[3] = {red, green, blue};
    // The old pixel is read first so that bits outside the three masks survive the write.
    DWORD v = m_bitsPerPixel == 16 ? static_cast<DWORD>(p[0] | (p[1] << 8)) : platform::ReadLe32(p);
    for (int i = 0; i < 3; ++i) {
        const MaskChannel& c = m_masks[i];
        const uint64_t value = c.bits >= 8 ? static_cast<uint64_t>(in[i]) << (c.bits - 8)
                                           : (static_cast<uint64_t>(in[i]) * c.max + 127) / 255;
        v = (v & ~c.mask) | ((static_cast<DWORD>(value) << c.shift) & c.mask);
    }
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    if (m_bitsPerPixel == 32) {
        p[2] = static_cast<BYTE>(v >> 16);
        p[3] = static_cast<BYTE>(v >> 24);
    }
}

int CImageImpl::GetPixelIndex(int x, int y) const {
    if (!InRaster(x, y) || m_bitsPerPixel > 8) {
        return -1;
    }
    const BYTE b = *PixelAddress(x, y);
    switch (m_bitsPerPixel) {
    case 1:
        // The leftmost pixel sits in the top bit, so x = 0 shifts by 7 and x = 7 by 0.
        return (b >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (b & 0x0F) : (b >> 4);
    default:
        return b;
    }
}

// Index bits beyond the depth are dropped: at 4 bits, 0x13 stores 3. Neighbours sharing the byte
// keep their bits.
bool CImageImpl::SetPixelIndex(int x, int y, BYTE index) {
    if (!InRaster(x, y) || m_bitsPerPixel > 8) {
        return false;
    }
    BYTE* p = PixelAddress(x, y);
    switch (m_bitsPerPixel) {
    case 1: {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        *p = (index & 1) ? (*p | bit) : (*p & ~bit);
        break;
    }
    case 4:
        *p = (x & 1) ? static_cast<BYTE>((*p & 0xF0) | (index & 0x0F))
                     : static_cast<BYTE>((*p & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        *p = index;
        break;
    }
    return true;
}

RGBQUAD CImageImpl::GetTableColour(int index) const {
    // The palette has to come first, because the table then holds indices instead of colours.
    if (m_palette) {
        return m_palette->GetEntry(index);
    }
    const BITMAPINFOHEADER h = GetDibHeader();
    if (m_dib.empty() || h.biCompression == BI_BITFIELDS || index < 0 || index >= DibColourCount(h)) {
        return RGBQUAD{0, 0, 0, 0};
    }
    RGBQUAD q;
    std::memcpy(&q, m_dib.data() + sizeof h + static_cast<size_t>(index) * 4, 4);
    q.rgbReserved = 0;
    return q;
}

bool CImageImpl::GetPixelRGB(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const {
    if (!InRaster(x, y)) {
        return false;
    }
    if (m_bitsPerPixel <= 8) {
        const int index = GetPixelIndex(x, y);
        if (m_palette) {
            return m_palette->GetEntryRGB(index, red, green, blue);
        }
        // A table may hold fewer colours than the depth can index; such a pixel has no colour and
        // the outputs stay untouched.
        if (index >= DibColourCount(GetDibHeader())) {
            return false;
        }
        const RGBQUAD q = GetTableColour(index);
        red = q.rgbRed;
        green = q.rgbGreen;
        blue = q.rgbBlue;
        return true;
    }
    if (m_palette && m_bitsPerPixel != 32) {
        // A palette beside a deep raster names no pixel.
        return false;
    }
    return ReadDeepPixel(PixelAddress(x, y), red, green, blue);
}

// Takes the smallest sum of squared channel differences; on a tie the lowest index wins. An empty
// table gives 0.
int CImageImpl::NearestTableIndex(BYTE red, BYTE green, BYTE blue) const {
    // Entries beyond the depth are left out, since their index would lose its high bits when
    // stored.
    const int count = std::min(DibColourCount(GetDibHeader()), 1 << m_bitsPerPixel);
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const RGBQUAD q = GetTableColour(i);
        const int dr = q.rgbRed - red, dg = q.rgbGreen - green, db = q.rgbBlue - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool CImageImpl::SetPixelColor(int x, int y, COLORREF color) {
    return SetPixelRGB(x, y, GetRValue(color), GetGValue(color), GetBValue(color));
}

bool CImageImpl::SetPixelRGB(int x, int y, BYTE red, BYTE green, BYTE blue) {
    if (!InRaster(x, y)) {
        return false;
    }
    // This flag takes precedence over the depth and relies on a palette; without one nothing is
    // written.
    if (m_flags & kFlagNearestIndex) {
        if (!m_palette) {
            return false;
        }
        SetPixelIndex(x, y, static_cast<BYTE>(m_palette->GetNearestIndex(red, green, blue)));
        return true;
    }
    if (m_bitsPerPixel <= 8) {
        // The pixel's own bits take the nearest colour the raster can show.
        const int index =
            m_palette ? m_palette->GetNearestIndex(red, green, blue) : NearestTableIndex(red, green, blue);
        return SetPixelIndex(x, y, static_cast<BYTE>(index));
    }
    WriteDeepPixel(PixelAddress(x, y), red, green, blue);
    return true;
}

bool CImageImpl::LoadFile(const CString&) {
    return false;
}

bool CImageImpl::SaveFile(const CString&) {
    return false;
}

// Returns false without a raster, yet the palette and flags are already in place by then.
bool CFileImageImpl::SetPalette(std::unique_ptr<CImagePalette> palette) {
    if (!palette) {
        return false;
    }
    m_palette = std::move(palette);
    m_flags |= kFlagsPalette;
    return MapDibColourTable(m_dib, nullptr, 1);
}

bool CFileImageImpl::SetPaletteFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues) {
    auto palette = std::make_unique<CImagePalette>();
    if (!palette->CreateFromArrays(count, reds, greens, blues)) {
        return false;
    }
    return SetPalette(std::move(palette));
}

bool CFileImageImpl::SetPaletteFromTriples(int count, const BYTE* triples) {
    // Clamped before the copy because the three arrays below hold kMaxEntries each.
    count = std::min(count, CImagePalette::kMaxEntries);
    if (count < 1 || triples == nullptr) {
        return false;
    }
    BYTE r[CImagePalette::kMaxEntries], g[CImagePalette::kMaxEntries], b[CImagePalette::kMaxEntries];
    for (int i = 0; i < count; ++i) {
        r[i] = triples[3 * i];
        g[i] = triples[3 * i + 1];
        b[i] = triples[3 * i + 2];
    }
    return SetPaletteFromArrays(count, r, g, b);
}

// An empty path reuses the stored one, while a new path is remembered even if opening it fails.
bool CFileImageImpl::OpenPath(const CString& path, CFileByteSource& file) {
    if (!path.empty()) {
        m_path = path;
    }
    return file.Open(m_path);
}

// The block changes owner without copying pixels. The self check matters because the final
// FreeRaster would otherwise wipe the raster just taken.
void CFileImageImpl::TakeRaster(CImageImpl& other) {
    if (&other == this) {
        return;
    }
    m_dib = std::move(other.m_dib);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    other.m_dib.clear();
    m_bitsOffset = other.m_bitsOffset;
    m_transparentIndex = other.m_transparentIndex;
    m_palette = std::move(other.m_palette);
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_flags = other.m_flags;
    m_rowBytes = other.m_rowBytes;
    m_dibWidth = other.m_dibWidth;
    m_dibHeight = other.m_dibHeight;
    m_useMasks = other.m_useMasks;
    std::copy(std::begin(other.m_masks), std::end(other.m_masks), m_masks);
    other.FreeRaster();
}

// Call this while the table still holds colours; after mode 1 of MapDibColourTable it would take
// index bytes for colours. A table cut short by the block's end gives null.
std::unique_ptr<CImagePalette> PaletteFromDibColours(const std::vector<BYTE>& dib) {
    const BITMAPINFOHEADER h = ReadHeader(dib);
    if (dib.size() < sizeof h || h.biBitCount > 8) {
        return nullptr;
    }
    const int count = std::min(DibColourCount(h), CImagePalette::kMaxEntries);
    if (count == 0 || dib.size() < sizeof h + static_cast<size_t>(count) * 4) {
        return nullptr;
    }
    BYTE r[CImagePalette::kMaxEntries], g[CImagePalette::kMaxEntries], b[CImagePalette::kMaxEntries];
    for (int i = 0; i < count; ++i) {
        const BYTE* q = dib.data() + sizeof h + 4 * i;
        // Table entries are stored blue first, while the palette takes separate red, green and
        // blue arrays.
        b[i] = q[0];
        g[i] = q[1];
        r[i] = q[2];
    }
    auto palette = std::make_unique<CImagePalette>();
    palette->CreateFromArrays(count, r, g, b);
    return palette;
}

bool MapDibColourTable(std::vector<BYTE>& dib, const CImagePalette* palette, int mode) {
    const BITMAPINFOHEADER h = ReadHeader(dib);
    if (dib.size() < sizeof h) {
        return false;
    }
    // The bytes after the header are channel masks here, and overwriting them would change how
    // each pixel is read.
    if (h.biCompression == BI_BITFIELDS) {
        return true;
    }
    const int count = std::min(DibColourCount(h), CImagePalette::kMaxEntries);
    if (count == 0 || dib.size() < sizeof h + static_cast<size_t>(count) * 4) {
        return true;
    }
    BYTE* table = dib.data() + sizeof h;
    if (mode == 1) {
        for (int i = 0; i < count; ++i) {
            // Indices take 2 bytes against 4 for a colour, low byte first. With 256 entries they
            // fill bytes 0 to 511 and the table's second half keeps its old content.
            table[2 * i] = static_cast<BYTE>(i);
            table[2 * i + 1] = static_cast<BYTE>(i >> 8);
        }
    } else if (palette != nullptr) {
        for (int i = 0; i < count; ++i) {
            const RGBQUAD q = palette->GetEntry(i);
            std::memcpy(table + 4 * i, &q, 4);
        }
    }
    return true;
}
