/*
 * Reads an option list from left to right and keeps each value as raw text, converted only when a
 * getter asks for it. Parse checks each key against the list its caller passes and stores a word,
 * or a bracketed group with its brackets and escapes. The getters look the key up through Raw,
 * take off the outer brackets where their kind of value has them, and convert the rest. An absent
 * key counts as success and leaves the caller's variable alone, so defaults are set before the
 * getter is called.
 */
#include "platform/pdf/PdfOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace platform::pdf {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads a bracketed group starting at text[pos] == '{'; `group` gets it with its brackets, escapes kept.
bool ReadGroup(std::string_view text, size_t& pos, std::string& group) {
    const size_t start = pos;
    int depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        // An escaped character is stepped over with its backslash, so \{ and \} do not change the
        // depth.
        if (c == '\\' && pos + 1 < text.size()) {
            pos += 2;
            continue;
        }
        ++pos;
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0) {
            group.assign(text.substr(start, pos - start));
            return true;
        }
    }
    return false;
}

// Stops at a blank, "=" or a bracket without taking it; false when nothing stood before that.
bool ReadWord(std::string_view text, size_t& pos, std::string& word) {
    const size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != '=' && text[pos] != '{' && text[pos] != '}')
        ++pos;
    word.assign(text.substr(start, pos - start));
    return !word.empty();
}

void SkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

// Takes the text only if all of it is one finite number, so "12pt" and "nan" are refused; value is
// written on success alone.
bool ToNumber(std::string_view s, double& value) {
    if (s.empty() || s.size() > 64)
        return false;
    const std::string copy(s);
    char* end = nullptr;
    // strtod reports overflow through errno but never clears it, so an old error would refuse a
    // good number.
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno != 0 || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Takes off one pair of brackets; a plain word comes back unchanged.
std::string Inner(const std::string& raw) {
    if (raw.size() >= 2 && raw.front() == '{' && raw.back() == '}')
        return raw.substr(1, raw.size() - 2);
    return raw;
}

} // namespace

// "rgb 0 {a b}" gives rgb, 0 and "a b"; escapes stay in the items. Empty text is a valid list of
// no items. After a failure, items holds what was read before the bad spot.
bool SplitPdfList(std::string_view text, std::vector<std::string>& items) {
    items.clear();
    size_t pos = 0;
    for (;;) {
        SkipBlanks(text, pos);
        if (pos >= text.size())
            return true;
        std::string item;
        if (text[pos] == '{') {
            if (!ReadGroup(text, pos, item))
                return false;
            item = Inner(item);
        } else if (text[pos] == '}' || text[pos] == '=') {
            return false;
        } else {
            ReadWord(text, pos, item);
        }
        items.push_back(std::move(item));
    }
}

std::string UnescapePdfString(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only these three escapes are resolved; a backslash before another character stays in the
        // text.
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '{' || raw[i + 1] == '}' || raw[i + 1] == '\\'))
            ++i;
        out += raw[i];
    }
    return out;
}

std::string EscapePdfString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        // The backslash is escaped too, otherwise a text ending in one would hide the closing
        // bracket put after it.
        if (c == '{' || c == '}' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Expects the list without its outer brackets, since {gray 0.5} would split into a single item.
// gray 0.5 becomes 0.5 in all three components; color is untouched on failure.
bool ParsePdfColor(std::string_view raw, PdfColor& color) {
    std::vector<std::string> items;
    if (!SplitPdfList(raw, items) || items.empty())
        return false;
    double v[3] = {0, 0, 0};
    size_t count = 0;
    if (items[0] == "rgb")
        count = 3;
    else if (items[0] == "gray")
        count = 1;
    else
        return false;
    if (items.size() != count + 1)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ToNumber(items[i + 1], v[i]) || v[i] < 0 || v[i] > 1)
            return false;
    color = count == 3 ? PdfColor{v[0], v[1], v[2]} : PdfColor{v[0], v[0], v[0]};
    return true;
}

bool PdfOptionList::Parse(std::string_view text, const std::vector<std::string_view>& known, int& errNum,
                          std::string& errText) {
    m_values.clear();
    size_t pos = 0;
    for (;;) {
        SkipBlanks(text, pos);
        if (pos >= text.size())
            return true;
        std::string key;
        if (!ReadWord(text, pos, key)) {
            errNum = kErrOptionSyntax;
            errText = "Option list: a key was expected at offset " + std::to_string(pos);
            return false;
        }
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            errNum = kErrOptionUnknown;
            errText = "Unknown option '" + key + "'";
            return false;
        }
        // A key with no value after it keeps this.
        std::string value = "true";
        SkipBlanks(text, pos);
        if (pos < text.size() && text[pos] == '=') {
            ++pos;
            SkipBlanks(text, pos);
            const bool ok =
                pos < text.size() && (text[pos] == '{' ? ReadGroup(text, pos, value) : ReadWord(text, pos, value));
            if (!ok) {
                errNum = kErrOptionSyntax;
                errText = "Option '" + key + "' has no readable value";
                return false;
            }
        } else if (pos < text.size() && text[pos] == '{') {
            // "key {list}": the blank stands for "=".
            if (!ReadGroup(text, pos, value)) {
                errNum = kErrOptionSyntax;
                errText = "Option '" + key + "' has an unbalanced list";
                return false;
            }
        } else if (pos < text.size() && text[pos] != '}') {
            // "key value" unless the next word is itself a key (a key alone means true).
            size_t peek = pos;
            std::string word;
            ReadWord(text, peek, word);
            if (!word.empty() && std::find(known.begin(), known.end(), word) == known.end()) {
                value = word;
                pos = peek;
            }
        }
        // A repeated key keeps its last value.
        m_values[key] = std::move(value);
    }
}

std::optional<std::string> PdfOptionList::Raw(std::string_view key) const {
    auto it = m_values.find(std::string(key));
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool PdfOptionList::GetNumber(std::string_view key, double& value, std::string& errText) const {
    auto raw = Raw(key);
    if (!raw)
        return true;
    if (!ToNumber(*raw, value)) {
        errText = "Option '" + std::string(key) + "' needs a number";
        return false;
    }
    return true;
}

bool PdfOptionList::GetInt(std::string_view key, int& value, std::string& errText) const {
    // Starting from the caller's value lets an absent key pass through the checks below and come
    // back unchanged.
    double v = value;
    if (!GetNumber(key, v, errText))
        return false;
    // The range is checked before the cast, because converting a double outside int's range is
    // undefined. 12.0 passes, 12.5 does not.
    if (v != std::floor(v) || v < -2147483647.0 || v > 2147483647.0) {
        errText = "Option '" + std::string(key) + "' needs a whole number";
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool PdfOptionList::GetBool(std::string_view key, bool& value, std::string& errText) const {
    auto raw = Raw(key);
    if (!raw)
        return true;
    if (*raw == "true")
        value = true;
    else if (*raw == "false")
        value = false;
    else {
        errText = "Option '" + std::string(key) + "' needs true or false";
        return false;
    }
    return true;
}

bool PdfOptionList::GetPercent(std::string_view key, double& value, bool& percent, std::string& errText) const {
    auto raw = Raw(key);
    if (!raw)
        return true;
    std::string s = *raw;
    // Set before the number is read, so it may have changed even when the call fails. A lone "%"
    // leaves an empty text, which is refused.
    percent = !s.empty() && s.back() == '%';
    if (percent)
        s.pop_back();
    double v = 0;
    if (!ToNumber(s, v) || v < 0) {
        errText = "Option '" + std::string(key) + "' needs a number or a percentage";
        return false;
    }
    value = percent ? v / 100.0 : v;
    return true;
}

bool PdfOptionList::GetString(std::string_view key, std::string& value, std::string& errText) const {
    (void)errText;
    auto raw = Raw(key);
    if (!raw)
        return true;
    // Escapes count only inside brackets; a plain word keeps its backslashes.
    value = (!raw->empty() && raw->front() == '{') ? UnescapePdfString(Inner(*raw)) : *raw;
    return true;
}

bool PdfOptionList::GetColor(std::string_view key, PdfColor& value, std::string& errText) const {
    auto raw = Raw(key);
    if (!raw)
        return true;
    if (!ParsePdfColor(Inner(*raw), value)) {
        errText = "Option '" + std::string(key) + "' needs {rgb r g b} or {gray g} with components 0..1";
        return false;
    }
    return true;
}

bool PdfOptionList::GetList(std::string_view key, std::vector<std::string>& items, std::string& errText) const {
    auto raw = Raw(key);
    if (!raw)
        return true;
    if (!SplitPdfList(Inner(*raw), items)) {
        errText = "Option '" + std::string(key) + "' holds an unreadable list";
        return false;
    }
    return true;
}

} // namespace platform::pdf
