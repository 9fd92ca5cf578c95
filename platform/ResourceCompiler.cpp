#include "platform/ResourceCompiler.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Decimal or 0x-hex, the whole text, 0..65535.
bool ParseId(std::string_view text, uint16_t& id) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return false;
    id = static_cast<uint16_t>(value);
    return true;
}

bool Unescape(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            error = "a backslash ends the text";
            return false;
        }
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            error = std::string("unknown escape \\") + text[i];
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// Width and height from a PNG's header chunk.
bool PngSize(std::string_view bytes, uint32_t& width, uint32_t& height) {
    if (bytes.size() < 24 || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR")
        return false;
    width = BigEndian32(bytes, 16);
    height = BigEndian32(bytes, 20);
    return width > 0 && height > 0;
}

// "12_34_5" into numbers; false unless exactly `count` numbers.
bool ParseNumbers(std::string_view stem, size_t count, std::vector<uint32_t>& numbers) {
    numbers.clear();
    for (std::string_view part : Split(stem, '_')) {
        uint32_t v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
            return false;
        numbers.push_back(v);
    }
    return numbers.size() == count;
}

struct FolderKind {
    const char* folder;
    ResourceKind kind;
};
constexpr FolderKind kFolderKinds[] = {{"icons", ResourceKind::Icon},
                                       {"bitmaps", ResourceKind::Bitmap},
                                       {"cursors", ResourceKind::Cursor},
                                       {"rcdata", ResourceKind::RcData}};

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return !in.bad();
}

} // namespace

bool CResourceCompiler::Fail(const std::string& where, const std::string& message) {
    m_errors.push_back(where + ": " + message);
    return false;
}

bool CResourceCompiler::Add(CompiledResource resource) {
    for (const auto& r : m_resources) {
        if (r.kind == resource.kind && r.id == resource.id && r.variant == resource.variant) {
            return Fail(resource.origin,
                        "duplicate id " + std::to_string(resource.id) + " (first at " + r.origin + ")");
        }
    }
    m_resources.push_back(std::move(resource));
    return true;
}

bool CResourceCompiler::AddStrings(std::string_view source, const std::string& fileName) {
    bool ok = true;
    int lineNumber = 0;
    for (std::string_view line : Split(source, '\n')) {
        ++lineNumber;
        const std::string where = fileName + ":" + std::to_string(lineNumber);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;

        const auto fields = Split(line, '\t');
        uint16_t id = 0;
        std::string text, error;
        size_t badOffset = 0;
        if (fields.size() < 2 || fields.size() > 3) {
            ok = Fail(where, "expected id, tab, text and an optional tab and # comment");
        } else if (!ParseId(fields[0], id)) {
            ok = Fail(where, "bad id \"" + std::string(fields[0]) + "\"");
        } else if (fields.size() == 3 && (fields[2].empty() || fields[2][0] != '#')) {
            ok = Fail(where, "text after the second tab must be a # comment");
        } else if (!Unescape(fields[1], text, error)) {
            ok = Fail(where, error);
        } else if (text.empty()) {
            ok = Fail(where, "empty text");
        } else if (std::string cp; !Utf8ToCp1251Strict(text, cp, &badOffset)) {
            ok = Fail(where, "not cp1251 text near \"" + text.substr(badOffset, 8) + "\"");
        } else {
            ok = Add({ResourceKind::String, id, 0, std::move(cp), where}) && ok;
        }
    }
    return ok;
}

bool CResourceCompiler::AddFile(ResourceKind kind, const std::string& name, std::string bytes) {
    const fs::path path(name);
    const std::string stem = path.stem().string();
    const bool png = path.extension() == ".png";
    std::vector<uint32_t> n;
    uint32_t width = 0, height = 0;
    CompiledResource r{kind, 0, 0, {}, name};
    switch (kind) {
    case ResourceKind::Icon:
        if (!png || !ParseNumbers(stem, 2, n))
            return Fail(name, "an icon is named <id>_<size>.png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        if (width != n[1] || height != n[1])
            return Fail(name, "the picture is not " + std::to_string(n[1]) + " square");
        r.variant = n[1];
        break;
    case ResourceKind::Bitmap:
        if (!png || !ParseNumbers(stem, 1, n))
            return Fail(name, "a bitmap is named <id>.png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        break;
    case ResourceKind::Cursor:
        if (!png || !ParseNumbers(stem, 3, n))
            return Fail(name, "a cursor is named <id>_<x>_<y>.png");
        if (!PngSize(bytes, width, height))
            return Fail(name, "not a PNG picture");
        if (n[1] >= width || n[2] >= height || n[1] > 0xFFFF || n[2] > 0xFFFF)
            return Fail(name, "the hot spot lies outside the picture");
        r.bytes = {static_cast<char>(n[1] & 0xFF), static_cast<char>(n[1] >> 8), static_cast<char>(n[2] & 0xFF),
                   static_cast<char>(n[2] >> 8)};
        break;
    case ResourceKind::RcData:
        if (!ParseNumbers(stem, 1, n))
            return Fail(name, "a data resource is named <id> or <id>.<extension>");
        break;
    default:
        return Fail(name, "this kind has no file form");
    }
    if (n[0] > 0xFFFF)
        return Fail(name, "id above 65535");
    r.id = static_cast<uint16_t>(n[0]);
    r.bytes += bytes;
    if (r.bytes.size() > 0x7FFFFFFF)
        return Fail(name, "too large");
    return Add(std::move(r));
}

bool CResourceCompiler::AddFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Fail(folder.string(), "not a folder");
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(folder, ec))
        entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    bool ok = true;
    for (const auto& path : entries) {
        const std::string name = path.filename().string();
        std::string bytes;
        if (name == "strings.txt") {
            if (!ReadWholeFile(path, bytes)) {
                ok = Fail(path.string(), "cannot read");
            } else {
                ok = AddStrings(bytes, path.string()) && ok;
            }
            continue;
        }
        const auto kind = std::find_if(std::begin(kFolderKinds), std::end(kFolderKinds),
                                       [&](const FolderKind& k) { return name == k.folder; });
        if (kind == std::end(kFolderKinds) || !fs::is_directory(path, ec)) {
            ok = Fail(path.string(), "not a resource source");
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(path, ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (!ReadWholeFile(file, bytes)) {
                ok = Fail(file.string(), "cannot read");
            } else if (!AddFile(kind->kind, file.filename().string(), std::move(bytes))) {
                m_errors.back() = path.filename().string() + "/" + m_errors.back();
                ok = false;
            }
        }
    }
    if (ec)
        ok = Fail(folder.string(), ec.message());
    return ok;
}

std::string CResourceCompiler::EmitSource() const {
    std::vector<const CompiledResource*> sorted;
    for (const auto& r : m_resources)
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](const CompiledResource* a, const CompiledResource* b) {
        return std::tuple(a->kind, a->id, a->variant) < std::tuple(b->kind, b->id, b->variant);
    });

    std::ostringstream out;
    out << "// Generated by resgen; edit the resource folder instead.\n"
           "#include \"platform/ResourceFormat.h\"\n\nnamespace {\n\n"
           "const unsigned char kData[] = {";
    static const char* hex = "0123456789abcdef";
    size_t column = 0, total = 0;
    for (const auto* r : sorted) {
        for (unsigned char c : r->bytes) {
            out << (column++ % 24 == 0 ? "\n    " : " ") << "0x" << hex[c >> 4] << hex[c & 15] << ',';
        }
        total += r->bytes.size();
    }
    if (total == 0)
        out << "0";
    out << "\n};\n\n";

    if (!sorted.empty()) {
        out << "const platform::ResourceEntry kEntries[] = {\n";
        size_t offset = 0;
        for (const auto* r : sorted) {
            out << "    {" << static_cast<unsigned>(r->kind) << ", " << r->id << ", " << r->variant << ", " << offset
                << ", " << r->bytes.size() << "},\n";
            offset += r->bytes.size();
        }
        out << "};\n\n";
    }
    out << "const platform::ResourceDirectory kDirectory = {platform::kResourceMagic, platform::kResourceVersion, "
        << sorted.size() << ", " << total << ", " << (sorted.empty() ? "nullptr" : "kEntries") << ", kData};\n\n"
        << "} // namespace\n\n"
           "extern \"C\" __attribute__((visibility(\"default\"))) const platform::ResourceDirectory* "
           "StitchoraResourceDirectory() {\n    return &kDirectory;\n}\n";
    return out.str();
}

} // namespace platform
