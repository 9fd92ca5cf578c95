/*
 * Turns the first picture of a TIFF into a bottom-up 32-bit raster and hands it out by row or as a
 * 24-bit image. Both Load forms open the reader and leave the rest to ReadOpened, which checks the
 * size before allocating; GetRow and CopyTo then work from that raster.
 */
#include "imaging/TiffLoader.h"

#include "platform/imagekit/Limits.h"

#include <new>

bool CTiffLoader::Load(const CString& path) {
    return m_reader.OpenFile(path) && ReadOpened();
}

bool CTiffLoader::Load(std::span<const BYTE> bytes) {
    return m_reader.OpenMemory(bytes) && ReadOpened();
}

bool CTiffLoader::ReadOpened() {
    m_raster.clear();
    m_width = m_height = 0;
    uint32_t width = 0, height = 0;
    if (!m_reader.GetSize(width, height) || !platform::Limits::Current().Allows(width, height)) {
        return false;
    }
    try {
        m_raster.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set before the read, so that rows decoded ahead of an error can still be fetched.
    m_width = width;
    m_height = height;
    return m_reader.ReadRGBA(m_raster.data(), width, height);
}

const BYTE* CTiffLoader::GetRow(uint32_t row) const {
    if (m_raster.empty() || row >= m_height) {
        return nullptr;
    }
    return reinterpret_cast<const BYTE*>(m_raster.data() + static_cast<size_t>(row) * m_width);
}

bool CTiffLoader::CopyTo(platform::KitImage& kit) const {
    // Built apart, so kit keeps its old picture when Create fails.
    platform::KitImage copy;
    if (m_raster.empty() || !copy.Create(static_cast<int>(m_width), static_cast<int>(m_height))) {
        return false;
    }
    for (uint32_t y = 0; y < m_height; ++y) {
        const BYTE* in = GetRow(y);
        BYTE* out = copy.GetBits() + static_cast<size_t>(y) * copy.GetRowBytes();
        for (uint32_t x = 0; x < m_width; ++x, in += 4, out += 3) {
            // Red-first becomes blue-first: 10, 20, 30, 255 is stored as 30, 20, 10.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    kit = std::move(copy);
    return true;
}
