#pragma once
// What the progress windows over the status bar paint, and how a captioned progress scales a large range.

#include "platform/WinTypes.h"

class CDC;

// The gradient bar: the gradient is laid out over the whole width and shown up to the position.
class CGradientProgressLook {
public:
    explicit CGradientProgressLook(bool showPercent);

    void SetRange(int32_t low, int32_t high);
    void SetPos(int32_t position) { m_pos = position; }
    int32_t GetPos() const { return m_pos; }
    void SetStartColor(COLORREF color) { m_start = color; }
    void SetEndColor(COLORREF color) { m_end = color; }
    // The width the filled part takes in a client this wide (0 when nothing is filled).
    int GetFilledWidth(int clientWidth) const;
    // What a paint at this width shows of the position: two positions with the same answer paint alike.
    int64_t GetShownState(int clientWidth) const;
    void Paint(CDC* dc, const CRect& client) const;

private:
    void PaintGradient(CDC* dc, const CRect& client, int filled) const;

    int32_t m_low = 0;
    int32_t m_high = 100;
    int32_t m_step = 10;
    int32_t m_pos = 0;
    COLORREF m_start = 0x600000;
    COLORREF m_end = 0xFF0000;
    COLORREF m_bk;
    COLORREF m_text = 0xFFFFFF;
    bool m_showPercent;
};

// The caption at the left of the bar.
void PaintProgressCaption(CDC* dc, const CRect& client, const CString& text);
// The caption's width as the captioned progress reserves it: the text in the caption font, plus 7.
int MeasureProgressCaption(const CString& text);

// Range scaling of the captioned progress: large ranges are shifted right so the bar is redrawn less often.
class CProgressScale {
public:
    // False (nothing shown) for an auto-scaled range below the minimum; otherwise the range the bar gets.
    bool Choose(bool autoScale, int32_t range, int32_t minimum, int32_t& barRange);
    int32_t Apply(int32_t position) const { return m_scaled ? position >> m_shift : position; }

private:
    int m_shift = 0;
    bool m_scaled = false;
};
