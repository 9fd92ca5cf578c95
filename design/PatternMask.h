#pragma once
// A named set of cells of a small grid, stored in a memory stream and painted as a repeating pattern.

#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CImage;
class CMemoryStream;

class CPatternMaskBase {
public:
    explicit CPatternMaskBase(int32_t kind) : m_kind(kind) {}
    virtual ~CPatternMaskBase() = default;
    CPatternMaskBase(const CPatternMaskBase&) = default;
    CPatternMaskBase& operator=(const CPatternMaskBase&) = default;

    int32_t m_kind;
};

class CPatternMask : public CPatternMaskBase {
public:
    static constexpr int32_t kKind = 100;

    explicit CPatternMask(const CSize& size = CSize(0, 0)) : CPatternMaskBase(kKind), m_size(size) {}
    ~CPatternMask() override = default;
    CPatternMask(const CPatternMask&) = default;
    CPatternMask& operator=(const CPatternMask&) = default;

    void Reset();
    // True without cells, after string 1719 when asked.
    bool IsEmpty(bool showMessage) const;
    // A name and at least one cell; an empty name shows string 1721 when asked.
    bool IsValid(bool showMessage) const;
    // The other mask's cells that lie inside this mask's size, in its order.
    void CopyCellsFrom(const CPatternMask& other);
    // Every grid cell that was not a cell, row by row.
    void Invert();
    bool HasCell(int x, int y) const;

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // False on a short stream, a negative size or more cells than the bytes left can hold.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // The mask tiled over a picture of whole cells near the target size (each cell at least one pixel), every
    // cell painted in the colour with a factor of 2 when doubled; none without a size or when it cannot be made.
    std::unique_ptr<CImage> RenderImage(const CSize& target, bool doubled, COLORREF color, int format) const;
    // The same, scaled to the target size when it came out another size.
    std::unique_ptr<CImage> RenderImageSized(const CSize& target, bool doubled, COLORREF color, int format) const;

    CSize m_size;
    std::vector<CPoint> m_cells;
    CString m_name;
    BYTE m_flag = 0;
};
