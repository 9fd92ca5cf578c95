#pragma once
// Reads written PDF documents back in tests through poppler's command-line tools (run with an argument vector,
// never through a shell): text, document information, and pixels of a page rendered at 72 dpi.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// Runs the program with its arguments; its standard output, and its exit code in `code`.
inline std::string RunTool(const std::vector<std::string>& argv, int* code = nullptr) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (code)
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The text of a page (0: all pages), UTF-8, in reading order.
inline std::string PdfText(const std::string& path, int page = 0, const std::string& userPassword = {}) {
    std::vector<std::string> argv = {"pdftotext", "-enc", "UTF-8"};
    if (page > 0)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    if (!userPassword.empty())
        argv.insert(argv.end(), {"-upw", userPassword});
    argv.insert(argv.end(), {path, "-"});
    return RunTool(argv);
}

// pdfinfo's fields ("Pages", "Page size", "Title", "Encrypted", ...); empty when the file does not open.
inline std::map<std::string, std::string> PdfInfo(const std::string& path, const std::string& userPassword = {},
                                                  int page = 0) {
    std::vector<std::string> argv = {"pdfinfo", "-enc", "UTF-8"};
    if (!userPassword.empty())
        argv.insert(argv.end(), {"-upw", userPassword});
    if (page > 0)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.push_back(path);
    int code = 0;
    const std::string out = RunTool(argv, &code);
    std::map<std::string, std::string> fields;
    if (code != 0)
        return fields;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            fields[line.substr(0, colon)] = line.substr(v);
        }
        at = end + 1;
    }
    return fields;
}

// pdffonts' rows: each font's name and whether it is embedded. Long names push the columns to the right, so the
// "emb" column is read as the fifth word from the end (emb, sub, uni, object, ID).
inline std::vector<std::pair<std::string, bool>> PdfFontsEmbedded(const std::string& path) {
    const std::string out = RunTool({"pdffonts", path});
    std::vector<std::pair<std::string, bool>> fonts;
    size_t at = 0;
    for (int n = 0; at < out.size(); ++n) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (n < 2)
            continue;
        std::vector<std::string> words;
        for (size_t i = 0; i < line.size();) {
            const size_t b = line.find_first_not_of(' ', i);
            if (b == std::string::npos)
                break;
            const size_t e = line.find(' ', b);
            words.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
            i = e == std::string::npos ? line.size() : e;
        }
        if (words.size() >= 6)
            fonts.emplace_back(words.front(), words[words.size() - 5] == "yes");
    }
    return fonts;
}

// A page rendered at 72 dpi: width, height and RGB bytes, rows top-down.
struct PdfRaster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The pixel at (x, y) in PDF points from the page's bottom left.
    std::array<int, 3> At(int x, int y) const {
        const int row = height - 1 - y;
        if (x < 0 || x >= width || row < 0 || row >= height)
            return {-1, -1, -1};
        const size_t p = (static_cast<size_t>(row) * width + x) * 3;
        return {rgb[p], rgb[p + 1], rgb[p + 2]};
    }
};

inline PdfRaster RenderPdfPage(const std::string& path, int page) {
    const std::string out = RunTool({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                                     "-aa", "no", "-aaVector", "no", path});
    PdfRaster r;
    int maxValue = 0, consumed = 0;
    if (std::sscanf(out.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &maxValue, &consumed) != 3 || r.width <= 0 ||
        r.height <= 0)
        return {};
    const size_t start = static_cast<size_t>(consumed) + 1;
    const size_t size = static_cast<size_t>(r.width) * r.height * 3;
    if (out.size() < start + size)
        return {};
    r.rgb.assign(out.begin() + static_cast<long>(start), out.begin() + static_cast<long>(start + size));
    return r;
}

// The samples of every image of the document as RGB rows top-down, through pdfimages (written as PPM files under
// `prefix`, which names a path in a scratch folder); in document order.
struct PdfImageSamples {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};
inline std::vector<PdfImageSamples> PdfImages(const std::string& path, const std::string& prefix,
                                              const std::string& userPassword = {}) {
    std::vector<std::string> argv = {"pdfimages"};
    if (!userPassword.empty())
        argv.insert(argv.end(), {"-upw", userPassword});
    argv.insert(argv.end(), {path, prefix});
    RunTool(argv);
    std::vector<PdfImageSamples> images;
    for (int i = 0;; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "-%03d.ppm", i);
        FILE* f = std::fopen((prefix + number).c_str(), "rb");
        if (f == nullptr)
            break;
        PdfImageSamples image;
        int maxValue = 0;
        if (std::fscanf(f, "P6 %d %d %d", &image.width, &image.height, &maxValue) == 3 && std::fgetc(f) != EOF &&
            image.width > 0 && image.height > 0) {
            image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
            if (std::fread(image.rgb.data(), 1, image.rgb.size(), f) != image.rgb.size())
                image.rgb.clear();
        }
        std::fclose(f);
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace platform::testing
