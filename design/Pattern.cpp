// CPattern: construction, clearing, identity, size and bead counts, the part list and creation.

#include "design/Pattern.h"

#include "design/DesignAppSettings.h"
#include "design/IndexCheck.h"
#include "foundation/BuildDate.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/Numbers.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/dc/System.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kCountTolerance = 0.00001;

int DefaultRenderPixelBudget() {
    // Four full screens of pixels: 1920 x 1080 gives 8,294,400.
    return 4 * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
}

// How many beads of size `bead` with gaps `gap` between them fit across `length`: the most whose n beads and
// n - 1 gaps are not too long for it, never more than it takes to cover it without gaps, and at least 1.
// `slack` is how far the estimate of the most that can fit looks past the length.
template <class TooLong> int CountBeadsAcross(double length, double bead, double gap, double slack, TooLong tooLong) {
    const double pitch = bead + gap;
    // The negated comparisons also catch NaN, which would pass a plain "<= 0" test. Unusable sizes
    // count as one bead.
    if (!(bead > 0) || !std::isfinite(bead) || !(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(length))
        return 1;
    // Finds the fewest beads that cover the length without gaps, adding one if rounding fell
    // short. Length 1.04 with bead 0.1 rounds to 10, which covers only 1.0, so n becomes 11. With
    // a gap of 0.02 the pitch then limits it to 9, whose 1.06 is still too long, and the loop ends
    // at 8.
    long long n = RoundToInt(length / bead);
    if (n * bead < length)
        ++n;
    // Steps down one bead at a time from where the pitch allows at most, never from far above it.
    if (n > 0 && tooLong(n))
        n = std::min(n, static_cast<long long>(std::floor((length + slack + gap) / pitch)) + 1);
    while (n > 0 && tooLong(n))
        --n;
    // A length too short for a single bead brings n down to 0 and still answers 1.
    return n > 0 ? static_cast<int>(std::min<long long>(n, INT_MAX)) : 1;
}

// Beads across are allowed a hundred-thousandth of an inch past the width.
int CountColumns(double width, double bead, double gap) {
    return CountBeadsAcross(width, bead, gap, kCountTolerance,
                            [&](long long n) { return n * bead + (n - 1) * gap > width + kCountTolerance; });
}

// Beads down are not: a column of beads longer than the height loses its last bead.
int CountRows(double height, double bead, double gap) {
    return CountBeadsAcross(height, bead, gap, 0.0,
                            [&](long long n) { return RunsPast(n * bead + (n - 1) * gap, height); });
}

} // namespace

CPattern::CPattern() {
    NewGuid();
    m_renderPixelBudget = DefaultRenderPixelBudget();
    LoadDefaultEffects();
    ResetEffectSettings();
    m_starMarks.LoadDefault();
}

CPattern::~CPattern() = default;

// Puts the design back to its starting settings under a new GUID and with no file path. m_name and
// m_attr are not assigned here; ResetForNewDesign clears the attributes.
void CPattern::Clear(const CColorSet& palette, bool withPart) {
    m_editPassword.clear();
    m_exportPassword.clear();
    m_storedByte = 3;
    NewGuid();
    m_beadEffect = 0;
    m_settingsVersion = 8;
    m_loadedVersion = 0;
    m_text2.clear();
    ClearFilePath();

    m_colorGroups.clear();
    m_savedColorGroups.clear();
    m_wires.Clear();
    ClearTopologyMaps();
    m_ringCount = 0;
    m_kind = KIND_NOT_SET;
    m_visibleSide = 0;

    CSymbolSet symbols;
    GetDesignAppSettings().GetDefaultSymbolSet(symbols);
    if (withPart) {
        // The old parts are destroyed before the palette is copied, so the caller's palette must
        // not belong to one of them.
        m_parts.clear();
        m_parts.emplace_back();
        m_parts.back().m_palette = palette;
        m_parts.back().m_symbolSet = symbols;
    } else {
        // The parts stay and the palette argument goes unused. Part 0 must exist, since GetPart
        // stops the program otherwise.
        GetPart(0).m_symbolSet = symbols;
    }

    m_forbiddenZoneScope = 0;
    m_pdfData = CPdfData();
    m_pdfData.LoadDefault();
    m_symbolMode = 0;
    m_lastSymbolMode = 1;
    m_pictureBehind = 0;
    m_pictureBehindHidden = 0;
    m_extraText.clear();

    m_outsideColor = 0xA4A4A4;
    m_backgroundColor = 0xCACACA;
    m_imageExportParam.SetDefaults();
    m_storedInt2 = 0;
    m_rulerFlag = 1;
    m_renderPixelBudget = DefaultRenderPixelBudget();
    m_carefulDrawing = 1;
    m_storedRect = CRect();
    m_viewMode = 0;
    m_storedColor = 0xD4D4D4;
    m_storedFlags[0] = m_storedFlags[1] = 0;
    m_ovalThickness = 90;
    m_symbolSize = 100;
    m_contourFlags = 0;
    m_contourColorMode = 0;
    ResetEffectSettings();
    // Stays in force only if no stored grid default loads below: hidden, width 1, red.
    m_centerCross = CCenterCrossSettings{0, 1, 1, 255};
    m_symbolColorMode = 0;

    LoadDefaultEffects();
    m_storedFlag = 0;
    m_textLabels.Clear();
    m_saveAsRequired = 1;
    m_imageExportParam.SetDefaults();
    GetBuildDateText(m_writerDateText);
    m_storedFlags2[1] = 1;

    CGridPageDefaults grids;
    // Which stored default is read depends on m_withoutOriginal, so that flag must be right before
    // Clear is called.
    if (grids.Load(m_withoutOriginal != 0)) {
        m_grid[0] = grids.m_main;
        m_grid[1] = grids.m_additional;
        m_centerCross = grids.m_centerCross;
    } else {
        // Without a stored default the main grid is shown with step 1 and the additional one is
        // hidden.
        m_grid[0] = CGridPageData(1);
        m_grid[1] = CGridPageData(-1);
    }

    m_3dBallBlock.Reset();
    m_starRecord.Reset();
    m_starMarks.Reset();
    m_starMarks.LoadDefault();
    m_symmetrySetting = 0;
    m_starHiddenRows = 0;
}

CPattern& CPattern::SetModified(bool modified) {
    // Listeners hear only of edits; clearing the flag is silent.
    m_modified = modified ? 1 : 0;
    if (modified)
        m_changes.Notify(kDesignEdited);
    return *this;
}

void CPattern::GetFilePathOrDefault(CString& path) const {
    // The default path is worked out for the caller and not kept in m_filePath.
    path = m_filePath.empty() ? MakeDefaultDesignPath(*this) : m_filePath;
}

void CPattern::NewGuid() {
    m_guid = platform::NewUuid();
}

// Copies from this design into the target. The GUID and file path go along, so the target takes
// over this design's identity, while its parts, size and grids stay its own.
void CPattern::TakeOwnProperties(CPattern& target) const {
    target.m_name = m_name;
    target.m_attr = m_attr;
    target.m_editPassword = m_editPassword;
    target.m_exportPassword = m_exportPassword;
    target.m_extraText = m_extraText;
    target.m_text1 = m_text1;
    target.m_text2 = m_text2;
    target.m_pdfData = m_pdfData;
    target.m_imageExportParam = m_imageExportParam;
    target.m_guid = m_guid;
    target.m_filePath = m_filePath;
    target.m_fileHeadText = m_fileHeadText;
    target.m_writerDateText = m_writerDateText;
}

void CPattern::ResetForNewDesign() {
    NewGuid();
    m_attr.Clear();
    m_pdfData = CPdfData();
    m_pdfData.LoadDefault();
}

void CPattern::GetPhysicalSize(double& width, double& height) const {
    width = m_physicalWidth;
    height = m_physicalHeight;
}

CSize CPattern::GetScaledSize(int factor) const {
    // With a size in inches the factor acts as dots per inch: 2.5 inches at 96 gives 240.
    return CSize(RoundToInt(m_physicalWidth * factor), RoundToInt(m_physicalHeight * factor));
}

int CPattern::GetColumnCount() const {
    if (!HasParts())
        return 1;
    // The count is not stored but worked out from the physical size and the first part's bead and
    // spacing, so changing any of these changes it.
    return CountColumns(m_physicalWidth, m_parts[0].m_beadWidth, GetBeadSpacing(0));
}

int CPattern::GetAreaColumnCount(int part) const {
    const double bead = GetPart(part).m_beadWidth;
    // Ignores the spacing, unlike FitColumnsToArea. A bead without width gives 0 instead of a
    // division by zero.
    return bead > 0 ? RoundToInt(m_areaWidth / bead) : 0;
}

int CPattern::GetAreaRowCount(int part) const {
    const double bead = GetPart(part).m_beadHeight;
    return bead > 0 ? RoundToInt(m_areaHeight / bead) : 0;
}

int CPattern::GetRowCount() const {
    if (!HasParts())
        return 1;
    return CountRows(m_physicalHeight, m_parts[0].m_beadHeight, GetBeadSpacing(0));
}

int CPattern::FitColumnsToArea(double& width) const {
    width = 0;
    // The width receives the length that the fitted beads and gaps really take up, or 0 when there
    // are no parts.
    return HasParts() ? FitBeadCount(m_areaWidth, m_parts[0].m_beadWidth, GetBeadSpacing(0), width) : 0;
}

int CPattern::FitRowsToArea(double& height) const {
    height = 0;
    return HasParts() ? FitBeadCount(m_areaHeight, m_parts[0].m_beadHeight, GetBeadSpacing(0), height) : 0;
}

double CPattern::GetBeadSpacing(int part) const {
    // A part out of range counts as having no spacing, where GetPart would stop the program.
    return part >= 0 && part < GetPartCount() ? m_parts[part].GetSpacing() : 0.0;
}

CDesignPart& CPattern::GetPart(int i) {
    // Checked before the access, since operator[] on a vector has no check of its own that can be
    // relied on.
    CheckIndex("part", i, m_parts.size());
    return m_parts[i];
}

const CDesignPart& CPattern::GetPart(int i) const {
    CheckIndex("part", i, m_parts.size());
    return m_parts[i];
}

void CPattern::EnsurePart() {
    if (m_parts.empty())
        m_parts.emplace_back();
}

bool CPattern::HasBeads() const {
    // Looks at the first part alone, whereas GetBeadCount adds up all parts.
    return HasParts() && !m_parts[0].m_beads.empty();
}

int CPattern::GetBeadCount() const {
    size_t count = 0;
    for (const CDesignPart& part : m_parts)
        count += part.m_beads.size();
    // Summed as size_t and capped, so a huge total becomes INT_MAX instead of a wrapped int.
    return static_cast<int>(std::min<size_t>(count, INT_MAX));
}

bool CPattern::CreateFromParams(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill) {
    bool built = false;
    // Any exception, such as a failed allocation, is treated like a false result, so both end in
    // the message below and neither leaves this method.
    try {
        built = BuildGeometric(params, palette, fill);
    } catch (...) {
        built = false;
    }
    if (built) {
        // Set only after a successful build; a failed one keeps the earlier value.
        m_frontFill = fill.m_side == 1 ? 1 : 0;
        return true;
    }
    const CString text = FormatString(LoadResString(IDS_ROUND_DESIGN_MEMORY_ERROR).c_str(),
                                      GetKindName(params.m_kind).c_str(), params.m_ringCount);
    MessageBox(nullptr, text, LoadResString(IDS_APP_TITLE), MB_ICONSTOP | MB_SYSTEMMODAL);
    return false;
}

CString MakeDefaultDesignPath(const CPattern& design) {
    CString name = design.m_name;
    // Works on a copy, so the design's own name keeps the characters a file name cannot have.
    MakeValidFileName(name);
    return platform::GetUserDataFolder() + "/" + platform::kDesignFolder + "/" + name + DesignExtension;
}

bool HasDesignExtension(const CString& path) {
    return platform::HasExtension(path, DesignExtension);
}

// Lengths are compared as single-precision numbers, the precision of the wizard's fields and the bead-size table:
// 3 x 0.1 inch summed in doubles is 0.3 inch again, not a hair more.
bool RunsPast(double length, double limit) {
    const auto kept = [](double x) {
        // Converting a double beyond the float range is undefined, so such values, infinities and
        // NaN are compared as they are.
        return std::fabs(x) < std::numeric_limits<float>::max() ? static_cast<double>(static_cast<float>(x)) : x;
    };
    return kept(length) > kept(limit);
}

int FitBeadCount(double length, double bead, double gap, double& used) {
    used = 0;
    const double pitch = bead + gap;
    if (!(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(length))
        return 0;
    // n beads have n - 1 gaps, so adding one gap to the length makes it n whole pitches. The count
    // is rounded to the nearest, so `used` can exceed the length: 1.1 with bead 0.3 and no gap
    // gives 4 beads and 1.2. CountBeadsAcross, in contrast, steps down until the beads fit.
    const int n = std::max(0, RoundToInt((length + gap) / pitch));
    used = n * bead + (n > 1 ? (n - 1) * gap : 0.0);
    return n;
}
