#pragma once
// Device-independent bitmaps at 1, 4, 8, 16 (5-5-5 or 5-6-5), 24 and 32 bits, either row order.

#include "platform/dc/Gdi.h"

// A 32-bit colour bitmap of the header's size, filled from the bits when init has CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
// Without bits fills in the header (and biSizeImage); with bits copies the scan lines in the header's
// format, writing a colour table for 1, 4 and 8 bits. Returns the lines copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
              UINT usage);
