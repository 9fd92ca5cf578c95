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
    CSize GetSize() const { return m_size; }
    COLORREF GetColor() const { return m_color; }
    int GetDepth() const { return m_depth; }
    // Draws the prepared fill and the outline at the rectangle's position; the rectangle has the prepared size.
    // A fill or outline of CLR_INVALID (-1) is left out; shaded ovals take their own colours for the fill.
    void Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const;
    // What the prepared outline holds, for the caches' memory budget.
    size_t GetMemorySize() const;

    // The outline: two arcs and the sides that were found.
    static void GetArcs(bool tiltedRight, const CRect& r, int percent, Arc arcs[2]);

protected:
    COvalBeadPainter(bool tiltedRight, bool shaded) : m_tiltedRight(tiltedRight), m_shaded(shaded) {}
    void InitKey(int percent, const CRect& r, COLORREF color, int depth);
    void PrepareOutline(const CRect& r, int percent, COLORREF color);

    struct Span {
        CPoint from, to;
    };

    bool m_tiltedRight;
    bool m_shaded;
    // Ends of the sides, relative to the cell: one side P0 to P1, the other P2 to P3; a side whose end a scan
    // did not find is not drawn.
    CPoint m_points[4];
    bool m_found[4] = {false, false, false, false};
    std::vector<Span> m_spans; // flat fill, one per row
    // The shaded fill: every pixel of every row the outline touches, with its colour.
    std::vector<POINT> m_shadedPoints;
    std::vector<COLORREF> m_shadedColors;
    int m_percent = -1;
    CSize m_size;
    COLORREF m_color = 0;
    int m_depth = 0;
};

// Flat ovals: found by cell size and percent, whatever their colour.
template <bool TiltedRight> class CFlatOvalPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = false;
    CFlatOvalPainter() : COvalBeadPainter(TiltedRight, false) {}
    void Init(int percent, const CRect& r) { InitKey(percent, r, 0, 0); }
    void Prepare(const CRect& r, int percent) { PrepareOutline(r, percent, 0); }
};

// Shaded ovals: also found by colour and depth (clamped to 0..16); the fill colour only switches the fill on.
template <bool TiltedRight> class CShadedOvalPainter : public COvalBeadPainter {
public:
    static constexpr bool kShaded = true;
    CShadedOvalPainter() : COvalBeadPainter(TiltedRight, true) {}
    void Init(int percent, const CRect& r, COLORREF color, int depth) { InitKey(percent, r, color, depth); }
    void Prepare(const CRect& r, int percent, COLORREF color) { PrepareOutline(r, percent, color); }
};

class CEffect5BeadPainter : public CShadedOvalPainter<false> {};
class CEffect6BeadPainter : public CShadedOvalPainter<true> {};
class CEffect7BeadPainter : public CFlatOvalPainter<false> {};
class CEffect8BeadPainter : public CFlatOvalPainter<true> {};

struct COvalPainterKey {
    int width, height, percent;
    COLORREF color;
    int depth;
    bool operator==(const COvalPainterKey&) const = default;
};
struct COvalPainterKeyHash {
    size_t operator()(const COvalPainterKey& k) const {
        return HashInts({k.width, k.height, k.percent, k.color, k.depth});
    }
};

// Prepared painters of one effect found by key: the cell size and percent, for the shaded ovals also the colour
// and depth. A bead's position never makes a new one.
template <class Painter> class COvalPainterCache : public CLruCache<COvalPainterKey, Painter, COvalPainterKeyHash> {
public:
    static constexpr size_t kDefaultBudget = size_t{32} << 20;
    explicit COvalPainterCache(size_t budgetBytes = kDefaultBudget)
        : CLruCache<COvalPainterKey, Painter, COvalPainterKeyHash>(budgetBytes) {}

    // The painter of that key, prepared when missing; valid until the next call.
    const Painter* Find(int percent, const CRect& r, COLORREF color = 0, int depth = 0) {
        Painter key;
        if constexpr (Painter::kShaded)
            key.Init(percent, r, color, depth);
        else
            key.Init(percent, r);
        const COvalPainterKey k{key.GetSize().cx, key.GetSize().cy, percent, key.GetColor(), key.GetDepth()};
        return this->FindOrMake(
            k,
            [&] {
                if constexpr (Painter::kShaded)
                    key.Prepare(r, percent, color);
                else
                    key.Prepare(r, percent);
                return std::move(key);
            },
            [](const Painter& p) { return p.GetMemorySize(); });
    }
};
