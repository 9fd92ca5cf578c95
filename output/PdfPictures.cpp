// Pictures of the design for PDF pages: whole-page previews, the colour-map pictures and the one-bead swatch of
// the colour list captions, rendered into bitmaps that the PDF writer takes straight from memory.

#include "output/PdfExport.h"

#include "output/PdfText.h"
#include "output/PdfWordChart.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "design/StarMarkData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/Numbers.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "palette/PaletteColor.h"
#include "platform/Resources.h"
#include "platform/Files.h"
#include "platform/dc/DC.h"
#include "platform/dc/Dib.h"
#include "platform/dc/Gdi.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"
#include "platform/imagekit/Limits.h"
#include "view/CellText.h"
#include "view/ExportRenderer.h"

namespace {

// Each side is physical size times resolution, rounded on its own: 2.5 by 4 at resolution 128
// gives 320 by 512 pixels. RenderDesignPicture repeats this sum from the design's settings, so a
// caller that needs the same numbers has to call it while the same resolution is set.
CSize PictureSize(const CPattern& design, int resolution) {
    return CSize(RoundToInt(design.m_physicalWidth * resolution), RoundToInt(design.m_physicalHeight * resolution));
}

} // namespace

// Draws the whole design at the resolution set in its own export settings. The answer in `size` is
// the wanted size on failure as well, so that the caller can name it in a message. The position
// and image type written into the settings stay there after the call; callers put back the
// resolution themselves.
bool RenderDesignPicture(CPattern& design, std::unique_ptr<CBitmap>& bitmap, CSize& size, bool progress,
                         CPoint* origin) {
    CImageExportParam& settings = design.m_imageExportParam;
    settings.m_colorMapPosition = 2;
    settings.m_imageType = 0;
    const CSize wanted = PictureSize(design, settings.GetResolution());
    if (origin != nullptr)
        *origin = CPoint(0, 0);
    // Filled by the renderer with the size of one bead in the picture; it becomes the origin
    // further down.
    CSize bead(0, 0);
    // Checked before anything is allocated: a design at a high resolution can ask for gigapixels.
    if (!platform::Limits::Current().Allows(wanted.cx, wanted.cy)) {
        size = wanted;
        return false;
    }
    if (!CreateScaledPatternBitmap(nullptr, design, wanted, 1, bitmap, kDesignBackColor, nullptr, nullptr, &settings,
                                   progress, 1, nullptr, &bead)) {
        // Whatever the renderer left behind is dropped, so false after a failed drawing comes with
        // an empty pointer.
        bitmap.reset();
        size = wanted;
        return false;
    }
    size = wanted;
    // The design fills the picture from its corner; what the marks measure from is the corner cell, one bead of
    // the picture.
    if (origin != nullptr)
        *origin = CPoint(bead.cx, bead.cy);
    return true;
}

// Builds a throwaway design of a single bead and sends it through the ordinary design renderer, so
// the swatch gets its look from the same drawing code as the pages. `picture` is assigned only on
// success.
bool RenderTopColorBead(const std::vector<CPaletteColor>& colorList, const CColorSet& palette, const CSize& size,
                        BYTE effect, std::unique_ptr<CImage>& picture) {
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    // The comparison is strict, so the first of equal counts wins: counts 5, 9, 9 pick the second
    // colour. Colours with no beads are passed over, and a list without any used colour leaves
    // `top` null, which means white below.
    const CPaletteColor* top = nullptr;
    for (const CPaletteColor& color : colorList)
        if (color.m_count > 0 && (top == nullptr || color.m_count > top->m_count))
            top = &color;
    const CRgbColor rgb = top != nullptr ? top->m_color : CRgbColor(255, 255, 255);
    const CString code = top != nullptr ? top->m_mfgCode : CString();
    // The maker's code is tried first and the RGB value second.
    int k = palette.FindColorIndexByMfg(code);
    if (k < 0)
        k = palette.FindColorIndexByRgb(rgb);
    // With no match by code or by RGB the first palette entry is used, so the sub-cell below gets
    // an index that is not negative.
    if (k < 0)
        k = 0;

    // A square design of side 1 with one bead of side 1 centred at (0.5, 0.5): the bead fills the
    // whole area, and so the whole swatch.
    CPattern bead;
    bead.m_kind = KIND_LOOM;
    bead.m_physicalWidth = bead.m_physicalHeight = 1.0;
    bead.m_areaWidth = bead.m_areaHeight = 1.0;
    bead.m_beadEffect = 38; // each bead by its own sub-cells
    bead.m_withoutOriginal = 1;
    // The part has to exist before GetPart(0) hands out a reference to it.
    bead.EnsurePart();
    CDesignPart& part = bead.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 1.0;
    part.m_palette = palette;
    CBeadCell cell(0.5, 0.5);
    CBeadSubCell sub;
    sub.m_colorIndex = k;
    sub.m_shown = 1;
    // The stored effect is one higher than the argument: 1 is stored as 2.
    sub.m_effect = static_cast<BYTE>(effect + 1);
    cell.m_subCells.push_back(sub);
    part.m_beads.push_back(cell);

    std::unique_ptr<CBitmap> bitmap;
    if (!CreateScaledPatternBitmap(nullptr, bead, size, 1, bitmap, RGB(255, 255, 255), nullptr, nullptr, nullptr, false,
                                   1))
        return false;
    picture = std::make_unique<CImage>(bitmap.get());
    return true;
}

// Renders the design into `out`, at `resolution` when that is above 0 and otherwise at the
// design's own. Corner marks are added only when `mark` is set and a square index is given. A
// failed rendering leaves error number 2 and the size text for the caller to show.
bool CPdfExport::MakeDesignPicture(CPattern& picture, CWordChartPicture& out, int resolution, bool mark,
                                   const int* square) {
    const int saved = picture.m_imageExportParam.GetResolution();
    if (resolution > 0)
        picture.m_imageExportParam.SetResolution(resolution);
    // Taken while the temporary resolution is still set: the marks below need the size of the
    // bitmap that is really drawn.
    const CSize size = PictureSize(picture, picture.m_imageExportParam.GetResolution());
    CSize reported = size;
    CPoint origin(0, 0);
    std::unique_ptr<CBitmap> bitmap;
    const bool rendered = RenderDesignPicture(picture, bitmap, reported, false, &origin);
    // Put back before the result is looked at, so that the failure path restores it too.
    picture.m_imageExportParam.SetResolution(saved);
    if (!rendered) {
        errorNumber = 2;
        errorText = FormatOversizeText(picture, reported);
        return false;
    }
    // The bitmap now belongs to `out`, and the marks are drawn onto it in place.
    out.m_bitmap = std::move(bitmap);
    if (!mark || square == nullptr)
        return true;
    // Every square gets the letter of its own corner and of the next one, the last square too.
    CStarMarkerLabels labels;
    labels.origin = origin;
    labels.size = size;
    labels.square = *square;
    // Square 0 gets A and B, square 5 gets F and G.
    labels.firstLetter = PdfFormat("%c", 'A' + *square);
    labels.secondLetter = PdfFormat("%c", 'A' + *square + 1);
    return MarkSectorBitmap(*out.m_bitmap, labels, picture, CRect(0, 0, size.cx, size.cy));
}

// Hands the pixels to the PDF writer without a file in between. A bitmap without a valid surface
// answers -1, the value WriteDesignPreviewPage takes for a failed load.
int CPdfExport::LoadPicture(const CBitmap& bitmap) {
    const platform::Surface* surface = bitmap.GetSurface();
    if (surface == nullptr || !surface->IsValid())
        return -1;
    // 0 dpi: the natural size the pictures had as files, whose headers gave none.
    return pdf->load_image_pixels(surface->Row(0), surface->Width(), surface->Height(), surface->Stride(), 0, "");
}

// A bitmap in memory goes first; the path is read only when there is none.
int CPdfExport::LoadWordChartPicture(const CWordChartPicture& picture) {
    if (picture.m_bitmap)
        return LoadPicture(*picture.m_bitmap);
    return pdf->load_image("auto", picture.m_path, "");
}

CString CPdfExport::FormatOversizeText(const CPattern& design, const CSize& size) {
    CString width, height;
    // Negative sides are raised to 0 before the unsigned conversion, where -1 would turn into
    // 4294967295.
    FormatGroupedNumberTo(width, static_cast<DWORD>(std::max<LONG>(size.cx, 0)), ' ');
    FormatGroupedNumberTo(height, static_cast<DWORD>(std::max<LONG>(size.cy, 0)), ' ');
    const CSize& bead = design.m_imageExportParam.m_previewBeadSize;
    return PdfFormat(Str(478).c_str(), width.c_str(), height.c_str()) +
           PdfFormat(Str(479).c_str(), static_cast<int>(bead.cx), static_cast<int>(bead.cy));
}

// Renders the design into the shared page bitmap, centres it between the margins and bands of a
// new page and adds the title. Rendering and loading come before the page is begun, so a failure
// in either returns with no page opened here.
bool CPdfExport::WriteDesignPreviewPage(CPattern& picture, const CString& title, const CPdfFont& font, bool progress,
                                        int resolution) {
    const bool turned = font.m_orientation != 0;
    // A turned page gives up five page-number font sizes in both directions: at size 10 the box
    // loses 50 in width and 50 in height, and the turned placement below takes another 50 off the
    // height.
    const int shrink = turned ? 5 * data->pageNumberFont.m_size : 0;
    const int boxWidth = static_cast<int>(GetPageWidth() - GetLeftMargin() - GetRightMargin()) - shrink;
    const int boxHeight = static_cast<int>(GetPageHeight() - GetTopBand() - GetBottomBand()) - shrink;

    // The picture renders at the asked resolution; the design's own setting comes back afterwards. Pages one
    // after another draw over the same bitmap.
    CSize size = PictureSize(picture, resolution);
    const int savedResolution = picture.m_imageExportParam.GetResolution();
    picture.m_imageExportParam.SetResolution(resolution);
    CSize reported = size;
    const bool rendered = RenderDesignPicture(picture, pageBitmap, reported, progress, nullptr);
    // The design gets its resolution back before the failure check, so both outcomes leave it as
    // it was.
    picture.m_imageExportParam.SetResolution(savedResolution);
    if (!rendered) {
        errorNumber = 2;
        errorText = FormatOversizeText(picture, size);
        return false;
    }
    const int image = LoadPicture(*pageBitmap);
    if (image == -1)
        return false;
    // In both placements "meet" keeps the picture's proportions and scales it until it touches the
    // box; the turned one also rotates it.
    pdf->begin_page_ext(GetPageWidth(), GetPageHeight(), "");
    if (!turned)
        pdf->fit_image(image, GetLeftMargin(), GetBottomBand(),
                       PdfFormat("boxsize={%d %d} position={center} fitmethod=meet", boxWidth, boxHeight));
    else
        pdf->fit_image(
            image, GetLeftMargin(), GetBottomBand(),
            PdfFormat("boxsize={%d %d} position={center} fitmethod=meet orientate=west", boxWidth, boxHeight - shrink));
    WriteSectionTitle(title, true, font.m_orientation, -1);
    SuspendPage(turned ? 2 : 0);
    return true;
}

namespace {

// `percent` becomes the text height: 100 for the corner marks, the number marks' own percentage
// for the beads.
CCellTextStyle MarkStyle(const CStarMarkStyle& style, int percent) {
    CCellTextStyle text;
    text.Assign(style.m_color, static_cast<BYTE>(style.m_shape), style.m_thickness);
    text.m_heightPercent = percent;
    return text;
}

// The rectangle moved down so that its bottom is `bottom` and its height equals its width.
CRect MovedToBottom(const CRect& r, int bottom) {
    // A rectangle (1, 1, 41, 31) with bottom 199 becomes (1, 159, 41, 199): the width of 40
    // decides the new height.
    return CRect(r.left, bottom - r.Width(), r.right, bottom);
}

} // namespace

// The variant for a picture on disk: load, mark, and save over the same path. The file is written
// only after the marking succeeded.
bool CPdfExport::MarkSectorPicture(const CString& path, const CStarMarkerLabels& labels, const CPattern& design,
                                   const CRect& rect) {
    bool loaded = false;
    CImage picture(path, &loaded);
    if (!loaded)
        return false;
    std::unique_ptr<CSafeBitmap> bitmap = picture.CreateSafeBitmap();
    if (!bitmap || !MarkSectorBitmap(*bitmap, labels, design, rect))
        return false;
    CImage marked(bitmap.get());
    return marked.SaveAs(path, -1);
}

// Draws up to three layers on the bitmap, each with its own switch: the fold line, the marks in
// the four corners, and the square's number on the first four beads. It answers false only before
// anything is drawn, for want of a surface or a device context.
bool CPdfExport::MarkSectorBitmap(CBitmap& bitmap, const CStarMarkerLabels& labels, const CPattern& design,
                                  const CRect& rect) {
    const platform::Surface* surface = bitmap.GetSurface();
    CDC dc;
    if (surface == nullptr || !dc.CreateCompatibleDC(nullptr))
        return false;
    const int w = surface->Width(), h = surface->Height();
    // The earlier bitmap is kept and selected again at the end, because GDI wants a bitmap out of
    // the context before the context goes away.
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    const CStarMarkData& marks = design.m_starMarks;
    // Letters in the letter style, texts in the face style, symbols in the back style.
    const CStarMarkStyle& letterStyle = marks.m_both;
    const CStarMarkStyle& textStyle = marks.m_front;
    const CStarMarkStyle& symbolStyle = marks.m_back;
    const int x0 = labels.origin.x, y0 = labels.origin.y;

    if (marks.m_showFoldLines != 0) {
        const CStarMarkStyle& line = marks.m_foldLine;
        CPen pen(line.m_shape != 0 ? PS_DOT : PS_SOLID, 1, line.m_color);
        CPen* oldPen = dc.SelectObject(&pen);
        // A thick line is n one-pixel lines side by side. With n = 3, x0 = 20 and w = 400 they
        // start at x 19, 20, 21 and end at 379, 380, 381. A thickness of 0 draws nothing.
        const int n = line.m_thickness, half = n / 2;
        for (int i = 0; i < n; ++i) {
            dc.MoveTo(x0 - half + i, y0);
            dc.LineTo(w - x0 - half + i, h - y0);
        }
        // The pen has to leave the context before it is destroyed at the end of this block.
        dc.SelectObject(oldPen);
    }

    // The corner cell, one pixel in from the edges. Its last state also sets the shifts of the
    // bead numbers below, so it matters even when the letters are off.
    CRect corner(1, 1, x0 + 1, y0 + 1);
    if (marks.m_showLetters != 0) {
        CStarMarkData::GetMarkRect(marks.m_squareLetters, corner, rect, &letterStyle);
        DrawCellText(&dc, corner, labels.firstLetter, MarkStyle(letterStyle, 100));
        DrawCellText(&dc, MovedToBottom(corner, h - 1), "O", MarkStyle(textStyle, 100));
        // The right-hand cell swaps the sides of the left one: with origin (20, 30) and w = 400 it
        // runs from x 369 to 399 and from y 1 to 21.
        corner = CRect(w - 1 - y0, 1, w - 1, x0 + 1);
        CStarMarkData::GetMarkRect(marks.m_squareLetters, corner, rect, &symbolStyle);
        DrawCellSymbol(&dc, corner, 'O', '*', MarkStyle(symbolStyle, 100));
        corner = MovedToBottom(corner, h - 1);
        DrawCellText(&dc, corner, labels.secondLetter, MarkStyle(letterStyle, 100));
    }

    // Beads 0 to 3 of the first part carry the numbers, so a square with fewer than four beads
    // gets none.
    if (marks.m_showNumbers != 0 && design.HasParts() && design.GetPart(0).GetBeadCount() >= 4) {
        const CRect c(0, 0, labels.size.cx, labels.size.cy);
        // Three quarters of the corner mark plus 2, in whole pixels: a height of 40 gives a shift
        // of 32.
        const int dy = corner.Height() * 3 / 4 + 2, dx = corner.Width() * 3 / 4 + 2;
        const int percent = marks.m_squareNumbers.m_signPercent;
        CRect beads[4];
        for (int i = 0; i < 4; ++i)
            beads[i] = design.GetBeadRect(design.GetPart(0).GetBead(i), c, 0);
        // The first mark grows off its bead; its symbol keeps the height the bead's own mark would have.
        CRect first = beads[0];
        CStarMarkData::GetMarkRect(marks.m_squareNumbers, first, c);
        // Beads 0 and 3 grow to both sides, bead 0 in height and bead 3 in width, while bead 1
        // moves right and bead 2 moves down. GetMarkRect then places the marks within these
        // changed rectangles, so this has to come before the loop.
        beads[0].InflateRect(0, dy);
        beads[1].OffsetRect(dx, 0);
        beads[2].OffsetRect(0, dy);
        beads[3].InflateRect(dx, 0);
        for (CRect& bead : beads)
            CStarMarkData::GetMarkRect(marks.m_squareNumbers, bead, c);
        const char symbol = static_cast<char>('1' + labels.square);
        DrawCellSymbol(&dc, beads[0], symbol, '*',
                       MarkStyle(symbolStyle, GrownCellTextPercent(percent, first.Height(), beads[0].Height())));
        DrawCellSymbol(&dc, beads[1], symbol, '*', MarkStyle(symbolStyle, percent));
        // Squares are counted from 0 but numbered from 1: square 0 shows 1.
        const CString number = std::to_string(labels.square + 1);
        DrawCellText(&dc, beads[2], number, MarkStyle(textStyle, percent));
        DrawCellText(&dc, beads[3], number, MarkStyle(textStyle, percent));
    }
    dc.SelectObject(oldBitmap);
    return true;
}
