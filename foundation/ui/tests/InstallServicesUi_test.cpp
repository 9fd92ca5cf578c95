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
    // Xvfb is started with a keyboard description; its first layout is never a list.
    const CKeyboardLayoutKey key;
    EXPECT_EQ(key.GetFirstLayout().find(','), CString::npos);
}

} // namespace
