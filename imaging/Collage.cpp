/*
 * Loads a collage file into a list of layers and draws them onto one canvas within a shared pixel
 * budget. LoadCollage reads and unscrambles the file, ParseCollage replaces the current layers
 * with those it finds, and image layers are then told the collage's folder. RenderCollage loads,
 * adds up the layers' estimates, and draws from the last layer to the first, each bounded by what
 * the ones before it left over. The coverage mask and the base layer's record are implemented here
 * too.
 */
#include "imaging/Collage.h"

#include "foundation/MainFrameInterfaces.h"
#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"
#include "imaging/CollageImageLayer.h"
#include "imaging/CollageTextLayer.h"
#include "imaging/Image.h"
#include "platform/Files.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

constexpr uint32_t kHeadReserved = 32;
constexpr uint32_t kLayerReserved = 28;

CString FolderOf(const CString& path) {
    // "/x/y.clc" gives "/x", "/y.clc" gives "/" rather than an empty string, and a bare "y.clc"
    // gives ".".
    const size_t slash = path.find_last_of('/');
    return slash == CString::npos ? CString(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

void CTransparencyData::Free() {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<BYTE>().swap(m_buffer);
    m_width = m_height = 0;
}

bool CTransparencyData::Resize(int width, int height) {
    // Freeing first means that a refused or failed resize leaves a 0 x 0 mask without buffer,
    // which callers detect with HasBuffer.
    Free();
    if (!platform::Limits::Current().Allows(width, height)) {
        return false;
    }
    try {
        m_buffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void CTransparencyData::SetAllOpaque() {
    std::fill(m_buffer.begin(), m_buffer.end(), BYTE{0});
}

// One list of fields serves both reading and writing, so its order is the file layout. The parts
// add up to kBaseRecordSize: 4 bytes of type, 16 of size and position, 1 of transparency, 4 of
// angle and 28 reserved make 53.
template <class Self, class Pass> bool CLayer::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_width) && pass.Dword(self.m_height) && pass.Dword(self.m_x) && pass.Dword(self.m_y) &&
           pass.Byte(self.m_transparency) && pass.Dword(self.m_angle) && pass.Zeros(kLayerReserved);
}

bool CLayer::Write(CMemoryStream& stream) const {
    return stream.WriteDword(m_type) && WriteFields(*this, stream);
}

// The type is not read here, as ParseCollage has already consumed it to choose the class.
bool CLayer::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

CCollageBase::CCollageBase(IProgress* progress) : m_progress(progress) {}

CCollageBase::~CCollageBase() = default;

void CCollageBase::DeleteLayers() {
    m_layers.clear();
}

bool CCollageBase::LoadCollage(const CString& path) {
    std::vector<BYTE> bytes;
    // The stream takes a 32-bit length, so a longer file is refused rather than cut.
    if (!platform::ReadFileBytes(path, bytes) || bytes.size() > UINT32_MAX) {
        return false;
    }
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Unscramble();
    if (!ParseCollage(stream)) {
        return false;
    }
    // Pictures named by paths of another machine are looked for beside the collage.
    for (const auto& layer : m_layers) {
        if (layer->IsImage()) {
            static_cast<CLayerImage&>(*layer).SetPictureFolder(FolderOf(path));
        }
    }
    return true;
}

bool CCollageBase::ParseCollage(CMemoryStream& stream) {
    // Old layers go first, and a failed parse keeps those it had read so far, so the list is
    // meaningful only after true.
    DeleteLayers();
    int32_t version = 0;
    if (!stream.ReadDword(version) || version != kVersion) {
        return false;
    }
    int32_t count = 0;
    if (!stream.ReadString(m_description) || !stream.ReadDword(m_width) || !stream.ReadDword(m_height) ||
        !stream.ReadDword(m_background) || !stream.Skip(kHeadReserved) || !stream.ReadDword(count)) {
        return false;
    }
    if (!platform::Limits::Current().Allows(m_width, m_height)) {
        return false;
    }
    // One record at a time: the count comes from outside and reserves nothing.
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!stream.ReadDword(type)) {
            return false;
        }
        std::unique_ptr<CLayer> layer;
        if (type == CLayer::kImage) {
            layer = std::make_unique<CLayerImage>();
        } else if (type == CLayer::kText) {
            layer = std::make_unique<CLayerText>();
        } else {
            return false;
        }
        if (!layer->Read(stream)) {
            return false;
        }
        m_layers.push_back(std::move(layer));
    }
    return true;
}

bool CCollageBase::RenderCollage(CImage& target, const CString& path) {
    if (!LoadCollage(path)) {
        return false;
    }
    const platform::Limits outer = platform::Limits::Current();
    int64_t asked = 0;
    for (const auto& layer : m_layers) {
        // Clamping to one past the bound lets a single layer exceed it while the sum cannot
        // overflow: with a bound of 100, estimates of 60 and 500 count as 60 + 101 and are
        // refused.
        asked += std::clamp<int64_t>(layer->EstimateWork(), 0, outer.maxPixels + 1);
        if (asked > outer.maxPixels) {
            return false;
        }
    }
    if (!target.CreateBlank(m_width, m_height, m_background)) {
        return false;
    }
    int64_t left = outer.maxPixels;
    const int n = static_cast<int>(m_layers.size());
    for (int k = 1; k <= n; ++k) {
        // Using up the budget exactly is accepted for the last layer drawn, but any layer still to
        // come is refused.
        if (left <= 0) {
            return false;
        }
        // No raster of the layer may be larger than what is left of the bound.
        platform::Limits narrowed = outer;
        narrowed.maxPixels = left;
        const auto limits = platform::InstallLimits(narrowed);
        // Of three layers, k = 1, 2, 3 takes indexes 2, 1, 0, so the first layer of the file is
        // painted last and ends on top.
        CLayer& layer = *m_layers[static_cast<size_t>(n - k)];
        layer.SetWorkBound(left);
        char caption[96];
        std::snprintf(caption, sizeof caption, "%sLayer Creation (#%d from %d)", layer.IsText() ? "Text " : "Image ", k,
                      n);
        CString error;
        if (!layer.Render(target, error, m_progress, caption)) {
            return false;
        }
        left -= layer.GetWork();
    }
    return true;
}
