#pragma once
// COlePicture: a picture held only to be shown (About box, file preview). It reads whatever the system's
// picture decoders recognise by the first bytes (JPEG, PNG, GIF, BMP, TIFF, ICO, WMF), from a file, from memory or
// from a raw-data resource of the resource library, and draws it stretched, whole or in part. Sizes are in
// HIMETRIC units (0.01 mm) at 96 pixels per inch.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>

class CDC;

class COlePicture {
public:
    COlePicture() = default;

    // Drops the picture.
    void Release();

    bool LoadFromRcDataResource(UINT id);
    bool LoadFromFile(const CString& path);
    // The picture in bytes held by the caller (the stream form).
    bool LoadFromMemory(std::span<const BYTE> bytes);
    bool IsLoaded() const { return m_loaded; }

    // (0, 0) without picture.
    void GetHimetricSize(int& width, int& height) const;
    // Through the device context's resolution, or the screen's (96 dpi) when it is null; (0, 0) without picture.
    CSize GetSizeInPixels(CDC* dc) const;
    // The whole picture stretched into the rectangle. The bounds rectangle only concerns metafiles, which are
    // held here as rasters. False, drawing nothing, without picture.
    bool Render(CDC* dc, const CRect& rect, const CRect* bounds) const;

private:
    // Source rectangle in pixels, x from the left and y from the bottom line; destination as given.
    bool Stretch(CDC* dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight) const;

    platform::KitImage m_picture;
    bool m_loaded = false;
};
