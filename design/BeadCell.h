#pragma once
// A bead of a design part: its relative position, its sub-cells (colour, palette index, shown flag and effect),
// an alternation flag, the star side, an int carried with the design and a rotation angle. A bead is shown when
// any sub-cell is; beads are hidden, never removed, while a design is edited.

#include "platform/LargeBlocks.h"
#include "platform/WinTypes.h"

#include <vector>

class CColorSet;
class CMemoryStream;

// The colour index of a bead without colour.
constexpr int32_t NO_COLOR_INDEX = -777;
// Effect code 37: the bead shape of the sub-cell's palette colour.
constexpr int EFFECT_OF_PALETTE_COLOR = 37;

class CBeadSubCell {
public:
    // The effect byte holds the code plus 1; 0 stands for code 37.
    int GetEffectCode() const { return m_effect == 0 ? EFFECT_OF_PALETTE_COLOR : m_effect - 1; }

    // Colour index, shown flag and effect byte (the RGB value is not compared).
    bool IsEqual(const CBeadSubCell& other) const {
        return m_colorIndex == other.m_colorIndex && m_shown == other.m_shown && m_effect == other.m_effect;
    }
    bool IsSameLook(const CBeadSubCell& other) const { return m_shown == other.m_shown && m_effect == other.m_effect; }

    // Sets the shown flag, then by mode: 0 colour index and effect byte, 1 the colour index only, 2 the effect
    // only. effectKept turns false when the effect changed (and true when mode 0 or 1 set a colour). Returns
    // whether anything changed.
    bool Apply(int mode, int colorIndex, BYTE effect, BYTE shown, bool& effectKept);

    // Its record inside the bead's: RGB, colour index, shown flag, effect byte and 7 reserved bytes. A negative
    // colour index reads as 0.
    static constexpr uint32_t GetStreamSize() { return 17; }

    COLORREF m_rgb = 0; // the colour the creator gave or sampled
    int32_t m_colorIndex = 0;
    BYTE m_shown = 0;
    BYTE m_effect = 0;
};

// The sub-cells of one bead. Nearly every bead has exactly one, kept inside the bead; only beads of several
// sub-cells allocate, so that copying a large design is not an allocation per bead. A bead holds at most
// kMaxCount sub-cells (a full grid has 100).
class CSubCellList {
public:
    static constexpr int kMaxCount = 0xFFFF;

    CSubCellList() = default;
    CSubCellList(const CSubCellList& other);
    CSubCellList& operator=(const CSubCellList& other);
    CSubCellList(CSubCellList&& other) noexcept;
    CSubCellList& operator=(CSubCellList&& other) noexcept;
    ~CSubCellList() { delete[] m_many; }

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    CBeadSubCell* data() { return m_many != nullptr ? m_many : &m_one; }
    const CBeadSubCell* data() const { return m_many != nullptr ? m_many : &m_one; }
    CBeadSubCell* begin() { return data(); }
    CBeadSubCell* end() { return data() + m_count; }
    const CBeadSubCell* begin() const { return data(); }
    const CBeadSubCell* end() const { return data() + m_count; }
    // Checked in every build: an index outside the list stops the program with a message.
    CBeadSubCell& operator[](int i);
    const CBeadSubCell& operator[](int i) const;

    void clear();
    // Whether assigning `other` here would reuse this list's room rather than allocate.
    bool CanTakeWithoutAllocating(const CSubCellList& other) const {
        return other.m_count <= 1 || (m_many != nullptr && CapacityFor(m_count) >= other.m_count);
    }
    // Past kMaxCount sub-cells the program stops with a message.
    void push_back(const CBeadSubCell& subCell);
    void erase(int i);
    void swap(CSubCellList& other) noexcept;

private:
    // The heap block of n sub-cells holds room for this many; it never shrinks below what a later count asks.
    static uint32_t CapacityFor(uint32_t count);
    void MoveToHeap(uint32_t count);

    CBeadSubCell* m_many = nullptr; // owned; set while more than one sub-cell is held or was
    CBeadSubCell m_one;
    uint16_t m_count = 0;
};

class CBeadCell {
public:
    CBeadCell() = default;
    CBeadCell(double x, double y) : m_x(x), m_y(y) {}

    // Any sub-cell shown.
    bool IsShown() const {
        for (const CBeadSubCell& s : m_subCells)
            if (s.m_shown != 0)
                return true;
        return false;
    }
    void SetShown(bool shown);
    bool HasHiddenSubCell() const;
    // The first sub-cell's.
    int GetColorIndex() const { return m_subCells[0].m_colorIndex; }
    void SetColorIndex(int colorIndex);

    // One sub-cell: colour index -777, hidden, RGB 0, effect byte 0.
    void ResetToEmpty();
    bool IsEmpty() const;

    // The equality of bead records: pair by pair the same colour index, shown flag and effect.
    bool HasSameSubCells(const CBeadCell& other) const;
    // Every field the same, bit for bit: writing one record over the other would change nothing.
    bool IsSameRecord(const CBeadCell& other) const;
    bool IsSameLook(const CBeadCell& other) const;
    void CopySubCellsFrom(const CBeadCell& other) { m_subCells = other.m_subCells; }

    // The side d of a d x d sub-cell grid (4 -> 2 .. 100 -> 10), 1 for every other count.
    int GetSubCellGridSize() const;
    // Divisions per side for drawing and hit testing.
    int GetDrawDivisions() const { return 1; }
    // The sub-cell under a point of the bead's unit square (y upward); -1 without sub-cells.
    int GetSubCellIndexAt(double x, double y) const;

    // CBeadSubCell::Apply on every sub-cell in order; effectKept turns false when a changed sub-cell reports
    // false. The result is the last sub-cell's.
    bool ApplyToSubCells(int mode, int colorIndex, BYTE effect, BYTE shown, bool& effectKept);
    // The same in the application's paint mode.
    bool ApplyWithAppMode(int colorIndex, BYTE effect, BYTE shown, bool& effectKept);
    // The mouse painting of sub-cell i with an effect byte 1..37: the new effect replaces the sub-cells whose
    // quarters it overlaps (unless mode is 1). False, changing nothing, when there is no sub-cell i.
    bool PaintSubCell(int i, int mode, int colorIndex, BYTE effect, BYTE shown, const CColorSet& palette,
                      bool& sameEffect);

    // Mirrors the bead upside down; a d x d sub-cell grid mirrors with it.
    void MirrorRows();

    // x and y within 0..1 and the alternation flag 0 or 1.
    bool IsValid() const;
    void SwapSubCells(CBeadCell& other) { m_subCells.swap(other.m_subCells); }

    bool HasShownSubCellOfColor(int colorIndex) const;

    // x, y, the sub-cells, alternation flag, int value and angle; the side is stored by the design.
    uint32_t GetStreamSize() const { return 29 + 17 * static_cast<uint32_t>(m_subCells.size()); }
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);

    // The bead records of old design files: x, y, RGB colour, colour index, 8 more bytes in the long form, one
    // skipped byte, the alternation flag. `bytes` holds GetLegacyBeadRecordSize(longForm) bytes.
    void FromLegacyBytes(const BYTE* bytes, bool longForm);

    double m_x = 0; // centre, fractions of the design's physical width and height
    double m_y = 0;
    // The two flags below share the list's closing padding: a million beads are a third smaller so.
    [[no_unique_address]] CSubCellList m_subCells;
    BYTE m_alternation = 1;
    BYTE m_side = 0; // stars: 1 front, 2 back, 3 both
    int32_t m_value = 0;
    float m_angle = 0; // radians
};

static_assert(sizeof(CBeadCell) <= 48);

// A part's beads: a million of them make a block of tens of megabytes.
using CBeadCells = std::vector<CBeadCell, platform::LargeBlockAllocator<CBeadCell>>;

inline bool IsBeadIndex(int index, const CBeadCells& beads) {
    return index >= 0 && static_cast<size_t>(index) < beads.size();
}

// 26 in the short form, 34 in the long one.
constexpr uint32_t GetLegacyBeadRecordSize(bool longForm) {
    return longForm ? 34 : 26;
}

// An extension chunk of a design file, carried and written back unchanged.
class CTag {
public:
    CTag() = default;
    virtual ~CTag() = default;
    CTag(const CTag&) = default;
    CTag& operator=(const CTag&) = default;
    CTag(CTag&&) = default;
    CTag& operator=(CTag&&) = default;

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // A size beyond the bytes left, or negative, fails.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    int32_t m_id = 0;
    std::vector<BYTE> m_data;
};
