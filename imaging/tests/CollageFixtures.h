#pragma once
// Writers for the PSD and collage tests, the fuzz seeds and the benchmarks: a small PSD writer (any mode, depth and
// compression, resource blocks by hand) and collage files made of a head and the layers' own records, scrambled.

#include "foundation/MemoryStream.h"
#include "foundation/Scramble.h"
#include "imaging/Collage.h"
#include "imaging/CollageImageLayer.h"
#include "imaging/CollageTextLayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imaging_test {

// Big-endian byte writer.
struct BeBytes {
    std::vector<BYTE> v;
    BeBytes& u8(int x) {
        v.push_back(static_cast<BYTE>(x));
        return *this;
    }
    BeBytes& be16(int x) { return u8(x >> 8).u8(x); }
    BeBytes& be32(int64_t x) { return be16(static_cast<int>((x >> 16) & 0xFFFF)).be16(static_cast<int>(x & 0xFFFF)); }
    BeBytes& text(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    BeBytes& append(const std::vector<BYTE>& o) {
        v.insert(v.end(), o.begin(), o.end());
        return *this;
    }
};

// One "8BIM" block; declared -1 gives the data's own size. An odd name or size is padded as the format wants.
inline std::vector<BYTE> PsdResource(int id, const std::string& name, const std::vector<BYTE>& data,
                                     int64_t declared = -1) {
    BeBytes b;
    b.text("8BIM").be16(id).u8(static_cast<int>(name.size())).text(name);
    if ((name.size() + 1) % 2 != 0) {
        b.u8(0);
    }
    b.be32(declared < 0 ? static_cast<int64_t>(data.size()) : declared).append(data);
    if (data.size() % 2 != 0) {
        b.u8(0);
    }
    return b.v;
}

// PackBits runs: repeats of two or more equal bytes, literals otherwise, at most 128 each.
inline std::vector<BYTE> PackBits(const std::vector<BYTE>& in) {
    std::vector<BYTE> out;
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<BYTE>(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t literal = 1;
        while (i + literal < in.size() && literal < 128 &&
               !(i + literal + 1 < in.size() && in[i + literal] == in[i + literal + 1])) {
            ++literal;
        }
        out.push_back(static_cast<BYTE>(literal - 1));
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                   in.begin() + static_cast<std::ptrdiff_t>(i + literal));
        i += literal;
    }
    return out;
}

struct PsdLayout {
    int width = 2;
    int height = 2;
    int depth = 8;
    int mode = 3;
    int compression = 0;
    // One plane per channel, width x height samples each (8 or 16 bits as the depth says).
    std::vector<std::vector<int>> planes;
    std::vector<BYTE> colourData;
    std::vector<BYTE> resources; // the blocks of the section
    int64_t resourceLength = -1; // -1: the blocks' own size
    int64_t colourLength = -1;   // -1: the data's own size
    int version = 1;
    int reservedByte = 0;
    int channels = -1; // -1: the number of planes
    std::vector<BYTE> layerSection = {1, 2, 3};
};

inline std::vector<BYTE> MakePsd(const PsdLayout& l) {
    BeBytes b;
    const int channels = l.channels >= 0 ? l.channels : static_cast<int>(l.planes.size());
    b.text("8BPS").be16(l.version).u8(l.reservedByte).u8(0).be32(0).be16(channels).be32(l.height).be32(l.width);
    b.be16(l.depth).be16(l.mode);
    b.be32(l.colourLength >= 0 ? l.colourLength : static_cast<int64_t>(l.colourData.size())).append(l.colourData);
    b.be32(l.resourceLength >= 0 ? l.resourceLength : static_cast<int64_t>(l.resources.size())).append(l.resources);
    b.be32(static_cast<int64_t>(l.layerSection.size())).append(l.layerSection);
    b.be16(l.compression);
    const auto rowBytes = [&](const std::vector<int>& plane, int y) {
        BeBytes row;
        for (int x = 0; x < l.width; ++x) {
            const int s = plane[static_cast<size_t>(y * l.width + x)];
            l.depth == 16 ? row.be16(s) : row.u8(s);
        }
        return row.v;
    };
    if (l.compression == 1) {
        std::vector<std::vector<BYTE>> rows;
        for (const auto& plane : l.planes) {
            for (int y = 0; y < l.height; ++y) {
                rows.push_back(PackBits(rowBytes(plane, y)));
            }
        }
        for (const auto& row : rows) {
            b.be16(static_cast<int>(row.size()));
        }
        for (const auto& row : rows) {
            b.append(row);
        }
    } else {
        for (const auto& plane : l.planes) {
            for (int y = 0; y < l.height; ++y) {
                b.append(rowBytes(plane, y));
            }
        }
    }
    return b.v;
}

// The planes of a picture whose channel k at pixel (x, y) is value(k, x, y).
template <class F> std::vector<std::vector<int>> PsdPlanes(int channels, int width, int height, F value) {
    std::vector<std::vector<int>> planes(static_cast<size_t>(channels));
    for (int k = 0; k < channels; ++k) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                planes[static_cast<size_t>(k)].push_back(value(k, x, y));
            }
        }
    }
    return planes;
}

struct CollageHead {
    int32_t version = 2;
    std::string description = "test";
    int32_t width = 7;
    int32_t height = 5;
    COLORREF background = RGB(10, 20, 30);
    int32_t count = -1; // -1: the number of layers
};

// The de-scrambled bytes of a collage file.
inline std::vector<BYTE> CollagePlainBytes(const CollageHead& head, const std::vector<const CLayer*>& layers) {
    uint32_t size = 4 + static_cast<uint32_t>(head.description.size()) + 1 + 12 + 32 + 4;
    for (const CLayer* layer : layers) {
        size += static_cast<uint32_t>(layer->GetStreamSize());
    }
    std::vector<BYTE> bytes(size);
    CMemoryStream s(bytes.data(), size);
    s.WriteDword(head.version);
    s.WriteString(head.description);
    s.WriteDword(head.width);
    s.WriteDword(head.height);
    s.WriteDword(head.background);
    s.WriteZeros(32);
    s.WriteDword(head.count >= 0 ? head.count : static_cast<int32_t>(layers.size()));
    for (const CLayer* layer : layers) {
        layer->Write(s);
    }
    return bytes;
}

// The file as stored: scrambled.
inline std::vector<BYTE> CollageFileBytes(const CollageHead& head, const std::vector<const CLayer*>& layers) {
    std::vector<BYTE> bytes = CollagePlainBytes(head, layers);
    ScrambleBytes(bytes.data(), bytes.size());
    return bytes;
}

} // namespace imaging_test
