/*
 * Turns palette data into what the page and the choice list show: a summary line, a list mode, the
 * choice names and the row to select. The functions keep no state between calls.
 * GetPaletteChoiceNames and FindPaletteChoice must be given the same paths in the same order,
 * since the index found in one is used as a row of the other.
 */
#include "panels/PalettePageRules.h"

#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "panels/ColorListModel.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdio>

CString FormatPaletteSummary(const CColorSet& set) {
    CString name;
    set.GetPaletteName(name);
    std::string format;
    LoadStringStd(IDS_PALETTE_SUMMARY, format);
    // The first pass only measures. A result of 12 gives a 13-byte buffer, the extra byte being
    // for the terminator, which the final resize drops. The resource's format must take the name
    // first and the count second.
    const int needed = std::snprintf(nullptr, 0, format.c_str(), name.c_str(), set.GetUsedColorCount());
    if (needed <= 0)
        return {};
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), name.c_str(), set.GetUsedColorCount());
    text.resize(static_cast<size_t>(needed));
    return text;
}

int GetListModeForPaletteView(int viewMode) {
    switch (viewMode) {
    case 0:
        return LIST_MODE_STORED_ORDER;
    case 1:
        return LIST_MODE_USED;
    default:
        return LIST_MODE_PICKED;
    }
}

std::vector<CString> GetPaletteChoiceNames(const std::vector<CString>& paths) {
    std::vector<CString> names;
    names.reserve(paths.size());
    for (const CString& path : paths)
        names.push_back(platform::GetFileTitle(path));
    return names;
}

int FindPaletteChoice(const std::vector<CString>& paths, const CString& current) {
    if (paths.empty())
        return -1;
    const CString wanted = platform::GetFileTitle(current);
    int found = 0;
    for (size_t i = 0; i < paths.size(); ++i)
        if (platform::Cp1251CompareNoCase(platform::GetFileTitle(paths[i]), wanted) == 0)
            found = static_cast<int>(i);
    return found;
}
