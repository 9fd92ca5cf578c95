#pragma once
// A finished whole picture (a 24-bit bitmap file) cut into a grid of sheets, one picture file per sheet, for
// printing on several pages: optional white margins with a "Лист n из m" number and joining marks, a letter
// in the middle of each margin that faces a neighbour, the same letter and colour on the neighbour's edge.

#include "design/ImageExportParam.h"
#include "platform/WinTypes.h"
#include "view/OutputServices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class CBmpByRows;
class CDC;
namespace platform {
class Surface;
}

struct CSheetMarks {
    struct Side {
        int32_t m_color = 0;
        int32_t m_label = -1; // -1: no mark
    };
    std::array<Side, 4> m_sides; // left, top, right, bottom
};

class CImageSheetsExport {
public:
    enum { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

    CImageSheetsExport(const char* picturePath, CSize sheetCount, double widthInches, double heightInches,
                       const CBeadAreaInfo* beadArea, const CImageExportParam& parameters, bool mirror);

    // Writes every sheet beside the target, row by row; false at the first failure (sheets written stay). A
    // sheet replaces a file of its name only when written completely.
    bool Export(const char* targetPath);

    // The sheet widths: one column takes the whole picture; more columns share the bead area, all but the last
    // of one common width (whole beads where they fit), the last the rest.
    static std::vector<int> ComputeSheetSizes(int count, int pictureSide, int beadAreaSide, int beadSide);
    // "<folder>/<name>_<a + 1>_<b + 1><extension>".
    static CString MakeSheetFileName(const CString& target, int a, int b);
    static COLORREF GetMarkColor(int index);

    void LinkSheets();

private:
    bool ReadPictureSize();
    void Link(CSheetMarks& sheet, int side, CSheetMarks& neighbour, int facing);
    int PickMarkColour(const CSheetMarks& sheet, int color) const;
    // One sheet: its place in the grid, the picture's rectangle it shows and its margins in pixels.
    struct Sheet {
        int a = 0;
        int b = 0;
        CRect rect;
        CRect margins;
        int width = 0; // with the margins
        int height = 0;
    };
    bool WriteSheet(CBmpByRows& picture, int a, int b, const CRect& rect, const CString& target);
    // Pixels of `rows` sheet rows over the buffer kept for all sheets.
    bool MakeCanvas(int width, int rows, platform::Surface& surface);
    // Sheet rows from `top` on, as many as the surface has: white margins round the picture's rows, the texts,
    // mirrored when asked for.
    bool ComposeRows(CBmpByRows& picture, const Sheet& sheet, int top, platform::Surface& surface);
    // A BMP sheet is made and written a band of rows at a time, whatever its size.
    bool WriteBmpSheet(CBmpByRows& picture, const Sheet& sheet, const CString& path, const int dpi[2]);
    bool WriteImageSheet(CBmpByRows& picture, const Sheet& sheet, const CString& path, int type, const int dpi[2]);
    // The number and the marks with the sheet's row `top` at the DC's top.
    void DrawSheetTexts(CDC& dc, const Sheet& sheet, int top);

    int m_across;
    int m_down;
    CString m_picturePath;
    bool m_mirror;
    std::vector<CSheetMarks> m_sheetMarks;
    CSize m_pictureSize;
    double m_widthInches;
    double m_heightInches;
    CBeadAreaInfo m_beadArea;
    CImageExportParam m_param;
    int m_colorCounter = 0;
    int m_labelCounter = 0;
    std::vector<uint32_t> m_canvas;
    // BMP sheets are made a band of rows at a time, of about this many pixels.
    static constexpr int kBandPixels = 2 * 1024 * 1024; // 8 MB
};
