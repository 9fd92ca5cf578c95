#pragma once
// The rules of the rows dialog without its window: reading the new row count and hole, and resizing a star,
// double star, triangle or square from the copy taken when the dialog opened.

#include "design/Pattern.h"
#include "platform/WinTypes.h"

constexpr int kMaxRingRows = 500;

enum class ERowCount {
    Beep,    // below 2 (or empty): only an exclamation beep
    Ok,      // as typed
    Clamped, // above the limit: the user was told and the count is the limit
};

// The integer of the rows edit; above the limit string 59025 is shown with it and `rows` becomes it.
ERowCount ReadRowCount(const CString& text, int& rows);

class CAddRemoveRows {
public:
    explicit CAddRemoveRows(CPattern& design) : m_design(design), m_start(design) {}

    // What the edits start with: the rows (a star's middle ring, otherwise the ring count) and the hole, or
    // empty texts where the kind has none. False for a kind the dialog does not serve.
    bool GetStartTexts(CString& rows, CString& hole, bool& holeEnabled) const;

    // Apply: the typed rows (and hole); new beads take the colour. `rowsText` is rewritten when the count was
    // brought down to the limit. Answers whether the working design changed.
    bool Apply(CString& rowsText, const CString& holeText, COLORREF color, int colorIndex);
    void BackToOriginal() { m_design = m_start; }
    // Cancel: an applied change is undone. True when the design was restored.
    bool Cancel();

private:
    bool ApplyStar(CString& rowsText, const CString& holeText, COLORREF color, int colorIndex);
    bool ApplyTriangleOrSquare(CString& rowsText, COLORREF color, int colorIndex);
    void TakeResized(CPattern&& resized);

    CPattern& m_design;
    const CPattern m_start;
    bool m_applied = false;
};
