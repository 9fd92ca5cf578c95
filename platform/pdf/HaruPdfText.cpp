// The PDF writer's fonts, text lines, text flows and tables (see HaruPdfWriter.h).

#include "platform/pdf/HaruPdfWriter.h"

namespace platform::pdf::haru {

// Gives text on PDF pages through libharu: fonts, single lines, flowing text and tables, each
// reached by an integer handle that is an index into a member vector. Option strings are parsed
// and checked first; bad input is reported through Raise and a failure value such as -1 or
// "_error", or a plain return. Layout is worked out by the flow and table objects, which call back
// here for font measures and hand back positioned pieces. Those pieces then go to DrawText, the
// one place where text is put on the page. A font must be loaded before text can be measured or
// drawn, and setfont and setcolor leave defaults that later calls pick up.
int HaruPdf::load_font(const std::string& face, const std::string& encoding, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedDocument())
        return -1;
    // The line break keeps the two parts apart, so face "ab" with encoding "c" and face "a" with
    // encoding "bc" get different keys. The face still carries its style here, so bold and regular
    // are cached separately.
    const std::string key = face + "\n" + encoding;
    if (auto it = m_fontKeys.find(key); it != m_fontKeys.end())
        return it->second;
    const int handle = LoadFontUncached(face, encoding);
    // Only successes are remembered; a font that failed is tried afresh on the next call.
    if (handle >= 0)
        m_fontKeys[key] = handle;
    return handle;
}

void HaruPdf::setfont(int font, double size) {
    Start();
    if (!NeedFont(font))
        return;
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(size > 0 && size < 10000))
        return Raise(kErrOptionValue, "Font size out of range");
    m_font = font;
    m_size = size;
}

// Sets the colours that later drawing starts from; the last component is ignored. All checks come
// before the first assignment, so a rejected call leaves both colours as they were.
void HaruPdf::setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                       double) {
    Start();
    if (fstype != "fill" && fstype != "fillstroke" && fstype != "stroke")
        return Raise(kErrOptionValue, "Unknown colour target '" + fstype + "'");
    if (colorspace != "rgb" && colorspace != "gray")
        return Raise(kErrOptionValue, "Unknown colour space '" + colorspace + "'");
    // Gray is stored as equal RGB parts: 0.5 becomes 0.5, 0.5, 0.5. This happens before the range
    // check, so whatever the caller passed as c2 and c3 does not matter for gray.
    if (colorspace == "gray")
        c2 = c3 = c1;
    for (double c : {c1, c2, c3})
        if (!(c >= 0 && c <= 1))
            return Raise(kErrOptionValue, "Colour component out of range");
    if (fstype != "stroke")
        m_fill = PdfColor{c1, c2, c3};
    if (fstype != "fill")
        m_stroke = PdfColor{c1, c2, c3};
}

double HaruPdf::stringwidth(const std::string& text, int font, double size) {
    Start();
    if (!NeedFont(font))
        return 0;
    // TextWidth answers for size 1, so the result scales linearly: 2.5 at size 12 gives 30.
    return TextWidth(font, text) * size;
}

void HaruPdf::show_xy(const std::string& text, double x, double y) {
    Start();
    if (!NeedPage())
        return;
    // A negative m_font means that no font has been chosen. DrawText indexes m_fonts without a
    // check, so this has to be caught here.
    if (m_font < 0)
        return Raise(kErrBadCall, "No font set");
    DrawText(text, m_font, m_size, m_fill, x, y, 0, false);
}

// Draws one line of text placed inside a box, or relative to a point when the box is zero. The
// options override the current font, size and fill colour for this call only, as they are read
// into local copies.
void HaruPdf::fit_textline(const std::string& text, double x, double y, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"font", "fontsize", "fillcolor", "position", "boxsize", "matchbox"}) || !NeedPage())
        return;
    int font = m_font;
    double size = m_size;
    PdfColor color = m_fill;
    std::string err;
    if (!list.GetInt("font", font, err) || !list.GetNumber("fontsize", size, err) ||
        !list.GetColor("fillcolor", color, err))
        return Raise(kErrOptionValue, err);
    if (!NeedFont(font))
        return;
    double fx = 0, fy = 0, bw = 0, bh = 0;
    if (!ParsePosition(list.Raw("position").value_or(""), fx, fy))
        return Raise(kErrOptionValue, "Unreadable position");
    if (!ReadBox(list, bw, bh))
        return;
    // The height used for placing is the capital height, not the full line height, so descenders
    // hang below the computed box.
    const double w = TextWidth(font, text) * size, h = CapHeight(font) * size;
    // The fractions share out the free space. With a box 100 wide, text 40 wide and fx 0.5, the
    // text starts at x + 30. With a zero box the same formula gives x - w * fx, so fx 1 makes the
    // text end at x.
    const double left = x + (bw - w) * fx, base = y + (bh - h) * fy;
    DrawText(text, font, size, color, left, base, 0, false);
    if (!RecordMatchBox(list, left, base, left + w, base + h))
        return;
}

// Appends text to a flow, or starts a new one when the handle is negative, and returns the flow's
// handle. An existing flow continues with the style and charref its previous text ended with, and
// the options are applied on top of these.
int HaruPdf::add_textflow(int textflow, const std::string& text, const std::string& options) {
    Start();
    FlowStyle style;
    bool charref = false;
    if (textflow >= 0) {
        if (!NeedFlow(textflow))
            return -1;
        const FlowEntry& entry = m_flows[static_cast<size_t>(textflow)];
        style = m_flowStyles[entry.style];
        charref = entry.charref;
    }
    // A word chart goes on its flows with the same few options tens of thousands of times: each combination
    // of a flow's style and the options is read once.
    const FlowOptionsKey key{textflow < 0 ? ~0u : m_flows[static_cast<size_t>(textflow)].style, charref, options};
    const auto known = textflow >= 0 ? m_flowOptionsRead.find(key) : m_flowOptionsRead.end();
    // Only the latest option string for new flows is kept. This works because a new flow starts
    // from a default FlowStyle, so the options alone decide the result.
    if (textflow < 0 && m_newFlowCache && m_newFlowCache->options == options) {
        // A table's cells start their flows with the same options: read once.
        style = m_newFlowCache->style;
        charref = m_newFlowCache->charref;
    } else if (known != m_flowOptionsRead.end()) {
        style = m_flowStyles[known->second.first];
        charref = known->second.second;
    } else if (!ApplyFlowOptions(options, style, charref, true)) {
        return -1;
    } else if (textflow < 0) {
        m_newFlowCache = NewFlowStart{options, style, charref};
    } else {
        // The key was built before the options were applied, so it holds the starting state, while
        // the value holds the outcome.
        m_flowOptionsRead.emplace(key, std::make_pair(m_flowStyles.Number(style), charref));
    }
    if (textflow < 0) {
        m_flows.emplace_back(m_flowStyles);
        m_flows.back().style = m_flowStyles.Number(style);
        m_flows.back().charref = charref;
        textflow = static_cast<int>(m_flows.size()) - 1;
    }
    // Handles options met inside the text. Errors are not raised but answered with false, and a
    // charref given in a tag is read into a copy and dropped, so the setting cannot change halfway
    // through the text.
    auto tag = [this, &charref](const std::string& body, FlowStyle& s) {
        bool unusedCharref = charref;
        return ApplyFlowOptions(body, s, unusedCharref, false);
    };
    if (style.font < 0)
        return Raise(kErrOptionValue, "The text flow has no font"), -1;
    // The reference is taken only now, after a new entry may have been appended, since growing the
    // container could move its entries.
    FlowEntry& entry = m_flows[static_cast<size_t>(textflow)];
    entry.flow.Add(text, style, charref, tag, *this);
    // Saved for the next call, which reads its starting style and charref from the entry.
    entry.style = m_flowStyles.Number(style);
    entry.charref = charref;
    return textflow;
}

// Places as much of the flow as the box takes and draws it, returning the flow's own answer, or
// "_error" when the input is refused. The layout step fills a list of pieces first; drawing starts
// only after it is done.
std::string HaruPdf::fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                                  const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"verticalalign", "linespreadlimit"}) || !NeedPage() || !NeedFlow(textflow))
        return "_error";
    const std::string align = list.Raw("verticalalign").value_or("top");
    if (align != "top" && align != "justify")
        return Raise(kErrOptionValue, "Unknown verticalalign '" + align + "'"), "_error";
    // The default is so large that it amounts to no limit on the spread.
    double limit = 1e9;
    bool percent = false;
    std::string err;
    if (!list.GetPercent("linespreadlimit", limit, percent, err))
        return Raise(kErrOptionValue, err), "_error";
    if (!percent && list.Has("linespreadlimit"))
        limit = limit / m_size; // an absolute spacing, as a share of the leading
    std::vector<FlowPiece> pieces;
    // The corners may come in any order; min and max turn them into lower left and upper right. A
    // limit of 0 is passed for "top", so linespreadlimit has an effect only with "justify".
    const std::string answer = m_flows[static_cast<size_t>(textflow)].flow.Fit(
        std::min(llx, urx), std::min(lly, ury), std::max(llx, urx), std::max(lly, ury),
        align == "justify" ? limit : 0, *this, pieces);
    for (const auto& p : pieces)
        DrawText(p.text, p.style.font, p.style.size, p.style.color, p.x, p.baseline, p.wordSpacing,
                 p.style.underline, p.width);
    CheckHaru();
    return answer;
}

// The entry is only marked, not erased, because handles are indexes: removing one would shift all
// flows after it.
void HaruPdf::delete_textflow(int textflow) {
    Start();
    if (NeedFlow(textflow))
        m_flows[static_cast<size_t>(textflow)].alive = false;
}

// Adds one cell and returns the table's handle, creating the table when the handle is negative.
// Columns and rows count from 1. The cell is read in full before a table is created, so a refused
// first cell leaves no empty table behind.
int HaruPdf::add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) {
    Start();
    if (table >= 0 && !NeedTable(table))
        return -1;
    if (column < 1 || row < 1 || column > 1000 || row > 1000000)
        return Raise(kErrOptionValue, "Cell column or row out of range"), -1;
    TableCellSpec cell;
    cell.column = column;
    cell.row = row;
    cell.text = text;
    // The current font and size are the cell's defaults; a fittextline option can replace them in
    // ReadCell, so they must be set before that call.
    cell.font = m_font;
    cell.fontSize = m_size;
    cell.textColor = PdfColor{};
    if (!ReadCell(options, cell))
        return -1;
    if (table < 0) {
        m_tables.emplace_back();
        table = static_cast<int>(m_tables.size()) - 1;
    }
    m_tables[static_cast<size_t>(table)].layout.AddCell(std::move(cell));
    return table;
}

// Lays out the table in the box, then paints the outcome. The layout works out fills, texts, flows
// and lines as plain data in m_drawing, and PaintTable turns them into page content only if the
// layout succeeded.
std::string HaruPdf::fit_table(int table, double llx, double lly, double urx, double ury,
                               const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"header", "stroke", "fill"}) || !NeedPage() || !NeedTable(table))
        return "_error";
    int header = 0;
    std::string err;
    if (!list.GetInt("header", header, err))
        return Raise(kErrOptionValue, err), "_error";
    bool strokeAll = false, fillOdd = false;
    PdfColor odd{1, 1, 1};
    if (!ReadTableLists(list, strokeAll, fillOdd, odd))
        return "_error";
    TableDrawing& drawing = m_drawing;
    int errNum = 0;
    // The layout calls this to learn how tall a flow cell is at a given column width. A handle
    // outside the list counts as height 0.
    auto flowHeight = [this](int tf, double width) {
        return tf >= 0 && tf < static_cast<int>(m_flows.size())
                   ? m_flows[static_cast<size_t>(tf)].flow.MeasureHeight(width, *this)
                   : 0.0;
    };
    const std::string answer = m_tables[static_cast<size_t>(table)].layout.Fit(
        std::min(llx, urx), std::min(lly, ury), std::max(llx, urx), std::max(lly, ury), header, strokeAll, fillOdd,
        odd, *this, flowHeight, drawing, errNum, err);
    if (answer == "_error")
        return Raise(errNum, err), "_error";
    PaintTable(drawing);
    // A library error during painting also turns the answer into "_error", even though the layout
    // went well.
    return CheckHaru() ? answer : "_error";
}

double HaruPdf::info_table(int table, const std::string& keyword) {
    Start();
    if (!NeedTable(table))
        return -1;
    if (keyword != "rowcount")
        return Raise(kErrOptionValue, "Unknown table keyword '" + keyword + "'"), -1;
    return m_tables[static_cast<size_t>(table)].layout.RowsPlaced();
}

void HaruPdf::delete_table(int table, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedTable(table))
        return;
    m_tables[static_cast<size_t>(table)].alive = false;
}

// Finds a font file for the face and style, loads it for embedding and returns the new handle, or
// -1 after raising an error. Every call that succeeds adds an entry to m_fonts, which is why
// load_font looks in its cache first.
int HaruPdf::LoadFontUncached(const std::string& faceWithStyle, const std::string& encoding) {
    std::string face = faceWithStyle;
    bool bold = false, italic = false;
    // Takes the style out of the face name: face, bold and italic are all changed by this call.
    SplitFaceStyle(face, bold, italic);
    const std::string file = FontFileFor(face.c_str(), bold, italic);
    const bool symbolFace = file.find("StandardSymbols") != std::string::npos;
    HPDF_Font font = nullptr;
    // This encoding uses the library's own Symbol font instead of loading a file. It is accepted
    // only when the face resolves to a symbol font file, and no encoder is passed, so the font's
    // own encoding applies.
    if (encoding == "builtin") {
        if (!symbolFace)
            return Raise(kErrOptionValue, "Encoding 'builtin' is not available for '" + face + "'"), -1;
        font = HPDF_GetFont(m_doc, "Symbol", nullptr);
    } else {
        static const std::map<std::string, const char*> kEncodings = {
            {"cp1251", "CP1251"}, {"winansi", "WinAnsiEncoding"}, {"macroman", "MacRomanEncoding"}};
        auto enc = kEncodings.find(encoding);
        if (enc == kEncodings.end())
            return Raise(kErrOptionValue, "Encoding '" + encoding + "' is not available"), -1;
        const char* name = nullptr;
        std::string type1, metrics;
        if (!file.empty() && EndsWithNoCase(file, ".ttf"))
            name = HPDF_LoadTTFontFromFile(m_doc, file.c_str(), HPDF_TRUE);
        // OpenType outlines cannot be embedded here; the same face as Type 1 can.
        else if (Type1FontFilesFor(face.c_str(), bold, italic, type1, metrics))
            name = HPDF_LoadType1FontFromFile(m_doc, metrics.c_str(), type1.c_str());
        else
            return Raise(kErrOptionValue, "No TrueType or Type 1 font for '" + face + "'"), -1;
        // If loading failed, name is null and font stays null, so the check below reports it.
        if (name)
            font = HPDF_GetFont(m_doc, name, enc->second);
    }
    if (!font || !CheckHaru(false)) {
        CheckHaru(false);
        return Raise(kErrBadCall, "The font '" + faceWithStyle + "' could not be loaded"), -1;
    }
    m_fonts.push_back({font});
    return static_cast<int>(m_fonts.size()) - 1;
}

// Returns the width for font size 1. The library counts in thousandths of the font size, so 2500
// becomes 2.5. An unknown handle or empty text has width 0.
double HaruPdf::TextWidth(int font, std::string_view text) const {
    if (font < 0 || font >= static_cast<int>(m_fonts.size()) || text.empty())
        return 0;
    const HPDF_TextWidth w =
        HPDF_Font_TextWidth(m_fonts[static_cast<size_t>(font)].font,
                            reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
    return w.width / 1000.0;
}

// Height above the baseline for size 1. If the font states none, it is set slightly above the
// capital height: 0.7 gives 0.72.
double HaruPdf::Ascent(int font) const {
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return 0.8;
    const HPDF_INT ascent = HPDF_Font_GetAscent(m_fonts[static_cast<size_t>(font)].font);
    return ascent > 0 ? ascent / 1000.0 : CapHeight(font) + 0.02;
}

// Depth below the baseline for size 1, returned as a positive number: the font's -212 becomes
// 0.212. A value of 0 or above is taken as not stated and replaced with 0.22.
double HaruPdf::Descent(int font) const {
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return 0.2;
    const HPDF_INT descent = HPDF_Font_GetDescent(m_fonts[static_cast<size_t>(font)].font);
    return descent < 0 ? -descent / 1000.0 : 0.22;
}

// Falls back to 0.7 for an unknown handle or a font that states no capital height, so callers can
// use the result without a check.
double HaruPdf::CapHeight(int font) const {
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return 0.7;
    const HPDF_UINT cap = HPDF_Font_GetCapHeight(m_fonts[static_cast<size_t>(font)].font);
    return cap > 0 ? cap / 1000.0 : 0.7;
}

// Draws one run of text with its baseline starting at x, y. The font handle must be valid, as it
// is used as an index unchecked. A negative width means that the underline is measured from the
// text, without word spacing, so justified pieces need to pass their real width.
void HaruPdf::DrawText(const std::string& text, int font, double size, const PdfColor& color, double x, double y,
                       double wordSpacing, bool underline, double width) {
    HPDF_Page page = Page();
    const HPDF_Font face = m_fonts[static_cast<size_t>(font)].font;
    // OpenText writes the whole start of the text object in one go. When it declines, the same
    // steps are made through the library's calls, which do their own checking.
    if (OpenText(page, face, color, size, wordSpacing, x, y)) {
        HPDF_Page_ShowText(page, text.c_str());
    } else {
        HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(color.r), static_cast<HPDF_REAL>(color.g),
                             static_cast<HPDF_REAL>(color.b));
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, face, static_cast<HPDF_REAL>(size));
        HPDF_Page_SetWordSpace(page, static_cast<HPDF_REAL>(wordSpacing));
        HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), text.c_str());
    }
    // Closes the text object for both branches. It must come before the underline, as a path
    // cannot be drawn inside a text object.
    HPDF_Page_EndText(page);
    if (underline) {
        if (width < 0)
            width = TextWidth(font, text) * size;
        HPDF_Page_SetRGBStroke(page, static_cast<HPDF_REAL>(color.r), static_cast<HPDF_REAL>(color.g),
                               static_cast<HPDF_REAL>(color.b));
        HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(size * 0.05));
        // The line sits a tenth of the size below the baseline: at size 20 it is 1 thick and 2
        // below.
        HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y - size * 0.1));
        HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(x + width), static_cast<HPDF_REAL>(y - size * 0.1));
        HPDF_Page_Stroke(page);
    }
}

// Writes colour, text start, font, word spacing and position straight into the page's stream, then
// updates the library's record of the page to match. For black in font F1 at size 12 this amounts
// to "0 0 0 rg", "BT", "/F1 12 Tf", "0 Tw" and "72 700 Td", each on its own line. Returns false
// when it cannot do so, leaving the work to the caller.
bool HaruPdf::OpenText(HPDF_Page page, HPDF_Font face, const PdfColor& color, double size, double wordSpacing, double x,
                       double y) {
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    const auto r = static_cast<HPDF_REAL>(color.r), g = static_cast<HPDF_REAL>(color.g),
               b = static_cast<HPDF_REAL>(color.b), fontSize = static_cast<HPDF_REAL>(size),
               spacing = static_cast<HPDF_REAL>(wordSpacing), tx = static_cast<HPDF_REAL>(x),
               ty = static_cast<HPDF_REAL>(y);
    const auto unit = [](HPDF_REAL v) { return v >= 0 && v <= 1; };
    // These conditions stand in for the checks that the bypassed library calls would make, and
    // send doubtful values to those calls. The negated forms also catch NaN. The last test
    // requires that font and page share one memory manager, as those of one document do.
    if (attr->gmode != HPDF_GMODE_PAGE_DESCRIPTION || !unit(r) || !unit(g) || !unit(b) || !(fontSize > 0) ||
        fontSize > HPDF_MAX_FONTSIZE || !(spacing >= HPDF_MIN_WORDSPACE && spacing <= HPDF_MAX_WORDSPACE) ||
        !std::isfinite(tx) || !std::isfinite(ty) || face->mmgr != page->mmgr)
        return false;
    // Besides giving the name, this registers the font in the page's resources, without which the
    // name in the stream would refer to nothing.
    const char* name = HPDF_Page_GetLocalFontName(page, face);
    if (name == nullptr) {
        CheckHaru(false);
        return false;
    }
    // The library's own names ("F1") need no escapes.
    for (const char* c = name; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    char buf[256];
    char* const last = buf + sizeof buf - 1;
    char* at = buf;
    // Appends a number and the text after it, stopping at the end of the buffer, so a line that is
    // too long shows up as at reaching last.
    const auto number = [&](HPDF_REAL v, const char* tail) {
        at = HPDF_FToA(at, v, last);
        while (*tail != '\0' && at < last)
            *at++ = *tail++;
    };
    number(r, " ");
    number(g, " ");
    number(b, " rg\012BT\012/");
    for (const char* c = name; *c != '\0' && at < last; ++c)
        *at++ = *c;
    *at++ = ' ';
    number(fontSize, " Tf\012");
    number(spacing, " Tw\012");
    number(tx, " ");
    number(ty, " Td\012");
    // A full buffer may have been cut short, so it is refused before anything reaches the stream.
    if (at >= last ||
        HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(buf), static_cast<HPDF_UINT>(at - buf)) !=
            HPDF_OK)
        return false;
    // The library did not see these operators, so its state is set by hand. ShowText relies on the
    // font, size, word spacing and text matrix kept here, and both it and EndText are refused
    // unless the mode is a text object.
    attr->gstate->rgb_fill = HPDF_RGBColor{r, g, b};
    attr->gstate->cs_fill = HPDF_CS_DEVICE_RGB;
    attr->gstate->font = face;
    attr->gstate->font_size = fontSize;
    attr->gstate->writing_mode = static_cast<HPDF_FontAttr>(face->attr)->writing_mode;
    attr->gstate->word_space = spacing;
    attr->gmode = HPDF_GMODE_TEXT_OBJECT;
    attr->text_matrix = HPDF_TransMatrix{1, 0, 0, 1, tx, ty};
    attr->text_pos = HPDF_Point{tx, ty};
    return true;
}

// Applies an option string to a style, all or nothing: the work is done on copies that are stored
// only at the end, so a failure leaves style and charref untouched. With raise false, a failure is
// reported by the return value alone.
bool HaruPdf::ApplyFlowOptions(const std::string& text, FlowStyle& style, bool& charref, bool raise) {
    PdfOptionList list;
    int number = 0;
    std::string err;
    static const std::vector<std::string_view> kKeys = {
        "fontname", "fontsize", "encoding", "fillcolor", "charref", "underline", "alignment", "leftindent", "font"};
    auto fail = [&](int n, const std::string& t) {
        if (raise)
            Raise(n, t);
        return false;
    };
    if (!list.Parse(text, kKeys, number, err))
        return fail(number, err);
    FlowStyle s = style;
    bool cr = charref;
    if (!list.GetNumber("fontsize", s.size, err) || !list.GetColor("fillcolor", s.color, err) ||
        !list.GetBool("charref", cr, err) || !list.GetBool("underline", s.underline, err) ||
        !list.GetNumber("leftindent", s.leftIndent, err) || !list.GetInt("font", s.font, err))
        return fail(kErrOptionValue, err);
    if (!(s.size > 0 && s.size < 10000))
        return fail(kErrOptionValue, "Font size out of range");
    if (auto a = list.Raw("alignment")) {
        if (*a != "left" && *a != "center" && *a != "right" && *a != "justify")
            return fail(kErrOptionValue, "Unknown alignment '" + *a + "'");
        s.alignment = *a;
    }
    // Runs after the "font" option was read, so a font name wins over a handle when both are
    // given. The encoding matters only together with a name.
    if (list.Has("fontname")) {
        std::string face, encoding = "cp1251";
        list.GetString("fontname", face, err);
        list.GetString("encoding", encoding, err);
        // load_font starts and raises like a call from outside. The error state is saved so that a
        // failed tag in a text can be undone without a trace.
        const bool wasRaised = m_raised;
        const PdfError saved = m_error;
        const int font = load_font(face, encoding, "");
        if (font < 0) {
            if (!raise) {
                m_raised = wasRaised;
                m_error = saved;
            }
            return false;
        }
        s.font = font;
    }
    // Only the upper end is checked: a negative font is still allowed here, meaning none yet, and
    // add_textflow refuses it once the options are applied.
    if (s.font >= static_cast<int>(m_fonts.size()))
        return fail(kErrBadHandle, "Font handle " + std::to_string(s.font) + " does not exist");
    style = s;
    charref = cr;
    return true;
}

// Reads a cell's options over the defaults the caller has set. Returns false with the error raised
// if something is wrong; the cell may then be partly filled and should be dropped.
bool HaruPdf::ReadCell(const std::string& options, TableCellSpec& cell) {
    PdfOptionList list;
    if (!Parse(list, options,
               {"colwidth", "colspan", "fittextline", "matchbox", "marginleft", "marginright", "margintop",
                "marginbottom", "margin", "textflow"}))
        return false;
    std::string err;
    bool percent = false;
    double margin = 0;
    if (list.Has("colwidth") && !list.GetPercent("colwidth", cell.colWidth, percent, err))
        return Raise(kErrOptionValue, err), false;
    cell.colWidthPercent = percent;
    if (!list.GetInt("colspan", cell.colspan, err) || !list.GetNumber("margin", margin, err) ||
        !list.GetInt("textflow", cell.textflow, err))
        return Raise(kErrOptionValue, err), false;
    if (cell.colspan < 1 || cell.colspan > 1000)
        return Raise(kErrOptionValue, "colspan out of range"), false;
    // The common margin goes in first so that the single ones can override it: "margin 4
    // marginleft 10" gives 10 on the left and 4 on the other sides.
    cell.marginLeft = cell.marginRight = cell.marginTop = cell.marginBottom = margin;
    if (!list.GetNumber("marginleft", cell.marginLeft, err) ||
        !list.GetNumber("marginright", cell.marginRight, err) ||
        !list.GetNumber("margintop", cell.marginTop, err) ||
        !list.GetNumber("marginbottom", cell.marginBottom, err))
        return Raise(kErrOptionValue, err), false;
    if (list.Has("textflow") && !NeedFlow(cell.textflow))
        return false;
    if (auto raw = list.Raw("fittextline")) {
        PdfOptionList inner;
        // Nested options may come with or without their braces, which are cut off here: "{font 3}"
        // has 8 characters, so 6 are taken from position 1, leaving "font 3".
        if (!Parse(inner,
                   raw->substr(raw->front() == '{' ? 1 : 0, raw->front() == '{' ? raw->size() - 2 : raw->size()),
                   {"font", "fontsize", "position", "fillcolor"}))
            return false;
        if (!inner.GetInt("font", cell.font, err) || !inner.GetNumber("fontsize", cell.fontSize, err) ||
            !inner.GetColor("fillcolor", cell.textColor, err))
            return Raise(kErrOptionValue, err), false;
        if (!ParsePosition(inner.Raw("position").value_or("{left center}"), cell.posX, cell.posY))
            return Raise(kErrOptionValue, "Unreadable position"), false;
        cell.hasTextLine = true;
    }
    if (auto raw = list.Raw("matchbox")) {
        PdfOptionList inner;
        if (!Parse(inner,
                   raw->substr(raw->front() == '{' ? 1 : 0, raw->front() == '{' ? raw->size() - 2 : raw->size()),
                   {"fillcolor", "name"}))
            return false;
        if (!inner.GetColor("fillcolor", cell.fill, err))
            return Raise(kErrOptionValue, err), false;
        // The flag tells a cell without a fill from one whose fill happens to equal the default
        // colour.
        cell.hasFill = inner.Has("fillcolor");
    }
    // A font is demanded only when the cell's own text is used; an empty cell or one holding a
    // flow can do without.
    if (cell.textflow < 0 && !cell.text.empty() && !NeedFont(cell.font))
        return false;
    return true;
}

// Turns the stroke and fill lists into two flags and a colour; the only entries accepted are line
// "other" and area "rowodd". The flags are set but not cleared, so the caller must start them as
// false. With several fills, the last colour given counts.
bool HaruPdf::ReadTableLists(const PdfOptionList& list, bool& strokeAll, bool& fillOdd, PdfColor& odd) {
    std::vector<std::string> items;
    std::string err;
    if (!list.GetList("stroke", items, err))
        return Raise(kErrOptionValue, err), false;
    for (const auto& item : items) {
        PdfOptionList inner;
        if (!Parse(inner, item, {"line", "linewidth"}))
            return false;
        const std::string line = inner.Raw("line").value_or("");
        if (line != "other")
            return Raise(kErrOptionValue, "Unknown stroke line '" + line + "'"), false;
        strokeAll = true;
    }
    items.clear();
    if (!list.GetList("fill", items, err))
        return Raise(kErrOptionValue, err), false;
    for (const auto& item : items) {
        PdfOptionList inner;
        if (!Parse(inner, item, {"area", "fillcolor"}))
            return false;
        if (inner.Raw("area").value_or("") != "rowodd")
            return Raise(kErrOptionValue, "Unknown fill area"), false;
        if (!inner.GetColor("fillcolor", odd, err))
            return Raise(kErrOptionValue, err), false;
        fillOdd = true;
    }
    return true;
}

// Paints a finished layout. Later content covers earlier content on a PDF page, so the order
// matters: fills go first or they would hide the text, and the grid lines go on top.
void HaruPdf::PaintTable(const TableDrawing& d) {
    HPDF_Page page = Page();
    for (const auto& f : d.fills) {
        HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(f.color.r), static_cast<HPDF_REAL>(f.color.g),
                             static_cast<HPDF_REAL>(f.color.b));
        HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(f.x), static_cast<HPDF_REAL>(f.y),
                            static_cast<HPDF_REAL>(f.w), static_cast<HPDF_REAL>(f.h));
        HPDF_Page_Fill(page);
    }
    for (const auto& t : d.texts)
        DrawText(t.text, t.font, t.size, t.color, t.x, t.baseline, 0, false);
    std::vector<FlowPiece>& pieces = m_pieces;
    for (const auto& f : d.flows) {
        // The list is a member shared by all flows and tables, reused to save memory, so it has to
        // be emptied before each flow.
        pieces.clear();
        // The box is 0.001 taller than the cell, which leaves room for rounding when the flow's
        // height exactly fills it.
        m_flows[static_cast<size_t>(f.textflow)].flow.Fit(f.llx, f.lly, f.urx, f.ury + 1e-3, 0, *this, pieces);
        for (const auto& p : pieces)
            DrawText(p.text, p.style.font, p.style.size, p.style.color, p.x, p.baseline, p.wordSpacing,
                     p.style.underline, p.width);
    }
    if (!d.lines.empty()) {
        HPDF_Page_SetRGBStroke(page, 0, 0, 0);
        HPDF_Page_SetLineWidth(page, 0.5);
        WriteLines(page, d.lines);
        HPDF_Page_Stroke(page);
    }
}

// Adds all lines to the page's current path in a single stream write; the caller strokes them. The
// list must not be empty, as its last element is read at the end.
void HaruPdf::WriteLines(HPDF_Page page, const std::vector<TableDrawing::Line>& lines) {
    // The direct write bypasses the library's own check, so it is made here: path operators are
    // allowed only at page level or within an open path.
    if (HPDF_Page_CheckState(page, HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_PATH_OBJECT) != HPDF_OK)
        return;
    // Kept from page to page: its memory is touched once.
    std::string& text = m_lineText;
    text.clear();
    char buf[96];
    char* const last = buf + sizeof buf - 1;
    // The buffer holds just one point at a time. A line from 10, 20 to 110, 20 becomes "10 20 m"
    // and "110 20 l".
    const auto point = [&](double x, double y, const char* op) {
        char* at = HPDF_FToA(buf, static_cast<HPDF_REAL>(x), last);
        *at++ = ' ';
        at = HPDF_FToA(at, static_cast<HPDF_REAL>(y), last);
        text.append(buf, at).append(op);
    };
    for (const auto& l : lines) {
        point(l.x1, l.y1, " m\012");
        point(l.x2, l.y2, " l\012");
    }
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    if (HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                          static_cast<HPDF_UINT>(text.size())) != HPDF_OK)
        return;
    const auto& end = lines.back();
    // Brings the library's record in line with what was written: the start and current point of
    // the last line, and the path mode, without which Stroke would be refused.
    attr->str_pos = HPDF_Point{static_cast<HPDF_REAL>(end.x1), static_cast<HPDF_REAL>(end.y1)};
    attr->cur_pos = HPDF_Point{static_cast<HPDF_REAL>(end.x2), static_cast<HPDF_REAL>(end.y2)};
    attr->gmode = HPDF_GMODE_PATH_OBJECT;
}

} // namespace platform::pdf::haru

namespace platform::pdf {

bool CanEmbedFace(const std::string& faceWithStyle) {
    std::string face = faceWithStyle;
    bool bold = false, italic = false;
    haru::SplitFaceStyle(face, bold, italic);
    // A name that is empty once its style is taken off is refused before the file search.
    if (face.empty())
        return false;
    const std::string file = FontFileFor(face.c_str(), bold, italic);
    std::string type1, metrics;
    return (!file.empty() && haru::EndsWithNoCase(file, ".ttf")) ||
           Type1FontFilesFor(face.c_str(), bold, italic, type1, metrics);
}

} // namespace platform::pdf
