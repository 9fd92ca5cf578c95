/*
 * Implements the life of the drawing objects and the making of their records. A Create call builds
 * a record that starts with one hold and passes it to Adopt, which first drops the record the
 * object had, so creating again replaces. Stock records are shared and stay outside the counting.
 * Every counted record also embeds a facade object marked as borrowed, which points back at the
 * record without a hold, so a bare handle can be used through the class methods. The counts are
 * plain integers with no locking, so users of one record belong on one thread.
 */
#include "platform/dc/GdiObjects.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiRecords.h"
#include "platform/dc/System.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace platform;
using namespace platform::detail;

namespace platform::detail {

// Drops one hold and deletes the record with the last. A pen created (1) and held by a Ref (2)
// survives its own DeleteObject (1) until that Ref lets go. The stock test comes before the count,
// so a stock record's count does not move.
void Release(GdiRecord* r) {
    if (r == nullptr || r->stock)
        return;
    if (--r->refs == 0)
        delete r;
}

namespace {
// The stock flag is what makes AddRef and Release pass the record by; without it, balanced deletes
// by callers would free a shared object.
template <class T> T* MakeStock() {
    auto* r = new T(); // lives for the whole run
    r->stock = true;
    return r;
}
} // namespace

PenRecord* StockPen(int index) {
    // Order follows WHITE_PEN, BLACK_PEN, NULL_PEN. The black pen needs no setup, since a fresh
    // record is solid, one wide and colour 0.
    static PenRecord* const pens[3] = {
        [] {
            auto* p = MakeStock<PenRecord>();
            p->color = RGB(255, 255, 255);
            return p;
        }(),
        MakeStock<PenRecord>(),
        [] {
            auto* p = MakeStock<PenRecord>();
            p->style = PS_NULL;
            return p;
        }(),
    };
    if (index < WHITE_PEN || index > NULL_PEN)
        return nullptr;
    return pens[index - WHITE_PEN];
}

BrushRecord* StockBrush(int index) {
    // Order follows the constants from WHITE_BRUSH to NULL_BRUSH; as these start at 0, the index
    // needs no shift. The fifth entry is black by the record's defaults.
    static BrushRecord* const brushes[6] = {
        [] {
            auto* b = MakeStock<BrushRecord>();
            b->color = RGB(255, 255, 255);
            return b;
        }(),
        [] {
            auto* b = MakeStock<BrushRecord>();
            b->color = RGB(192, 192, 192);
            return b;
        }(),
        [] {
            auto* b = MakeStock<BrushRecord>();
            b->color = RGB(128, 128, 128);
            return b;
        }(),
        [] {
            auto* b = MakeStock<BrushRecord>();
            b->color = RGB(64, 64, 64);
            return b;
        }(),
        MakeStock<BrushRecord>(),
        [] {
            auto* b = MakeStock<BrushRecord>();
            b->style = BS_NULL;
            return b;
        }(),
    };
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return brushes[index];
}

FontRecord* StockFont(int index) {
    // 0 heights give the 16-pixel cell; the GUI font is the dialogs' 8-point face.
    static FontRecord* const system = [] {
        auto* f = MakeStock<FontRecord>();
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfCharSet = RUSSIAN_CHARSET;
        return f;
    }();
    static FontRecord* const gui = [] {
        auto* f = MakeStock<FontRecord>();
        // A negative height asks for the character height without internal leading: 8 points at 96
        // pixels per inch are 8 * 96 / 72 = 10.67, rounded to 11.
        f->lf.lfHeight = -11;
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfCharSet = RUSSIAN_CHARSET;
        std::strcpy(f->lf.lfFaceName, "MS Sans Serif");
        return f;
    }();
    static FontRecord* const fixed = [] {
        auto* f = MakeStock<FontRecord>();
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfCharSet = RUSSIAN_CHARSET;
        std::strcpy(f->lf.lfFaceName, "Courier New");
        return f;
    }();
    // Several Windows names share one record, so equal handles here do not mean equal stock
    // numbers.
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return fixed;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        return gui;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return system;
    default:
        return nullptr;
    }
}

// One pixel, reported as 1 bit deep, like the bitmap a fresh Windows memory DC starts with. The
// depth is a label on the record; the surface still stores a 32-bit pixel.
BitmapRecord* StockBitmap() {
    static BitmapRecord* const one = [] {
        auto* b = MakeStock<BitmapRecord>();
        b->surface.Allocate(1, 1);
        b->bitsPixel = 1;
        return b;
    }();
    return one;
}

} // namespace platform::detail

// ---- CGdiObject

CGdiObject::~CGdiObject() {
    // A facade is destroyed as part of its record, so it must not release the record that is
    // already going away.
    if (!m_borrowed)
        DeleteObject();
}

// The member is cleared before the release, so a second call finds null and returns FALSE. TRUE
// means this object's hold is gone, not that the record is: other holders keep it.
BOOL CGdiObject::DeleteObject() {
    if (m_borrowed || m_hObject == nullptr)
        return FALSE;
    Release(std::exchange(m_hObject, nullptr));
    return TRUE;
}

// Adds no hold, so the handle must bring one of its own, such as the one Detach gives up. The
// record held before is dropped first. A null handle or a facade changes nothing.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (m_borrowed || handle == nullptr)
        return FALSE;
    DeleteObject();
    m_hObject = handle;
    return TRUE;
}

// The hold passes to the caller, who must later Attach the handle or give it to the free
// DeleteObject. A facade has no hold to give and returns null.
HGDIOBJ CGdiObject::Detach() {
    if (m_borrowed)
        return nullptr;
    return std::exchange(m_hObject, nullptr);
}

// Takes over the one hold a new record is born with, so no AddRef belongs here. Callers do what
// can fail before this call, which keeps the old object intact on failure.
void CGdiObject::Adopt(HGDIOBJ record) {
    DeleteObject();
    m_hObject = record;
}

int CGdiObject::GetObject(int size, void* out) const {
    return ::GetObject(m_hObject, size, out);
}

// Drops a hold the caller owns. A handle still kept by a CPen or another wrapper must not be
// passed here, as the wrapper will release that same hold itself.
BOOL DeleteObject(HGDIOBJ handle) {
    if (handle == nullptr)
        return FALSE;
    Release(handle);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, void* out) {
    if (handle == nullptr)
        return 0;
    // Follows one rule for each kind: a null buffer asks for the size needed, a buffer that is too
    // small gets nothing and 0, otherwise the whole struct is copied and its size returned.
    auto copy = [&](const auto& value) {
        const int n = static_cast<int>(sizeof(value));
        if (out == nullptr)
            return n;
        if (size < n)
            return 0;
        std::memcpy(out, &value, n);
        return n;
    };
    switch (handle->kind) {
    case OBJ_PEN: {
        auto* p = static_cast<PenRecord*>(handle);
        return copy(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color});
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushRecord*>(handle);
        return copy(LOGBRUSH{b->style, b->color, 0});
    }
    case OBJ_FONT:
        return copy(static_cast<FontRecord*>(handle)->lf);
    case OBJ_BITMAP: {
        BITMAP bm{};
        // Goes through the facade so that the reported size, depth and row length are worked out
        // in one place, CBitmap::GetBitmap.
        static_cast<BitmapRecord*>(handle)->facade.GetBitmap(&bm);
        return copy(bm);
    }
    // Regions end here too: they have no plain struct to copy out.
    default:
        return 0;
    }
}

// ---- CPen

CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    auto* r = new PenRecord();
    r->style = (style == PS_NULL || style == PS_DOT || style == PS_DASH) ? style : PS_SOLID;
    r->width = width < 0 ? 0 : width;
    // Keeps the 24 colour bits, so a marker in the top byte cannot reach the record.
    r->color = color & 0xFFFFFF;
    Adopt(r);
    return TRUE;
}

CPen::operator HPEN() const {
    return static_cast<HPEN>(m_hObject);
}

// ---- CBrush

CBrush::CBrush(COLORREF color) {
    CreateSolidBrush(color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    auto* r = new BrushRecord();
    r->color = color & 0xFFFFFF;
    Adopt(r);
    return TRUE;
}

CBrush::operator HBRUSH() const {
    return static_cast<HBRUSH>(m_hObject);
}

// ---- CFont

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr)
        return FALSE;
    auto* r = new FontRecord();
    r->lf = *font;
    // The caller's name may fill its array with no terminator; ending the copy here keeps later
    // string reads inside it.
    r->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    Adopt(r);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char* faceName) {
    // The values are matched to LOGFONT by position, so their order is the struct's field order.
    // The trailing {} zeroes the name, and copying at most LF_FACESIZE - 1 characters leaves the
    // last zero in place.
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointTenths, const char* faceName, CDC* dc) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Holds tenths of a point for the moment; CreatePointFontIndirect turns them into pixels.
    lf.lfHeight = pointTenths;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC*) {
    if (font == nullptr)
        return FALSE;
    LOGFONT lf = *font;
    // 720 tenths of a point make an inch of 96 pixels: 120 tenths give 120 * 96 / 720 = 16, stored
    // as -16 to mean character height. The DC is ignored, so its resolution does not count. The
    // work is done on a copy, leaving the caller's struct in tenths.
    lf.lfHeight = -static_cast<LONG>(std::lround(lf.lfHeight * 96.0 / 720.0));
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* font) const {
    return GetObject(sizeof(LOGFONT), font);
}
CFont::operator HFONT() const {
    return static_cast<HFONT>(m_hObject);
}

// ---- CBitmap

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    return CreateZeroed(width, height, false);
}

BOOL CBitmap::CreateKeptBitmap(CDC*, int width, int height) {
    return CreateZeroed(width, height, true);
}

BOOL CBitmap::CreateZeroed(int width, int height, bool ownPages) {
    auto r = std::make_unique<BitmapRecord>();
    // Until Adopt, the unique_ptr owns the record: a refused size frees it and leaves the bitmap
    // this object already had.
    if (!(ownPages ? r->surface.AllocatePages(width, height) : r->surface.Allocate(width, height)))
        return FALSE;
    Adopt(r.release());
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1)
        return FALSE;
    auto r = std::make_unique<BitmapRecord>();
    if (!r->surface.Allocate(width, height))
        return FALSE;
    r->bitsPixel = static_cast<int>(bitsPerPixel);
    if (bits) {
        DibFormat fmt;
        fmt.width = width;
        fmt.height = height;
        fmt.topDown = true;
        fmt.bitCount = static_cast<int>(bitsPerPixel);
        // 16-bit pixels are read as 5-5-5, red in bits 10 to 14; 32-bit pixels have red in bits 16
        // to 23.
        if (bitsPerPixel == 16)
            fmt.masks[0] = 0x7C00, fmt.masks[1] = 0x03E0, fmt.masks[2] = 0x001F;
        else if (bitsPerPixel == 32)
            fmt.masks[0] = 0xFF0000, fmt.masks[1] = 0x00FF00, fmt.masks[2] = 0x0000FF;
        if (bitsPerPixel <= 8) {
            fmt.colors.resize(size_t(1) << bitsPerPixel);
            for (size_t i = 0; i < fmt.colors.size(); ++i) {
                // Spreads the indexes evenly from black to white: 1 bit gives 0 and 255, 4 bits
                // give steps of 17, and 8 bits give the index itself.
                const BYTE v = static_cast<BYTE>(i * 255 / (fmt.colors.size() - 1));
                fmt.colors[i] = RGBQUAD{v, v, v, 0};
            }
        }
        if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
            bitsPerPixel != 32)
            return FALSE;
        // Device bitmaps keep word-aligned rows.
        fmt.stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        const auto* src = static_cast<const uint8_t*>(bits);
        // Source and surface both run top-down, so y serves for both. The source step includes
        // padding: 3 pixels of 24 bits are 9 bytes but advance (72 + 15) / 16 * 2 = 10. The
        // caller's buffer must hold height such rows.
        for (int y = 0; y < height; ++y)
            fmt.ReadRow(src + fmt.stride * y, r->surface.Row(y), 0, width);
    }
    Adopt(r.release());
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
    auto* r = static_cast<BitmapRecord*>(m_hObject);
    if (r == nullptr || bm == nullptr)
        return 0;
    bm->bmType = 0;
    bm->bmWidth = r->surface.Width();
    bm->bmHeight = r->surface.Height();
    bm->bmPlanes = 1;
    bm->bmBitsPixel = static_cast<WORD>(r->bitsPixel);
    // Computed from the depth the record reports, not from the 32-bit rows of the surface, so it
    // must not be used to step through GetSurface's pixels.
    bm->bmWidthBytes = ((bm->bmWidth * r->bitsPixel + 15) / 16) * 2;
    bm->bmBits = nullptr;
    return sizeof(BITMAP);
}

CSize CBitmap::GetBitmapDimension() const {
    auto* r = static_cast<BitmapRecord*>(m_hObject);
    return r ? CSize(r->surface.Width(), r->surface.Height()) : CSize();
}

// The pointer leads into the record and takes no hold, so it lasts no longer than the record does.
Surface* CBitmap::GetSurface() const {
    auto* r = static_cast<BitmapRecord*>(m_hObject);
    return r && r->surface.IsValid() ? &r->surface : nullptr;
}

CBitmap::operator HBITMAP() const {
    return static_cast<HBITMAP>(m_hObject);
}
// Returns the object embedded in the record. It takes no hold, lives as long as the record and
// must not be deleted by the caller.
CBitmap* CBitmap::FromHandle(HBITMAP handle) {
    return handle ? &handle->facade : nullptr;
}

// ---- CRgn

bool CRgn::Ensure() {
    // Makes an empty region just when there is none; an existing record is kept, so its other
    // holders stay attached to it.
    if (m_hObject == nullptr)
        Adopt(new RgnRecord());
    return true;
}

Region* CRgn::GetRegion() {
    return m_hObject ? &static_cast<RgnRecord*>(m_hObject)->region : nullptr;
}
const Region* CRgn::GetRegion() const {
    return m_hObject ? &static_cast<RgnRecord*>(m_hObject)->region : nullptr;
}

// Starts a new record, so holders of the old one keep the old shape. SetRectRgn alone rewrites the
// present record, and every holder sees the change.
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    Adopt(new RgnRecord());
    SetRectRgn(left, top, right, bottom);
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    Ensure();
    CRect r(left, top, right, bottom);
    // Accepts corners in either order: left 10 and right 4 become 4 and 10.
    r.NormalizeRect();
    GetRegion()->SetRect(r);
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    Adopt(new RgnRecord());
    CRect box(left, top, right, bottom);
    box.NormalizeRect();
    Region& rg = *GetRegion();
    rg.BeginRows();
    // EllipseRows reports both ends of a row as inked pixels, while a region span stops before its
    // right edge, hence the + 1. Rows are relative to the box, so its corner is added.
    EllipseRows(box.Width(), box.Height(),
                [&](int j, int l, int r) { rg.AddSpanRow(box.top + j, box.left + l, box.left + r + 1); });
    rg.EndRows();
    return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* r) {
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // The arguments are checked before Adopt, so a refused call keeps the region as it was.
    if (points == nullptr || count < 2)
        return FALSE;
    Adopt(new RgnRecord());
    // Kept per thread so its buffers can be reused; Reset must come first, or the last polygon's
    // points would join this one.
    thread_local PolygonScanner scanner;
    scanner.Reset();
    // Each coordinate is widened to 64 bits before scaling to the scanner's fixed point, so a
    // large one does not overflow.
    for (int i = 0; i < count; ++i)
        scanner.AddPoint(int64_t(points[i].x) * PolygonScanner::kOne, int64_t(points[i].y) * PolygonScanner::kOne);
    Region& rg = *GetRegion();
    rg.BeginRows();
    thread_local std::vector<Region::Span> row;
    row.clear();
    int rowY = 0;
    // About half the int range each way, so that even right minus left, 0x7FFFFFFE, still fits an
    // int.
    const CRect limit(-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF);
    // Collects the spans of one row and hands them to the region when y changes. This relies on
    // the scanner giving rows one after another and spans from left to right.
    scanner.Scan(fillMode == WINDING, limit, [&](int y, int x0, int x1) {
        if (!row.empty() && y != rowY) {
            rg.AddRow(rowY, row);
            row.clear();
        }
        rowY = y;
        // Joins spans that touch or overlap: 2..5 and 5..9 become 2..9. The max is for a span
        // inside the one before: 4..6 after 2..10 must leave the end at 10.
        if (!row.empty() && row.back().right >= x0)
            row.back().right = std::max(row.back().right, x1);
        else
            row.push_back(Region::Span{x0, x1});
    });
    // No change of y follows the last row, so it is still waiting here. It must go in before
    // EndRows.
    if (!row.empty())
        rg.AddRow(rowY, row);
    rg.EndRows();
    return TRUE;
}

// Both sources are checked before Ensure, so a missing one returns ERROR without creating or
// changing the target. The result is written into the target's own record, where its other holders
// see it.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    if (a == nullptr || a->GetRegion() == nullptr)
        return ERROR;
    if (mode != RGN_COPY && (b == nullptr || b->GetRegion() == nullptr))
        return ERROR;
    Ensure();
    // RGN_COPY ignores b, which may be null, so a stands in as the second operand to give Combine
    // a valid reference.
    const Region* rb = mode == RGN_COPY ? a->GetRegion() : b->GetRegion();
    if (!GetRegion()->Combine(*a->GetRegion(), *rb, mode))
        return ERROR;
    return GetRegion()->Type();
}

// The rectangle is optional: with null the call just tells the region's kind. Without a region it
// returns ERROR and leaves the rectangle as it was.
int CRgn::GetRgnBox(RECT* rect) const {
    if (GetRegion() == nullptr)
        return ERROR;
    if (rect)
        *rect = GetRegion()->Box();
    return GetRegion()->Type();
}

