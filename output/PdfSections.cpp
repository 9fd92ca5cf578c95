// The sections of a PDF document written from tables and text: the properties page, the bead colour list
// tables, the wire list and the colour map pages.

#include "output/PdfExport.h"

#include "output/PdfText.h"

#include "design/DesignInfo.h"
#include "design/Pattern.h"
#include "design/PdfData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/TextMeasuring.h"
#include "imaging/Image.h"
#include "palette/ColorCellText.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/pdf/PdfOptions.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

// A static inside the function is created at the first call, so the hook is ready whatever order
// the program's globals are set up in.
platform::Hook<PdfDesignInfoSource>& DesignInfoSource() {
    static platform::Hook<PdfDesignInfoSource> hook;
    return hook;
}

struct Rgb {
    double r, g, b;
};

Rgb ToRgb(COLORREF c) {
    // PDF colours run from 0 to 1: a channel of 255 becomes 1.0 and one of 51 becomes 0.2.
    return {GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0};
}

// The background of a colour's text cells: marked deficits, then the colour's mark in mark mode 2.
Rgb CellBackground(const CPaletteColor& color, const CPdfData& data) {
    Rgb back{1.0, 1.0, 1.0};
    if (data.colorListColumns.m_highlightDeficit != 0 && color.GetDeficit() != 0)
        back = {1.0, 0.97, 0.57};
    // The mark overwrites a deficit's yellow for inks 0, 1 and 2; with any other ink the earlier
    // background stays.
    if (data.colorMarks != 0 && data.colorMarkMode == 2) {
        switch (color.m_symbolInk) {
        case 0:
            back = {0.8, 0.8, 0.8};
            break;
        case 1:
            back = {1.0, 0.3, 0.3};
            break;
        case 2:
            back = {0.3, 0.3, 1.0};
            break;
        default:
            break;
        }
    }
    return back;
}

// The effect code of the first shown sub-cell of the part; 1 when none is shown.
int FirstShownEffect(const CDesignPart& part) {
    for (const CBeadCell& bead : part.m_beads)
        for (const CBeadSubCell& sub : bead.m_subCells)
            if (sub.m_shown != 0)
                return sub.GetEffectCode();
    return 1;
}

} // namespace

// A source installed here goes first in WriteProperties; without one that page builds the standard
// list of facts.
platform::ScopedHook<PdfDesignInfoSource> InstallPdfDesignInfoSource(PdfDesignInfoSource source) {
    return {DesignInfoSource(), std::move(source)};
}

// Builds the colour list as one PDF table, headings in row 1 and one row for each colour, and
// leaves the spreading over pages to FitTable. An empty list writes nothing and counts as success.
bool CPdfExport::WriteColorListTable(const CDesignPart& part, const CPdfFont& font) {
    const int listFont = LoadFace(font.m_face);
    if (listFont == -1)
        return false;
    if (colorList->empty())
        return true;
    const std::vector<CColumnInfo>& columns = data->colorListColumns.m_columns;
    // One width for each column in the same order, so both lists are read with the same index.
    const std::vector<int> percent = GetColumnPercentages(columns);
    int symbolFont = LoadFontAnyEncoding(part.m_symbolSet);
    // If the symbol face can't be loaded, the symbols are written in the list's own font and the
    // table goes on.
    if (symbolFont < 0)
        symbolFont = listFont;
    const int size = font.m_size;
    // -1 asks the PDF library for a new table; each call returns the handle that the next one has
    // to pass.
    int table = -1;
    for (size_t c = 0; c < columns.size(); ++c)
        table = pdf->add_table_cell(
            table, static_cast<int>(c) + 1, 1, GetColumnTitle(columns[c].m_id),
            PdfFormat("fittextline={position=center font=%d fontsize=%d} colspan=%d", listFont, size, 1));
    // The user's settings decide the order of the columns, so the cells with special treatment are
    // told apart by position.
    const int mfgColumn = data->colorListColumns.FindColumn(COLUMN_MFG_CODE);
    const int countColumn = data->colorListColumns.FindColumn(COLUMN_COUNT);
    const int symbolColumn = data->colorListColumns.FindColumn(COLUMN_SYMBOL_ID);
    const int swatchColumn = data->colorListColumns.FindColumn(COLUMN_COLOR);
    const int rows = static_cast<int>(colorList->size());
    auto progress = MakeCaptionedProgressBar(rows, Str(IDS_PDF_EXPORT));
    for (int k = 0; k < rows; ++k) {
        const CPaletteColor color = (*colorList)[static_cast<size_t>(k)];
        if (progress)
            progress->SetPos(k + 1);
        // Worked out once for the row and shared by its text cells; the swatch and symbol cells do
        // not use it.
        const Rgb back = CellBackground(color, *data);
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const int width = percent[static_cast<size_t>(c)];
            CString text, options;
            if (c == swatchColumn) {
                // The swatch is an empty cell filled with the bead's colour. One decimal for each
                // channel goes out: 100 of 255 is 0.392 and is written as 0.4.
                const Rgb swatch = ToRgb(color.GetColorRef());
                options = PdfFormat(
                    "colwidth=%d%% fittextline={font=%d fontsize=%d} matchbox={fillcolor={rgb %.1f %.1f %.1f}}", width,
                    listFont, size, swatch.r, swatch.g, swatch.b);
            } else if (c == symbolColumn) {
                // A symbol code of 0 leaves the cell empty. Symbols are set 4 larger than the list
                // text.
                if (color.m_symbolCode != 0)
                    text = CString(1, static_cast<char>(color.m_symbolCode));
                options = PdfFormat("colwidth=%d%% fittextline={font=%d fontsize=%d}", width, symbolFont, size + 4);
            } else {
                text = FormatColorCellByColumn(color, columns, c);
                const char* position = "center";
                if (c == mfgColumn) {
                    // The blank keeps left-aligned codes off the cell's border; the counts get
                    // theirs on the right.
                    text = " " + text;
                    position = "{left center}";
                } else if (c == countColumn) {
                    text += " ";
                    position = "{right center}";
                }
                options = PdfFormat("colwidth=%d%% fittextline={position=%s font=%d fontsize=%d} "
                                    "matchbox={fillcolor={rgb %.1f %.1f %.1f}}",
                                    width, position, listFont, size, back.r, back.g, back.b);
            }
            // Table columns and rows count from 1 and the headings hold row 1, so colour 0 lands
            // in row 2.
            table = pdf->add_table_cell(table, c + 1, k + 2, text, options);
        }
    }
    // The bar for filling the cells is removed before the table is laid out.
    progress.reset();

    CPdfTableInfo info;
    info.caption = part.GetCaption(!design->IsStar());
    info.orientation = font.m_orientation;
    info.rowCount = rows;
    info.bookmarkText = info.caption;
    // One and a half top margins, held between 11 and 31: a margin of 10 gives 15, 4 gives 11 and
    // 30 gives 31.
    const int n = std::clamp(data->marginTop * 3 / 2, 11, 31);
    info.pictureSize = CSize(n, n);
    std::unique_ptr<CImage> bead;
    // The swatch beside the caption is optional: if it can't be rendered, the table is written
    // without it.
    if (RenderTopColorBead(*colorList, part.m_palette, CSize(n, n), static_cast<BYTE>(FirstShownEffect(part)), bead))
        if (const std::unique_ptr<CSafeBitmap> bitmap = bead->CreateSafeBitmap())
            info.picture = LoadPicture(*bitmap);
    if (!FitTable(table, info))
        return false;
    // Deleted only after FitTable is done with it, since the handle is no longer valid afterwards.
    pdf->delete_table(table, "");
    return true;
}

// Writes the wires as a table of four equal columns with the same steps as the colour list:
// headings in row 1, then the cells, then FitTable.
bool CPdfExport::WriteWireList(const CPdfFont& font) {
    const int listFont = LoadFace(font.m_face);
    if (listFont == -1)
        return false;
    const int size = font.m_size;
    int table = -1;
    constexpr UINT kHeads[] = {IDS_WIRE_COLOR, IDS_WIRE_NAME, IDS_WIRE_THICKNESS, IDS_WIRE_LENGTH};
    for (int c = 0; c < 4; ++c)
        table = pdf->add_table_cell(
            table, c + 1, 1, Str(kHeads[c]),
            PdfFormat("fittextline={position=center font=%d fontsize=%d} colspan=%d", listFont, size, 1));
    const std::vector<CWireItem>& wires = design->m_wires.m_items;
    auto progress = MakeCaptionedProgressBar(0, Str(IDS_PDF_EXPORT));
    for (size_t j = 0; j < wires.size(); ++j) {
        const CWireItem& wire = wires[j];
        if (progress)
            progress->SetPos(static_cast<int>(j));
        const int row = static_cast<int>(j) + 2;
        // One format serves the whole row: the first cell is filled with the wire's colour and the
        // other three with white. Four times 25% makes up the full width.
        const char* cell = "colwidth=%d%% fittextline={font=%d fontsize=%d} matchbox={fillcolor={rgb %.1f %.1f %.1f}}";
        const Rgb color = ToRgb(wire.m_color);
        table = pdf->add_table_cell(table, 1, row, "", PdfFormat(cell, 25, listFont, size, color.r, color.g, color.b));
        const CString texts[] = {wire.m_name, PdfFormat("%.2f", static_cast<double>(wire.m_thickness)),
                                 PdfFormat("%.2f", wire.m_length)};
        for (int c = 0; c < 3; ++c)
            table =
                pdf->add_table_cell(table, c + 2, row, texts[c], PdfFormat(cell, 25, listFont, size, 1.0, 1.0, 1.0));
    }
    progress.reset();
    CPdfTableInfo info;
    info.caption = CWire::GetTitle();
    info.orientation = font.m_orientation;
    info.rowCount = static_cast<int>(wires.size());
    info.bookmarkText = info.caption;
    if (!FitTable(table, info))
        return false;
    pdf->delete_table(table, "");
    return true;
}

// Writes the author's data, the facts about the design and the description below one another,
// continuing on further pages when the description is long. All three share one font, and the
// description takes the room left under the lists.
bool CPdfExport::WriteProperties(const CPdfFont& font) {
    const int s = font.m_size;
    const bool turned = font.m_orientation != 0;
    // A turned page is opened with its sides exchanged, and all positions below are reckoned on
    // these exchanged sides.
    const double w = turned ? GetPageHeight() : GetPageWidth();
    const double h = turned ? GetPageWidth() : GetPageHeight();
    pdf->begin_page_ext(w, h, "");
    SetFillColor(font.m_color);
    const int face = LoadFace(font.m_face);
    if (face == -1)
        return false;
    pdf->setfont(face, s);

    const CPatternAttr& attr = design->m_attr;
    std::vector<std::pair<CString, CString>> lines = {{Str(IDS_DESIGN_AUTHOR), attr.m_author},
                                                      {Str(IDS_DESIGN_COMPANY), attr.m_company},
                                                      {Str(IDS_DESIGN_COPYRIGHT), attr.m_copyright},
                                                      {Str(IDS_DESIGN_EMAIL), attr.m_email},
                                                      {Str(IDS_DESIGN_WEBSITE), attr.m_webSite}};
    std::vector<std::pair<CString, CString>> info;
    // Both ways of getting the facts need the first part's palette, so a design without parts
    // shows only the author's data.
    if (const PdfDesignInfoSource& source = DesignInfoSource().Get(); source && design->GetPartCount() > 0) {
        source(*design, design->GetPart(0).m_palette, info);
    } else if (design->GetPartCount() > 0) {
        // The same facts the attributes page shows.
        std::vector<CDesignInfoItem> items;
        BuildDesignInfoList(*design, design->GetPart(0).m_palette, items, true, CString(), 0);
        for (const CDesignInfoItem& item : items)
            info.emplace_back(item.m_caption, item.m_value);
    }
    // Both lists are measured together so that their values line up in one column.
    double maxWidth = 0;
    for (const auto* list : {&lines, &info})
        for (const auto& [caption, value] : *list)
            maxWidth = std::max(maxWidth, pdf->stringwidth(caption, face, s));
    const int x0 = data->marginLeft;
    // The values start one font size after the widest caption, which leaves room for the colon:
    // margin 40, size 12 and width 83.6 give 135.
    const int x1 = data->marginLeft + s + static_cast<int>(maxWidth);
    // PDF heights count from the bottom of the page, so y falls as lines are added. Height 842,
    // top band 50 and size 12 start at 756.
    int y = static_cast<int>(h) - (GetTopBand() + 3 * s);
    for (const auto& [caption, value] : lines) {
        pdf->show_xy(caption + ":", x0, y);
        pdf->show_xy(value, x1, y);
        y -= s;
    }
    y -= 2 * s;
    for (const auto& [caption, value] : info) {
        pdf->show_xy(caption + ":", x0, y);
        pdf->show_xy(value, x1, y);
        y -= s;
    }

    // The face goes in brackets: names such as "Times New Roman" hold blanks.
    const Rgb color = ToRgb(font.m_color);
    // The description becomes a text flow, which remembers how far it was placed; that is what
    // lets the loop below go on where the last page stopped.
    const int flow = pdf->add_textflow(
        -1, attr.m_comments,
        PdfFormat("fontname={%s} fontsize=%d encoding=%s alignment=justify fillcolor={rgb %.2f %.2f %.2f}",
                  platform::pdf::EscapePdfString(font.m_face).c_str(), s, DefaultEncoding().c_str(), color.r, color.g,
                  color.b));
    if (flow < 0)
        return false;
    y -= s;
    const double right = static_cast<int>(w - data->marginRight);
    const CString fitOptions = "verticalalign=justify linespreadlimit=120%";
    CString answer = pdf->fit_textflow(flow, data->marginLeft, GetBottomBand(), right, y, fitOptions);
    WriteSectionTitle(Str(IDS_DESIGN_PROPERTIES), true, font.m_orientation, -1);
    // A description longer than the first page goes on over pages of their own.
    while (answer == "_boxfull" || answer == "_nextpage") {
        // The full page is put aside before the next one begins. Continuation pages have no lists,
        // so their text box reaches up to the top band.
        SuspendPage(turned ? 1 : 0);
        pdf->begin_page_ext(w, h, "");
        answer = pdf->fit_textflow(flow, data->marginLeft, GetBottomBand(), right, h - GetTopBand(), fitOptions);
        WriteSectionTitle(Str(IDS_DESIGN_PROPERTIES), false, font.m_orientation, -1);
    }
    // Released before the answer is judged, so the failure path frees it too. Only "_stop" means
    // that the whole text was placed.
    pdf->delete_textflow(flow);
    if (answer != "_stop")
        return false;
    SuspendPage(turned ? 1 : 0);
    return true;
}

// Writes one page for each colour the part uses, showing just that colour's beads. `pageCounter`
// belongs to the caller and runs on from its earlier value, so one progress bar can span several
// parts.
bool CPdfExport::WriteColorMapPart(const CDesignPart& part, int partIndex, const CPdfFont& font,
                                   ICaptionedProgressBar* progress, int& pageCounter) {
    try {
        // One copy for all the part's pages: each page only shows or hides beads on it.
        CPattern working(*design);
        // The picture behind the beads is taken out of the copy only; the design keeps its own.
        working.m_pictureBehind = 0;
        if (working.m_pictureBehindHidden == 1)
            working.m_pictureBehindHidden = 0;
        const CColorSet& palette = part.m_palette;
        for (int i = 0; i < palette.GetColorCount(); ++i) {
            const CPaletteColor& color = *palette.GetColor(i);
            // Unused colours get no page and do not move the counter.
            if (color.m_count == 0)
                continue;
            ++pageCounter;
            if (progress)
                progress->SetPos(pageCounter);
            // Each page shows the beads of its own colour, also when another colour shares its index value.
            WriteColorMapPage(working, partIndex, i, color, font);
        }
        return true;
    } catch (...) {
        // An exception ends here and becomes this method's return value.
        return KeepFailure();
    }
}

// Sets which beads are visible in the working copy for one palette position, then draws it as a
// preview page titled with the part, the colour's code and its bead count.
bool CPdfExport::WriteColorMapPage(CPattern& working, int partIndex, int position, const CPaletteColor& color,
                                   const CPdfFont& font) {
    const CString caption = design->GetPart(partIndex).GetCaption(!design->IsStar());
    const CString title =
        PdfFormat(Str(IDS_PDF_COLOR_CAPTION).c_str(), caption.c_str(), color.m_mfgCode.c_str(), color.m_count);
    // A bead shows on the page when it was shown in the design and has the page's colour.
    for (int i = 0; i < working.GetPartCount(); ++i) {
        // The flags are read from the design, because the working copy still holds those of the
        // page before. Both must have the same parts, beads and sub-cells in the same order, since
        // one index serves both.
        const CBeadCells& beads = design->GetPart(i).m_beads;
        CBeadCells& shown = working.GetPart(i).m_beads;
        for (size_t b = 0; b < shown.size(); ++b)
            for (size_t k = 0; k < shown[b].m_subCells.size(); ++k) {
                const CBeadSubCell& sub = beads[b].m_subCells[k];
                // For position 3, a sub-cell of this part with index 3 gets its design flag back,
                // so a hidden one stays hidden; all others are switched off, including those of
                // other parts.
                shown[b].m_subCells[k].m_shown =
                    i == partIndex && sub.m_colorIndex == position ? sub.m_shown : static_cast<BYTE>(0);
            }
    }
    if (WriteDesignPreviewPage(working, title, font, false, 128))
        return true;
    // The message appears only when a text was left: an oversized picture sets one, while a
    // picture that fails to load sets none in WriteDesignPreviewPage.
    if (!errorText.empty())
        MessageBox(nullptr, errorText, Str(IDS_PDF_EXPORT_ERROR), MB_OK | MB_ICONERROR);
    return false;
}
