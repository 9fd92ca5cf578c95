/*
 * Reduces a picture to a palette of at most 256 colours and one palette index per pixel. The
 * pixels are first collapsed into a sorted list of distinct colours with counts; a short list
 * becomes the palette directly, a longer one is cut into boxes whose mean colours form it. Both
 * routes fill a lookup ordered by colour, which a second pass over the pixels searches. Boxes are
 * only index ranges into the shared colour list, so that list must keep its order from the end of
 * the cutting until the boxes have been read.
 */
#include "platform/imagekit/KitQuantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace platform {
namespace {

// A colour as 0x00RRGGBB and how many pixels have it.
struct ColourCount {
    uint32_t colour;
    uint32_t count;
};

// Channel 0 is red, 1 green, 2 blue: for 0x00102030, channel 1 shifts by 8 and gives 0x20.
int Channel(uint32_t colour, int channel) {
    return static_cast<int>((colour >> (16 - 8 * channel)) & 0xFF);
}

// A half-open range. widestChannel and span describe it only after Measure, which must run again
// whenever begin or end changes.
struct Box {
    size_t begin, end; // range of the distinct colours
    int widestChannel = 0;
    int span = 0;

    void Measure(const std::vector<ColourCount>& colours) {
        std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
        for (size_t i = begin; i < end; ++i) {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], Channel(colours[i].colour, c));
                high[c] = std::max(high[c], Channel(colours[i].colour, c));
            }
        }
        // Starting below zero lets a box of one colour record span 0. On a tie the earlier channel
        // wins, red before green before blue.
        span = -1;
        for (int c = 0; c < 3; ++c) {
            if (high[c] - low[c] > span) {
                span = high[c] - low[c];
                widestChannel = c;
            }
        }
    }
};

uint32_t PixelColour(const BYTE* p) {
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

std::vector<ColourCount> CountColours(const KitImage& image) {
    std::vector<uint32_t> all;
    all.reserve(static_cast<size_t>(image.GetWidth()) * image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const BYTE* p = image.GetBits() + static_cast<size_t>(y) * image.GetRowBytes();
        for (int x = 0; x < image.GetWidth(); ++x, p += 3) {
            all.push_back(PixelColour(p));
        }
    }
    // Sorting brings equal colours together, so one pass counts them: 5, 5, 9 gives 5 twice and 9
    // once. The result is also in ascending order, which the short route of QuantizeMedianCut
    // relies on.
    std::sort(all.begin(), all.end());
    std::vector<ColourCount> colours;
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && all[j] == all[i]) {
            ++j;
        }
        colours.push_back(ColourCount{all[i], static_cast<uint32_t>(j - i)});
        i = j;
    }
    return colours;
}

// Splits the colours into at most 256 boxes, each a range of the reordered list.
std::vector<Box> MedianCut(std::vector<ColourCount>& colours) {
    std::vector<Box> boxes{Box{0, colours.size()}};
    boxes[0].Measure(colours);
    while (boxes.size() < 256) {
        auto widest =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.span < b.span; });
        // The colours are distinct, so span 0 means a single colour; if the widest box has that,
        // no box can be split.
        if (widest->span <= 0) {
            break;
        }
        Box& box = *widest;
        const int channel = box.widestChannel;
        // Reorders only this box's own range, so the ranges of the other boxes stay valid.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [channel](const ColourCount& a, const ColourCount& b) {
                      return Channel(a.colour, channel) < Channel(b.colour, channel);
                  });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            total += colours[i].count;
        }
        // The first colour at which half of the box's pixels are reached ends the lower box; both keep at least
        // one colour.
        uint64_t seen = 0;
        size_t split = box.begin;
        // Counts 5, 1, 2 split after the first colour, as 2 * 5 >= 8. Counts 1, 1, 6 stop at the
        // last colour, leaving it alone in the upper box.
        while (split < box.end - 1) {
            seen += colours[split].count;
            ++split;
            if (2 * seen >= total) {
                break;
            }
        }
        // Takes the old end before it is overwritten. The push_back comes last because it may move
        // the boxes and leave the reference box dangling.
        Box upper{split, box.end};
        box.end = split;
        box.Measure(colours);
        upper.Measure(colours);
        boxes.push_back(upper);
    }
    return boxes;
}

RGBQUAD MeanColour(const std::vector<ColourCount>& colours, const Box& box) {
    uint64_t sum[3] = {0, 0, 0}, total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            sum[c] += uint64_t(Channel(colours[i].colour, c)) * colours[i].count;
        }
        total += colours[i].count;
    }
    // Adding half the total rounds to nearest: value 10 three times and 20 once give (50 + 2) / 4
    // = 13. A box holds at least one counted colour, so total is not zero.
    auto mean = [&](int c) { return static_cast<BYTE>((sum[c] + total / 2) / total); };
    return RGBQUAD{mean(2), mean(1), mean(0), 0};
}

} // namespace

bool QuantizeMedianCut(const KitImage& image, std::vector<RGBQUAD>& palette, std::vector<BYTE>& indices) {
    palette.clear();
    indices.clear();
    if (!image.IsValid()) {
        return false;
    }
    try {
        std::vector<ColourCount> colours = CountColours(image);
        // Each distinct colour's palette index, looked up by colour.
        std::vector<std::pair<uint32_t, BYTE>> lookup;
        lookup.reserve(colours.size());
        if (colours.size() <= 256) {
            for (size_t i = 0; i < colours.size(); ++i) {
                const uint32_t c = colours[i].colour;
                palette.push_back(
                    RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0});
                lookup.emplace_back(c, static_cast<BYTE>(i));
            }
        } else {
            const std::vector<Box> boxes = MedianCut(colours);
            for (size_t b = 0; b < boxes.size(); ++b) {
                palette.push_back(MeanColour(colours, boxes[b]));
                for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
                    lookup.emplace_back(colours[i].colour, static_cast<BYTE>(b));
                }
            }
            // Entries were added box by box, not in colour order, and the binary search below
            // needs them sorted.
            std::sort(lookup.begin(), lookup.end());
        }
        const int width = image.GetWidth(), height = image.GetHeight();
        indices.resize(static_cast<size_t>(width) * height);
        BYTE* out = indices.data();
        for (int y = 0; y < height; ++y) {
            const BYTE* p = image.GetBits() + static_cast<size_t>(y) * image.GetRowBytes();
            for (int x = 0; x < width; ++x, p += 3) {
                const uint32_t c = PixelColour(p);
                // Index 0 makes the key the smallest pair for this colour, so the search lands on
                // its entry. Every pixel's colour was counted from the same image, so a match
                // exists.
                const auto it = std::lower_bound(lookup.begin(), lookup.end(), std::pair<uint32_t, BYTE>{c, 0});
                *out++ = it->second;
            }
        }
    } catch (const std::bad_alloc&) {
        palette.clear();
        indices.clear();
        return false;
    }
    return true;
}

} // namespace platform
