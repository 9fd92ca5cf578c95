/*
 * Resizes a star, double star, triangle or square design to a typed row count and, for the star
 * kinds, sets the hole. Apply picks the branch by the working design's kind. Each branch checks
 * the text first, then builds the new pattern in a local object from the copy taken at
 * construction, and TakeResized moves it in, so a failed resize leaves the working design alone. A
 * star whose row count is unchanged is edited in place instead.
 */
#include "tools/AddRemoveRows.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ToolErrors.h"

#include <cstdlib>

namespace {

int ReadInt(const CString& text) {
    // strtol gives 0 for text without a leading number, so an empty edit reads as 0. The result is
    // clamped before the cast, since a long wider than int would otherwise be cut to an unrelated
    // value.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

} // namespace

ERowCount ReadRowCount(const CString& text, int& rows) {
    rows = ReadInt(text);
    if (rows < 2) {
        MessageBeep(MB_ICONEXCLAMATION);
        return ERowCount::Beep;
    }
    if (rows > kMaxRingRows) {
        MessageBox(nullptr, FormatString(LoadResString(IDS_RING_COUNT_LIMITED).c_str(), kMaxRingRows),
                   LoadResString(IDS_APP_TITLE), MB_OK | MB_ICONEXCLAMATION);
        // A typed 750 goes on as 500: callers write the count back to the text and continue,
        // whereas Beep makes them stop.
        rows = kMaxRingRows;
        return ERowCount::Clamped;
    }
    return ERowCount::Ok;
}

bool CAddRemoveRows::GetStartTexts(CString& rows, CString& hole, bool& holeEnabled) const {
    rows.clear();
    hole.clear();
    holeEnabled = false;
    const int kind = m_start.m_kind;
    if (IsAnyStarKind(kind)) {
        rows = FormatString("%d", IsStarKind(kind) ? m_start.GetMiddleRing() : static_cast<int>(m_start.m_ringCount));
        hole = FormatString("%d", static_cast<int>(m_start.m_starHiddenRows));
        holeEnabled = true;
        return true;
    }
    return kind == KIND_PEYOTE_TRIANGLE || kind == KIND_TWISTED_SQUARE || kind == KIND_POD;
}

bool CAddRemoveRows::Apply(CString& rowsText, const CString& holeText, COLORREF color, int colorIndex) {
    if (IsAnyStarKind(m_design.m_kind))
        return ApplyStar(rowsText, holeText, color, colorIndex);
    if (m_design.m_kind == KIND_PEYOTE_TRIANGLE || m_design.m_kind == KIND_TWISTED_SQUARE)
        return ApplyTriangleOrSquare(rowsText, color, colorIndex);
    return false;
}

bool CAddRemoveRows::ApplyStar(CString& rowsText, const CString& holeText, COLORREF color, int colorIndex) {
    int rows = 0;
    const ERowCount read = ReadRowCount(rowsText, rows);
    if (read == ERowCount::Beep)
        return false;
    if (read == ERowCount::Clamped)
        rowsText = FormatString("%d", rows);
    const int hole = ReadInt(holeText);
    const bool star = IsStarKind(m_design.m_kind);
    // Done in 64 bits because a typed hole can be as large as INT32_MAX. With 5 rows a star takes
    // holes 0 to 3 and a double star 0 to 9.
    if (hole < 0 || (star ? int64_t{hole} + 2 > rows : int64_t{hole} >= 2 * int64_t{rows})) {
        ShowToolError(LoadResString(IDS_HOLE_TOO_LARGE));
        return false;
    }

    const int currentRows = star ? m_design.GetMiddleRing() : m_design.m_ringCount;
    if (rows == currentRows) {
        // Only the hole changes, on the design as it is now.
        if (star)
            m_design.m_starCellMap.BuildHiddenList(hole);
        else
            m_design.m_doubleStarCellMap.BuildHiddenList(hole);
        m_design.m_starHiddenRows = hole;
        m_design.SetModified(true);
        m_applied = true;
        m_design.SetVisibleStarSide(m_design.m_visibleSide);
        return true;
    }

    CPattern resized;
    // A star's count is its middle ring, so 5 rows mean 2 * 5 - 1 = 9 rings. Resizing from m_start
    // keeps repeated changes from adding up: beads cut by one Apply are still there for the next.
    const bool built = star ? m_start.ResizeStarRings(2 * rows - 1, hole, color, colorIndex, resized)
                            : m_start.ResizeDoubleStarRings(rows, hole, color, colorIndex, resized);
    if (!built)
        return false;
    resized.SetVisibleStarSide(resized.m_visibleSide);
    resized.m_symbolMode = m_design.m_symbolMode;
    TakeResized(std::move(resized));
    return true;
}

bool CAddRemoveRows::ApplyTriangleOrSquare(CString& rowsText, COLORREF color, int colorIndex) {
    if (ReadInt(rowsText) == m_start.m_ringCount) {
        MessageBeep(MB_ICONEXCLAMATION);
        return false;
    }
    int rows = 0;
    const ERowCount read = ReadRowCount(rowsText, rows);
    if (read == ERowCount::Beep)
        return false;
    if (read == ERowCount::Clamped)
        rowsText = FormatString("%d", rows);
    CPattern resized;
    if (!m_start.ResizeRingDesign(rows, color, colorIndex, resized))
        return false;
    TakeResized(std::move(resized));
    return true;
}

void CAddRemoveRows::TakeResized(CPattern&& resized) {
    // Read before the assignment, which replaces the whole design, so that the effect currently
    // set survives the resize.
    const int32_t effect = m_design.m_beadEffect;
    m_design = std::move(resized);
    m_design.m_beadEffect = effect;
    m_design.SetModified(true);
    m_applied = true;
}

bool CAddRemoveRows::Cancel() {
    if (!m_applied)
        return false;
    m_design = m_start;
    return true;
}
