#pragma once
// CPdfGen: one palette written as a PDF table that looks like the editor's colour list (a swatch column, then
// the list's columns with its texts and proportions), the header row on every page, and each page's head
// (header text, title) and foot (version, page number of the count, footer text).

#include "palette_editor/PaletteExportData.h"
#include "platform/WinTypes.h"
#include "platform/pdf/PdfLib.h"

#include <functional>
#include <memory>
#include <vector>

class CPdfLibCalls;
class ICaptionedProgressBar;

namespace tintarium {

class CColorListModel;

// One table of the document: the list's columns it holds (positions in the list), each column's width option
// (the swatch column first) and the font size of its texts.
struct CPdfTablePlan {
    std::vector<int> columns;
    std::vector<CString> widths;
    double fontSize = 0;
};

// What a column needs to show its texts whole, per point of font size: the widest text that must stay on one line
// (a whole number or code, a word of a description) and the heading.
struct CPdfColumnNeed {
    int screenWidth = 0;
    double text = 0;
    double heading = 0;
};

class CPdfGen {
public:
    // Portrait page size in points; landscape swaps them.
    static constexpr double kPageWidth = 595;
    static constexpr double kPageHeight = 842;

    using ProgressFactory = std::function<std::unique_ptr<ICaptionedProgressBar>(int range, UINT captionId)>;

    // `lib` null: the real writer.
    CPdfGen(const CColorListModel& list, const CPaletteExportData& layout, const CString& title,
            std::unique_ptr<platform::pdf::IPdfLib> lib = nullptr);
    // The layout is kept by reference: a temporary one would be gone before Export reads it.
    CPdfGen(const CColorListModel& list, CPaletteExportData&& layout, const CString& title,
            std::unique_ptr<platform::pdf::IPdfLib> lib = nullptr) = delete;
    virtual ~CPdfGen();

    // The whole document; false on any failure, and then no file is written (an older one stays as it was).
    bool Export(const CString& path);
    int32_t GetErrorNumber() const { return m_errorNumber; }
    CString GetErrorText();

    // Bars over the status bar; by default the controls library's, none without a main window.
    ProgressFactory m_progress;

    // Band heights in whole points.
    static int TopBand(const CPaletteExportData& layout);
    static int BottomBand(const CPaletteExportData& layout);
    // Per-cent widths: the swatch column first, then each list column.
    static std::vector<int> ColumnPercents(const std::vector<int>& widths);
    // The tables the columns are laid out in, across `room` points at `size`: the on-screen proportions where
    // every text fits whole; else widths that give each column its need first; else a smaller size (down to three
    // quarters of it); else the columns spread over several tables, each beginning with the swatch and the key
    // column (-1 for none). No number, code or word is ever cut.
    static std::vector<CPdfTablePlan> PlanTables(const std::vector<CPdfColumnNeed>& columns, double swatchHeading,
                                                 int keyColumn, double room, double size);
    // The writer's own face for a core-font name ("Courier-BoldOblique" -> "Courier,Bold,Italic").
    static CString WriterFace(const CString& face);
    // The first element the document writes whose face is no offered name or cannot be embedded on this computer;
    // false when every face in use can be. The refusal that names the element and its face.
    static bool FindUnusableFace(const CPaletteExportData& layout, CString& face, int& element);
    static CString UnusableFaceMessage(const CString& face, int element);

private:
    bool WriteTable();
    // The list's columns the table shows (the swatch column stands first on its own) and what each needs.
    std::vector<int> TableColumns() const;
    std::vector<CPdfColumnNeed> MeasureColumns(const std::vector<int>& columns, int font);
    bool BuildTable(const CPdfTablePlan& plan, int font, ICaptionedProgressBar* progress, int done, int& table);
    bool FitTable(int table, int rows);
    void DrawPageHead(double width, double height);
    void DrawPageFoot(int page, int count, int orientation);
    void ClosePages();
    void SetFill(COLORREF color);
    int LoadFont(int element);
    std::unique_ptr<ICaptionedProgressBar> MakeProgress(int range, UINT captionId);

    const CColorListModel& m_list;
    const CPaletteExportData& m_layout;
    CString m_title;
    std::unique_ptr<CPdfLibCalls> m_pdf;
    std::vector<int32_t> m_pageOrientations;
    int32_t m_errorNumber = 0;
    CString m_errorText;
};

// The message of a failed export: string 316 with the number and the text.
CString FormatPdfExportError(int number, const CString& text);

// "1.0 0.5 0.0" style components of a COLORREF, with the given decimals.
CString FormatRgbComponents(COLORREF color, int decimals);

} // namespace tintarium
