/*
 * Saves painted pictures as BMP and GIF into temporary folders, then compares the files with the
 * encoders' output, loads them back, and makes saves fail to see that an earlier file survives.
 * Message boxes are caught by a recorder, which lets the tests check which errors the user would
 * be told about. Saves that must be cut short run in a forked child under a file size limit, so
 * their outcome returns to the test as an exit code.
 */
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::testing::ReadAll;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// Gives encoder output the same type as the file contents from ReadAll, so the two compare
// directly.
std::string AsString(const std::vector<BYTE>& v) {
    return std::string(v.begin(), v.end());
}

// An 8-bit grey palette raster, or a 24-bit one, with a few distinct pixels.
void Paint(CFileImageImpl& impl, int bits, int width = 40, int height = 30) {
    impl.Create(width, height, bits);
    if (bits == 8) {
        BYTE grey[256];
        for (int i = 0; i < 256; ++i) {
            grey[i] = static_cast<BYTE>(i);
        }
        impl.SetPaletteFromArrays(256, grey, nullptr, nullptr);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Grey depends on the column alone. At the default width the largest value is 39 * 6 =
            // 234; from column 43 on, 258 and above would wrap in the byte.
            impl.SetPixelRGB(x, y, static_cast<BYTE>(x * 6), static_cast<BYTE>(x * 6), static_cast<BYTE>(x * 6));
        }
    }
}

// Runs the save in a child process whose files may not grow past `limit` bytes; answers the child's exit code.
int SaveWithFileLimit(const std::function<int()>& save, rlim_t limit) {
    // The size limit applies to a whole process, so setting it in a child keeps it away from the
    // test run itself.
    const pid_t child = fork();
    if (child == 0) {
        const platform::testing::ScopedFileSizeLimit size(limit);
        // _exit skips the exit handlers and stream buffers the child inherited from the test
        // program, which would otherwise run or be flushed twice.
        _exit(save());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which cannot be mistaken for a result of the save.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PictureFiles, SavedFilesHoldTheEncodedBytesAndLoadBack) {
    TempFolder folder;
    platform::CMessageBoxRecorder boxes;
    CImageBMP bmp;
    Paint(bmp, 24);
    ASSERT_TRUE(bmp.SaveFile(folder / "a.bmp"));
    EXPECT_EQ(ReadAll(folder / "a.bmp"), AsString(EncodeDib(bmp, true)));
    CImageBMP bmpBack;
    ASSERT_TRUE(bmpBack.LoadFile(folder / "a.bmp"));
    EXPECT_EQ(bmpBack.GetWidth(), 40);

    CImageGIF gif;
    Paint(gif, 8);
    ASSERT_TRUE(gif.SaveFile(folder / "a.gif"));
    std::vector<BYTE> encoded;
    ASSERT_EQ(EncodeGif(gif, encoded), GifEncodeResult::Ok);
    EXPECT_EQ(ReadAll(folder / "a.gif"), AsString(encoded));
    CImageGIF gifBack;
    ASSERT_TRUE(gifBack.LoadFile(folder / "a.gif"));
    // The last column was painted grey 234, and in the grey palette that is also the index.
    EXPECT_EQ(gifBack.GetPixelIndex(39, 29), 39 * 6);
    // Checked before the failing loads below, so it covers the successful saves and loads.
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_FALSE(CImageBMP().LoadFile(folder / "missing.bmp"));
    EXPECT_FALSE(CImageGIF().LoadFile(folder / "missing.gif"));
    EXPECT_FALSE(CImageGIF().LoadFile(folder.Path())); // a folder is no file
}

TEST(PictureFiles, FailedSavesKeepTheOldFile) {
    struct Case {
        const char* name;
        bool gif;
        int bits;
        bool missingFolder;
        rlim_t limit; // 0: no limit
        const char* message;
    };
    // The pixels of a 40x30 picture at 24 bits take 3600 bytes, so a limit of 1000 stops the BMP
    // midway. A null message means that the failure must stay silent.
    const Case cases[] = {
        {"BMP cut short", false, 24, false, 1000, nullptr},
        {"GIF cut short", true, 8, false, 900, "Write Error in GIF file"},
        {"BMP into a missing folder", false, 24, true, 0, nullptr},
        {"GIF into a missing folder", true, 8, true, 0, "Can't open GIF for writing"},
        {"GIF of 24 bits", true, 24, false, 0, "GIF Images must be 8 bit or less"},
        {"GIF of 4 bits", true, 4, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = c.missingFolder ? folder / "none/old.pic" : folder / "old.pic";
        // The old file is written before any limit is set and is longer than both limits, so a
        // truncated or partly overwritten file cannot equal it.
        const std::string old(5000, 'o');
        if (!c.missingFolder) {
            WriteAll(path, old);
        }
        // Recorder and picture live inside the lambda because it may run in the child, whose
        // memory the parent never sees. The result packs both findings: 1 for a save that claimed
        // success, 2 for unexpected boxes. So 0 means that the save failed with exactly the
        // expected message.
        auto save = [&]() {
            platform::CMessageBoxRecorder boxes;
            std::unique_ptr<CFileImageImpl> impl;
            if (c.gif) {
                impl = std::make_unique<CImageGIF>();
            } else {
                impl = std::make_unique<CImageBMP>();
            }
            Paint(*impl, c.bits);
            const bool saved = impl->SaveFile(path);
            const bool expectedBox = c.message == nullptr
                                         ? boxes.Boxes().empty()
                                         : boxes.Boxes().size() == 1 && boxes.Boxes()[0].text == c.message &&
                                               (boxes.Boxes()[0].flags & MB_TYPEMASK) == MB_OK;
            return (saved ? 1 : 0) | (expectedBox ? 0 : 2);
        };
        const int result = c.limit ? SaveWithFileLimit(save, c.limit) : save();
        EXPECT_EQ(result, 0);
        if (!c.missingFolder) {
            EXPECT_EQ(ReadAll(path), old);
            // The listing also shows that no partial or temporary file stays behind.
            EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"old.pic"});
        } else {
            // A failed save must not create the missing folder either.
            EXPECT_TRUE(TempFolder::List(folder.Path()).empty());
        }
    }
}

} // namespace
