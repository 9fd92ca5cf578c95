#pragma once
// What the nearest-colours window shows a person: the codes its list paints.

#include "controls/ui/PaintedWindow.h"
#include "panels/ui/ColorSwatchWindows.h"
#include "panels/ui/NearestColorsDlg.h"
#include "platform/CodePage.h"
#include "platform/dc/DC.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/XInput.h"

#include <map>
#include <vector>

namespace panels_uitest {

// The colour codes the window's list paints, top row first: each row's first column.
inline std::vector<CString> PaintedCodes(CNearestColors* dialog) {
    auto* list = platform::uitest::DlgItem<CShowPaletteListCtrl>(*dialog, CNearestColors::IDC_LIST);
    if (list == nullptr)
        return {};
    std::map<int, CString> codes; // by row
    const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
        if (mark.kind != platform::DrawnMark::Kind::Text || mark.cell.left >= list->GetColumnWidth(0))
            return;
        for (int item = 0; item < list->GetItemCount(); ++item) {
            CRect row;
            if (list->GetItemRect(item, &row) && mark.cell.top >= row.top && mark.cell.top < row.bottom)
                codes[item] = platform::Utf8ToCp1251(mark.utf8);
        }
    });
    InvalidateWindow(list);
    platform::uitest::PumpUntil([&] {
        list->Update();
        return static_cast<int>(codes.size()) == list->GetItemCount();
    });
    std::vector<CString> rows;
    for (const auto& [item, code] : codes)
        rows.push_back(code);
    return rows;
}

} // namespace panels_uitest
