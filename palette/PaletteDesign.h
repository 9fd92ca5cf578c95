#pragma once
// What the palette model reads of a design to count colour usage and hand out symbols. The design model
// implements it; the palette layer sits below it and sees only this.

#include "platform/WinTypes.h"

#include <vector>

class IPaletteDesign {
public:
    // A star or double-star kind.
    virtual bool IsAnyStar() const = 0;
    // A star kind, double stars not included.
    virtual bool IsStar() const = 0;

    virtual int GetPartCount() const = 0;
    virtual int GetCellCount(int part) const = 0;
    // Bit 0 front, bit 1 back; meaningful only in star designs.
    virtual BYTE GetCellSide(int part, int cell) const = 0;
    virtual int GetSubCellCount(int part, int cell) const = 0;
    virtual int GetSubCellColorIndex(int part, int cell, int subCell) const = 0;
    // 0 = not shown.
    virtual BYTE GetSubCellShown(int part, int cell, int subCell) const = 0;
    // False for a cell no weaver threads: the hole of a star, the second record of a bead two sides share.
    virtual bool IsCellWoven(int part, int cell) const = 0;

    // Gives the part's palette colours the part's symbol codes along the order (colour indices by decreasing use).
    virtual void AssignSymbolsInOrder(int part, const std::vector<int>& order) = 0;

protected:
    ~IPaletteDesign() = default;
};
