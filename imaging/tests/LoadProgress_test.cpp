/*
 * Checks which progress calls loading a CImage from a file makes, and in what order. A log passed
 * to the constructor writes each call down as text, and the test compares the whole list, so an
 * extra, missing or misplaced call fails.
 */
#include "foundation/MainFrameInterfaces.h"
#include "imaging/Image.h"
#include "imaging/tests/PictureFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace imaging_test;

class CProgressLog : public IProgress {
public:
    void BeginProgress(int range, const CString&) override { calls.push_back("begin " + std::to_string(range)); }
    void EndProgress() override { calls.push_back("end"); }
    void SetProgressPos(int position) override { calls.push_back("pos " + std::to_string(position)); }
    bool IsStopRequested() const override { return stop; }

    bool stop = false;
    std::vector<std::string> calls;
};

TEST(PictureLoading, TheProgressFollowsTheReadingAndAStopReadsNothing) {
    TempFolder folder;
    const PngLayout png{
        3, 2, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    ASSERT_TRUE(WriteBytes(folder / "a.png", MakePng(png)));
    // Shared by the good and the missing file: a failed load must still finish its step and close
    // the progress.
    const std::vector<std::string> oneStep = {"begin 1", "pos 1", "end"};
    struct Case {
        const char* name;
        const char* file;
        bool stop;
        bool loads;
        std::vector<std::string> calls;
    } cases[] = {
        {"a picture", "a.png", false, true, oneStep},
        {"a missing picture", "missing.png", false, false, oneStep},
        {"a stop before reading", "a.png", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProgressLog log;
        log.stop = c.stop;
        // Starts as the opposite of the expected result, so a constructor that never sets it fails
        // the test.
        bool ok = !c.loads;
        const CImage image(folder / c.file, &ok, -1, &log);
        EXPECT_EQ(ok, c.loads);
        EXPECT_EQ(image.IsValid(), c.loads);
        EXPECT_EQ(log.calls, c.calls);
    }
}

} // namespace
