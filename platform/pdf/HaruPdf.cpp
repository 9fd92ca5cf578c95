// The PDF writer over libharu. Documents are built in memory; end_document writes them through the safe
// writer, so a failed export leaves the old file as it was. Text flows and tables are laid out by our engines
// (PdfLayout) and painted here.

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/LargeBlocks.h"
#include "platform/dc/Text.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/pdf/PdfBmp.h"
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

namespace platform::pdf {

namespace {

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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// "Face,Bold,Italic" into the face and its two styles.
void SplitFaceStyle(std::string& face, bool& bold, bool& italic) {
    for (;;) {
        if (EndsWithNoCase(face, ",Bold"))
            bold = true, face.resize(face.size() - 5);
        else if (EndsWithNoCase(face, ",Italic"))
            italic = true, face.resize(face.size() - 7);
        else
            break;
    }
}

// A position list: keywords left/center/right, bottom/center/top, or percentages; {0 0} by default.
bool ParsePosition(const std::string& raw, double& fx, double& fy) {
    std::vector<std::string> items;
    if (raw.empty())
        return true;
    if (raw.front() == '{') {
        if (!SplitPdfList(raw.substr(1, raw.size() - 2), items))
            return false;
    } else {
        items.push_back(raw);
    }
    auto keyword = [](const std::string& s, bool horizontal, double& v) {
        if (s == "center") {
            v = 0.5;
            return true;
        }
        if ((horizontal && s == "left") || (!horizontal && s == "bottom")) {
            v = 0;
            return true;
        }
        if ((horizontal && s == "right") || (!horizontal && s == "top")) {
            v = 1;
            return true;
        }
        char* end = nullptr;
        const double p = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0' || p < 0 || p > 100)
            return false;
        v = p / 100;
        return true;
    };
    if (items.size() == 1) {
        const std::string& s = items[0];
        if (s == "left" || s == "right")
            return keyword(s, true, fx) && (fy = 0.5, true);
        if (s == "top" || s == "bottom")
            return keyword(s, false, fy) && (fx = 0.5, true);
        if (!keyword(s, true, fx))
            return false;
        fy = fx;
        return true;
    }
    return items.size() == 2 && keyword(items[0], true, fx) && keyword(items[1], false, fy);
}

// BMP, PNG and JPEG by their first bytes.
// The whole of a regular file into a buffer that is not zeroed first; null when it cannot be read whole.
std::unique_ptr<BYTE[]> ReadWholeFile(const std::string& path, size_t& size) {
    size = 0;
    const int fd = open(ToOsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<BYTE[]> data;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const size_t wanted = static_cast<size_t>(st.st_size);
        data.reset(new (std::nothrow) BYTE[std::max<size_t>(wanted, 1)]);
        size_t done = 0;
        while (data && done < wanted) {
            const ssize_t n = read(fd, data.get() + done, wanted - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (done != wanted)
            data.reset();
        size = data ? wanted : 0;
    }
    close(fd);
    return data;
}

bool DecodeAnyImage(std::span<const BYTE> bytes, KitImage& image) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return DecodeBmp(bytes, image);
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return DecodeKitImage(bytes, KitFormat::Png, image);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeKitImage(bytes, KitFormat::Jpeg, image);
    return false;
}

class HaruPdf final : public IPdfLib, private IPdfMetrics {
public:
    HaruPdf() = default;
    ~HaruPdf() override {
        if (m_doc)
            HPDF_Free(m_doc);
    }

    const PdfError* LastError() const override { return m_raised ? &m_error : nullptr; }

    void set_info(const std::string& key, const std::string& value) override {
        Start();
        static const std::map<std::string, HPDF_InfoType> kKeys = {{"Creator", HPDF_INFO_CREATOR},
                                                                   {"Author", HPDF_INFO_AUTHOR},
                                                                   {"Title", HPDF_INFO_TITLE},
                                                                   {"Subject", HPDF_INFO_SUBJECT},
                                                                   {"Keywords", HPDF_INFO_KEYWORDS}};
        auto it = kKeys.find(key);
        if (it == kKeys.end())
            return Raise(kErrOptionValue, "Unknown document information key '" + key + "'");
        // Information given before the document begins is kept and set when it begins.
        if (!m_doc) {
            m_pendingInfo.emplace_back(it->second, value);
            return;
        }
        SetInfo(it->second, value);
    }

    int begin_document(const std::string& fileName, const std::string& options) override {
        Start();
        if (m_doc)
            return Raise(kErrBadCall, "A document is already open"), -1;
        PdfOptionList list;
        if (!Parse(list, options, {"masterpassword", "userpassword", "permissions"}))
            return -1;
        std::string text;
        std::vector<std::string> permissions;
        if (!list.GetString("masterpassword", m_master, text) || !list.GetString("userpassword", m_user, text) ||
            !list.GetList("permissions", permissions, text))
            return Raise(kErrOptionValue, text), -1;
        m_permissions =
            HPDF_ENABLE_READ | HPDF_ENABLE_PRINT | HPDF_ENABLE_EDIT_ALL | HPDF_ENABLE_COPY | HPDF_ENABLE_EDIT;
        for (const auto& p : permissions) {
            if (p == "noprint")
                m_permissions &= ~HPDF_ENABLE_PRINT;
            else if (p == "nomodify")
                m_permissions &= ~(HPDF_ENABLE_EDIT_ALL | HPDF_ENABLE_EDIT);
            else if (p == "nocopy")
                m_permissions &= ~HPDF_ENABLE_COPY;
            else
                return Raise(kErrOptionValue, "Unknown permission '" + p + "'"), -1;
        }
        if ((!permissions.empty() || !m_user.empty()) && m_master.empty())
            return Raise(kErrOptionValue, "Permissions need a master password"), -1;
        if (!m_master.empty() && m_master == m_user)
            return Raise(kErrOptionValue, "The master and user passwords must differ"), -1;
        m_writer = std::make_unique<SafeFileWriter>(fileName);
        if (!m_writer->IsOpen()) {
            m_writer.reset();
            return Raise(kErrBadCall, "Cannot create the file '" + fileName + "'"), -1;
        }
        m_doc = HPDF_New(&HaruPdf::OnHaruError, this);
        if (!m_doc) {
            m_writer.reset();
            return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory"), -1;
        }
        HPDF_SetCompressionMode(m_doc, HPDF_COMP_ALL);
        HPDF_UseUTFEncodings(m_doc);
        HPDF_SetCurrentEncoder(m_doc, "UTF-8");
        if (!CheckHaru())
            return -1;
        const auto pending = std::move(m_pendingInfo);
        m_pendingInfo.clear();
        for (const auto& [key, value] : pending)
            if (!SetInfo(key, value))
                return -1;
        return 1;
    }

    void end_document(const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedDocument())
            return;
        for (size_t i = 0; i < m_pageState.size(); ++i)
            if (m_pageState[i] != PageState::Ended)
                return Raise(kErrBadCall, "Page " + std::to_string(i + 1) + " was not ended");
        if (!m_master.empty()) {
            HPDF_SetPassword(m_doc, m_master.c_str(), m_user.c_str());
            HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R3, 16);
            HPDF_SetPermission(m_doc, m_permissions);
            if (!CheckHaru())
                return;
        }
        if (!PackPageContents())
            return;
        HPDF_SaveToStream(m_doc);
        if (!CheckHaru())
            return;
        HPDF_ResetStream(m_doc);
        std::vector<BYTE> chunk(65536);
        bool ok = true;
        for (;;) {
            HPDF_UINT32 size = static_cast<HPDF_UINT32>(chunk.size());
            const HPDF_STATUS status = HPDF_ReadFromStream(m_doc, chunk.data(), &size);
            if (size > 0 && !m_writer->Write(chunk.data(), size))
                ok = false;
            if (status == HPDF_STREAM_EOF)
                break;
            if (status != HPDF_OK) {
                ok = false;
                break;
            }
        }
        HPDF_ResetError(m_doc);
        HPDF_Free(m_doc);
        m_doc = nullptr;
        m_imageSamples.Release();
        m_imagePacked.Release();
        ok = ok && m_writer->Commit();
        m_writer.reset();
        if (!ok)
            Raise(kErrFileWrite, "The document could not be written");
    }

    void begin_page_ext(double width, double height, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {"width", "height"}) || !NeedDocument())
            return;
        std::string text;
        if (!list.GetNumber("width", width, text) || !list.GetNumber("height", height, text))
            return Raise(kErrOptionValue, text);
        if (m_current >= 0)
            return Raise(kErrBadCall, "A page is already open");
        if (!(width >= 3 && width <= 14400 && height >= 3 && height <= 14400))
            return Raise(kErrOptionValue, "Page size out of range");
        HPDF_Page page = HPDF_AddPage(m_doc);
        if (!CheckHaru())
            return;
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        m_pages.push_back(page);
        m_pageState.push_back(PageState::Open);
        m_current = static_cast<int>(m_pages.size()) - 1;
        m_fill = PdfColor{};
        CheckHaru();
    }

    void suspend_page(const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedPage())
            return;
        m_pageState[static_cast<size_t>(m_current)] = PageState::Suspended;
        m_current = -1;
    }

    void resume_page(const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {"pagenumber"}) || !NeedDocument())
            return;
        int number = 0;
        std::string text;
        if (!list.GetInt("pagenumber", number, text))
            return Raise(kErrOptionValue, text);
        if (m_current >= 0)
            return Raise(kErrBadCall, "A page is already open");
        if (number < 1 || number > static_cast<int>(m_pages.size()) ||
            m_pageState[static_cast<size_t>(number - 1)] != PageState::Suspended)
            return Raise(kErrOptionValue, "Page " + std::to_string(number) + " is not suspended");
        m_current = number - 1;
        m_pageState[static_cast<size_t>(m_current)] = PageState::Open;
    }

    void end_page_ext(const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {"rotate"}) || !NeedPage())
            return;
        int rotate = 0;
        std::string text;
        if (!list.GetInt("rotate", rotate, text) || rotate % 90 != 0)
            return Raise(kErrOptionValue, text.empty() ? "rotate takes multiples of 90" : text);
        if (rotate != 0)
            HPDF_Page_SetRotate(Page(), static_cast<HPDF_UINT16>(((rotate % 360) + 360) % 360));
        m_pageState[static_cast<size_t>(m_current)] = PageState::Ended;
        m_current = -1;
        CheckHaru();
    }

    int load_font(const std::string& face, const std::string& encoding, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedDocument())
            return -1;
        const std::string key = face + "\n" + encoding;
        if (auto it = m_fontKeys.find(key); it != m_fontKeys.end())
            return it->second;
        const int handle = LoadFontUncached(face, encoding);
        if (handle >= 0)
            m_fontKeys[key] = handle;
        return handle;
    }

    void setfont(int font, double size) override {
        Start();
        if (!NeedFont(font))
            return;
        if (!(size > 0 && size < 10000))
            return Raise(kErrOptionValue, "Font size out of range");
        m_font = font;
        m_size = size;
    }

    void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                  double) override {
        Start();
        if (fstype != "fill" && fstype != "fillstroke" && fstype != "stroke")
            return Raise(kErrOptionValue, "Unknown colour target '" + fstype + "'");
        if (colorspace != "rgb" && colorspace != "gray")
            return Raise(kErrOptionValue, "Unknown colour space '" + colorspace + "'");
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

    double stringwidth(const std::string& text, int font, double size) override {
        Start();
        if (!NeedFont(font))
            return 0;
        return TextWidth(font, text) * size;
    }

    void show_xy(const std::string& text, double x, double y) override {
        Start();
        if (!NeedPage())
            return;
        if (m_font < 0)
            return Raise(kErrBadCall, "No font set");
        DrawText(text, m_font, m_size, m_fill, x, y, 0, false);
    }

    void fit_textline(const std::string& text, double x, double y, const std::string& options) override {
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
        const double w = TextWidth(font, text) * size, h = CapHeight(font) * size;
        const double left = x + (bw - w) * fx, base = y + (bh - h) * fy;
        DrawText(text, font, size, color, left, base, 0, false);
        if (!RecordMatchBox(list, left, base, left + w, base + h))
            return;
    }

    int load_image(const std::string& type, const std::string& fileName, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedDocument())
            return -1;
        if (type != "auto")
            return Raise(kErrOptionValue, "Unknown image type '" + type + "'"), -1;
        KitImage image;
        {
            // Preview pictures run to tens of megabytes: the buffers are not zeroed before they are overwritten.
            size_t size = 0;
            std::unique_ptr<BYTE[]> bytes = ReadWholeFile(fileName, size);
            if (!bytes)
                return Raise(kErrBadCall, "Cannot read the image file '" + fileName + "'"), -1;
            if (!DecodeAnyImage(std::span<const BYTE>(bytes.get(), size), image))
                return Raise(kErrBadCall, "Unknown or damaged image file '" + fileName + "'"), -1;
        }
        const int w = image.GetWidth(), h = image.GetHeight();
        std::vector<uint32_t> row(static_cast<size_t>(w));
        return AddImage(
            w, h, image.GetXDPI(), image.GetYDPI(), [&](int y) {
                // The raster keeps its rows bottom-up, blue, green, red.
                const BYTE* in = image.GetBits() + static_cast<size_t>(h - 1 - y) * image.GetRowBytes();
                for (int x = 0; x < w; ++x)
                    row[static_cast<size_t>(x)] = (static_cast<uint32_t>(in[3 * x + 2]) << 16) |
                                                  (static_cast<uint32_t>(in[3 * x + 1]) << 8) | in[3 * x];
                return static_cast<const uint32_t*>(row.data());
            });
    }

    int load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                          const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedDocument())
            return -1;
        if (topRow == nullptr || width <= 0 || height <= 0 || (stride >= 0 ? stride : -stride) < width)
            return Raise(kErrOptionValue, "No picture to take into the document"), -1;
        if (dpi <= 0)
            dpi = 96;
        return AddImage(width, height, dpi, dpi,
                        [&](int y) { return topRow + static_cast<ptrdiff_t>(y) * stride; });
    }

    void fit_image(int image, double x, double y, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {"boxsize", "position", "fitmethod", "orientate"}) || !NeedPage())
            return;
        if (image < 0 || image >= static_cast<int>(m_images.size()))
            return Raise(kErrBadHandle, "Image handle " + std::to_string(image) + " does not exist");
        double fx = 0, fy = 0, bw = 0, bh = 0;
        if (!ParsePosition(list.Raw("position").value_or(""), fx, fy))
            return Raise(kErrOptionValue, "Unreadable position");
        if (!ReadBox(list, bw, bh))
            return;
        const std::string method = list.Raw("fitmethod").value_or("nofit");
        const std::string orientate = list.Raw("orientate").value_or("north");
        if (method != "nofit" && method != "meet" && method != "entire")
            return Raise(kErrOptionValue, "Unknown fitmethod '" + method + "'");
        if (orientate != "north" && orientate != "west")
            return Raise(kErrOptionValue, "Unknown orientate '" + orientate + "'");
        const ImageEntry& entry = m_images[static_cast<size_t>(image)];
        const bool west = orientate == "west";
        double w = west ? entry.height : entry.width, h = west ? entry.width : entry.height;
        if (method == "meet" && bw > 0 && bh > 0) {
            const double s = std::min(bw / w, bh / h);
            w *= s, h *= s;
        } else if (method == "entire" && bw > 0 && bh > 0) {
            w = bw, h = bh;
        }
        const double left = x + (bw - w) * fx, bottom = y + (bh - h) * fy;
        HPDF_Page page = Page();
        HPDF_Page_GSave(page);
        if (west) {
            // Turned a quarter to the left: the picture's width runs up the page.
            HPDF_Page_Concat(page, 0, 1, -1, 0, static_cast<HPDF_REAL>(left + w), static_cast<HPDF_REAL>(bottom));
            HPDF_Page_DrawImage(page, entry.image, 0, 0, static_cast<HPDF_REAL>(h), static_cast<HPDF_REAL>(w));
        } else {
            HPDF_Page_DrawImage(page, entry.image, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(bottom),
                                static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
        }
        HPDF_Page_GRestore(page);
        CheckHaru();
    }

    int add_textflow(int textflow, const std::string& text, const std::string& options) override {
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
            m_flowOptionsRead.emplace(key, std::make_pair(m_flowStyles.Number(style), charref));
        }
        if (textflow < 0) {
            m_flows.emplace_back(m_flowStyles);
            m_flows.back().style = m_flowStyles.Number(style);
            m_flows.back().charref = charref;
            textflow = static_cast<int>(m_flows.size()) - 1;
        }
        auto tag = [this, &charref](const std::string& body, FlowStyle& s) {
            bool unusedCharref = charref;
            return ApplyFlowOptions(body, s, unusedCharref, false);
        };
        if (style.font < 0)
            return Raise(kErrOptionValue, "The text flow has no font"), -1;
        FlowEntry& entry = m_flows[static_cast<size_t>(textflow)];
        entry.flow.Add(text, style, charref, tag, *this);
        entry.style = m_flowStyles.Number(style);
        entry.charref = charref;
        return textflow;
    }

    std::string fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                             const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {"verticalalign", "linespreadlimit"}) || !NeedPage() || !NeedFlow(textflow))
            return "_error";
        const std::string align = list.Raw("verticalalign").value_or("top");
        if (align != "top" && align != "justify")
            return Raise(kErrOptionValue, "Unknown verticalalign '" + align + "'"), "_error";
        double limit = 1e9;
        bool percent = false;
        std::string err;
        if (!list.GetPercent("linespreadlimit", limit, percent, err))
            return Raise(kErrOptionValue, err), "_error";
        if (!percent && list.Has("linespreadlimit"))
            limit = limit / m_size; // an absolute spacing, as a share of the leading
        std::vector<FlowPiece> pieces;
        const std::string answer = m_flows[static_cast<size_t>(textflow)].flow.Fit(
            std::min(llx, urx), std::min(lly, ury), std::max(llx, urx), std::max(lly, ury),
            align == "justify" ? limit : 0, *this, pieces);
        for (const auto& p : pieces)
            DrawText(p.text, p.style.font, p.style.size, p.style.color, p.x, p.baseline, p.wordSpacing,
                     p.style.underline, p.width);
        CheckHaru();
        return answer;
    }

    void delete_textflow(int textflow) override {
        Start();
        if (NeedFlow(textflow))
            m_flows[static_cast<size_t>(textflow)].alive = false;
    }

    int add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) override {
        Start();
        if (table >= 0 && !NeedTable(table))
            return -1;
        if (column < 1 || row < 1 || column > 1000 || row > 1000000)
            return Raise(kErrOptionValue, "Cell column or row out of range"), -1;
        TableCellSpec cell;
        cell.column = column;
        cell.row = row;
        cell.text = text;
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

    std::string fit_table(int table, double llx, double lly, double urx, double ury,
                          const std::string& options) override {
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
        return CheckHaru() ? answer : "_error";
    }

    double info_table(int table, const std::string& keyword) override {
        Start();
        if (!NeedTable(table))
            return -1;
        if (keyword != "rowcount")
            return Raise(kErrOptionValue, "Unknown table keyword '" + keyword + "'"), -1;
        return m_tables[static_cast<size_t>(table)].layout.RowsPlaced();
    }

    void delete_table(int table, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedTable(table))
            return;
        m_tables[static_cast<size_t>(table)].alive = false;
    }

    int create_bookmark(const std::string& text, const std::string& options) override {
        Start();
        PdfOptionList list;
        if (!Parse(list, options, {}) || !NeedPage())
            return -1;
        HPDF_Outline outline =
            HPDF_CreateOutline(m_doc, nullptr, Cp1251ToUtf8(text).c_str(), HPDF_GetEncoder(m_doc, "UTF-8"));
        if (!CheckHaru())
            return -1;
        HPDF_Destination dest = HPDF_Page_CreateDestination(Page());
        HPDF_Outline_SetDestination(outline, dest);
        if (!CheckHaru())
            return -1;
        return ++m_bookmarks;
    }

    int create_action(const std::string& type, const std::string& options) override {
        Start();
        if (type != "URI")
            return Raise(kErrOptionValue, "Unknown action type '" + type + "'"), -1;
        PdfOptionList list;
        if (!Parse(list, options, {"url"}))
            return -1;
        std::string url, err;
        list.GetString("url", url, err);
        if (url.empty())
            return Raise(kErrOptionValue, "A URI action needs a url"), -1;
        m_actions.push_back(url);
        return static_cast<int>(m_actions.size()) - 1;
    }

    void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                           const std::string& options) override {
        Start();
        PdfOptionList list;
        if (type != "Link")
            return Raise(kErrOptionValue, "Unknown annotation type '" + type + "'");
        if (!Parse(list, options, {"action", "linewidth", "usematchbox"}) || !NeedPage())
            return;
        std::vector<std::string> action;
        std::string err, boxName;
        double lineWidth = 1;
        if (!list.GetList("action", action, err) || !list.GetNumber("linewidth", lineWidth, err) ||
            !list.GetString("usematchbox", boxName, err))
            return Raise(kErrOptionValue, err);
        if (action.size() != 2 || action[0] != "activate")
            return Raise(kErrOptionValue, "A link needs action={activate <action>}");
        char* end = nullptr;
        const long id = std::strtol(action[1].c_str(), &end, 10);
        if (*end != '\0' || id < 0 || id >= static_cast<long>(m_actions.size()))
            return Raise(kErrBadHandle, "Action " + action[1] + " does not exist");
        std::vector<HPDF_Rect> rects;
        if (!boxName.empty()) {
            auto it = m_matchBoxes.find(boxName);
            if (it != m_matchBoxes.end())
                for (const auto& b : it->second)
                    if (b.page == m_current)
                        rects.push_back(HPDF_Rect{static_cast<HPDF_REAL>(b.llx), static_cast<HPDF_REAL>(b.lly),
                                                  static_cast<HPDF_REAL>(b.urx), static_cast<HPDF_REAL>(b.ury)});
        } else {
            rects.push_back(HPDF_Rect{static_cast<HPDF_REAL>(llx), static_cast<HPDF_REAL>(lly),
                                      static_cast<HPDF_REAL>(urx), static_cast<HPDF_REAL>(ury)});
        }
        for (const auto& r : rects) {
            HPDF_Annotation annot = HPDF_Page_CreateURILinkAnnot(Page(), r, m_actions[static_cast<size_t>(id)].c_str());
            if (annot)
                HPDF_LinkAnnot_SetBorderStyle(annot, static_cast<HPDF_REAL>(lineWidth), 0, 0);
        }
        CheckHaru();
    }

private:
    // The picture into the document, compressed here rather than when the document is saved, so that only the
    // compressed bytes stay in memory. A picture of 256 colours or fewer (a colour map page, a preview of few
    // colours) goes as one byte a pixel with its palette: a third of the bytes to compress. RowAt(y) gives row y
    // from the top as 0x00RRGGBB words.
    template <class RowAt> int AddImage(int w, int h, int xDpi, int yDpi, RowAt rowAt) {
        const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        std::vector<uint32_t> palette;
        // The buffers serve picture after picture and are the kernel's fresh pages, huge ones where large: grown
        // as containers, a picture's tens of megabytes were zeroed first and faulted in 4 KB at a time. Room for
        // each row's predictor byte too.
        if (m_imageSamples.Bytes() < pixels * 3 + static_cast<size_t>(h) &&
            !m_imageSamples.Allocate(pixels * 3 + static_cast<size_t>(h)))
            return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory for the image"), -1;
        BYTE* const raw = static_cast<BYTE*>(m_imageSamples.Data());
        int bits = 8;
        try {
            if (IndexColours(w, h, rowAt, palette, raw)) {
                bits = PackIndices(w, h, palette.size(), raw);
            } else {
                // Each row through PNG's "sub" predictor, each sample less the one on its left: a shaded bead's
                // steps repeat, and the compressor's fastest level packs them as well as its default packed the
                // samples, in half the time.
                palette.clear();
                BYTE* out = raw;
                for (int y = 0; y < h; ++y) {
                    const uint32_t* in = rowAt(y);
                    *out++ = kPngSub;
                    uint32_t left = 0;
                    for (int x = 0; x < w; ++x, out += 3) {
                        const uint32_t c = in[x];
                        out[0] = static_cast<BYTE>((c >> 16) - (left >> 16));
                        out[1] = static_cast<BYTE>((c >> 8) - (left >> 8));
                        out[2] = static_cast<BYTE>(c - left);
                        left = c;
                    }
                }
            }
        } catch (const std::bad_alloc&) {
            return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory for the image"), -1;
        }
        const size_t rowBytes =
            palette.empty() ? static_cast<size_t>(w) * 3 + 1 : (static_cast<size_t>(w) * bits + 7) / 8;
        size_t packedSize = 0;
        if (!Deflate(raw, rowBytes * static_cast<size_t>(h), m_imagePacked, packedSize))
            return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory for the image"), -1;
        HPDF_Image handle =
            MakeImageObject(w, h, bits, palette, static_cast<const BYTE*>(m_imagePacked.Data()), packedSize);
        if (!handle || !CheckHaru(false))
            return Raise(kErrBadCall, "The image could not be taken into the document"), -1;
        m_images.push_back({handle, w * 72.0 / (xDpi > 0 ? xDpi : 96), h * 72.0 / (yDpi > 0 ? yDpi : 96)});
        return static_cast<int>(m_images.size()) - 1;
    }

    // One byte a pixel into `index` and the colours in `palette`; false as soon as a 257th colour comes. Runs of
    // one colour are passed eight pixels at a time.
    template <class RowAt>
    static bool IndexColours(int w, int h, RowAt rowAt, std::vector<uint32_t>& palette, BYTE* index) {
        // Open addressing over 1024 slots: at most 256 colours are kept.
        constexpr uint32_t kSlots = 1024, kEmpty = 0xFFFFFFFFu;
        uint32_t keys[kSlots];
        BYTE values[kSlots];
        std::fill(std::begin(keys), std::end(keys), kEmpty);
        uint32_t last = kEmpty;
        BYTE lastIndex = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* in = rowAt(y);
            int x = 0;
            while (x < w) {
                if (x + 8 <= w) {
                    uint32_t differ = 0;
                    for (int k = 0; k < 8; ++k)
                        differ |= (in[x + k] ^ last) & 0xFFFFFFu;
                    if (differ == 0) {
                        std::memset(index, lastIndex, 8);
                        index += 8;
                        x += 8;
                        continue;
                    }
                }
                const int end = std::min(w, x + 8);
                for (; x < end; ++x) {
                    const uint32_t c = in[x] & 0xFFFFFFu;
                    if (c != last) {
                        uint32_t slot = (c * 2654435761u) >> 22;
                        while (keys[slot] != kEmpty && keys[slot] != c)
                            slot = (slot + 1) & (kSlots - 1);
                        if (keys[slot] == kEmpty) {
                            if (palette.size() == 256)
                                return false;
                            keys[slot] = c;
                            values[slot] = static_cast<BYTE>(palette.size());
                            palette.push_back(c);
                        }
                        last = c;
                        lastIndex = values[slot];
                    }
                    *index++ = lastIndex;
                }
            }
        }
        return true;
    }

    // Fewer colours take fewer bits a pixel (2 or 4; each row starts on a byte), packed in place; the bits. One
    // bit a pixel is left out: poppler's image extraction gives such a picture back as black and white.
    static int PackIndices(int w, int h, size_t colours, BYTE* index) {
        const int bits = colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
        if (bits == 8)
            return bits;
        const int perByte = 8 / bits;
        const size_t rowBytes = (static_cast<size_t>(w) * bits + 7) / 8;
        const BYTE* in = index;
        BYTE* out = index;
        for (int y = 0; y < h; ++y) {
            for (size_t byte = 0; byte < rowBytes; ++byte) {
                unsigned packed = 0;
                const int count = std::min<int>(perByte, w - static_cast<int>(byte) * perByte);
                for (int k = 0; k < perByte; ++k)
                    packed = (packed << bits) | (k < count ? in[k] : 0u);
                in += count;
                *out++ = static_cast<BYTE>(packed);
            }
        }
        return bits;
    }

    // The pages' content streams compressed here rather than by the library at its save: its zlib at the default
    // level took an eighth of a large table's export, this compressor takes a fraction of that for the same
    // kind of stream. The stream then carries its FlateDecode filter as the pictures' do.
    bool PackPageContents() {
        struct Free {
            void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
        };
        thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(kPageLevel));
        if (!compressor)
            return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory"), false;
        std::vector<BYTE> raw, packed;
        const auto pack = [&](HPDF_Dict contents) {
            if (contents == nullptr || contents->stream == nullptr || contents->write_fn != nullptr ||
                contents->filter != HPDF_STREAM_FILTER_FLATE_DECODE)
                return true;
            const HPDF_UINT32 size = HPDF_Stream_Size(contents->stream);
            raw.resize(size);
            HPDF_UINT read = size;
            if (HPDF_Stream_Seek(contents->stream, 0, HPDF_SEEK_SET) != HPDF_OK ||
                (size > 0 && (HPDF_Stream_Read(contents->stream, raw.data(), &read) != HPDF_OK || read != size)))
                return false;
            packed.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
            const size_t packedSize =
                libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), packed.data(), packed.size());
            // One buffer holds the whole packed stream.
            HPDF_Stream fresh =
                packedSize == 0 ? nullptr
                                : HPDF_MemStream_New(m_doc->mmgr, static_cast<HPDF_UINT>(std::max<size_t>(packedSize, 4096)));
            if (packedSize == 0 || fresh == nullptr ||
                HPDF_Stream_Write(fresh, packed.data(), static_cast<HPDF_UINT>(packedSize)) != HPDF_OK) {
                if (fresh != nullptr)
                    HPDF_Stream_Free(fresh);
                return false;
            }
            HPDF_Stream_Free(contents->stream);
            contents->stream = fresh;
            contents->filter = HPDF_STREAM_FILTER_NONE;
            contents->write_fn = [](HPDF_Dict, HPDF_Stream stream) -> HPDF_STATUS {
                return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
            };
            return true;
        };
        // Each page has the one content stream it was made with.
        for (HPDF_UINT i = 0; i < m_doc->page_list->count; ++i) {
            auto* page = static_cast<HPDF_Page>(HPDF_List_ItemAt(m_doc->page_list, i));
            auto* attr = page != nullptr ? static_cast<HPDF_PageAttr>(page->attr) : nullptr;
            if (attr != nullptr && !pack(attr->contents))
                return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory"), false;
        }
        return true;
    }

    static bool Deflate(const BYTE* raw, size_t size, PageBlock& packed, size_t& packedSize) {
        // Level 1: about twice as fast as the default level on a picture's samples, and after the predictor
        // about as small.
        struct Free {
            void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
        };
        thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(1));
        if (!compressor)
            return false;
        const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
        if (packed.Bytes() < bound && !packed.Allocate(bound))
            return false;
        packedSize = libdeflate_zlib_compress(compressor.get(), raw, size, static_cast<BYTE*>(packed.Data()),
                                              packed.Bytes());
        return packedSize != 0 && packedSize <= UINT32_MAX;
    }

    // An image XObject carrying zlib-compressed samples: the document writes them as they are, with their
    // FlateDecode filter named (and encrypts them with the document).
    HPDF_Image MakeImageObject(int w, int h, int bits, const std::vector<uint32_t>& palette, const BYTE* packed,
                               size_t packedSize) {
        HPDF_Dict image = HPDF_DictStream_New(m_doc->mmgr, m_doc->xref);
        if (!image)
            return nullptr;
        image->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
        image->filter = HPDF_STREAM_FILTER_NONE;
        HPDF_STATUS ret = HPDF_Dict_AddName(image, "Type", "XObject");
        ret += HPDF_Dict_AddName(image, "Subtype", "Image");
        ret += HPDF_Dict_AddNumber(image, "Width", static_cast<HPDF_INT32>(w));
        ret += HPDF_Dict_AddNumber(image, "Height", static_cast<HPDF_INT32>(h));
        ret += HPDF_Dict_AddNumber(image, "BitsPerComponent", palette.empty() ? 8 : bits);
        if (palette.empty()) {
            // The samples' rows carry PNG predictor bytes.
            HPDF_Dict predictor = HPDF_Dict_New(m_doc->mmgr);
            if (!predictor)
                return nullptr;
            ret += HPDF_Dict_Add(image, "DecodeParms", predictor);
            ret += HPDF_Dict_AddNumber(predictor, "Predictor", 15);
            ret += HPDF_Dict_AddNumber(predictor, "Colors", 3);
            ret += HPDF_Dict_AddNumber(predictor, "BitsPerComponent", 8);
            ret += HPDF_Dict_AddNumber(predictor, "Columns", static_cast<HPDF_INT32>(w));
        }
        // The library drops a Filter entry of a stream it does not compress itself: the entry is written with
        // the dictionary's last words instead.
        image->write_fn = [](HPDF_Dict, HPDF_Stream stream) -> HPDF_STATUS {
            return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
        };
        if (palette.empty()) {
            ret += HPDF_Dict_AddName(image, "ColorSpace", "DeviceRGB");
        } else {
            HPDF_Array space = HPDF_Array_New(m_doc->mmgr);
            if (!space)
                return nullptr;
            ret += HPDF_Dict_Add(image, "ColorSpace", space);
            std::vector<BYTE> lookup;
            for (const uint32_t c : palette) {
                lookup.push_back(static_cast<BYTE>(c >> 16));
                lookup.push_back(static_cast<BYTE>(c >> 8));
                lookup.push_back(static_cast<BYTE>(c));
            }
            HPDF_Binary table =
                HPDF_Binary_New(m_doc->mmgr, lookup.data(), static_cast<HPDF_UINT>(lookup.size()));
            if (!table)
                return nullptr;
            ret += HPDF_Array_AddName(space, "Indexed");
            ret += HPDF_Array_AddName(space, "DeviceRGB");
            ret += HPDF_Array_AddNumber(space, static_cast<HPDF_INT32>(palette.size()) - 1);
            ret += HPDF_Array_Add(space, table);
        }
        if (ret != HPDF_OK)
            return nullptr;
        if (HPDF_Stream_Write(image->stream, packed, static_cast<HPDF_UINT>(packedSize)) != HPDF_OK)
            return nullptr;
        return image;
    }

    static constexpr BYTE kPngSub = 1;
    static constexpr int kPageLevel = 6;

    enum class PageState { Open, Suspended, Ended };

    static void OnHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
        auto* self = static_cast<HaruPdf*>(data);
        if (self->m_haruError == 0) {
            self->m_haruError = static_cast<int>(error);
            self->m_haruDetail = static_cast<int>(detail);
        }
    }

    void Start() {
        m_raised = false;
        m_error = PdfError{};
    }

    void Raise(int number, const std::string& text) {
        if (m_raised)
            return;
        m_raised = true;
        m_error = PdfError{number, text};
    }

    // Takes libharu's error, if any, as the call's; `raise` false only clears it.
    bool CheckHaru(bool raise = true) {
        if (m_haruError == 0)
            return true;
        char text[96];
        std::snprintf(text, sizeof text, "PDF library error 0x%04X (detail %d)", m_haruError, m_haruDetail);
        if (raise)
            Raise(m_haruError, text);
        m_haruError = m_haruDetail = 0;
        if (m_doc)
            HPDF_ResetError(m_doc);
        return false;
    }

    bool Parse(PdfOptionList& list, const std::string& text, const std::vector<std::string_view>& known) {
        int number = 0;
        std::string err;
        if (list.Parse(text, known, number, err))
            return true;
        Raise(number, err);
        return false;
    }

    bool NeedDocument() {
        if (m_doc)
            return true;
        Raise(kErrBadCall, "No document is open");
        return false;
    }
    bool NeedPage() {
        if (!NeedDocument())
            return false;
        if (m_current >= 0)
            return true;
        Raise(kErrNoPage, "No page is open");
        return false;
    }
    bool NeedFont(int font) {
        if (font >= 0 && font < static_cast<int>(m_fonts.size()))
            return true;
        Raise(kErrBadHandle, "Font handle " + std::to_string(font) + " does not exist");
        return false;
    }
    bool NeedFlow(int flow) {
        if (flow >= 0 && flow < static_cast<int>(m_flows.size()) && m_flows[static_cast<size_t>(flow)].alive)
            return true;
        Raise(kErrBadHandle, "Text flow handle " + std::to_string(flow) + " does not exist");
        return false;
    }
    bool NeedTable(int table) {
        if (table >= 0 && table < static_cast<int>(m_tables.size()) && m_tables[static_cast<size_t>(table)].alive)
            return true;
        Raise(kErrBadHandle, "Table handle " + std::to_string(table) + " does not exist");
        return false;
    }
    HPDF_Page Page() const { return m_pages[static_cast<size_t>(m_current)]; }

    int LoadFontUncached(const std::string& faceWithStyle, const std::string& encoding) {
        std::string face = faceWithStyle;
        bool bold = false, italic = false;
        SplitFaceStyle(face, bold, italic);
        const std::string file = FontFileFor(face.c_str(), bold, italic);
        const bool symbolFace = file.find("StandardSymbols") != std::string::npos;
        HPDF_Font font = nullptr;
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

    // IPdfMetrics
    double TextWidth(int font, std::string_view text) const override {
        if (font < 0 || font >= static_cast<int>(m_fonts.size()) || text.empty())
            return 0;
        const HPDF_TextWidth w =
            HPDF_Font_TextWidth(m_fonts[static_cast<size_t>(font)].font,
                                reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
        return w.width / 1000.0;
    }
    // Some Type 1 metrics files give no ascender or descender (0): lines would have no height. The capital
    // height stands in for the one, a usual depth for the other.
    double Ascent(int font) const override {
        if (font < 0 || font >= static_cast<int>(m_fonts.size()))
            return 0.8;
        const HPDF_INT ascent = HPDF_Font_GetAscent(m_fonts[static_cast<size_t>(font)].font);
        return ascent > 0 ? ascent / 1000.0 : CapHeight(font) + 0.02;
    }
    double Descent(int font) const override {
        if (font < 0 || font >= static_cast<int>(m_fonts.size()))
            return 0.2;
        const HPDF_INT descent = HPDF_Font_GetDescent(m_fonts[static_cast<size_t>(font)].font);
        return descent < 0 ? -descent / 1000.0 : 0.22;
    }
    double CapHeight(int font) const override {
        if (font < 0 || font >= static_cast<int>(m_fonts.size()))
            return 0.7;
        const HPDF_UINT cap = HPDF_Font_GetCapHeight(m_fonts[static_cast<size_t>(font)].font);
        return cap > 0 ? cap / 1000.0 : 0.7;
    }

    void DrawText(const std::string& text, int font, double size, const PdfColor& color, double x, double y,
                  double wordSpacing, bool underline, double width = -1) {
        HPDF_Page page = Page();
        const HPDF_Font face = m_fonts[static_cast<size_t>(font)].font;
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
        HPDF_Page_EndText(page);
        if (underline) {
            if (width < 0)
                width = TextWidth(font, text) * size;
            HPDF_Page_SetRGBStroke(page, static_cast<HPDF_REAL>(color.r), static_cast<HPDF_REAL>(color.g),
                                   static_cast<HPDF_REAL>(color.b));
            HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(size * 0.05));
            HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y - size * 0.1));
            HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(x + width), static_cast<HPDF_REAL>(y - size * 0.1));
            HPDF_Page_Stroke(page);
        }
    }

    // The fill colour, the text object's start, font and size, word spacing and position, as the library's own
    // calls write them (numbers by its formatter) but in one write and with the state they leave: each of those
    // calls clears a 512-byte buffer first, a fifth of a large table's export. False, with nothing written, when
    // anything is out of the plain case; the library's calls then write it and raise what they raise.
    bool OpenText(HPDF_Page page, HPDF_Font face, const PdfColor& color, double size, double wordSpacing, double x,
                  double y) {
        auto* attr = static_cast<HPDF_PageAttr>(page->attr);
        const auto r = static_cast<HPDF_REAL>(color.r), g = static_cast<HPDF_REAL>(color.g),
                   b = static_cast<HPDF_REAL>(color.b), fontSize = static_cast<HPDF_REAL>(size),
                   spacing = static_cast<HPDF_REAL>(wordSpacing), tx = static_cast<HPDF_REAL>(x),
                   ty = static_cast<HPDF_REAL>(y);
        const auto unit = [](HPDF_REAL v) { return v >= 0 && v <= 1; };
        if (attr->gmode != HPDF_GMODE_PAGE_DESCRIPTION || !unit(r) || !unit(g) || !unit(b) || !(fontSize > 0) ||
            fontSize > HPDF_MAX_FONTSIZE || !(spacing >= HPDF_MIN_WORDSPACE && spacing <= HPDF_MAX_WORDSPACE) ||
            !std::isfinite(tx) || !std::isfinite(ty) || face->mmgr != page->mmgr)
            return false;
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
        if (at >= last ||
            HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(buf), static_cast<HPDF_UINT>(at - buf)) !=
                HPDF_OK)
            return false;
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

    bool ReadBox(const PdfOptionList& list, double& bw, double& bh) {
        std::vector<std::string> box;
        std::string err;
        if (!list.GetList("boxsize", box, err))
            return Raise(kErrOptionValue, err), false;
        if (box.empty())
            return true;
        char* e1 = nullptr;
        char* e2 = nullptr;
        if (box.size() != 2 || (bw = std::strtod(box[0].c_str(), &e1), *e1 != '\0') ||
            (bh = std::strtod(box[1].c_str(), &e2), *e2 != '\0') || bw < 0 || bh < 0)
            return Raise(kErrOptionValue, "boxsize needs two sizes"), false;
        return true;
    }

    bool RecordMatchBox(const PdfOptionList& list, double llx, double lly, double urx, double ury) {
        if (!list.Has("matchbox"))
            return true;
        PdfOptionList inner;
        std::string raw = *list.Raw("matchbox");
        if (raw.size() >= 2 && raw.front() == '{')
            raw = raw.substr(1, raw.size() - 2);
        if (!Parse(inner, raw, {"name", "fillcolor"}))
            return false;
        std::string name, err;
        inner.GetString("name", name, err);
        if (!name.empty())
            m_matchBoxes[name].push_back({m_current, llx, lly, urx, ury});
        return true;
    }

    // Reads a text flow's option list (the call's, or an inline tag's) into the style; false when it does not
    // read. Only the call's list raises the error.
    bool ApplyFlowOptions(const std::string& text, FlowStyle& style, bool& charref, bool raise) {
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
        if (list.Has("fontname")) {
            std::string face, encoding = "cp1251";
            list.GetString("fontname", face, err);
            list.GetString("encoding", encoding, err);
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
        if (s.font >= static_cast<int>(m_fonts.size()))
            return fail(kErrBadHandle, "Font handle " + std::to_string(s.font) + " does not exist");
        style = s;
        charref = cr;
        return true;
    }

    bool ReadCell(const std::string& options, TableCellSpec& cell) {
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
            cell.hasFill = inner.Has("fillcolor");
        }
        if (cell.textflow < 0 && !cell.text.empty() && !NeedFont(cell.font))
            return false;
        return true;
    }

    bool ReadTableLists(const PdfOptionList& list, bool& strokeAll, bool& fillOdd, PdfColor& odd) {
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

    void PaintTable(const TableDrawing& d) {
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
            pieces.clear();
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

    // The rules as the library's move-to and line-to write them, numbers by its own formatter, in one write: the
    // library clears a 512-byte buffer for each of those calls, a tenth of a large table's export.
    void WriteLines(HPDF_Page page, const std::vector<TableDrawing::Line>& lines) {
        if (HPDF_Page_CheckState(page, HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_PATH_OBJECT) != HPDF_OK)
            return;
        // Kept from page to page: its memory is touched once.
        std::string& text = m_lineText;
        text.clear();
        char buf[96];
        char* const last = buf + sizeof buf - 1;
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
        attr->str_pos = HPDF_Point{static_cast<HPDF_REAL>(end.x1), static_cast<HPDF_REAL>(end.y1)};
        attr->cur_pos = HPDF_Point{static_cast<HPDF_REAL>(end.x2), static_cast<HPDF_REAL>(end.y2)};
        attr->gmode = HPDF_GMODE_PATH_OBJECT;
    }

    bool SetInfo(HPDF_InfoType key, const std::string& value) {
        HPDF_SetInfoAttr(m_doc, key, Cp1251ToUtf8(value).c_str());
        return CheckHaru();
    }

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

} // namespace

bool CanEmbedFace(const std::string& faceWithStyle) {
    std::string face = faceWithStyle;
    bool bold = false, italic = false;
    SplitFaceStyle(face, bold, italic);
    if (face.empty())
        return false;
    const std::string file = FontFileFor(face.c_str(), bold, italic);
    std::string type1, metrics;
    return (!file.empty() && EndsWithNoCase(file, ".ttf")) ||
           Type1FontFilesFor(face.c_str(), bold, italic, type1, metrics);
}

std::unique_ptr<IPdfLib> CreatePdfLib() {
    return std::make_unique<HaruPdf>();
}

} // namespace platform::pdf
