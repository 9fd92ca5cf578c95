/*
 * Holds the logic of a screen colour picker apart from its window: naming hot keys, drawing the
 * magnified block of pixels, deciding when to sample again and putting the colour into words.
 * CCaptureTick remembers the last pointer position, so that a resting pointer causes no new
 * sample. DrawMirrorImage paints a block of pixels and returns an average colour, or nothing if no
 * pixel could be used. The readout functions each take a single colour and keep no state.
 */
#include "palette_editor/CaptureRules.h"

#include "foundation/Texts.h"
#include "palette_editor/ColorSet.h"
#include "platform/dc/DC.h"

#include <array>
#include <cstdlib>

#include <algorithm>
#include <cmath>

namespace tintarium {

namespace {

struct KeyName {
    UINT key;
    const char* name;
};

constexpr std::array<KeyName, 23> kKeyNames = {
    {{0x08, "Back"},    {0x0D, "Return"},    {0x09, "Tab"},      {0x1B, "Esc"},     {0x20, "Space"},
     {0x2E, "Delete"},  {0x2D, "Insert"},    {0x28, "Down"},     {0x26, "Up"},      {0x27, "Right"},
     {0x25, "Left"},    {0x24, "Home"},      {0x23, "End"},      {0x91, "Scroll"},  {0x90, "NumLock"},
     {0x6B, "Add"},     {0x6C, "Separator"}, {0x6D, "Subtract"}, {0x6E, "Decimal"}, {0x6F, "Divide"},
     {0x21, "Page Up"}, {0x22, "Page Down"}, {0, nullptr}}};

} // namespace

CString GetHotKeyName(UINT virtualKey, UINT modifiers) {
    CString name;
    if (modifiers & kHotKeyShift)
        name += "Shift+";
    if (modifiers & kHotKeyAlt)
        name += "Alt+";
    if (modifiers & kHotKeyControl)
        name += "Ctrl+";
    if (modifiers & kHotKeyWin)
        name += "Win+";
    // The table goes first, because these codes would otherwise end up as raw characters: 0x25 is
    // "Left" here but '%' in the last line. The closing entry has no name and must be skipped, or
    // key 0 would match it.
    for (const KeyName& k : kKeyNames)
        if (k.name != nullptr && k.key == virtualKey)
            return name + k.name;
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return name + FormatString("Num %u", virtualKey - 0x60);
    // 0x70 gives "F1" and 0x87 gives "F24".
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return name + FormatString("F%u", virtualKey - 0x6F);
    return name + CString(1, static_cast<char>(virtualKey));
}

UINT ToGrabModifiers(UINT modifiers) {
    UINT grab = 0;
    // The Win key is the desktop's Mod4, as the design program grabs it.
    if (modifiers & kHotKeyWin)
        grab |= 0x0008;
    if (modifiers & kHotKeyAlt)
        grab |= 0x0001;
    if (modifiers & kHotKeyControl)
        grab |= 0x0002;
    if (modifiers & kHotKeyShift)
        grab |= 0x0004;
    return grab;
}

// The result is relative to the image's corner. With radius 7, cell 10 and a grid it is 7 * 11 + 5
// = 82.
int GetMirrorCentre(const CMirrorParams& p) {
    // The middle of the centre pixel's cell, so the marks stand on the sampled pixel.
    return p.radius * (p.cell + (p.grid ? 1 : 0)) + p.cell / 2;
}

std::optional<COLORREF> DrawMirrorImage(CDC* dc, const CRect& client, const CMirrorBlock& block, int zone,
                                        const CMirrorParams& p) {
    const int side = 2 * p.radius + 1;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&client);
    dc->FillSolidRect(&client, p.grid ? p.gridColor : RGB(255, 255, 255));
    const int step = p.cell + (p.grid ? 1 : 0);
    unsigned sums[3] = {0, 0, 0};
    unsigned count = 0;
    // A block that is too small is not read at all. The cross and the square are still drawn, and
    // the result is empty.
    if (block.size() >= static_cast<size_t>(side) * side) {
        for (int dy = -p.radius; dy <= p.radius; ++dy)
            for (int dx = -p.radius; dx <= p.radius; ++dx) {
                const COLORREF c = block[static_cast<size_t>(dy + p.radius) * side + (dx + p.radius)];
                // An unreadable pixel leaves the background showing and stays out of the average.
                if (c == CLR_INVALID)
                    continue;
                dc->FillSolidRect(client.left + (dx + p.radius) * step, client.top + (dy + p.radius) * step, p.cell,
                                  p.cell, c);
                if (std::abs(dx) < p.cell && std::abs(dy) < p.cell) {
                    sums[0] += GetRValue(c);
                    sums[1] += GetGValue(c);
                    sums[2] += GetBValue(c);
                    ++count;
                }
            }
    }
    const int cx = client.left + GetMirrorCentre(p), cy = client.top + GetMirrorCentre(p);
    const int gap = p.cell / 2 + 2;
    const int extent = side * step;
    CPen cross(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&cross);
    // R2_NOT inverts what lies beneath, so the cross shows on any colour.
    const int oldRop = dc->SetROP2(R2_NOT);
    dc->MoveTo(client.left, cy);
    // LineTo leaves out its end point, hence the + 1. With cell 10 the gap is 7, and the arms end
    // at cx - 7 and start again at cx + 7.
    dc->LineTo(cx - gap + 1, cy);
    dc->MoveTo(cx + gap, cy);
    dc->LineTo(client.left + extent, cy);
    dc->MoveTo(cx, client.top);
    dc->LineTo(cx, cy - gap + 1);
    dc->MoveTo(cx, cy + gap);
    dc->LineTo(cx, client.top + extent);
    dc->SetROP2(oldRop);
    const int half = (zone + 1) * p.cell;
    const CRect square(cx - half, cy - half, cx + half, cy + half);
    dc->FillSolidRect(square.left, square.top, square.Width(), 2, RGB(255, 0, 0));
    dc->FillSolidRect(square.left, square.bottom - 2, square.Width(), 2, RGB(255, 0, 0));
    dc->FillSolidRect(square.left, square.top, 2, square.Height(), RGB(255, 0, 0));
    dc->FillSolidRect(square.right - 2, square.top, 2, square.Height(), RGB(255, 0, 0));
    // The pen must leave the device context before it is destroyed at the end of this function.
    dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
    if (count == 0)
        return std::nullopt;
    return RGB(sums[0] / count, sums[1] / count, sums[2] / count);
}

bool CCaptureTick::ShouldSample(const POINT& pointer, bool sampling, bool insideWindow, bool shown) {
    if (!sampling || !shown || (pointer.x == m_last.x && pointer.y == m_last.y) || insideWindow)
        return false;
    // The position is stored only when a sample is due, so movement over the window itself leaves
    // the old one in place.
    m_last = pointer;
    return true;
}

// After a hidden spell the present position counts as already sampled, so the pointer must move
// before the next sample.
void CCaptureTick::ShownAgain(const POINT& pointer) {
    if (m_hidden)
        m_last = pointer;
    m_hidden = false;
}

int FindReadoutColor(const ::CColorSet& palette, COLORREF color, bool searchOn) {
    if (!searchOn || palette.GetColorCount() == 0)
        return -1;
    return palette.FindNearestToColorRef(color);
}

namespace {

// v × 100 / 256, any fraction counting as a whole.
int PercentUp(int v) {
    // 1 gives 355 / 256 = 1, and 255 gives 100.
    return (v * 100 + 255) / 256;
}

} // namespace

CString FormatCmykLine(COLORREF color) {
    int c = 255 - GetRValue(color), m = 255 - GetGValue(color), y = 255 - GetBValue(color);
    // The common part of the three inks moves into k before the conversion to percent. RGB(200,
    // 100, 50) starts as 55, 155, 205 and ends as c 0, m 40, y 59, k 22.
    int k = std::min({c, m, y});
    c -= k;
    m -= k;
    y -= k;
    c = PercentUp(c);
    m = PercentUp(m);
    y = PercentUp(y);
    k = PercentUp(k);
    // What the three inks share is black.
    int shared = std::min({c, m, y});
    if (shared + k >= 256)
        shared = 255 - k;
    c -= shared;
    m -= shared;
    y -= shared;
    k += shared;
    return FormatString("CYMK  %d  %d  %d  %d", c, m, y, k);
}

CString FormatHsvLine(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    // The tiny subtraction keeps a rounding error from lifting an exact whole number to the next
    // one.
    const int value = static_cast<int>(std::ceil(high * 100.0 / 255.0 - 1e-9));
    int hue = 0, saturation = 0;
    // Greys keep hue and saturation at 0, which also avoids dividing by zero for black.
    if (high != low) {
        saturation = static_cast<int>(std::ceil((high - low) * 100.0 / high - 1e-9));
        const double span = high - low;
        const double dr = (high - r) / span, dg = (high - g) / span, db = (high - b) / span;
        double h = b == high ? 60 * (4 + dg - dr) : g == high ? 60 * (2 + dr - db) : 60 * (db - dg);
        if (h < 0)
            h += 360;
        const double whole = std::floor(h);
        // A fraction above 0.105 rounds up, so 20.1 stays 20 and 20.2 becomes 21.
        hue = static_cast<int>(h - whole > 0.105 ? whole + 1 : whole);
    }
    return FormatString("HSV   %3d  %3d  %3d", hue, saturation, value);
}

} // namespace tintarium
