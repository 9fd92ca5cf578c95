// The open dialog's design preview over the preview loader: what it reads and how it draws part 0.

#include "design/DesignFile.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/StringResources.h"
#include "platform/dc/System.h"
#include "platform/tests/DcTestUtil.h"
#include "platform/tests/TestSupport.h"
#include "view/DesignFilePreview.h"
#include "view/tests/RenderTestSupport.h"

#include <filesystem>

using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

namespace {

// Each test gets its own temporary folder and writes its design files there at run time, so none
// depends on a stored sample. The fixture also points the data directory at that folder.
class DesignPreviewFiles : public design_test::WithStore {
protected:
    std::string Path(const std::string& name) const { return m_folder / name; }

    // A 4 x 2 loom of flat square beads (full cells) with the author's attributes, written by the test.
    std::string WriteLoom(const std::string& name, const CString& author = "Ann") {
        // The cell size is 10 and the loom is full, so the design's proportion is exactly 2:1,
        // which the painting test relies on.
        CPattern design = view_test::MakeLoom(4, 2, 10);
        design.m_attr.m_author = author;
        design.m_attr.m_email = "ann@example.org";
        // Only the edit password is set. The export password stays empty, so a reader that mixed
        // up the two flags would be caught.
        design.m_editPassword = "secret";
        CDesignSaveResult saved;
        EXPECT_TRUE(WriteDesignFile(design, Path(name), nullptr, saved));
        return Path(name);
    }

    TempFolder m_folder;
    // Must stay declared after m_folder: members are initialised in declaration order, and this
    // one reads the folder's path. It is also destroyed first, while the folder still exists.
    ScopedEnv m_data{"XDG_DATA_HOME", m_folder.Path().c_str()};
};

} // namespace

TEST_F(DesignPreviewFiles, ReadsADesignAndPaintsItsBeadsAtTheirCentres) {
    CDesignFilePreview preview;
    // Starts non-empty so that the check below proves a successful load clears the text.
    CString error = "stale";
    ASSERT_TRUE(preview.Load(WriteLoom("a.wvd"), error));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(preview.HasLoadedParts());
    EXPECT_EQ(preview.GetAuthor(), "Ann");
    EXPECT_EQ(preview.GetEmail(), "ann@example.org");
    EXPECT_TRUE(preview.HasEditPassword());
    EXPECT_FALSE(preview.HasExportPassword());

    // 4 x 2 beads fitted into 200 x 200: 200 x 100 centred, beads 50 px square.
    TestCanvas canvas(200, 200, RGB(1, 2, 3));
    preview.Paint(&canvas.dc, CRect(0, 0, 200, 200));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(canvas.At(100, 10), face);
    EXPECT_EQ(canvas.At(100, 190), face);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(r * 4 + c);
            // The picture starts at y = (200 - 100) / 2 = 50, so the first row's centres lie at y
            // = 75 and the second's at 125. Colours repeat after six: beads 6 and 7 show colours 0
            // and 1 again.
            EXPECT_EQ(canvas.At(25 + 50 * c, 75 + 50 * r), view_test::kPaletteColors[(r * 4 + c) % 6]);
        }
    }
}

TEST_F(DesignPreviewFiles, ADamagedFileFailsWithTheReadersText) {
    const std::string path = WriteLoom("b.wvd");
    std::string bytes = platform::testing::ReadAll(path);
    // XOR with a non-zero mask is sure to change the byte, while the file keeps its length and its
    // head.
    bytes[bytes.size() / 2] ^= 0x5A;
    WriteAll(path, bytes);
    CDesignFilePreview preview;
    CString error;
    EXPECT_FALSE(preview.Load(path, error));
    EXPECT_FALSE(preview.HasLoadedParts());
    // Unknown head: the reader names it.
    WriteAll(Path("c.wvd"), std::string(200, 'x'));
    EXPECT_FALSE(preview.Load(Path("c.wvd"), error));
    EXPECT_FALSE(error.empty());
    // Nothing loaded paints the face only.
    TestCanvas canvas(20, 20, RGB(1, 2, 3));
    preview.Paint(&canvas.dc, CRect(0, 0, 20, 20));
    // 20 x 20 = 400, so not one pixel of the canvas's first colour may remain.
    EXPECT_EQ(canvas.Count(GetSysColor(COLOR_BTNFACE)), 400);
}

// A copy renamed and moved into another folder is described as the file it is: its own name and its own folder.
TEST_F(DesignPreviewFiles, TheRowsNameTheFilePreviewedAndItsFolder) {
    const std::string original = WriteLoom("bug.wvd");
    const std::string copies = m_folder / "copies";
    ASSERT_TRUE(std::filesystem::create_directory(copies));
    const CString copyName = design_test::Cp("Жучок копия.wvd");
    const CString copy = copies + "/" + copyName;
    ASSERT_TRUE(std::filesystem::copy_file(original, copies + "/Жучок копия.wvd"));
    CDesignFilePreview preview;
    CString error;
    ASSERT_TRUE(preview.Load(copy, error)) << error;
    const auto rows = preview.GetInfoRows(copy);
    // Finds a row by its caption text, loaded from the string resource. A missing row yields a
    // text that no expected value equals, so the comparison fails with a readable message.
    const auto value = [&rows](UINT caption) {
        for (const auto& [name, text] : rows)
            if (name == LoadResString(caption))
                return text;
        return CString("(no row)");
    };
    EXPECT_EQ(value(416), copyName);
    EXPECT_EQ(value(415), copies + "/");
}

TEST_F(DesignPreviewFiles, TheFactoryHandsOutTheDesignPreview) {
    EXPECT_EQ(CreateDesignPreview(), nullptr);
    {
        // The factory is installed only while this object lives. The preview is declared after it
        // and so is destroyed before the factory is withdrawn.
        const auto installed = InstallDesignFilePreview();
        std::unique_ptr<IDesignPreview> preview = CreateDesignPreview();
        ASSERT_NE(preview, nullptr);
        CString error;
        EXPECT_TRUE(preview->Load(WriteLoom("d.wvd"), error));
    }
    EXPECT_EQ(CreateDesignPreview(), nullptr);
}
