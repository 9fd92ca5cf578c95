#pragma once
// The picture size codes of the star and 3D-ball output records, the largest side of output pictures and the
// resolution that keeps a design's physical size within it.

#include "platform/WinTypes.h"

class CImageExportParam;

// 50, 30 and 20 for codes 2, 3 and 4; 0 for every other code (1 means the whole page).
int PictureSizeCodeToPercent(int code);

// The largest side of output pictures a new installation allows.
constexpr int kDefaultMaxImageSize = 1200;
// The largest side of output pictures in pixels: the stored 4-byte setting, 1200 when it is missing or of another
// size. Reading never writes it.
int GetMaxImageSize();
// Stores the setting at once.
void SetMaxImageSize(int size);
// The largest side divided by the larger of width and height (inches), at most the largest side itself,
// truncated toward zero; a zero size gives the largest side.
int GetMaxImageScale(double width, double height);
// The same for a largest side given.
int FitImageScale(int maximum, double width, double height);

// The design's export resolution as its picture export settings keep it: 300 means "not chosen yet" and is
// replaced there by the scale that fits the physical size (inches) into the largest side.
int GetExportDpi(CImageExportParam& param, double width, double height);
