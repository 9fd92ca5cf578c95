/*
 * Builds bead palettes from a tab-separated list and saves them as binary palette files.
 * WriteDelicaPalettes has ReadDelicaList parse the same list afresh for each palette name, then
 * writes the result to the folder. Reading stops at the first malformed line, and the reason
 * travels back through `error`.
 */
#include "programs/content/ContentPalettes.h"

#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/Files.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline yields no field after a final tab, so the empty one is added here. "A\tB\t" thus
    // gives three fields, and ReadDelicaList sees a bead without a colour, not a malformed line.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// Gathers six hex digits of either case into one number, then cuts it into bytes: "#1a2b3c" gives
// 0x1a, 0x2b and 0x3c. `colour` is set only once all the digits have been read.
bool ReadHexColour(const std::string& text, CRgbColor& colour) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                        : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    colour.Set(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
    return true;
}

} // namespace

bool ReadDelicaList(const CString& listPath, const CString& name, CColorSet& palette, CString& error) {
    std::ifstream in(platform::ToOsPath(listPath), std::ios::binary);
    if (!in) {
        error = "cannot read " + listPath;
        return false;
    }
    // From here on a failure leaves the palette cleared or partly filled; if the list cannot be
    // opened, it keeps its old content.
    palette.Clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts the head line and blank lines too, so the number in an error matches the line in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty())
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != 3 || fields[0].empty()) {
            error = FormatString("%s: line %d is not code, name and colour", listPath.c_str(), number);
            return false;
        }
        if (fields[2].empty())
            continue; // no picture of the bead, so no colour to show
        CRgbColor colour;
        if (!ReadHexColour(fields[2], colour)) {
            error = FormatString("%s: line %d: bad colour \"%s\"", listPath.c_str(), number, fields[2].c_str());
            return false;
        }
        // The bead's number comes from the palette's count, not the line number, so beads left out
        // for want of a colour use up no number.
        CPaletteColor bead(colour, fields[0], 0, palette.GetColorCount() + 1);
        bead.m_nick = fields[1]; // the list's names are ASCII
        bead.m_beadShape = kDelicaShapeByte;
        bead.m_paletteName = name;
        bead.m_kind = 0;
        palette.AddColor(bead);
    }
    // A list with just a head line, or with no coloured bead, counts as a failure, so no empty
    // palette gets written.
    if (palette.GetColorCount() == 0) {
        error = listPath + ": no bead with a colour";
        return false;
    }
    return true;
}

bool WriteDelicaPalettes(const CString& listPath, const CString& folder, CString& error) {
    if (!platform::CreateFolders(folder)) {
        error = "cannot create " + folder;
        return false;
    }
    // The two palettes differ only in the name they carry and their file name. If the second one
    // fails, the first file stays in the folder.
    for (const char* name : {"Delica", "Miyuki Delica 11"}) {
        CColorSet palette;
        if (!ReadDelicaList(listPath, name, palette, error))
            return false;
        const CString path = folder + "/" + name + ".bpl";
        if (!palette.CreateBinaryFile(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
