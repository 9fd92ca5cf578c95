/*
 * Checks writing and reading clipboard text on an in-memory clipboard, including the cases where
 * nothing can be read or written.
 */
#include "foundation/ClipboardText.h"

#include "platform/testing/MemoryClipboard.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardText, Cp1251RoundTrip) {
    platform::CMemoryClipboard clipboard;
    const CString texts[] = {platform::Utf8ToCp1251("Ранее произошла ошибка\n/home/u/Дизайн.wvd"), "", "plain"};
    for (const CString& text : texts) {
        ASSERT_TRUE(SetClipboardText(text));
        // The old content shows that reading an empty text counts as success and clears the
        // target.
        CString back = "stale";
        ASSERT_TRUE(GetClipboardText(back));
        EXPECT_EQ(back, text);
    }
}

TEST(ClipboardText, NothingToReadOrWrite) {
    platform::CMemoryClipboard clipboard;
    CString text = "untouched";
    EXPECT_FALSE(GetClipboardText(text)); // empty clipboard

    const BYTE rgb[3] = {1, 2, 3};
    ASSERT_TRUE(clipboard.SetPicture(platform::MakePackedDib(1, 1, rgb)));
    // Failed reads must leave the caller's text alone, which the comparison after this one checks
    // for both failures so far.
    EXPECT_FALSE(GetClipboardText(text)); // a picture only
    EXPECT_EQ(text, "untouched");

    // A busy clipboard refuses both directions; the picture set above then shows that the refused
    // write did not empty it first.
    clipboard.SetBusy(true);
    EXPECT_FALSE(SetClipboardText("x"));
    EXPECT_FALSE(GetClipboardText(text));
    clipboard.SetBusy(false);
    EXPECT_TRUE(clipboard.HasPicture()); // a refused text left the picture there
}

} // namespace
