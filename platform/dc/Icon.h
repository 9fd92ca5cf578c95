#pragma once
// Icons (RGBA pictures with straight alpha) and image lists.

#include "platform/dc/Gdi.h"

#include <cstdint>
#include <vector>

class CBitmap;
class CDC;

namespace platform::detail {
struct IconRecord {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // 0xAARRGGBB, rows top-down
};
struct ImageListRecord {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    std::vector<std::vector<uint32_t>> images; // argb, cx x cy each
};
} // namespace platform::detail

// ours: an icon of width x height pixels 0xAARRGGBB; null for a side outside 1..256.
HICON CreateIconFromArgb(int width, int height, const uint32_t* argb);
BOOL DestroyIcon(HICON icon);
// ours: the icon's size and pixels.
SIZE GetIconSize(HICON icon);
const uint32_t* GetIconPixels(HICON icon);
// Alpha-blended at cx x cy (0 = the icon's own size).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH brush, UINT flags);
// A copy of the bitmap with each colour of the map replaced (exact matches).
HBITMAP CreateMappedBitmap(HBITMAP source, UINT flags, const COLORMAP* map, int count);

class CImageList {
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    int GetImageCount() const;
    // Each returns the index of the (first) added image, -1 on failure.
    int Add(HICON icon);
    // A strip of images cx wide; pixels of the mask colour are transparent.
    int Add(CBitmap* bitmap, COLORREF mask);
    // -1 removes all.
    BOOL Remove(int index);
    // ILD_NORMAL and ILD_TRANSPARENT draw alike: a list has no background colour.
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);
    // A new icon the caller destroys.
    HICON ExtractIcon(int index);
};

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
