/*
 * Checks that a fault reported for a drawn text quotes a long text cut short without splitting a
 * UTF-8 letter. The test gives one mark to a fresh CDrawnMarks and looks at the single message
 * that Add returns, which a helper walks letter by letter.
 */
#include "platform/dc/DrawingFaults.h"

#include <gtest/gtest.h>

namespace {

// Whether every letter of the text is whole UTF-8.
bool WholeUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the letter's length: 0xD0, which opens many Cyrillic
        // letters, is 0x6 after a shift by 5, so 2. A stray continuation byte such as 0x90 fits no
        // case and gives 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

// A long Russian text that starts left of its cell is quoted shortened, in whole letters, whichever letter the cut
// falls on.
TEST(DrawingFaults, ALongTextIsQuotedInWholeLetters) {
    // The one-byte x moves every two-byte letter by one, so a cut at a fixed byte inside a word
    // falls between letters in one text and within a letter in the other.
    for (const std::string& text : {std::string("Создайте новый дизайн по команде меню 'Файл\\Новый' или"),
                                    std::string("xСоздайте новый дизайн по команде меню 'Файл\\Новый' или")}) {
        platform::CDrawnMarks marks;
        platform::DrawnMark mark;
        mark.utf8 = text;
        // Ink from -129 against a cell from 0 is the overrun the message must name. The ink also
        // passes the right edge, 519 against 390, yet one fault is expected in all.
        mark.ink = CRect(-129, 244, 519, 267);
        mark.cell = CRect(0, 241, 390, 503);
        mark.shown = CRect(0, 244, 390, 267);
        const std::vector<std::string> faults = marks.Add(mark);
        ASSERT_EQ(faults.size(), 1u) << text;
        EXPECT_NE(faults[0].find("starts left of its cell"), std::string::npos) << faults[0];
        EXPECT_TRUE(WholeUtf8(faults[0])) << faults[0];
        EXPECT_EQ(faults[0].find(text), std::string::npos) << "the whole text: " << faults[0];
    }
}
