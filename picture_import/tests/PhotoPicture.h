#pragma once
// What the import's test and its bench share: a photo-like picture (smooth gradients with a little noise in every
// channel, so that about half the pixels have a colour of their own, as a photograph has), a picture of noise, and
// a fingerprint of every bead field an import writes.

#include "design/Pattern.h"
#include "imaging/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace import_photo {

inline std::unique_ptr<CImage> PhotoLikePicture(int width, int height, uint32_t seed) {
    bool ok = false;
    auto picture = std::make_unique<CImage>(width, height, &ok, RGB(0, 0, 0));
    uint32_t random = seed;
    auto noise = [&random] {
        random = random * 1103515245u + 12345u;
        return static_cast<int>((random >> 16) % 17) - 8;
    };
    auto clamp = [](double v) { return static_cast<BYTE>(std::clamp(v, 0.0, 255.0)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            picture->SetPixelColor(x, y,
                                   RGB(clamp(128 + 110 * std::sin(6 * u + 2 * v) + noise()), clamp(255 * v + noise()),
                                       clamp(128 + 100 * std::cos(5 * (u + v)) + noise())));
        }
    return picture;
}

// A picture of noise: every pixel's colour drawn at random, so nearly every pixel has a colour of its own (about
// 2.37 million colours at 1600 x 1600), the hardest input for the colour reduction.
inline std::unique_ptr<CImage> NoisePicture(int width, int height, uint32_t seed) {
    bool ok = false;
    auto picture = std::make_unique<CImage>(width, height, &ok, RGB(0, 0, 0));
    uint64_t random = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            random = random * 6364136223846793005ull + 1442695040888963407ull;
            const uint32_t bits = static_cast<uint32_t>(random >> 40);
            picture->SetPixelColor(x, y, RGB(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF));
        }
    return picture;
}

// FNV-1a over the int field of every bead of part 0 and the index, picture colour, effect and shown flag of every
// sub-bead.
inline uint64_t BeadFingerprint(const CPattern& design) {
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (const CBeadCell& bead : design.GetPart(0).m_beads) {
        add(static_cast<uint32_t>(bead.m_value));
        for (const CBeadSubCell& subCell : bead.m_subCells) {
            add(static_cast<uint32_t>(subCell.m_colorIndex));
            add(subCell.m_rgb);
            add(subCell.m_effect);
            add(subCell.m_shown);
        }
    }
    return hash;
}

} // namespace import_photo
