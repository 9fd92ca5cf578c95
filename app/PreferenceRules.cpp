/*
 * Converts settings and design fields into the texts, indexes and resource ids that dialog
 * controls show, and turns the typed texts back into stored values. A read or make function fills
 * a plain record, and its apply counterpart parses that record and writes to CAppData or CPattern.
 * A bead count or render percent out of range, or an empty bead-size table, is refused with a
 * message box and a result the caller must check. The only state kept here is the four remembered
 * page and tab indexes. The shape functions share one numeric shape code, so their tables and
 * special cases have to change together.
 */
#include "app/PreferenceRules.h"

#include "design/BeadCell.h"
#include "design/BeadHit.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSimilarColorsLimit = 32;
// Larger than kDepthShapeCount: the working copy also carries codes 22 to 36, for which the icon
// tables have no entry.
constexpr int kShapeSettingCount = 37;

// A number grouped by thousands, a negative one with its sign before the groups.
CString GroupedNumber(int64_t value) {
    const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    CString text;
    // The formatter takes a DWORD, so a magnitude above 4294967295 is shown as that limit instead
    // of wrapping to its low 32 bits.
    FormatGroupedNumberTo(text, static_cast<DWORD>(std::min<uint64_t>(magnitude, 0xFFFFFFFFu)), ' ');
    return value < 0 ? "-" + text : text;
}

} // namespace

int ClampStartPage(int remembered, int pageCount) {
    return remembered >= 0 && remembered < pageCount ? remembered : 0;
}

// Returned by reference so that the caller reads the remembered index and assigns the new one
// through the same call. A remembered index may not fit the sheet being opened; ClampStartPage
// deals with that.
int& LastAppSheetPage() {
    static int page = 0;
    return page;
}

int& LastDesignSheetPage() {
    static int page = 0;
    return page;
}

int& LastShortcutTab() {
    static int tab = 0;
    return tab;
}

int& LastToolbarTab() {
    static int tab = 0;
    return tab;
}

// Scans once from left to right and never rescans an inserted value, so a percent sign inside a
// value stays literal. "%s of 5%%" with the value "3" gives "3 of 5%". Any other percent sequence,
// or a percent sign at the very end, is copied unchanged.
CString FillTextPlaceholders(const CString& format, std::initializer_list<CString> values) {
    CString out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == 's') {
                // A placeholder without a value left is dropped from the text; values left over
                // are ignored.
                if (next != values.end())
                    out += *next++;
                ++i;
                continue;
            }
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// ---- General page ----

CString GroupTextDigits(const CString& text) {
    CString out;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // n - i is the number of characters still to come. For "2000000" it is 6 at i = 1 and 3 at
        // i = 4, so blanks go there; the i > 0 test keeps a six-character text from starting with
        // a blank.
        if (i > 0 && (n - i) % 3 == 0)
            out += ' ';
        out += text[i];
    }
    return out;
}

CString MakeMaxBeadsLabel(const CString& templateText, const CString& typed) {
    return templateText + " " + GroupTextDigits(typed);
}

uint32_t ClampSimilarColors(const CString& typed) {
    // The cast comes before the comparison: -1 turns into 4294967295 and so ends at the limit.
    const uint32_t value = static_cast<uint32_t>(ParseInt(typed));
    return value > kSimilarColorsLimit ? kSimilarColorsLimit : value;
}

// The image size is passed in separately because it is not read from CAppData; on apply it goes
// back through the target's SetMaxImageSize.
CStartupOptions ReadStartupOptions(const CAppData& data, int maxImageSize) {
    CStartupOptions o;
    o.bReopenLastDesign = data.bReopenLastDesign;
    o.bAskToSave = data.bAskToSave;
    o.bConfirmOverwrite = data.bConfirmOverwrite;
    o.bHideMissingRecent = data.bHideMissingRecent;
    o.nRecentCount = data.nRecentCount;
    o.nColorSearchHistory = data.nColorSearchHistory;
    o.nBackupCopies = data.nBackupCopies;
    o.bSymPaintAfterCreate = data.bSymPaintAfterCreate;
    o.bSmallDialogs = data.bSmallDialogs;
    o.bColorCursor = data.bColorCursor;
    o.nSymbolEnlarge = data.nSymbolEnlarge;
    o.bDeselectOnListClick = data.bDeselectOnListClick;
    o.bHideClickHelp = data.bHideClickHelp;
    o.nTitleMode = data.nTitleMode;
    o.maxBeadsText = FormatString("%d", data.nMaxBeads);
    o.similarColorsText = FormatString("%u", data.nSimilarColors);
    o.maxImageSizeText = FormatString("%d", maxImageSize);
    return o;
}

// The settings fall into two groups around the bead-count check. Those above it, and the
// recent-list limit passed to the target, take effect even when the answer is false; those below
// it change only on success. Moving a line across the check changes what a refused apply leaves
// behind.
bool ApplyStartupOptions(const CStartupOptions& o, CAppData& data, IStartupOptionsTarget& target) {
    data.bReopenLastDesign = o.bReopenLastDesign;
    data.bAskToSave = o.bAskToSave;
    data.bConfirmOverwrite = o.bConfirmOverwrite;
    data.bHideMissingRecent = o.bHideMissingRecent;
    data.nRecentCount = o.nRecentCount;
    data.nColorSearchHistory = o.nColorSearchHistory;
    data.nBackupCopies = o.nBackupCopies;
    target.SetRecentMaxCount(o.nRecentCount);

    const int maxBeads = ParseInt(o.maxBeadsText);
    if (maxBeads < kMinMaxBeads || maxBeads > kMaxMaxBeads) {
        MessageBoxText(
            FillTextPlaceholders(LoadResString(IDS_BAD_MAX_BEADS),
                                 {GroupedNumber(maxBeads), GroupedNumber(kMinMaxBeads), GroupedNumber(kMaxMaxBeads)}),
            MB_ICONHAND);
        return false;
    }
    data.nMaxBeads = maxBeads;
    data.bSymPaintAfterCreate = o.bSymPaintAfterCreate;
    data.bSmallDialogs = o.bSmallDialogs;
    data.bColorCursor = o.bColorCursor;
    data.nSymbolEnlarge = o.nSymbolEnlarge;
    data.bDeselectOnListClick = o.bDeselectOnListClick;
    data.bHideClickHelp = o.bHideClickHelp;
    data.nSimilarColors = ClampSimilarColors(o.similarColorsText);
    // Any non-zero mode is stored as 1.
    data.nTitleMode = o.nTitleMode == 0 ? 0 : 1;
    target.SetMaxImageSize(ParseInt(o.maxImageSizeText));
    return true;
}

void ApplyStatusBarOptions(bool beadInfo, bool designInfo, bool paletteInfo, CAppData& data) {
    data.bStatusBeadInfo = beadInfo;
    data.bStatusDesignInfo = designInfo;
    data.bStatusPaletteInfo = paletteInfo;
}

// ---- Bead size page ----

CBeadSizeRow MakeBeadSizeRow(const CBeadSize& size) {
    // Five decimals are all that survive the trip through the row: a width of 0.0590551 is shown
    // as "0.05906", and ReadBeadSizeRow parses that shorter text.
    return {size.m_name, FormatString("%.5f", size.m_width), FormatString("%.5f", size.m_height)};
}

CBeadSize ReadBeadSizeRow(const CBeadSizeRow& row) {
    return CBeadSize(row.name, static_cast<float>(ParseDouble(row.width)), static_cast<float>(ParseDouble(row.height)),
                     0);
}

bool ApplyBeadSizeRows(const std::vector<CBeadSizeRow>& rows, CAppData& data) {
    // Tested before the clear, so that a refusal leaves the stored table intact.
    if (rows.empty()) {
        MessageBoxById(IDS_EMPTY_BEAD_SIZES, MB_ICONHAND);
        return false;
    }
    data.beadSizes.clear();
    data.beadSizes.reserve(rows.size());
    for (const CBeadSizeRow& row : rows)
        data.beadSizes.push_back(ReadBeadSizeRow(row));
    return true;
}

int BeadSizeInsertIndex(int selected) {
    return selected < 0 ? 0 : selected;
}

// ---- Display page ----

int RenderPercentOfScreen(int64_t pixelCount, int screenWidth, int screenHeight) {
    // Widened before multiplying so that the area cannot overflow an int. The quotient is cut, not
    // rounded: 1036800 pixels on a 1920 x 1080 screen give exactly 50.
    const int64_t area = static_cast<int64_t>(screenWidth) * screenHeight;
    if (area <= 0)
        return 100;
    return static_cast<int>(pixelCount * 100 / area);
}

CString RenderMemoryText(int percent) {
    // Dividing by 1000 before multiplying by 4 drops the remainder first, so the result is a
    // multiple of 4. For 100 percent: 1048576 / 1000 = 1048, times 4 = 4192.
    const int64_t kilobytes = ((int64_t{1048576} * percent) / 100 / 1000) * 4;
    return GroupedNumber(kilobytes);
}

CString SymbolSizeCaption(const CString& caption, int symbolSize) {
    return FormatString("%s %d%%", caption.c_str(), symbolSize);
}

CString BeadPixelSizeText(const CString& text, UINT width, UINT height) {
    return FormatString("%s %u x %u", text.c_str(), width, height);
}

// The percent is checked before anything is stored, so a refusal changes only percentText.
// Afterwards each design field is compared before it is written, because only a real difference in
// budget, careful drawing or symbol size asks for a re-render.
EDisplayApply ApplyDisplayOptions(CDisplayOptions& o, CPattern& design, CAppData& data, int screenWidth,
                                  int screenHeight) {
    const int percent = ParseInt(o.percentText);
    if (percent < kMinRenderPercent || percent > kMaxRenderPercent) {
        MessageBoxText(FillTextPlaceholders(LoadResString(IDS_BAD_RENDER_PERCENT),
                                            {GroupedNumber(percent), GroupedNumber(kMinRenderPercent),
                                             GroupedNumber(kMaxRenderPercent)}),
                       MB_ICONHAND);
        o.percentText = "100";
        return EDisplayApply::Refused;
    }
    // 50 percent of 1920 x 1080 is stored as 1036800 pixels. The budget is an absolute pixel
    // count, so the same design reads as another percent on a screen of another size.
    const int64_t pixels = static_cast<int64_t>(screenWidth) * screenHeight * percent / 100;
    bool changed = false;
    if (design.m_renderPixelBudget != static_cast<int32_t>(pixels)) {
        design.m_renderPixelBudget = static_cast<int32_t>(pixels);
        changed = true;
    }
    const BYTE careful = o.careful ? 1 : 0;
    if (design.m_carefulDrawing != careful) {
        design.m_carefulDrawing = careful;
        changed = true;
    }
    if (design.m_symbolSize != static_cast<BYTE>(o.symbolSize)) {
        design.m_symbolSize = static_cast<BYTE>(o.symbolSize);
        changed = true;
    }
    data.bOneSymbolForManyColors = o.oneSymbolForManyColors;
    // The design counts as modified after every accepted apply, even if no field differed; the
    // one-symbol option does not lead to a re-render either.
    design.SetModified(true);
    return changed ? EDisplayApply::AppliedRerender : EDisplayApply::Applied;
}

// ---- Ruler page ----

int32_t& DesignRulerUnit(CPattern& design) {
    return design.m_storedInt2;
}

BYTE& DesignMouseMarker(CPattern& design) {
    return design.m_rulerFlag;
}

int RulerUnitRadio(int32_t unit) {
    return unit >= 0 && unit <= 3 ? unit : -1;
}

// The answer covers the unit alone. A changed marker flag is stored but still gives false, and a
// radio index outside 0..3 leaves the unit untouched.
bool ApplyRulerOptions(int chosenRadio, bool marker, CPattern& design) {
    bool unitChanged = false;
    if (chosenRadio >= 0 && chosenRadio <= 3 && DesignRulerUnit(design) != chosenRadio) {
        DesignRulerUnit(design) = chosenRadio;
        unitChanged = true;
    }
    DesignMouseMarker(design) = marker ? 1 : 0;
    design.SetModified(true);
    return unitChanged;
}

// ---- Star marker page ----

BYTE ClampMarkerThickness(const CString& typed) {
    // Only the low byte of the number counts: 261 becomes 5, while 256 becomes 0 and is then
    // raised to 1.
    const BYTE value = static_cast<BYTE>(ParseInt(typed));
    return std::clamp<BYTE>(value, 1, 10);
}

int FoldLineStyleEntry(int32_t style) {
    return style == 0 ? 0 : 1;
}

// ---- Bead shape depth page ----

int DefaultShapeDepth(int code) {
    // For codes 5 and 6 the default equals their ShapeDepthMaximum; the general 48 would lie above
    // it.
    return code == 5 || code == 6 ? 16 : 48;
}

std::vector<int32_t> MakeDepthWorkingCopy(const CPattern& design) {
    std::vector<int32_t> copy = design.m_effectSettings;
    // Only missing codes are appended: a list of 30 entries gets codes 30 to 36, and a list longer
    // than 37 is kept whole.
    for (int code = static_cast<int>(copy.size()); code < kShapeSettingCount; ++code)
        copy.push_back(DefaultShapeDepth(code));
    return copy;
}

int ShapeDepthMaximum(int code) {
    return code == 5 || code == 6 ? 16 : 128;
}

bool IsShapeDepthEditable(int code) {
    return code != 7 && code != 8 && code != 12;
}

UINT ShapeNameStringId(int code) {
    // Codes 11 to 14 trade ids within their pairs: the default rule would give 998 for 11 and 999
    // for 12. Code 10 still gives 997 and code 15 gives 1002.
    switch (code) {
    case 11:
        return 999;
    case 12:
        return 998;
    case 13:
        return 1001;
    case 14:
        return 1000;
    default:
        return 987 + code;
    }
}

UINT ShapeDepthIconId(int code) {
    // Indexed by shape code, so the order matters: entries 11 to 14 are swapped within their pairs
    // just as in ShapeNameStringId.
    static constexpr UINT kIcons[kDepthShapeCount] = {681, 683, 685, 686, 687, 690, 691, 689, 694, 697, 698,
                                                      700, 699, 702, 701, 703, 704, 705, 706, 707, 708, 709};
    return code >= 0 && code < kDepthShapeCount ? kIcons[code] : 0;
}

// ---- Sequin and oval page ----

CRect OvalPreviewCell(int row, int column) {
    // The steps of 92 and 56 leave gaps of 40 and 4 pixels between the 52-pixel cells. Row 2,
    // column 7 spans 646..698 across and 262..314 down.
    const int left = 2 + 92 * column;
    const int top = 150 + 56 * row;
    return CRect(left, top, left + kOvalCellSize, top + kOvalCellSize);
}

COLORREF OvalPreviewColor(int index) {
    static constexpr COLORREF kColors[kOvalColorCount] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFFFF, 0xFF0000,
                                                          0xFFFF00, 0xFF00FF, 0x404040, 0x000080, 0x008000, 0x008080,
                                                          0x808080, 0x800000, 0x808000, 0x800080, 0x202020, 0x0000C0,
                                                          0x00C000, 0x00C0C0, 0xE8E8E8, 0xC00000, 0xC0C000, 0xC000C0};
    return index >= 0 && index < kOvalColorCount ? kColors[index] : 0;
}

int OvalPreviewShape(int index) {
    // With eight cells to a row the parity of the index equals that of the column, so each preview
    // column shows a single shape.
    return index % 2 == 0 ? 7 : 8;
}

// The hole is a percent of the bead width: 0.1 inch at 50 percent gives 1.27 and 2.54, filled in
// that order, hole first.
CString SequinHoleText(const CString& format, double beadWidthInches, int holePercent) {
    double bead = beadWidthInches;
    double hole = beadWidthInches * holePercent / 100.0;
    InchesToUnits(bead, 2);
    InchesToUnits(hole, 2);
    // The format is the control's own text: only a "%.2f" pair is filled, anything else is shown as it is.
    int floats = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        if (format.compare(i, 4, "%.2f") != 0)
            return format;
        ++floats;
    }
    // The snprintf call passes exactly two doubles, so a text with another number of "%.2f" fields
    // is returned unfilled.
    if (floats != 2)
        return format;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), hole, bead);
    return buffer;
}

// On false, value keeps what it had, so the caller's slider position survives a bad entry.
bool ParseSliderText(const CString& text, int minimum, int maximum, int& value) {
    const int typed = ParseInt(text);
    if (typed < minimum || typed > maximum)
        return false;
    value = typed;
    return true;
}

// ---- Bead-shape panel set-up ----

UINT ShapePanelIconId(int code) {
    static constexpr UINT kIcons[kDepthShapeCount] = {737, 738, 739, 740, 688, 692, 693, 695, 696, 741, 742,
                                                      744, 743, 746, 745, 747, 748, 749, 750, 751, 752, 753};
    return code >= 0 && code < kDepthShapeCount ? kIcons[code] : 0;
}

bool IsShapeRowChecked(const std::vector<int32_t>& enabled, int code) {
    return enabled.empty() || std::find(enabled.begin(), enabled.end(), code) != enabled.end();
}

// An empty list shows every row as checked, so the first sync writes the checked codes out. With
// 22 rows and only code 3 unchecked, an empty list gains 21 codes and the answer is true.
bool SyncEnabledShapes(const std::vector<bool>& checked, std::vector<int32_t>& enabled) {
    bool changed = false;
    for (int code = 0; code < static_cast<int>(checked.size()); ++code) {
        const auto found = std::find(enabled.begin(), enabled.end(), code);
        if (checked[code] && found == enabled.end()) {
            enabled.push_back(code);
            changed = true;
        } else if (!checked[code] && found != enabled.end()) {
            enabled.erase(found);
            changed = true;
        }
    }
    return changed;
}

// ---- Design sheet ----

bool FindClickedBeadMfgCode(const CPattern& design, int part, const CBeadHit& hit, CString& code) {
    if (hit.m_part < 0 || hit.m_part >= static_cast<int>(design.m_parts.size()) || part < 0 ||
        part >= static_cast<int>(design.m_parts.size()))
        return false;
    const CDesignPart& hitPart = design.GetPart(hit.m_part);
    if (hit.m_beadIndex < 0 || hit.m_beadIndex >= hitPart.GetBeadCount())
        return false;
    const CBeadCell& bead = hitPart.GetBead(hit.m_beadIndex);
    // A hit without a sub-cell has a negative index and is taken as the bead's first sub-cell.
    const int sub = hit.m_subCellIndex >= 0 ? hit.m_subCellIndex : 0;
    if (sub >= static_cast<int>(bead.m_subCells.size()))
        return false;
    const CPaletteColor* color = design.GetPart(part).m_palette.GetColor(bead.m_subCells[sub].m_colorIndex);
    if (color == nullptr)
        return false;
    code = color->m_mfgCode;
    return true;
}
