// Enhanced metafiles opened as pictures for the colour import, one process per file as a user's open is: the
// slowest open and the peak memory over a folder of varied files. The folder is written here (screen and printer
// reference devices, dense shapes, text, an embedded bitmap, mapping modes, and damaged files) unless one is given.
//   metafile_open                 writes the set into a temporary folder and opens each file
//   metafile_open write <folder>  only writes the set
//   metafile_open <folder>        opens every ".emf" of a folder
// Target: every file opened or refused within a second and 300 MB, as a photo of screen size is.

#include "InputCheck.h"
#include "imaging/Image.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A reference device: its size in pixels and in millimetres.
struct Device {
    uint32_t px, py, mmx, mmy;
    // Taken from the width alone and used for both directions. For kPrinter1200 it is 9921 / 210 =
    // 47.24 pixels a millimetre, which is 1200 to the inch.
    double PixelsPerMm() const { return static_cast<double>(px) / mmx; }
};
constexpr Device kScreen{1920, 1080, 508, 286};
constexpr Device kPrinter1200{9921, 14031, 210, 297};
constexpr Device kPrinter600{4961, 7016, 210, 297};
constexpr Device kPlotter2400{79464, 112360, 841, 1189};

// Builds a metafile in memory. The drawing methods append records to m_records in the order they
// are called, and File puts the header in front of them. Numbers are stored low byte first, and
// each record is a multiple of four bytes long, so the next one starts aligned. Object handles are
// chosen by the caller.
class EmfBuilder {
public:
    // The size field covers the type and the size itself: one parameter makes a record of 8 + 4 =
    // 12 bytes.
    void Record(uint32_t type, std::initializer_list<uint32_t> params) {
        Dword(m_records, type);
        Dword(m_records, static_cast<uint32_t>(8 + 4 * params.size()));
        for (uint32_t p : params)
            Dword(m_records, p);
        ++m_count;
    }
    void Brush(uint32_t handle, uint32_t color) { Record(39, {handle, 0, color, 0}); }
    void Pen(uint32_t handle, uint32_t width, uint32_t color) { Record(38, {handle, 0, width, 0, color}); }
    void Select(uint32_t handle) { Record(37, {handle}); }
    void Delete(uint32_t handle) { Record(40, {handle}); }
    // Negative coordinates pass through the unsigned cast as two's complement, so -600 is stored
    // as 0xFFFFFDA8 and reads back as -600.
    void Shape(uint32_t type, int l, int t, int r, int b) {
        Record(type, {uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)});
    }
    // POLYGON16 or POLYLINE16 with `count` points around a centre.
    void Star(uint32_t type, int cx, int cy, int radius, int count) {
        // The points are stored in 16 bits, so the caller must keep centre plus radius within
        // 32767. The bounds are the square around the full radius.
        std::vector<BYTE> body;
        for (uint32_t v : {uint32_t(cx - radius), uint32_t(cy - radius), uint32_t(cx + radius), uint32_t(cy + radius),
                           uint32_t(count)})
            Dword(body, v);
        for (int i = 0; i < count; ++i) {
            // Odd points lie at half the radius, which makes the spikes: with 10 points, five tips
            // stand 72 degrees apart with a notch between each two.
            const double a = 6.2831853 * i / count, r = (i % 2 != 0) ? radius / 2.0 : radius;
            Word(body, static_cast<int>(cx + r * std::cos(a)));
            Word(body, static_cast<int>(cy + r * std::sin(a)));
        }
        Raw(type, body);
    }
    // EXTTEXTOUTW of an ASCII text at a point, each character `advance` apart.
    void Text(int x, int y, const std::string& text, int advance) {
        std::vector<BYTE> body;
        for (uint32_t v : {0u, 0u, 0u, 0u, 1u}) // bounds, GM_COMPATIBLE
            Dword(body, v);
        Float(body, 1.0f);
        Float(body, 1.0f);
        const uint32_t chars = static_cast<uint32_t>(text.size());
        const uint32_t offString = 8 + 36 + 40, stringBytes = (chars * 2 + 3) / 4 * 4;
        for (uint32_t v : {uint32_t(x), uint32_t(y), chars, offString, 0u, 0u, 0u, 0u, 0u, offString + stringBytes})
            Dword(body, v);
        for (char c : text)
            Word(body, c);
        // An odd number of characters ends halfway through a dword. Eleven characters take 22
        // bytes, so two zero bytes fill them up to 24 before the advances follow.
        body.resize(body.size() + stringBytes - chars * 2);
        for (uint32_t i = 0; i < chars; ++i)
            Dword(body, static_cast<uint32_t>(advance));
        Raw(84, body);
    }
    // STRETCHDIBITS of a `w` x `h` 24-bit gradient into the rectangle at x, y of cx, cy.
    void Bitmap(int x, int y, int cx, int cy, uint32_t w, uint32_t h) {
        std::vector<BYTE> body;
        // Bitmap rows are padded to four bytes: 5 pixels are 15 bytes and take 16, while 2000
        // pixels are 6000 bytes and need no padding.
        const uint32_t rowBytes = (w * 3 + 3) / 4 * 4, bitsSize = rowBytes * h;
        // The offsets count from the start of the record: 8 bytes of type and size and these 18
        // dwords make 80, where the 40-byte bitmap header begins, and the pixels follow at 120.
        // Adding a field here would move both.
        for (uint32_t v : {uint32_t(x), uint32_t(y), uint32_t(x + cx), uint32_t(y + cy), uint32_t(x), uint32_t(y), 0u,
                           0u, w, h, 80u, 40u, 120u, bitsSize, 0u, 0x00CC0020u, uint32_t(cx), uint32_t(cy)})
            Dword(body, v);
        // The fourth value packs two 16-bit fields: one plane in the low half and 24 bits a pixel
        // (0x18) in the high half.
        for (uint32_t v : {40u, w, h, 0x180001u, 0u, bitsSize, 0u, 0u, 0u, 0u})
            Dword(body, v);
        for (uint32_t row = 0; row < h; ++row) {
            for (uint32_t col = 0; col < w; ++col) {
                body.push_back(static_cast<BYTE>(col * 255 / w));
                body.push_back(static_cast<BYTE>(row * 255 / h));
                body.push_back(static_cast<BYTE>((col + row) % 256));
            }
            body.resize(body.size() + rowBytes - w * 3);
        }
        Raw(81, body);
    }
    // The stated size is rounded up to a dword and the zero bytes that the resize adds must match
    // it. Padding the whole buffer pads just this body, because the records before it already end
    // on a dword.
    void Raw(uint32_t type, const std::vector<BYTE>& body) {
        Dword(m_records, type);
        Dword(m_records, static_cast<uint32_t>(8 + (body.size() + 3) / 4 * 4));
        m_records.insert(m_records.end(), body.begin(), body.end());
        m_records.resize((m_records.size() + 3) / 4 * 4);
        ++m_count;
    }

    // The file: bounds in the device's pixels, the frame in 0.01 mm, both from the drawing's size in device pixels.
    std::vector<BYTE> File(const Device& device, int width, int height) {
        // The end record goes into m_records before the length and the count are taken below, so
        // both include it. A second call would append another one, so File is called once, after
        // the last drawing call.
        Record(14, {0, 16, 20});
        const double perMm = device.PixelsPerMm();
        std::vector<BYTE> out;
        Dword(out, 1);
        Dword(out, 88);
        for (uint32_t v : {0u, 0u, uint32_t(width - 1), uint32_t(height - 1)})
            Dword(out, v);
        // Pixels become hundredths of a millimetre: 800 pixels on kScreen are 80000 / 3.78,
        // rounded to 21167.
        for (double v : {0.0, 0.0, width * 100 / perMm, height * 100 / perMm})
            Dword(out, static_cast<uint32_t>(std::lround(v)));
        Dword(out, 0x464D4520);
        Dword(out, 0x10000);
        Dword(out, static_cast<uint32_t>(88 + m_records.size()));
        // The header is itself a record, so it adds one to the count.
        Dword(out, m_count + 1);
        Dword(out, 16);
        for (uint32_t v : {0u, 0u, 0u, device.px, device.py, device.mmx, device.mmy})
            Dword(out, v);
        out.insert(out.end(), m_records.begin(), m_records.end());
        return out;
    }

private:
    static void Word(std::vector<BYTE>& out, int value) {
        out.push_back(static_cast<BYTE>(value));
        out.push_back(static_cast<BYTE>(value >> 8));
    }
    static void Dword(std::vector<BYTE>& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    static void Float(std::vector<BYTE>& out, float value) {
        // The bits are copied with memcpy, since reading a float through an integer pointer is
        // undefined behaviour.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        Dword(out, bits);
    }

    std::vector<BYTE> m_records;
    uint32_t m_count = 0;
};

// Shapes of every kind spread over a `width` x `height` page, `count` of them, with a line of text each tenth.
std::vector<BYTE> ShapesPage(const Device& device, int width, int height, int count, bool text) {
    EmfBuilder emf;
    // A fixed seed makes repeated runs draw the same pages, so their times can be compared.
    uint32_t seed = 12345;
    // Returns 0 to range - 1. The low eight bits are dropped because they vary least well, and a
    // range below 1 is raised to 1 so that the remainder never divides by zero.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(std::max(range, 1)));
    };
    // Sizes follow the page. At 800 x 600 the unit is 20, so radii run from 1 to 20 and pen widths
    // from 1 to 3.
    const int unit = std::max(width, height) / 40;
    for (int i = 0; i < count; ++i) {
        emf.Brush(1, static_cast<uint32_t>(next(0xFFFFFF)));
        emf.Pen(2, static_cast<uint32_t>(1 + next(unit / 8 + 1)), static_cast<uint32_t>(next(0xFFFFFF)));
        emf.Select(1);
        emf.Select(2);
        const int x = next(width), y = next(height), r = 1 + next(unit);
        switch (i % 4) {
        case 0:
            emf.Shape(43, x - r, y - r, x + r, y + r);
            break;
        case 1:
            emf.Shape(42, x - r, y - r / 2, x + r, y + r / 2);
            break;
        case 2:
            // The limits keep the 16-bit points in range, at most 30000 + 2000 = 32000. On larger
            // pages, stars that would lie beyond 30000 gather at that line.
            emf.Star(86, std::min(x, 30000), std::min(y, 30000), std::min(r, 2000), 10);
            break;
        default:
            emf.Star(87, std::min(x, 30000), std::min(y, 30000), std::min(r, 2000), 7);
        }
        if (text && i % 10 == 0)
            emf.Text(x, y, "Stitchora " + std::to_string(i), unit / 6 + 1);
        // Stock objects are selected first so that the brush and pen are no longer in use when
        // they are deleted. Handles 1 and 2 are then free for the next shape.
        emf.Select(0x80000000); // WHITE_BRUSH
        emf.Select(0x80000007); // BLACK_PEN
        emf.Delete(1);
        emf.Delete(2);
    }
    return emf.File(device, width, height);
}

// The bitmap must stay the first record: WriteSet damages its header at a fixed offset from the
// start of the file.
std::vector<BYTE> BitmapPage(const Device& device, int width, int height) {
    EmfBuilder emf;
    emf.Bitmap(width / 10, height / 10, width * 8 / 10, height * 8 / 10, 2000, 1500);
    return emf.File(device, width, height);
}

// A drawing in twips under MM_TWIPS, as drawing programs record text pages.
std::vector<BYTE> TwipsPage(const Device& device, int width, int height) {
    EmfBuilder emf;
    emf.Record(17, {6}); // SETMAPMODE MM_TWIPS
    for (int i = 0; i < 200; ++i) {
        emf.Brush(1, static_cast<uint32_t>(i * 0x010203));
        emf.Select(1);
        // In this mapping mode y grows upwards, so negative values run down the page.
        emf.Shape(43, i * 40, -i * 40, i * 40 + 600, -i * 40 - 600);
        emf.Select(0x80000000);
        emf.Delete(1);
    }
    return emf.File(device, width, height);
}

// Overwrites one dword in place, low byte first. Bytes past the end are skipped, so the size never
// changes.
void Put(std::vector<BYTE>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// Returns false at the first file whose stream has failed. If the folder could not be created,
// that shows here as a file that did not open.
bool WriteSet(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<std::pair<std::string, std::vector<BYTE>>> files;
    // A4 landscape in each device's pixels.
    const auto a4 = [](const Device& d, bool landscape) {
        // On kPrinter1200 the landscape width is 9921 / 210 * 297, cut to 14031 pixels.
        const int w = static_cast<int>(d.PixelsPerMm() * (landscape ? 297 : 210));
        const int h = static_cast<int>(d.PixelsPerMm() * (landscape ? 210 : 297));
        return std::pair{w, h};
    };
    const auto [lw, lh] = a4(kPrinter1200, true);
    const auto [pw, ph] = a4(kPrinter600, false);
    files.emplace_back("screen_shapes.emf", ShapesPage(kScreen, 800, 600, 400, true));
    files.emplace_back("printer1200_a4_landscape.emf", ShapesPage(kPrinter1200, lw, lh, 2000, true));
    files.emplace_back("printer600_a4_dense.emf", ShapesPage(kPrinter600, pw, ph, 60000, false));
    files.emplace_back("printer1200_bitmap.emf", BitmapPage(kPrinter1200, lw, lh));
    files.emplace_back("printer1200_twips.emf", TwipsPage(kPrinter1200, lw, lh));
    files.emplace_back("plotter2400_a0.emf", ShapesPage(kPlotter2400, 79464, 112360, 3000, true));
    files.emplace_back("screen_text.emf", ShapesPage(kScreen, 1600, 1200, 8000, true));

    // Each damaged file but the bitmap one starts from this page, so it differs from a well-formed
    // drawing only in the bytes changed below.
    const std::vector<BYTE> page = ShapesPage(kPrinter1200, lw, lh, 2000, true);
    std::vector<BYTE> damaged = page;
    // The header still states the full length and record count, which the shortened file no longer
    // has.
    damaged.resize(damaged.size() * 2 / 3);
    files.emplace_back("damaged_truncated.emf", damaged);
    damaged = page;
    // The header takes 88 bytes and the size follows the record's type. A size of 3 is less than
    // the 8 bytes of type and size alone.
    Put(damaged, 88 + 4, 3); // the first record's size
    files.emplace_back("damaged_record_size.emf", damaged);
    damaged = page;
    // This size is a multiple of four, so only its reach past the end of the file is wrong.
    Put(damaged, 88 + 4, 0x7FFFFFF0);
    files.emplace_back("damaged_record_past_end.emf", damaged);
    damaged = page;
    for (size_t at : {16u, 20u, 32u, 36u}) // bounds and frame far beyond any page
        Put(damaged, at, 0x7FFFFFFF);
    files.emplace_back("damaged_huge_frame.emf", damaged);
    damaged = page;
    // These offsets are the eight edges of the bounds and the frame, so both become empty.
    for (size_t at : {8u, 12u, 16u, 20u, 24u, 28u, 32u, 36u})
        Put(damaged, at, 0);
    files.emplace_back("damaged_zero_frame.emf", damaged);
    damaged = page;
    // Right and bottom now lie before left and top, which stay 0.
    Put(damaged, 32, static_cast<uint32_t>(-5000));
    Put(damaged, 36, static_cast<uint32_t>(-5000));
    files.emplace_back("damaged_negative_frame.emf", damaged);
    damaged = page;
    Put(damaged, 48, 0xFFFFFFF0); // the file's length
    Put(damaged, 52, 0xFFFFFFF0); // its record count
    files.emplace_back("damaged_counts.emf", damaged);
    damaged = BitmapPage(kPrinter1200, lw, lh);
    // The header now claims 30000 x 30000 pixels, 2.7 GB at three bytes each, while the record
    // holds 9 MB.
    Put(damaged, 88 + 80 + 4, 30000); // the bitmap's header: width, height
    Put(damaged, 88 + 80 + 8, 30000);
    files.emplace_back("damaged_bitmap_header.emf", damaged);
    damaged = page;
    // The file header and the first 400 bytes of records stay intact, so a reader gets some way in
    // before the noise. The pattern depends only on the position and is the same in each run.
    for (size_t i = 88 + 400; i < damaged.size(); ++i)
        damaged[i] = static_cast<BYTE>(i * 7919 >> 3);
    files.emplace_back("damaged_noise.emf", damaged);

    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    return true;
}

// What the parent learned of one file. A file that neither opened nor crashed is listed as
// refused.
struct Opened {
    std::string name;
    bool ok = false;
    bool crashed = false;
    int width = 0, height = 0;
    double ms = 0;
    double peakMb = 0;
};

// Opens one file in a child process: its time, its peak resident memory and what it made.
Opened OpenInChild(const fs::path& path) {
    Opened result{path.filename().string()};
    int pipes[2];
    if (pipe(pipes) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // The child sends its result as three numbers through the pipe. It leaves by _exit, so output
    // buffered by the parent before the fork is not printed a second time.
    if (child == 0) {
        close(pipes[0]);
        bool ok = false;
        const CImage image(path.string().c_str(), &ok);
        const int size[3] = {ok ? 1 : 0, ok ? image.GetWidth() : 0, ok ? image.GetHeight() : 0};
        const ssize_t written = write(pipes[1], size, sizeof size);
        _exit(written == sizeof size ? 0 : 1);
    }
    // The parent must close its own writing end before it reads. Otherwise a child that dies
    // without writing would leave the read waiting for ever.
    close(pipes[1]);
    int size[3] = {};
    const ssize_t got = read(pipes[0], size, sizeof size);
    close(pipes[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, so one file's peak does not carry over to the
    // next. Linux reports it in kilobytes.
    wait4(child, &status, 0, &usage);
    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.peakMb = usage.ru_maxrss / 1024.0;
    // A child ended by a signal, or one that did not deliver all three numbers, counts as crashed.
    // The image's own refusal arrives as a complete answer with 0 first.
    result.crashed = !WIFEXITED(status) || got != sizeof size;
    result.ok = !result.crashed && size[0] == 1;
    result.width = size[1];
    result.height = size[2];
    return result;
}

// ownSet: the folder is the set written here, whose undamaged files all open; a refusal there would time a
// refusal under a drawing's name.
int OpenFolder(const fs::path& folder, bool ownSet = false) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The extension is compared in lower case, so ".EMF" is taken too.
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && extension == ".emf")
            paths.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting keeps reports comparable.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fprintf(stderr, "no .emf files in %s\n", folder.c_str());
        return 2;
    }
    Opened slowest, largest;
    int crashes = 0;
    for (const fs::path& path : paths) {
        const Opened opened = OpenInChild(path);
        std::printf("%-34s %-8s %6d x %-6d %9.1f ms %8.1f MB\n", opened.name.c_str(),
                    opened.crashed ? "CRASHED" : opened.ok ? "opened" : "refused", opened.width, opened.height,
                    opened.ms, opened.peakMb);
        crashes += opened.crashed ? 1 : 0;
        // The rfind call tests whether the name starts with "damaged_". Those files may be
        // refused, and so may any file of a folder given by the user.
        RequireInput(!ownSet || opened.name.rfind("damaged_", 0) == 0 || (opened.ok && opened.width > 0),
                     opened.name + " did not open");
        if (opened.ms > slowest.ms)
            slowest = opened;
        if (opened.peakMb > largest.peakMb)
            largest = opened;
    }
    std::printf("%zu files: slowest open %.1f ms (%s), peak memory %.1f MB (%s)\n", paths.size(), slowest.ms,
                slowest.name.c_str(), largest.peakMb, largest.name.c_str());
    // Only crashes make the result 1; refusals do not. An empty folder has already returned 2.
    return crashes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // With a single argument, even the word "write" is taken as a folder to open.
    if (argc == 3 && std::string(argv[1]) == "write")
        return WriteSet(argv[2]) ? 0 : 1;
    if (argc == 2)
        return OpenFolder(argv[1]);
    // The process id in the name keeps runs at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("stitchora-emf-" + std::to_string(getpid()));
    if (!WriteSet(folder))
        return 1;
    // The result is kept until the folder is removed. The removal reports through error instead of
    // throwing, so a failed clean-up does not change the exit code.
    const int result = OpenFolder(folder, true);
    std::error_code error;
    fs::remove_all(folder, error);
    return result;
}
