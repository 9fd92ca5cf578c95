// The word-chart section of a PDF document: the running text of flat designs, the ring table, the ring, honeycomb
// and bell texts, and the pouring of a text flow into columns and pages.

#include "output/PdfWordChart.h"

#include "output/PdfExport.h"
#include "output/PdfText.h"
#include "output/WordChart.h"
#include "output/WordChartTexts.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/PictureResolution.h"
#include "design/RunGroups.h"
#include "design/WordChartRows.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/Texts.h"
#include "palette/PaletteColor.h"
#include "platform/Resources.h"
#include "platform/pdf/PdfOptions.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Compares the byte itself, so it depends on no locale and takes bytes above 127, which a signed
// char holds as negative values.
bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

namespace {

// The face name is put between braces in option lists, so it has to be escaped before it goes in.
CString Face(const CPdfFont& font) {
    return platform::pdf::EscapePdfString(font.m_face);
}

// The colour parts run from 0 to 1 and are written with two decimals: a red of 192 / 255 becomes
// 0.75.
CString ColorOptions(int font, int size, double r, double g, double b) {
    return PdfFormat("font=%d fontsize=%d fillcolor={rgb %.2f %.2f %.2f}", font, size, r, g, b);
}

// The kind of the working design for the duration of one writer, given back on every path.
class KindGuard {
public:
    // The old kind is saved in the initialiser list, before the body overwrites it. The guard
    // holds a reference, so the design must outlive it.
    KindGuard(CPattern& design, int kind) : m_design(design), m_saved(design.m_kind) { design.m_kind = kind; }
    ~KindGuard() { m_design.m_kind = m_saved; }
    // A copy would put the old kind back a second time, at the end of its own life, so copying is
    // ruled out.
    KindGuard(const KindGuard&) = delete;
    KindGuard& operator=(const KindGuard&) = delete;

private:
    CPattern& m_design;
    int m_saved;
};

} // namespace

int CWordChartPicture::GetPercent() const {
    return PictureSizeCodeToPercent(m_mode);
}

// A bitmap in memory is enough by itself. A path counts only while its file exists, so a chart
// whose picture file is gone is laid out as one without a picture.
bool CWordChartPicture::HasPicture() const {
    return m_bitmap != nullptr || (!m_path.empty() && FileExists(m_path));
}

// Writes in the adder's current colour, turning its 0 to 255 parts into 0 to 1. The handle is
// stored even when it is negative, so the caller has to stop on false: a further call with -1
// would begin a new flow.
bool CFlowTextAdder::Add(const CString& text) {
    m_flow =
        m_pdf.add_textflow(m_flow, text,
                           PdfFormat("%s fillcolor={rgb %.2f %.2f %.2f}", m_options.c_str(), GetRValue(m_color) / 255.0,
                                     GetGValue(m_color) / 255.0, GetBValue(m_color) / 255.0));
    return m_flow >= 0;
}

// Options stay in force within a text flow until others replace them. So the body sets underline
// and alignment again explicitly, or the text would go on underlined and centred after a heading.
// With charref on, character references in the text are turned into their characters.
void MakeClassicTextOptions(const CPdfFont& font, CString& title, CString& body) {
    const CString encoding = CPdfExport::DefaultEncoding();
    title = PdfFormat("fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0.7} charref underline=true "
                      "alignment=center",
                      Face(font).c_str(), font.m_size, encoding.c_str());
    body = PdfFormat("fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0} charref underline=false "
                     "alignment=justify",
                     Face(font).c_str(), font.m_size, encoding.c_str());
}

// The indented form is built from the plain one, so both stay the same except for the explicit
// indent of 0.
void MakeLeftTextOptions(const CPdfFont& font, CString& indented, CString& plain) {
    plain = PdfFormat("fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0} charref underline=false "
                      "alignment=left",
                      Face(font).c_str(), font.m_size, CPdfExport::DefaultEncoding().c_str());
    indented = "leftindent=0 " + plain;
}

// WriteRoundRow starts a row with the body options, which set the indent back to 0, and goes on
// with the indented ones. The reset is needed because the previous row left its own indent in
// force in the same flow.
void MakeRoundTextOptions(const CPdfFont& font, int indent, CString& title, CString& body, CString& indented) {
    const CString face = Face(font), encoding = CPdfExport::DefaultEncoding();
    title = PdfFormat("fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0.7} charref underline=true "
                      "alignment=center",
                      face.c_str(), font.m_size, encoding.c_str());
    body = PdfFormat("leftindent=0 fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0} charref "
                     "underline=false alignment=left",
                     face.c_str(), font.m_size, encoding.c_str());
    indented = PdfFormat("leftindent=%d fontname={%s} fontsize=%d encoding=%s fillcolor={rgb 0 0 0} charref "
                         "underline=false alignment=left",
                         indent, face.c_str(), font.m_size, encoding.c_str());
}

// Joins neighbours that agree in both colour and flag. Colour 3 with counts 1 and 2 and flag 0,
// followed by colour 3 with count 1 and flag 1, becomes a run of 3 and a run of 1. Equal runs that
// do not touch stay apart, since their order is the order of the beads.
void CompressBeadRuns(std::vector<CPodBeadItem>& items) {
    std::vector<CPodBeadItem> out;
    for (const CPodBeadItem& item : items) {
        if (!out.empty() && out.back().colorIndex == item.colorIndex && out.back().flag == item.flag)
            out.back().count += item.count;
        else
            out.push_back(item);
    }
    items = std::move(out);
}

// Joins two neighbouring groups of one run each by dropping the closing mark of the first and the
// opening mark of the second. Four such groups [A][B][C][D] become [A B][C D], and three become [A
// B][C]. Groups that already hold several runs are left alone. Writing the bound as i + 1 keeps an
// empty list from wrapping below zero.
void MergeBracketGroups(std::vector<CCellRun>& runs) {
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        CCellRun& a = runs[i];
        CCellRun& b = runs[i + 1];
        if (a.m_first && a.m_second && b.m_first && b.m_second) {
            a.m_second = 0;
            b.m_first = 0;
            ++i; // the pair is one group now; the run after it starts afresh
        }
    }
}

CString CPdfExport::GetWordChartTitle() const {
    return BuildWordChartTitle(*design, *data, isRound);
}

// Adds one row to the flow in one of three ways: codes in the symbol font, codes in their own ink,
// or plain text with the codes in their own options. The first falls through to the others when no
// symbol font loads or the text cannot be split. The second calls this method again with colours
// off when not even the first run can be read, which ends after one step. False means that the
// library refused a piece, and flow is then negative.
bool CPdfExport::WriteClassicRowText(const CDesignPart& part, bool colors, const CString& text, int& flow,
                                     const CString& bodyOptions, const CString& codeOptions) {
    const CColorSet& palette = part.m_palette;
    if (data->colorCoding == 0) {
        // Two ways of loading are tried, and failing both is no error here: the row is then
        // written by the text branches below.
        int symbolFont = LoadFontAnyEncoding(part.m_symbolSet);
        if (symbolFont < 0)
            symbolFont = LoadFont(part.m_symbolSet);
        std::vector<CPdfTextSegment> segments;
        if (symbolFont >= 0 && SplitColorCodes(text, palette, bodyOptions.c_str(),
                                               PdfFormat("font=%d", symbolFont).c_str(), colors, segments)) {
            for (const CPdfTextSegment& segment : segments) {
                if (segment.m_text.empty())
                    continue;
                flow = pdf->add_textflow(flow, segment.m_text, segment.m_options);
                if (flow < 0)
                    return false;
            }
            return true;
        }
    }
    if (colors) {
        // Runs as the coloured run line writes them: count "(" <fillcolor={rgb r g b}> code <...> ")".
        size_t at = 0;
        // Takes the line apart run by run, each ending at the next closing bracket. A piece that
        // does not have the expected form ends the loop, and at then still points behind the last
        // run written.
        while (at < text.size()) {
            const size_t close = text.find(')', at);
            if (close == CString::npos)
                break;
            const CString piece = text.substr(at, close + 1 - at);
            const size_t open = piece.find('('), rgb = piece.find("rgb"), brace = piece.find('}');
            if (open == CString::npos || rgb == CString::npos || brace == CString::npos || brace < rgb)
                break;
            // Skips the brace and the angle bracket after it. In 3(<fillcolor={rgb 1 0 0}>A1<...>)
            // the brace is at 23, so the code starts at 25 and ends before the bracket at 27,
            // which gives A1. The sscanf below reads what lies between rgb and the brace, here 1 0
            // 0.
            const size_t codeStart = brace + 2, codeEnd = piece.find('<', codeStart);
            float r = 0, g = 0, b = 0;
            if (codeStart > piece.size() || codeEnd == CString::npos ||
                std::sscanf(piece.substr(rgb + 3, brace - rgb - 3).c_str(), "%f %f %f", &r, &g, &b) != 3)
                break;
            // With no number before the bracket atoi gives 0, and the run is written with a count
            // of 1.
            const int count = std::max(1, std::atoi(piece.substr(0, open).c_str()));
            // A flow keeps the options of its last piece: the row's first run goes back to the body text, or the
            // row would go on underlined and centred like the header above it.
            const std::pair<CString, CString> parts[] = {
                {PdfFormat("%d(", count), at == 0 ? bodyOptions : CString("fillcolor={rgb 0 0 0}")},
                {piece.substr(codeStart, codeEnd - codeStart), PdfFormat("fillcolor={rgb %f %f %f}", r, g, b)},
                {") ", "fillcolor={rgb 0 0 0}"}};
            for (const auto& [piecePart, options] : parts) {
                flow = pdf->add_textflow(flow, piecePart, options);
                if (flow < 0)
                    return false;
            }
            at = close + 1;
        }
        // What follows the last run (the row's line breaks) goes on in black, or the next header joins this row.
        if (at == 0)
            return WriteClassicRowText(part, false, text, flow, bodyOptions, codeOptions);
        const size_t rest = text.find_first_of('\n', at);
        if (rest != CString::npos) {
            flow = pdf->add_textflow(flow, text.substr(rest), "fillcolor={rgb 0 0 0}");
            if (flow < 0)
                return false;
        }
        return true;
    }
    // Switches between text up to an opening bracket, in the body options, and the code up to the
    // closing one, in the code options. A negative position means that no further bracket was
    // found.
    int from = 0;
    while (from >= 0 && static_cast<size_t>(from) < text.size()) {
        CString piece;
        const int afterOpen = TakeTextToOpenBracket(text, from, piece);
        if (afterOpen < 0) {
            // The tail after the last code (the row's line breaks) is written too.
            piece = text.substr(static_cast<size_t>(from));
        }
        flow = pdf->add_textflow(flow, piece, bodyOptions);
        if (flow < 0)
            return false;
        if (afterOpen < 0)
            break;
        const int close = TakeTextToCloseBracket(text, afterOpen, piece);
        if (close < 0)
            break;
        flow = pdf->add_textflow(flow, piece, codeOptions);
        if (flow < 0)
            return false;
        from = close;
    }
    return true;
}

// Builds one flow for the whole design, a heading and a text per chart row, and then hands it to
// PlaceWordChartFlow, which pours it into pages and deletes it.
bool CPdfExport::WriteClassicWordChart(const CDesignPart& part, const CPdfFont& font) {
    CString titleOptions, bodyOptions;
    MakeClassicTextOptions(font, titleOptions, bodyOptions);
    const CWordChart chart(*design, CWordChartOptions(*data));
    const int face = LoadFace(font.m_face);
    if (face < 0)
        return false;
    // Sets just font and size. Colour, underline and alignment carry on from the body text before
    // the code.
    const CString codeOptions = PdfFormat("font=%d fontsize=%d", face, font.m_size);
    // A handle of -1 makes the first add_textflow create the flow; later calls append to it.
    int flow = -1;
    bool colors = true;
    int k = 1;
    for (const CWordChartRow& row : chart.GetRows()) {
        flow = pdf->add_textflow(flow, row.GetHeader(), titleOptions);
        if (flow < 0)
            return false;
        // With colour coding 0 the codes are drawn as symbols, so the line is built without inline
        // colour options.
        if (data->colorCoding == 0)
            colors = false;
        CString line;
        // Style 2 lists bead by bead from the second row on; the first row is written in runs in
        // every style.
        if (data->wordChartStyle == 2 && k > 1)
            BuildBeadByBeadLine(part.m_palette, *data, *design, colors, row, line);
        else
            BuildRunLine(part.m_palette, *data, colors, row.m_runs, false, *design, row, line);
        // The first break ends the row, the second leaves an empty line before the next heading.
        line += "\n\n";
        if (!WriteClassicRowText(part, colors, line, flow, bodyOptions, codeOptions))
            return false;
        ++k;
    }
    if (flow < 0)
        return false; // no rows: nothing to place
    return PlaceWordChartFlow(flow, std::max<int>(1, data->wordChartColumns), GetWordChartTitle(),
                              font.m_orientation != 0, nullptr);
}

// Takes the flow over: once the handle has proved valid, it is deleted on every way out, so the
// caller must not use it afterwards. Pages are added until the text is used up, and each page is
// suspended, not ended, when it is filled.
bool CPdfExport::PlaceWordChartFlow(int flow, int columns, const CString& title, bool turned,
                                    const CWordChartPicture* picture) {
    if (flow < 0)
        return false;
    struct FlowGuard {
        CPdfLibCalls& pdf;
        int flow;
        ~FlowGuard() {
            // The guard may run while another exception is on its way, and one leaving a
            // destructor would end the program, so a failing delete is swallowed.
            try {
                pdf.delete_textflow(flow);
            } catch (const CPdfLibException&) {
            }
        }
    } flowGuard{*pdf, flow};
    // A turned page is a page with width and height swapped; all boxes below are worked out from
    // the swapped sizes.
    double pageWidth = GetPageWidth(), pageHeight = GetPageHeight();
    if (turned)
        std::swap(pageWidth, pageHeight);
    const int left = GetLeftMargin(), top = GetTopBand(), bottom = GetBottomBand();
    double boxWidth = pageWidth - left - GetRightMargin(), boxHeight = pageHeight - top - bottom;
    if (turned) {
        // A turned page gives up extra room measured in the page number font: at size 10 the
        // picture box loses 50 in width and 100 in height. The text columns do not use this box.
        boxWidth -= 5 * data->pageNumberFont.m_size;
        boxHeight -= 10 * data->pageNumberFont.m_size;
    }
    const int pageKind = turned ? 1 : 0;
    bool bookmark = data->createBookmarks != 0;
    const bool hasPicture = picture != nullptr && picture->HasPicture();

    // Mode 1 gives the picture a page of its own before the text. That page then carries the
    // section's bookmark, so the flag is cleared and the text pages add no second one.
    if (hasPicture && picture->m_mode == 1) {
        pdf->begin_page_ext(pageWidth, pageHeight, "");
        const int image = LoadWordChartPicture(*picture);
        // The page is already open at this point, so it has to be suspended before leaving. The
        // same holds for the picture on the first text page below.
        if (image < 0) {
            SuspendPage(pageKind);
            return false;
        }
        if (turned)
            pdf->fit_image(image, left, bottom,
                           PdfFormat("boxsize={%d %d} position={center} fitmethod=meet orientate=west",
                                     static_cast<int>(boxWidth), static_cast<int>(boxHeight)));
        else
            pdf->fit_image(image, left, top,
                           PdfFormat("boxsize={%d %d} position={center} fitmethod=meet", static_cast<int>(boxWidth),
                                     static_cast<int>(boxHeight)));
        WriteSectionTitle(title, bookmark, pageKind, -1);
        bookmark = false;
        SuspendPage(pageKind);
    }

    columns = std::max(1, columns);
    // The gaps lie between columns, so there is one fewer of them: a page 595 wide with margins of
    // 40 and two columns 15 apart gives (595 - 80 - 15) / 2 = 250 for each.
    const double columnWidth =
        (pageWidth - data->marginLeft - data->marginRight - (columns - 1) * data->columnGap) / columns;
    bool firstPage = true;
    CString answer;
    do {
        pdf->begin_page_ext(pageWidth, pageHeight, "");
        double llx = data->marginLeft, urx = data->marginLeft + columnWidth;
        const double lly = bottom;
        double ury = pageHeight - top;
        const int percent = hasPicture ? picture->GetPercent() : 0;
        // A picture that shares a page with the text goes on the first text page alone; later
        // pages give their full height to the columns.
        if (firstPage && percent > 0) {
            const int image = LoadWordChartPicture(*picture);
            if (image < 0) {
                SuspendPage(pageKind);
                return false;
            }
            if (turned) {
                pdf->fit_image(image, left, bottom,
                               PdfFormat("boxsize={%d %d} position={center bottom}",
                                         static_cast<int>(boxWidth * percent / 100), static_cast<int>(boxHeight)));
                llx += percent * pageWidth / 100;
            } else {
                const int height = static_cast<int>(boxHeight * percent / 100);
                pdf->fit_image(image, left, boxHeight + (top / 4) * 3 - height,
                               PdfFormat("boxsize={%d %d} position={center bottom} fitmethod=meet",
                                         static_cast<int>(boxWidth), height));
                // The top edge is shared by all columns of this page, so each starts lower. At 30
                // percent of a page 800 high they lose 240.
                ury -= percent * pageHeight / 100;
            }
        }
        // The flow remembers how far it has been placed, so each call goes on where the last one
        // stopped. "_stop" means the text is used up and leaves the remaining columns empty;
        // "_boxfull" or "_nextpage" after the last column opens another page.
        answer = pdf->fit_textflow(flow, llx, lly, urx, ury, "");
        for (int c = 1; c < columns && answer != "_stop"; ++c) {
            llx = urx + data->columnGap;
            urx = llx + columnWidth;
            answer = pdf->fit_textflow(flow, llx, lly, urx, ury, "");
        }
        WriteSectionTitle(title, bookmark, pageKind, -1);
        bookmark = false;
        SuspendPage(pageKind);
        firstPage = false;
    } while (answer == "_boxfull" || answer == "_nextpage");
    return true;
}

// Writes a table with a heading row, then one row per ring: the ring's number in column 1 and one
// cell per side after it. Cell texts are text flows of their own, attached by handle. With
// titleOnly a given title replaces the chart's own in the caption; otherwise it is put before it.
bool CPdfExport::WriteRoundWordChartTable(const CPattern& rings, const CPdfFont& font, const CString& title,
                                          bool titleOnly) {
    if (!rings.HasParts())
        return false;
    const CDesignPart& part = rings.GetPart(0);
    const int textFont = LoadFace(font.m_face);
    if (textFont < 0)
        return false;
    const int size = font.m_size;
    int symbolFont = -1;
    // Only colour coding 0 needs the symbol font. Unlike the classic row text, the table has no
    // fallback and fails when it cannot be loaded.
    if (data->colorCoding == 0 && (symbolFont = LoadFontAnyEncoding(part.m_symbolSet)) < 0)
        return false;
    const int italic = LoadFace(data->removedBeadsFont.m_face);
    if (italic < 0)
        return false;
    CRingRows rows(&rings);
    rows.SetDirection(data->counterClockwise ? 1 : 0);
    const int sides = rows.GetSectorCount(), ringCount = rows.GetRingCount();
    if (sides < 1)
        return false;
    // 90 / (sides - 1) overfills the row and divides by zero for one side; the side columns share the 90 percent.
    const int sidePercent = 90 / sides;
    // As with flows, -1 makes the first cell create the table. This loop fills row 1: k = 0 is the
    // heading of the number column, and side k stands in column k + 1.
    int table = -1;
    for (int k = 0; k <= sides; ++k) {
        const CString text = k == 0 ? Str(IDS_ROW_NUMBER) : PdfFormat("%s %d", Str(IDS_WORDCHART_SIDE).c_str(), k);
        table = pdf->add_table_cell(
            table, k + 1, 1, text,
            PdfFormat("fittextline={position=center font=%d fontsize=%d} colspan=%d", textFont, size, 1));
        if (table < 0)
            return false;
    }
    const CString open = GetOpenBracketText(data->cornerBrackets), close = GetCloseBracketText(data->cornerBrackets);
    const CString removedText = data->removedBeadsText.empty() ? Str(IDS_REMOVED_BEADS) : data->removedBeadsText;
    for (int r = 0; r < ringCount; ++r) {
        std::vector<int> colors;
        if (!rows.GetRingRowColors(r, colors))
            return false;
        // The colours of the whole ring go in as one sequence and come out as groups, of which
        // group k fills the cell of side k + 1.
        CRunGroups groups(2, sides, r + 1);
        for (int v : colors)
            groups.Add(v);
        groups.Finish();
        std::vector<CRunGroup> sideGroups;
        groups.GetGroups(sideGroups);
        int number = pdf->add_textflow(-1, PdfFormat("%d", r + 1), PdfFormat("font=%d fontsize=%d", textFont, size));
        if (number < 0)
            return false;
        // Row 1 holds the headings, so ring r goes to row r + 2: the first ring is labelled 1 and
        // stands in row 2. The label takes 10 percent of the width, and with six sides the others
        // take 15 each, 100 in all.
        table = pdf->add_table_cell(
            table, 1, r + 2, "",
            PdfFormat("colwidth=%d%% marginleft=2 marginright=2 margintop=2 marginbottom=2 textflow=%d", 10, number));
        if (table < 0)
            return false;
        for (int k = 0; k < sides && k < static_cast<int>(sideGroups.size()); ++k) {
            const CRunGroup& group = sideGroups[k];
            int flow = -1;
            for (size_t i = 0; i < group.size(); ++i) {
                const CColorRun& run = group[i];
                // A count left out takes its brackets along. The tail below tests the same flag,
                // so an opening bracket gets its closing one.
                const bool countShown = !(run.count == 1 && data->skipSingleCount);
                const CString black = PdfFormat("font=%d fontsize=%d fillcolor={rgb 0 0 0}", textFont, size);
                if (countShown &&
                    (flow = pdf->add_textflow(flow, PdfFormat("%d%s", run.count, open.c_str()), black)) < 0)
                    return false;
                // Values from 0 up are palette indices and -1 is a removed bead. Any other value
                // fails the whole table, as does an index without a colour.
                if (run.value >= 0) {
                    const CPaletteColor* color = part.m_palette.GetColor(run.value);
                    if (color == nullptr)
                        return false;
                    const CChartColorName name = NameChartColor(*color, data->colorCoding);
                    const bool own = data->symbolStyle != 0;
                    // With symbol style 0 names are black, with any other style they take the
                    // bead's own colour.
                    const auto options = [&](int useFont) {
                        return ColorOptions(useFont, size, own ? color->m_color.GetRed() / 255.0 : 0,
                                            own ? color->m_color.GetGreen() / 255.0 : 0,
                                            own ? color->m_color.GetBlue() / 255.0 : 0);
                    };
                    // Only the name itself may need the symbol font; what stands before and after
                    // it stays in the text font.
                    const std::pair<CString, int> pieces[] = {
                        {name.m_open, textFont}, {name.m_text, name.m_inSymbolFont ? symbolFont : textFont},
                        {name.m_close, textFont}};
                    for (size_t p = 0; p < 3; ++p) {
                        const auto& [text, useFont] = pieces[p];
                        // An empty name still goes in, as it always did; quotes only where there are some.
                        if ((p == 1 || !text.empty()) && (flow = pdf->add_textflow(flow, text, options(useFont))) < 0)
                            return false;
                    }
                } else if (run.value == -1) {
                    if ((flow = pdf->add_textflow(flow, removedText, PdfFormat("font=%d fontsize=%d", italic, size))) <
                        0)
                        return false;
                } else {
                    return false;
                }
                CString tail = countShown ? close : CString();
                // The separator goes between runs, so the last one gets none and three runs have
                // two.
                if (i + 1 < group.size())
                    tail += data->colorSeparator;
                if ((flow = pdf->add_textflow(flow, tail, black)) < 0)
                    return false;
            }
            // A side without runs has no flow, its handle is still -1, so no cell is added for it.
            if (!group.empty()) {
                table = pdf->add_table_cell(table, k + 2, r + 2, "",
                                            PdfFormat("colwidth=%d%% textflow=%d", sidePercent, flow));
                if (table < 0)
                    return false;
            }
        }
    }
    design->UpdateColorCounts(0);
    CPdfTableInfo info;
    info.caption = GetWordChartTitle();
    if (!title.empty())
        info.caption = titleOnly ? title : title + ", " + info.caption;
    info.orientation = font.m_orientation;
    // One more than the rings, for the heading row.
    info.rowCount = ringCount + 1;
    info.bookmarkText = info.caption;
    if (!FitTable(table, info))
        return false;
    pdf->delete_table(table, "");
    return true;
}

// Appends one row to the writer's flow: the label, the runs with their brackets and separators,
// and a line break. The caller prepares the fonts and options once with PrepareRoundRowWriter and
// sets label and runs anew for each row. An unknown colour index or a refused piece gives false.
bool CPdfExport::WriteRoundRow(CRoundRowWriter& writer) {
    writer.m_flow = pdf->add_textflow(writer.m_flow, writer.m_label, writer.m_bodyOptions);
    if (writer.m_flow < 0)
        return false;
    // A blank keeps apart what would read as one: the row number and what follows it (a colour right after it
    // reads as that many beads of the colour), or a count and a digit symbol (one larger number).
    bool afterLabel = !writer.m_label.empty();
    bool endsInDigit = false;
    // Keeps state between calls, so pieces must pass through it once each and in the order they
    // are written. After the label 12 a lead of 4( becomes " 4(", and after a count of 3 the
    // symbol 5 becomes " 5", so that it does not read as 35. An empty piece changes nothing, and
    // the blank due stays pending for the next one.
    auto separated = [&afterLabel, &endsInDigit](CString text) {
        if (!text.empty()) {
            if (afterLabel || (endsInDigit && IsDigitByte(text.front())))
                text.insert(text.begin(), ' ');
            afterLabel = false;
            endsInDigit = IsDigitByte(text.back());
        }
        return text;
    };
    CFlowTextAdder adder(*pdf, writer.m_flow, writer.m_indentedOptions);
    const CString cornerOpen = GetOpenBracketText(data->cornerBrackets);
    const CString cornerClose = GetCloseBracketText(data->cornerBrackets);
    const CString codeOpen = GetOpenBracketText(data->codeBrackets);
    const CString codeClose = GetCloseBracketText(data->codeBrackets);
    const int style = data->GetSymbolStyle();
    const size_t n = writer.m_runs.size();
    for (size_t k = 0; k < n; ++k) {
        const CCellRun& run = writer.m_runs[k];
        // This run opens a bracket group. In style 1 the dark red set here covers the bracket, the
        // count and the name, until the colour goes back to black after this run.
        if (run.m_first) {
            if (style == 1)
                adder.m_color = RGB(192, 0, 0);
            if (!cornerOpen.empty() && !adder.Add(separated(cornerOpen)))
                return false;
        }
        const CPaletteColor* color = nullptr;
        // An index of -1 stands for a removed bead and leaves color null, which the code below
        // relies on. Anything lower, or an index without a palette entry, is an error.
        if (run.m_colorIndex >= 0) {
            color = writer.m_palette != nullptr ? writer.m_palette->GetColor(run.m_colorIndex) : nullptr;
            if (color == nullptr)
                return false;
        } else if (run.m_colorIndex != -1) {
            return false;
        }
        // Leaving out a single count does not drop the code bracket, unlike in the table, where
        // count and brackets go together.
        const CString count = run.m_count == 1 && data->skipSingleCount ? CString() : PdfFormat("%d", run.m_count);
        // Count and bracket are passed on as one piece, so a blank can come before the count but
        // not between the two.
        const CString lead = separated(count + codeOpen);
        if (!lead.empty() && !adder.Add(lead))
            return false;
        CChartColorName name;
        int font = writer.m_font;
        if (color == nullptr) {
            name.m_text = data->removedBeadsText.empty() ? Str(IDS_REMOVED_BEADS) : data->removedBeadsText;
            font = writer.m_removedFont;
        } else {
            name = NameChartColor(*color, data->colorCoding);
            if (name.m_inSymbolFont)
                font = writer.m_symbolFont;
        }
        // Style 2 uses the bead's colour. A removed bead has none, so it takes the adder's current
        // colour, as names do in the other styles.
        const COLORREF ink = style == 2 && color != nullptr ? color->GetColorRef() : adder.m_color;
        const std::pair<CString, int> pieces[] = {
            {name.m_open, writer.m_font}, {name.m_text, font}, {name.m_close, writer.m_font}};
        for (size_t p = 0; p < 3; ++p) {
            const auto& [text, pieceFont] = pieces[p];
            if (p != 1 && text.empty())
                continue;
            // Bypasses the adder because the font changes within the run; the text still goes
            // through separated, so a digit symbol is kept off the count.
            writer.m_flow = pdf->add_textflow(writer.m_flow, separated(text),
                                              ColorOptions(pieceFont, writer.m_fontSize, GetRValue(ink) / 255.0,
                                                           GetGValue(ink) / 255.0, GetBValue(ink) / 255.0));
            if (writer.m_flow < 0)
                return false;
        }
        if (!codeClose.empty() && !adder.Add(separated(codeClose)))
            return false;
        // Back to black before the tail, so closing brackets, separators and the later runs of a
        // group are not red.
        adder.m_color = RGB(0, 0, 0);
        // The closing bracket comes before the separator, which therefore stands outside the
        // group. The last run of the row gets no separator.
        CString tail = run.m_second ? cornerClose : CString();
        if (k + 1 < n)
            tail += data->colorSeparator;
        if (!tail.empty() && !adder.Add(separated(tail)))
            return false;
        if (run.m_second)
            adder.m_color = RGB(0, 0, 0);
    }
    // With extra spacing the second break leaves an empty line between rows. The break needs no
    // blank before it, so it does not pass through separated.
    return adder.Add(data->extraLineSpacing ? "\n\n" : "\n");
}

namespace {

CString WithCaption(CString title, const CString& caption) {
    if (!caption.empty())
        title += " " + caption;
    return title;
}

} // namespace

// Loads the fonts and fills in everything about the writer that stays the same from row to row.
// Label and runs are left to the caller. False means that the design has no parts or that a needed
// font is not available.
bool CPdfExport::PrepareRoundRowWriter(const CWordChartJob& job, CRoundRowWriter& writer) {
    if (job.m_design == nullptr || !job.m_design->HasParts())
        return false;
    const CDesignPart& part = job.m_design->GetPart(0);
    writer.m_font = LoadFace(job.m_font.m_face);
    if (writer.m_font < 0)
        return false;
    // The symbol font is needed for colour coding 0 only; without it no row could be written, so
    // the chart is given up before any text is added.
    if (data->colorCoding == 0 && (writer.m_symbolFont = LoadFontAnyEncoding(part.m_symbolSet)) < 0)
        return false;
    writer.m_removedFont = LoadFace(data->removedBeadsFont.m_face);
    if (writer.m_removedFont < 0)
        return false;
    MakeRoundTextOptions(job.m_font, data->colorIndent, writer.m_titleOptions, writer.m_bodyOptions,
                         writer.m_indentedOptions);
    // Points into the job's design, so that design must outlive the writer and keep its parts
    // while rows are written.
    writer.m_palette = &part.m_palette;
    writer.m_fontSize = job.m_font.m_size;
    return true;
}

// Writes the first ring as a single row and each later ring as one row per side: 10 rings with 6
// sides give up to 1 + 9 * 6 = 55 rows. All rows go into one flow, which is placed at the end
// together with the job's picture.
bool CPdfExport::WriteRingWordChart(const CWordChartJob& job) {
    CRoundRowWriter writer;
    if (!PrepareRoundRowWriter(job, writer))
        return false;
    CRingRows rows(job.m_design);
    rows.SetDirection(data->counterClockwise ? 1 : 0);
    const int ringCount = rows.GetRingCount(), sides = rows.GetSectorCount();
    const CString labelFormat = MakeNumberFormat(ringCount);
    for (int i = 0; i < ringCount; ++i) {
        for (int j = 0; j < (i == 0 ? 1 : sides); ++j) {
            std::vector<int> colors;
            // The first ring's sides are gathered into one list, so equal beads can be counted
            // together across the borders between sides.
            if (i == 0) {
                for (int s = 0; s < sides; ++s)
                    if (!rows.GetRingSectorColors(0, s, colors))
                        return false;
            } else if (!rows.GetRingSectorColors(i, j, colors)) {
                return false;
            }
            if (colors.empty())
                continue;
            // The ring's number stands before its first side only; the other sides get an empty
            // label, which also means no blank is put before their first run.
            writer.m_label = j == 0 ? PdfFormat(labelFormat.c_str(), i + 1) : CString();
            // The writer is used again for each row, so the runs of the row before have to go.
            writer.m_runs.clear();
            BuildCellRuns(i != 0, colors, writer.m_runs);
            if (!WriteRoundRow(writer))
                return false;
        }
    }
    return PlaceWordChartFlow(writer.m_flow, job.m_columns, WithCaption(GetWordChartTitle(), job.m_caption),
                              job.m_font.m_orientation != 0, &job.m_picture);
}

// Writes one half of a bell, one row of text per chart row, then places it as a flow of its own.
// The caller passes the rows of that half, and upper merely chooses the word in the title.
bool CPdfExport::WriteBellWordChart(const CWordChartJob& job, const std::vector<std::vector<int>>& rows, bool upper) {
    CRoundRowWriter writer;
    if (!PrepareRoundRowWriter(job, writer))
        return false;
    const CWordChartRows bellRows(job.m_design, &rows);
    for (int i = 0; i < bellRows.GetRowCount(); ++i) {
        std::vector<int> colors, beads;
        if (!bellRows.GetRow(i, colors, beads))
            return false;
        writer.m_runs.clear();
        // Starts with one run of count 1 per bead, because the border mark belongs to the single
        // bead. CompactCellRuns then shortens the list. The two lists run in parallel: beads[b] is
        // the bead whose colour is colors[b].
        for (size_t b = 0; b < colors.size(); ++b)
            writer.m_runs.emplace_back(colors[b], 1, 0, 0, job.m_design->IsBellBorderBead(beads[b]) ? 1 : 0);
        CompactCellRuns(writer.m_runs);
        writer.m_label = PdfFormat("%d", i + 1);
        if (!WriteRoundRow(writer))
            return false;
    }
    const CString title = PdfFormat("%s, %s, %s", GetWordChartTitle().c_str(),
                                    Str(data->counterClockwise ? IDS_COUNTERCLOCKWISE : IDS_CLOCKWISE).c_str(),
                                    Str(upper ? IDS_WORDCHART_UPPER : IDS_WORDCHART_LOWER).c_str());
    return PlaceWordChartFlow(writer.m_flow, job.m_columns, WithCaption(title, job.m_caption),
                              job.m_font.m_orientation != 0, &job.m_picture);
}

// Picks the writer for the kind of design. Stars, pods and balls have writers of their own; a
// honeycomb is split into six triangles and a bell into two halves, and the rest is written whole
// as a table or as ring text. Table has no effect for double stars, pods and bells.
bool CPdfExport::WriteRoundWordChart(bool table, int columns) {
    if (design->IsStar())
        return WriteStarWordChart(table, columns);
    if (design->IsDoubleStar())
        return WriteDoubleStarChart(columns);
    if (design->m_kind == KIND_POD)
        return WritePodWordChart(columns);
    if (design->m_kind == KIND_3D_BALL)
        return WriteBallWordChart(table, columns);
    CWordChartJob job;
    job.m_design = design;
    job.m_columns = columns;
    job.m_font = data->wordChartFont;
    if (design->IsHoneycomb()) {
        if (!design->HasParts())
            return false;
        // The honeycomb is stored as six equal triangles one after another, so an empty list or a
        // count that six does not divide is refused before any page is written.
        const CBeadCells& beads = design->GetPart(0).m_beads;
        if (beads.empty() || beads.size() % 6 != 0)
            return false;
        const size_t n = beads.size() / 6;
        // Titles name a triangle while the pieces are written; the honeycomb comes back on every path.
        KindGuard kind(*design, KIND_PEYOTE_TRIANGLE);
        for (size_t k = 0; k < 6; ++k) {
            // Copied after the guard has changed the kind, so the piece is a triangle as well. It
            // keeps palette and settings, and just its beads are cut down: with 216 beads n is 36,
            // and the third piece takes beads 72 to 107.
            CPattern piece = *design;
            CBeadCells& pieceBeads = piece.GetPart(0).m_beads;
            pieceBeads.assign(beads.begin() + static_cast<std::ptrdiff_t>(k * n),
                              beads.begin() + static_cast<std::ptrdiff_t>((k + 1) * n));
            const CString caption = PdfFormat(Str(IDS_TRIANGLE_OF).c_str(), static_cast<int>(k + 1), 6);
            bool written = false;
            if (table) {
                written = WriteRoundWordChartTable(piece, data->wordChartFont, CString(), false);
            } else {
                CWordChartJob pieceJob = job;
                // The piece lives for one turn of the loop. That is enough, since the chart is
                // written and placed before the call returns.
                pieceJob.m_design = &piece;
                pieceJob.m_caption = caption;
                written = WriteRingWordChart(pieceJob);
            }
            if (!written)
                return false;
        }
        return true;
    }
    if (design->m_kind == KIND_BELL) {
        std::vector<std::vector<int>> upper, lower;
        if (!design->BuildBellWordChart(upper, lower, data->counterClockwise == 0))
            return false;
        // The lower half is called before first is tested, so it is written even when the upper
        // one failed. The result is true only if both succeeded.
        const bool first = WriteBellWordChart(job, upper, true);
        return WriteBellWordChart(job, lower, false) && first;
    }
    if (table)
        return WriteRoundWordChartTable(*design, data->wordChartFont, CString(), false);
    return WriteRingWordChart(job);
}
