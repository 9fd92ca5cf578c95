/*
 * Checks that settings installed with InstallDesignAppSettings answer only while the returned
 * object lives, and that the earlier ones then answer again.
 */
#include "design/DesignAppSettings.h"
#include "palette/SymbolSet.h"
#include "platform/testing/HookTable.h"

#include <gtest/gtest.h>

namespace {

// The paint mode tells which settings answer: the built-in ones give 0, the fakes 1 and 2.
class CFakeSettings : public IDesignAppSettings {
public:
    explicit CFakeSettings(int mode) : m_mode(mode) {}
    int GetBeadPaintMode() const override { return m_mode; }
    void GetDefaultSymbolSet(CSymbolSet& set) const override { set = CSymbolSet(); }
    int FindNearestBeadSize(float, float) const override { return -1; }

private:
    int m_mode;
};

TEST(DesignAppSettings, TheInstalledSettingsAreRestoredAfterTheirScope) {
    EXPECT_EQ(GetDesignAppSettings().GetBeadPaintMode(), 0); // the built-in answers
    const CFakeSettings fakes[2] = {CFakeSettings(1), CFakeSettings(2)};
    platform::testing::ExpectScopedInstalls({
        {"application settings",
         [&](int fake) { return platform::testing::AsSet(InstallDesignAppSettings(&fakes[fake])); },
         [] { return static_cast<intptr_t>(GetDesignAppSettings().GetBeadPaintMode()); }},
    });
    {
        // Installing none gives the built-in answers for the scope.
        const auto one = InstallDesignAppSettings(&fakes[0]);
        // Declared after `one`, so it is released first and the two installations unwind in
        // reverse order.
        const auto none = InstallDesignAppSettings(nullptr);
        EXPECT_EQ(GetDesignAppSettings().GetBeadPaintMode(), 0);
    }
}

} // namespace
