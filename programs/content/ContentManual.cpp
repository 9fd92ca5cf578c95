#include "programs/content/ContentManual.h"

#include "platform/CodePage.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace content_manual {

// The code points of a UTF-8 text; a broken sequence gives U+FFFD.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Text for an RTF paragraph: the syntax characters escaped, every other letter as Unicode with its cp1251 byte
// for readers that know no Unicode.
std::string Escape(const std::string& utf8) {
    std::string out;
    for (char32_t cp : CodePoints(utf8)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            std::string one;
            if (cp < 0x800) {
                one += static_cast<char>(0xC0 | (cp >> 6));
                one += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                one += static_cast<char>(0xE0 | (cp >> 12));
                one += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                one += static_cast<char>(0x80 | (cp & 0x3F));
            }
            const std::string narrow = platform::Utf8ToCp1251(one);
            const int value = cp > 0x7FFF ? static_cast<int>(cp) - 0x10000 : static_cast<int>(cp);
            char fallback[8];
            std::snprintf(fallback, sizeof fallback, "\\'%02x",
                          narrow.size() == 1 ? static_cast<unsigned char>(narrow[0]) : '?');
            out += "\\u" + std::to_string(value) + fallback;
        }
    }
    return out;
}

bool ReadPng(const std::filesystem::path& path, std::string& bytes, unsigned& width, unsigned& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

// A picture paragraph, centred, at most 16 cm wide (1 pixel = 15 twips at 96 dpi).
bool PictureParagraph(const std::filesystem::path& path, std::string& rtf, std::string& error) {
    std::string bytes;
    unsigned width = 0, height = 0;
    if (!ReadPng(path, bytes, width, height)) {
        error = "not a PNG picture: " + path.string();
        return false;
    }
    const unsigned maxTwips = 9070;
    unsigned goalW = width * 15, goalH = height * 15;
    if (goalW > maxTwips) {
        goalH = static_cast<unsigned>(static_cast<unsigned long long>(goalH) * maxTwips / goalW);
        goalW = maxTwips;
    }
    rtf += "\\pard\\qc\\sb120\\sa120{\\pict\\pngblip\\picw" + std::to_string(width) + "\\pich" +
           std::to_string(height) + "\\picwgoal" + std::to_string(goalW) + "\\pichgoal" + std::to_string(goalH) + "\n";
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        rtf += kHex[b >> 4];
        rtf += kHex[b & 15];
        if (i % 64 == 63)
            rtf += '\n';
    }
    rtf += "}\\par\n";
    return true;
}

} // namespace content_manual

bool ConvertManualToRtf(const std::string& text, const std::filesystem::path& pictureFolder, std::string& rtf,
                        std::string& error) {
    using namespace content_manual;
    rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n"
          "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}}\n"
          "{\\colortbl;\\red40\\green40\\blue110;}\n"
          "\\viewkind4\\paperw11906\\paperh16838\\margl1418\\margr1134\\margt1134\\margb1134\\f0\\fs22\n";
    std::string paragraph;
    bool item = false;
    const auto flush = [&] {
        if (paragraph.empty())
            return;
        rtf += item ? "\\pard\\fi-283\\li567\\sa60\\f0\\fs22 \\u8226\\'95\\tab " : "\\pard\\sa120\\qj\\f0\\fs22 ";
        rtf += Escape(paragraph) + "\\par\n";
        paragraph.clear();
        item = false;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            flush();
            continue;
        }
        if (line[0] == '#') {
            flush();
            size_t level = 0;
            while (level < line.size() && line[level] == '#')
                ++level;
            const std::string title = line.substr(std::min(line.size(), level + 1));
            static const char* const kStyles[] = {"\\pard\\qc\\sb240\\sa240\\b\\fs40\\cf1 ",
                                                  "\\pard\\sb360\\sa120\\keepn\\b\\fs30\\cf1 ",
                                                  "\\pard\\sb240\\sa80\\keepn\\b\\fs24 "};
            rtf += kStyles[std::min<size_t>(level, 3) - 1];
            rtf += Escape(title) + "\\b0\\cf0\\par\n";
            continue;
        }
        if (line.size() > 4 && line.compare(0, 2, "![") == 0 && line.back() == ']') {
            flush();
            if (!PictureParagraph(pictureFolder / line.substr(2, line.size() - 3), rtf, error))
                return false;
            continue;
        }
        if (line.compare(0, 2, "- ") == 0) {
            flush();
            item = true;
            paragraph = line.substr(2);
            continue;
        }
        paragraph += paragraph.empty() ? line : " " + line;
    }
    flush();
    rtf += "}\n";
    return true;
}

bool WriteManual(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        error = "cannot read " + source.string();
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    std::string rtf;
    if (!ConvertManualToRtf(all.str(), source.parent_path(), rtf, error))
        return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << rtf;
    out.close();
    if (!out) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}
