/*
 * Cuts a large bitmap file into a grid of sheet files, reading the picture row by row. Export
 * takes the picture's size, works out the column widths and row heights, links neighbouring sheets
 * with shared marks and then writes the sheets one at a time. WriteSheet turns the physical
 * margins into pixels and picks a writer by extension: BMP sheets are composed in bands over a
 * shared buffer, other types in one bitmap. Both writers get their pixels from ComposeRows, which
 * adds margins, texts and mirroring. The marks must be linked before a sheet is composed, because
 * the text drawing looks them up by grid position.
 */
#include "output/ImageSheetsExport.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "imaging/BmpByRows.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "output/PdfText.h"
#include "palette/SymbolSet.h"
#include "platform/Files.h"
#include "platform/dc/DC.h"
#include "platform/dc/Surface.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/RenderProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr int kNoMarks = 2;
constexpr int kColouredMarks = 1;
constexpr int kLabelCount = 33; // labels 0..32
constexpr BYTE kCyrillicCharset = 204;

// A DC drawing on the export's own pixels.
class CSheetDC : public CDC {
public:
    explicit CSheetDC(platform::Surface* surface) { AttachSurface(surface); }
};

// For example, 10 mm at 300 pixels per inch is 10 / 25.4 * 300 = 118.1, so 118 pixels.
int MmToPixels(int mm, double pixelsPerInch) {
    return RoundToInt(mm / 25.4 * pixelsPerInch);
}

// The slash stays in the result, so the folder's length is also where the file name starts; a path
// without a slash gives an empty folder.
CString FolderOf(const CString& path) {
    const size_t slash = path.find_last_of('/');
    return slash == CString::npos ? CString() : path.substr(0, slash + 1);
}

} // namespace

// The sheet count is raised to at least one each way, which keeps the divisions and the grid of
// marks valid. The bead area is copied, so the caller's structure is needed only during this call.
CImageSheetsExport::CImageSheetsExport(const char* picturePath, CSize sheetCount, double widthInches,
                                       double heightInches, const CBeadAreaInfo* beadArea,
                                       const CImageExportParam& parameters, bool mirror)
    : m_across(std::max(1, static_cast<int>(sheetCount.cx))), m_down(std::max(1, static_cast<int>(sheetCount.cy))),
      m_picturePath(picturePath != nullptr ? picturePath : ""), m_mirror(mirror), m_widthInches(widthInches),
      m_heightInches(heightInches), m_param(parameters) {
    if (beadArea != nullptr)
        m_beadArea = *beadArea;
}

COLORREF CImageSheetsExport::GetMarkColor(int index) {
    // COLORREF keeps red in the low byte, so 0x0000C0 is a dark red and 0xC00000 a dark blue.
    static constexpr COLORREF colors[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0xC0C000};
    return index >= 0 && index < 6 ? colors[index] : 0x0000FF;
}

// The sizes add up to the bead area, or to the picture's side when no area is given. Area 1000, 3
// sheets and beads of 30 pixels: 33 beads, 11 per sheet rounded up, so 330, 330 and the rest, 340.
std::vector<int> CImageSheetsExport::ComputeSheetSizes(int count, int pictureSide, int beadAreaSide, int beadSide) {
    if (count <= 1)
        return {pictureSide};
    const int area = beadAreaSide > 0 ? beadAreaSide : pictureSide;
    int common = area / count;
    if (beadSide > 0) {
        const int beads = RoundToInt(static_cast<double>(area) / beadSide);
        const int perSheet = (beads + count - 1) / count;
        const int64_t whole = static_cast<int64_t>(beadSide) * perSheet;
        // Rounding up can leave nothing for the last sheet. Area 100, 4 sheets and beads of 20
        // give 2 beads or 40 pixels each, and 100 - 120 is negative, so the plain share of 25
        // stays.
        if (area - (count - 1) * whole >= 1)
            common = static_cast<int>(whole);
    }
    std::vector<int> sizes(static_cast<size_t>(count), common);
    sizes.back() = area - (count - 1) * common;
    return sizes;
}

// Here a is the column and b the row, both from zero: "/out/rose.bmp" with 0 and 2 gives
// "/out/rose_1_3.bmp". The dot is looked for only after the folder is removed, so a dot in a
// folder name is never taken for the extension.
CString CImageSheetsExport::MakeSheetFileName(const CString& target, int a, int b) {
    const CString folder = FolderOf(target);
    CString name = target.substr(folder.size());
    CString extension;
    const size_t dot = name.find_last_of('.');
    if (dot != CString::npos) {
        extension = name.substr(dot);
        name.resize(dot);
    }
    return folder + PdfFormat("%s_%d_%d", name.c_str(), a + 1, b + 1) + extension;
}

int CImageSheetsExport::PickMarkColour(const CSheetMarks& sheet, int color) const {
    auto taken = [&](int c) {
        // An unmarked side also has colour 0 by default, so only sides with a label count as using
        // their colour.
        return std::any_of(sheet.m_sides.begin(), sheet.m_sides.end(),
                           [&](const CSheetMarks::Side& s) { return s.m_label >= 0 && s.m_color == c; });
    };
    if (!taken(color))
        return color;
    // Four sides can hold at most four of the six colours, so this search finds a free one.
    for (int c = 0; c < 6; ++c)
        if (!taken(c))
            return c;
    return 0;
}

// Gives both edges of one joint the same colour and label. The colour follows the last one used,
// going from 5 back to 0, unless this sheet already has it; the label runs from 0 to 32 and starts
// again.
void CImageSheetsExport::Link(CSheetMarks& sheet, int side, CSheetMarks& neighbour, int facing) {
    int c = m_colorCounter >= 0 && m_colorCounter < 5 ? m_colorCounter + 1 : 0;
    c = PickMarkColour(sheet, c);
    // The colour actually picked is remembered, so the next joint continues from it even when the
    // first choice was taken.
    m_colorCounter = c;
    sheet.m_sides[static_cast<size_t>(side)] = {c, m_labelCounter};
    neighbour.m_sides[static_cast<size_t>(facing)] = {c, m_labelCounter};
    m_labelCounter = (m_labelCounter + 1) % kLabelCount;
}

void CImageSheetsExport::LinkSheets() {
    m_sheetMarks.assign(static_cast<size_t>(m_across) * m_down, CSheetMarks());
    // Restarting both counters makes the marks depend on the grid alone. In a 2 by 2 grid the
    // first sheet gets colour 1, label 0 on the right and colour 2, label 1 at the bottom.
    m_colorCounter = m_labelCounter = 0;
    for (int b = 0; b < m_down; ++b)
        for (int a = 0; a < m_across; ++a) {
            CSheetMarks& sheet = m_sheetMarks[static_cast<size_t>(b * m_across + a)];
            // Each sheet links only to the right and downwards; its left and top marks were set
            // when those neighbours were visited. So every joint is made once, and the outer edges
            // keep label -1.
            if (a < m_across - 1)
                Link(sheet, RIGHT, m_sheetMarks[static_cast<size_t>(b * m_across + a + 1)], LEFT);
            if (b < m_down - 1)
                Link(sheet, BOTTOM, m_sheetMarks[static_cast<size_t>((b + 1) * m_across + a)], TOP);
        }
}

bool CImageSheetsExport::ReadPictureSize() {
    CBmpByRows probe(CSize(0, 0));
    if (!probe.OpenForReading(m_picturePath.c_str()))
        return false;
    m_pictureSize = CSize(probe.GetWidth(), probe.GetHeight());
    return true;
}

bool CImageSheetsExport::Export(const char* targetPath) {
    // The whole picture is read row by row: it was written that way because it may not fit in memory.
    if (targetPath == nullptr || !ReadPictureSize())
        return false;
    CBmpByRows picture(m_pictureSize);
    if (!picture.OpenForReading(m_picturePath.c_str()))
        return false;
    // Without a valid bead area zeros are passed on, and ComputeSheetSizes then divides the whole
    // picture evenly.
    const bool area = m_beadArea.m_valid != 0;
    const std::vector<int> widths =
        ComputeSheetSizes(m_across, m_pictureSize.cx, area ? m_beadArea.m_width : 0, area ? m_beadArea.m_beadWidth : 0);
    const std::vector<int> heights =
        ComputeSheetSizes(m_down, m_pictureSize.cy, area ? m_beadArea.m_height : 0, area ? m_beadArea.m_beadHeight : 0);
    CRenderProgressBar progress(m_across * m_down, LoadResString(IDS_EXPORTING_SHEETS));
    LinkSheets();
    int top = 0;
    for (int b = 0; b < m_down; ++b) {
        int left = 0;
        for (int a = 0; a < m_across; ++a) {
            const CRect rect(left, top, left + widths[static_cast<size_t>(a)], top + heights[static_cast<size_t>(b)]);
            if (!WriteSheet(picture, a, b, rect, targetPath))
                return false;
            progress.Step();
            // The next sheet starts where this one ends, so neighbours neither overlap nor leave a
            // gap.
            left = rect.right;
        }
        top += heights[static_cast<size_t>(b)];
    }
    return true;
}

bool CImageSheetsExport::WriteSheet(CBmpByRows& picture, int a, int b, const CRect& rect, const CString& target) {
    const int w = rect.Width(), h = rect.Height();
    // The sizes may come from the bead area instead of the picture, so a rectangle that is empty
    // or reaches past the picture is refused before rows are read.
    if (w <= 0 || h <= 0 || rect.right > m_pictureSize.cx || rect.bottom > m_pictureSize.cy)
        return false;
    // The physical size is the bead area's: a colour map beside it adds pixels, not inches of the design.
    const bool area = m_beadArea.m_valid != 0 && m_beadArea.m_width > 0 && m_beadArea.m_height > 0;
    // The sheet gets its share of the design's inches. A design 10 inches wide over 3000 pixels
    // with a sheet of 1500 gives 5 inches and 300 pixels per inch.
    const double sheetWidthInches = m_widthInches * w / (area ? m_beadArea.m_width : m_pictureSize.cx);
    const double sheetHeightInches = m_heightInches * h / (area ? m_beadArea.m_height : m_pictureSize.cy);
    const double xPpi = sheetWidthInches > 0 ? w / sheetWidthInches : 0;
    const double yPpi = sheetHeightInches > 0 ? h / sheetHeightInches : 0;
    const bool margins = m_param.m_marginsOn != 0;
    Sheet sheet;
    sheet.a = a;
    sheet.b = b;
    sheet.rect = rect;
    // This CRect holds four separate margin thicknesses, not the corners of a rectangle, so its
    // Width() and Height() mean nothing here.
    sheet.margins = margins ? CRect(MmToPixels(m_param.m_marginLeft, xPpi), MmToPixels(m_param.m_marginTop, yPpi),
                                    MmToPixels(m_param.m_marginRight, xPpi), MmToPixels(m_param.m_marginBottom, yPpi))
                            : CRect(0, 0, 0, 0);
    sheet.width = w + sheet.margins.left + sheet.margins.right;
    sheet.height = h + sheet.margins.top + sheet.margins.bottom;

    const double marginWidth = margins ? (m_param.m_marginLeft + m_param.m_marginRight) / 25.4 : 0;
    const double marginHeight = margins ? (m_param.m_marginTop + m_param.m_marginBottom) / 25.4 : 0;
    // The stored resolution covers the sheet with its margins. With 1500 pixels over 5 inches and
    // 10 mm on both sides, 1736 pixels over 5.787 inches round back to 300.
    const int dpi[2] = {RoundToInt(sheet.width / (sheetWidthInches + marginWidth)),
                        RoundToInt(sheet.height / (sheetHeightInches + marginHeight))};

    const CString path = MakeSheetFileName(target, a, b);
    const size_t dot = path.find_last_of('.');
    // A name without an extension has type -1 and goes to WriteImageSheet.
    const int type = dot != CString::npos ? TypeFromExtension(path.substr(dot + 1).c_str()) : -1;
    // Both writers replace an earlier sheet only with a complete one.
    return type == ImageTypeCode::Bmp ? WriteBmpSheet(picture, sheet, path, dpi)
                                      : WriteImageSheet(picture, sheet, path, type, dpi);
}

bool CImageSheetsExport::MakeCanvas(int width, int rows, platform::Surface& surface) {
    if (width < 1 || rows < 1 || width > platform::kMaxSurfaceSide || rows > platform::kMaxSurfaceSide)
        return false;
    // One buffer serves every sheet: fresh memory for each costs more than the copying.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(rows);
    try {
        // The buffer only grows and keeps old pixels, so ComposeRows has to fill every pixel of
        // the surface. Growing may move the memory, which is why the surface is attached
        // afterwards.
        if (m_canvas.size() < pixels)
            m_canvas.resize(pixels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    surface.Attach(m_canvas.data(), width, rows, width);
    return true;
}

bool CImageSheetsExport::ComposeRows(CBmpByRows& picture, const Sheet& sheet, int top, platform::Surface& surface) {
    const uint32_t white = platform::ToPixel(0xFFFFFF);
    const CRect& m = sheet.margins;
    const int W = sheet.width, w = sheet.rect.Width(), h = sheet.rect.Height();
    for (int i = 0; i < surface.Height(); ++i) {
        uint32_t* row = surface.Row(i);
        // Negative values are the top margin and values from h on the bottom margin; both become
        // plain white rows.
        const int y = top + i - m.top; // the picture rectangle's row
        if (y < 0 || y >= h) {
            std::fill_n(row, W, white);
            continue;
        }
        // The file counts rows from the bottom. In a picture 1000 rows high, the first row of a
        // sheet that starts at 400 is file row 999 - 400 = 599.
        if (!picture.ReadRowPart(m_pictureSize.cy - 1 - (sheet.rect.top + y), sheet.rect.left, w))
            return false;
        std::fill_n(row, m.left, white);
        std::fill_n(row + m.left + w, m.right, white);
        const BYTE* source = picture.GetRowBuffer().data();
        uint32_t* out = row + m.left;
        // Bitmap bytes come as blue, green, red, and blue lands in the low byte of the pixel;
        // WriteBmpSheet takes them apart in the same order.
        for (int x = 0; x < w; ++x, source += 3)
            out[x] = static_cast<uint32_t>(source[0]) | static_cast<uint32_t>(source[1]) << 8 |
                     static_cast<uint32_t>(source[2]) << 16;
    }
    if (m_param.m_marginsOn != 0 && (m_param.m_sheetNumbering != 0 || m_param.m_marks != kNoMarks)) {
        CSheetDC dc(&surface);
        DrawSheetTexts(dc, sheet, top);
    }
    // Mirroring comes last, so the numbers and marks are reversed too and the left and right
    // margins change places. Each sheet is flipped by itself and keeps its place in the grid and
    // its file name.
    if (m_mirror)
        for (int i = 0; i < surface.Height(); ++i)
            std::reverse(surface.Row(i), surface.Row(i) + W);
    return true;
}

bool CImageSheetsExport::WriteBmpSheet(CBmpByRows& picture, const Sheet& sheet, const CString& path, const int dpi[2]) {
    const int W = sheet.width, H = sheet.height;
    CBmpByRows layout(CSize(W, H));
    layout.SetXDpi(dpi[0]);
    layout.SetYDpi(dpi[1]);
    // A BMP header stores the file size in 32 bits, so a larger sheet cannot be described and is
    // refused before the file is opened.
    if (CBmpByRows::GetHeaderSize() + layout.GetImageSize() > UINT32_MAX)
        return false;
    BYTE header[CBmpByRows::GetHeaderSize()];
    layout.BuildHeader(header);
    platform::SafeFileWriter file(path);
    if (!file.IsOpen())
        return false;
    // Bands of rows from the bottom, each written bottom row first as the file keeps them.
    const int band = std::clamp(kBandPixels / W, 1, H);
    // The row is zeroed once and the loop below writes only 3 * W bytes, so the padding up to the
    // stride stays zero.
    std::vector<BYTE> row(static_cast<size_t>(layout.GetStride()), 0);
    platform::Surface surface;
    bool ok = file.Write(header, sizeof header);
    for (int end = H; ok && end > 0; end -= band) {
        const int begin = std::max(0, end - band);
        ok = MakeCanvas(W, end - begin, surface) && ComposeRows(picture, sheet, begin, surface);
        for (int i = end - begin - 1; ok && i >= 0; --i) {
            const uint32_t* source = surface.Row(i);
            BYTE* out = row.data();
            for (int x = 0; x < W; ++x, out += 3) {
                out[0] = static_cast<BYTE>(source[x]);
                out[1] = static_cast<BYTE>(source[x] >> 8);
                out[2] = static_cast<BYTE>(source[x] >> 16);
            }
            ok = file.Write(row.data(), row.size());
        }
    }
    // Commit comes only after every band has been written; any failure skips it.
    return ok && file.Commit();
}

bool CImageSheetsExport::WriteImageSheet(CBmpByRows& picture, const Sheet& sheet, const CString& path, int type,
                                         const int dpi[2]) {
    CScreenDC screen;
    CBitmap bitmap;
    // The image writer needs the whole sheet in one bitmap, so unlike the BMP path this one takes
    // memory for the full sheet.
    if (!bitmap.CreateCompatibleBitmap(&screen, sheet.width, sheet.height))
        return false;
    platform::Surface* surface = bitmap.GetSurface();
    if (surface == nullptr || !ComposeRows(picture, sheet, 0, *surface))
        return false;
    CImage image(&bitmap);
    return image.IsValid() && image.SaveAs(path, type, nullptr, dpi);
}

// Positions are worked out on the whole sheet and then moved up by `top`, so a text crossing two
// bands is drawn in both and its parts meet. A mark 200 high at row 1150 starts at 1066 in the
// band from 84 and at -142 in the band from 1292.
void CImageSheetsExport::DrawSheetTexts(CDC& dc, const Sheet& sheet, int top) {
    const int a = sheet.a, b = sheet.b, h = sheet.rect.Height(), W = sheet.width, H = sheet.height;
    const CRect& m = sheet.margins;
    const CSheetMarks& marks = m_sheetMarks[static_cast<size_t>(b * m_across + a)];
    dc.SetBkMode(TRANSPARENT);
    if (m_param.m_sheetNumbering != 0) {
        // The font settings are copied so that the character set can be changed for the Russian
        // text without touching the user's parameters.
        LOGFONT lf = m_param.m_numberingFont;
        lf.lfCharSet = kCyrillicCharset;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        // Sheets are numbered along the rows from 1: with 3 across and 2 down, column 1 of row 1
        // is sheet 5 of 6.
        const CString text =
            PdfFormat(LoadResString(IDS_SHEET_NUMBER).c_str(), b * m_across + a + 1, m_across * m_down);
        const CSize extent = dc.GetTextExtent(text);
        dc.SetTextColor(0);
        // The text is centred in the top margin; the maximum keeps it from starting above the
        // sheet when it is taller than the margin.
        dc.TextOut(m.left, std::max(0, (m.top - static_cast<int>(extent.cy)) / 2) - top, text);
        // The old font is selected again before `font` is destroyed at the end of the block.
        dc.SelectObject(old);
    }
    if (m_param.m_marks == kNoMarks)
        return;
    CSymbolSet symbols;
    LOGFONT lf;
    symbols.GetLogFont(lf);
    lf.lfHeight = m_param.m_markHeight;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    for (int side = 0; side < 4; ++side) {
        const CSheetMarks::Side& s = marks.m_sides[static_cast<size_t>(side)];
        // Outer edges have label -1 and get no mark; the upper check keeps the index inside the
        // symbol set's codes.
        if (s.m_label < 0 || s.m_label >= static_cast<int>(symbols.m_codes.size()))
            continue;
        const CString text(1, static_cast<char>(symbols.m_codes[static_cast<size_t>(s.m_label)]));
        const CSize extent = dc.GetTextExtent(text);
        const int tw = extent.cx, th = extent.cy;
        dc.SetTextColor(m_param.m_marks == kColouredMarks ? GetMarkColor(s.m_color) : 0);
        // Side marks lie against the sheet's outer edge at half its height. Top and bottom marks
        // are centred in their margin and raised by an eighth of their height: margin 118 and mark
        // 80 give 19 - 10 = row 9.
        switch (side) {
        case LEFT:
            dc.TextOut(0, (H - th) / 2 - top, text);
            break;
        case TOP:
            dc.TextOut((W - tw) / 2, (m.top - th) / 2 - th / 8 - top, text);
            break;
        case RIGHT:
            dc.TextOut(W - tw, (H - th) / 2 - top, text);
            break;
        default:
            dc.TextOut((W - tw) / 2, h + m.top + (m.bottom - th) / 2 - th / 8 - top, text);
            break;
        }
    }
    dc.SelectObject(old);
}
