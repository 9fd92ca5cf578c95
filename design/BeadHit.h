#pragma once
// The result of a bead hit test, (part, bead) pairs as the mouse tools collect them, and the integer maps of
// the colour adjustment pages.

#include "platform/WinTypes.h"

#include <map>

class CBeadCell;
class CBeadSubCell;

class CBeadHit {
public:
    void Reset() {
        m_part = -1;
        m_beadIndex = -1;
        m_subCellIndex = -1;
        m_bead = nullptr;
        m_subCell = nullptr;
    }
    // The same part, bead and sub-cell indices.
    bool IsEqual(const CBeadHit& other) const {
        return m_part == other.m_part && m_beadIndex == other.m_beadIndex && m_subCellIndex == other.m_subCellIndex;
    }
    bool IsDifferent(const CBeadHit& other) const { return !IsEqual(other); }

    int32_t m_part = -1;
    CBeadCell* m_bead = nullptr; // valid until the design changes
    int32_t m_beadIndex = -1;
    CBeadSubCell* m_subCell = nullptr;
    int32_t m_subCellIndex = -1;
};

// Usually (part index, bead index).
class CIntPair {
public:
    CIntPair() = default;
    CIntPair(int first, int second) : m_first(first), m_second(second) {}
    bool operator==(const CIntPair&) const = default;

    int32_t m_first = 0;
    int32_t m_second = 0;
};

using CIntMap = std::map<int32_t, int32_t>;
