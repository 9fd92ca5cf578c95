/*
 * Keeps small ARGB pictures as icon records and image lists and paints them through the DC's
 * DrawState. An image list holds one pixel vector of cx by cy per image: icons are scaled and
 * bitmaps cut to that size when added. The alpha byte carries transparency, set by Add from the
 * list flags or the mask colour, then honoured or overridden by Draw. Icon handles belong to the
 * caller until DestroyIcon, while CImageList frees its own list.
 */
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"

#include <memory>

using namespace platform;
using namespace platform::detail;

namespace {

// Nearest-pixel scaling of an ARGB picture.
std::vector<uint32_t> Scale(const uint32_t* src, int sw, int sh, int dw, int dh) {
    std::vector<uint32_t> out(size_t(dw) * size_t(dh));
    // Division rounds down, so source indices stay below sw and sh: shrinking 32 columns to 16
    // reads 0, 2, 4 up to 30, and growing 16 to 32 reads each column twice.
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out[size_t(y) * dw + x] = src[size_t(y * sh / dh) * sw + x * sw / dw];
    return out;
}

bool KeepsAlpha(UINT flags) {
    // The mask drops bit 0, where Win32 has ILC_MASK, so a 32-bit list is recognised with or
    // without that flag.
    return (flags & 0xFE) == ILC_COLOR32;
}

} // namespace

HICON CreateIconFromArgb(int width, int height, const uint32_t* argb) {
    if (width < 1 || height < 1 || width > 256 || height > 256 || argb == nullptr)
        return nullptr;
    auto icon = std::make_unique<IconRecord>();
    icon->width = width;
    icon->height = height;
    icon->argb.assign(argb, argb + size_t(width) * height);
    return icon.release();
}

BOOL DestroyIcon(HICON icon) {
    if (icon == nullptr)
        return FALSE;
    std::unique_ptr<IconRecord> owned(icon);
    return TRUE;
}

SIZE GetIconSize(HICON icon) {
    return icon ? SIZE{icon->width, icon->height} : SIZE{0, 0};
}
const uint32_t* GetIconPixels(HICON icon) {
    return icon ? icon->argb.data() : nullptr;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
    if (dc == nullptr || icon == nullptr)
        return FALSE;
    return dc->DrawState(CPoint(x, y), CSize(cx, cy), icon, DSS_NORMAL);
}

HBITMAP CreateMappedBitmap(HBITMAP source, UINT, const COLORMAP* map, int count) {
    if (source == nullptr || !source->surface.IsValid())
        return nullptr;
    CBitmap copy;
    const Surface& s = source->surface;
    if (!copy.CreateCompatibleBitmap(nullptr, s.Width(), s.Height()))
        return nullptr;
    Surface* d = copy.GetSurface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint32_t p = s.Row(y)[x] & 0xFFFFFF;
            // The first matching entry wins and ends the search: with red to blue followed by blue
            // to green, a red pixel ends blue. A null map leaves the colours as they are.
            for (int i = 0; map && i < count; ++i)
                if (p == ToPixel(map[i].from)) {
                    p = ToPixel(map[i].to);
                    break;
                }
            d->Row(y)[x] = p;
        }
    return static_cast<HBITMAP>(copy.Detach());
}

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int) {
    if (cx < 1 || cy < 1 || cx > 4096 || cy > 4096)
        return FALSE;
    // The old list goes only after the sizes pass, so a rejected call leaves it in place.
    DeleteImageList();
    auto list = std::make_unique<ImageListRecord>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->images.reserve(size_t(std::clamp(initial, 0, 1024)));
    m_hImageList = list.release();
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (m_hImageList == nullptr)
        return FALSE;
    std::unique_ptr<ImageListRecord> owned(m_hImageList);
    // Clearing the member lets the destructor run after an explicit delete without freeing the
    // list twice.
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::GetImageCount() const {
    return m_hImageList ? static_cast<int>(m_hImageList->images.size()) : 0;
}

int CImageList::Add(HICON icon) {
    if (m_hImageList == nullptr || icon == nullptr)
        return -1;
    auto image = Scale(icon->argb.data(), icon->width, icon->height, m_hImageList->cx, m_hImageList->cy);
    // Below 32-bit colour, alpha becomes all or nothing, cut at 128: 0x80112233 turns into
    // 0xFF112233 and 0x7F112233 into 0x00112233.
    if (!KeepsAlpha(m_hImageList->flags))
        for (uint32_t& p : image)
            p = (p >> 24) >= 128 ? (p | 0xFF000000) : (p & 0xFFFFFF);
    m_hImageList->images.push_back(std::move(image));
    return GetImageCount() - 1;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    if (m_hImageList == nullptr || bitmap == nullptr || bitmap->GetSurface() == nullptr)
        return -1;
    const Surface& s = *bitmap->GetSurface();
    const int cx = m_hImageList->cx, cy = m_hImageList->cy;
    // Only whole cells count: a bitmap 50 pixels wide in a list with cx 16 gives three images, and
    // its last two columns are dropped.
    const int count = s.Width() / cx;
    if (count < 1)
        return -1;
    const uint32_t key = ToPixel(mask);
    const int first = GetImageCount();
    for (int k = 0; k < count; ++k) {
        // The zero fill leaves rows below a shorter bitmap with alpha 0.
        std::vector<uint32_t> image(size_t(cx) * cy, 0);
        for (int y = 0; y < std::min(cy, s.Height()); ++y)
            for (int x = 0; x < cx; ++x) {
                const uint32_t p = s.Row(y)[k * cx + x] & 0xFFFFFF;
                // A pixel of the key colour keeps its colour but gets alpha 0; CLR_NONE turns the
                // key off.
                image[size_t(y) * cx + x] = (mask != CLR_NONE && p == key) ? p : (p | 0xFF000000);
            }
        m_hImageList->images.push_back(std::move(image));
    }
    return first;
}

BOOL CImageList::Remove(int index) {
    if (m_hImageList == nullptr)
        return FALSE;
    if (index == -1) {
        m_hImageList->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    // Later images move down by one, so indices a caller holds beyond this one change.
    m_hImageList->images.erase(m_hImageList->images.begin() + index);
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT) {
    if (dc == nullptr || m_hImageList == nullptr || index < 0 || index >= GetImageCount())
        return FALSE;
    const auto& image = m_hImageList->images[size_t(index)];
    const int cx = m_hImageList->cx, cy = m_hImageList->cy;
    const bool masked = (m_hImageList->flags & ILC_MASK) != 0;
    // Without a mask every pixel is opaque.
    if (!masked) {
        // The alpha is forced on a copy, since the stored image must keep its own for extraction.
        std::vector<uint32_t> opaque(image);
        for (uint32_t& p : opaque)
            p |= 0xFF000000;
        HICON temp = CreateIconFromArgb(cx, cy, opaque.data());
        const BOOL ok = dc->DrawState(CPoint(pt), CSize(cx, cy), temp, DSS_NORMAL);
        DestroyIcon(temp);
        return ok;
    }
    IconRecord view;
    view.width = cx;
    view.height = cy;
    // This record lives on the stack with its own copy of the pixels, so it must not reach
    // DestroyIcon, which deletes its argument.
    view.argb = image;
    return dc->DrawState(CPoint(pt), CSize(cx, cy), &view, DSS_NORMAL);
}

HICON CImageList::ExtractIcon(int index) {
    return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->images.size()))
        return nullptr;
    return CreateIconFromArgb(list->cx, list->cy, list->images[size_t(index)].data());
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (list == nullptr)
        return FALSE;
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}
