/*
 * Copies the text byte by byte and replaces the four markup characters on the way.
 */
#include "platform/XmlText.h"

namespace platform {

std::string XmlEscape(const std::string& text) {
    std::string out;
    // Enough when nothing is escaped; entities make the string grow further.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace platform
