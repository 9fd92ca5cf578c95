/*
 * Paints a gradient progress bar and a progress caption, and scales large ranges down for a bar.
 * The gradient bar counts as running only while the position lies strictly between the ends;
 * otherwise it is plain button face. Paint turns the position into a filled width, has
 * PaintGradient draw that much and then writes the percentage over it. CProgressScale is separate:
 * Choose picks the shift that Apply later uses on positions.
 */
#include "controls/ProgressLooks.h"

#include "controls/MemDC.h"
#include "foundation/LogFont.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
void Fill(CDC* dc, const CRect& r, COLORREF color) {
    const COLORREF oldBk = dc->GetBkColor();
    dc->FillSolidRect(&r, color);
    dc->SetBkColor(oldBk);
}

int Channel(int start, float step, int i) {
    return std::clamp(start + static_cast<int>(static_cast<float>(i) * step), 0, 255);
}
} // namespace

CGradientProgressLook::CGradientProgressLook(bool showPercent)
    : m_bk(GetSysColor(COLOR_BTNFACE)), m_showPercent(showPercent) {}

void CGradientProgressLook::SetRange(int32_t low, int32_t high) {
    m_low = low;
    m_high = high;
    // A position equal to low fails the strict test, so a new range shows an empty bar until the
    // position moves.
    m_pos = low;
}

int CGradientProgressLook::GetFilledWidth(int clientWidth) const {
    if (!(m_low < m_pos && m_pos < m_high))
        return 0;
    // Position 25 of 100 in a client 320 wide fills 80 pixels; fractions are cut off.
    return static_cast<int>(static_cast<float>(m_pos) / static_cast<float>(m_high) * static_cast<float>(clientWidth));
}

int64_t CGradientProgressLook::GetShownState(int clientWidth) const {
    if (!(m_low < m_pos && m_pos < m_high))
        return -1;
    // The percentage, when shown, in the hundredths its text has.
    const int64_t hundredths =
        m_showPercent ? std::llround(static_cast<double>(m_pos) * 10000.0 / static_cast<double>(m_high)) : 0;
    // The width takes the upper 32 bits and the hundredths the lower ones. Position 50 of 100 in a
    // client 200 wide gives width 100 and, with the percentage shown, 5000 hundredths.
    return (static_cast<int64_t>(GetFilledWidth(clientWidth)) << 32) | hundredths;
}

void CGradientProgressLook::Paint(CDC* dc, const CRect& client) const {
    if (!(m_low < m_pos && m_pos < m_high)) {
        Fill(dc, client, GetSysColor(COLOR_BTNFACE));
        return;
    }
    PaintGradient(dc, client, GetFilledWidth(client.Width()));
    if (!m_showPercent)
        return;
    // Drawn on dc itself once PaintGradient has finished with its memory context, so the text lies
    // on top of the bar.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(m_pos) * 100.0 / static_cast<double>(m_high));
    CLogFont logFont("Arial", 16);
    logFont.SetItalic(true);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColor = dc->SetTextColor(m_text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect r = client;
    dc->DrawText(CString(text), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
}

void CGradientProgressLook::PaintGradient(CDC* dc, const CRect& client, int filled) const {
    CMemDC mem(dc, 0xFFFFFF);
    const int dr = GetRValue(m_end) - GetRValue(m_start);
    const int dg = GetGValue(m_end) - GetGValue(m_start);
    const int db = GetBValue(m_end) - GetBValue(m_start);
    // One band per step of the channel that changes most. The default colours differ only in blue,
    // 0x60 to 0xFF, which gives 159 bands.
    const int n = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    const int width = client.Width();
    const int height = client.Height();
    if (n == 0) {
        // One colour: the done part in it (not the blank of the memory context), the rest in the background.
        Fill(&mem, CRect(client.left, client.top, client.left + filled, client.top + height + 1), m_start);
        Fill(&mem, CRect(client.left + filled, client.top, client.right, client.top + height + 1), m_bk);
        return;
    }
    const float bandWidth = static_cast<float>(width) / static_cast<float>(n);
    const float stepR = static_cast<float>(dr) / static_cast<float>(n);
    const float stepG = static_cast<float>(dg) / static_cast<float>(n);
    const float stepB = static_cast<float>(db) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Both edges are computed from i rather than added up, so neighbouring bands meet without
        // gaps.
        const int x0 = static_cast<int>(static_cast<float>(i) * bandWidth);
        const int x1 = static_cast<int>(static_cast<float>(i + 1) * bandWidth);
        const COLORREF color = RGB(Channel(GetRValue(m_start), stepR, i), Channel(GetGValue(m_start), stepG, i),
                                   Channel(GetBValue(m_start), stepB, i));
        Fill(&mem, CRect(client.left + x0, client.top, client.left + x1, client.top + height + 1), color);
        // The band that crosses the filled width is drawn whole. With bands 2 wide and 100 filled,
        // the band ending at 100 lets the loop go on, and the next one ends it at 102.
        if (x1 > filled) {
            Fill(&mem, CRect(client.left + x1, client.top, client.right, client.top + height + 1), m_bk);
            break;
        }
    }
}

void PaintProgressCaption(CDC* dc, const CRect& client, const CString& text) {
    CFont font;
    const CLogFont logFont("Tahoma", 14);
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc->SelectObject(&font);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int y = (client.Height() - tm.tmHeight) / 2;
    Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    CRect r = client;
    r.right -= 2;
    const COLORREF oldColor = dc->SetTextColor(0x800000);
    const COLORREF oldBk = dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc->ExtTextOut(3, y, ETO_CLIPPED, &r, text);
    dc->SetBkColor(oldBk);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
}

int MeasureProgressCaption(const CString& text) {
    CScreenDC dc;
    CFont font;
    const CLogFont logFont("Tahoma", 14);
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc.SelectObject(&font);
    // PaintProgressCaption starts the text at 3 and clips 2 before the right edge, so 2 pixels
    // stay spare: text 100 wide gives 107, ends at 103 and is clipped at 105.
    const int width = dc.GetTextExtent(text).cx + 7;
    dc.SelectObject(oldFont);
    return width;
}

bool CProgressScale::Choose(bool autoScale, int32_t range, int32_t minimum, int32_t& barRange) {
    // Reset first, so that an early return leaves Apply passing positions through unchanged.
    m_scaled = false;
    m_shift = 0;
    barRange = range;
    if (!autoScale)
        return true;
    if (range < minimum)
        return false;
    static constexpr struct {
        int32_t from;
        int shift;
    } kShifts[] = {{16384, 8}, {8192, 7}, {4096, 6}, {2048, 5}, {1024, 4}};
    // The first match wins, so the rows must stay in descending order. 5000 matches 4096 with
    // shift 6 and gives a bar range of 78; ranges below 1024 stay as they are.
    for (const auto& s : kShifts)
        if (range >= s.from) {
            m_shift = s.shift;
            m_scaled = true;
            barRange = range >> s.shift;
            break;
        }
    return true;
}
