/*
 * Writes a bead design to a PDF document: properties, previews, colour and wire lists, word chart
 * and colour map, each when the export data ask for it. Export runs WriteDocument, which checks
 * fonts and target first and then calls the sections in a fixed order. Finished pages are only
 * suspended; CloseAllPages returns to them at the end, when their total is known, to add the
 * footers. Failures come back as false with errorText and sectionName set, and KeepFailure turns
 * library exceptions into the same form. The constructor changes the design for the export and the
 * destructor restores it, so the design must outlive the object.
 */
#include "output/PdfExport.h"

#include "output/PdfLayoutRules.h"
#include "output/PdfText.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "foundation/AppData.h"
#include "foundation/BuildDate.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/TextMeasuring.h"
#include "palette/ColorListData.h"
#include "palette/SymbolSet.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/pdf/PdfOptions.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The page size in inches, A4 until SetPageSizeInches is called. It is shared by all exports of
// the process, not kept per object.
double g_pageWidthInches = 210 / 25.4;
double g_pageHeightInches = 297 / 25.4;

template <class... Args> CString Format(const char* format, Args... args) {
    return PdfFormat(format, args...);
}

// "/a/b.pdf" gives "/a", "/b.pdf" gives "/", and a bare "b.pdf" gives "." so that the result can
// always be passed to a file check.
CString Folder(const CString& path) {
    const size_t slash = path.rfind('/');
    return slash == CString::npos ? CString(".") : slash == 0 ? CString("/") : path.substr(0, slash);
}

} // namespace

// Keeps pointers to the caller's design, data and colour list and owns only the library object,
// which it makes itself when none is passed. The values to restore are copied in the initializer
// list, before anything changes them.
CPdfExport::CPdfExport(CPattern* design_, CPdfData* data_, std::vector<CPaletteColor>* colorList_,
                       std::unique_ptr<platform::pdf::IPdfLib> lib)
    : colorList(colorList_), isRound(design_->IsRound()), design(design_), data(data_),
      pdf(std::make_unique<CPdfLibCalls>(lib ? std::move(lib) : platform::pdf::CreatePdfLib())),
      savedStarSide(design_->m_visibleSide), savedColorMapPosition(design_->m_imageExportParam.m_colorMapPosition),
      savedImageType(design_->m_imageExportParam.m_imageType) {
    // The preferences' page size, when the application has its settings.
    if (const CAppData* app = GetAppData(); app != nullptr && app->dPageWidth > 0 && app->dPageHeight > 0)
        SetPageSizeInches(app->dPageWidth, app->dPageHeight);
    // Stars and kind 61 get their word chart on upright pages only. This writes into the caller's
    // export data and stays there after the export.
    if (design->IsStar() || design->m_kind == 61)
        data->wordChartFont.m_orientation = 0;
    codesShortened = data->mfgCodeOmit.m_count != 0;
    if (codesShortened) {
        // All palettes are copied before the first is shortened, and the destructor puts them back
        // by part index.
        for (int i = 0; i < design->GetPartCount(); ++i)
            savedPalettes.push_back(design->GetPart(i).m_palette);
        for (int i = 0; i < design->GetPartCount(); ++i)
            design->GetPart(i).m_palette.ApplyOmitName(data->mfgCodeOmit);
    }
}

CPdfExport::~CPdfExport() {
    // The side is set again only when the export left a different one, which also covers sections
    // that stopped half-way.
    if (design->IsAnyStar() && design->m_visibleSide != savedStarSide)
        design->SetVisibleStarSide(savedStarSide);
    // The pictures leave the design's picture settings without a colour map and as BMP; the user's come back.
    design->m_imageExportParam.m_colorMapPosition = savedColorMapPosition;
    design->m_imageExportParam.m_imageType = savedImageType;
    // The index is held within both counts, so a changed number of parts cannot lead outside the
    // saved list.
    if (codesShortened)
        for (int i = 0; i < design->GetPartCount() && i < static_cast<int>(savedPalettes.size()); ++i)
            design->GetPart(i).m_palette = savedPalettes[static_cast<size_t>(i)];
}

// A failure that comes back as false with a text is shown here in a message box. An exception that
// reaches this level is not shown; its text and number are kept for GetErrorText.
bool CPdfExport::Export(const CString& path) {
    errorNumber = 0;
    try {
        if (WriteDocument(path))
            return true;
        if (!errorText.empty())
            MessageBox(nullptr, errorText, Str(IDS_PDF_EXPORT_ERROR), MB_OK | MB_ICONSTOP);
        return false;
    } catch (...) {
        return KeepFailure();
    }
}

// Two table errors get a text of their own in place of the library's; other errors keep theirs.
// The section name is added last, so the user can see where the export stopped.
CString CPdfExport::GetErrorText() {
    if (errorNumber == platform::pdf::kErrTableTooHigh)
        errorText = Str(IDS_PDF_TABLE_TOO_HIGH);
    else if (errorNumber == platform::pdf::kErrTableTooWide)
        errorText = Str(IDS_PDF_TABLE_TOO_WIDE);
    return errorText + "\nSection: " + sectionName;
}

// Builds the option list for begin_document; it is empty when no permissions are set. With noPrint
// and noCopy the last part reads "permissions={noprint nocopy }". The user password is left out
// when empty.
CString CPdfExport::GetPermissionOptions() const {
    if (!data->HasPermissions())
        return {};
    // Passwords go in brackets with their brackets and backslashes escaped, so no password changes the list.
    using platform::pdf::EscapePdfString;
    CString options = "masterpassword={" + EscapePdfString(data->masterPassword) + "}";
    if (!data->userPassword.empty())
        options += " userpassword={" + EscapePdfString(data->userPassword) + "}";
    options += " permissions={";
    if (data->noPrint)
        options += "noprint ";
    if (data->noModify)
        options += "nomodify ";
    if (data->noCopy)
        options += "nocopy ";
    return options + "}";
}

// Replaces the size for every later page of the process. The constructor also calls it when the
// application has a page size, so a size set before construction may be replaced.
void CPdfExport::SetPageSizeInches(double width, double height) {
    g_pageWidthInches = width;
    g_pageHeightInches = height;
}

// Points are inches x 72.
double CPdfExport::GetPageWidth() {
    // 210 mm gives about 595.28 points.
    return g_pageWidthInches * 72.0;
}
double CPdfExport::GetPageHeight() {
    // 297 mm gives about 841.89 points.
    return g_pageHeightInches * 72.0;
}

// The height kept free above the content, with the fraction cut off. Margin 30 and title size 12
// give 30 + 2.4 + 18 = 50.4, so 50; a header of size 10 makes it 60.
int CPdfExport::GetTopBand() const {
    const double t = data->titleFont.m_size;
    double band = data->marginTop + 0.2 * t + 1.5 * t;
    if (!data->headerText.empty())
        band += data->headerFont.m_size;
    return static_cast<int>(band);
}

// Margin 30 and page number size 8 give 30 + 9.6 = 39.6, so 39; a footer text of size 10 makes it
// 49.
int CPdfExport::GetBottomBand() const {
    double band = data->marginBottom + 1.2 * data->pageNumberFont.m_size;
    if (!data->footerText.empty())
        band += data->footerFont.m_size;
    return static_cast<int>(band);
}

int CPdfExport::GetLeftMargin() const {
    return data->marginLeft;
}
int CPdfExport::GetRightMargin() const {
    return data->marginRight;
}

void CPdfExport::SetFillColor(COLORREF c) {
    // The library takes colour parts from 0 to 1, so the bytes are divided by 255.
    pdf->setcolor("fill", "rgb", GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, 0);
}

// A negative result means the face could not be loaded; callers must test it before they set the
// font.
int CPdfExport::LoadFace(const CString& face) {
    return pdf->load_font(face, DefaultEncoding(), "");
}

int CPdfExport::LoadFont(const CSymbolSet& set) {
    CString face = set.m_faceName;
    if (set.m_bold)
        face += ",Bold";
    if (set.m_italic)
        face += ",Italic";
    return pdf->load_font(face, DefaultEncoding(), "");
}

// Tries a list of encodings until one loads the face and returns -1 when none does. Sets with a
// charset other than 2 take the ordinary way through LoadFont.
int CPdfExport::LoadFontAnyEncoding(const CSymbolSet& set) {
    if (set.m_charset != 2)
        return LoadFont(set);
    std::vector<const char*> encodings = {"builtin", "winansi",   "cp1251", "macroman",  "macroman_apple",
                                          "ebcdic",  "ebcdic_37", "pdfdoc", "iso8859-X", "U+1251",
                                          "cp932",   "cp936",     "cp949",  "cp950"};
    // The first encoding that loads wins, so the order decides. For faces whose name begins with
    // "Cross" winansi is tried before builtin.
    if (set.m_faceName.rfind("Cross", 0) == 0)
        std::swap(encodings[0], encodings[1]);
    for (const char* encoding : encodings) {
        const int font = pdf->load_font(set.m_faceName, encoding, "");
        if (font >= 0)
            return font;
    }
    return -1;
}

// Leaves the page open for its footer and notes its kind: 0 is upright, other kinds are turned.
// Must be called once for each page, in the order they were begun, because the position in
// pageKinds gives the page number.
void CPdfExport::SuspendPage(int kind) {
    pdf->suspend_page("");
    pageKinds.push_back(kind);
}

// Resumes each page by number, adds the footer and ends it. This has to wait until no more pages
// follow, since each footer names the total.
void CPdfExport::CloseAllPages() {
    const int n = static_cast<int>(pageKinds.size());
    for (int i = 1; i <= n; ++i) {
        const int kind = pageKinds[static_cast<size_t>(i - 1)];
        pdf->resume_page(Format("pagenumber %d", i));
        // A document that holds only previews gets no footers.
        if (!previewsOnly)
            WritePageFooter(kind != 0, i, n);
        // Kinds 1 and 2 both get a turned footer, but only kind 2 is also marked to be shown
        // rotated.
        pdf->end_page_ext(kind == 2 ? "rotate=90" : "");
    }
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// learn its type, and without one the program would end. Exceptions other than the library's leave
// text and number as they were. The result is always false, so a handler can return it directly.
bool CPdfExport::KeepFailure() {
    try {
        throw;
    } catch (const CPdfLibException& e) {
        errorText = e.text;
        errorNumber = e.number;
    } catch (...) {
    }
    return false;
}

bool CPdfExport::WritePageFooter(bool turned, int page, int pageCount) {
    try {
        // A turned page swaps width and height.
        const double w = turned ? GetPageHeight() : GetPageWidth();
        CString date;
        GetBuildDateText(date);
        const CString left = Str(IDS_APP_TITLE) + ", " + date;
        SetFillColor(data->pageNumberFont.m_color);
        const int font = LoadFace(data->pageNumberFont.m_face);
        if (font < 0)
            return false;
        const double p = data->pageNumberFont.m_size;
        pdf->setfont(font, p);
        // The page line moves up to make room for a footer text below it. With margin 30, footer
        // size 10 and page number size 8 the page line stands at 40 and the footer at 32.
        double y = data->marginBottom;
        if (!data->footerText.empty())
            y += data->footerFont.m_size;
        pdf->fit_textline(left, data->marginLeft, y, "");
        // The resource text is a format that takes the web address, the page and the page count in
        // this order; a translation must keep it.
        const CString pageText = Format(Str(IDS_PDF_PAGE_OF).c_str(), ProductWebAddress.c_str(), page, pageCount);
        pdf->fit_textline(pageText, w - pdf->stringwidth(pageText, font, p) - data->marginRight, y,
                          "matchbox={name=StitchoraWeb}");
        // The link has an empty rectangle of its own and takes its place from the matchbox laid
        // round the page text above, so the names of both must agree.
        const int action = pdf->create_action("URI", "url={" + platform::pdf::EscapePdfString(ProductWebAddress) + "}");
        pdf->create_annotation(0, 0, 0, 0, "Link",
                               Format("action={activate %d } linewidth=0 usematchbox={StitchoraWeb}", action));
        if (!data->footerText.empty()) {
            SetFillColor(data->footerFont.m_color);
            y -= p;
            const int footer = LoadFace(data->footerFont.m_face);
            if (footer < 0)
                return false;
            pdf->setfont(footer, data->footerFont.m_size);
            const double width = pdf->stringwidth(data->footerText, footer, data->footerFont.m_size);
            pdf->fit_textline(data->footerText, (w - width) / 2, y, "");
        }
        return true;
    } catch (...) {
        return KeepFailure();
    }
}

// Sets colour and font for the header and hands back its size and width. The caller must write the
// header before it sets the title's font, as both use the same page state.
bool CPdfExport::SetHeaderFont(double& size, double& width) {
    SetFillColor(data->headerFont.m_color);
    const int font = LoadFace(data->headerFont.m_face);
    if (font < 0)
        return false;
    size = data->headerFont.m_size;
    pdf->setfont(font, size);
    width = pdf->stringwidth(data->headerText, font, size);
    return true;
}

// Writes the header and, under it, the design name with the section title, then the optional
// picture and bookmark. Any turned value but 0 swaps the page sides and rotates the text; the
// value 1 also runs it up along the left edge.
bool CPdfExport::WriteSectionTitle(const CString& title, bool makeBookmark, const CString& bookmarkText, int turned,
                                   int picture) {
    try {
        const bool isTurned = turned != 0;
        const double w = isTurned ? GetPageHeight() : GetPageWidth();
        const double h = isTurned ? GetPageWidth() : GetPageHeight();
        const CString text = design->GetDesignName() + " - " + title;
        const CString o = turned ? "rotate=90" : "";
        double s = 0;
        if (!data->headerText.empty()) {
            double width = 0;
            if (!SetHeaderFont(s, width))
                return false;
            double x = (w - width) / 2, y = h - s - data->marginTop;
            if (turned == 1)
                x = data->marginTop, y = (w - width) / 2;
            pdf->fit_textline(data->headerText, x, y, o);
        }
        SetFillColor(data->titleFont.m_color);
        const int font = LoadFace(data->titleFont.m_face);
        if (font < 0)
            return false;
        const int t = data->titleFont.m_size;
        // The smallest size tried is 5, or the title size itself when that is smaller.
        const int m = std::min(5, t);
        double x = 0, y = 0, width = 0;
        int size = m;
        // Tries sizes downwards until the centred text starts at or right of the left margin. On a
        // page 595 wide with margin 30 the text may be 535 wide. If no size fits, the smallest is
        // used.
        for (int candidate = t; candidate >= m; --candidate) {
            width = pdf->stringwidth(text, font, candidate);
            x = (w - width) / 2;
            y = h - candidate - data->marginTop;
            size = candidate;
            // Text along the edge is not shrunk; the first size is taken.
            if (turned == 1) {
                x = data->marginTop + (data->headerText.empty() ? 0 : s);
                y = (w - width) / 2;
                break;
            }
            if (x >= data->marginLeft)
                break;
        }
        pdf->setfont(font, size);
        if (!data->headerText.empty())
            y -= s;
        pdf->fit_textline(text, x, y, o);
        // A picture handle of -1 means none; otherwise it stands directly behind the title.
        if (picture >= 0)
            pdf->fit_image(picture, x + width, y - 1, "");
        if (makeBookmark && data->createBookmarks)
            pdf->create_bookmark(bookmarkText, "");
        return true;
    } catch (...) {
        return KeepFailure();
    }
}

// Shares out 100 percent by column width, each counted as at least 10. Widths 4, 50 and 90 count
// as 10, 50 and 90 of 150 and give 6, 33 and 60; the fractions are cut, so the sum can stay below
// 100. An empty list gives an empty result without dividing.
std::vector<int> CPdfExport::GetColumnPercentages(const std::vector<CColumnInfo>& columns) {
    std::vector<int> widths;
    int sum = 0;
    for (const CColumnInfo& column : columns) {
        widths.push_back(std::max(static_cast<int>(column.m_width), 10));
        sum += widths.back();
    }
    for (int& w : widths)
        w = w * 100 / sum;
    return widths;
}

// Places the table page by page: "_boxfull" means that rows are left and another page is begun,
// "_stop" that the table is complete. Any other answer makes the result false.
bool CPdfExport::FitTable(int table, const CPdfTableInfo& info) {
    auto progress = MakeCaptionedProgressBar(info.rowCount, Str(IDS_SAVING_TABLE));
    int placed = 0;
    const bool turned = info.orientation != 0;
    const double w = turned ? GetPageHeight() : GetPageWidth();
    const double h = turned ? GetPageWidth() : GetPageHeight();
    bool first = data->createBookmarks != 0;
    CString answer;
    do {
        pdf->begin_page_ext(0, 0, Format("width=%f height=%f", w, h));
        // The table keeps clear of both margins, the caption band above and the footer band below.
        // The caption's picture may reach below the title band: the table starts under it.
        double top = h - GetTopBand();
        // On a page 842 high with top margin 30 and a top band of 50, a picture 60 high lowers the
        // table's top from 792 to 750.
        if (info.picture >= 0)
            top = std::min(top, h - data->marginTop - static_cast<double>(info.pictureSize.cy) - 2);
        // The first table row is repeated as a header on each page.
        answer = pdf->fit_table(table, data->marginLeft, GetBottomBand(), w - data->marginRight, top,
                                "header=1 stroke={{line=other}}");
        if (answer == "_error")
            return false;
        // The library reports the rows of the piece just placed, so they are added up for the
        // progress bar.
        placed += static_cast<int>(pdf->info_table(table, "rowcount"));
        if (progress)
            progress->SetPos(placed);
        // The caption goes on each page of the table, but the bookmark only on the first.
        WriteTableCaption(info, first);
        first = false;
        SuspendPage(turned ? 1 : 0);
    } while (answer == "_boxfull");
    return answer == "_stop";
}

bool CPdfExport::WriteTableCaption(const CPdfTableInfo& info, bool firstPage) {
    try {
        const bool turned = info.orientation != 0;
        const double w = turned ? GetPageHeight() : GetPageWidth();
        const double h = turned ? GetPageWidth() : GetPageHeight();
        double s = 0;
        if (!data->headerText.empty()) {
            double width = 0;
            if (!SetHeaderFont(s, width))
                return false;
            pdf->show_xy(data->headerText, (w - width) / 2, h - s - data->marginTop);
        }
        SetFillColor(data->titleFont.m_color);
        const int font = LoadFace(data->titleFont.m_face);
        if (font < 0)
            return false;
        const int t = data->titleFont.m_size;
        const int m = std::min(5, t);
        // The caption is centred, so the space before it must clear the picture at the left.
        // Margin 30 and a picture 80 wide reserve 112, which on a page 595 wide leaves less than
        // 371 for the caption.
        double reserve = data->marginLeft;
        if (info.picture >= 0)
            reserve += info.pictureSize.cx + 2;
        // Stays in force when no size in the loop fits.
        int size = m;
        for (int candidate = t; candidate >= m; --candidate)
            if ((w - pdf->stringwidth(info.caption, font, candidate)) / 2 > reserve) {
                size = candidate;
                break;
            }
        pdf->setfont(font, size);
        const double width = pdf->stringwidth(info.caption, font, size);
        // The height is worked out from the full title size, not the chosen one, so a shrunk
        // caption keeps the same baseline.
        pdf->show_xy(info.caption, (w - width) / 2, h - t - data->marginTop - s);
        if (info.picture >= 0)
            pdf->fit_image(info.picture, data->marginLeft, h - info.pictureSize.cy - data->marginTop, "");
        if (firstPage && data->createBookmarks)
            pdf->create_bookmark(info.bookmarkText, "");
        return true;
    } catch (...) {
        return KeepFailure();
    }
}

// Tells whether an existing file can be replaced and fills the reason only when it cannot. A
// folder of that name, a read-only file and a folder without write access each refuse.
bool CPdfExport::CanReplace(const CString& path, CString& reason) {
    if (FolderExists(path)) {
        reason = GetFileErrorText(EISDIR);
        return false;
    }
    bool readOnly = false;
    if (GetReadOnly(path, readOnly) && readOnly) {
        reason = GetFileErrorText(EACCES);
        return false;
    }
    // Replacing by a rename needs rights on the folder, not on the file. The errno of this call is
    // read at once, before another call can change it.
    if (access(Folder(path).c_str(), W_OK | X_OK) != 0) {
        reason = GetFileErrorText(errno);
        return false;
    }
    return true;
}

// Runs the whole export and returns false at the first section that fails. The checks come before
// begin_document, so a refused export has not begun a document.
bool CPdfExport::WriteDocument(const CString& path) {
    const std::pair<const char*, const CString*> info[] = {{"Creator", &data->docCreator},
                                                           {"Author", &data->docAuthor},
                                                           {"Title", &data->docTitle},
                                                           {"Subject", &data->docSubject},
                                                           {"Keywords", &data->docKeywords}};
    // Empty fields are not written at all.
    for (const auto& [key, text] : info)
        if (!text->empty())
            pdf->set_info(key, *text);
    // A face that cannot be embedded would drop its section half-way: refused before anything is begun.
    CString face;
    UINT element = 0;
    if (CPdfLayoutRules::FindUnusableFace(*data, face, element)) {
        sectionName = "Fonts";
        errorText = CPdfLayoutRules::UnusableFaceMessage(face, element);
        return false;
    }
    // The old document is replaced only by a complete new one (the writer renames at the end), so it is not
    // deleted here; it is only checked that it can be replaced.
    if (FileExists(path)) {
        sectionName = "Delete Previous PDF File";
        CString reason;
        if (!CanReplace(path, reason)) {
            errorText = Format(Str(IDS_PDF_CANNOT_DELETE).c_str(), path.c_str(), reason.c_str());
            return false;
        }
    }
    if (pdf->begin_document(path, GetPermissionOptions()) == -1) {
        CString reason;
        GetLastErrorText(reason);
        errorText = Format("File: %s\n%s", path.c_str(), reason.c_str());
        sectionName = "Begin Document";
        return false;
    }
    if (data->exportProperties) {
        sectionName = "Properties";
        if (!WriteProperties(data->propertiesFont))
            return SectionFailed();
    }
    // Worked out before the sections run and read by CloseAllPages, which leaves out the footers
    // when it is true.
    previewsOnly = !data->exportProperties && !data->exportColorList && !data->colorMarks && !data->exportWordChart &&
                   !data->exportColorMap;
    if (data->exportDesignImage && !WritePreviews())
        return SectionFailed();
    if (data->exportColorList && !WriteColorLists())
        return SectionFailed();
    if (data->exportWordChart) {
        // A document without the chart the user asked for is no success.
        sectionName = "Word Chart";
        // A design without parts has no chart to write, so asking for one fails the section.
        bool written = design->HasParts();
        if (written && !isRound) {
            written = WriteClassicWordChart(design->GetPart(0), data->wordChartFont);
        } else if (written) {
            const int layout = data->wordChartLayout;
            // Only layout 3 sets the first argument. For the second, layout 1 passes 1, layout 2
            // passes 3, and the others pass 2.
            written = WriteRoundWordChart(layout == 3, layout == 1 ? 1 : layout == 2 ? 3 : 2);
        }
        if (!written)
            return SectionFailed();
    }
    if (data->exportColorMap && !WriteColorMap())
        return SectionFailed();
    sectionName = "Close All Pages";
    // Suspended pages must be ended before the document is.
    CloseAllPages();
    sectionName = "End Document";
    // Cleared so that a value left by an earlier call is not reported as the reason for a failed
    // write.
    errno = 0;
    try {
        pdf->end_document("");
    } catch (const CPdfLibException& e) {
        // Other library errors go on to the handler in Export.
        if (e.number != platform::pdf::kErrFileWrite)
            throw;
        // The disk refused the finished document (full, no right to write): said in the user's words, once.
        const int error = errno;
        errorNumber = 0;
        errorText = Format(Str(IDS_PDF_NOT_WRITTEN).c_str(), path.c_str(),
                           error != 0 ? GetFileErrorText(error).c_str() : "");
        notWritten = true;
        return false;
    }
    return true;
}

// Writes one preview page, or for a star one page for each side asked for. The pages are made from
// the design itself, so its label flag and visible side are changed for the time of drawing.
bool CPdfExport::WritePreviews() {
    const CSize& bead = design->m_imageExportParam.m_previewBeadSize;
    const int resolution = design->m_imageExportParam.GetResolution();
    const CPdfFont& font = data->designImageFont;
    const int w = static_cast<int>(bead.cx), h = static_cast<int>(bead.cy);
    // A 3D ball's previews carry the triangle names when the chart names its triangles; the view's own choice
    // comes back afterwards.
    struct LabelGuard {
        // A reference into the design, so the destructor restores the flag on every way out of the
        // method.
        BYTE& labels;
        BYTE saved;
        ~LabelGuard() { labels = saved; }
    } labels{design->m_storedFlags[1], design->m_storedFlags[1]};
    if (design->Is3dBall())
        design->m_storedFlags[1] = data->exportWordChart != 0 ? 1 : 0;
    if (!design->IsAnyStar()) {
        sectionName = Format("Preview pit to page, %d x %d pixels by bead", w, h);
        return WriteDesignPreviewPage(*design, Str(IDS_DESIGN_PICTURE), font, true, resolution);
    }
    // previewSides is 0 for the face, 1 for the back and 2 for both.
    const bool face = data->previewSides == 0 || data->previewSides == 2;
    const bool back = data->previewSides == 1 || data->previewSides == 2;
    if (face) {
        design->SetVisibleStarSide(0);
        sectionName = Format("Preview Face fit to page, %d x %d pixels by bead", w, h);
        if (!WriteDesignPreviewPage(*design, Str(IDS_DESIGN_FRONT), font, true, resolution))
            return false;
    }
    if (back) {
        design->SetVisibleStarSide(1);
        sectionName = Format("Preview Back fit to page, %d x %d pixels by bead", w, h);
        if (!WriteDesignPreviewPage(*design, Str(IDS_DESIGN_BACK), font, true, resolution))
            return false;
    }
    // Leaves both sides visible for the sections that follow; the destructor returns to the side
    // shown before the export.
    if (face || back)
        design->SetVisibleStarSide(2);
    return true;
}

// Writes a colour table for each visible part, then the wire list when the design has wires.
bool CPdfExport::WriteColorLists() {
    // The lists count both sides of a star; the side shown before comes back with the object at the latest.
    const int shownSide = design->m_visibleSide;
    const bool sideChanged = design->IsStar() && shownSide != 2;
    if (sideChanged)
        design->SetVisibleStarSide(2);
    sectionName = "Bead Color List";
    for (int i = 0; i < design->GetPartCount(); ++i)
        if (design->GetPart(i).m_visible && !WriteColorListTable(design->GetPart(i), data->colorListFont))
            return false;
    if (design->HasWires()) {
        sectionName = "Wire List";
        // The lengths must be brought up to date before the list is written from them.
        design->UpdateWireLengths();
        if (!WriteWireList(data->colorListFont))
            return SectionFailed();
    }
    if (sideChanged)
        design->SetVisibleStarSide(shownSide);
    return true;
}

bool CPdfExport::SectionFailed() {
    // Writers that stop without a text of their own still name what was lost.
    if (errorText.empty())
        errorText = Format(Str(IDS_PDF_SECTION_NOT_WRITTEN).c_str(), sectionName.c_str());
    return false;
}

// Writes the colour map of each visible part; hidden parts are passed over.
bool CPdfExport::WriteColorMap() {
    sectionName = "Collage";
    auto progress = MakeCaptionedProgressBar(design->GetUsedColorCount(), Str(IDS_COLOR_MAP));
    // The pictures stand on the colour-map font's colour; the design's own comes back on every path.
    struct BackgroundGuard {
        CPattern* design;
        COLORREF saved;
        ~BackgroundGuard() { design->m_backgroundColor = saved; }
    } guard{design, design->m_backgroundColor};
    // The guard must have saved the old colour before this line replaces it.
    design->m_backgroundColor = data->colorMapFont.m_color;
    // One page counter and one progress bar serve all parts.
    int pages = 0;
    for (int i = 0; i < design->GetPartCount(); ++i) {
        if (!design->GetPart(i).m_visible)
            continue;
        if (!WriteColorMapPart(design->GetPart(i), i, data->colorMapFont, progress.get(), pages)) {
            // Set here so that SectionFailed finds a text and does not put its general one in
            // place.
            if (errorText.empty())
                errorText = Str(IDS_PDF_COLOR_MAP_ERROR);
            return false;
        }
    }
    return true;
}
