/*
 * Builds the caption and value rows that describe a design, with the wording taken from string
 * resources. BuildDesignInfoList empties the list and appends rows in a fixed order, getting the
 * longer values from the helpers above it. The palette decides between stitch and bead wording,
 * while the design supplies the figures. Two rows are optional, so later rows have no fixed index.
 */
#include "design/DesignInfo.h"

#include "design/DesignAppSettings.h"
#include "design/Pattern.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "palette/ColorUsageStats.h"
#include "platform/FileNames.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"

#include <cctype>

namespace {

// Command ids used as string ids: CreatorText loads the strings stored under these numbers.
enum : UINT {
    kFlossSiblingTitle = ID_IMPORT_FLOSS,
    kSatinSiblingTitle = ID_IMPORT_SATIN,
};

// InchesToUnits converts its argument in place; taking the value by copy lets the conversion stand
// inside an expression. A width of 0.1 inch gives 2.54 in millimetres.
double InUnit(double inches, int unit) {
    InchesToUnits(inches, unit);
    return inches;
}

CString GridText(const CPattern& design, bool needle) {
    // Flat kinds show the grid size stored in the design; the others ask the design for its column
    // and row counts.
    const bool flat = IsFlatGridKind(design.m_kind);
    const unsigned columns = static_cast<unsigned>(flat ? design.m_gridColumns : design.GetColumnCount());
    const unsigned rows = static_cast<unsigned>(flat ? design.m_gridRows : design.GetRowCount());
    return FormatString(LoadResString(needle ? IDS_INFO_GRID_STITCHES : IDS_INFO_GRID_BEADS).c_str(), columns, rows);
}

CString FormatText(const CPattern& design) {
    CString text = GetKindName(design.m_kind);
    if (IsRoundKind(design.m_kind)) {
        // Star kinds report their middle ring as the number of rows, other round kinds their ring
        // count.
        const int rows = IsStarKind(design.m_kind) ? design.GetMiddleRing() : design.m_ringCount;
        text += FormatString(LoadResString(IDS_ROWS_FORMAT).c_str(), rows);
        if (IsAnyStarKind(design.m_kind) && design.m_starHiddenRows != 0)
            text +=
                FormatString(", %s %d", LoadResString(IDS_HOLES).c_str(), static_cast<int>(design.m_starHiddenRows));
    }
    return text;
}

CString CountText(const CPattern& design, const CColorSet& palette, int currentPart) {
    // Usage is counted on a copy, so the caller's palette keeps its own counts.
    CColorSet counting = palette;
    CColorUsageStats stats(design);
    counting.CountDesignUsage(stats);
    CString text = FormatGroupedNumber(static_cast<DWORD>(stats.m_beadsCounted), ' ');
    // A part index out of range, such as -1, leaves just the total.
    if (currentPart >= 0 && currentPart < design.GetPartCount()) {
        const int partCount = design.GetPart(currentPart).GetBeadCount();
        // The part's count is added only when it differs: 12500 beads with 3000 in the part give
        // "12 500(3 000)", while a part holding all of them shows the total alone.
        if (partCount != stats.m_beadsCounted)
            text += "(" + FormatGroupedNumber(static_cast<DWORD>(partCount), ' ') + ")";
    }
    return text;
}

CString BeadSizeText(const CPattern& design, int currentPart) {
    double width = 0, height = 0;
    if (design.HasParts()) {
        // An invalid part index falls back to part 0; a design without parts shows a size of zero.
        const int part = currentPart >= 0 && currentPart < design.GetPartCount() ? currentPart : 0;
        width = design.GetPart(part).m_beadWidth;
        height = design.GetPart(part).m_beadHeight;
    }
    const int nearest =
        GetDesignAppSettings().FindNearestBeadSize(static_cast<float>(width), static_cast<float>(height));
    // The table index counts from 0 and is shown from 1: entry 4 appears as 5, and the -1 of an
    // empty table as 0.
    return FormatString(LoadResString(IDS_BEAD_SIZE_FORMAT).c_str(), InUnit(width, UNIT_MILLIMETRE),
                        InUnit(height, UNIT_MILLIMETRE), width, height, nearest + 1);
}

// The program that made a file of the extension; empty when it is not one of the family's.
CString CreatorText(const CString& extension) {
    if (extension.empty())
        return {};
    if (platform::HasExtension(extension, DesignExtension)) {
        const CString title = LoadResString(IDS_APP_TITLE);
        size_t digit = 0;
        // Keeps the title up to its first digit, so "Name 7" gives "Name " with its space; a title
        // without digits stays whole. The cast matters because std::isdigit is undefined for
        // negative char values, which non-ASCII letters can have.
        while (digit < title.size() && !std::isdigit(static_cast<unsigned char>(title[digit])))
            ++digit;
        return title.substr(0, digit);
    }
    if (platform::HasExtension(extension, ".sw"))
        return LoadResString(kSatinSiblingTitle);
    if (platform::HasExtension(extension, ".dl"))
        return LoadResString(kFlossSiblingTitle);
    if (platform::HasExtension(extension, ".pw"))
        return "Glasswright";
    return {};
}

} // namespace

CDesignInfoItem::CDesignInfoItem(UINT captionId, const CString& value) : m_value(value) {
    // Id 0 leaves the caption empty.
    if (captionId != 0)
        m_caption = LoadResString(captionId);
}

void BuildDesignInfoList(const CPattern& design, const CColorSet& palette, std::vector<CDesignInfoItem>& list,
                         bool withPalette, const CString& extension, int currentPart) {
    list.clear();
    const bool needle = palette.IsNeedlePalette();
    list.emplace_back(IDS_INFO_SIZE,
                      FormatString(LoadResString(IDS_SIZE_FORMAT).c_str(), design.GetWidthCm(), design.GetHeightCm()));
    list.emplace_back(IDS_INFO_GRID, GridText(design, needle));
    list.emplace_back(IDS_KIND_COLUMN, FormatText(design));
    list.emplace_back(needle ? IDS_INFO_STITCH_COUNT : IDS_INFO_BEAD_COUNT, CountText(design, palette, currentPart));
    list.emplace_back(IDS_INFO_BEAD_SIZE, BeadSizeText(design, currentPart));
    if (withPalette) {
        CString name;
        palette.GetPaletteName(name);
        list.emplace_back(IDS_INFO_PALETTE, name);
    }
    CString path;
    design.GetFilePathOrDefault(path);
    // One index splits the path, so the folder row keeps its closing separator and is empty for a
    // bare file name.
    const size_t nameStart = platform::FileNameStart(path);
    list.emplace_back(IDS_INFO_FILE, path.substr(nameStart));
    list.emplace_back(IDS_INFO_FOLDER, path.substr(0, nameStart));
    // An empty or unknown extension gives no row at all instead of a blank one.
    if (const CString creator = CreatorText(extension); !creator.empty())
        list.emplace_back(IDS_INFO_CREATOR, creator);
    list.emplace_back(IDS_INFO_FILE_VERSION, design.GetFileHeadText());
    list.emplace_back(IDS_INFO_WRITER_DATE, design.GetWriterDateText());
}
