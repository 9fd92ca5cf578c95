/*
 * Checks the reading of option strings, the "key=value key={...}" texts that the PDF calls take.
 * Parse splits a string against the list of keys a call knows and reports an error number and
 * text; Raw and the typed getters then read single keys from the parsed list. The tests follow
 * that order, first the splitting, then the typed reads, and last the way from EscapePdfString
 * through Parse and back.
 */
#include "platform/pdf/PdfOptions.h"

#include <gtest/gtest.h>

namespace platform::pdf {
namespace {

// One string with its outcome: values counts when ok is true, errNum when it is false.
struct ParseCase {
    const char* text;
    bool ok;
    int errNum;
    // Raw text, so braces and backslashes are still there, and a key without a value reads "true".
    std::map<std::string, std::string> values;
};

TEST(PdfOptionList, ParsesTheListsTheCallersWrite) {
    // A key outside this list is refused as unknown even where the string is well formed.
    const std::vector<std::string_view> known = {"font",        "fontsize", "fillcolor", "charref",  "masterpassword",
                                                 "permissions", "stroke",   "header",    "position", "url"};
    const ParseCase cases[] = {
        {"", true, 0, {}},
        {"font=3 fontsize=12", true, 0, {{"font", "3"}, {"fontsize", "12"}}},
        {"  font = 3   ", true, 0, {{"font", "3"}}},
        {"fillcolor={rgb 0.5 0.3 1.0}", true, 0, {{"fillcolor", "{rgb 0.5 0.3 1.0}"}}},
        {"charref font=1", true, 0, {{"charref", "true"}, {"font", "1"}}},
        {"charref", true, 0, {{"charref", "true"}}},
        {"font 4 header {1}", true, 0, {{"font", "4"}, {"header", "{1}"}}},
        {"header=1 stroke={{line=other}}", true, 0, {{"header", "1"}, {"stroke", "{{line=other}}"}}},
        {"masterpassword={a b\\}c} permissions={noprint nocopy }",
         true,
         0,
         {{"masterpassword", "{a b\\}c}"}, {"permissions", "{noprint nocopy }"}}},
        {"position={left center}", true, 0, {{"position", "{left center}"}}},
        {"url={http://x.example/a?b=c}", true, 0, {{"url", "{http://x.example/a?b=c}"}}},
        {"font=1 bogus=2", false, kErrOptionUnknown, {}},
        {"fillcolor={rgb 1 0 0", false, kErrOptionSyntax, {}},
        {"font=", false, kErrOptionSyntax, {}},
        {"=3", false, kErrOptionSyntax, {}},
        {"font bogus", true, 0, {{"font", "bogus"}}},
        {"}", false, kErrOptionSyntax, {}},
        {"masterpassword={\\}", false, kErrOptionSyntax, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PdfOptionList list;
        int errNum = 0;
        std::string errText;
        EXPECT_EQ(list.Parse(c.text, known, errNum, errText), c.ok);
        if (c.ok) {
            // Every key the call takes, read as the calls read them.
            std::map<std::string, std::string> values;
            // Asks for all known keys rather than the expected ones, so a value that should not be
            // there shows up too.
            for (std::string_view key : known) {
                if (const std::optional<std::string> raw = list.Raw(key)) {
                    values[std::string(key)] = *raw;
                }
            }
            EXPECT_EQ(values, c.values);
        } else {
            EXPECT_EQ(errNum, c.errNum);
            EXPECT_FALSE(errText.empty());
        }
    }
}

TEST(PdfOptionList, TypedReads) {
    PdfOptionList list;
    int errNum = 0;
    std::string err;
    ASSERT_TRUE(list.Parse("a=12 b=x c={rgb 0.5 0.25 1} d={gray 0.93} e=120% f={p\\{q\\\\} g=true h={rgb 2 0 0}",
                           {"a", "b", "c", "d", "e", "f", "g", "h"}, errNum, err));
    int i = 0;
    EXPECT_TRUE(list.GetInt("a", i, err));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(list.GetInt("b", i, err));
    PdfColor color;
    EXPECT_TRUE(list.GetColor("c", color, err));
    EXPECT_EQ(color, (PdfColor{0.5, 0.25, 1}));
    EXPECT_TRUE(list.GetColor("d", color, err));
    // A single gray value fills all three channels.
    EXPECT_EQ(color, (PdfColor{0.93, 0.93, 0.93}));
    // Channels run from 0 to 1, so the 2 is refused; the bare 12 of the next check is no colour at
    // all.
    EXPECT_FALSE(list.GetColor("h", color, err));
    EXPECT_FALSE(list.GetColor("a", color, err));
    double v = 0;
    bool percent = false;
    EXPECT_TRUE(list.GetPercent("e", v, percent, err));
    EXPECT_TRUE(percent);
    // A percentage comes back as a fraction, 120% as 1.2, and the flag tells it from a plain
    // number.
    EXPECT_DOUBLE_EQ(v, 1.2);
    std::string s;
    EXPECT_TRUE(list.GetString("f", s, err));
    EXPECT_EQ(s, "p{q\\");
    bool b = false;
    EXPECT_TRUE(list.GetBool("g", b, err));
    EXPECT_TRUE(b);
    // A key that is absent leaves the value as it was.
    i = 7;
    // Absence counts as success, so a caller can set its default first and then read.
    EXPECT_TRUE(list.GetInt("zz", i, err));
    EXPECT_EQ(i, 7);
}

TEST(PdfOptionList, EscapedStringsComeBackAsWritten) {
    // The last text ends in a backslash, which would escape the closing brace if it were not
    // doubled.
    for (const std::string text : {"plain", "with blank", "}{", "back\\slash", "a}b c{d\\"}) {
        PdfOptionList list;
        int errNum = 0;
        std::string err, out;
        ASSERT_TRUE(list.Parse("masterpassword={" + EscapePdfString(text) + "}", {"masterpassword"}, errNum, err))
            << text;
        list.GetString("masterpassword", out, err);
        EXPECT_EQ(out, text);
    }
}

} // namespace
} // namespace platform::pdf
