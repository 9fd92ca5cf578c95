/*
 * Writes the palette's colour list into a PDF document as a table with a colour swatch in front of
 * each row. The text of the cells is measured first, then a plan settles the type size and column
 * widths, and splits the columns among several tables when one page cannot hold them side by side.
 * Each table is built in memory and placed page by page, and the pages stay suspended until their
 * number is known. Only then is each page resumed for its foot, closed, and the document ended.
 * The steps share the library object, the list of page orientations and the stored error number
 * and text.
 */
#include "palette_editor/PdfGen.h"

#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/TextMeasuring.h"
#include "foundation/Texts.h"
#include "output/PdfLibCalls.h"
#include "palette_editor/AboutRules.h"
#include "palette_editor/ColorListModel.h"
#include "palette_editor/PdfLayoutRules.h"
#include "platform/CodePage.h"
#include "platform/pdf/PdfLib.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace tintarium {

namespace {

// The file's failure with the system's reason, in the user's words.
CString FileFailure(UINT stringId, const CString& path, int error) {
    // An error of 0 means the system gave no reason, so that place in the message stays empty.
    const CString reason = error != 0 ? GetFileErrorText(error) : CString();
    return FormatString(LoadResString(stringId).c_str(), path.c_str(), reason.c_str());
}
// With header=1 the heading row is repeated at the top of each page the table runs on to. The fill
// shades the odd rows.
constexpr char kTableOptions[] = "header=1 fill={{area=rowodd fillcolor={gray 0.93}}} stroke={{line=other}}";
constexpr char kProductName[] = "Tintarium";

// Maps 0..255 to the library's 0..1. The divisor is a double, since an integer division would turn
// every value below 255 into 0.
double Channel(BYTE value) {
    return value / 255.0;
}

// The head is written only on a match, so the caller can use one variable for several tries. The
// length is tested first because the subtraction of the sizes is unsigned and would wrap for a
// shorter text.
bool EndsWith(const CString& text, const char* tail, CString& head) {
    const size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n || text.compare(text.size() - n, n, tail) != 0)
        return false;
    head = text.substr(0, text.size() - n);
    return true;
}

} // namespace

// Number 0 is how Export marks a message it made itself. Number 0 with an empty text, left by an
// unknown exception, still gets the general message.
CString FormatPdfExportError(int number, const CString& text) {
    // Not the library's error: its own text says it all.
    if (number == 0 && !text.empty())
        return text;
    return FormatString(LoadResString(IDS_EXPORT_FAILED).c_str(), number, text.c_str());
}

// Three numbers with blanks between, as the library's rgb option takes them. The decimals set the
// precision: a channel of 128 is 0.501961 with six and 0.5 with one.
CString FormatRgbComponents(COLORREF color, int decimals) {
    return FormatString("%.*f %.*f %.*f", decimals, Channel(GetRValue(color)), decimals, Channel(GetGValue(color)),
                        decimals, Channel(GetBValue(color)));
}

// A library handed in is used as it is; without one the platform's own is created.
CPdfGen::CPdfGen(const CColorListModel& list, const CPaletteExportData& layout, const CString& title,
                 std::unique_ptr<platform::pdf::IPdfLib> lib)
    : m_list(list), m_layout(layout), m_title(title),
      m_pdf(std::make_unique<CPdfLibCalls>(lib ? std::move(lib) : platform::pdf::CreatePdfLib())) {
    // The default maker of progress bars. It can be replaced or emptied, and MakeProgress then
    // gives no bar.
    m_progress = [](int range, UINT captionId) { return MakeCaptionedProgressBar(range, LoadResString(captionId)); };
}

CPdfGen::~CPdfGen() = default;

// Two of the library's numbers are told in the program's own words, which also replace the stored
// text. Any other error returns the text that Export kept.
CString CPdfGen::GetErrorText() {
    if (m_errorNumber == 3424)
        m_errorText = LoadResString(IDS_PALETTE_PDF_TABLE_TOO_HIGH);
    else if (m_errorNumber == 3425)
        m_errorText = LoadResString(IDS_TABLE_TOO_WIDE);
    return m_errorText;
}

// Height kept free above the table, in whole points. The fifth of the title's size leaves room
// below the lowest baseline and is counted even without a title. With margin 20, title size 10 and
// header size 12, both shown, it is 20 + 2 + 10 + 12 = 44. It must stay in step with the positions
// in DrawPageHead.
int CPdfGen::TopBand(const CPaletteExportData& l) {
    const auto size = [&l](int k) { return static_cast<double>(l.m_elements[k].m_size); };
    double band = l.m_margin + 0.2 * size(CPaletteExportData::PageTitle);
    if (l.m_showTitle)
        band += size(CPaletteExportData::PageTitle);
    if (!l.m_headerText.empty())
        band += size(CPaletteExportData::HeaderText);
    return static_cast<int>(band);
}

// Height kept free under the table for DrawPageFoot, with the version line always counted. Margin
// 20, version line size 10 and a footer of size 8 give 20 + 12 + 8 = 40.
int CPdfGen::BottomBand(const CPaletteExportData& l) {
    double band = l.m_margin + 1.2 * l.m_elements[CPaletteExportData::VersionLine].m_size;
    if (!l.m_footerText.empty())
        band += l.m_elements[CPaletteExportData::FooterText].m_size;
    return static_cast<int>(band);
}

// The first entry is the swatch column's: it starts at 100 and gives up what the others take, so
// it keeps 5 per cent and all that the rounding down leaves. Widths 100 and 200 give 31 and 63,
// and 6 for the swatch. Negative widths count as 0, and no widths at all give the swatch the full
// 100.
std::vector<int> CPdfGen::ColumnPercents(const std::vector<int>& widths) {
    long long total = 0;
    for (int w : widths)
        total += std::max(w, 0);
    std::vector<int> percents(1, 100);
    for (int w : widths) {
        // Columns of no width at all share the list's part equally rather than dividing by zero.
        const int p = total > 0 ? static_cast<int>(std::max(w, 0) * 95LL / total)
                                : static_cast<int>(95 / static_cast<int>(widths.size()));
        percents.push_back(p);
        percents[0] -= p;
    }
    return percents;
}

// Turns a face name with a style ending into the family and style form: "Helvetica-BoldOblique"
// becomes "Helvetica,Bold,Italic". A name without one of the three endings passes unchanged.
CString CPdfGen::WriterFace(const CString& face) {
    CString head;
    if (EndsWith(face, "-BoldOblique", head))
        return head + ",Bold,Italic";
    if (EndsWith(face, "-Bold", head))
        return head + ",Bold";
    if (EndsWith(face, "-Oblique", head))
        return head + ",Italic";
    return face;
}

// May return null, so the callers test the bar before moving it.
std::unique_ptr<ICaptionedProgressBar> CPdfGen::MakeProgress(int range, UINT captionId) {
    return m_progress ? m_progress(range, captionId) : nullptr;
}

// A result of -1 means the font could not be loaded, and each caller tests for it before using the
// handle.
int CPdfGen::LoadFont(int element) {
    return m_pdf->load_font(WriterFace(m_layout.m_elements[element].m_face), "cp1251", "");
}

// Text is painted in the fill colour, so this comes before the text it is meant for. The last
// component has no meaning for rgb and is 0.
void CPdfGen::SetFill(COLORREF color) {
    m_pdf->setcolor("fill", "rgb", Channel(GetRValue(color)), Channel(GetGValue(color)), Channel(GetBValue(color)), 0);
}

// Stops at the first element whose face cannot be used. The face and element are set only when the
// result is true.
bool CPdfGen::FindUnusableFace(const CPaletteExportData& l, CString& face, int& element) {
    const auto& names = GetPdfFontNames();
    for (int k = 0; k < CPaletteExportData::ElementCount; ++k) {
        // Elements the document does not write need no face.
        if ((k == CPaletteExportData::HeaderText && l.m_headerText.empty()) ||
            (k == CPaletteExportData::FooterText && l.m_footerText.empty()) ||
            (k == CPaletteExportData::PageTitle && !l.m_showTitle))
            continue;
        const CString& candidate = l.m_elements[static_cast<size_t>(k)].m_face;
        // The face must be among the offered names under its layout name, and embeddable under the
        // translated name, which is the one LoadFont passes on.
        if (std::find(names.begin(), names.end(), candidate) == names.end() ||
            !platform::pdf::CanEmbedFace(WriterFace(candidate))) {
            face = candidate;
            element = k;
            return true;
        }
    }
    return false;
}

CString CPdfGen::UnusableFaceMessage(const CString& face, int element) {
    return FormatString(LoadResString(IDS_FACE_UNUSABLE).c_str(), face.c_str(), GetLayoutElementName(element).c_str());
}

// True only when the document has been ended without an error. The number and text stored on the
// way are for GetErrorText and FormatPdfExportError.
bool CPdfGen::Export(const CString& path) {
    // A face that cannot be embedded is refused before anything is begun.
    CString face;
    int element = 0;
    if (FindUnusableFace(m_layout, face, element)) {
        // Number 0 tells FormatPdfExportError to show the text as it stands, without the frame for
        // library errors.
        m_errorNumber = 0;
        m_errorText = UnusableFaceMessage(face, element);
        return false;
    }
    try {
        const std::pair<const char*, const CString*> info[] = {
            {"Creator", &m_layout.m_creator}, {"Author", &m_layout.m_author}, {"Title", &m_layout.m_title}};
        for (const auto& [key, value] : info)
            if (!value->empty())
                m_pdf->set_info(key, *value);
        // Cleared so that a value left by some earlier call is not reported as the reason of this
        // failure.
        errno = 0;
        if (m_pdf->begin_document(path, "") == -1) {
            // Copied at once, since loading and formatting the message may change errno.
            const int error = errno;
            m_errorNumber = 0;
            m_errorText = FileFailure(IDS_PALETTE_PDF_NOT_CREATED, path, error);
            return false;
        }
        // A failed table ends here: the document is dropped unwritten, so no partial file replaces an older one.
        if (!WriteTable())
            return false;
        // The pages are still suspended here, and each must be closed before the document can be
        // ended.
        ClosePages();
        errno = 0;
        // An own handler, so that a failed write is told with the path and the system's reason.
        // Other exceptions go on to the outer handlers.
        try {
            m_pdf->end_document("");
        } catch (const CPdfLibException&) {
            const int error = errno;
            m_errorNumber = 0;
            m_errorText = FileFailure(IDS_PALETTE_PDF_NOT_WRITTEN, path, error);
            return false;
        }
        return true;
    } catch (const CPdfLibException& e) {
        m_errorNumber = e.number;
        m_errorText = e.text;
    } catch (...) {
        // Nothing is known of such a failure, so the empty text leads to the general message.
        m_errorNumber = 0;
        m_errorText.clear();
    }
    return false;
}

namespace {

// Room a text needs beside its width: the cell's margins (2 points each side) and a point to spare.
constexpr double kCellPadding = 5;
// The smallest share of its size a table's type is made to keep every column on one table.
constexpr double kLeastShrink = 0.75;
// Type is not shrunk below this many points merely to fit, though a size chosen smaller than this
// is kept.
constexpr double kLeastSize = 6;

// The measured widths are for a type of one point and grow in proportion to the size. A text of 8
// and a heading of 5 at size 10 need 8 * 10 + 5 = 85 points.
double ColumnNeed(const CPdfColumnNeed& c, double size) {
    return std::max(c.text, c.heading) * size + kCellPadding;
}

// The swatch column is added apart, as it is not among the measured columns and has only its
// heading to hold.
double NeedsAt(const std::vector<CPdfColumnNeed>& columns, const std::vector<int>& chosen, double swatchHeading,
               double size) {
    double sum = swatchHeading * size + kCellPadding;
    for (int k : chosen)
        sum += ColumnNeed(columns[static_cast<size_t>(k)], size);
    return sum;
}

// The largest size, in tenths of a point, at which the chosen columns' needs fit the room.
double FittingSize(const std::vector<CPdfColumnNeed>& columns, const std::vector<int>& chosen, double swatchHeading,
                   double room) {
    // The need is perPoint * size + fixed, solved here for the size. With a swatch heading of 5,
    // columns of 20 and 15 and a room of 500 that is (500 - 15) / 40 = 12.125, cut down to 12.1.
    // Rounding up instead could pass the room.
    double perPoint = swatchHeading, fixed = kCellPadding;
    for (int k : chosen) {
        const CPdfColumnNeed& c = columns[static_cast<size_t>(k)];
        perPoint += std::max(c.text, c.heading);
        fixed += kCellPadding;
    }
    // Nothing here grows with the size, so there is no limit to work out, and the division below
    // would be by zero.
    if (perPoint <= 0)
        return 1000;
    return std::floor((room - fixed) / perPoint * 10) / 10;
}

// Widths in points: each column's share of the room by its weight, a column short of its need given the need and
// the rest shared again among the others. The needs fit the room together.
std::vector<double> ShareByNeeds(const std::vector<double>& weights, const std::vector<double>& needs, double room) {
    // Weights 50 and 50 with needs 70 and 20 in a room of 100 first give 50 and 50. The first
    // column is short and is fixed at 70, and the next pass gives the second the remaining 30.
    // Each further pass fixes at least one more column, so the loop ends.
    const size_t n = weights.size();
    std::vector<bool> fixed(n, false);
    std::vector<double> widths(n, 0);
    for (;;) {
        double free = room, weight = 0;
        for (size_t k = 0; k < n; ++k) {
            if (fixed[k])
                free -= needs[k];
            else
                weight += weights[k];
        }
        bool more = false;
        for (size_t k = 0; k < n; ++k) {
            if (fixed[k])
                continue;
            widths[k] = weight > 0 ? free * weights[k] / weight : 0;
            if (widths[k] < needs[k]) {
                fixed[k] = true;
                more = true;
            }
        }
        if (!more)
            break;
    }
    // A fixed column still holds the share that proved too small, so its need is put in its place
    // only now.
    for (size_t k = 0; k < n; ++k)
        if (fixed[k])
            widths[k] = needs[k];
    return widths;
}

// The width options of one table: the on-screen per-cents when they hold every text, else widths in points.
std::vector<CString> WidthOptions(const std::vector<CPdfColumnNeed>& columns, const std::vector<int>& chosen,
                                  double swatchHeading, double room, double size) {
    // The needs start with the swatch column, in the same order as ColumnPercents returns its
    // parts, so both can be compared by index.
    std::vector<int> screen;
    std::vector<double> needs = {swatchHeading * size + kCellPadding};
    for (int k : chosen) {
        screen.push_back(columns[static_cast<size_t>(k)].screenWidth);
        needs.push_back(ColumnNeed(columns[static_cast<size_t>(k)], size));
    }
    const std::vector<int> percents = CPdfGen::ColumnPercents(screen);
    // One column that is too narrow is enough to give up the per-cents for the whole table.
    bool whole = true;
    for (size_t k = 0; k < percents.size(); ++k)
        whole = whole && percents[k] * room / 100 >= needs[k];
    std::vector<CString> options;
    if (whole) {
        for (int p : percents)
            options.push_back(FormatString("%d%%", p));
        return options;
    }
    // A column hidden or very narrow on the screen may come out at 0 per cent; a weight of at
    // least 1 still gives it a part of the free room.
    std::vector<double> weights;
    for (int p : percents)
        weights.push_back(std::max(p, 1));
    for (double w : ShareByNeeds(weights, needs, room))
        // Cut to the hundredth below, so the columns together never pass the room.
        options.push_back(FormatString("%.2f", std::floor(w * 100) / 100));
    return options;
}

// Columns whose text may run over several lines. MeasureColumns asks room only for their longest
// word, while the other columns must hold their whole text on one line.
bool MayWrap(int id) {
    switch (id) {
    case COLUMN_DESCRIPTION:
    case COLUMN_COLOR_TYPE:
    case COLUMN_TYPE_COLOR:
    case COLUMN_DURABILITY:
    case COLUMN_SAFE_COLOR:
    case COLUMN_MISC:
    case COLUMN_GLOSS:
        return true;
    default:
        return false;
    }
}

// Drops needless zeros: 8 is written as "8" and 7.5 as "7.5".
CString FormatSize(double size) {
    return FormatString("%g", size);
}

} // namespace

// Tries three ways in turn: all columns at the chosen size, all columns in a somewhat smaller
// type, and several tables. The columns in a plan are indexes into the vector given here, not
// positions in the list, and the widths hold one entry more, the swatch's, at the front.
std::vector<CPdfTablePlan> CPdfGen::PlanTables(const std::vector<CPdfColumnNeed>& columns, double swatchHeading,
                                               int keyColumn, double room, double size) {
    std::vector<int> all;
    for (size_t k = 0; k < columns.size(); ++k)
        all.push_back(static_cast<int>(k));
    const auto plan = [&](const std::vector<int>& chosen, double at) {
        return CPdfTablePlan{chosen, WidthOptions(columns, chosen, swatchHeading, room, at), at};
    };
    // A margin that leaves no room at all is the library's to refuse, as any table too wide for its box.
    if (room <= 0 || NeedsAt(columns, all, swatchHeading, size) <= room)
        return {plan(all, size)};
    // The limit for shrinking: size 10 may go down to 7.5, size 7 only to 6, and size 5 not at
    // all.
    const double least = std::min(size, std::max(kLeastSize, size * kLeastShrink));
    if (const double smaller = FittingSize(columns, all, swatchHeading, room); smaller >= least)
        return {plan(all, smaller)};
    // Several tables at the chosen size, each led by the key column so its rows can be told apart.
    std::vector<int> keys;
    if (keyColumn >= 0 && keyColumn < static_cast<int>(columns.size()))
        keys.push_back(keyColumn);
    std::vector<std::vector<int>> groups;
    // Columns are added in their order until the next one would pass the room, and that one then
    // opens a new group behind the key column.
    std::vector<int> current = keys;
    for (int k : all) {
        if (k == keyColumn)
            continue;
        std::vector<int> grown = current;
        grown.push_back(k);
        // A group is closed only when it has a column beside the key. Without this test a column
        // too wide for any page would leave behind a table of the key alone.
        if (current.size() > keys.size() && NeedsAt(columns, grown, swatchHeading, size) > room) {
            groups.push_back(current);
            grown = keys;
            grown.push_back(k);
        }
        current = std::move(grown);
    }
    // Takes in the last open group. With no column but the key, the key alone makes the one table.
    if (groups.empty() || current.size() > keys.size())
        groups.push_back(current);
    std::vector<CPdfTablePlan> plans;
    // A group that fits keeps the chosen size. Otherwise, at size 10, a fitting size of 8.3 is
    // taken as it is, while one of 4.2 is raised to 6.
    for (const std::vector<int>& group : groups) {
        // A column too wide for a page even beside the key alone takes a smaller type; below the least readable
        // size only a word longer than a whole line is broken.
        const double at = NeedsAt(columns, group, swatchHeading, size) <= room
                              ? size
                              : std::max(std::min(size, kLeastSize), FittingSize(columns, group, swatchHeading, room));
        plans.push_back(plan(group, at));
    }
    return plans;
}

// Returns positions in the list's column vector, not column ids, which is what FormatColorCell and
// BuildTable work with.
std::vector<int> CPdfGen::TableColumns() const {
    // The table's own swatch column stands first: the list's would only repeat its heading over empty cells.
    std::vector<int> columns;
    for (size_t k = 0; k < m_list.GetColumns().size(); ++k)
        if (m_list.GetColumns()[k].id != COLUMN_SWATCH)
            columns.push_back(static_cast<int>(k));
    return columns;
}

// All widths are taken at a size of one point, so that the planning can try any size without
// measuring again.
std::vector<CPdfColumnNeed> CPdfGen::MeasureColumns(const std::vector<int>& columns, int font) {
    // Palettes repeat many cell texts, so each different text is measured by the library just
    // once.
    std::unordered_map<CString, double> known;
    const auto width = [&](const CString& text) {
        const auto [it, added] = known.try_emplace(text, 0.0);
        if (added)
            it->second = m_pdf->stringwidth(text, font, 1);
        return it->second;
    };
    const std::vector<int>& headerWidths = m_list.GetHeaderWidths();
    std::vector<CPdfColumnNeed> needs;
    for (int position : columns) {
        const int id = m_list.GetColumns()[static_cast<size_t>(position)].id;
        CPdfColumnNeed need;
        // A column without a stored header width counts as 0, which affects only its share of the
        // page.
        need.screenWidth = static_cast<size_t>(position) < headerWidths.size() ? headerWidths[position] : 0;
        need.heading = width(CColorListModel::GetColumnTitle(id));
        const bool wraps = MayWrap(id);
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            const CPaletteColor* color = m_list.GetItemEntry(i);
            if (color == nullptr)
                continue;
            const CString text = m_list.FormatColorCell(*color, position);
            if (!wraps) {
                need.text = std::max(need.text, width(text));
                continue;
            }
            // A wrapped text breaks only at its blanks: its longest word counts, the first with the blanks before it.
            const size_t lead = text.find_first_not_of(' ');
            // For "  red wine" the first piece is "  red", blanks included, and the loop below
            // goes on with "wine". A text of nothing but blanks is measured whole.
            size_t end = lead == CString::npos ? CString::npos : text.find_first_of(" \r\n", lead);
            if (end == CString::npos)
                end = text.size();
            need.text = std::max(need.text, width(text.substr(0, end)));
            for (size_t start = text.find_first_not_of(" \r\n", end); start != CString::npos;
                 start = text.find_first_not_of(" \r\n", end)) {
                // Not finding another blank gives npos, the largest value, so the smaller of the
                // two is then the end of the text.
                end = std::min(text.find_first_of(" \r\n", start), text.size());
                need.text = std::max(need.text, width(text.substr(start, end - start)));
            }
        }
        needs.push_back(need);
    }
    return needs;
}

// Measures, plans, then builds and places one table after the other. False ends the export before
// the document is written.
bool CPdfGen::WriteTable() {
    const CPdfTextStyle& style = m_layout.m_elements[CPaletteExportData::ColorTable];
    const int font = LoadFont(CPaletteExportData::ColorTable);
    if (font == -1)
        return false;
    const std::vector<int> columns = TableColumns();
    const std::vector<CPdfColumnNeed> needs = MeasureColumns(columns, font);
    // The table is led by the first manufacturer column, or by the first column when there is
    // none. With no columns at all, -1 tells PlanTables that there is no key.
    int key = -1;
    for (size_t k = 0; k < columns.size() && key < 0; ++k)
        if (m_list.GetColumns()[static_cast<size_t>(columns[k])].id == COLUMN_MFG)
            key = static_cast<int>(k);
    // Orientation 1 is the page turned on its side, so its width is the other one's height.
    // FitTable must choose in the same way, or the planned widths would not match the page.
    const double width = style.m_orientation == 1 ? kPageHeight : kPageWidth;
    std::vector<CPdfTablePlan> plans =
        PlanTables(needs, m_pdf->stringwidth(LoadResString(IDS_SWATCH_TITLE), font, 1),
                   columns.empty() ? -1 : std::max(key, 0), width - 2 * m_layout.m_margin, style.m_size);
    // The plans count within the measured columns; from here on BuildTable needs the positions in
    // the list, which differ once the swatch column was left out.
    for (CPdfTablePlan& plan : plans)
        for (int& k : plan.columns)
            k = columns[static_cast<size_t>(k)];

    // Every table runs through all rows again, so the bar's range is the rows times the tables,
    // and each table starts its count at p * rows.
    const int rows = m_list.GetItemCount();
    const auto progress = MakeProgress(rows * static_cast<int>(plans.size()), IDS_PDF_EXPORT_PROGRESS);
    for (size_t p = 0; p < plans.size(); ++p) {
        int table = -1;
        if (!BuildTable(plans[p], font, progress.get(), static_cast<int>(p) * rows, table) || !FitTable(table, rows))
            return false;
        // The table has been placed by now, so its memory can go before the next one is built.
        m_pdf->delete_table(table, "");
    }
    return true;
}

// The table handle comes in as -1, which makes the first cell create a table, and each call
// returns the handle for the next. Column 1 is the swatch and row 1 the heading, so the list's
// columns and rows both begin at 2.
bool CPdfGen::BuildTable(const CPdfTablePlan& plan, int font, ICaptionedProgressBar* progress, int done, int& table) {
    const CPdfTextStyle& style = m_layout.m_elements[CPaletteExportData::ColorTable];
    const CString size = FormatSize(plan.fontSize);
    const CString headOptions =
        FormatString("fittextline={position=center font=%d fontsize=%s} colspan=%d", font, size.c_str(), 1);
    table = m_pdf->add_table_cell(table, 1, 1, LoadResString(IDS_SWATCH_TITLE), headOptions);
    for (size_t k = 0; k < plan.columns.size(); ++k)
        table = m_pdf->add_table_cell(table, static_cast<int>(k) + 2, 1,
                                      CColorListModel::GetColumnTitle(m_list.GetColumns()[plan.columns[k]].id),
                                      headOptions);
    // The text colour of the body; the heading cells are written without it.
    const CString bodyOptions = FormatString("font=%d fontsize=%s fillcolor={rgb %s}", font, size.c_str(),
                                             FormatRgbComponents(style.m_color, 6).c_str());
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (progress)
            progress->SetPos(done + i + 1);
        const CPaletteColor* color = m_list.GetItemEntry(i);
        if (color == nullptr)
            return false;
        const int row = i + 2;
        // The cell has no text: the colour shows through the filled matchbox. The first width of
        // the plan belongs to this column.
        table = m_pdf->add_table_cell(
            table, 1, row, CString(),
            FormatString("colwidth=%s fittextline={font=%d fontsize=%s} matchbox={fillcolor={rgb %s}}",
                         plan.widths[0].c_str(), font, size.c_str(),
                         FormatRgbComponents(color->GetColorRef(), 1).c_str()));
        for (size_t k = 0; k < plan.columns.size(); ++k) {
            // Passing -1 starts a new text flow for each cell, which lets long texts wrap. The
            // margin of 2 on both sides is part of the room counted by kCellPadding, and the width
            // is taken at k + 1 because entry 0 is the swatch's.
            const int flow = m_pdf->add_textflow(-1, m_list.FormatColorCell(*color, plan.columns[k]), bodyOptions);
            if (flow < 0)
                return false;
            table = m_pdf->add_table_cell(
                table, static_cast<int>(k) + 2, row, CString(),
                FormatString("textflow=%d margin=2 colwidth=%s", flow, plan.widths[k + 1].c_str()));
        }
    }
    return true;
}

// Each turn makes one page and puts on it as many rows as the box takes. "_boxfull" means that
// rows are left for another page and "_stop" that the table is complete; any other result fails.
// As a page is begun every time, each table starts on a page of its own.
bool CPdfGen::FitTable(int table, int rows) {
    const auto progress = MakeProgress(rows, IDS_TABLE_SAVE_PROGRESS);
    const int orientation = m_layout.m_elements[CPaletteExportData::ColorTable].m_orientation;
    const double width = orientation == 1 ? kPageHeight : kPageWidth;
    const double height = orientation == 1 ? kPageWidth : kPageHeight;
    const double m = m_layout.m_margin;
    int placed = 0;
    for (;;) {
        m_pdf->begin_page_ext(0, 0, FormatString("width=%f height=%f", width, height));
        // The box is given by its lower left and upper right corners, with the two bands left free
        // for the head and the foot.
        const CString result =
            m_pdf->fit_table(table, m, BottomBand(m_layout), width - m, height - TopBand(m_layout), kTableOptions);
        if (result == "_error")
            return false;
        // The library tells the rows of the part just placed, so they are added up for the bar.
        placed += static_cast<int>(m_pdf->info_table(table, "rowcount"));
        if (progress)
            progress->SetPos(placed);
        DrawPageHead(width, height);
        // The page is not closed yet, because its foot names the total number of pages, which is
        // known only after the last table.
        m_pdf->suspend_page("");
        // One entry for each page, in page order, as ClosePages finds a page's orientation by its
        // number.
        m_pageOrientations.push_back(orientation);
        if (result == "_boxfull")
            continue;
        return result == "_stop";
    }
}

// Baselines are counted down from the top edge. At height 842, margin 20, header size 12 and title
// size 10, the header stands at 810 and the title at 812 - 12 = 800, just above the table's top at
// 842 - 44 = 798.
void CPdfGen::DrawPageHead(double width, double height) {
    try {
        const CPdfTextStyle& header = m_layout.m_elements[CPaletteExportData::HeaderText];
        const double m = m_layout.m_margin;
        if (!m_layout.m_headerText.empty()) {
            SetFill(header.m_color);
            const int font = LoadFont(CPaletteExportData::HeaderText);
            if (font == -1)
                return;
            m_pdf->setfont(font, header.m_size);
            const double w = m_pdf->stringwidth(m_layout.m_headerText, font, header.m_size);
            m_pdf->show_xy(m_layout.m_headerText, (width - w) * 0.5, height - header.m_size - m);
        }
        if (m_layout.m_showTitle) {
            const CPdfTextStyle& title = m_layout.m_elements[CPaletteExportData::PageTitle];
            SetFill(title.m_color);
            const int font = LoadFont(CPaletteExportData::PageTitle);
            if (font == -1)
                return;
            m_pdf->setfont(font, title.m_size);
            const double w = m_pdf->stringwidth(m_title, font, title.m_size);
            double y = height - title.m_size - m;
            if (!m_layout.m_headerText.empty())
                y -= header.m_size;
            m_pdf->show_xy(m_title, (width - w) * 0.5, y);
        }
    } catch (...) {
        // The head is decoration: without it the page still holds the table.
    }
}

// The version line moves up by the footer's size when there is a footer, which then goes one
// version line size below it. With margin 20 and both sizes 10 the baselines are 30 and 20.
void CPdfGen::DrawPageFoot(int page, int count, int orientation) {
    try {
        const double width = orientation == 1 ? kPageHeight : kPageWidth;
        const double m = m_layout.m_margin;
        const CPdfTextStyle& version = m_layout.m_elements[CPaletteExportData::VersionLine];
        const CPdfTextStyle& footer = m_layout.m_elements[CPaletteExportData::FooterText];
        SetFill(version.m_color);
        int font = LoadFont(CPaletteExportData::VersionLine);
        if (font == -1)
            return;
        m_pdf->setfont(font, version.m_size);
        double y = m;
        if (!m_layout.m_footerText.empty())
            y += footer.m_size;
        m_pdf->fit_textline(FormatString("%s, %s", kProductName, FormatVersionText().c_str()), m, y, "");
        const CString pageLine =
            FormatString(LoadResString(IDS_PAGE_LINE).c_str(), ProductWebAddress.c_str(), page, count);
        // Measured in the version line's font and size, so that the page line ends at the right
        // margin.
        const double w = m_pdf->stringwidth(pageLine, font, version.m_size);
        m_pdf->fit_textline(pageLine, width - w - m, y, "");
        if (m_layout.m_footerText.empty())
            return;
        SetFill(footer.m_color);
        y -= version.m_size;
        font = LoadFont(CPaletteExportData::FooterText);
        if (font == -1)
            return;
        m_pdf->setfont(font, footer.m_size);
        const double fw = m_pdf->stringwidth(m_layout.m_footerText, font, footer.m_size);
        m_pdf->fit_textline(m_layout.m_footerText, (width - fw) * 0.5, y, "");
    } catch (...) {
        // A foot that cannot be written leaves the page without it.
    }
}

// Must run after the last table, when the number of recorded orientations is the final page count.
// The library numbers pages from 1 and the vector from 0, hence the d - 1. A foot that fails is
// swallowed in DrawPageFoot, so the page is still closed.
void CPdfGen::ClosePages() {
    const int count = static_cast<int>(m_pageOrientations.size());
    for (int d = 1; d <= count; ++d) {
        m_pdf->resume_page(FormatString("pagenumber %d", d));
        DrawPageFoot(d, count, m_pageOrientations[static_cast<size_t>(d) - 1]);
        m_pdf->end_page_ext("");
    }
}

} // namespace tintarium
