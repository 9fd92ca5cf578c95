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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>

namespace tintarium {

namespace {

constexpr UINT kSwatchTitle = 322;
constexpr UINT kExportFailed = 316;
constexpr UINT kPdfNotCreated = 400;
constexpr UINT kPdfNotWritten = 401;

// The file's failure with the system's reason, in the user's words.
CString FileFailure(UINT stringId, const CString& path, int error) {
    const CString reason = error != 0 ? GetFileErrorText(error) : CString();
    return FormatString(LoadResString(stringId).c_str(), path.c_str(), reason.c_str());
}
constexpr UINT kCellProgress = 329;
constexpr UINT kFitProgress = 330;
constexpr UINT kPageLine = 331;
constexpr UINT kTableTooHigh = 327;
constexpr UINT kTableTooWide = 328;
constexpr UINT kFaceUnusable = 395;
constexpr char kTableOptions[] = "header=1 fill={{area=rowodd fillcolor={gray 0.93}}} stroke={{line=other}}";
constexpr char kProductName[] = "Tintarium";

double Channel(BYTE value) {
    return value / 255.0;
}

bool EndsWith(const CString& text, const char* tail, CString& head) {
    const size_t n = std::char_traits<char>::length(tail);
    if (text.size() < n || text.compare(text.size() - n, n, tail) != 0)
        return false;
    head = text.substr(0, text.size() - n);
    return true;
}

} // namespace

CString FormatPdfExportError(int number, const CString& text) {
    // Not the library's error: its own text says it all.
    if (number == 0 && !text.empty())
        return text;
    return FormatString(LoadResString(kExportFailed).c_str(), number, text.c_str());
}

CString FormatRgbComponents(COLORREF color, int decimals) {
    return FormatString("%.*f %.*f %.*f", decimals, Channel(GetRValue(color)), decimals, Channel(GetGValue(color)),
                        decimals, Channel(GetBValue(color)));
}

CPdfGen::CPdfGen(const CColorListModel& list, const CPaletteExportData& layout, const CString& title,
                 std::unique_ptr<platform::pdf::IPdfLib> lib)
    : m_list(list), m_layout(layout), m_title(title),
      m_pdf(std::make_unique<CPdfLibCalls>(lib ? std::move(lib) : platform::pdf::CreatePdfLib())) {
    m_progress = [](int range, UINT captionId) { return MakeCaptionedProgressBar(range, LoadResString(captionId)); };
}

CPdfGen::~CPdfGen() = default;

CString CPdfGen::GetErrorText() {
    if (m_errorNumber == 3424)
        m_errorText = LoadResString(kTableTooHigh);
    else if (m_errorNumber == 3425)
        m_errorText = LoadResString(kTableTooWide);
    return m_errorText;
}

int CPdfGen::TopBand(const CPaletteExportData& l) {
    const auto size = [&l](int k) { return static_cast<double>(l.m_elements[k].m_size); };
    double band = l.m_margin + 0.2 * size(CPaletteExportData::PageTitle);
    if (l.m_showTitle)
        band += size(CPaletteExportData::PageTitle);
    if (!l.m_headerText.empty())
        band += size(CPaletteExportData::HeaderText);
    return static_cast<int>(band);
}

int CPdfGen::BottomBand(const CPaletteExportData& l) {
    double band = l.m_margin + 1.2 * l.m_elements[CPaletteExportData::VersionLine].m_size;
    if (!l.m_footerText.empty())
        band += l.m_elements[CPaletteExportData::FooterText].m_size;
    return static_cast<int>(band);
}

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

std::unique_ptr<ICaptionedProgressBar> CPdfGen::MakeProgress(int range, UINT captionId) {
    return m_progress ? m_progress(range, captionId) : nullptr;
}

int CPdfGen::LoadFont(int element) {
    return m_pdf->load_font(WriterFace(m_layout.m_elements[element].m_face), "cp1251", "");
}

void CPdfGen::SetFill(COLORREF color) {
    m_pdf->setcolor("fill", "rgb", Channel(GetRValue(color)), Channel(GetGValue(color)), Channel(GetBValue(color)), 0);
}

bool CPdfGen::FindUnusableFace(const CPaletteExportData& l, CString& face, int& element) {
    const auto& names = GetPdfFontNames();
    for (int k = 0; k < CPaletteExportData::ElementCount; ++k) {
        // Elements the document does not write need no face.
        if ((k == CPaletteExportData::HeaderText && l.m_headerText.empty()) ||
            (k == CPaletteExportData::FooterText && l.m_footerText.empty()) ||
            (k == CPaletteExportData::PageTitle && !l.m_showTitle))
            continue;
        const CString& candidate = l.m_elements[static_cast<size_t>(k)].m_face;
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
    return FormatString(LoadResString(kFaceUnusable).c_str(), face.c_str(), GetLayoutElementName(element).c_str());
}

bool CPdfGen::Export(const CString& path) {
    // A face that cannot be embedded is refused before anything is begun.
    CString face;
    int element = 0;
    if (FindUnusableFace(m_layout, face, element)) {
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
        errno = 0;
        if (m_pdf->begin_document(path, "") == -1) {
            const int error = errno;
            m_errorNumber = 0;
            m_errorText = FileFailure(kPdfNotCreated, path, error);
            return false;
        }
        // A failed table ends here: the document is dropped unwritten, so no partial file replaces an older one.
        if (!WriteTable())
            return false;
        ClosePages();
        errno = 0;
        try {
            m_pdf->end_document("");
        } catch (const CPdfLibException&) {
            const int error = errno;
            m_errorNumber = 0;
            m_errorText = FileFailure(kPdfNotWritten, path, error);
            return false;
        }
        return true;
    } catch (const CPdfLibException& e) {
        m_errorNumber = e.number;
        m_errorText = e.text;
    } catch (...) {
        m_errorNumber = 0;
        m_errorText.clear();
    }
    return false;
}

bool CPdfGen::WriteTable() {
    const CPdfTextStyle& style = m_layout.m_elements[CPaletteExportData::ColorTable];
    const int font = LoadFont(CPaletteExportData::ColorTable);
    if (font == -1)
        return false;
    const std::vector<CColumnInfo>& columns = m_list.GetColumns();
    const std::vector<int>& headerWidths = m_list.GetHeaderWidths();
    std::vector<int> widths;
    for (size_t k = 0; k < columns.size(); ++k)
        widths.push_back(k < headerWidths.size() ? headerWidths[k] : 0);
    const std::vector<int> percents = ColumnPercents(widths);

    int table = -1;
    const CString headOptions =
        FormatString("fittextline={position=center font=%d fontsize=%d} colspan=%d", font, style.m_size, 1);
    table = m_pdf->add_table_cell(table, 1, 1, LoadResString(kSwatchTitle), headOptions);
    for (size_t k = 0; k < columns.size(); ++k)
        table = m_pdf->add_table_cell(table, static_cast<int>(k) + 2, 1, CColorListModel::GetColumnTitle(columns[k].id),
                                      headOptions);

    const CString bodyOptions = FormatString("font=%d fontsize=%d fillcolor={rgb %s}", font, style.m_size,
                                             FormatRgbComponents(style.m_color, 6).c_str());
    const int rows = m_list.GetItemCount();
    {
        const auto progress = MakeProgress(rows, kCellProgress);
        for (int i = 0; i < rows; ++i) {
            if (progress)
                progress->SetPos(i + 1);
            const CPaletteColor* color = m_list.GetItemEntry(i);
            if (color == nullptr)
                return false;
            const int row = i + 2;
            table = m_pdf->add_table_cell(
                table, 1, row, CString(),
                FormatString("colwidth=%d%% fittextline={font=%d fontsize=%d} matchbox={fillcolor={rgb %s}}",
                             percents[0], font, style.m_size, FormatRgbComponents(color->GetColorRef(), 1).c_str()));
            for (size_t k = 0; k < columns.size(); ++k) {
                const int flow =
                    m_pdf->add_textflow(-1, m_list.FormatColorCell(*color, static_cast<int>(k)), bodyOptions);
                if (flow < 0)
                    return false;
                table =
                    m_pdf->add_table_cell(table, static_cast<int>(k) + 2, row, CString(),
                                          FormatString("textflow=%d margin=2 colwidth=%d%%", flow, percents[k + 1]));
            }
        }
        if (!FitTable(table, rows))
            return false;
    }
    m_pdf->delete_table(table, "");
    return true;
}

bool CPdfGen::FitTable(int table, int rows) {
    const auto progress = MakeProgress(rows, kFitProgress);
    const int orientation = m_layout.m_elements[CPaletteExportData::ColorTable].m_orientation;
    const double width = orientation == 1 ? kPageHeight : kPageWidth;
    const double height = orientation == 1 ? kPageWidth : kPageHeight;
    const double m = m_layout.m_margin;
    int placed = 0;
    for (;;) {
        m_pdf->begin_page_ext(0, 0, FormatString("width=%f height=%f", width, height));
        const CString result =
            m_pdf->fit_table(table, m, BottomBand(m_layout), width - m, height - TopBand(m_layout), kTableOptions);
        if (result == "_error")
            return false;
        placed += static_cast<int>(m_pdf->info_table(table, "rowcount"));
        if (progress)
            progress->SetPos(placed);
        DrawPageHead(width, height);
        m_pdf->suspend_page("");
        m_pageOrientations.push_back(orientation);
        if (result == "_boxfull")
            continue;
        return result == "_stop";
    }
}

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
        const CString pageLine = FormatString(LoadResString(kPageLine).c_str(), ProductWebAddress.c_str(), page, count);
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

void CPdfGen::ClosePages() {
    const int count = static_cast<int>(m_pageOrientations.size());
    for (int d = 1; d <= count; ++d) {
        m_pdf->resume_page(FormatString("pagenumber %d", d));
        DrawPageFoot(d, count, m_pageOrientations[static_cast<size_t>(d) - 1]);
        m_pdf->end_page_ext("");
    }
}

} // namespace tintarium
