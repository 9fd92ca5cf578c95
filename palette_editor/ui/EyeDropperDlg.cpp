/*
 * Reads the screen under the pointer on a timer and turns it into colours for the user and for the
 * host. A tick goes through Sample, which asks the tick rules whether to read, lets the magnifier
 * grab a block of root-window pixels, and hands the block's centre pixel and the nearest palette
 * colour to the readout. The zone's average goes another way: it comes out of the magnifier's
 * painting and reaches the host through a callback. The settings are shared by reference, so a
 * check box writes straight into them and the next tick sees the change. The controls must exist
 * before OnInitDialog joins them up, and OnCancel stops the timer and gives up the hot key before
 * the window goes.
 */
#include "palette_editor/ui/EyeDropperDlg.h"

#include "foundation/LogFont.h"

#include "controls/ui/HotKeyEye.h"
#include "controls/ui/ZoneSpin.h"
#include "foundation/LogFont.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "palette_editor/ColorSet.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/Messages.h"
#include "resources/ids/QZ_RU.h"

#include <gdk/gdkx.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace tintarium {

namespace {
constexpr UINT kTimerId = 20;
// Milliseconds between ticks, so up to 20 samples a second.
constexpr UINT kTimerPeriod = 50;
constexpr int kZoneMax = 15;
} // namespace

// The block is stored row by row and keeps its full size on every return, so a caller can index
// the centre without asking whether the grab worked. Radius 2 gives side 5, 25 entries and the
// centre at index 12. An entry that could not be read stays CLR_INVALID.
CMirrorBlock GrabScreenBlock(const POINT& centre, int radius) {
    const int side = 2 * radius + 1;
    CMirrorBlock block(static_cast<size_t>(side) * side, CLR_INVALID);
    Display* display = gdk_x11_get_default_xdisplay();
    if (display == nullptr)
        return block;
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    // Only the part on the screen is read; the rest stays unread.
    const int left = std::max<int>(centre.x - radius, 0), top = std::max<int>(centre.y - radius, 0);
    // XGetImage demands a rectangle wholly on the screen, so the square is clipped first; right
    // and bottom are exclusive. On a screen 1920 wide, centre 1918 with radius 3 gives columns
    // 1915 to 1919, five of the seven.
    const int right = std::min<int>(centre.x + radius + 1, width),
              bottom = std::min<int>(centre.y + radius + 1, height);
    // A centre far off the screen clips to nothing, and the unsigned casts below would turn a
    // negative size into a huge one.
    if (right <= left || bottom <= top)
        return block;
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return block;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned long pixel = XGetPixel(image, x - left, y - top);
            // Shifts the channel's mask down to bit 0 and stretches the value to 0..255. With a
            // 5-bit mask 0xF800 the shift is 11 and the mask becomes 31, so 31 gives 255 and 16
            // gives 131; an 8-bit channel comes through unchanged. A zero mask yields 0 and would
            // otherwise loop for ever.
            const auto channel = [pixel](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<BYTE>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
            };
            // The place is counted from the centre, not from the clipped corner, so the picture
            // does not slide at the screen's edge. With centre.x 1 and radius 3, screen column 0
            // lands in block column 2, and columns 0 and 1 stay CLR_INVALID.
            block[static_cast<size_t>(y - centre.y + radius) * side + (x - centre.x + radius)] =
                RGB(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
        }
    // Frees the pixel data together with the structure.
    XDestroyImage(image);
    return block;
}

CMirrorImage::CMirrorImage(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size) {}

// Storing the point also ends the "nothing sampled yet" state that PaintClient tests. Update asks
// for the painting at once, because the average for the host is worked out there and should belong
// to this sample.
COLORREF CMirrorImage::CapturePoint(const POINT& point) {
    m_point = point;
    m_block = GrabScreenBlock(point, m_params.radius);
    Invalidate();
    Update();
    // Radius 5 gives 5 * 11 + 5 = 60, the middle of 121 entries.
    const size_t centre = static_cast<size_t>(m_params.radius) * (2 * m_params.radius + 1) + m_params.radius;
    return centre < m_block.size() ? m_block[centre] : CLR_INVALID;
}

void CMirrorImage::PaintClient(CDC* dc, const CRect& client) {
    if (m_point.x == -1 && m_point.y == -1) {
        dc->FillSolidRect(&client, RGB(255, 255, 255));
        return;
    }
    // A repaint without a new grab works from the stored block, which is how a changed zone gets
    // its new average. When no average comes back the host is not told.
    if (const auto average = DrawMirrorImage(dc, client, m_block, m_zone, m_params); average && m_onAverage)
        m_onAverage(*average);
}

CCaptureReadout::CCaptureReadout(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size) {}

// Does not redraw by itself: the caller follows with SetShowValues or Invalidate, so both halves
// change in one painting.
void CCaptureReadout::SetPaletteColor(COLORREF color, const CString& text) {
    m_palette = color;
    m_paletteText = text;
}

// Also serves as the redraw at the end of Sample, even when the flag stays the same.
void CCaptureReadout::SetShowValues(bool show) {
    m_showValues = show;
    Invalidate();
}

void CCaptureReadout::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // Five lines of 14 pixels: the readout's own small face, not the window's.
    static CFont font;
    // Made at the first painting and then shared by later ones, since the font is static.
    if (font.GetSafeHandle() == nullptr)
        font.CreateFontIndirect(&static_cast<const LOGFONT&>(CLogFont("Tahoma", 14)));
    CFont* old = dc->SelectObject(&font);
    // A client 264 wide gives halves of 131; the right one starts at 133, which leaves a strip of
    // two pixels between them.
    const int half = client.Width() / 2 - 1;
    const auto paint = [&](COLORREF color, int x, const CString& caption) {
        // No colour: this half keeps the button face painted above.
        if (color == CLR_INVALID)
            return;
        dc->FillSolidRect(x, client.top, half, client.Height(), color);
        if (!m_showValues)
            return;
        // A plain sum from 0 to 765, split near the middle to keep the text readable: (200, 120,
        // 70) gives 390 and black text, pure red gives 255 and white.
        const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
        dc->SetTextColor(sum > 381 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(x + 1, client.top + 1, caption);
        dc->TextOut(x + 1, client.top + 15,
                    FormatString("RGB   %3d %3d %3d", GetRValue(color), GetGValue(color), GetBValue(color)));
        dc->TextOut(x + 1, client.top + 29,
                    FormatString("HTML  #%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color)));
        dc->TextOut(x + 1, client.top + 43, FormatCmykLine(color));
        dc->TextOut(x + 1, client.top + 57, FormatHsvLine(color));
    };
    paint(m_pointer, client.left, LoadResString(IDS_POINTER_CAPTION));
    paint(m_palette, client.right - half, m_paletteText);
    // The former font goes back so that the device context does not leave with the static one
    // selected.
    dc->SelectObject(old);
}

// The settings are kept by reference and must outlive the dialog.
CEyeDropperAreaDlg::CEyeDropperAreaDlg(CEditorSettings& settings, Host host, wxWindow* parent)
    : CDialog(kTemplate, parent), m_settings(settings), m_host(std::move(host)),
      m_hotKey(std::make_unique<platform::GlobalHotKey>()) {}

// Covers a window destroyed without OnCancel. After OnCancel this is a second call with nothing
// registered.
CEyeDropperAreaDlg::~CEyeDropperAreaDlg() {
    m_hotKey->Unregister();
}

long CEyeDropperAreaDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP;
}

void CEyeDropperAreaDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = GetHostWindow();
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_mirror = new CMirrorImage(parent, IDC_MIRROR, wxSize(264, 264));
    AddDlgItem(IDC_MIRROR, m_mirror);
    content->Add(m_mirror, 0, wxALIGN_CENTER_HORIZONTAL);
    m_zone = std::make_unique<CZoneSpin>(*this, layout, IDC_ZONE_TEXT, IDC_ZONE);
    // Stores the zone for the next opening and repaints, which also reports the average for the
    // new zone at once, without waiting for a tick.
    m_zone->m_changed = [this](int zone) {
        m_settings.m_captureZone = zone;
        m_mirror->m_zone = zone;
        m_mirror->Invalidate();
    };
    content->Add(layout.Line({layout.Label(1100), m_zone->GetText(), m_zone->GetSpin(), layout.Label(1101),
                              layout.Button(IDC_HOT_KEY, 60)}),
                 0, wxTOP, layout.DluY(3));
    content->Add(layout.Check(IDC_SEARCH), 0, wxTOP, layout.DluY(2));
    content->Add(layout.Check(IDC_SHOW_VALUES), 0, wxTOP, layout.DluY(2));
    m_readout = new CCaptureReadout(parent, IDC_READOUT, wxSize(264, 72));
    AddDlgItem(IDC_READOUT, m_readout);
    content->Add(m_readout, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, layout.DluY(3));
    content->Add(layout.Check(IDC_ADD_AT_ONCE), 0, wxTOP, layout.DluY(2));
    content->Add(layout.Check(IDC_CLIPBOARD_CODE), 0, wxTOP, layout.DluY(2));
    layout.Finish(content);
}

BOOL CEyeDropperAreaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(156);
    // The value that Set returns, not the stored one, goes on to the settings and the magnifier,
    // so all three work with the same zone.
    m_settings.m_captureZone = m_zone->Set(kZoneMax, m_settings.m_captureZone);
    m_mirror->m_zone = m_settings.m_captureZone;
    m_mirror->m_onAverage = [this](COLORREF color) {
        if (m_host.colorUnderPointer)
            m_host.colorUnderPointer(color);
    };
    // Without a view the window stays where it was created.
    if (m_host.view)
        PositionWindowBeside(this, m_host.view, false, 2);
    RegisterHotKey();
    // Hot-key messages with another id are answered with 0 and otherwise ignored.
    platform::SetMessageHandler(this, WM_HOTKEY, [this](WPARAM id, LPARAM) {
        if (static_cast<int>(id) == kHotKeyId)
            OnHotKey();
        return LRESULT(0);
    });
    m_timer = SetTimer(kTimerId, kTimerPeriod);
    // The tick rules hear of hiding and of showing again, the latter with the pointer's place at
    // that moment. Skip lets other handlers see the event too.
    GetHostWindow()->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) {
            m_tick.Hidden();
            return;
        }
        const wxPoint pointer = wxGetMousePosition();
        m_tick.ShownAgain(POINT{pointer.x, pointer.y});
    });
    SetDlgItemText(IDC_HOT_KEY, GetHotKeyName(static_cast<UINT>(m_settings.m_captureHotKey),
                                              static_cast<UINT>(m_settings.m_captureHotKeyModifiers)));
    CheckDlgButton(IDC_SEARCH, m_settings.m_searchInPalette);
    CheckDlgButton(IDC_SHOW_VALUES, m_settings.m_showValues);
    CheckDlgButton(IDC_ADD_AT_ONCE, m_settings.m_addWithoutDialog);
    CheckDlgButton(IDC_CLIPBOARD_CODE, m_settings.m_clipboardAsCode);
    m_readout->SetShowValues(m_settings.m_showValues != 0);
    return TRUE;
}

// The old key is released first because the new one is registered under the same id; ChangeHotKey
// relies on this to replace a key.
void CEyeDropperAreaDlg::RegisterHotKey() {
    m_hotKey->Unregister();
    // A key the desktop will not give (another program holds it) only does nothing, as before.
    m_hotKey->Register(this, kHotKeyId, ToGrabModifiers(static_cast<UINT>(m_settings.m_captureHotKeyModifiers)),
                       static_cast<UINT>(m_settings.m_captureHotKey));
}

// Grabs and shows one sample if the tick rules allow it. They get the pointer's place, whether
// sampling is on, whether the pointer is over this window's own client area, and whether the
// window is shown.
bool CEyeDropperAreaDlg::Sample(const POINT& pointer) {
    const wxPoint client = ScreenToClient(wxPoint(pointer.x, pointer.y));
    const bool inside = GetClientRect().Contains(client);
    if (!m_tick.ShouldSample(pointer, m_sampling, inside, GetHostWindow()->IsShown()))
        return false;
    const COLORREF color = m_mirror->CapturePoint(pointer);
    m_readout->SetPointerColor(color);
    // Asked anew for each sample, so a palette replaced meanwhile is used from the next tick on.
    // Unlike the other two callbacks this one is not tested, so the host must set it.
    const ::CColorSet& palette = m_host.palette();
    // A negative index means no colour to show, and the palette half is then emptied rather than
    // left with the last match.
    const int nearest = FindReadoutColor(palette, color, m_settings.m_searchInPalette != 0);
    if (const CPaletteColor* found = nearest >= 0 ? palette.GetColor(nearest) : nullptr)
        m_readout->SetPaletteColor(found->GetColorRef(), found->m_mfgCode);
    else
        m_readout->SetPaletteColor(CLR_INVALID, CString());
    // Comes last, when both colours are in place, because it triggers the redraw.
    m_readout->SetShowValues(m_settings.m_showValues != 0);
    return true;
}

void CEyeDropperAreaDlg::OnTimer(UINT id) {
    if (id != kTimerId)
        return CDialog::OnTimer(id);
    const wxPoint pointer = wxGetMousePosition();
    Sample(POINT{pointer.x, pointer.y});
}

// The host may open a dialog here, and the timer goes on ticking while that runs. With sampling
// off, moving the pointer to the dialog does not replace the colour being added.
void CEyeDropperAreaDlg::OnHotKey() {
    m_sampling = false;
    if (m_host.addColor)
        m_host.addColor();
    m_sampling = true;
}

// Sampling rests while the chooser is open, as in OnHotKey. If the chooser returns false, the
// button's text and the registration stay as they were.
void CEyeDropperAreaDlg::ChangeHotKey() {
    m_sampling = false;
    if (ChooseHotKey(this, kHotKeyId, m_settings.m_captureHotKeyModifiers, m_settings.m_captureHotKey)) {
        SetDlgItemText(IDC_HOT_KEY, GetHotKeyName(static_cast<UINT>(m_settings.m_captureHotKey),
                                                  static_cast<UINT>(m_settings.m_captureHotKeyModifiers)));
        RegisterHotKey();
    }
    m_sampling = true;
}

BOOL CEyeDropperAreaDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_HOT_KEY:
        ChangeHotKey();
        return TRUE;
    case IDC_SEARCH:
        m_settings.m_searchInPalette = IsDlgButtonChecked(id) ? 1 : 0;
        // Switching the search off empties the palette half at once; switching it on shows a
        // colour with the next sample.
        if (!m_settings.m_searchInPalette)
            m_readout->SetPaletteColor(CLR_INVALID, CString());
        m_readout->Invalidate();
        return TRUE;
    case IDC_SHOW_VALUES:
        m_settings.m_showValues = IsDlgButtonChecked(id) ? 1 : 0;
        m_readout->SetShowValues(m_settings.m_showValues != 0);
        return TRUE;
    case IDC_ADD_AT_ONCE:
        // Only stored: nothing drawn in this window depends on it.
        m_settings.m_addWithoutDialog = IsDlgButtonChecked(id) ? 1 : 0;
        return TRUE;
    case IDC_CLIPBOARD_CODE:
        m_settings.m_clipboardAsCode = IsDlgButtonChecked(id) ? 1 : 0;
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

// Timer and hot key go before the window, so that neither calls into a window being destroyed.
// OnOK is empty, which leaves this as the dialog's way to close.
void CEyeDropperAreaDlg::OnCancel() {
    if (m_timer)
        KillTimer(kTimerId);
    m_timer = 0;
    m_hotKey->Unregister();
    DestroyWindow();
}

} // namespace tintarium
