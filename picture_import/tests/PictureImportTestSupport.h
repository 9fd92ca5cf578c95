#pragma once
// Small designs and pictures for the picture import's tests, with the program's strings and a private settings
// store.

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "imaging/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace import_test {

using design_test::Cp;
using WithStore = design_test::WithStringsAndStore;

inline CColorSet PaletteOf(const std::vector<COLORREF>& colours) {
    CColorSet palette;
    for (size_t i = 0; i < colours.size(); ++i)
        palette.AddColor(CPaletteColor(CRgbColor(colours[i]), "C" + std::to_string(i)));
    return palette;
}

// A row of `count` shown beads across the middle, bead i in colour index `index`.
inline CPattern RowDesign(const CColorSet& palette, int count, int index) {
    CPattern design;
    design.Clear(palette, true);
    design.m_kind = 0;
    for (int i = 0; i < count; ++i) {
        CBeadCell bead((i + 0.5) / count, 0.5);
        CBeadSubCell subCell;
        subCell.m_colorIndex = index;
        subCell.m_shown = 1;
        subCell.m_effect = 1;
        bead.m_subCells.push_back(subCell);
        design.GetPart(0).m_beads.push_back(bead);
    }
    return design;
}

inline std::vector<int> IndicesOf(const CPattern& design, int part = 0) {
    std::vector<int> indices;
    for (const CBeadCell& bead : design.GetPart(part).m_beads)
        for (const CBeadSubCell& subCell : bead.m_subCells)
            indices.push_back(subCell.m_colorIndex);
    return indices;
}

// Left half `left`, right half `right`.
inline std::unique_ptr<CImage> SplitPicture(int width, int height, COLORREF left, COLORREF right) {
    bool ok = false;
    auto picture = std::make_unique<CImage>(width, height, &ok, left);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture->SetPixelColor(x, y, right);
    return picture;
}

} // namespace import_test
