/*
 * Checks which button a message box reports when it is closed without one, which buttons each type
 * has, and how MessageBox calls reach the installed handler. A CMessageBoxRecorder becomes the
 * handler for its lifetime, answers from a script and keeps what it was shown; with no handler the
 * text goes to standard error.
 */
#include "platform/testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using namespace platform;

// A box with a Cancel button gives IDCANCEL, Yes/No gives IDNO, and a lone OK gives IDOK. Icon,
// modality and default button flags must not change that.
TEST(MessageBox, ClosedWithoutAButton) {
    struct Case {
        UINT flags;
        int result;
    } cases[] = {
        {MB_OK, IDOK},           {MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, IDOK},
        {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNO, IDNO},        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, IDNO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClosedMessageBoxResult(c.flags), c.result) << c.flags;
}

TEST(MessageBox, ButtonsOfEachType) {
    struct Case {
        UINT flags;
        std::vector<int> buttons;
    } cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL | MB_ICONASTERISK, {IDOK, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}},
    };
    for (const auto& c : cases) {
        // Tries all four ids on every type, so a button that should be missing is checked as well
        // as one that should be there.
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            const bool expected = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
            EXPECT_EQ(IsMessageBoxButton(c.flags, id), expected) << c.flags << " " << id;
        }
    }
}

TEST(MessageBox, TheRecorderAnswersFromItsScriptThenAsClosed) {
    CMessageBoxRecorder recorder;
    recorder.Answer(IDYES);
    recorder.Answer(IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "first", "Caption", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBox(nullptr, "second", "Caption", MB_OKCANCEL), IDCANCEL);
    // The two scripted answers are used up, so the third box gets the result of a closed Yes/No
    // box. That answer is recorded like the scripted ones.
    EXPECT_EQ(MessageBox(nullptr, "third", "Caption", MB_YESNO), IDNO);
    EXPECT_TRUE(MessageBeep(MB_ICONHAND));

    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].text, "first");
    EXPECT_EQ(recorder.Boxes()[0].caption, "Caption");
    EXPECT_EQ(recorder.Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(recorder.Boxes()[2].result, IDNO);
    EXPECT_EQ(recorder.Beeps(), std::vector<UINT>{MB_ICONHAND});
}

TEST(MessageBox, RecordersNestAndRestoreTheHandler) {
    CMessageBoxRecorder outer;
    {
        CMessageBoxRecorder inner;
        MessageBox(nullptr, "inner", "", MB_OK);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    // The outer recorder is the handler again once the inner one is gone. Its single box shows
    // that the inner box was not passed on to it.
    MessageBox(nullptr, "outer", "", MB_OK);
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, "outer");
}

TEST(MessageBox, WithoutAHandlerTheBoxCountsAsClosed) {
    // A recorder left installed by another test would swallow the output, so the test stops here
    // if there is one.
    ASSERT_EQ(GetMessageBoxHandler(), nullptr);
    ::testing::internal::CaptureStderr();
    // The five single-byte letters must come out as UTF-8, after the caption and a colon.
    EXPECT_EQ(MessageBox(nullptr, "\xD2\xE5\xEA\xF1\xF2", "Stitchora", MB_YESNO), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Stitchora: Текст\n");
}
