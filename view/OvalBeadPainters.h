#pragma once
// Painters of the tilted ovals (effects 5 to 8): a capsule of two half-ellipse caps in opposite corners of the
// cell joined by two straight sides. The outline is found once per key by drawing it into a scratch bitmap and
// reading the pixels back; each painter object holds the result for one key and paints it at any position.
// Effects 5 and 7 lie from the upper left to the lower right, 6 and 8 from the lower left to the upper right;
// 5 and 6 are shaded pixel by pixel, 7 and 8 filled flat.

#include "platform/WinTypes.h"
#include "view/LruCache.h"

#include <vector>

class CDC;

// Colours of the shaded ovals.
int ShadeDistance(CPoint a, CPoint b);
// Per channel (a x k + b x (100 - k)) / 100 with k = f x 100 truncated.
COLORREF BlendColorsByPercent(COLORREF a, COLORREF b, float f);
// The colour with its lightness raised and lowered by depth / 100; a side that would leave 0..1 keeps it.
void GetLightDarkPair(COLORREF color, int depth, COLORREF& light, COLORREF& dark);
// The light colour in the middle of the cell, blending towards the dark one outwards.
COLORREF GetShadedPixelColor(const CRect& cell, CPoint p, COLORREF color, int depth);

class COvalBeadPainter {
public:
    // The two corner arcs of a cell, in drawing order.
    struct Arc {
        CRect box;
        CPoint start, end;
    };

    bool operator==(const COvalBeadPainter& o) const {
        return m_percent == o.m_percent && m_size == o.m_size && m_color == o.m_color && m_depth == o.m_depth;
    }
    int GetPercent() const { return m_percent; }
    CSize GetSize() const { return m_size; }
    COLORREF GetColor() const { return m_color; }
    int GetDepth() const { return m_depth; }
    // What the prepared outline holds, for the caches' memory budget.
    size_t GetMemorySize() const;

    // The outline: two arcs and the sides that were found.
    static void GetArcs(bool tiltedRight, const CRect& r, int percent, Arc arcs[2]);

protected:
    COvalBeadPainter(bool tiltedRight, bool shaded) : m_tiltedRight(tiltedRight), m_shaded(shaded) {}
    void InitKey(int percent, const CRect& r, COLORREF color, int depth);
    void PrepareOutline(const CRect& r, int percent, COLORREF color);
    void PaintOutline(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const;

    struct Span {
        CPoint from, to;
    };
    struct ShadedPixel {
        int x;
        COLORREF color;
    };
    struct ShadedRow {
        int y;
        std::vector<ShadedPixel> pixels;
    };

    bool m_tiltedRight;
    bool m_shaded;
    // Ends of the sides, relative to the cell: one side P0 to P1, the other P2 to P3; a side whose end a scan
    // did not find is not drawn.
    CPoint m_points[4];
    bool m_found[4] = {false, false, false, false};
    std::vector<Span> m_spans;     // flat fill, one per row
    std::vector<ShadedRow> m_rows; // shaded fill
    int m_percent = -1;
    CSize m_size;
    COLORREF m_color = 0;
    int m_depth = 0;
};

// Flat ovals: found by cell size and percent, whatever their colour.
class CEffect7BeadPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = false;
    CEffect7BeadPainter() : COvalBeadPainter(false, false) {}
    void Init(int percent, const CRect& r) { InitKey(percent, r, 0, 0); }
    void Prepare(const CRect& r, int percent) { PrepareOutline(r, percent, 0); }
    // fill or outline CLR_INVALID (-1): that part is not drawn.
    void Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const {
        PaintOutline(dc, r, fill, outline, outlineWidth);
    }
};

class CEffect8BeadPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = false;
    CEffect8BeadPainter() : COvalBeadPainter(true, false) {}
    void Init(int percent, const CRect& r) { InitKey(percent, r, 0, 0); }
    void Prepare(const CRect& r, int percent) { PrepareOutline(r, percent, 0); }
    void Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const {
        PaintOutline(dc, r, fill, outline, outlineWidth);
    }
};

// Shaded ovals: also found by colour and depth (clamped to 0..16); the fill colour only switches the fill on.
class CEffect5BeadPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = true;
    CEffect5BeadPainter() : COvalBeadPainter(false, true) {}
    void Init(int percent, const CRect& r, COLORREF color, int depth) { InitKey(percent, r, color, depth); }
    void Prepare(const CRect& r, int percent, COLORREF color) { PrepareOutline(r, percent, color); }
    void Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const {
        PaintOutline(dc, r, fill, outline, outlineWidth);
    }
};

class CEffect6BeadPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = true;
    CEffect6BeadPainter() : COvalBeadPainter(true, true) {}
    void Init(int percent, const CRect& r, COLORREF color, int depth) { InitKey(percent, r, color, depth); }
    void Prepare(const CRect& r, int percent, COLORREF color) { PrepareOutline(r, percent, color); }
    void Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const {
        PaintOutline(dc, r, fill, outline, outlineWidth);
    }
};

// Prepared painters of one effect found by key: the cell size and percent, for the shaded ovals also the colour
// and depth. A bead's position never makes a new one.
template <class Painter> class COvalPainterCache {
public:
    explicit COvalPainterCache(size_t budgetBytes = kDefaultBudget) : m_painters(budgetBytes) {}

    // The painter of that key, prepared when missing; valid until the next call.
    const Painter* Find(int percent, const CRect& r, COLORREF color = 0, int depth = 0) {
        Painter key;
        if constexpr (Painter::kShaded)
            key.Init(percent, r, color, depth);
        else
            key.Init(percent, r);
        const Key k{key.GetSize().cx, key.GetSize().cy, percent, key.GetColor(), key.GetDepth()};
        if (const Painter* found = m_painters.Find(k))
            return found;
        if constexpr (Painter::kShaded)
            key.Prepare(r, percent, color);
        else
            key.Prepare(r, percent);
        ++m_prepared;
        const size_t bytes = key.GetMemorySize();
        return m_painters.Insert(k, std::move(key), bytes);
    }

    size_t Count() const { return m_painters.Count(); }
    size_t Bytes() const { return m_painters.Bytes(); }
    void SetBudget(size_t bytes) { m_painters.SetBudget(bytes); }
    void Clear() { m_painters.Clear(); }
    // Painters prepared so far.
    size_t PrepareCount() const { return m_prepared; }

    static constexpr size_t kDefaultBudget = size_t{32} << 20;

private:
    struct Key {
        int width, height, percent;
        COLORREF color;
        int depth;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return HashInts({k.width, k.height, k.percent, k.color, k.depth}); }
    };
    CLruCache<Key, Painter, KeyHash> m_painters;
    size_t m_prepared = 0;
};
