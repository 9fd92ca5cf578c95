#pragma once
// The PDF writer over libharu, shared by its two halves: the document, its pages, pictures and links
// (HaruPdf.cpp), and its fonts, text and tables (HaruPdfText.cpp).

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/LargeBlocks.h"
#include "platform/dc/Text.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/pdf/PdfLayout.h"
#include "platform/pdf/PdfLib.h"

#include <hpdf.h>
#include <hpdf_font.h>
#include <hpdf_list.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <hpdf_utils.h>
#include <libdeflate.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <new>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

namespace platform::pdf::haru {

struct FontEntry {
    HPDF_Font font = nullptr;
};

struct ImageEntry {
    HPDF_Image image = nullptr;
    double width = 0, height = 0; // natural size in points
};

struct FlowEntry {
    explicit FlowEntry(FlowStyles& styles) : flow(styles) {}
    TextFlow flow;
    // The style and charref the last call's options gave, inline tags not counted: where a next call starts.
    unsigned style = 0;
    bool charref = false;
    bool alive = true;
};

struct TableEntry {
    TableLayout layout;
    bool alive = true;
};

struct MatchBox {
    int page;
    double llx, lly, urx, ury;
};

bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view s, std::string_view tail);
// "Face,Bold,Italic" into the face and its two styles.
void SplitFaceStyle(std::string& face, bool& bold, bool& italic);
// A position list: keywords left/center/right, bottom/center/top, or percentages; {0 0} by default.
bool ParsePosition(const std::string& raw, double& fx, double& fy);

class HaruPdf final : public IPdfLib, private IPdfMetrics {
public:
    HaruPdf() = default;
    ~HaruPdf() override;

    const PdfError* LastError() const override { return m_raised ? &m_error : nullptr; }

    void set_info(const std::string& key, const std::string& value) override;

    int begin_document(const std::string& fileName, const std::string& options) override;

    void end_document(const std::string& options) override;

    void begin_page_ext(double width, double height, const std::string& options) override;

    void suspend_page(const std::string& options) override;

    void resume_page(const std::string& options) override;

    void end_page_ext(const std::string& options) override;

    int load_font(const std::string& face, const std::string& encoding, const std::string& options) override;

    void setfont(int font, double size) override;

    void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                  double) override;

    double stringwidth(const std::string& text, int font, double size) override;

    void show_xy(const std::string& text, double x, double y) override;

    void fit_textline(const std::string& text, double x, double y, const std::string& options) override;

    int load_image(const std::string& type, const std::string& fileName, const std::string& options) override;

    int load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                          const std::string& options) override;

    void fit_image(int image, double x, double y, const std::string& options) override;

    int add_textflow(int textflow, const std::string& text, const std::string& options) override;

    std::string fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                             const std::string& options) override;

    void delete_textflow(int textflow) override;

    int add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) override;

    std::string fit_table(int table, double llx, double lly, double urx, double ury,
                          const std::string& options) override;

    double info_table(int table, const std::string& keyword) override;

    void delete_table(int table, const std::string& options) override;

    int create_bookmark(const std::string& text, const std::string& options) override;

    int create_action(const std::string& type, const std::string& options) override;

    void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                           const std::string& options) override;

private:
    // The picture into the document, compressed here rather than when the document is saved, so that only the
    // compressed bytes stay in memory. A picture of 256 colours or fewer (a colour map page, a preview of few
    // colours) goes as one byte a pixel with its palette: a third of the bytes to compress. RowAt(y) gives row y
    // from the top as 0x00RRGGBB words.
    template <class RowAt> int AddImage(int w, int h, int xDpi, int yDpi, RowAt rowAt);

    // One byte a pixel into `index` and the colours in `palette`; false as soon as a 257th colour comes. Runs of
    // one colour are passed eight pixels at a time.
    template <class RowAt>
    static bool IndexColours(int w, int h, RowAt rowAt, std::vector<uint32_t>& palette, BYTE* index);

    // Fewer colours take fewer bits a pixel (2 or 4; each row starts on a byte), packed in place; the bits. One
    // bit a pixel is left out: poppler's image extraction gives such a picture back as black and white.
    static int PackIndices(int w, int h, size_t colours, BYTE* index);

    // The pages' content streams compressed here rather than by the library at its save: its zlib at the default
    // level took an eighth of a large table's export, this compressor takes a fraction of that for the same
    // kind of stream. The stream then carries its FlateDecode filter as the pictures' do.
    bool PackPageContents();

    static bool Deflate(const BYTE* raw, size_t size, PageBlock& packed, size_t& packedSize);

    // An image XObject carrying zlib-compressed samples: the document writes them as they are, with their
    // FlateDecode filter named (and encrypts them with the document).
    HPDF_Image MakeImageObject(int w, int h, int bits, const std::vector<uint32_t>& palette, const BYTE* packed,
                               size_t packedSize);

    static constexpr BYTE kPngSub = 1;
    static constexpr int kPageLevel = 6;

    enum class PageState { Open, Suspended, Ended };

    static void OnHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* data);

    void Start();

    void Raise(int number, const std::string& text);

    // Takes libharu's error, if any, as the call's; `raise` false only clears it.
    bool CheckHaru(bool raise = true);

    bool Parse(PdfOptionList& list, const std::string& text, const std::vector<std::string_view>& known);

    bool NeedDocument();
    bool NeedPage();
    bool NeedFont(int font);
    bool NeedFlow(int flow);
    bool NeedTable(int table);
    HPDF_Page Page() const { return m_pages[static_cast<size_t>(m_current)]; }

    int LoadFontUncached(const std::string& faceWithStyle, const std::string& encoding);

    // IPdfMetrics
    double TextWidth(int font, std::string_view text) const override;
    // Some Type 1 metrics files give no ascender or descender (0): lines would have no height. The capital
    // height stands in for the one, a usual depth for the other.
    double Ascent(int font) const override;
    double Descent(int font) const override;
    double CapHeight(int font) const override;

    void DrawText(const std::string& text, int font, double size, const PdfColor& color, double x, double y,
                  double wordSpacing, bool underline, double width = -1);

    // The fill colour, the text object's start, font and size, word spacing and position, as the library's own
    // calls write them (numbers by its formatter) but in one write and with the state they leave: each of those
    // calls clears a 512-byte buffer first, a fifth of a large table's export. False, with nothing written, when
    // anything is out of the plain case; the library's calls then write it and raise what they raise.
    bool OpenText(HPDF_Page page, HPDF_Font face, const PdfColor& color, double size, double wordSpacing, double x,
                  double y);

    bool ReadBox(const PdfOptionList& list, double& bw, double& bh);

    bool RecordMatchBox(const PdfOptionList& list, double llx, double lly, double urx, double ury);

    // Reads a text flow's option list (the call's, or an inline tag's) into the style; false when it does not
    // read. Only the call's list raises the error.
    bool ApplyFlowOptions(const std::string& text, FlowStyle& style, bool& charref, bool raise);

    bool ReadCell(const std::string& options, TableCellSpec& cell);

    bool ReadTableLists(const PdfOptionList& list, bool& strokeAll, bool& fillOdd, PdfColor& odd);

    void PaintTable(const TableDrawing& d);

    // The rules as the library's move-to and line-to write them, numbers by its own formatter, in one write: the
    // library clears a 512-byte buffer for each of those calls, a tenth of a large table's export.
    void WriteLines(HPDF_Page page, const std::vector<TableDrawing::Line>& lines);

    bool SetInfo(HPDF_InfoType key, const std::string& value);

    HPDF_Doc m_doc = nullptr;
    std::string m_lineText; // the rules of a table's page as they are written
    // The options a new text flow was last started with and what they read to; font handles stay valid.
    struct NewFlowStart {
        std::string options;
        FlowStyle style;
        bool charref = false;
    };
    std::optional<NewFlowStart> m_newFlowCache;
    // A flow's style number and character-reference switch with the options added to it, and what they read to.
    struct FlowOptionsKey {
        unsigned style;
        bool charref;
        std::string options;
        bool operator==(const FlowOptionsKey&) const = default;
    };
    struct FlowOptionsHash {
        size_t operator()(const FlowOptionsKey& k) const {
            return std::hash<std::string>()(k.options) ^ (static_cast<size_t>(k.style) * 2 + (k.charref ? 1 : 0));
        }
    };
    std::unordered_map<FlowOptionsKey, std::pair<unsigned, bool>, FlowOptionsHash> m_flowOptionsRead;
    std::vector<std::pair<HPDF_InfoType, std::string>> m_pendingInfo;
    std::unique_ptr<SafeFileWriter> m_writer;
    std::string m_master, m_user;
    HPDF_UINT m_permissions = 0;
    std::vector<HPDF_Page> m_pages;
    std::vector<PageState> m_pageState;
    int m_current = -1;
    std::vector<FontEntry> m_fonts;
    std::map<std::string, int> m_fontKeys;
    int m_font = -1;
    double m_size = 12;
    PdfColor m_fill, m_stroke;
    std::vector<ImageEntry> m_images;
    PageBlock m_imageSamples, m_imagePacked;
    FlowStyles m_flowStyles; // before the flows, which refer to it
    // A deque: a flow is never moved, which would copy its words.
    std::deque<FlowEntry> m_flows;
    // A table's drawing and a cell's flow pieces, kept from page to page: their memory is touched once.
    TableDrawing m_drawing;
    std::vector<FlowPiece> m_pieces;
    std::vector<TableEntry> m_tables;
    std::vector<std::string> m_actions;
    std::map<std::string, std::vector<MatchBox>> m_matchBoxes;
    int m_bookmarks = 0;
    bool m_raised = false;
    PdfError m_error;
    int m_haruError = 0, m_haruDetail = 0;
};

} // namespace platform::pdf::haru
