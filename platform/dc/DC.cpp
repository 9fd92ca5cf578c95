// Device context: state, objects, coordinates, clipping, pixels and rectangles.
#include "platform/dc/DC.h"

#include "platform/dc/System.h"

#include <cmath>

using namespace platform;
using namespace platform::detail;

// The result applies this matrix first and n second, and the order matters. Scaling by 2 and then
// moving by 10 takes 3 to 16; moving first and then scaling gives an offset of 20 and takes 3 to
// 26.
CDC::Matrix CDC::Matrix::Then(const Matrix& n) const {
    Matrix r;
    r.a = n.a * a + n.c * b;
    r.b = n.b * a + n.d * b;
    r.c = n.a * c + n.c * d;
    r.d = n.b * c + n.d * d;
    r.e = n.a * e + n.c * f + n.e;
    r.f = n.b * e + n.d * f + n.f;
    return r;
}

// False leaves out untouched. out must be another object than this matrix, whose fields are still
// read after out is written.
bool CDC::Matrix::Invert(Matrix& out) const {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Uses the linear part just inverted, so it has to come after it. For a scale of 2 with offset
    // 10, out.a is 0.5 and out.e is -5, which takes 16 back to 3.
    out.e = -(out.a * e + out.c * f);
    out.f = -(out.b * e + out.d * f);
    return true;
}

CDC::CDC() {
    ResetState();
}

CDC::~CDC() {
    DeleteDC();
}

// Selects stock objects so that there is a pen, brush and font to hand back from the first
// SelectObject on. The bitmap's selection count is not adjusted here, so a selected bitmap has to
// be released through SetBitmap beforehand.
void CDC::ResetState() {
    m_s = State();
    m_s.pen.Reset(StockPen(BLACK_PEN));
    m_s.brush.Reset(StockBrush(WHITE_BRUSH));
    m_s.font.Reset(StockFont(SYSTEM_FONT));
    m_savedCount = 0;
    UpdateTransform();
}

// The argument is ignored. The stock bitmap goes in first because SelectObject swaps a bitmap only
// when there is a current one.
BOOL CDC::CreateCompatibleDC(CDC*) {
    DeleteDC();
    SetBitmap(StockBitmap());
    m_hDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr && m_surface == nullptr)
        return FALSE;
    // Has to run before ResetState, while m_s still names the bitmap whose selection count must go
    // down.
    SetBitmap(nullptr);
    // The slots stay allocated for later SaveDC calls but are emptied, so they no longer refer to
    // the objects saved in them.
    for (size_t i = 0; i < m_savedCount; ++i)
        m_saved[i] = State();
    ResetState();
    // SetBitmap returns early when no bitmap was selected, so a surface from AttachSurface is let
    // go here.
    m_surface = nullptr;
    m_hDC = nullptr;
    return TRUE;
}

// Draws into a surface that belongs to the caller and must outlive its use here. No bitmap is
// selected, which is why SelectObject refuses bitmaps on such a DC.
void CDC::AttachSurface(Surface* surface) {
    DeleteDC();
    m_surface = surface;
    m_hDC = surface ? this : nullptr;
}

// Sets the handle but no surface, so GetDeviceCaps answers with the screen's size.
void CDC::BecomeReference() {
    DeleteDC();
    m_hDC = this;
}

// Keeps three things in step: the selection counts of both records, the bitmap in m_s and
// m_surface, which points into the record. The old count is lowered while m_s still refers to that
// record.
void CDC::SetBitmap(BitmapRecord* record) {
    BitmapRecord* old = m_s.bitmap.Get();
    if (old == record)
        return;
    if (old)
        --old->selections;
    if (record)
        ++record->selections;
    m_s.bitmap.Reset(record);
    m_surface = record ? &record->surface : nullptr;
}

int CDC::GetDeviceCaps(int index) const {
    const int w = m_surface ? m_surface->Width() : GetSystemMetrics(SM_CXSCREEN);
    const int h = m_surface ? m_surface->Height() : GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case HORZSIZE:
        // Millimetres at a fixed 96 pixels per inch: 1920 pixels are 20 inches, so 508.
        return static_cast<int>(std::lround(w * 25.4 / 96));
    case VERTSIZE:
        return static_cast<int>(std::lround(h * 25.4 / 96));
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case SIZEPALETTE:
        return 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

Surface* CDC::GetSurface() const {
    return Ready() ? m_surface : nullptr;
}

// Hands the collected area over and starts a new one; a second call with no drawing in between
// gives an empty rectangle.
CRect CDC::TakeDirtyRect() {
    CRect r = m_dirty;
    m_dirty.SetRectEmpty();
    return r;
}

// Answers true only when a caller may write pixels itself with the same outcome: a whole-pixel
// shift, plain copy mode and a clip of at most one rectangle. The box is in device pixels; offX
// and offY lead from logical to device.
bool CDC::GetDirectPixels(DirectPixels& target) const {
    if (!Ready() || !m_offsetOnly || m_s.rop2 != R2_COPYPEN || m_surface->Stride() < m_surface->Width())
        return false;
    const Region* clip = Clip();
    if (clip != nullptr && clip->Type() != SIMPLEREGION && clip->Type() != NULLREGION)
        return false;
    target.surface = m_surface;
    target.offX = m_offX, target.offY = m_offY;
    target.box = m_surface->Bounds();
    // An empty box still answers true: the direct way is usable, there is just nothing to draw.
    if (clip != nullptr && !target.box.IntersectRect(target.box, clip->Box()))
        target.box.SetRectEmpty();
    return true;
}

// Adds an area in device pixels to the dirty rectangle, cut to the surface but not to the clip.
// Without a surface nothing is added.
void CDC::AddDrawnRect(const CRect& device) {
    CRect touched;
    if (touched.IntersectRect(device, m_surface != nullptr ? m_surface->Bounds() : CRect()))
        m_dirty = m_dirty.IsRectEmpty() ? touched : (m_dirty | touched);
}

// Dereferences m_surface, so callers check Ready first. The painter gets the address of m_dirty
// and must not outlive this DC.
Painter CDC::MakePainter() {
    return Painter(*m_surface, Clip(), &m_dirty);
}

// ---- objects

CPen* CDC::SelectObject(CPen* pen) {
    if (pen == nullptr || pen->m_hObject == nullptr)
        return nullptr;
    // Taken before Reset changes the selection. The caller gets the facade inside the record,
    // which need not be the CPen object once passed in; brushes, fonts and bitmaps work the same
    // way.
    CPen* old = &m_s.pen->facade;
    m_s.pen.Reset(static_cast<HPEN>(*pen));
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (brush == nullptr || brush->m_hObject == nullptr)
        return nullptr;
    CBrush* old = &m_s.brush->facade;
    m_s.brush.Reset(static_cast<HBRUSH>(*brush));
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (font == nullptr || font->m_hObject == nullptr)
        return nullptr;
    CFont* old = &m_s.font->facade;
    m_s.font.Reset(static_cast<HFONT>(*font));
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->m_hObject == nullptr || m_hDC == nullptr)
        return nullptr;
    // The stock bitmap is exempt from the one-DC rule below, since each DC made by
    // CreateCompatibleDC starts with it. Selecting the current bitmap again is allowed and changes
    // nothing.
    auto* record = static_cast<HBITMAP>(*bitmap);
    BitmapRecord* current = m_s.bitmap.Get();
    if (current == nullptr)
        return nullptr; // a window DC has no bitmap to swap
    // As GDI: a bitmap draws in one DC at a time.
    if (record != current && record->selections > 0 && !record->stock)
        return nullptr;
    CBitmap* old = &current->facade;
    SetBitmap(record);
    return old;
}

CPen* CDC::GetCurrentPen() const {
    return &m_s.pen->facade;
}
CFont* CDC::GetCurrentFont() const {
    return &m_s.font->facade;
}

// Answers the 1-based level, so the first save gives 1. Slots left over from earlier restores are
// overwritten before the vector grows. The copy names the bitmap but does not raise its selection
// count.
int CDC::SaveDC() {
    if (m_savedCount < m_saved.size())
        m_saved[m_savedCount] = m_s;
    else
        m_saved.push_back(m_s);
    return static_cast<int>(++m_savedCount);
}

BOOL CDC::RestoreDC(int saved) {
    // Positive numbers name a level, negative ones count back from the newest. With three saves,
    // -1 gives level 3 and -3 gives level 1, while 0 gives 4 and is refused.
    const long target = saved > 0 ? saved : static_cast<long>(m_savedCount) + saved + 1;
    if (target < 1 || target > static_cast<long>(m_savedCount))
        return FALSE;
    State& s = m_saved[static_cast<size_t>(target - 1)];
    // Moves the selection counts from the current bitmap to the saved one; the plain copy that
    // follows would leave them as they were.
    if (m_s.bitmap && s.bitmap)
        SetBitmap(s.bitmap.Get());
    m_s = s;
    // The restored level and those above it are used up: restoring level 1 of 3 leaves none.
    m_savedCount = static_cast<size_t>(target - 1);
    // The matrix and offsets are derived from m_s but not stored in it, so they have to be
    // computed again.
    UpdateTransform();
    return TRUE;
}

// ---- attributes

COLORREF CDC::SetTextColor(COLORREF color) {
    // Keeps the three colour bytes and drops the top one; the previous colour is returned.
    return std::exchange(m_s.textColor, color & 0xFFFFFF);
}
COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_s.bkColor, color & 0xFFFFFF);
}

int CDC::SetBkMode(int mode) {
    // An unknown mode changes nothing and answers 0. The other mode setters here follow the same
    // rule.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return std::exchange(m_s.bkMode, mode);
}

int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_s.rop2, mode);
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_s.polyFillMode, mode);
}

int CDC::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_s.stretchMode, mode);
}

CPoint CDC::MoveTo(int x, int y) {
    // The step counter starts again at 0 with the new position.
    m_s.lineStyleStep = 0;
    return std::exchange(m_s.position, CPoint(x, y));
}

// ---- coordinates

void CDC::UpdateTransform() {
    // Window and viewport extents stay 1:1 in every mapping mode: the page only moves.
    Matrix page;
    // With the window origin at 100 and the viewport origin at 10 the offset is -90, so logical
    // 100 lands on device 10.
    page.e = m_s.viewportOrg.x - m_s.windowOrg.x;
    page.f = m_s.viewportOrg.y - m_s.windowOrg.y;
    // The world transform comes first, then the page shift. Outside GM_ADVANCED a stored world
    // matrix is kept but has no effect.
    m_xf = m_s.graphicsMode == GM_ADVANCED ? m_s.world.Then(page) : page;
    // Marks a pure whole-pixel shift, for which the drawing code takes its integer paths. The 1e9
    // limit keeps the casts to int below in range.
    m_offsetOnly = m_xf.a == 1 && m_xf.b == 0 && m_xf.c == 0 && m_xf.d == 1 && m_xf.e == std::floor(m_xf.e) &&
                   m_xf.f == std::floor(m_xf.f) && std::fabs(m_xf.e) < 1e9 && std::fabs(m_xf.f) < 1e9;
    // Both offsets are 0 when the flag is false, so they mean something only after m_offsetOnly
    // has been tested.
    m_offX = m_offsetOnly ? static_cast<int>(m_xf.e) : 0;
    m_offY = m_offsetOnly ? static_cast<int>(m_xf.f) : 0;
}

// The mode is recorded and returned but does not change the mapping, because UpdateTransform reads
// just the origins, the graphics mode and the world matrix.
int CDC::SetMapMode(int mode) {
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC && mode != MM_ISOTROPIC)
        return 0;
    const int old = std::exchange(m_s.mapMode, mode);
    UpdateTransform();
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint old = std::exchange(m_s.windowOrg, CPoint(x, y));
    UpdateTransform();
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint old = std::exchange(m_s.viewportOrg, CPoint(x, y));
    UpdateTransform();
    return old;
}

int CDC::SetGraphicsMode(int mode) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    const int old = std::exchange(m_s.graphicsMode, mode);
    UpdateTransform();
    return old;
}

BOOL CDC::SetWorldTransform(const XFORM* xf) {
    if (xf == nullptr || m_s.graphicsMode != GM_ADVANCED)
        return FALSE;
    Matrix m{xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy};
    // A zero determinant would flatten the plane onto a line or point and leave no way back from
    // device to logical coordinates.
    if (m.a * m.d - m.b * m.c == 0)
        return FALSE;
    m_s.world = m;
    UpdateTransform();
    return TRUE;
}

BOOL CDC::ModifyWorldTransform(const XFORM* xf, DWORD mode) {
    if (m_s.graphicsMode != GM_ADVANCED)
        return FALSE;
    // This mode does not look at xf, which may then be null.
    if (mode == MWT_IDENTITY) {
        m_s.world = Matrix();
    } else {
        if (xf == nullptr)
            return FALSE;
        const Matrix m{xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy};
        // Left multiplication applies the new matrix to a point before the present one, right
        // multiplication after it.
        if (mode == MWT_LEFTMULTIPLY)
            m_s.world = m.Then(m_s.world);
        else if (mode == MWT_RIGHTMULTIPLY)
            m_s.world = m_s.world.Then(m);
        else
            return FALSE;
    }
    UpdateTransform();
    return TRUE;
}

BOOL CDC::GetWorldTransform(XFORM* xf) const {
    if (xf == nullptr)
        return FALSE;
    // Reads the stored matrix in either graphics mode, even while UpdateTransform ignores it. The
    // doubles are narrowed to float.
    const Matrix& m = m_s.world;
    *xf = XFORM{float(m.a), float(m.b), float(m.c), float(m.d), float(m.e), float(m.f)};
    return TRUE;
}

CPoint CDC::ToDevicePoint(int x, int y) const {
    if (m_offsetOnly)
        return CPoint(x + m_offX, y + m_offY);
    double ox, oy;
    m_xf.Apply(x, y, ox, oy);
    // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return CPoint(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)));
}

CRect CDC::ToDeviceRect(const CRect& logical) const {
    double x0, y0, x1, y1;
    ToDevice(logical.left, logical.top, x0, y0);
    ToDevice(logical.right, logical.bottom, x1, y1);
    // Sorting the corners keeps left below right when an axis is mirrored: with a factor of -1 in
    // x, 10 and 30 become -30 and -10.
    return CRect(int(std::lround(std::min(x0, x1))), int(std::lround(std::min(y0, y1))),
                 int(std::lround(std::max(x0, x1))), int(std::lround(std::max(y0, y1))));
}

void CDC::DPtoLP(POINT* points, int count) const {
    Matrix inv;
    // The points stay unchanged when the transform has no inverse.
    if (points == nullptr || !m_xf.Invert(inv))
        return;
    for (int i = 0; i < count; ++i) {
        double x, y;
        inv.Apply(points[i].x, points[i].y, x, y);
        points[i].x = static_cast<LONG>(std::lround(x));
        points[i].y = static_cast<LONG>(std::lround(y));
    }
}

// ---- clipping

void CDC::LimitToSurface(Region& region) const {
    if (m_surface == nullptr)
        return;
    // A bounding box inside the surface proves that the whole region is, which saves the combine.
    if (region.Box().left >= 0 && region.Box().top >= 0 && region.Box().right <= m_surface->Width() &&
        region.Box().bottom <= m_surface->Height())
        return;
    // Kept per thread so that its storage is reused from call to call.
    thread_local Region bounds;
    bounds.SetRect(m_surface->Bounds());
    region.Combine(region, bounds, RGN_AND);
}

void CDC::RegionToDevice(const Region& logical, Region& device) const {
    if (m_offsetOnly) {
        // logical and device may be the same region; then it only needs moving.
        if (&device != &logical)
            device.Combine(logical, logical, RGN_COPY);
        device.Offset(m_offX, m_offY);
        return;
    }
    Matrix inv;
    if (logical.IsEmpty() || !m_xf.Invert(inv)) {
        device.SetEmpty();
        return;
    }
    // Each device pixel takes the logical pixel its centre falls in.
    const CRect& b = logical.Box();
    // After a rotation any of the four corners can be the outermost, so all of them go into the
    // bounding box.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double cx[4] = {double(b.left), double(b.right), double(b.left), double(b.right)};
    const double cy[4] = {double(b.top), double(b.top), double(b.bottom), double(b.bottom)};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        m_xf.Apply(cx[i], cy[i], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // One extra pixel on each side allows for rounding; the test of each pixel below rejects those
    // that do not belong.
    CRect area(int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1,
               int(std::ceil(maxY)) + 1);
    if (m_surface) {
        CRect s = m_surface->Bounds();
        s.InflateRect(1, 1);
        // Without an overlap the area becomes (0, 0, 0, 0), the loops do not run and the result is
        // an empty region.
        area.IntersectRect(area, s);
    }
    thread_local Region out;
    thread_local std::vector<Region::Span> row;
    out.BeginRows();
    for (int y = area.top; y < area.bottom; ++y) {
        row.clear();
        for (int x = area.left; x < area.right; ++x) {
            double lx, ly;
            // Works backwards from the pixel centre, so each device pixel is decided exactly once
            // and scaling up leaves no holes.
            inv.Apply(x + 0.5, y + 0.5, lx, ly);
            if (!logical.Contains(int(std::floor(lx)), int(std::floor(ly))))
                continue;
            // Joins neighbours into one span: pixels 4, 5 and 6 become [4, 7).
            if (!row.empty() && row.back().right == x)
                row.back().right = x + 1;
            else
                row.push_back(Region::Span{x, x + 1});
        }
        out.AddRow(y, row);
    }
    out.EndRows();
    // logical is not read after this, so it may be the same object as device. The swap leaves the
    // old storage in out for the next call.
    device.Swap(out);
}

int CDC::SelectClipRgn(CRgn* region) {
    // The text room belongs to the clip being replaced; IntersectClipRect sets a new one.
    m_s.hasTextRoom = false;
    // No region means no clip at all, unlike an empty region, which would let nothing through.
    if (region == nullptr || region->GetRegion() == nullptr) {
        m_s.hasClip = false;
        m_s.clip.SetEmpty();
        return SIMPLEREGION;
    }
    // The clip is stored in device pixels, so later changes of origin or transform do not move it.
    RegionToDevice(*region->GetRegion(), m_s.clip);
    LimitToSurface(m_s.clip);
    m_s.hasClip = true;
    return m_s.clip.Type();
}

int CDC::SelectClipRgn(CRgn* region, int mode) {
    if (mode == RGN_COPY)
        return SelectClipRgn(region);
    if (region == nullptr || region->GetRegion() == nullptr)
        return ERROR;
    thread_local Region device;
    RegionToDevice(*region->GetRegion(), device);
    // Without a clip the whole surface counts as one. Otherwise RGN_DIFF would have nothing to cut
    // from and RGN_AND would give an empty result.
    if (!m_s.hasClip) {
        m_s.clip.SetRect(m_surface ? m_surface->Bounds() : CRect());
        m_s.hasClip = true;
    }
    if (!m_s.clip.Combine(m_s.clip, device, mode))
        return ERROR;
    // Modes that add area can reach past the surface, so the limit is applied again.
    LimitToSurface(m_s.clip);
    return m_s.clip.Type();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    CRgn r;
    r.CreateRectRgn(left, top, right, bottom);
    const int type = SelectClipRgn(&r, RGN_AND);
    if (type != ERROR) {
        // The room is not cut to the surface as the clip is: for x from -20 to 50 without scaling
        // or shift, the clip starts at 0 but the room at -20. Nested calls narrow it.
        const CRect room = ToDeviceRect(CRect(left, top, right, bottom));
        if (m_s.hasTextRoom)
            m_s.textRoom.IntersectRect(m_s.textRoom, room);
        else
            m_s.textRoom = room;
        m_s.hasTextRoom = true;
    }
    return type;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    CRgn r;
    r.CreateRectRgn(left, top, right, bottom);
    // The text room stays as it is, since a rectangle with a piece cut out need not be a
    // rectangle.
    return SelectClipRgn(&r, RGN_DIFF);
}

int CDC::GetClipBox(RECT* rect) const {
    CRect box = m_s.hasClip ? m_s.clip.Box() : (m_surface ? m_surface->Bounds() : CRect());
    const int type = m_s.hasClip ? m_s.clip.Type() : (box.IsRectEmpty() ? NULLREGION : SIMPLEREGION);
    if (rect == nullptr)
        return type;
    // Answered before any conversion, because shifting an empty box would give it a position.
    if (box.IsRectEmpty()) {
        *rect = CRect();
        return NULLREGION;
    }
    if (m_offsetOnly) {
        box.OffsetRect(-m_offX, -m_offY);
        *rect = box;
        return type;
    }
    Matrix inv;
    if (!m_xf.Invert(inv))
        return ERROR;
    // Collects the logical box around the four converted corners. The 1e-9 used in rounding
    // absorbs small errors of the inverse: 10.0000000001 would otherwise round up to 11.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double cx[4] = {double(box.left), double(box.right), double(box.left), double(box.right)};
    const double cy[4] = {double(box.top), double(box.top), double(box.bottom), double(box.bottom)};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        inv.Apply(cx[i], cy[i], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    *rect = CRect(int(std::floor(minX + 1e-9)), int(std::floor(minY + 1e-9)), int(std::ceil(maxX - 1e-9)),
                  int(std::ceil(maxY - 1e-9)));
    return type;
}

// ---- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    // The colour returned is the one asked for, not one read back from the surface.
    return SetPixelV(x, y, color) ? (color & 0xFFFFFF) : CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
    if (!Ready())
        return FALSE;
    const CPoint p = ToDevicePoint(x, y);
    // As unsigned, a negative coordinate becomes a huge number (-1 is 4294967295), so one
    // comparison covers both ends.
    if (static_cast<unsigned>(p.x) >= static_cast<unsigned>(m_surface->Width()) ||
        static_cast<unsigned>(p.y) >= static_cast<unsigned>(m_surface->Height()))
        return FALSE;
    if (m_s.hasClip && !m_s.clip.Contains(p.x, p.y))
        return FALSE;
    // Written directly: the ROP2 mode has no influence on single pixels.
    m_surface->Row(p.y)[p.x] = ToPixel(color);
    // An empty rectangle has to be replaced, not extended. Growing (0, 0, 0, 0) by the pixel (50,
    // 60) would mark everything from the corner as dirty.
    if (m_dirty.IsRectEmpty()) {
        m_dirty = CRect(p.x, p.y, p.x + 1, p.y + 1);
    } else {
        m_dirty.left = std::min<LONG>(m_dirty.left, p.x);
        m_dirty.top = std::min<LONG>(m_dirty.top, p.y);
        m_dirty.right = std::max<LONG>(m_dirty.right, p.x + 1);
        m_dirty.bottom = std::max<LONG>(m_dirty.bottom, p.y + 1);
    }
    return TRUE;
}

template <class ColorAt> void CDC::SetPixelsImpl(const POINT* points, size_t count, int dx, int dy, ColorAt colorAt) {
    if (!Ready() || points == nullptr)
        return;
    // A clip or a real transform needs the checks of SetPixelV for each point.
    if (!m_offsetOnly || m_s.hasClip) {
        for (size_t i = 0; i < count; ++i)
            SetPixelV(points[i].x + dx, points[i].y + dy, colorAt(i));
        return;
    }
    // Unclipped and untransformed: straight into the rows, the dirty rectangle grown once.
    const unsigned width = static_cast<unsigned>(m_surface->Width()),
                   height = static_cast<unsigned>(m_surface->Height());
    const int ox = dx + m_offX, oy = dy + m_offY;
    // Start values the wrong way round, so left stays above right when no point hits the surface.
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t i = 0; i < count; ++i) {
        const int x = points[i].x + ox, y = points[i].y + oy;
        if (static_cast<unsigned>(x) >= width || static_cast<unsigned>(y) >= height)
            continue;
        // The colour goes by the point's own index, so skipped points do not shift the colours of
        // later ones.
        m_surface->Row(y)[x] = ToPixel(colorAt(i));
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    if (left > right)
        return;
    // right and bottom hold the last pixel drawn; the + 1 turns them into exclusive edges.
    const CRect touched(left, top, right + 1, bottom + 1);
    m_dirty = m_dirty.IsRectEmpty() ? touched : (m_dirty | touched);
}

void CDC::SetPixelsV(const POINT* points, size_t count, int dx, int dy, COLORREF color) {
    SetPixelsImpl(points, count, dx, dy, [color](size_t) { return color; });
}

void CDC::SetPixelsV(const POINT* points, const COLORREF* colors, size_t count, int dx, int dy) {
    if (colors != nullptr)
        SetPixelsImpl(points, count, dx, dy, [colors](size_t i) { return colors[i]; });
}

void CDC::SetPixelsIndexed(int x, int y, int width, int height, const uint8_t* numbers, size_t stride,
                           const COLORREF* colors) {
    // In numbers, 0 leaves a pixel as it is and n takes colors[n - 1], so the table needs as many
    // entries as the highest number. The row 0, 3, 3 skips one pixel and paints two with
    // colors[2].
    if (!Ready() || numbers == nullptr || colors == nullptr || width <= 0 || height <= 0)
        return;
    if (!m_offsetOnly) {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if (const uint8_t n = numbers[static_cast<size_t>(r) * stride + static_cast<size_t>(c)]; n != 0)
                    SetPixelV(x + c, y + r, colors[n - 1]);
        return;
    }
    // The block in device pixels, cut to the surface and the clip's box.
    const int dx = x + m_offX, dy = y + m_offY;
    CRect box(dx, dy, dx + width, dy + height);
    if (!box.IntersectRect(box, m_surface->Bounds()))
        return;
    const Region* clip = Clip();
    if (clip != nullptr && !box.IntersectRect(box, clip->Box()))
        return;
    // With no clip or a single rectangle, the box is already cut exactly and pixels can be written
    // without further tests. Any other shape goes through the painter.
    const bool plain = clip == nullptr || clip->Type() == SIMPLEREGION;
    Painter painter = MakePainter();
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int py = box.top; py < box.bottom; ++py) {
        // Leads from the device row back to the source row: a block starting at dy = -5 begins at
        // surface row 0 with source row 5.
        const uint8_t* row = numbers + static_cast<size_t>(py - dy) * stride;
        uint32_t* target = m_surface->Row(py);
        for (int px = box.left; px < box.right;) {
            const uint8_t n = row[px - dx];
            if (n == 0) {
                ++px;
                continue;
            }
            // Gathers a run of equal numbers, so the colour is converted once per run.
            int end = px + 1;
            while (end < box.right && row[end - dx] == n)
                ++end;
            const uint32_t pixel = ToPixel(colors[n - 1]);
            if (plain) {
                std::fill(target + px, target + end, pixel);
                left = std::min(left, px), right = std::max(right, end);
                top = std::min(top, py), bottom = std::max(bottom, py + 1);
            } else {
                painter.Span(py, px, end, CopyInk(pixel));
            }
            px = end;
        }
    }
    // Stays false when the painter did the drawing, because the bounds are collected only on the
    // direct path; the painter was given m_dirty itself.
    if (left < right) {
        const CRect touched(left, top, right, bottom);
        m_dirty = m_dirty.IsRectEmpty() ? touched : (m_dirty | touched);
    }
}

COLORREF CDC::GetPixel(int x, int y) const {
    // CLR_INVALID also answers for points off the surface or outside the clip, with the same tests
    // as SetPixelV.
    if (!Ready())
        return CLR_INVALID;
    const CPoint p = ToDevicePoint(x, y);
    if (static_cast<unsigned>(p.x) >= static_cast<unsigned>(m_surface->Width()) ||
        static_cast<unsigned>(p.y) >= static_cast<unsigned>(m_surface->Height()))
        return CLR_INVALID;
    if (m_s.hasClip && !m_s.clip.Contains(p.x, p.y))
        return CLR_INVALID;
    return ToColorRef(m_surface->Row(p.y)[p.x]);
}

// ---- rectangles

void CDC::FillLogicalRect(const CRect& rect, const Ink& ink) {
    if (!Ready())
        return;
    CRect r(rect);
    // Swapped edges are put in order, so such a rectangle is filled rather than skipped.
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    if (m_offsetOnly) {
        r.OffsetRect(m_offX, m_offY);
        Painter p = MakePainter();
        p.Rect(r, ink);
        return;
    }
    // The corners go round the outline as x, y pairs; a turned rectangle is no longer upright and
    // has to be filled as a polygon.
    const double xy[8] = {double(r.left),  double(r.top),    double(r.right), double(r.top),
                          double(r.right), double(r.bottom), double(r.left),  double(r.bottom)};
    double dev[8];
    for (int i = 0; i < 4; ++i)
        ToDevice(xy[2 * i], xy[2 * i + 1], dev[2 * i], dev[2 * i + 1]);
    FillPolygonDevice(dev, 4, false, ink);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    if (rect == nullptr || brush == nullptr || brush->m_hObject == nullptr)
        return;
    auto* b = static_cast<HBRUSH>(*brush);
    // A null brush paints nothing, and nothing is reported to TellDrawn either.
    if (b->style == BS_NULL)
        return;
    FillLogicalRect(CRect(*rect), CopyInk(ToPixel(b->color)));
    TellDrawn(DrawnMark::Kind::Fill, ToDeviceRect(CRect(*rect)));
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (rect == nullptr || brush == nullptr || brush->m_hObject == nullptr)
        return;
    auto* b = static_cast<HBRUSH>(*brush);
    if (b->style == BS_NULL)
        return;
    CRect r(*rect);
    // Unlike FillRect, swapped edges draw nothing here.
    if (r.IsRectEmpty())
        return;
    const Ink ink = CopyInk(ToPixel(b->color));
    // The frame lies inside the rectangle and covers no pixel twice. For (0, 0, 10, 5) that is
    // rows 0 and 4 in full, then columns 0 and 9 over rows 1 to 3.
    FillLogicalRect(CRect(r.left, r.top, r.right, r.top + 1), ink);
    if (r.Height() > 1)
        FillLogicalRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), ink);
    if (r.Height() > 2) {
        FillLogicalRect(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), ink);
        if (r.Width() > 1)
            FillLogicalRect(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), ink);
    }
}

void CDC::InvertRect(const RECT* rect) {
    if (rect)
        FillLogicalRect(CRect(*rect), kInvertInk);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    // The background colour stays changed after the call, even when rect is null.
    SetBkColor(color);
    if (rect) {
        FillLogicalRect(CRect(*rect), CopyInk(ToPixel(color)));
        TellDrawn(DrawnMark::Kind::Fill, ToDeviceRect(CRect(*rect)));
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    SetBkColor(color);
    if (!Ready())
        return;
    // Zero or negative sizes take the general path below, which puts swapped edges in order: x =
    // 10 with cx = -4 fills 6 to 10.
    if (m_offsetOnly && !m_s.hasClip && cx > 0 && cy > 0) {
        // The hot path of cell painting.
        const int l = std::max(x + m_offX, 0), t = std::max(y + m_offY, 0);
        const int r = std::min(x + m_offX + cx, m_surface->Width()), b = std::min(y + m_offY + cy, m_surface->Height());
        if (l >= r || t >= b)
            return;
        const uint32_t p = ToPixel(color);
        for (int row = t; row < b; ++row) {
            uint32_t* d = m_surface->Row(row);
            for (int i = l; i < r; ++i)
                d[i] = p;
        }
        m_dirty = m_dirty.IsRectEmpty() ? CRect(l, t, r, b) : (m_dirty | CRect(l, t, r, b));
        // Reports the part cut to the surface, whereas the general path reports the whole
        // rectangle.
        TellDrawn(DrawnMark::Kind::Fill, CRect(l, t, r, b));
        return;
    }
    const CRect r(x, y, x + cx, y + cy);
    FillLogicalRect(r, CopyInk(ToPixel(color)));
    TellDrawn(DrawnMark::Kind::Fill, ToDeviceRect(r));
}
