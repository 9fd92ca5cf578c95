#pragma once
// Pens, brushes, fonts, bitmaps and regions. Each object holds a counted record; a device context that has
// an object selected holds the record too, so deleting a selected object never leaves the DC dangling.

#include "platform/dc/Gdi.h"

namespace platform {
class Region;
class Surface;
} // namespace platform

constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_BITMAP = 7;
constexpr int OBJ_REGION = 8;

class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Gives up this object's hold on its record; a DC that has it selected keeps using it.
    BOOL DeleteObject();
    // Takes over the creator's hold of a handle (one made by a Create call or a free function).
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    int GetObject(int size, void* out) const;

protected:
    void Adopt(HGDIOBJ record);

private:
    friend struct platform::detail::GdiRecord;
    bool m_borrowed = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName);
    // Height in tenths of a point at 96 pixels per inch.
    BOOL CreatePointFont(int pointTenths, const char* faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const;
    operator HFONT() const;
};

class CBitmap : public CGdiObject {
public:
    // Always a 32-bit colour bitmap, zero-filled; sides 1..32767.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The same for a large picture kept long: its pixels on pages of their own (see Surface::AllocatePages).
    BOOL CreateKeptBitmap(CDC* dc, int width, int height);
    // Rows of the given depth (1, 4, 8, 16, 24 or 32 bits, word-aligned, top-down), or zeros without bits.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const;
    // The pixels themselves, 32-bit rows top-down; writes show in the next drawing call.
    platform::Surface* GetSurface() const;
    operator HBITMAP() const;
    static CBitmap* FromHandle(HBITMAP handle);

private:
    BOOL CreateZeroed(int width, int height, bool ownPages);
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    // The pixels an Ellipse with a pen inks in that box.
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT* rect);
    // The pixels a Polygon fills, by ALTERNATE or WINDING.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    // Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    void SetRectRgn(int left, int top, int right, int bottom);
    int GetRgnBox(RECT* rect) const;
    const platform::Region* GetRegion() const;
    platform::Region* GetRegion();

private:
    bool Ensure();
};

BOOL DeleteObject(HGDIOBJ handle);
int GetObject(HGDIOBJ handle, int size, void* out);
