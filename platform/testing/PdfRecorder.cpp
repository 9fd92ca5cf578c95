/*
 * Fakes a PDF writer for tests by keeping a log instead of producing a document. Each writer call
 * first goes through Record, which clears the last error, counts the call under its name, logs it
 * and looks for a scripted failure. The calls that open a document, font or picture then ask
 * Refused. Fits take their result from queues the test filled beforehand, and new objects take
 * their handle from one counter shared by all kinds. The current page is state too: page calls
 * change it, and each logged call carries it. EncodeBmp24 stands apart and turns pixels into a
 * picture file in memory.
 */
#include "platform/testing/PdfRecorder.h"

#include "platform/pdf/PdfBmp.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform::pdf {

// Builds the whole file in one zero-filled string, so header fields not written below stay 0. Null
// pixels or a size of 0 or less give an empty string.
std::string EncodeBmp24(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi) {
    if (topRow == nullptr || width <= 0 || height <= 0)
        return {};
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 4 needs 12 and takes 12.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t size = 54 + rowBytes * static_cast<size_t>(height);
    std::string bmp(size, '\0');
    // Writes the low `bytes` bytes of v, lowest first, as BMP headers are little-endian whatever
    // the machine's order.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put(2, static_cast<uint32_t>(size), 4);
    // Pixels start after the 14-byte file header and the 40-byte info header, together 54.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<uint32_t>(rowBytes * static_cast<size_t>(height)), 4);
    // Dots per inch become pixels per metre, rounded to nearest: 72 dpi gives 2834.6, stored as
    // 2835.
    const uint32_t ppm = dpi > 0 ? static_cast<uint32_t>(dpi * 10000.0 / 254 + 0.5) : 0;
    put(38, ppm, 4);
    put(42, ppm, 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = topRow + static_cast<ptrdiff_t>(y) * stride;
        // A positive height in the header means the bottom row comes first, so the top row (y = 0)
        // goes to the last place in the file.
        char* out = bmp.data() + 54 + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // Blue comes first in the file and is the low byte of the word; the word's top byte is
            // dropped.
            out[3 * x] = static_cast<char>(row[x] & 0xFF);
            out[3 * x + 1] = static_cast<char>((row[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<char>((row[x] >> 16) & 0xFF);
        }
    }
    return bmp;
}

namespace {

// %g keeps six significant digits and drops trailing zeros, so 595.0 is logged as "595" and
// 595.276 as "595.276"; expected strings in tests must follow this form.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

// Failures add up under a name; when several match the same call, the one added first wins.
void PdfRecorder::FailOn(const std::string& name, int n, int number, const std::string& text) {
    m_failures[name].push_back({n, number, text});
}

void PdfRecorder::RefuseOn(const std::string& name, int n) {
    m_refusals[name].push_back(n);
}

// Returns copies, so the result stays valid while further calls are recorded, unlike the reference
// from Calls().
std::vector<PdfRecorder::Call> PdfRecorder::CallsNamed(const std::string& name) const {
    std::vector<Call> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.name == name; });
    return out;
}

// A call made to fail is still counted and logged. Counts run for the recorder's whole life, so n
// in FailOn and RefuseOn means the n-th call since it was built.
bool PdfRecorder::Record(const std::string& name, const std::string& args, const std::string& options) {
    m_raised = false;
    m_error = PdfError{};
    const int n = ++m_counts[name];
    // Stores the page current before the call takes effect; begin_page_ext and resume_page correct
    // their own entry afterwards.
    m_calls.push_back({name, args, options, m_current});
    for (const auto& f : m_failures[name])
        if (f.n == n || f.n == -1) {
            m_raised = true;
            m_error = PdfError{f.number, f.text};
            return true;
        }
    return false;
}

// Must run after Record for the same call, because it compares against the count Record has just
// raised. Callers join the two with ||, so a scripted failure keeps its own error and is not
// overwritten by "refused".
bool PdfRecorder::Refused(const std::string& name) {
    const auto& list = m_refusals[name];
    const int n = m_counts[name];
    if (std::find(list.begin(), list.end(), n) == list.end() && std::find(list.begin(), list.end(), -1) == list.end())
        return false;
    m_error = PdfError{0, "refused"};
    m_raised = true;
    return true;
}

std::string PdfRecorder::Answer(const std::string& name) {
    auto& queue = m_answers[name];
    if (queue.empty())
        return "_stop";
    std::string answer = queue.front();
    queue.pop_front();
    return answer;
}

void PdfRecorder::set_info(const std::string& key, const std::string& value) {
    Record("set_info", key + "|" + value, "");
}

int PdfRecorder::begin_document(const std::string& fileName, const std::string& options) {
    if (Record("begin_document", fileName, options) || Refused("begin_document"))
        return -1;
    return 1;
}

void PdfRecorder::end_document(const std::string& options) {
    if (!Record("end_document", "", options))
        m_ended = true;
}

// A failed call opens no page: PageCount and the current page stay as they were.
void PdfRecorder::begin_page_ext(double width, double height, const std::string& options) {
    if (Record("begin_page_ext", Num(width) + "|" + Num(height), options))
        return;
    m_current = ++m_pages;
    m_calls.back().page = m_current;
}

void PdfRecorder::suspend_page(const std::string& options) {
    // The current page is cleared only after logging, so the entry still names the page being
    // left.
    if (!Record("suspend_page", "", options))
        m_current = 0;
}

void PdfRecorder::resume_page(const std::string& options) {
    if (Record("resume_page", "", options))
        return;
    int page = 0;
    // The page is read only when the option list starts with "pagenumber"; otherwise the current
    // page is kept. The number is not compared with the pages begun.
    if (std::sscanf(options.c_str(), "pagenumber %d", &page) == 1)
        m_current = page;
    m_calls.back().page = m_current;
}

void PdfRecorder::end_page_ext(const std::string& options) {
    if (!Record("end_page_ext", "", options))
        m_current = 0;
}

int PdfRecorder::load_font(const std::string& face, const std::string& encoding, const std::string& options) {
    if (Record("load_font", face + "|" + encoding, options) || Refused("load_font"))
        return -1;
    // The first handle is 0, so callers must test for a negative value to see failure. A failed or
    // refused call uses up no handle.
    return m_handles++;
}

void PdfRecorder::setfont(int font, double size) {
    Record("setfont", std::to_string(font) + "|" + Num(size), "");
}

void PdfRecorder::setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2, double c3,
                           double c4) {
    Record("setcolor", fstype + "|" + colorspace + "|" + Num(c1) + "|" + Num(c2) + "|" + Num(c3) + "|" + Num(c4), "");
}

double PdfRecorder::stringwidth(const std::string& text, int font, double size) {
    if (Record("stringwidth", text + "|" + std::to_string(font) + "|" + Num(size), ""))
        return 0;
    // Counts bytes, not characters: "abcd" at size 10 measures 20, and a two-byte UTF-8 letter
    // measures as two.
    return static_cast<double>(text.size()) * size * 0.5;
}

void PdfRecorder::show_xy(const std::string& text, double x, double y) {
    Record("show_xy", text + "|" + Num(x) + "|" + Num(y), "");
}

void PdfRecorder::fit_textline(const std::string& text, double x, double y, const std::string& options) {
    Record("fit_textline", text + "|" + Num(x) + "|" + Num(y), options);
}

int PdfRecorder::load_image(const std::string& type, const std::string& fileName, const std::string& options) {
    if (Record("load_image", type + "|" + fileName, options) || Refused("load_image"))
        return -1;
    // Callers delete their temporary pictures right after loading them; tests look at the bytes.
    std::ifstream in(fileName, std::ios::binary);
    // An unreadable file still adds an empty entry, keeping the list in step with the successful
    // loads.
    m_images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return m_handles++;
}

int PdfRecorder::load_image_pixels(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi,
                                   const std::string& options) {
    if (Record("load_image_pixels", std::to_string(width) + "x" + std::to_string(height) + "|" + std::to_string(dpi),
               options) ||
        Refused("load_image_pixels"))
        return -1;
    // As the pictures handed over in files were.
    m_images.push_back(EncodeBmp24(topRow, width, height, stride, dpi));
    return m_handles++;
}

void PdfRecorder::fit_image(int image, double x, double y, const std::string& options) {
    Record("fit_image", std::to_string(image) + "|" + Num(x) + "|" + Num(y), options);
}

int PdfRecorder::add_textflow(int textflow, const std::string& text, const std::string& options) {
    if (Record("add_textflow", std::to_string(textflow) + "|" + text, options))
        return -1;
    // A negative handle asks for a new textflow; otherwise the text counts as added to the given
    // one, whose handle comes back. add_table_cell works the same way.
    return textflow >= 0 ? textflow : m_handles++;
}

// A scripted failure returns before Answer, so the queued answer is left for the next fit.
std::string PdfRecorder::fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                                      const std::string& options) {
    if (Record("fit_textflow",
               std::to_string(textflow) + "|" + Num(llx) + "|" + Num(lly) + "|" + Num(urx) + "|" + Num(ury), options))
        return "_error";
    return Answer("fit_textflow");
}

void PdfRecorder::delete_textflow(int textflow) {
    Record("delete_textflow", std::to_string(textflow), "");
}

int PdfRecorder::add_table_cell(int table, int column, int row, const std::string& text, const std::string& options) {
    if (Record("add_table_cell",
               std::to_string(table) + "|" + std::to_string(column) + "|" + std::to_string(row) + "|" + text, options))
        return -1;
    return table >= 0 ? table : m_handles++;
}

std::string PdfRecorder::fit_table(int table, double llx, double lly, double urx, double ury,
                                   const std::string& options) {
    if (Record("fit_table", std::to_string(table) + "|" + Num(llx) + "|" + Num(lly) + "|" + Num(urx) + "|" + Num(ury),
               options))
        return "_error";
    // Each fit that does not fail takes one row count for later info_table calls: with 3 and 2
    // queued, three fits leave 3, then 2, then 1.
    m_lastRowCount = 1;
    if (!m_rowCounts.empty()) {
        m_lastRowCount = m_rowCounts.front();
        m_rowCounts.pop_front();
    }
    return Answer("fit_table");
}

// The keyword is only logged; whatever it is, the answer is the row count of the last fit.
double PdfRecorder::info_table(int table, const std::string& keyword) {
    if (Record("info_table", std::to_string(table) + "|" + keyword, ""))
        return -1;
    return m_lastRowCount;
}

void PdfRecorder::delete_table(int table, const std::string& options) {
    Record("delete_table", std::to_string(table), options);
}

int PdfRecorder::create_bookmark(const std::string& text, const std::string& options) {
    if (Record("create_bookmark", text, options))
        return -1;
    return m_handles++;
}

int PdfRecorder::create_action(const std::string& type, const std::string& options) {
    if (Record("create_action", type, options))
        return -1;
    return m_handles++;
}

void PdfRecorder::create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                                    const std::string& options) {
    Record("create_annotation", Num(llx) + "|" + Num(lly) + "|" + Num(urx) + "|" + Num(ury) + "|" + type, options);
}

} // namespace platform::pdf
