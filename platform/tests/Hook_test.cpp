/*
 * Tests hooks, replaceable values whose guards put the previous value back when they end. The
 * first tests follow guards that are nested, moved, ended early or gathered in a set. The last one
 * covers the platform's own hooks: it installs fakes through their Install functions and reads the
 * current value through the same getters that programs use.
 */
#include "platform/Clipboard.h"
#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/imagekit/Limits.h"
#include "platform/testing/HookTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using platform::testing::AsSet;

namespace {

TEST(Hook, AGuardPutsThePreviousValueBack) {
    Hook<int> hook(7);
    {
        const ScopedHook<int> outer(hook, 1);
        EXPECT_EQ(hook.Get(), 1);
        {
            ScopedHook<int> inner(hook, 2);
            EXPECT_EQ(hook.Get(), 2);
            // A moved guard restores once, when its new owner goes.
            ScopedHook<int> moved(std::move(inner));
            EXPECT_EQ(hook.Get(), 2);
        }
        // Locals end in reverse order: moved goes first and puts back 1, then the emptied inner
        // has nothing left to restore.
        EXPECT_EQ(hook.Get(), 1);
    }
    EXPECT_EQ(hook.Get(), 7);

    ScopedHook<int> early(hook, 3);
    early.Restore();
    EXPECT_EQ(hook.Get(), 7);
}

TEST(Hook, ASetEndsItsGuardsInReverseOrder) {
    Hook<std::string> hook("program");
    Hook<int> other(0);
    {
        HookSet set;
        set.Add(ScopedHook<std::string>(hook, "first")).Add(ScopedHook<int>(other, 5));
        // This guard saved "first", and the one before it on the same hook saved "program". Ended
        // in reverse, they lead back to "program"; ended in the order they were added, they would
        // leave "first" behind.
        set.Add(ScopedHook<std::string>(hook, "second"));
        HookSet taken(std::move(set));
        EXPECT_EQ(hook.Get(), "second");
        EXPECT_EQ(other.Get(), 5);
        EXPECT_TRUE(set.IsEmpty());
    }
    EXPECT_EQ(hook.Get(), "program");
    EXPECT_EQ(other.Get(), 0);
}

TEST(Hook, ALockedHookHandsOutCopies) {
    // The copy that Get hands out holds its own reference, so the value stays alive for the reader
    // even if the guard ends meanwhile.
    Hook<std::shared_ptr<int>, std::mutex> hook;
    EXPECT_EQ(hook.Get(), nullptr);
    {
        const auto installed = ScopedHook<std::shared_ptr<int>, std::mutex>(hook, std::make_shared<int>(4));
        EXPECT_EQ(*hook.Get(), 4);
    }
    EXPECT_EQ(hook.Get(), nullptr);
}

int FakeMetric0(int) {
    return 1000;
}

int FakeMetric1(int) {
    return 2000;
}

// Only the object's address matters to the test, so the calls do nothing and report failure.
class CFakeClipboard : public IClipboard {
public:
    bool SetText(const CString&) override { return false; }
    bool GetText(CString&) override { return false; }
    bool SetPicture(std::span<const BYTE>) override { return false; }
    bool GetPicture(std::vector<BYTE>&) override { return false; }
    bool HasText() override { return false; }
    bool HasPicture() override { return false; }
};

class CFakeBoxes : public IMessageBoxHandler {
public:
    int Show(wxWindow*, const CString&, const CString&, UINT) override { return IDOK; }
    void Beep(UINT) override {}
};

// Turns a pointer into a number, so that the readers in the table below share one result type and
// two fakes differ by their address.
template <class T> intptr_t Address(const T* p) {
    return reinterpret_cast<intptr_t>(p);
}

TEST(Hook, EveryPlatformHookIsRestoredAfterItsScope) {
    CFakeClipboard clipboards[2];
    CFakeBoxes boxes[2];
    std::shared_ptr<const CResourceLibrary> libraries[2];
    for (auto& library : libraries) {
        library = CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/../tests/libTestRes.so");
        ASSERT_TRUE(library);
    }

    // Each row has a name, an installer that takes fake 0 or 1 and returns its guard as a set, and
    // a reader of the current value. The two fakes must read differently, as 1000 and 2000 do for
    // the metrics, or one left in place of the other would go unnoticed.
    platform::testing::ExpectScopedInstalls({
        {"clipboard", [&](int fake) { return AsSet(InstallClipboard(&clipboards[fake])); },
         [] { return Address(&Clipboard()); }},
        {"message box", [&](int fake) { return AsSet(InstallMessageBoxHandler(&boxes[fake])); },
         [] { return Address(GetMessageBoxHandler()); }},
        {"resource library", [&](int fake) { return AsSet(InstallResourceLibrary(libraries[fake])); },
         [] { return Address(GetResourceLibrary()); }},
        {"system metrics",
         [](int fake) { return AsSet(InstallSystemMetricsProvider(fake == 0 ? &FakeMetric0 : &FakeMetric1)); },
         [] { return static_cast<intptr_t>(GetSystemMetrics(SM_CXSCREEN)); }},
        {"picture limits",
         [](int fake) {
             return AsSet(InstallLimits({100 + fake, 1000}));
         },
         [] { return static_cast<intptr_t>(Limits::Current().maxSide); }},
    });
}

} // namespace
