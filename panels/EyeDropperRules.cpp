// The screen eyedropper's rules.

#include "panels/EyeDropperRules.h"

#include "foundation/ContrastColors.h"
#include "foundation/LogFont.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/System.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Names hot keys, turns a colour into its value texts, keeps two registry records, and samples and
// paints the eyedropper's colours. On a tick the tracker compares the pointer with the last
// sampled point, captures a pixel through the caller's function and looks for the nearest palette
// colour, through the pane when there is no owner and through the given palette when there is one.
// With an owner a tick must come before the hot key, because ClassifyColor settles which colour a
// capture would take. The result stays in one CCapturingColor, the form PaintCapturingColor draws.
struct KeyName {
    int code;
    const char* name;
};

// Searched before the general rules of GetHotKeyName, so an entry here wins over them. Without its
// entry Delete, code 46, would be named as a full stop and Num 1, code 97, as a small "a".
constexpr KeyName kKeyNames[] = {
    {8, "Back"},     {13, "Return"},    {9, "Tab"},         {27, "Esc"},       {32, "Space"},    {46, "Delete"},
    {45, "Insert"},  {40, "Down"},      {38, "Up"},         {39, "Right"},     {37, "Left"},     {36, "Home"},
    {35, "End"},     {145, "Scroll"},   {144, "NumLock"},   {96, "Num 0"},     {97, "Num 1"},    {98, "Num 2"},
    {99, "Num 3"},   {100, "Num 4"},    {101, "Num 5"},     {102, "Num 6"},    {103, "Num 7"},   {104, "Num 8"},
    {105, "Num 9"},  {107, "Add"},      {108, "Separator"}, {109, "Subtract"}, {110, "Decimal"}, {111, "Divide"},
    {33, "Page Up"}, {34, "Page Down"},
};

const CString kCaptureValueName = "CaptureBetterColor_31_March_2025";
const CString kHotKeyValueName = "CEyeDropperAreaDlg::CHotKeyItem_31_March_2025";
constexpr DWORD kCaptureRecordSize = 89;
constexpr DWORD kHotKeyRecordSize = 40;

// The stored record when it is there and long enough.
bool ReadRecord(const CString& name, DWORD size, std::vector<BYTE>& bytes) {
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD stored = 0;
    if (!key.GetValueSize(name, stored) || stored < size)
        return false;
    bytes.assign(stored, 0);
    // The query puts the length it really read into stored, which is tested again in case the
    // value shrank after its size was asked.
    return key.QueryValue(name, bytes.data(), stored, &stored) && stored >= size;
}

void WriteRecord(const CString& name, const std::vector<BYTE>& bytes) {
    CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    key.SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Rounds up in whole numbers, so a non-zero component shows at least 1: x = 1 gives 355 / 256 = 1,
// and 255 gives 25755 / 256 = 100.
int CeilPercentOf256(int x) {
    return (x * 100 + 255) / 256;
}

// The arguments go straight to snprintf, so their types must fit the format; text beyond 127
// characters is cut.
CString Format(const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace

// The prefixes keep a fixed order that is not the order of the flag values: modifiers 6 with code
// 0x70 give "Alt+Ctrl+F1".
CString GetHotKeyName(int modifiers, int keyCode) {
    CString name;
    if (modifiers & HOTKEY_FLAG_SHIFT)
        name += "Shift+";
    if (modifiers & HOTKEY_FLAG_ALT)
        name += "Alt+";
    if (modifiers & HOTKEY_FLAG_CTRL)
        name += "Ctrl+";
    if (modifiers & HOTKEY_FLAG_WIN)
        name += "Win+";
    for (const KeyName& k : kKeyNames)
        if (k.code == keyCode)
            return name + k.name;
    if (keyCode >= 0x70 && keyCode <= 0x87)
        return name + Format("F%u", static_cast<unsigned>(keyCode - 0x6F));
    // Whatever is left is taken as a character code, so 65 is named "A".
    return name + CString(1, static_cast<char>(keyCode));
}

// Takes the part common to the inverted components out as black, then scales to per cent. RGB(200,
// 100, 50) inverts to 55, 155, 205; black takes 55 and leaves 0, 100, 150, which become 0, 40, 59
// with black 22.
void ComputeCmyk(COLORREF color, int& cyan, int& magenta, int& yellow, int& black) {
    int c = 255 - GetRValue(color), m = 255 - GetGValue(color), y = 255 - GetBValue(color);
    int k = std::min({c, m, y});
    if (k > 0) {
        c -= k;
        m -= k;
        y -= k;
    }
    c = CeilPercentOf256(c);
    m = CeilPercentOf256(m);
    y = CeilPercentOf256(y);
    k = CeilPercentOf256(k);
    int common = std::min({c, m, y});
    if (common + k > 255)
        common = 255 - k;
    cyan = c - common;
    magenta = m - common;
    yellow = y - common;
    black = k + common;
}

void ComputeHsv(COLORREF color, int& hue, int& saturation, int& value) {
    const double r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double s = max == 0 ? 0.0 : (max - min) / max;
    double h = 0.0;
    // Black and the greys skip the hue and keep 0, since their max - min would be a zero divisor
    // below.
    if (s != 0.0) {
        const double d = max - min;
        // Each share is a component's distance from the maximum. RGB(200, 100, 50) has shares 0,
        // 0.667 and 1, so the red case gives 0.333, or 20 degrees.
        const double rr = (max - r) / d, gg = (max - g) / d, bb = (max - b) / d;
        // Later tests win where components tie.
        if (r == max)
            h = bb - gg;
        if (g == max)
            h = 2 + rr - bb;
        if (b == max)
            h = 4 + gg - rr;
        h *= 60;
        if (h < 0)
            h += 360;
    }
    const double whole = std::floor(h);
    // A fraction above 0.105 rounds up, so a 20 computed as 19.999 still shows 20. The result can
    // reach 360: RGB(255, 0, 1) gives about 359.76.
    hue = static_cast<int>(whole) + (h - whole > 0.105 ? 1 : 0);
    // The tiny subtraction keeps a whole percentage that floating point left slightly too high
    // from rounding up to the next one.
    saturation = static_cast<int>(std::ceil(s * 100 - 1e-9));
    value = static_cast<int>(std::ceil(max / 255 * 100 - 1e-9));
}

std::vector<CString> FormatColorValues(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int c = 0, m = 0, y = 0, k = 0, h = 0, s = 0, v = 0;
    ComputeCmyk(color, c, m, y, k);
    ComputeHsv(color, h, s, v);
    return {Format("RGB   %3d %3d %3d", r, g, b), Format("HTML  #%02X%02X%02X", r, g, b),
            Format("CYMK  %d  %d  %d  %d", c, m, y, k), Format("HSV   %3d  %3d  %3d", h, s, v)};
}

void CCaptureSettings::Read() {
    std::vector<BYTE> bytes;
    if (!ReadRecord(kCaptureValueName, kCaptureRecordSize, bytes))
        return;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    int32_t zone = 0;
    BYTE show = 1;
    // Nothing is assigned until both reads succeed, so a failed read leaves the settings as they
    // were.
    if (!stream.ReadDword(zone) || !stream.ReadByte(show))
        return;
    m_zone = zone >= 0 && zone <= 15 ? zone : 2;
    m_showValues = show;
}

void CCaptureSettings::Write() const {
    // Five bytes carry data; the zeros after them bring the record to the length Read demands.
    std::vector<BYTE> bytes(kCaptureRecordSize, 0);
    CMemoryStream stream(bytes.data(), kCaptureRecordSize);
    stream.WriteDword(m_zone);
    stream.WriteByte(m_showValues);
    WriteRecord(kCaptureValueName, bytes);
}

void CHotKeyItem::Read() {
    std::vector<BYTE> bytes;
    if (!ReadRecord(kHotKeyValueName, kHotKeyRecordSize, bytes))
        return;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    int32_t modifiers = 0, key = 0;
    if (!stream.ReadDword(modifiers) || !stream.ReadDword(key))
        return;
    // Other bits are dropped, so 0x12 reads as 2, which is Ctrl.
    m_modifiers = modifiers & 0xF;
    m_keyCode = key >= 1 && key <= 254 ? key : 0x70;
}

void CHotKeyItem::Write() const {
    std::vector<BYTE> bytes(kHotKeyRecordSize, 0);
    CMemoryStream stream(bytes.data(), kHotKeyRecordSize);
    stream.WriteDword(m_modifiers);
    stream.WriteDword(m_keyCode);
    WriteRecord(kHotKeyValueName, bytes);
}

void GetCaptureStatusText(int state, const CString& hotKeyName, CString& text, COLORREF& color) {
    switch (state) {
    case CAPTURE_STATUS_CAN:
        text = FormatString(LoadResString(IDS_EYEDROPPER_PRESS_TO_CAPTURE).c_str(), hotKeyName.c_str());
        color = RGB(0, 96, 0);
        break;
    case CAPTURE_STATUS_THERE:
        text = LoadResString(IDS_EYEDROPPER_COLOR_THERE);
        color = RGB(192, 0, 0);
        break;
    default:
        text.clear();
        color = RGB(202, 202, 202);
        break;
    }
}

CString GetEyeDropperInstructions(bool handPick, const CString& hotKeyName) {
    return FormatString(LoadResString(handPick ? IDS_EYEDROPPER_HANDPICK_HELP : IDS_EYEDROPPER_PANE_HELP).c_str(),
                        hotKeyName.c_str());
}

bool CEyeDropperTracker::Tick(const CPoint& pointer, bool insideSelf, bool insideOwner, const CaptureFn& capture,
                              IEyeDropperPane* pane, const CColorSet* palette) {
    // m_last moves only when a pixel is captured, so passing over an excluded window and back to
    // the same point samples nothing again.
    if (m_paused || (pointer.x == m_last.x && pointer.y == m_last.y))
        return false;
    if (!IsHandPick()) {
        if (insideSelf)
            return false;
        m_last = pointer;
        m_shown.m_captured = capture(pointer);
        // Cleared before the search, so that a failed one does not leave an old match beside the
        // new capture.
        m_shown.m_nearest = static_cast<COLORREF>(-1);
        m_shown.m_nearestName.clear();
        CPaletteColor nearest(CRgbColor(0), CString());
        if (pane && pane->SelectNearestColor(m_shown.m_captured, nearest)) {
            m_shown.m_nearest = nearest.GetColorRef();
            m_shown.m_nearestName = nearest.m_mfgCode;
        }
        return true;
    }
    if (insideSelf || insideOwner) {
        SetStatus(CAPTURE_STATUS_NONE);
        return false;
    }
    m_last = pointer;
    m_shown.m_captured = capture(pointer);
    m_shown.m_nearest = static_cast<COLORREF>(-1);
    m_shown.m_nearestName.clear();
    CPaletteColor nearest(CRgbColor(0), CString());
    int status = CAPTURE_STATUS_NONE;
    if (palette && palette->FindNearestAnyColor(m_shown.m_captured, &nearest) >= 0) {
        // This does more than answer: CHandPickModel also selects the colour in its list and
        // remembers it for the next OnNeedCaptureColor.
        const int where = m_owner->ClassifyColor(nearest);
        if (where == 0 || where == 1) {
            m_shown.m_nearest = nearest.GetColorRef();
            m_shown.m_nearestName = nearest.m_mfgCode;
        }
        status = where == 0 ? CAPTURE_STATUS_THERE : where == 1 ? CAPTURE_STATUS_CAN : CAPTURE_STATUS_NONE;
    }
    SetStatus(status);
    return true;
}

void CEyeDropperTracker::OnHotKey() {
    if (!IsHandPick()) {
        m_paused = !m_paused;
        return;
    }
    // A taken colour now belongs to the used list, so the status follows at once instead of
    // waiting for the pointer to move.
    if (m_owner->OnNeedCaptureColor() == 7)
        SetStatus(CAPTURE_STATUS_THERE);
}

bool CEyeDropperTracker::TakeStatusChange() {
    const bool changed = m_statusChanged;
    m_statusChanged = false;
    return changed;
}

void CEyeDropperTracker::SetStatus(int status) {
    if (status != m_status) {
        m_status = status;
        m_statusChanged = true;
    }
}

void PaintCapturingColor(CDC& dc, const CRect& client, const CCapturingColor& shown) {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // Leaves a strip of background between the swatches: a width of 100 gives halves of 49, the
    // left ending at 49 and the right starting at 51.
    const int half = client.Width() / 2 - 1;
    CLogFont normalFont("Tahoma", 14), boldFont("Tahoma", 14);
    boldFont.SetBold(true);
    CFont normal, bold;
    normal.CreateFontIndirect(&normalFont);
    bold.CreateFontIndirect(&boldFont);
    const auto paintHalf = [&](COLORREF color, const CRect& r, const CString& caption) {
        dc.FillSolidRect(&r, color);
        if (!shown.m_showValues)
            return;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetBlackOrWhiteTextColor(color));
        CFont* old = dc.SelectObject(&normal);
        dc.TextOut(r.left + 1, r.top + 1, caption);
        dc.SelectObject(&bold);
        int y = r.top + 15;
        for (const CString& line : FormatColorValues(color)) {
            dc.TextOut(r.left + 1, y, line);
            y += 14;
        }
        // The bold font must leave the device context before the CFont objects are destroyed at
        // the end of the function.
        dc.SelectObject(old);
    };
    // An RGB value has a zero high byte, so -1 cannot be mistaken for a colour and can stand for
    // none.
    if (shown.m_captured != static_cast<COLORREF>(-1))
        paintHalf(shown.m_captured, CRect(client.left, client.top, client.left + half, client.bottom),
                  LoadResString(IDS_EYEDROPPER_COLOR_UNDER_MOUSE));
    if (shown.m_nearest != static_cast<COLORREF>(-1))
        paintHalf(shown.m_nearest, CRect(client.right - half, client.top, client.right, client.bottom),
                  shown.m_nearestName);
}
