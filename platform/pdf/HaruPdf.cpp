// The PDF writer over libharu. Documents are built in memory; end_document writes them through the safe
// writer, so a failed export leaves the old file as it was. Text flows and tables are laid out by our engines
// (PdfLayout) and painted here.

#include "platform/pdf/HaruPdfWriter.h"
#include "platform/pdf/PdfBmp.h"

namespace platform::pdf {

namespace haru {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, so std::equal cannot run past the end of b. The casts matter for
    // bytes above 127, since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    // The length test keeps the subtraction from wrapping when s is shorter than the tail.
    return s.size() >= tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// "Face,Bold,Italic" into the face and its two styles.
void SplitFaceStyle(std::string& face, bool& bold, bool& italic) {
    // Strips one ending a round, so the order does not matter: "Arial,Bold,Italic" loses
    // ",Italic", then ",Bold", and leaves "Arial". The flags are only ever set to true, so the
    // caller has to start them at false.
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
    // Nothing is written for an empty position; the defaults are the values the caller put into fx
    // and fy.
    if (raw.empty())
        return true;
    if (raw.front() == '{') {
        if (!SplitPdfList(raw.substr(1, raw.size() - 2), items))
            return false;
    } else {
        items.push_back(raw);
    }
    // Gives one axis as a fraction from 0 to 1: "25" becomes 0.25. A side word counts only on its
    // own axis, so "top" fails as a horizontal value.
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
    // A lone side word centres the other axis, so "top" gives (0.5, 1). A lone number or "center"
    // serves both axes: "30" gives (0.3, 0.3).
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
    // With two items the horizontal one comes first: {right top} is accepted, {top right} is not.
    return items.size() == 2 && keyword(items[0], true, fx) && keyword(items[1], false, fy);
}

namespace {

// BMP, PNG and JPEG by their first bytes.
// The whole of a regular file into a buffer that is not zeroed first; null when it cannot be read whole.
std::unique_ptr<BYTE[]> ReadWholeFile(const std::string& path, size_t& size) {
    size = 0;
    // O_CLOEXEC keeps the descriptor from leaking into programs started meanwhile.
    const int fd = open(ToOsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<BYTE[]> data;
    struct stat st;
    // Only a regular file has an st_size that can be trusted as the number of bytes to read, so
    // directories and pipes end as null.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const size_t wanted = static_cast<size_t>(st.st_size);
        // At least one byte is allocated, so an empty file gives a non-null pointer with size 0
        // and is not mistaken for a failure.
        data.reset(new (std::nothrow) BYTE[std::max<size_t>(wanted, 1)]);
        size_t done = 0;
        while (data && done < wanted) {
            // read may deliver less than asked, so it is repeated until all is there; an
            // interrupted call is simply tried again.
            const ssize_t n = read(fd, data.get() + done, wanted - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // A file that shrank or failed part-way gives null, not a buffer whose tail was never
        // filled.
        if (done != wanted)
            data.reset();
        size = data ? wanted : 0;
    }
    close(fd);
    return data;
}

bool DecodeAnyImage(std::span<const BYTE> bytes, KitImage& image) {
    // The content decides, not the file name. Each size test stands before the bytes it guards, so
    // even an empty span gets through to the false at the end.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return DecodeBmp(bytes, image);
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return DecodeKitImage(bytes, KitFormat::Png, image);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeKitImage(bytes, KitFormat::Jpeg, image);
    return false;
}

} // namespace

HaruPdf::~HaruPdf() {
    // A document still open here is dropped without Commit. end_document sets m_doc to null after
    // freeing it, so nothing is freed twice.
    if (m_doc)
        HPDF_Free(m_doc);
}

void HaruPdf::set_info(const std::string& key, const std::string& value) {
    Start();
    static const std::map<std::string, HPDF_InfoType> kKeys = {{"Creator", HPDF_INFO_CREATOR},
                                                               {"Author", HPDF_INFO_AUTHOR},
                                                               {"Title", HPDF_INFO_TITLE},
                                                               {"Subject", HPDF_INFO_SUBJECT},
                                                               {"Keywords", HPDF_INFO_KEYWORDS}};
    // The key must match in case too, and an unknown one is refused before anything is stored.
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

int HaruPdf::begin_document(const std::string& fileName, const std::string& options) {
    Start();
    // Raise returns nothing; the comma operator supplies the -1 that callers take for failure. The
    // same form is used throughout.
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
    // Starts with everything allowed, and each word takes bits away. The result is only kept here;
    // end_document hands it to the library.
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
    // end_document encrypts only when there is a master password, so without one a user password
    // or permissions would silently have no effect.
    if ((!permissions.empty() || !m_user.empty()) && m_master.empty())
        return Raise(kErrOptionValue, "Permissions need a master password"), -1;
    if (!m_master.empty() && m_master == m_user)
        return Raise(kErrOptionValue, "The master and user passwords must differ"), -1;
    // Made before any drawing, so a target that cannot be written is reported at once and not
    // after the whole export. Option errors return earlier and touch no file.
    m_writer = std::make_unique<SafeFileWriter>(fileName);
    if (!m_writer->IsOpen()) {
        m_writer.reset();
        return Raise(kErrBadCall, "Cannot create the file '" + fileName + "'"), -1;
    }
    // The library keeps this pointer for its error callback, so the object must not move while the
    // document lives.
    m_doc = HPDF_New(&HaruPdf::OnHaruError, this);
    if (!m_doc) {
        m_writer.reset();
        return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory"), -1;
    }
    HPDF_SetCompressionMode(m_doc, HPDF_COMP_ALL);
    // The UTF encodings must be registered before "UTF-8" can be chosen by name on the next line;
    // create_bookmark looks up the same encoder.
    HPDF_UseUTFEncodings(m_doc);
    HPDF_SetCurrentEncoder(m_doc, "UTF-8");
    if (!CheckHaru())
        return -1;
    // The waiting entries are moved out first, so they are applied to this document only.
    const auto pending = std::move(m_pendingInfo);
    m_pendingInfo.clear();
    for (const auto& [key, value] : pending)
        if (!SetInfo(key, value))
            return -1;
    return 1;
}

void HaruPdf::end_document(const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedDocument())
        return;
    // A page that is still open or suspended stops the export with the document untouched; the
    // message counts pages from 1.
    for (size_t i = 0; i < m_pageState.size(); ++i)
        if (m_pageState[i] != PageState::Ended)
            return Raise(kErrBadCall, "Page " + std::to_string(i + 1) + " was not ended");
    if (!m_master.empty()) {
        // The password comes first because it switches encryption on, and the library refuses a
        // mode before that. The 16 is the key length in bytes, so 128 bits.
        HPDF_SetPassword(m_doc, m_master.c_str(), m_user.c_str());
        HPDF_SetEncryptionMode(m_doc, HPDF_ENCRYPT_R3, 16);
        HPDF_SetPermission(m_doc, m_permissions);
        if (!CheckHaru())
            return;
    }
    // Has to come before the save, which writes the page streams out as it finds them.
    if (!PackPageContents())
        return;
    HPDF_SaveToStream(m_doc);
    if (!CheckHaru())
        return;
    // The whole file now lies in the library's memory stream; this moves back to its start for the
    // reading loop.
    HPDF_ResetStream(m_doc);
    std::vector<BYTE> chunk(65536);
    bool ok = true;
    for (;;) {
        // Goes in as the room in the chunk and comes back as the number of bytes delivered.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(chunk.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(m_doc, chunk.data(), &size);
        // Written before the status is looked at, because the last bytes may arrive together with
        // the end-of-stream status. After a failed write the loop goes on, but ok stays false.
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
    // Null keeps the destructor from freeing the document again.
    m_doc = nullptr;
    // The picture buffers were kept to serve image after image; with the document gone they are
    // given back.
    m_imageSamples.Release();
    m_imagePacked.Release();
    // Commit is reached only if each chunk was read and written; otherwise the writer is dropped
    // uncommitted.
    ok = ok && m_writer->Commit();
    m_writer.reset();
    if (!ok)
        Raise(kErrFileWrite, "The document could not be written");
}

void HaruPdf::begin_page_ext(double width, double height, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"width", "height"}) || !NeedDocument())
        return;
    std::string text;
    // The arguments are passed by reference, so a width or height in the options takes the place
    // of the one given in the call.
    if (!list.GetNumber("width", width, text) || !list.GetNumber("height", height, text))
        return Raise(kErrOptionValue, text);
    if (m_current >= 0)
        return Raise(kErrBadCall, "A page is already open");
    // Written as a negated "in range" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(width >= 3 && width <= 14400 && height >= 3 && height <= 14400))
        return Raise(kErrOptionValue, "Page size out of range");
    HPDF_Page page = HPDF_AddPage(m_doc);
    if (!CheckHaru())
        return;
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
    // Both lists grow together and only after the library has made the page, so one index fits
    // both. m_current is that index from 0, or -1 when no page is open.
    m_pages.push_back(page);
    m_pageState.push_back(PageState::Open);
    m_current = static_cast<int>(m_pages.size()) - 1;
    // A new page starts with a fresh graphics state, so the remembered fill colour must not carry
    // over from the page before.
    m_fill = PdfColor{};
    CheckHaru();
}

void HaruPdf::suspend_page(const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedPage())
        return;
    // The page keeps its place and number in m_pages. With m_current at -1 another page can be
    // begun, and resume_page returns to this one.
    m_pageState[static_cast<size_t>(m_current)] = PageState::Suspended;
    m_current = -1;
}

void HaruPdf::resume_page(const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"pagenumber"}) || !NeedDocument())
        return;
    // Zero is outside the valid range, so a number that is never filled in is refused below.
    int number = 0;
    std::string text;
    if (!list.GetInt("pagenumber", number, text))
        return Raise(kErrOptionValue, text);
    if (m_current >= 0)
        return Raise(kErrBadCall, "A page is already open");
    // The range is tested first, so the state lookup cannot go out of bounds. Pages that have
    // ended cannot be reopened.
    if (number < 1 || number > static_cast<int>(m_pages.size()) ||
        m_pageState[static_cast<size_t>(number - 1)] != PageState::Suspended)
        return Raise(kErrOptionValue, "Page " + std::to_string(number) + " is not suspended");
    m_current = number - 1;
    m_pageState[static_cast<size_t>(m_current)] = PageState::Open;
}

void HaruPdf::end_page_ext(const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"rotate"}) || !NeedPage())
        return;
    int rotate = 0;
    std::string text;
    if (!list.GetInt("rotate", rotate, text) || rotate % 90 != 0)
        return Raise(kErrOptionValue, text.empty() ? "rotate takes multiples of 90" : text);
    // The remainder keeps its sign in C++, hence the added 360: -90 becomes 270, and 450 becomes
    // 90.
    if (rotate != 0)
        HPDF_Page_SetRotate(Page(), static_cast<HPDF_UINT16>(((rotate % 360) + 360) % 360));
    m_pageState[static_cast<size_t>(m_current)] = PageState::Ended;
    m_current = -1;
    CheckHaru();
}

int HaruPdf::load_image(const std::string& type, const std::string& fileName, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedDocument())
        return -1;
    // The only accepted type is "auto", as DecodeAnyImage finds the format from the content.
    if (type != "auto")
        return Raise(kErrOptionValue, "Unknown image type '" + type + "'"), -1;
    KitImage image;
    {
        // Preview pictures run to tens of megabytes: the buffers are not zeroed before they are overwritten.
        size_t size = 0;
        // The inner block ends before AddImage runs, so the file's bytes are freed before the
        // sample buffers are allocated.
        std::unique_ptr<BYTE[]> bytes = ReadWholeFile(fileName, size);
        if (!bytes)
            return Raise(kErrBadCall, "Cannot read the image file '" + fileName + "'"), -1;
        if (!DecodeAnyImage(std::span<const BYTE>(bytes.get(), size), image))
            return Raise(kErrBadCall, "Unknown or damaged image file '" + fileName + "'"), -1;
    }
    const int w = image.GetWidth(), h = image.GetHeight();
    // One buffer for all rows: the pointer handed out below is good only until the next row is
    // asked for. AddImage and IndexColours work on one row at a time for that reason.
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

int HaruPdf::load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                               const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedDocument())
        return -1;
    // The stride counts pixels, not bytes, and may be negative for a picture kept bottom-up, with
    // topRow at its last row in memory. Its size must cover a full row either way.
    if (topRow == nullptr || width <= 0 || height <= 0 || (stride >= 0 ? stride : -stride) < width)
        return Raise(kErrOptionValue, "No picture to take into the document"), -1;
    if (dpi <= 0)
        dpi = 96;
    // Rows are read straight from the caller's memory, and no pointer to them is kept once
    // AddImage returns. The top byte of a pixel has no effect.
    return AddImage(width, height, dpi, dpi,
                    [&](int y) { return topRow + static_cast<ptrdiff_t>(y) * stride; });
}

void HaruPdf::fit_image(int image, double x, double y, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {"boxsize", "position", "fitmethod", "orientate"}) || !NeedPage())
        return;
    if (image < 0 || image >= static_cast<int>(m_images.size()))
        return Raise(kErrBadHandle, "Image handle " + std::to_string(image) + " does not exist");
    double fx = 0, fy = 0, bw = 0, bh = 0;
    if (!ParsePosition(list.Raw("position").value_or(""), fx, fy))
        return Raise(kErrOptionValue, "Unreadable position");
    // Without a boxsize both sides stay 0, which the fitting below takes as no box.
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
    // The natural size in points as it will lie on the page, so the sides are exchanged for a
    // picture turned west.
    double w = west ? entry.height : entry.width, h = west ? entry.width : entry.height;
    if (method == "meet" && bw > 0 && bh > 0) {
        // The smaller ratio keeps the whole picture inside the box: 200 x 100 in a box of 100 x
        // 100 gives 0.5, so 100 x 50. "entire" stretches each side by itself instead.
        const double s = std::min(bw / w, bh / h);
        w *= s, h *= s;
    } else if (method == "entire" && bw > 0 && bh > 0) {
        w = bw, h = bh;
    }
    // The position shares out the room left over: a height of 50 in a box of 100 at 0.5 starts 25
    // above y. With no box the room is negative, so 0.5 centres the picture on the point itself.
    const double left = x + (bw - w) * fx, bottom = y + (bh - h) * fy;
    HPDF_Page page = Page();
    // Saved and restored around the drawing, so the turn below does not affect what is painted
    // next.
    HPDF_Page_GSave(page);
    if (west) {
        // Turned a quarter to the left: the picture's width runs up the page.
        HPDF_Page_Concat(page, 0, 1, -1, 0, static_cast<HPDF_REAL>(left + w), static_cast<HPDF_REAL>(bottom));
        // w and h are page sizes, so they change places in the turned system. The turn throws the
        // picture to the left of its origin, and the shift by left + w brings it back over the
        // intended area.
        HPDF_Page_DrawImage(page, entry.image, 0, 0, static_cast<HPDF_REAL>(h), static_cast<HPDF_REAL>(w));
    } else {
        HPDF_Page_DrawImage(page, entry.image, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(bottom),
                            static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
    }
    HPDF_Page_GRestore(page);
    CheckHaru();
}

int HaruPdf::create_bookmark(const std::string& text, const std::string& options) {
    Start();
    PdfOptionList list;
    if (!Parse(list, options, {}) || !NeedPage())
        return -1;
    // The null parent puts the entry at the top level. The text is converted because the encoder
    // given with it expects UTF-8.
    HPDF_Outline outline =
        HPDF_CreateOutline(m_doc, nullptr, Cp1251ToUtf8(text).c_str(), HPDF_GetEncoder(m_doc, "UTF-8"));
    if (!CheckHaru())
        return -1;
    // The destination is the page that is open now, so a bookmark has to be made while its page is
    // current.
    HPDF_Destination dest = HPDF_Page_CreateDestination(Page());
    HPDF_Outline_SetDestination(outline, dest);
    if (!CheckHaru())
        return -1;
    // Bookmarks are numbered from 1, unlike images and actions, whose handles start at 0.
    return ++m_bookmarks;
}

int HaruPdf::create_action(const std::string& type, const std::string& options) {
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
    // Nothing reaches the PDF yet: the address waits here until create_annotation names its index,
    // and may be used for many links.
    m_actions.push_back(url);
    return static_cast<int>(m_actions.size()) - 1;
}

void HaruPdf::create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                                const std::string& options) {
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
    // The action arrives as text; anything left after the digits, or an index outside m_actions,
    // is refused before it is used below.
    const long id = std::strtol(action[1].c_str(), &end, 10);
    if (*end != '\0' || id < 0 || id >= static_cast<long>(m_actions.size()))
        return Raise(kErrBadHandle, "Action " + action[1] + " does not exist");
    std::vector<HPDF_Rect> rects;
    if (!boxName.empty()) {
        // A named box replaces the coordinates of the call with the rectangles RecordMatchBox
        // stored for that name on the current page. If there are none, no link is made and no
        // error is raised.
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
        // A link that could not be made is skipped here; the error the library reported for it is
        // picked up by CheckHaru after the loop.
        if (annot)
            HPDF_LinkAnnot_SetBorderStyle(annot, static_cast<HPDF_REAL>(lineWidth), 0, 0);
    }
    CheckHaru();
}

// Takes a picture through rowAt(y), top row first, as 0xRRGGBB values, and returns its handle, an
// index into m_images. IndexColours is tried first; if it gives up, the rows are asked for again
// from the top, so rowAt has to be repeatable. The result goes through Deflate into
// MakeImageObject.
template <class RowAt> int HaruPdf::AddImage(int w, int h, int xDpi, int yDpi, RowAt rowAt) {
    // Widened before multiplying, since the product of two ints could overflow for a large
    // picture.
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
                // Back to 0 on each row, so the first pixel is stored whole and rows do not depend
                // on each other. A row of 0x102030, 0x112233 becomes 10 20 30, then 01 02 03 in
                // hex.
                uint32_t left = 0;
                for (int x = 0; x < w; ++x, out += 3) {
                    const uint32_t c = in[x];
                    // The cast keeps the difference modulo 256: 0x05 after 0x10 is stored as 0xF5,
                    // and a viewer adding modulo 256 gets 0x05 back.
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
    // Must match what was written above. Predictor rows take three bytes a pixel and one in front,
    // so 16 for 5 pixels; 5 indices of 4 bits take 20 bits, so 3 bytes. An empty palette stands
    // for predictor rows here and in MakeImageObject, hence the clear() after a failed attempt.
    const size_t rowBytes =
        palette.empty() ? static_cast<size_t>(w) * 3 + 1 : (static_cast<size_t>(w) * bits + 7) / 8;
    size_t packedSize = 0;
    if (!Deflate(raw, rowBytes * static_cast<size_t>(h), m_imagePacked, packedSize))
        return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory for the image"), -1;
    HPDF_Image handle =
        MakeImageObject(w, h, bits, palette, static_cast<const BYTE*>(m_imagePacked.Data()), packedSize);
    // CheckHaru(false) clears the library's error without reporting its text, so that the message
    // here is the one the caller sees.
    if (!handle || !CheckHaru(false))
        return Raise(kErrBadCall, "The image could not be taken into the document"), -1;
    // The size is kept in points, 72 to the inch: 300 pixels at 150 dpi are 144 points. fit_image
    // starts from these numbers.
    m_images.push_back({handle, w * 72.0 / (xDpi > 0 ? xDpi : 96), h * 72.0 / (yDpi > 0 ? yDpi : 96)});
    return static_cast<int>(m_images.size()) - 1;
}

// Writes one byte per pixel into index and numbers colours in the order they enter the palette. A
// new colour that meets a palette of 256 entries ends the attempt with false; palette and index
// are then left half filled, and the caller throws them away.
template <class RowAt>
bool HaruPdf::IndexColours(int w, int h, RowAt rowAt, std::vector<uint32_t>& palette, BYTE* index) {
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
            // Up to eight pixels are taken one by one, then the outer loop looks at a whole group
            // again.
            const int end = std::min(w, x + 8);
            for (; x < end; ++x) {
                const uint32_t c = in[x] & 0xFFFFFFu;
                if (c != last) {
                    // The multiplication spreads the colour over 32 bits, and the shift keeps the
                    // top 10, a slot from 0 to 1023.
                    uint32_t slot = (c * 2654435761u) >> 22;
                    // Steps on to the next slot, wrapping at the end, until it meets this colour
                    // or a free place. With at most 256 of 1024 slots taken there is always a free
                    // one, so the loop ends.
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

int HaruPdf::PackIndices(int w, int h, size_t colours, BYTE* index) {
    // The smallest of three widths that can hold the indices: 5 colours need 4 bits, 17 need 8. At
    // 8 bits the bytes already are in their final form.
    const int bits = colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    if (bits == 8)
        return bits;
    const int perByte = 8 / bits;
    const size_t rowBytes = (static_cast<size_t>(w) * bits + 7) / 8;
    // Packing happens in place. Each byte written uses up at least one index, and those are read
    // before it is stored, so out never overtakes unread input.
    const BYTE* in = index;
    BYTE* out = index;
    for (int y = 0; y < h; ++y) {
        for (size_t byte = 0; byte < rowBytes; ++byte) {
            unsigned packed = 0;
            // Each row starts on a new byte, so its last byte may be short. With 5 pixels of 2
            // bits the second byte holds one index: a 1 there is shifted to the top and gives
            // 0x40, the rest being zero.
            const int count = std::min<int>(perByte, w - static_cast<int>(byte) * perByte);
            for (int k = 0; k < perByte; ++k)
                packed = (packed << bits) | (k < count ? in[k] : 0u);
            in += count;
            *out++ = static_cast<BYTE>(packed);
        }
    }
    return bits;
}

bool HaruPdf::PackPageContents() {
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    // Kept for the thread's lifetime, so later documents do not pay for setting up a compressor
    // again.
    thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(kPageLevel));
    if (!compressor)
        return Raise(HPDF_FAILD_TO_ALLOC_MEM, "Out of memory"), false;
    std::vector<BYTE> raw, packed;
    const auto pack = [&](HPDF_Dict contents) {
        // True here means nothing to do, not failure. A stream packed earlier has its write_fn
        // set, so if end_document is called again after an error it is not compressed twice.
        if (contents == nullptr || contents->stream == nullptr || contents->write_fn != nullptr ||
            contents->filter != HPDF_STREAM_FILTER_FLATE_DECODE)
            return true;
        const HPDF_UINT32 size = HPDF_Stream_Size(contents->stream);
        raw.resize(size);
        HPDF_UINT read = size;
        if (HPDF_Stream_Seek(contents->stream, 0, HPDF_SEEK_SET) != HPDF_OK ||
            (size > 0 && (HPDF_Stream_Read(contents->stream, raw.data(), &read) != HPDF_OK || read != size)))
            return false;
        // The bound is the largest result possible for this input, so the output always fits.
        packed.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
        const size_t packedSize =
            libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), packed.data(), packed.size());
        // One buffer holds the whole packed stream.
        HPDF_Stream fresh =
            packedSize == 0 ? nullptr
                            : HPDF_MemStream_New(m_doc->mmgr, static_cast<HPDF_UINT>(std::max<size_t>(packedSize, 4096)));
        // The page's own stream is replaced only once the new one is complete; on failure the new
        // one is freed and the page keeps its old content.
        if (packedSize == 0 || fresh == nullptr ||
            HPDF_Stream_Write(fresh, packed.data(), static_cast<HPDF_UINT>(packedSize)) != HPDF_OK) {
            if (fresh != nullptr)
                HPDF_Stream_Free(fresh);
            return false;
        }
        HPDF_Stream_Free(contents->stream);
        contents->stream = fresh;
        // The data is compressed already, so the library must not do it again; the function below
        // writes the Filter entry that tells viewers how to unpack it.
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

bool HaruPdf::Deflate(const BYTE* raw, size_t size, PageBlock& packed, size_t& packedSize) {
    // Level 1: about twice as fast as the default level on a picture's samples, and after the predictor
    // about as small.
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(libdeflate_alloc_compressor(1));
    if (!compressor)
        return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    // The block only grows, and is reused as it is for pictures that fit.
    if (packed.Bytes() < bound && !packed.Allocate(bound))
        return false;
    packedSize = libdeflate_zlib_compress(compressor.get(), raw, size, static_cast<BYTE*>(packed.Data()),
                                          packed.Bytes());
    // Zero is the compressor's failure value. Sizes above 32 bits are refused because the stream
    // write in MakeImageObject takes a 32-bit length.
    return packedSize != 0 && packedSize <= UINT32_MAX;
}

HPDF_Image HaruPdf::MakeImageObject(int w, int h, int bits, const std::vector<uint32_t>& palette, const BYTE* packed,
                                    size_t packedSize) {
    // Created with the document's cross-reference table, so the document owns the object and frees
    // it; a null result leaves the caller nothing to release.
    HPDF_Dict image = HPDF_DictStream_New(m_doc->mmgr, m_doc->xref);
    if (!image)
        return nullptr;
    image->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    image->filter = HPDF_STREAM_FILTER_NONE;
    // HPDF_OK is zero, so the codes are added up and checked once at the end.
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
        // 15 announces PNG prediction, with the method named by the byte in front of each row. The
        // three entries after it let a viewer work out the row length, which has to agree with
        // rowBytes in AddImage.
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
        // Three bytes for each colour, in palette order, because the packed samples are positions
        // in this table.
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
        // The format wants the highest index, not the count: 4 for five colours.
        ret += HPDF_Array_AddNumber(space, static_cast<HPDF_INT32>(palette.size()) - 1);
        ret += HPDF_Array_Add(space, table);
    }
    if (ret != HPDF_OK)
        return nullptr;
    if (HPDF_Stream_Write(image->stream, packed, static_cast<HPDF_UINT>(packedSize)) != HPDF_OK)
        return nullptr;
    return image;
}

void HaruPdf::OnHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    auto* self = static_cast<HaruPdf*>(data);
    // Only the first error is kept, since later ones are often just its consequences. The callback
    // returns normally, and CheckHaru reports the error afterwards.
    if (self->m_haruError == 0) {
        self->m_haruError = static_cast<int>(error);
        self->m_haruDetail = static_cast<int>(detail);
    }
}

// Called first by each public operation that can raise, so that m_error tells about the latest
// call only. Errors noted by the library are cleared in CheckHaru, not here.
void HaruPdf::Start() {
    m_raised = false;
    m_error = PdfError{};
}

void HaruPdf::Raise(int number, const std::string& text) {
    // The first error of a call wins, so a helper's precise message is not replaced by a more
    // general one from its caller.
    if (m_raised)
        return;
    m_raised = true;
    m_error = PdfError{number, text};
}

bool HaruPdf::CheckHaru(bool raise) {
    if (m_haruError == 0)
        return true;
    char text[96];
    std::snprintf(text, sizeof text, "PDF library error 0x%04X (detail %d)", m_haruError, m_haruDetail);
    if (raise)
        Raise(m_haruError, text);
    // Cleared on both sides, here and in the library, which would otherwise go on refusing work
    // because of an error already dealt with.
    m_haruError = m_haruDetail = 0;
    if (m_doc)
        HPDF_ResetError(m_doc);
    return false;
}

// Names outside known are for the list's own parser to judge; its number and text are raised
// unchanged, so callers simply return.
bool HaruPdf::Parse(PdfOptionList& list, const std::string& text, const std::vector<std::string_view>& known) {
    int number = 0;
    std::string err;
    if (list.Parse(text, known, number, err))
        return true;
    Raise(number, err);
    return false;
}

bool HaruPdf::NeedDocument() {
    if (m_doc)
        return true;
    Raise(kErrBadCall, "No document is open");
    return false;
}

bool HaruPdf::NeedPage() {
    // The missing document is reported before the missing page, as it is the more basic mistake.
    if (!NeedDocument())
        return false;
    if (m_current >= 0)
        return true;
    Raise(kErrNoPage, "No page is open");
    return false;
}

bool HaruPdf::NeedFont(int font) {
    if (font >= 0 && font < static_cast<int>(m_fonts.size()))
        return true;
    Raise(kErrBadHandle, "Font handle " + std::to_string(font) + " does not exist");
    return false;
}

bool HaruPdf::NeedFlow(int flow) {
    // The range test guards the lookup. A flow whose alive flag is off is answered like a handle
    // that never existed.
    if (flow >= 0 && flow < static_cast<int>(m_flows.size()) && m_flows[static_cast<size_t>(flow)].alive)
        return true;
    Raise(kErrBadHandle, "Text flow handle " + std::to_string(flow) + " does not exist");
    return false;
}

bool HaruPdf::NeedTable(int table) {
    if (table >= 0 && table < static_cast<int>(m_tables.size()) && m_tables[static_cast<size_t>(table)].alive)
        return true;
    Raise(kErrBadHandle, "Table handle " + std::to_string(table) + " does not exist");
    return false;
}

bool HaruPdf::ReadBox(const PdfOptionList& list, double& bw, double& bh) {
    std::vector<std::string> box;
    std::string err;
    if (!list.GetList("boxsize", box, err))
        return Raise(kErrOptionValue, err), false;
    // Without the option the caller's values stay as they were, and this is not an error.
    if (box.empty())
        return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    // Each comma pair converts a size and then checks that no text follows it. The count is tested
    // first, so box[1] is read only if it exists. Zero is allowed, negative sizes are not.
    if (box.size() != 2 || (bw = std::strtod(box[0].c_str(), &e1), *e1 != '\0') ||
        (bh = std::strtod(box[1].c_str(), &e2), *e2 != '\0') || bw < 0 || bh < 0)
        return Raise(kErrOptionValue, "boxsize needs two sizes"), false;
    return true;
}

bool HaruPdf::RecordMatchBox(const PdfOptionList& list, double llx, double lly, double urx, double ury) {
    if (!list.Has("matchbox"))
        return true;
    PdfOptionList inner;
    // The dereference relies on the Has test above.
    std::string raw = *list.Raw("matchbox");
    if (raw.size() >= 2 && raw.front() == '{')
        raw = raw.substr(1, raw.size() - 2);
    if (!Parse(inner, raw, {"name", "fillcolor"}))
        return false;
    std::string name, err;
    inner.GetString("name", name, err);
    // One name may gather several boxes, so each is added to the list. The page index goes with
    // it, and create_annotation uses it to pick those on its own page.
    if (!name.empty())
        m_matchBoxes[name].push_back({m_current, llx, lly, urx, ury});
    return true;
}

bool HaruPdf::SetInfo(HPDF_InfoType key, const std::string& value) {
    // Callers must have a document: set_info holds entries back until begin_document has made one.
    HPDF_SetInfoAttr(m_doc, key, Cp1251ToUtf8(value).c_str());
    return CheckHaru();
}

} // namespace haru

std::unique_ptr<IPdfLib> CreatePdfLib() {
    return std::make_unique<haru::HaruPdf>();
}

} // namespace platform::pdf
