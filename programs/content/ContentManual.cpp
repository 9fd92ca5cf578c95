/*
 * Turns a manual's lightly marked-up UTF-8 text into RTF and writes it to disk. WriteManual loads
 * the whole source and hands it to ConvertManualToRtf, which walks the lines once and appends to a
 * single output string. Body and list text gathers in a pending paragraph until a blank line,
 * heading, picture, next item or the end flushes it. Headings and pictures go straight out after
 * that flush, which keeps the document in source order.
 */
#include "programs/content/ContentManual.h"

#include "platform/CodePage.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace content_manual {

// Text for an RTF paragraph in the document's code page 1251: every byte above 127 and the three syntax
// characters as a hex escape. Document readers differ on the rest of RTF: catdoc shows both halves of a
// "\\uN\\'xx" pair and drops an escaped backslash or brace, while every reader takes a hex escape. False, with
// the place named in `error`, for broken UTF-8 or a letter the code page lacks.
bool Escape(const std::string& utf8, std::string& out, std::string& error) {
    // The whole string is converted first, so a failure here appends nothing to `out`.
    std::string narrow;
    size_t bad = 0;
    if (!platform::Utf8ToCp1251Strict(utf8, narrow, &bad)) {
        error =
            "broken UTF-8 or a letter outside code page 1251 at \"" + utf8.substr(bad, 12) + "\" in \"" + utf8 + "\"";
        return false;
    }
    for (char c : narrow) {
        // Plain char may be signed: byte 0xE0 would then be negative, miss the 0x80 test and be
        // written raw.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            // The space ends the control word and is swallowed by the reader, so it does not show.
            out += "\\tab ";
        } else if (byte >= 0x80 || c == '\\' || c == '{' || c == '}') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return true;
}

// Takes the size from the fixed start of a PNG: 8 signature bytes, 4 of chunk length, "IHDR", then
// big-endian width at 16 and height at 20, hence the minimum of 24 bytes.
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
        // Height is scaled before goalW is overwritten, and in 64 bits because the product can
        // pass 32. An 800 x 600 picture wants 12000 x 9000 twips and becomes 9070 x 6802.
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
    // The page is A4 in twips; its text width is 11906 - 1418 - 1134 = 9354, so the widest
    // picture, 9070, fits. The empty first colour entry is the default colour, which makes \cf1
    // the dark blue.
    rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\n"
          "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}}\n"
          "{\\colortbl;\\red40\\green40\\blue110;}\n"
          "\\viewkind4\\paperw11906\\paperh16838\\margl1418\\margr1134\\margt1134\\margb1134\\f0\\fs22\n";
    std::string paragraph;
    bool item = false;
    // Writes out the pending paragraph, if there is one, and clears `item` so that the next
    // paragraph is plain again.
    const auto flush = [&] {
        if (paragraph.empty())
            return true;
        // The bullet is cp1251's 0x95.
        rtf += item ? "\\pard\\fi-283\\li567\\sa60\\f0\\fs22 \\'95\\tab " : "\\pard\\sa120\\qj\\f0\\fs22 ";
        if (!Escape(paragraph, rtf, error))
            return false;
        rtf += "\\par\n";
        paragraph.clear();
        item = false;
        return true;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            if (!flush())
                return false;
            continue;
        }
        if (line[0] == '#') {
            if (!flush())
                return false;
            size_t level = 0;
            while (level < line.size() && line[level] == '#')
                ++level;
            // Skips the hashes and the one character after them: "## Intro" has level 2 and yields
            // "Intro". The min keeps a line of hashes alone from running past its end.
            const std::string title = line.substr(std::min(line.size(), level + 1));
            static const char* const kStyles[] = {"\\pard\\qc\\sb240\\sa240\\b\\fs40\\cf1 ",
                                                  "\\pard\\sb360\\sa120\\keepn\\b\\fs30\\cf1 ",
                                                  "\\pard\\sb240\\sa80\\keepn\\b\\fs24 "};
            // Level is at least 1 here, so the index cannot wrap; four or more hashes share the
            // third style.
            rtf += kStyles[std::min<size_t>(level, 3) - 1];
            if (!Escape(title, rtf, error))
                return false;
            // \pard resets only paragraph properties, so bold and colour must be switched off here
            // or they would run on into the body text.
            rtf += "\\b0\\cf0\\par\n";
            continue;
        }
        if (line.size() > 4 && line.compare(0, 2, "![") == 0 && line.back() == ']') {
            if (!flush() || !PictureParagraph(pictureFolder / line.substr(2, line.size() - 3), rtf, error))
                return false;
            continue;
        }
        if (line.compare(0, 2, "- ") == 0) {
            if (!flush())
                return false;
            item = true;
            paragraph = line.substr(2);
            continue;
        }
        // A line after a list item also lands here, so an item may span several lines.
        paragraph += paragraph.empty() ? line : " " + line;
    }
    // The last paragraph need not be followed by a blank line.
    if (!flush())
        return false;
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
    // Conversion finishes before the target is opened, so a failed one leaves an existing target
    // file untouched.
    if (!ConvertManualToRtf(all.str(), source.parent_path(), rtf, error))
        return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << rtf;
    // Closing first pushes out buffered data, so the check below also catches a late write error.
    out.close();
    if (!out) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}
