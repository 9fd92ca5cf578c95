// The word chart of a double star in the PDF document: square after square, every row as groups of counted
// colour labels with brackets and skips, optionally after a picture of the square.

#include "output/PdfExport.h"

#include "output/DoubleStarChart.h"
#include "output/PdfText.h"
#include "output/PdfWordChart.h"
#include "output/WordChartTexts.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "design/WordChartRows.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/TextMeasuring.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/pdf/PdfOptions.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <utility>

namespace pdf_double_star_chart {

CString Text(UINT id) {
    return platform::LoadResourceString(id);
}

// Writes pieces of one row into the chart's text flow: the first piece of a paragraph carries the indent, and a
// piece without a colour of its own takes the current one.
class CChartFlowWriter {
public:
    // The flow handle is held by reference: every Add stores the handle it gets back in the
    // caller's variable, so that variable must outlive the writer.
    CChartFlowWriter(CPdfLibCalls& pdf, int& flow, int indent) : m_pdf(pdf), m_flow(flow), m_indent(indent) {}

    // Puts together the options of one piece in a fixed order: the caller's options, then the
    // paragraph indent if one is due, then the current colour if the options name none. Returns
    // false when the library gives back -1.
    bool Add(const CString& text, const CString& options) {
        // The exchange empties m_lead while reading it, so a lead goes before one piece only.
        const CString lead = std::exchange(m_lead, CString());
        CString o = options;
        // m_first starts as false, so a piece added before StartParagraph gets no indent.
        if (m_first) {
            o += PdfFormat(" leftindent=%d", m_indent);
            m_first = false;
        }
        // Options that already hold a fill colour win over the current one. That is how a label in
        // its own bead colour keeps it inside a coloured bracket. RGB(192, 0, 0) is written as
        // "0.75 0.00 0.00".
        if (o.find("fillcolor") == CString::npos)
            o += PdfFormat(" fillcolor={rgb %.2f %.2f %.2f}", GetRValue(m_color) / 255.0, GetGValue(m_color) / 255.0,
                           GetBValue(m_color) / 255.0);
        // A handle of -1 starts a new text flow, any other handle is extended.
        m_flow = m_pdf.add_textflow(m_flow, lead + text, o);
        return m_flow != -1;
    }
    void StartParagraph() { m_first = true; }
    // Text the next piece starts with.
    void Lead(const CString& text) { m_lead = text; }
    // The colour stays in force for all following pieces without a colour of their own until
    // ResetColour is called, so the two calls must come in pairs.
    void SetBracketColour() { m_color = RGB(192, 0, 0); }
    void ResetColour() { m_color = RGB(0, 0, 0); }

private:
    CPdfLibCalls& m_pdf;
    int& m_flow;
    int m_indent;
    bool m_first = false;
    COLORREF m_color = RGB(0, 0, 0);
    CString m_lead;
};

// Cuts out every occurrence of exactly this spelling, with its leading blank; other colours stay.
// Without it Add would find a fill colour in the chart font's options and the bracket colour would
// never show.
CString RemoveBlackFillColour(CString options) {
    const CString black = " fillcolor={rgb 0 0 0}";
    // The search starts again at the front after each cut, because the cut moves the rest of the
    // text.
    for (size_t at = options.find(black); at != CString::npos; at = options.find(black))
        options.erase(at, black.size());
    return options;
}

// What the rows of one square are written with.
struct CDoubleStarText {
    int font = -1;
    // Loaded only when colorCoding is 0; otherwise it stays -1.
    int symbolFont = -1;
    int size = 0;
    CString body;     // the word-chart font without a colour
    CString numbered; // the same, starting at the left edge
    // The user's text for removed beads, or the resource text when the user gave none.
    CString skip;
    // Borrowed from part 0 of the design, not owned.
    const CColorSet* palette = nullptr;
};

// A colour's name and the options its pieces are written with.
struct CChartColourLabel {
    CChartColorName name;
    CString options;     // the name's
    CString markOptions; // its quotes', in the text font
};

// Looks the index up in the palette and builds two option strings, one for the name and one for
// its quotes. Without a palette or a colour for the index the label reads "?" and names no fill
// colour, so the writer's current colour applies.
CChartColourLabel FormatChartColourLabel(const CPdfData& data, const CDoubleStarText& state, int colorIndex) {
    const CPaletteColor* color = state.palette != nullptr ? state.palette->GetColor(colorIndex) : nullptr;
    CChartColourLabel label;
    if (color == nullptr)
        label.name.m_text = "?";
    else
        label.name = NameChartColor(*color, data.colorCoding);
    const auto options = [&](int font) {
        // Only symbol style 2 writes a label in the colour of its bead. In the other styles the
        // options carry no fill colour and leave the choice to the writer.
        if (data.GetSymbolStyle() == 2 && color != nullptr)
            return PdfFormat("font=%d fontsize=%d fillcolor={rgb %.2f %.2f %.2f}", font, state.size,
                             color->m_color.GetRed() / 255.0, color->m_color.GetGreen() / 255.0,
                             color->m_color.GetBlue() / 255.0);
        return PdfFormat("font=%d fontsize=%d", font, state.size);
    };
    // A symbol needs the symbol font, but its quotes are ordinary characters and stay in the text
    // font.
    label.options = options(label.name.m_inSymbolFont ? state.symbolFont : state.font);
    label.markOptions = options(state.font);
    return label;
}

// The label after `lead` (a blank or nothing), its quotes round it where it has some.
void AddLabel(CChartFlowWriter& writer, const CString& lead, const CChartColourLabel& label) {
    // The lead belongs in front of whatever is written first: the opening quote if there is one,
    // else the name.
    if (!label.name.m_open.empty()) {
        writer.Add(lead + label.name.m_open, label.markOptions);
        writer.Add(label.name.m_text, label.options);
    } else {
        writer.Add(lead + label.name.m_text, label.options);
    }
    if (!label.name.m_close.empty())
        writer.Add(label.name.m_close, label.markOptions);
}

// The count written before a colour's label. Codes are words of their own: a blank before a count that follows
// another item and after every count, so no two run together. A symbol follows its count directly; one that
// begins with a digit comes in quotes.
CString CountBefore(int count, bool named, bool follows) {
    // For a count of 3 a code gets "3 " at the start of a group and " 3 " after another item; a
    // symbol gets "3".
    if (named)
        return PdfFormat(follows ? " %d " : "%d ", count);
    return PdfFormat("%d", count);
}

void OpenBracket(const CPdfData& data, CChartFlowWriter& writer, const CDoubleStarText& state) {
    // The colour is set before the bracket is written, so "(" has it too. It lasts until the
    // caller has written ")" and resets it.
    if (data.GetSymbolStyle() == 1)
        writer.SetBracketColour();
    writer.Add("(", state.body);
}

// Goes to the library directly instead of through the writer, so the number takes neither the
// pending lead nor the paragraph indent. It names black itself because the numbered options had
// theirs removed. Row 3 gives " 3".
void WriteRowNumber(CPdfLibCalls& pdf, int& flow, int number, const CDoubleStarText& state) {
    flow = pdf.add_textflow(flow, PdfFormat("%2d", number), state.numbered + " fillcolor={rgb 0 0 0}");
}

// A row other than the last: two halves for the first row, four quarters for the others.
void WriteDoubleStarRow(CPdfLibCalls& pdf, int& flow, const CPdfData& data, const CDoubleStarText& state, int row,
                        const std::vector<int>& colors) {
    CChartFlowWriter writer(pdf, flow, data.colorIndent);
    WriteRowNumber(pdf, flow, row + 1, state);
    // A blank keeps the number apart from the first group: "2(4A)" would read as a count.
    writer.Lead(" ");
    const bool named = data.colorCoding != 0;
    const int segments = row == 0 ? 2 : 4;
    for (int s = 0; s < segments; ++s) {
        std::vector<int> segment;
        // The first row tries the half and falls back on the quarter with the same number when no
        // half can be taken.
        const bool taken = row == 0 ? TakeHalf(colors, s, segment) || TakeQuarter(colors, s, segment)
                                    : TakeQuarter(colors, s, segment);
        // A segment that cannot be taken writes nothing, not even a line end, and the lead waits
        // for the next one.
        if (!taken)
            continue;
        // Each segment is a paragraph of its own, so its first piece must bring the indent again.
        writer.StartParagraph();
        const std::vector<CChartGroup> groups = GroupRowSegment(segment);
        for (size_t g = 0; g < groups.size(); ++g) {
            // The comma is written after a group and this blank before the next, so groups are
            // parted by ", " and the last one ends bare.
            if (g > 0)
                writer.Add(" ", state.body);
            const CChartGroup& group = groups[g];
            for (size_t i = 0; i < group.size(); ++i) {
                const CChartItem& item = group[i];
                if (item.m_opens)
                    OpenBracket(data, writer, state);
                // A negative index is a skip. One skip is written as the bare skip text, three as
                // "3" followed directly by that text.
                if (item.m_count == 1 && item.m_colorIndex < 0) {
                    writer.Add(state.skip, state.body);
                } else if (item.m_count == 1) {
                    // A single bead has no count in front, so the blank that keeps a code apart
                    // from its neighbour comes from the label's lead.
                    AddLabel(writer, named ? " " : "", FormatChartColourLabel(data, state, item.m_colorIndex));
                } else if (item.m_count >= 2 && item.m_colorIndex < 0) {
                    writer.Add(PdfFormat("%d%s", item.m_count, state.skip.c_str()), state.body);
                } else if (item.m_count >= 2) {
                    writer.Add(CountBefore(item.m_count, named, i > 0), state.body);
                    AddLabel(writer, "", FormatChartColourLabel(data, state, item.m_colorIndex));
                }
                // The reset comes after the bracket, so ")" has the same colour as "(".
                if (item.m_closes) {
                    writer.Add(")", state.body);
                    writer.ResetColour();
                }
            }
            if (g + 1 < groups.size())
                writer.Add(",", state.body);
        }
        writer.Add("\n", state.body);
    }
}

// The last row, side by side: skips round the corners, the colours of the sides between them.
void WriteDoubleStarLastRow(CPdfLibCalls& pdf, int& flow, const CPdfData& data, const CDoubleStarText& state, int rings,
                            const std::vector<int>& colors) {
    CChartFlowWriter writer(pdf, flow, data.colorIndent);
    WriteRowNumber(pdf, flow, rings, state);
    writer.Lead(" ");
    const bool named = data.colorCoding != 0;
    // The four sides share one row number, and each becomes a paragraph.
    for (int side = 0; side < 4; ++side) {
        writer.StartParagraph();
        const std::vector<CChartGroup> groups = GroupLastRowSide(colors, rings, side);
        // As the first piece of the side it takes the indent, and on the first side the lead as
        // well.
        writer.Add(". ", state.body);
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g > 0)
                writer.Add(" ", state.body);
            const CChartGroup& group = groups[g];
            for (size_t i = 0; i < group.size(); ++i) {
                const CChartItem& item = group[i];
                if (item.m_opens)
                    OpenBracket(data, writer, state);
                if (item.m_count >= 2 && item.m_colorIndex == CChartItem::kSkip) {
                    // A skip that closes a bracket it did not open follows other items and needs a
                    // blank. One that both opens and closes stands alone in its bracket and gets
                    // none.
                    const CString blank = item.m_closes && !item.m_opens ? " " : "";
                    writer.Add(blank + PdfFormat("%d%s", item.m_count, state.skip.c_str()), state.body);
                } else if (item.m_count >= 2 && item.m_colorIndex >= 0) {
                    writer.Add(CountBefore(item.m_count, named, i > 0), state.body);
                    AddLabel(writer, "", FormatChartColourLabel(data, state, item.m_colorIndex));
                } else if (item.m_count == 1 && item.m_colorIndex == CChartItem::kSkip) {
                    writer.Add(" " + state.skip, state.body);
                } else if (item.m_count == 1 && item.m_colorIndex == CChartItem::kSkipToEnd) {
                    // A skip to the end has no count; its resource text stands in place of the
                    // skip text.
                    writer.Add(" " + Text(IDS_SKIP_TO_LINE_END), state.body);
                } else if (item.m_count == 1) {
                    // A symbol gets a blank too when its group begins with a skip, so it does not
                    // stick to the skip text.
                    const bool blank = group.front().m_colorIndex == CChartItem::kSkip || named;
                    AddLabel(writer, blank ? " " : "", FormatChartColourLabel(data, state, item.m_colorIndex));
                }
                if (item.m_closes) {
                    writer.Add(side == 1 || side == 3 ? ")," : ")", state.body);
                    writer.ResetColour();
                }
            }
            if (!(side == 3 && g == 0))
                writer.Add(",", state.body);
        }
        writer.Add("\n", state.body);
    }
}

} // namespace pdf_double_star_chart

CString CPdfExport::GetDoubleStarRayCaption(int ray) const {
    // Rays count from 0 in the code and from 1 in the caption. The fixed words are kept as UTF-8
    // and converted to CP1251 before they are joined with the resource text.
    return PdfFormat("%s %d %s", platform::Utf8ToCp1251("словесное описание для квадрата").c_str(), ray + 1,
                     pdf_double_star_chart::Text(data->wordChartOrder == 0 ? IDS_WORDCHART_CLOCKWISE
                                                                           : IDS_WORDCHART_COUNTERCLOCKWISE)
                         .c_str());
}

// Writes one chart for each flagged ray and stops at the first that fails. A design that is no
// double star gives false; a double star with no ray flagged writes nothing and gives true.
bool CPdfExport::WriteDoubleStarChart(int columns) {
    int rays = 0;
    if (!design->IsDoubleStar(&rays))
        return false;
    const CStarRecord& record = design->m_starRecord;
    std::vector<int> chosen;
    // A ray beyond the end of the flag list counts as not chosen.
    for (int k = 0; k < rays; ++k)
        if (static_cast<size_t>(k) < record.m_rayFlags.size() && record.m_rayFlags[static_cast<size_t>(k)] != 0)
            chosen.push_back(k);
    // The stored code is forced into 0 to 4, where 0 means no picture; with no ray chosen it is 0
    // too, so no piece is made for nothing.
    const int pictureMode = chosen.empty() ? 0 : std::clamp<int>(record.m_pictureSizeCode, 0, 4);
    // One piece serves all rays: it is made once and filled anew with each ray.
    CPattern piece;
    if (pictureMode != 0) {
        if (!design->MakeDoubleStarPiece(piece, record.m_orientation))
            return false;
    } else {
        piece.EnsurePart();
    }
    std::unique_ptr<ICaptionedProgressBar> progress;
    if (chosen.size() > 1)
        progress = MakeCaptionedProgressBar(static_cast<int>(chosen.size()), pdf_double_star_chart::Text(780));
    int step = 0;
    for (int k : chosen) {
        // The bar exists only for two or more rays.
        if (progress)
            progress->SetPos(++step);
        CWordChartPicture picture;
        picture.m_mode = pictureMode;
        if (pictureMode != 0) {
            if (!design->ExtractDoubleStarRay(piece, k))
                return false;
            // The piece gets its symbol mode, star record and contour after the ray is extracted
            // and before the picture is made from it.
            piece.m_symbolMode = record.m_colorSymbols ? 2 : 0;
            piece.m_starRecord = record;
            piece.ShowContour(true);
            if (!MakeDesignPicture(piece, picture, record.m_resolution))
                return false;
        }
        if (!WriteDoubleStarRayChart(piece, picture, k, columns))
            return false;
    }
    return true;
}

// Prepares the fonts and options once, lets the row writers append all rows to one text flow, and
// then places that flow on pages under the ray's caption.
bool CPdfExport::WriteDoubleStarRayChart(CPattern& piece, const CWordChartPicture& picture, int ray, int columns) {
    (void)piece;
    if (!design->IsDoubleStar() || design->m_ringCount <= 2 || !design->HasParts()) {
        MessageBox(nullptr,
                   platform::Utf8ToCp1251("Только для звезды 2-drop с числом лучей 3 и более\nOnly 2-drop star with "
                                          "rows number 3 and more"),
                   pdf_double_star_chart::Text(IDS_PDF_EXPORT_ERROR), MB_OK | MB_ICONSTOP);
        return false;
    }
    const CPdfFont& font = data->wordChartFont;
    const CDesignPart& part = design->GetPart(0);
    pdf_double_star_chart::CDoubleStarText state;
    state.font = LoadFace(font.m_face);
    if (state.font < 0)
        return false;
    // Symbols are written only when colorCoding is 0, so only then must the symbol font load.
    if (data->colorCoding == 0 && (state.symbolFont = LoadFontAnyEncoding(part.m_symbolSet)) < 0)
        return false;
    if (LoadFace(data->removedBeadsFont.m_face) < 0)
        return false;
    state.size = font.m_size;
    state.palette = &part.m_palette;
    state.skip =
        data->removedBeadsText.empty() ? pdf_double_star_chart::Text(IDS_REMOVED_BEADS) : data->removedBeadsText;
    CString indented, plain;
    // The indented options serve the row numbers and the plain ones everything else. Both lose
    // their black, so that the writer decides the colour.
    MakeLeftTextOptions(font, indented, plain);
    state.body = pdf_double_star_chart::RemoveBlackFillColour(plain);
    state.numbered = pdf_double_star_chart::RemoveBlackFillColour(indented);

    const CStarRayRing rings(design->m_doubleStarCellMap);
    const int count = design->m_ringCount;
    // -1 makes the first row number start the flow.
    int flow = -1;
    for (int i = 0; i < count; ++i) {
        std::vector<int> colors;
        if (!rings.GetCellIndices(i, ray, part.m_beads, colors))
            return false;
        // With 5 rings, rows 0 to 3 are written as 1 to 4 by quarters, and the last is written as
        // 5 by sides.
        if (i + 1 < count)
            pdf_double_star_chart::WriteDoubleStarRow(*pdf, flow, *data, state, i, colors);
        else
            pdf_double_star_chart::WriteDoubleStarLastRow(*pdf, flow, *data, state, count, colors);
        if (flow < 0)
            return false;
    }
    // The flow is placed only when all rows are in it, and a font orientation other than 0 asks
    // for the turned page.
    return PlaceWordChartFlow(flow, columns, GetDoubleStarRayCaption(ray), font.m_orientation != 0, &picture);
}
