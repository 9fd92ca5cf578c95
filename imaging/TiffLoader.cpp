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
    m_width = width;
    m_height = height;
    return m_reader.ReadRGBA(m_raster.data(), width, height);
}

void CTiffLoader::GetSize(uint32_t& width, uint32_t& height) const {
    width = m_width;
    height = m_height;
}

const BYTE* CTiffLoader::GetRow(uint32_t row) const {
    if (m_raster.empty() || row >= m_height) {
        return nullptr;
    }
    return reinterpret_cast<const BYTE*>(m_raster.data() + static_cast<size_t>(row) * m_width);
}
