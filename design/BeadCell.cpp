/*
 * Implements the bead of a design: the list of its sub-cells, the painting and comparing of them,
 * and the stream records of beads and extension chunks. The list keeps a single sub-cell inside
 * the bead and moves to a heap block when a second one arrives. Painting goes through
 * CBeadSubCell::Apply for whole beads and through PaintSubCell for one sub-cell, which may remove
 * others and append a new one. The stream code uses fixed byte layouts, so GetStreamSize,
 * WriteStream and ReadStream of a bead must change together.
 */
#include "design/BeadCell.h"

#include "design/BeadQuarters.h"
#include "design/DesignAppSettings.h"
#include "design/IndexCheck.h"
#include "foundation/MemoryStream.h"
#include "foundation/Numbers.h"
#include "foundation/StreamFields.h"
#include "palette/ColorSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// A read fails before anything is reserved when the count cannot fit in the bytes left.
bool CountFits(int32_t count, uint32_t itemSize, uint32_t remaining) {
    // The product is formed in 64 bits, as a large count from a stream could wrap around in 32
    // bits and seem to fit.
    return count >= 0 && static_cast<uint64_t>(count) * itemSize <= remaining;
}

// Rearranges a d x d grid held row by row: the cell at (row, column) takes the one at from(row, column).
template <class From> void RemapGrid(CSubCellList& cells, int d, From from) {
    // The copy is needed because the loop overwrites cells that later positions still have to
    // read.
    const CSubCellList old = cells;
    for (int row = 0; row < d; ++row) {
        for (int column = 0; column < d; ++column) {
            const auto [r, c] = from(row, column);
            cells[row * d + column] = old[r * d + c];
        }
    }
}

int MaskCode(const CBeadSubCell& subCell, const CColorSet& palette) {
    const int code = subCell.GetEffectCode();
    // Code 37 names no shape itself, so the palette's shape for the colour is used before quarters
    // are compared.
    return code == EFFECT_OF_PALETTE_COLOR ? palette.GetBeadShapeAt(subCell.m_colorIndex) : code;
}

} // namespace

// CBeadSubCell

bool CBeadSubCell::Apply(int mode, int colorIndex, BYTE effect, BYTE shown, bool& effectKept) {
    // In mode 0 the effect step runs after the colour step, so when both change effectKept ends up
    // false. When neither changes in mode 0, effectKept keeps the caller's value, so the caller
    // has to set it beforehand.
    bool changed = false;
    if (m_shown != shown) {
        m_shown = shown;
        changed = true;
    }
    if (mode == 0 || mode == 1) {
        if (m_colorIndex != colorIndex) {
            m_colorIndex = colorIndex;
            effectKept = true;
            changed = true;
        } else if (mode == 1) {
            effectKept = true;
        }
    }
    if (mode == 0 || mode == 2) {
        if (m_effect != effect) {
            m_effect = effect;
            effectKept = false;
            changed = true;
        } else if (mode == 2) {
            effectKept = true;
        }
    }
    return changed;
}

// CSubCellList

CSubCellList::CSubCellList(const CSubCellList& other) {
    *this = other;
}

CSubCellList& CSubCellList::operator=(const CSubCellList& other) {
    if (this == &other)
        return *this;
    // One sub-cell or none goes back to the in-place form: clear frees the block, and data() then
    // points at m_one.
    if (other.m_count <= 1) {
        clear();
        if (other.m_count == 1)
            m_one = other.data()[0];
    } else {
        // The block is reused when the capacity derived from the current count is enough.
        // Otherwise clear sets the count to 0 first, so MoveToHeap allocates without copying old
        // sub-cells that would be overwritten anyway.
        if (m_many == nullptr || CapacityFor(m_count) < other.m_count) {
            clear();
            MoveToHeap(other.m_count);
        }
        std::copy(other.begin(), other.end(), m_many);
    }
    m_count = other.m_count;
    return *this;
}

CSubCellList::CSubCellList(CSubCellList&& other) noexcept {
    // This list starts out empty by its member initialisers, so the swap leaves the source empty.
    swap(other);
}

CSubCellList& CSubCellList::operator=(CSubCellList&& other) noexcept {
    if (this != &other) {
        clear();
        swap(other);
    }
    return *this;
}

CBeadSubCell& CSubCellList::operator[](int i) {
    CheckIndex("sub-cell", i, m_count);
    return data()[i];
}

const CBeadSubCell& CSubCellList::operator[](int i) const {
    CheckIndex("sub-cell", i, m_count);
    return data()[i];
}

void CSubCellList::clear() {
    delete[] m_many;
    m_many = nullptr;
    m_count = 0;
}

uint32_t CSubCellList::CapacityFor(uint32_t count) {
    // Capacity is not stored but derived from the count: 2 gives 4, 5 gives 8, 9 gives 16. The
    // block must therefore hold at least CapacityFor(m_count) sub-cells. Erasing keeps that true,
    // since a smaller count never asks for more.
    return std::bit_ceil(std::max<uint32_t>(count, 4));
}

void CSubCellList::MoveToHeap(uint32_t count) {
    // The new block is filled before the old one is freed, because begin() may point into the old
    // one. m_count stays as it is; the caller updates it.
    CBeadSubCell* grown = new CBeadSubCell[CapacityFor(count)];
    std::copy(begin(), end(), grown);
    delete[] m_many;
    m_many = grown;
}

void CSubCellList::push_back(const CBeadSubCell& subCell) {
    // The limit is the largest value of the 16-bit m_count; one more sub-cell would wrap it to 0.
    if (m_count >= kMaxCount)
        StopOnBadIndex("sub-cell", m_count, kMaxCount);
    // Room runs out in two cases: the in-place slot is taken, or the count has reached its derived
    // capacity. With 4 sub-cells on the heap, the fifth moves them to a block of 8.
    if ((m_many == nullptr && m_count == 1) || (m_many != nullptr && m_count == CapacityFor(m_count)))
        MoveToHeap(m_count + 1u);
    data()[m_count++] = subCell;
}

void CSubCellList::erase(int i) {
    CheckIndex("sub-cell", i, m_count);
    CBeadSubCell* cells = data();
    std::copy(cells + i + 1, cells + m_count, cells + i);
    // The heap block stays even when one sub-cell or none is left, so m_many, not the count, tells
    // where the sub-cells are.
    --m_count;
}

void CSubCellList::swap(CSubCellList& other) noexcept {
    std::swap(m_many, other.m_many);
    // The in-place sub-cell is swapped as well, since either list may be holding its only sub-cell
    // there.
    std::swap(m_one, other.m_one);
    std::swap(m_count, other.m_count);
}

// CBeadCell

void CBeadCell::SetShown(bool shown) {
    for (CBeadSubCell& s : m_subCells)
        s.m_shown = shown ? 1 : 0;
}

bool CBeadCell::HasHiddenSubCell() const {
    return std::any_of(m_subCells.begin(), m_subCells.end(), [](const CBeadSubCell& s) { return s.m_shown == 0; });
}

void CBeadCell::SetColorIndex(int colorIndex) {
    for (CBeadSubCell& s : m_subCells)
        s.m_colorIndex = colorIndex;
}

void CBeadCell::ResetToEmpty() {
    m_subCells.clear();
    CBeadSubCell empty;
    // The other fields of a new sub-cell are already 0, which makes up the state that IsEmpty
    // tests.
    empty.m_colorIndex = NO_COLOR_INDEX;
    m_subCells.push_back(empty);
}

bool CBeadCell::IsEmpty() const {
    if (m_subCells.size() != 1)
        return false;
    const CBeadSubCell& s = m_subCells[0];
    return s.m_colorIndex == NO_COLOR_INDEX && s.m_shown == 0 && s.m_rgb == 0 && s.m_effect == 0;
}

bool CBeadCell::HasSameSubCells(const CBeadCell& other) const {
    return std::equal(m_subCells.begin(), m_subCells.end(), other.m_subCells.begin(), other.m_subCells.end(),
                      [](const CBeadSubCell& a, const CBeadSubCell& b) { return a.IsEqual(b); });
}

bool CBeadCell::IsSameRecord(const CBeadCell& other) const {
    const auto same = [](auto a, auto b) {
        static_assert(sizeof(a) == sizeof(b));
        // Comparing bytes differs from == on floating-point values: 0.0 and -0.0 count as
        // different, and a NaN equals another with the same bits.
        return std::memcmp(&a, &b, sizeof(a)) == 0;
    };
    return same(m_x, other.m_x) && same(m_y, other.m_y) && m_alternation == other.m_alternation &&
           m_side == other.m_side && m_value == other.m_value && same(m_angle, other.m_angle) &&
           std::equal(m_subCells.begin(), m_subCells.end(), other.m_subCells.begin(), other.m_subCells.end(),
                      [](const CBeadSubCell& a, const CBeadSubCell& b) { return a.IsEqual(b) && a.m_rgb == b.m_rgb; });
}

bool CBeadCell::IsSameLook(const CBeadCell& other) const {
    return std::equal(m_subCells.begin(), m_subCells.end(), other.m_subCells.begin(), other.m_subCells.end(),
                      [](const CBeadSubCell& a, const CBeadSubCell& b) { return a.IsSameLook(b); });
}

int CBeadCell::GetSubCellGridSize() const {
    const int count = m_subCells.size();
    // Only exact squares from 4 to 100 count as grids: 9 gives 3, while 5 gives 1.
    for (int d = 2; d <= 10; ++d) {
        if (d * d == count)
            return d;
    }
    return 1;
}

bool CBeadCell::ApplyToSubCells(int mode, int colorIndex, BYTE effect, BYTE shown, bool& effectKept) {
    effectKept = true;
    bool result = false;
    for (CBeadSubCell& s : m_subCells) {
        // The flag starts afresh for each sub-cell, because Apply can leave it unset.
        bool kept = true;
        result = s.Apply(mode, colorIndex, effect, shown, kept);
        if (result && !kept)
            effectKept = false;
    }
    return result;
}

bool CBeadCell::ApplyWithAppMode(int colorIndex, BYTE effect, BYTE shown, bool& effectKept) {
    return ApplyToSubCells(GetDesignAppSettings().GetBeadPaintMode(), colorIndex, effect, shown, effectKept);
}

bool CBeadCell::PaintSubCell(int i, int mode, int colorIndex, BYTE effect, BYTE shown, const CColorSet& palette,
                             bool& sameEffect) {
    if (i < 0 || i >= m_subCells.size())
        return false;
    // Effect and colour are saved now because the loop below may erase sub-cell i, and mode 2
    // gives the old colour to the new sub-cell.
    const BYTE oldEffect = m_subCells[i].m_effect;
    const int32_t oldColorIndex = m_subCells[i].m_colorIndex;
    if (mode != 1) {
        // The effect byte holds the code plus 1, so byte 1 means code 0.
        const int newCode = effect - 1;
        // The search restarts after each erase, since erasing shifts the later sub-cells down and
        // moves the end of the list.
        for (;;) {
            auto overlapping = std::find_if(m_subCells.begin(), m_subCells.end(), [&](const CBeadSubCell& s) {
                return !AreQuarterMasksDisjoint(MaskCode(s, palette), newCode);
            });
            if (overlapping == m_subCells.end())
                break;
            m_subCells.erase(static_cast<int>(overlapping - m_subCells.begin()));
        }
    }
    // Mode 1 erased nothing, so sub-cell i is still in place and is only recoloured and shown; the
    // shown argument is not used here. The other modes append a sub-cell, so it need not end up at
    // index i.
    if (mode == 1 && !m_subCells.empty()) {
        m_subCells[i].m_colorIndex = colorIndex;
        m_subCells[i].m_shown = 1;
    } else {
        CBeadSubCell added;
        added.m_colorIndex = mode == 2 ? oldColorIndex : colorIndex;
        added.m_shown = shown;
        added.m_effect = effect;
        m_subCells.push_back(added);
    }
    // No sub-cell left at i: its effect did not survive.
    sameEffect = i < m_subCells.size() && m_subCells[i].m_effect == oldEffect;
    return true;
}

void CBeadCell::MirrorRows() {
    // A mirror reverses the sense of rotation, so the angle changes sign even for a bead without a
    // grid.
    m_angle = -m_angle;
    const int d = GetSubCellGridSize();
    // Row r takes row d - 1 - r: in a 2 x 2 grid, cells 0 and 1 change places with 2 and 3.
    if (d >= 2)
        RemapGrid(m_subCells, d, [d](int r, int c) { return std::pair(d - 1 - r, c); });
}

bool CBeadCell::IsValid() const {
    // A NaN position fails too, as its comparisons are false.
    return m_x >= 0 && m_x <= 1 && m_y >= 0 && m_y <= 1 && (m_alternation == 0 || m_alternation == 1);
}

bool CBeadCell::HasShownSubCellOfColor(int colorIndex) const {
    return std::any_of(m_subCells.begin(), m_subCells.end(),
                       [colorIndex](const CBeadSubCell& s) { return s.m_shown != 0 && s.m_colorIndex == colorIndex; });
}

// A bead record is written and read whole, one check of the bytes left for each: a design holds millions.
bool CBeadCell::WriteStream(CMemoryStream& stream) const {
    // The whole record is reserved at once, so the stores below are unchecked and must add up to
    // GetStreamSize: 20 bytes of head, 17 for each sub-cell and 9 of tail.
    BYTE* at = stream.Reserve(GetStreamSize());
    if (at == nullptr)
        return false;
    at = CMemoryStream::Store(at, m_x);
    at = CMemoryStream::Store(at, m_y);
    at = CMemoryStream::Store(at, static_cast<int32_t>(m_subCells.size()));
    for (const CBeadSubCell& s : m_subCells) {
        at = CMemoryStream::Store(at, s.m_rgb);
        at = CMemoryStream::Store(at, s.m_colorIndex);
        *at++ = s.m_shown;
        *at++ = s.m_effect;
        std::memset(at, 0, 7);
        at += 7;
    }
    *at++ = m_alternation;
    at = CMemoryStream::Store(at, m_value);
    CMemoryStream::Store(at, m_angle);
    return true;
}

bool CBeadCell::ReadStream(CMemoryStream& stream) {
    // The head is two doubles and the count, 8 + 8 + 4; the tail is the alternation flag, the
    // value and the angle, 1 + 4 + 4.
    constexpr uint32_t kHead = 20, kTail = 9;
    const BYTE* head = stream.Take(kHead);
    if (head == nullptr)
        return false;
    int32_t count = 0;
    head = CMemoryStream::Load(head, m_x);
    head = CMemoryStream::Load(head, m_y);
    CMemoryStream::Load(head, count);
    // The old sub-cells go before the count is checked, so after a failure here the bead has none
    // and its position is already overwritten. Don't use such a bead: GetColorIndex needs a first
    // sub-cell.
    m_subCells.clear();
    // The upper limit is tested here because push_back would stop the program on a larger count,
    // while a bad record should only fail the read.
    if (count > CSubCellList::kMaxCount || !CountFits(count, CBeadSubCell::GetStreamSize(), stream.GetRemaining()))
        return false;
    // The tail is taken together with the sub-cells, so this one check covers the remaining reads.
    const BYTE* at = stream.Take(count * CBeadSubCell::GetStreamSize() + kTail);
    if (at == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CBeadSubCell s;
        at = CMemoryStream::Load(at, s.m_rgb);
        at = CMemoryStream::Load(at, s.m_colorIndex);
        s.m_shown = at[0];
        s.m_effect = at[1];
        // This passes the two bytes just read and the 7 reserved ones.
        at += 9;
        if (s.m_colorIndex < 0)
            s.m_colorIndex = 0;
        m_subCells.push_back(s);
    }
    m_alternation = *at++;
    at = CMemoryStream::Load(at, m_value);
    CMemoryStream::Load(at, m_angle);
    return true;
}

void CBeadCell::FromLegacyBytes(const BYTE* bytes, bool longForm) {
    const uint32_t size = GetLegacyBeadRecordSize(longForm);
    CMemoryStream stream(const_cast<BYTE*>(bytes), size);
    CBeadSubCell s;
    s.m_shown = 1;
    stream.ReadDouble(m_x);
    stream.ReadDouble(m_y);
    stream.ReadDword(s.m_rgb);
    stream.ReadDword(s.m_colorIndex);
    // The long form has 8 more bytes before the single skipped one: 8 + 8 + 4 + 4 + 1 + 1 = 26, or
    // 34 with them.
    stream.Skip(longForm ? 9 : 1);
    stream.ReadByte(m_alternation);
    m_subCells.clear();
    // The one sub-cell is shown and keeps effect byte 0, which stands for the shape of its palette
    // colour. The bead's side and angle are not set here and keep their earlier values.
    m_subCells.push_back(s);
    m_value = 0;
}

// CTag

template <class Self, class Pass> bool CTag::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_id) && pass.Bytes(self.m_data);
}

uint32_t CTag::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CTag::WriteStream(CMemoryStream& stream) const {
    // The room is tested for the whole chunk first, so a stream that is too short gets no part of
    // it.
    return stream.GetRemaining() >= GetStreamSize() && WriteFields(*this, stream);
}

bool CTag::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}
