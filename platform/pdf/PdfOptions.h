#pragma once
// PDFlib-style option lists: "key=value" (or "key value") pairs separated by blanks, a value being a word or a
// list in curly brackets, which may nest; a key standing alone, or followed by another key, means true. Inside brackets
// \{ \} and \\ stand for the characters themselves, so a password or address may hold blanks and brackets. Each call
// knows its keys; any other key, a value of the wrong kind or an unbalanced bracket is an error, never a crash.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

// Error numbers of the option lists; the library's own failures carry libharu's status instead.
enum : int {
    kErrOptionSyntax = 1100,  // brackets, "=" without a value
    kErrOptionUnknown = 1101, // a key the call does not take
    kErrOptionValue = 1102,   // a value of the wrong kind or out of range
    kErrBadHandle = 1103,     // a font, image, text flow, table or action that does not exist
    kErrNoPage = 1104,        // a page operation with no current page
    kErrBadCall = 1105,       // a call out of order (no document, page left open)
    kErrFileWrite = 1106,     // the finished document could not be written to its file; errno tells why
    kErrTableTooHigh = 3424,  // a row, with the header, is higher than the table's box
    kErrTableTooWide = 3425,  // the columns are wider than the table's box
};

struct PdfColor {
    double r = 0, g = 0, b = 0;
    bool operator==(const PdfColor&) const = default;
};

// One parsed list. Values keep their raw text (a list's inner text with its escapes).
class PdfOptionList {
public:
    // False with the error's number and text when the list cannot be read or holds a key outside `known`.
    bool Parse(std::string_view text, const std::vector<std::string_view>& known, int& errNum, std::string& errText);

    bool Has(std::string_view key) const { return m_values.count(std::string(key)) != 0; }
    std::optional<std::string> Raw(std::string_view key) const;

    // Typed reads; false (with an error text) when the key is there but the value does not read.
    bool GetNumber(std::string_view key, double& value, std::string& errText) const;
    bool GetInt(std::string_view key, int& value, std::string& errText) const;
    bool GetBool(std::string_view key, bool& value, std::string& errText) const;
    // "120%" -> 1.2 in `value` with `percent` set; a plain number as it stands.
    bool GetPercent(std::string_view key, double& value, bool& percent, std::string& errText) const;
    // A string: the bracket's content with the escapes resolved, or the word.
    bool GetString(std::string_view key, std::string& value, std::string& errText) const;
    // {rgb r g b} or {gray g}, components 0..1.
    bool GetColor(std::string_view key, PdfColor& value, std::string& errText) const;
    // A list's items: words or bracketed sub-lists (raw).
    bool GetList(std::string_view key, std::vector<std::string>& items, std::string& errText) const;

private:
    std::map<std::string, std::string> m_values;
};

// Splits a list's raw text into its items (words and bracketed sub-lists without their outer brackets).
bool SplitPdfList(std::string_view text, std::vector<std::string>& items);
// The escapes of a bracketed string resolved.
std::string UnescapePdfString(std::string_view raw);
// A string made safe to stand inside brackets of an option list.
std::string EscapePdfString(std::string_view text);
bool ParsePdfColor(std::string_view raw, PdfColor& color);

} // namespace platform::pdf
