#include "view/BeadSprites.h"

#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"
#include "view/LruCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace bead_sprites {

struct LookHash {
    size_t operator()(const CBeadLook& k) const {
        return HashInts(
            {k.code, k.color, k.width, k.height, k.contourColor, k.contourWidth, k.contourShown, k.depth, k.extra});
    }
};

// The pixels a look's painter leaves, row by row in runs, from the bead rectangle's top-left corner. A look whose
// painter reached the scratch's edge keeps no runs and is painted by its painter every time.
struct Sprite {
    struct Run {
        int x, y, length;
        size_t start; // into pixels
    };
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;
    CRect box; // of the runs, from the corner
    bool kept = false;
};

// Beads larger than this are few in any picture (its pixels are bounded) and painted as they come.
constexpr int kMaxKeptArea = 256 * 256;

// Room around the bead in the scratch: pens reach out of the cell by half their width, the stitches' bars by half
// of a third of the cell.
int Margin(const CBeadLook& look) {
    return 4 + std::max(look.contourWidth, 0) + std::min(look.width, look.height) / 2;
}

// The painter draws the look twice, over two backgrounds that differ in every pixel: where the two scratches agree,
// it wrote that pixel.
Sprite MakeSprite(const CBeadLook& look, BeadLookPaint paint, void* painter) {
    Sprite sprite;
    const int margin = Margin(look);
    const int width = look.width + 2 * margin, height = look.height + 2 * margin;
    const CRect at(margin, margin, margin + look.width, margin + look.height);
    std::vector<uint32_t> first;
    for (const uint32_t back : {0x00000000u, 0xFFFFFFFFu}) {
        CScreenDC screen;
        CDC dc;
        CBitmap bitmap;
        if (!dc.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, width, height))
            return sprite;
        CBitmap* old = dc.SelectObject(&bitmap);
        const platform::Surface* surface = bitmap.GetSurface();
        if (surface == nullptr || surface->Stride() != width) {
            dc.SelectObject(old);
            return sprite;
        }
        std::fill(surface->Bits(), surface->Bits() + static_cast<size_t>(width) * height, back);
        paint(painter, &dc, at);
        dc.SelectObject(old);
        const uint32_t* bits = surface->Bits();
        if (first.empty()) {
            first.assign(bits, bits + static_cast<size_t>(width) * height);
            continue;
        }
        for (int y = 0; y < height; ++y) {
            const uint32_t* a = first.data() + static_cast<size_t>(y) * width;
            const uint32_t* b = bits + static_cast<size_t>(y) * width;
            for (int x = 0; x < width;) {
                if (a[x] != b[x]) {
                    ++x;
                    continue;
                }
                if (y == 0 || y == height - 1 || x == 0)
                    return Sprite();
                const int from = x;
                while (x < width && a[x] == b[x])
                    ++x;
                if (x == width)
                    return Sprite();
                sprite.runs.push_back({from - margin, y - margin, x - from, sprite.pixels.size()});
                sprite.pixels.insert(sprite.pixels.end(), a + from, a + x);
                const CRect run(from - margin, y - margin, x - margin, y - margin + 1);
                sprite.box = sprite.box.IsRectEmpty() ? run : (sprite.box | run);
            }
        }
    }
    sprite.runs.shrink_to_fit();
    sprite.pixels.shrink_to_fit();
    sprite.kept = true;
    return sprite;
}

void CopySprite(const Sprite& sprite, const CDC::DirectPixels& target, int left, int top) {
    const CRect& box = target.box;
    for (const Sprite::Run& run : sprite.runs) {
        const int y = top + run.y;
        if (y < box.top || y >= box.bottom)
            continue;
        const int from = std::max<int>(left + run.x, box.left),
                  to = std::min<int>(left + run.x + run.length, box.right);
        if (from < to)
            std::memcpy(target.surface->Row(y) + from, sprite.pixels.data() + run.start + (from - left - run.x),
                        sizeof(uint32_t) * static_cast<size_t>(to - from));
    }
}

// One cache per painting thread, as the ring maps.
CLruCache<CBeadLook, Sprite, LookHash>& Cache() {
    thread_local CLruCache<CBeadLook, Sprite, LookHash> cache(size_t{16} << 20);
    return cache;
}

} // namespace bead_sprites

size_t KeptBeadLookCount() {
    return bead_sprites::Cache().Count();
}

bool PaintKeptBeadLook(CDC* dc, const CRect& r, const CBeadLook& look, BeadLookPaint paint, void* painter) {
    using namespace bead_sprites;
    if (look.width <= 0 || look.height <= 0 || look.width * look.height > kMaxKeptArea)
        return false;
    CDC::DirectPixels target;
    if (!dc->GetDirectPixels(target))
        return false;
    // A look gets its pixels kept the second time it comes.
    CLruCache<CBeadLook, Sprite, LookHash>& cache = Cache();
    thread_local std::unordered_set<CBeadLook, LookHash> seenOnce;
    const Sprite* sprite = cache.Find(look);
    if (sprite == nullptr) {
        if (seenOnce.insert(look).second) {
            if (seenOnce.size() > 4096)
                seenOnce.clear();
            return false;
        }
        seenOnce.erase(look);
        Sprite made = MakeSprite(look, paint, painter);
        const size_t bytes =
            sizeof(Sprite) + made.runs.size() * sizeof(Sprite::Run) + made.pixels.size() * sizeof(uint32_t);
        sprite = cache.Insert(look, std::move(made), bytes);
    }
    if (!sprite->kept)
        return false;
    const int left = r.left + target.offX, top = r.top + target.offY;
    CopySprite(*sprite, target, left, top);
    CRect drawn = sprite->box;
    drawn.OffsetRect(left, top);
    if (drawn.IntersectRect(drawn, target.box))
        dc->AddDrawnRect(drawn);
    return true;
}
