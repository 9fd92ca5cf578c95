#include "foundation/ui/InstallServicesUi.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardLayouts, FirstTwoOfTheList) {
    const struct {
        const char* list;
        const char* first;
        const char* second;
    } cases[] = {{"us,ru", "us", "ru"}, {"ru", "ru", ""}, {"de,us,ru", "de", "us"}, {"", "", ""}, {",ru", "", "ru"}};
    for (const auto& c : cases) {
        const auto [first, second] = SplitKeyboardLayouts(c.list);
        EXPECT_EQ(first, c.first) << c.list;
        EXPECT_EQ(second, c.second) << c.list;
    }
}

TEST(KeyboardLayouts, TheServersLayoutsAreRead) {
    // Every X server the tests run on, Xvfb included, names its keyboard's layouts ("us" when not told);
    // the first of them is one name, not the list.
    const CKeyboardLayoutKey key;
    const CString first = key.GetFirstLayout();
    ASSERT_FALSE(first.empty()) << "no layout was read from the display";
    EXPECT_EQ(first.find(','), CString::npos) << first;
    EXPECT_EQ(first.find('\0'), CString::npos) << "one field of the rules, not the rest";
}

} // namespace
