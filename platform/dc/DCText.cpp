// Device context: text output and measuring.
#include "platform/dc/DC.h"
#include "platform/dc/Text.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform;
using namespace platform::detail;

namespace {

// Views the UTF-16 units as raw bytes without copying, so both encodings share one path with a
// wide flag beside it. Three units give 6 bytes. The view is valid only while the text behind it
// lives.
std::string_view Bytes(std::u16string_view text) {
    return std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// One code unit of either encoding.
struct Units {
    std::string_view bytes;
    bool wide;
    // Counts code units, not bytes: 6 bytes are 3 units when wide and 6 otherwise.
    size_t size() const { return wide ? bytes.size() / 2 : bytes.size(); }
    char16_t at(size_t i) const {
        if (!wide)
            return static_cast<unsigned char>(bytes[i]);
        char16_t c;
        // Copied rather than read through a cast pointer, because a byte view need not be aligned
        // for char16_t.
        std::memcpy(&c, bytes.data() + 2 * i, 2);
        return c;
    }
    // Both arguments count code units. A start past the end makes substr throw, while a count that
    // is too long is cut to what is left.
    std::string_view sub(size_t from, size_t count) const {
        const size_t k = wide ? 2 : 1;
        return bytes.substr(from * k, count * k);
    }
};

Hook<CutTextReporter> g_cutTextReporter;
Hook<DrawnMarkReporter> g_drawnMarkReporter;

// Pango's ink and the room's edge may differ by a pixel of smoothing.
constexpr int kCutSlack = 1;
// Accents and descenders may touch a row's edges without a letter being lost.
constexpr int kCutSlackY = 2;

} // namespace

ScopedHook<CutTextReporter> platform::InstallCutTextReporter(CutTextReporter reporter) {
    return ScopedHook<CutTextReporter>(g_cutTextReporter, std::move(reporter));
}

ScopedHook<DrawnMarkReporter> platform::InstallDrawnMarkReporter(DrawnMarkReporter reporter) {
    return ScopedHook<DrawnMarkReporter>(g_drawnMarkReporter, std::move(reporter));
}

// Takes a box already in device pixels. The ink is reported whole and the shown part cut to the
// drawable box; a box wholly outside it is not reported.
void CDC::TellDrawn(DrawnMark::Kind kind, const CRect& device) const {
    const DrawnMarkReporter& report = g_drawnMarkReporter.Get();
    if (!report || m_surface == nullptr)
        return;
    CRect shown;
    if (!shown.IntersectRect(device, DrawableBox()))
        return;
    DrawnMark mark;
    mark.kind = kind;
    mark.ink = device;
    mark.shown = shown;
    // The address of the bits stands for the surface: CDrawnMarks::Add files its marks under it,
    // so only marks on one surface are compared.
    mark.surface = m_surface->Bits();
    report(mark);
}

// Finds the box of the letters within the mask and serves two reporters with it: one hears of
// every inked text, the other only of texts that leave their room. dx and dy are the device
// position of the mask's top left corner; rect is the clip box in device pixels, or null when the
// text is not clipped.
void CDC::CheckTextRoom(const TextRun& run, int dx, int dy, const CRect* rect, std::string_view bytes, bool wide,
                        const CRect* cell) const {
    const DrawnMarkReporter& drawn = g_drawnMarkReporter.Get();
    // With no clip, no room and no listener for marks, neither report could come out, so the scan
    // of the mask is skipped.
    if (!rect && !m_s.hasTextRoom && !drawn)
        return;
    CRect room = rect ? *rect : m_s.hasTextRoom ? m_s.textRoom : CRect();
    // A clipped text must fit both its clip and the room set on the DC.
    if (rect && m_s.hasTextRoom)
        room.IntersectRect(room, m_s.textRoom);
    // The mask keeps a margin around the letters: the ink is where it covers anything.
    int left = run.maskWidth, top = run.maskHeight, right = 0, bottom = 0;
    for (int y = 0; y < run.maskHeight; ++y) {
        const uint8_t* row = run.mask.data() + size_t(y) * size_t(run.maskWidth);
        for (int x = 0; x < run.maskWidth; ++x)
            if (row[x] != 0) {
                // Right and bottom are exclusive, hence the + 1: covered columns 2 to 5 give left
                // 2 and right 6.
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    }
    // The limits start inverted, so a mask without ink (spaces, say) leaves left at or beyond
    // right and gives an empty box, which neither reporter is told of.
    const CRect ink = left < right ? CRect(dx + left, dy + top, dx + right, dy + bottom) : CRect();
    // A lambda, so that the conversion to UTF-8 is paid for only when a report is really made.
    const auto text = [&] {
        return wide ? Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2))
                    : Cp1251ToUtf8(bytes);
    };
    if (drawn && !ink.IsRectEmpty() && m_surface != nullptr) {
        DrawnMark mark;
        mark.kind = DrawnMark::Kind::Text;
        mark.utf8 = text();
        mark.ink = ink;
        CRect limit = DrawableBox();
        if (rect != nullptr)
            limit.IntersectRect(limit, *rect);
        mark.shown.IntersectRect(ink, limit);
        // The cell a text was drawn into, even one it may pass.
        mark.cell = cell != nullptr && !cell->IsRectEmpty() ? *cell : rect ? *rect : room;
        mark.surface = m_surface->Bits();
        drawn(mark);
    }
    // An empty room means that no limit is known or that the clip and the room do not meet;
    // neither counts as a cut.
    if (!g_cutTextReporter.Get() || ink.IsRectEmpty() || room.IsRectEmpty())
        return;
    // With a room from 0 to 20 across, ink ending at 21 passes and ink ending at 22 is reported;
    // downwards the margin is 2.
    if (ink.left >= room.left - kCutSlack && ink.right <= room.right + kCutSlack && ink.top >= room.top - kCutSlackY &&
        ink.bottom <= room.bottom + kCutSlackY)
        return;
    CutText cut;
    cut.utf8 = text();
    cut.ink = ink;
    cut.room = room;
    g_cutTextReporter.Get()(cut);
}

// Takes logical coordinates and compares in device pixels, where the room is kept. Unlike text, a
// picture gets no slack: one pixel outside is reported.
void CDC::CheckPictureRoom(const CRect& logical, const char* what) const {
    if (!g_cutTextReporter.Get() || !m_s.hasTextRoom)
        return;
    const CRect box = ToDeviceRect(logical);
    const CRect& room = m_s.textRoom;
    if (box.IsRectEmpty() || room.IsRectEmpty() ||
        (box.left >= room.left && box.right <= room.right && box.top >= room.top && box.bottom <= room.bottom))
        return;
    CutText cut;
    cut.utf8 = what != nullptr ? what : "";
    cut.ink = box;
    cut.room = room;
    cut.picture = true;
    g_cutTextReporter.Get()(cut);
}

// Resolves the font on first use and keeps the face in the font record. A null result is not
// remembered, so the next call tries again; callers must check for null.
const FontFace* CDC::Face() const {
    FontRecord* font = m_s.font.Get();
    if (font->face == nullptr)
        font->face = ResolveFont(font->lf);
    return font->face;
}

// Measuring passes no transform, so its sizes stay in logical units. Drawing hands over the four
// linear terms unless they are exactly the identity; the shift is left out here, and DrawRun
// applies it to the origin.
const TextRun* CDC::Run(std::string_view bytes, bool wide, bool forDrawing) const {
    const FontFace* face = Face();
    if (face == nullptr)
        return nullptr;
    const bool smooth = face->smooth;
    double linear[4] = {m_xf.a, m_xf.b, m_xf.c, m_xf.d};
    const bool plain = !forDrawing || (linear[0] == 1 && linear[1] == 0 && linear[2] == 0 && linear[3] == 1);
    // Measuring needs no ink.
    return GetTextRun(face, bytes, wide, smooth, plain ? nullptr : linear, forDrawing);
}

CSize CDC::Extent(std::string_view bytes, bool wide) const {
    const TextRun* run = Run(bytes, wide, false);
    return run ? CSize(run->width, run->height) : CSize();
}

CSize CDC::GetTextExtent(const char* text, int count) const {
    // Null text or a negative count is measured as an empty text; -1 does not mean zero-terminated
    // here, as it does in DrawText.
    if (text == nullptr || count < 0)
        return Extent({}, false);
    return Extent(std::string_view(text, static_cast<size_t>(count)), false);
}

CSize CDC::GetTextExtent(std::u16string_view text) const {
    return Extent(Bytes(text), true);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    const FontFace* face = Face();
    if (face == nullptr || tm == nullptr)
        return FALSE;
    *tm = TEXTMETRIC{};
    tm->tmHeight = face->cellHeight;
    tm->tmAscent = face->ascent;
    tm->tmDescent = face->descent;
    // The part of the cell beyond the em size, not below 0: a cell of 16 with an em of 13.3 gives
    // 16 - 13 = 3.
    tm->tmInternalLeading = std::max(0, face->cellHeight - static_cast<int>(std::lround(face->emPixels)));
    tm->tmAveCharWidth = AverageCharWidth(face);
    tm->tmMaxCharWidth = face->maxWidth;
    tm->tmWeight = face->weight;
    tm->tmItalic = face->lf.lfItalic;
    tm->tmUnderlined = face->lf.lfUnderline;
    tm->tmStruckOut = face->lf.lfStrikeOut;
    tm->tmCharSet = face->lf.lfCharSet;
    return TRUE;
}

// Paints from back to front: the opaque rectangle, the background box, then the letters; another
// order would cover the letters. Text wholly outside the limit still returns TRUE, since FALSE
// means only that the DC is not ready or no run could be made.
BOOL CDC::DrawRun(int x, int y, UINT options, const RECT* rect, std::string_view bytes, bool wide) {
    if (!Ready())
        return FALSE;
    const TextRun* run = Run(bytes, wide, true);
    if (run == nullptr)
        return FALSE;
    const bool clipped = (options & ETO_CLIPPED) && rect != nullptr;
    CRect limit = m_surface->Bounds();
    CRect given;
    if (clipped) {
        CRect r(*rect);
        // Corners given in swapped order would otherwise make an empty clip.
        r.NormalizeRect();
        const CRect d = ToDeviceRect(r);
        limit.IntersectRect(limit, d);
        given = d;
    }
    // Fills the whole rectangle whether or not ETO_CLIPPED is set, and even when the text is
    // empty.
    if ((options & ETO_OPAQUE) && rect != nullptr)
        FillLogicalRect(CRect(*rect), CopyInk(ToPixel(m_s.bkColor)));
    if (m_s.bkMode == OPAQUE && run->width > 0) {
        CRect box(x, y, x + run->width, y + run->height);
        if (clipped)
            box.IntersectRect(box, CRect(*rect));
        FillLogicalRect(box, CopyInk(ToPixel(m_s.bkColor)));
    }
    double ox, oy;
    // Only the origin is mapped, because the run's mask already carries the scaling and rotation.
    // maskLeft and maskTop then lead from the origin to the mask's corner: 10.6 rounds to 11, and
    // a maskLeft of -1 gives 10.
    ToDevice(x, y, ox, oy);
    const int dx = static_cast<int>(std::lround(ox)) + run->maskLeft;
    const int dy = static_cast<int>(std::lround(oy)) + run->maskTop;
    if (g_cutTextReporter.Get() || g_drawnMarkReporter.Get()) {
        // An unclipped text drawn into a rectangle still has it for its cell.
        CRect cell;
        if (!clipped && rect != nullptr) {
            CRect r(*rect);
            r.NormalizeRect();
            cell = ToDeviceRect(r);
        }
        CheckTextRoom(*run, dx, dy, clipped ? &given : nullptr, bytes, wide, clipped ? nullptr : &cell);
    }
    const uint32_t pixel = ToPixel(m_s.textColor);
    const Ink ink = CopyInk(pixel);
    Painter p = MakePainter();
    // Cuts the mask to the limit: with dx -3, a mask 10 wide and a limit from 0, x runs from 0 to
    // 7 and each row is read from mask column 3.
    const int x0 = std::max(dx, static_cast<int>(limit.left)),
              x1 = std::min(dx + run->maskWidth, static_cast<int>(limit.right));
    if (x0 >= x1)
        return TRUE;
    const int y0 = std::max(dy, static_cast<int>(limit.top)),
              y1 = std::min(dy + run->maskHeight, static_cast<int>(limit.bottom));
    for (int yy = y0; yy < y1; ++yy)
        p.CoverageRow(yy, x0, run->mask.data() + size_t(yy - dy) * run->maskWidth + (x0 - dx), x1 - x0, ink, pixel,
                      run->smooth);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
    if (text == nullptr || count < 0)
        return FALSE;
    return DrawRun(x, y, 0, nullptr, std::string_view(text, static_cast<size_t>(count)), false);
}

BOOL CDC::TextOut(int x, int y, std::u16string_view text) {
    return DrawRun(x, y, 0, nullptr, Bytes(text), true);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count, const int*) {
    // Null text is allowed with count 0, so a call made just to fill its rectangle gets through to
    // DrawRun. The last parameter is not used.
    if (count < 0 || (text == nullptr && count > 0))
        return FALSE;
    return DrawRun(x, y, options, rect, std::string_view(text ? text : "", static_cast<size_t>(count)), false);
}

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format) {
    if (text == nullptr || rect == nullptr)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    return DrawTextImpl(std::string_view(text, static_cast<size_t>(count)), false, rect, format);
}

int CDC::DrawText(std::u16string_view text, RECT* rect, UINT format) {
    if (rect == nullptr)
        return 0;
    return DrawTextImpl(Bytes(text), true, rect, format);
}

// Splits the text into lines, measures them, then either reports the size or draws each line
// through DrawRun. Lines break only at line ends in the text, never to fit the width. Returns the
// height of all lines, or 0 without a face.
int CDC::DrawTextImpl(std::string_view bytes, bool wide, RECT* rect, UINT format) {
    const FontFace* face = Face();
    if (face == nullptr)
        return 0;
    const Units all{bytes, wide};
    // Lines, with the prefix marks taken out: "&x" underlines x, "&&" is "&".
    struct Line {
        std::string text;   // in the same encoding
        int underline = -1; // code unit index in text
    };
    // Kept per thread to reuse its storage, so DrawText must not be entered again on the same
    // thread while the lines are being drawn, for instance from a reporter.
    thread_local std::vector<Line> lines;
    lines.clear();
    // There is at least one line, so an empty text is one line high; a line end at the very end
    // adds an empty line.
    lines.emplace_back();
    const size_t unit = wide ? 2 : 1;
    for (size_t i = 0; i < all.size(); ++i) {
        const char16_t c = all.at(i);
        if (!(format & DT_SINGLELINE) && (c == u'\n' || c == u'\r')) {
            if (c == u'\r' && i + 1 < all.size() && all.at(i + 1) == u'\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        // "&&A&B" becomes "&AB" with underline 2. A later mark on the same line replaces an
        // earlier one, and a lone "&" at the end of the text stays as a letter.
        if (!(format & DT_NOPREFIX) && c == u'&' && i + 1 < all.size()) {
            ++i;
            if (all.at(i) != u'&')
                lines.back().underline = static_cast<int>(lines.back().text.size() / unit);
        }
        const std::string_view piece = all.sub(i, 1);
        lines.back().text.append(piece);
    }
    const int lineHeight = face->cellHeight;
    int width = 0;
    for (const Line& l : lines)
        width = std::max<int>(width, Extent(l.text, wide).cx);
    const int height = lineHeight * static_cast<int>(lines.size());
    CRect r(*rect);
    // Only measures: left and top stay as given and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = r.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r.top + (r.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = r.bottom - lineHeight;
    }
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    const int savedMode = m_s.bkMode;
    for (const Line& l : lines) {
        const int w = Extent(l.text, wide).cx;
        int x = r.left;
        // A line wider than the rectangle starts left of it: 70 in 50 gives left - 10.
        if (format & DT_CENTER)
            x = r.left + (r.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = r.right - w;
        DrawRun(x, y, options, &r, l.text, wide);
        if (l.underline >= 0) {
            const Units u{l.text, wide};
            // The mark's place is the measured width of the text before it, and its length the
            // width of the marked unit alone.
            const int before = Extent(u.sub(0, size_t(l.underline)), wide).cx;
            const int under = Extent(u.sub(size_t(l.underline), 1), wide).cx;
            CRect line(x + before, y + face->ascent + 1, x + before + under, y + face->ascent + 2);
            // FillLogicalRect is not told of the clip option, so the underline is cut to the
            // rectangle here.
            if (options)
                line.IntersectRect(line, r);
            FillLogicalRect(line, CopyInk(ToPixel(m_s.textColor)));
        }
        y += lineHeight;
    }
    m_s.bkMode = savedMode;
    return height;
}
