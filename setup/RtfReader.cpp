#include "platform/CodePage.h"
#include "setup/SetupTexts.h"

#include <cctype>
#include <cstdlib>

namespace {

// The bottom state counts too, so 255 groups can be open at once and one more opening brace ends
// the reading.
constexpr size_t kMaxDepth = 256;

// Copied when a group opens and dropped when it closes, which is how formatting ends with its
// group. No control word sets skip back to false; only the closing brace ends it, by uncovering
// the outer state.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool skip = false; // inside a destination that is not text
    int unicodeSkip = 1;
};

// A match silences the whole group, nested groups included, since they inherit skip. As "field" is
// listed, a field gives no text, neither its instruction nor its result.
bool IsDestination(const std::string& word) {
    static const char* const kDestinations[] = {
        "fonttbl",      "colortbl",          "stylesheet", "info",      "pict",      "header",
        "footer",       "headerl",           "headerr",    "footerl",   "footerr",   "object",
        "listtable",    "listoverridetable", "rsidtbl",    "generator", "themedata", "colorschememapping",
        "latentstyles", "datastore",         "xmlnstbl",   "filetbl",   "revtbl",    "field",
        "fldinst"};
    for (const char* name : kDestinations) {
        if (word == name)
            return true;
    }
    return false;
}

// Holds only a view of the input, which must outlive it, and keeps its position, so one object
// serves one Read.
class Reader {
public:
    explicit Reader(std::span<const BYTE> rtf) : m_in(rtf) {}

    std::vector<RtfRun> Read() {
        std::vector<GroupState> stack{GroupState{}};
        int pendingSkip = 0; // characters still to drop after \uN
        while (m_pos < m_in.size()) {
            const char c = static_cast<char>(m_in[m_pos++]);
            GroupState& state = stack.back();
            if (c == '{') {
                if (stack.size() >= kMaxDepth)
                    break;
                // The push may move the vector's elements and leave state dangling, so state must
                // not be used again in this pass.
                stack.push_back(state);
                pendingSkip = 0;
            } else if (c == '}') {
                if (stack.size() == 1)
                    break;
                stack.pop_back();
                pendingSkip = 0;
            } else if (c == '\\') {
                ControlWord(stack, pendingSkip);
            } else if (c == '\r' || c == '\n') {
                // Raw line ends are layout of the source: they give no text and do not use up the
                // skip count.
                continue;
            } else if (pendingSkip > 0) {
                --pendingSkip;
            } else if (!state.skip) {
                // cp1251 has one byte to a character, so each byte can be converted alone. A code
                // page named in the document is not looked at.
                Emit(state, platform::Cp1251ToUtf8(std::string(1, c)));
            }
        }
        return m_runs;
    }

private:
    void ControlWord(std::vector<GroupState>& stack, int& pendingSkip) {
        GroupState& state = stack.back();
        if (m_pos >= m_in.size())
            return;
        const char c = static_cast<char>(m_in[m_pos]);
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            if (c == '\'') {
                if (m_pos + 2 > m_in.size()) {
                    m_pos = m_in.size();
                    return;
                }
                const std::string hex(reinterpret_cast<const char*>(&m_in[m_pos]), 2);
                m_pos += 2;
                char* end = nullptr;
                const long byte = std::strtol(hex.c_str(), &end, 16);
                if (end != hex.c_str() + 2)
                    return;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    return;
                }
                if (!state.skip)
                    Emit(state, platform::Cp1251ToUtf8(std::string(1, static_cast<char>(byte))));
            } else if (c == '*') {
                // The mark comes before the destination's name, so the group is silenced whatever
                // word follows, listed or not.
                state.skip = true;
            } else if (c == '\\' || c == '{' || c == '}') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (!state.skip)
                    Emit(state, std::string(1, c));
            } else if (c == '~') {
                if (!state.skip)
                    Emit(state, " ");
            }
            return;
        }
        std::string word;
        while (m_pos < m_in.size() && std::isalpha(m_in[m_pos]) && word.size() < 32)
            word += static_cast<char>(m_in[m_pos++]);
        bool hasParameter = false;
        long parameter = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && std::isdigit(m_in[m_pos]) && digits < 10) {
            parameter = parameter * 10 + (m_in[m_pos++] - '0');
            hasParameter = true;
            ++digits;
        }
        if (negative)
            parameter = -parameter;
        // One blank ends the control word and belongs to it; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;

        if (IsDestination(word)) {
            state.skip = true;
        } else if (word == "par" || word == "line") {
            Text(state, "\n", pendingSkip);
        } else if (word == "tab") {
            Text(state, "\t", pendingSkip);
        } else if (word == "b") {
            // Bare \b and \b1 switch bold on, \b0 switches it off; italic works alike.
            state.bold = !hasParameter || parameter != 0;
        } else if (word == "i") {
            state.italic = !hasParameter || parameter != 0;
        } else if (word == "plain") {
            state.bold = state.italic = false;
        } else if (word == "uc" && hasParameter && parameter >= 0 && parameter < 10) {
            state.unicodeSkip = static_cast<int>(parameter);
        } else if (word == "u" && hasParameter) {
            // RTF writes this number as signed 16-bit, so codes from 32768 up arrive negative:
            // -4096 + 65536 = 61440.
            const long code = parameter < 0 ? parameter + 65536 : parameter;
            if (!state.skip && code >= 0 && code <= 0x10FFFF) {
                std::string utf8;
                platform::AppendUtf8Char(utf8, static_cast<char32_t>(code));
                Emit(state, utf8);
            }
            pendingSkip = state.unicodeSkip;
        }
    }

    void Text(const GroupState& state, const char* text, int& pendingSkip) {
        // A break ends the fallback early, so text after it is not swallowed by a count left over
        // from before.
        pendingSkip = 0;
        if (!state.skip)
            Emit(state, text);
    }

    void Emit(const GroupState& state, const std::string& text) {
        // A new run starts only when the look changes, so neighbouring groups of the same look
        // join into one run.
        if (m_runs.empty() || m_runs.back().bold != state.bold || m_runs.back().italic != state.italic)
            m_runs.push_back({std::string(), state.bold, state.italic});
        m_runs.back().text += text;
    }

    std::span<const BYTE> m_in;
    size_t m_pos = 0;
    std::vector<RtfRun> m_runs;
};

} // namespace

std::vector<RtfRun> ReadRtf(std::span<const BYTE> rtf) {
    return Reader(rtf).Read();
}
