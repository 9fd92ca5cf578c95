/*
 * Holds the settings of a texture, streams them in one fixed field order and prepares the working
 * picture that goes with them. Sizing, writing and reading all follow the single list in Fields,
 * where the own picture's block sits in the middle and depends on the flag byte read just before
 * it. The working picture is not in that list: Reset takes it from the shared built-in texture and
 * assignment takes it from the other record. Tint replaces it with a changed copy.
 */
#include "design/PatternTexture.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"
#include "imaging/EmbeddedBlock.h"
#include "imaging/ImageMemBlock.h"
#include "platform/Resources.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace {
constexpr UINT kBuiltInTextureBitmap = 277;
constexpr uint32_t kTextureReservedBytes = 27;
// Used to embed an own picture that has no kept bytes, and for the JPEG pass in Tint.
constexpr char kOwnPictureFormat[] = ".jpg";
} // namespace

void CPatternTexture::Reset() {
    m_firstFlag = 0;
    m_reserved = 0;
    m_source = 0;
    m_scaleMode = 1;
    m_fitByHeight = 0;
    m_sizeInMm = 0;
    m_tileSize = 46.0;
    m_hasOwnPicture = 0;
    m_ownPicture = CImage();
    // These go together with the picture: a format left behind would make WriteOwnPicture store
    // the old bytes.
    m_ownFormat.clear();
    m_ownBytes.clear();
    m_name.clear();
    m_strength = 255;
    m_tint = 0;
    m_tintColor = 0xFFFFFF;
    m_working = GetBuiltInTexture();
}

CPatternTexture::CPatternTexture(const CPatternTexture& other) : CPatternTexture() {
    *this = other;
}

CPatternTexture& CPatternTexture::operator=(const CPatternTexture& other) {
    // Without this check, assigning a tinted record to itself would send its picture through JPEG
    // and shift its channels once more.
    if (this == &other)
        return *this;
    m_firstFlag = other.m_firstFlag;
    m_reserved = other.m_reserved;
    m_source = other.m_source;
    m_scaleMode = other.m_scaleMode;
    m_fitByHeight = other.m_fitByHeight;
    m_sizeInMm = other.m_sizeInMm;
    m_tileSize = other.m_tileSize;
    m_hasOwnPicture = other.m_hasOwnPicture;
    m_ownPicture = other.m_ownPicture;
    m_name = other.m_name;
    m_strength = other.m_strength;
    m_tint = other.m_tint;
    m_tintColor = other.m_tintColor;
    m_ownFormat = other.m_ownFormat;
    m_ownBytes = other.m_ownBytes;
    m_working = other.m_working;
    if (m_working != nullptr && m_tint != 0)
        Tint(m_tintColor);
    return *this;
}

void CPatternTexture::Tint(COLORREF color) {
    if (m_working == nullptr)
        return;
    // An empty picture has no mean colour, and its pixel count of 0 would be the divisor below.
    const int width = m_working->GetWidth(), height = m_working->GetHeight();
    if (width <= 0 || height <= 0)
        return;
    // The sums need 64 bits: white pixels add 255 each, so 32 bits would overflow after about 16.8
    // million of them.
    uint64_t sums[3] = {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            m_working->GetPixelRGB(x, y, r, g, b);
            sums[0] += r, sums[1] += g, sums[2] += b;
        }
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Each channel gets one shift for the whole picture, measured before the JPEG pass. With a
    // mean red of 100 and a wanted red of 180 the shift is 80.
    const int offsets[3] = {GetRValue(color) - static_cast<int>(sums[0] / count),
                            GetGValue(color) - static_cast<int>(sums[1] / count),
                            GetBValue(color) - static_cast<int>(sums[2] / count)};
    // The picture goes through JPEG before its channels move, as a saved and reloaded copy would.
    auto tinted = std::make_shared<CImage>(*m_working);
    CImageMemBlock block(CImageMemBlock::kMalloc);
    std::strcpy(block.m_name, kOwnPictureFormat);
    CImage reloaded;
    // When a step fails or the size changes, the plain copy stays and is shifted instead. The size
    // test matters because the loop below still runs over the old width and height.
    if (tinted->EncodeToMemory(block) && reloaded.LoadFromMemory(block) && reloaded.GetWidth() == width &&
        reloaded.GetHeight() == height)
        *tinted = reloaded;
    // The sum is an int, so it can leave the byte range before it is clamped: 200 shifted by 80
    // gives 280 and is stored as 255. Clamped pixels keep the final mean short of the wanted
    // colour.
    const auto moved = [](BYTE channel, int offset) { return static_cast<BYTE>(std::clamp(channel + offset, 0, 255)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE r = 0, g = 0, b = 0;
            tinted->GetPixelRGB(x, y, r, g, b);
            tinted->SetPixelRGB(x, y, moved(r, offsets[0]), moved(g, offsets[1]), moved(b, offsets[2]));
        }
    // Swapping the pointer leaves the former picture as it was for its other holders, among them
    // the cache in GetBuiltInTexture.
    m_working = std::move(tinted);
}

// The cache belongs to one library pointer and is filled again when another library is installed.
// Pictures handed out earlier live on through their shared pointers.
std::shared_ptr<const CImage> GetBuiltInTexture() {
    static std::mutex guard;
    static const platform::CResourceLibrary* decodedFrom = nullptr;
    static std::shared_ptr<const CImage> decoded;
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    // Held through the decoding too, so that threads arriving together do not each decode the
    // bitmap.
    const std::lock_guard<std::mutex> lock(guard);
    if (library == decodedFrom && decoded != nullptr)
        return decoded;
    // The old picture is dropped before the attempt, so a failure returns null and not the texture
    // of an earlier library. As the picture is then null, the next call tries again.
    decodedFrom = library;
    decoded.reset();
    const auto bitmap = library != nullptr ? library->Bitmap(kBuiltInTextureBitmap) : std::nullopt;
    // The raster must hold four bytes for each pixel, 16384 for 64 by 64, or the reads below would
    // run past its end.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->rgba.size() < static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height) * 4)
        return nullptr;
    auto picture = std::make_shared<CImage>();
    if (!picture->CreateBlank(bitmap->width, bitmap->height))
        return nullptr;
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x) {
            // In a raster 10 wide and 8 high, x 3 and y 2 give pixel 23, whose bytes start at 92,
            // and it is painted in row 5. The fourth byte is not used.
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x);
            const BYTE* p = &bitmap->rgba[at * 4];
            // The raster's rows count from the bottom line.
            picture->SetPixelRGB(x, bitmap->height - 1 - y, p[0], p[1], p[2]);
        }
    decoded = std::move(picture);
    return decoded;
}

// The order is the stream layout, so moving an entry makes stored records unreadable. The chain
// stops at the first entry that fails. m_hasOwnPicture must stay ahead of the picture block,
// because the three block methods test it.
template <class Self, class Pass> bool CPatternTexture::Fields(Self& self, Pass& pass) {
    return pass.Byte(self.m_firstFlag) && pass.Dword(self.m_reserved) && pass.Dword(self.m_source) &&
           pass.Dword(self.m_scaleMode) && pass.Dword(self.m_fitByHeight) && pass.Dword(self.m_sizeInMm) &&
           pass.Double(self.m_tileSize) && pass.Byte(self.m_hasOwnPicture) &&
           pass.Custom(self, &CPatternTexture::WriteOwnPicture, &CPatternTexture::ReadOwnPicture,
                       &CPatternTexture::GetOwnPictureSize) &&
           pass.String(self.m_name) && pass.Byte(self.m_strength) && pass.Byte(self.m_tint) &&
           pass.Dword(self.m_tintColor) && pass.Zeros(kTextureReservedBytes);
}

uint32_t CPatternTexture::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPatternTexture::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

// Has to choose among the same three cases as WriteOwnPicture, or the announced size would differ
// from the bytes written.
uint64_t CPatternTexture::GetOwnPictureSize() const {
    if (m_hasOwnPicture == 0)
        return 0;
    // A negative size counts as 0, since the cast would otherwise turn it into a huge number.
    return m_ownFormat.empty() ? static_cast<uint64_t>(std::max(m_ownPicture.GetEmbeddedSize(kOwnPictureFormat), 0))
                               : GetEmbeddedBlockSize(m_ownPicture.GetFilePath(), m_ownFormat, m_ownBytes.size());
}

bool CPatternTexture::WriteOwnPicture(CMemoryStream& stream) const {
    if (m_hasOwnPicture == 0)
        return true;
    return m_ownFormat.empty() ? m_ownPicture.WriteEmbedded(stream, kOwnPictureFormat)
                               : WriteEmbeddedBlock(stream, m_ownPicture.GetFilePath(), m_ownFormat, m_ownBytes.data(),
                                                    static_cast<uint32_t>(m_ownBytes.size()));
}

bool CPatternTexture::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

// The kept bytes go first, so a failed read cannot leave those of the previous picture. With the
// flag at 0 nothing is taken from the stream.
bool CPatternTexture::ReadOwnPicture(CMemoryStream& stream) {
    m_ownFormat.clear();
    m_ownBytes.clear();
    if (m_hasOwnPicture == 0) {
        m_ownPicture = CImage();
        return true;
    }
    // The block is taken apart to keep its bytes and decoded once to check them.
    CEmbeddedBlockParts parts;
    if (!ReadEmbeddedBlock(stream, parts) || !m_ownPicture.ReadEmbeddedParts(parts))
        return false;
    // Kept only after the picture has decoded; the data is moved out last because decoding still
    // needs it in place.
    m_ownFormat = parts.format;
    m_ownBytes = std::move(parts.data);
    return true;
}
