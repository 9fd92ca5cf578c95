#pragma once
// The palette of a raster: up to 256 colours. Drawing and the file writers take their colours from it while it
// is attached to a raster.

#include "platform/WinTypes.h"

#include <vector>

class CImagePalette {
public:
    static constexpr int kMaxEntries = 256;

    CImagePalette() = default;

    // False when this palette already holds colours or count is outside 1..256. greens and blues may be null:
    // missing greens are taken from the reds, missing blues from the greens.
    bool CreateFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues);
    // The entry of least squared RGB distance; the lowest index on ties; -1 when empty.
    int GetNearestIndex(BYTE red, BYTE green, BYTE blue) const;
    // False for an index outside the entries.
    bool GetEntryRGB(int index, BYTE& red, BYTE& green, BYTE& blue) const;

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Entry i as a colour-table entry (blue, green, red, 0); zero past the entries.
    RGBQUAD GetEntry(int index) const;

private:
    std::vector<RGBQUAD> m_entries;
};
