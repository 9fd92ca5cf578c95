/*
 * Sends palettes to a listener opened in the same process and checks what arrives, what the sender
 * reports back and how often it waits. Both sides meet through ClassName, so the listener has to
 * be open before SendToWindow is called. The waiting is passed in as a function, which lets the
 * tests count or record the pauses without sleeping.
 */
#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "palette/tests/PaletteTestSupport.h"
#include "platform/Link.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using palette_test::ImageOf;
using palette_test::MakeColor;

// A class name of this test process alone, so parallel test runs never meet.
CString ClassName() {
    return "Stitchora palette transfer test " + std::to_string(getpid());
}

// The handler keeps a pointer to this object, so a Listener must stay where it was built while its
// endpoint is open.
struct Listener {
    explicit Listener(LRESULT answer) {
        m_open = m_endpoint.Open(ClassName(), [this, answer](DWORD sender, const COPYDATASTRUCT& data) -> LRESULT {
            m_sender = sender;
            m_code = data.dwData;
            const BYTE* bytes = static_cast<const BYTE*>(data.lpData);
            // Copied, so that the test can compare the bytes after the handler has returned.
            m_bytes.assign(bytes, bytes + data.cbData);
            ++m_calls;
            return answer;
        });
    }

    platform::Link::Endpoint m_endpoint;
    bool m_open = false;
    int m_calls = 0;
    DWORD m_sender = 0;
    ULONG_PTR m_code = 0;
    std::vector<BYTE> m_bytes;
};

CColorSet TwoColors() {
    CColorSet set;
    set.AddColor(MakeColor(1, 2, 3, "A"));
    set.AddColor(MakeColor(200, 100, 0, "B"));
    set.m_colors[1].m_paletteName = "Toho";
    return set;
}

TEST(ColorSetTransfer, ListenerGetsTheCodeAndTheImage) {
    // Any answer but 0 counts as accepted, a negative one too.
    struct Case {
        LRESULT answer;
        bool result;
    } cases[] = {{1, true}, {-5, true}, {0, false}};
    for (const Case& c : cases) {
        Listener listener(c.answer);
        ASSERT_TRUE(listener.m_open);
        const CColorSet set = TwoColors();
        int waits = 0;
        EXPECT_EQ(set.SendToWindow(ClassName(), 101, [&](std::chrono::milliseconds) { ++waits; }), c.result);
        // A refusal is final: with a listener present there is one call and no wait, even for the
        // answer 0.
        EXPECT_EQ(waits, 0);
        EXPECT_EQ(listener.m_calls, 1);
        EXPECT_EQ(listener.m_code, 101u);
        EXPECT_EQ(listener.m_bytes, ImageOf(set));
        EXPECT_EQ(listener.m_sender, static_cast<DWORD>(getpid())); // in place of the sender's window
    }
}

TEST(ColorSetTransfer, NoListenerGivesUpAfterTenAttempts) {
    std::vector<std::chrono::milliseconds> waits;
    EXPECT_FALSE(TwoColors().SendToWindow(ClassName(), 101, [&](std::chrono::milliseconds w) { waits.push_back(w); }));
    // A wait follows every failed attempt, the last one included: ten of 50 ms, half a second in
    // real use.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(10, 50ms));
}

TEST(ColorSetTransfer, EmptyPaletteSendsNothing) {
    // The listener is open, so the failure below comes from the empty palette and not from a
    // missing receiver.
    Listener listener(1);
    ASSERT_TRUE(listener.m_open);
    int waits = 0;
    EXPECT_FALSE(CColorSet().SendToWindow(ClassName(), 101, [&](std::chrono::milliseconds) { ++waits; }));
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(listener.m_calls, 0);
}

} // namespace
