#pragma once
// The records behind the drawing objects. Internal to platform/dc and its bridges.

#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "platform/dc/Surface.h"

#include <utility>
#include <vector>

namespace platform {
struct FontFace;
}

namespace platform::detail {

struct GdiRecord {
    int refs = 1;
    int kind;
    bool stock = false;

    explicit GdiRecord(int k) : kind(k) {}
    virtual ~GdiRecord() = default;
    virtual CGdiObject& Facade() = 0;

protected:
    // The facade points at its record without holding it.
    static void Borrow(CGdiObject& facade, GdiRecord* self) {
        facade.m_hObject = self;
        facade.m_borrowed = true;
    }
};

inline void AddRef(GdiRecord* r) {
    if (r && !r->stock)
        ++r->refs;
}
void Release(GdiRecord* r);

// An owning pointer to a record.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) { AddRef(m_p); }
    Ref(const Ref& o) : m_p(o.m_p) { AddRef(m_p); }
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Ref& operator=(const Ref& o) {
        Reset(o.m_p);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release(m_p);
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    ~Ref() { Release(m_p); }
    void Reset(T* p = nullptr) {
        if (p == m_p)
            return;
        AddRef(p);
        Release(m_p);
        m_p = p;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

struct PenRecord : GdiRecord {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    CPen facade;
    PenRecord() : GdiRecord(OBJ_PEN) { Borrow(facade, this); }
    CGdiObject& Facade() override { return facade; }
};

struct BrushRecord : GdiRecord {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    CBrush facade;
    BrushRecord() : GdiRecord(OBJ_BRUSH) { Borrow(facade, this); }
    CGdiObject& Facade() override { return facade; }
};

struct FontRecord : GdiRecord {
    LOGFONT lf{};
    const FontFace* face = nullptr; // resolved on first use
    CFont facade;
    FontRecord() : GdiRecord(OBJ_FONT) { Borrow(facade, this); }
    CGdiObject& Facade() override { return facade; }
};

// Layout of a DIB as the caller describes it.
struct DibFormat {
    int width = 0;
    int height = 0; // rows, positive
    bool topDown = false;
    int bitCount = 0;
    DWORD masks[3] = {0, 0, 0};  // 16 and 32 bits
    std::vector<RGBQUAD> colors; // 1, 4 and 8 bits
    size_t stride = 0;

    // False for a header this layer cannot read (bad sizes, compression, depth, table).
    bool Parse(const BITMAPINFO* info, UINT usage);
    // Stored row index of the image row counted from the top.
    int StoredRow(int y) const { return topDown ? y : height - 1 - y; }
    void ReadRow(const uint8_t* row, uint32_t* out, int x0, int count) const;
    void WriteRow(const uint32_t* in, uint8_t* row, int count) const;
};

struct BitmapRecord : GdiRecord {
    Surface surface;
    int bitsPixel = 32;
    int selections = 0;
    CBitmap facade;
    BitmapRecord() : GdiRecord(OBJ_BITMAP) { Borrow(facade, this); }
    CGdiObject& Facade() override { return facade; }
};

struct RgnRecord : GdiRecord {
    Region region;
    CRgn facade;
    RgnRecord() : GdiRecord(OBJ_REGION) { Borrow(facade, this); }
    CGdiObject& Facade() override { return facade; }
};

PenRecord* StockPen(int index);
BrushRecord* StockBrush(int index);
FontRecord* StockFont(int index);
BitmapRecord* StockBitmap();

} // namespace platform::detail
