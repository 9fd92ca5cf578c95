#pragma once
// One PDF document written from the working design and its PDF settings: the document driver, the error
// record, page size and bands, font loading with its encodings, the suspended pages all sections share and
// their closing with footers. Every change the export makes to the design for its pages is given back on every
// path out, exceptions included.

#include "output/PdfLibCalls.h"
#include "palette/ColorSet.h"
#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CPattern;
class CPdfData;
class CPdfFont;
class CPaletteColor;
class CSymbolSet;
class CColumnInfo;
class CDesignPart;
class CImage;
class CBitmap;
class ICaptionedProgressBar;
class CWordChartJob;
class CWordChartPicture;
class CRoundRowWriter;

// The design's information rows (caption, value) for the properties page, built from the design and the palette
// of its first part. Installed by whoever builds the list; without it the page shows the fixed rows only.
using PdfDesignInfoSource = std::function<void(const CPattern& design, const CColorSet& palette,
                                               std::vector<std::pair<CString, CString>>& rows)>;
platform::ScopedHook<PdfDesignInfoSource> InstallPdfDesignInfoSource(PdfDesignInfoSource source);

// Renders the whole design at its picture export resolution into the bitmap (drawn over when it has the size
// already, else made anew); `size` gets the size asked for. `origin` (may be null) gets the corner cell of the
// picture the star marks are measured from: the renderer's bead size in it. The design's picture settings keep
// no colour map and the BMP type afterwards.
bool RenderDesignPicture(CPattern& design, std::unique_ptr<CBitmap>& bitmap, CSize& size, bool progress,
                         CPoint* origin);
// One bead of the most used colour of the list (white without counts) in the palette's look, at the size.
bool RenderTopColorBead(const std::vector<CPaletteColor>& colorList, const CColorSet& palette, const CSize& size,
                        BYTE effect, std::unique_ptr<CImage>& picture);

// What FitTable needs besides the table handle.
struct CPdfTableInfo {
    CString caption;      // centred at the top of every page of the table
    int orientation = 0;  // 0 upright pages, else turned (width and height exchanged)
    int rowCount = 0;     // body rows: the progress range
    CString bookmarkText; // made on the first page
    int picture = -1;     // caption picture, -1 for none
    CSize pictureSize{0, 0};
};

// The request to letter a star-square picture: the origin the renderer reported (the corner cell, one bead of the
// picture, that the letters and the fold line start from), picture size in pixels, the square and its two letters.
class CStarMarkerLabels {
public:
    CPoint origin{0, 0};
    CSize size{0, 0};
    int square = 0;
    CString firstLetter;
    CString secondLetter;
};

class CPdfExport {
public:
    // `lib` null: the libharu writer.
    CPdfExport(CPattern* design, CPdfData* data, std::vector<CPaletteColor>* colorList,
               std::unique_ptr<platform::pdf::IPdfLib> lib = nullptr);
    virtual ~CPdfExport();
    CPdfExport(const CPdfExport&) = delete;
    CPdfExport& operator=(const CPdfExport&) = delete;

    bool Export(const CString& path);
    CString GetErrorText();
    int GetErrorNumber() const { return errorNumber; }
    // The finished document could not be written to its file; Export has said so with the cause.
    bool WasNotWritten() const { return notWritten; }
    CString GetPermissionOptions() const;

    // The application's PDF page size in inches (A4 until the preferences set it), in points.
    static void SetPageSizeInches(double width, double height);
    static double GetPageWidth();
    static double GetPageHeight();
    int GetTopBand() const;
    int GetBottomBand() const;
    int GetLeftMargin() const;
    int GetRightMargin() const;

    void SetFillColor(COLORREF color);
    static CString DefaultEncoding() { return "cp1251"; }
    int LoadFace(const CString& face);
    // The header line's colour and font made current; its size and the header text's width.
    bool SetHeaderFont(double& size, double& width);
    int LoadFont(const CSymbolSet& set);
    int LoadFontAnyEncoding(const CSymbolSet& set);

    // Page kinds: 0 upright, 1 turned (begun with width and height exchanged), 2 begun upright, shown turned.
    void SuspendPage(int kind);
    void CloseAllPages();
    bool WritePageFooter(bool turned, int page, int pageCount);
    bool WriteSectionTitle(const CString& title, bool makeBookmark, const CString& bookmarkText, int turned,
                           int picture);
    bool WriteSectionTitle(const CString& title, bool makeBookmark, int turned, int picture) {
        return WriteSectionTitle(title, makeBookmark, title, turned, picture);
    }

    // Places a prepared table on as many suspended pages as it needs, the title row repeated; true when it was
    // placed completely. The caller deletes the table.
    bool FitTable(int table, const CPdfTableInfo& info);
    bool WriteTableCaption(const CPdfTableInfo& info, bool firstPage);
    // Column widths in percent of the table width; unsized and narrow columns count as 10.
    static std::vector<int> GetColumnPercentages(const std::vector<CColumnInfo>& columns);

    // The sections. Each begins, fills and suspends its own pages.
    bool WriteProperties(const CPdfFont& font);
    bool WriteColorListTable(const CDesignPart& part, const CPdfFont& font);
    bool WriteWireList(const CPdfFont& font);
    bool WriteDesignPreviewPage(CPattern& picture, const CString& title, const CPdfFont& font, bool progress,
                                int resolution);
    static CString FormatOversizeText(const CPattern& design, const CSize& size);
    // Letters the corners of a star-square picture file, draws its fold line and numbers its first beads, by the
    // design's star marks; the file is written over. False when it cannot be read or written.
    static bool MarkSectorPicture(const CString& path, const CStarMarkerLabels& labels, const CPattern& design,
                                  const CRect& rect);
    // The same on a rendered picture in memory.
    static bool MarkSectorBitmap(CBitmap& bitmap, const CStarMarkerLabels& labels, const CPattern& design,
                                 const CRect& rect);
    // The picture into the document from memory; its handle, -1 when refused.
    int LoadPicture(const CBitmap& bitmap);
    int LoadWordChartPicture(const CWordChartPicture& picture);
    bool WriteColorMapPart(const CDesignPart& part, int partIndex, const CPdfFont& font,
                           ICaptionedProgressBar* progress, int& pageCounter);
    // A colour's page over `working`, a copy of the design whose beads it shows or hides as the page needs.
    bool WriteColorMapPage(CPattern& working, int partIndex, int position, const CPaletteColor& color,
                           const CPdfFont& font);

    // The word chart. Each writer begins, fills and suspends its own pages; false at the first failure.
    CString GetWordChartTitle() const;
    bool WriteClassicWordChart(const CDesignPart& part, const CPdfFont& font);
    bool WriteClassicRowText(const CDesignPart& part, bool colors, const CString& text, int& flow,
                             const CString& bodyOptions, const CString& codeOptions);
    // Pours the flow into columns over pages and deletes it; true when it was placed to its end.
    bool PlaceWordChartFlow(int flow, int columns, const CString& title, bool turned, const CWordChartPicture* picture);
    bool WriteRoundWordChartTable(const CPattern& rings, const CPdfFont& font, const CString& title, bool titleOnly);
    bool WriteRoundWordChart(bool table, int columns);
    bool WriteRingWordChart(const CWordChartJob& job);
    bool WriteBellWordChart(const CWordChartJob& job, const std::vector<std::vector<int>>& rows, bool upper);
    bool WriteRoundRow(CRoundRowWriter& writer);
    // Fonts and option texts of a round text chart; false when a font cannot be loaded.
    bool PrepareRoundRowWriter(const CWordChartJob& job, CRoundRowWriter& writer);
    // Stars square by square, the 3D ball triangle by triangle, the pod side by side.
    bool WriteStarWordChart(bool table, int columns);
    bool WriteBallWordChart(bool table, int columns);
    bool WritePodWordChart(int columns);
    bool WritePodSideWordChart(int side, const CWordChartJob& job);
    // A double star square by square, as the beader works its rows.
    bool WriteDoubleStarChart(int columns);
    bool WriteDoubleStarRayChart(CPattern& piece, const CWordChartPicture& picture, int ray, int columns);
    CString GetDoubleStarRayCaption(int ray) const;
    // A piece of the design rendered at the resolution (its own when 0) into the chart picture's bitmap; false
    // with the oversize text kept. With `mark` and a square, the picture carries that square's letters, numbers
    // and fold line as the star's marks draw them.
    bool MakeDesignPicture(CPattern& piece, CWordChartPicture& picture, int resolution, bool mark = false,
                           const int* square = nullptr);
    // Whether the star's marks go onto its squares' pictures: the PDF settings' switch or the view's.
    bool StarMarkersShown() const;

protected:
    bool WriteDocument(const CString& path);
    bool WritePreviews();
    bool WriteColorLists();
    bool WriteColorMap();
    // Fails the export for the section being written, with a text naming it when the writer left none.
    bool SectionFailed();

private:
    // Whether the old document at the path can be replaced; the reason when not.
    static bool CanReplace(const CString& path, CString& reason);
    // Called inside a catch: keeps a PDF library error's text and number; always false.
    bool KeepFailure();

    std::vector<CPaletteColor>* colorList;
    bool isRound;
    CPattern* design;
    CPdfData* data;
    std::vector<CColorSet> savedPalettes;
    bool codesShortened = false;
    std::unique_ptr<CPdfLibCalls> pdf;
    bool previewsOnly = false;
    int savedStarSide = 0;
    int savedColorMapPosition = 0;
    int savedImageType = 0;
    CString sectionName;
    CString errorText;
    int errorNumber = 0;
    bool notWritten = false;
    std::vector<int> pageKinds;
    // The whole-page pictures' bitmap, drawn over page after page.
    std::unique_ptr<CBitmap> pageBitmap;
};
