// The design open dialog with the design view's preview: files written by the test, previewed bead by bead.

#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "design/DesignFile.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/DesignFilePreview.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;
using platform::uitest::CScriptedCommonDialogs;
using platform::uitest::WindowPixel;

namespace {

class DesignOpenDialog : public design_test::WithStore {
protected:
    std::string WriteLoom(const std::string& name) {
        CPattern design = view_test::MakeLoom(4, 2, 10);
        design.m_attr.m_author = "Ann";
        design.m_exportPassword = "x";
        CDesignSaveResult saved;
        EXPECT_TRUE(WriteDesignFile(design, m_folder / name, nullptr, saved));
        return m_folder / name;
    }

    TempFolder m_folder;
    ScopedEnv m_data{"XDG_DATA_HOME", m_folder.Path().c_str()};
    CScriptedCommonDialogs m_files;
    platform::ScopedHook<DesignPreviewFactory> m_preview = InstallDesignFilePreview();
};

} // namespace

TEST_F(DesignOpenDialog, ADamagedFileShowsItsTextAndAGoodOneItsBeads) {
    const std::string good = WriteLoom("good.wvd");
    std::string bytes = platform::testing::ReadAll(good);
    bytes[bytes.size() / 2] ^= 0x5A;
    const std::string damaged = m_folder / "damaged.wvd";
    WriteAll(damaged, bytes);

    CPreViewDesignFileDlg dialog(TRUE);
    std::vector<std::string> seen;
    auto look = [&](wxWindow*, const std::string& selection) {
        CPreViewDesign* preview = dialog.GetPreviewControl();
        ASSERT_NE(preview, nullptr);
        if (selection == damaged) {
            EXPECT_FALSE(dialog.IsLoaded());
            ASSERT_TRUE(preview->GetMessage().has_value());
            EXPECT_FALSE(preview->GetMessage()->empty());
            seen.push_back("message");
            return;
        }
        ASSERT_TRUE(dialog.IsLoaded());
        EXPECT_FALSE(preview->GetMessage().has_value());
        // 4 x 2 beads fitted into the square preview: the upper and lower row at their centres.
        const CRect client = preview->GetClientCRect();
        const int bead = client.Width() / 4;
        const int top = (client.Height() - 2 * bead) / 2;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(WindowPixel(preview, bead * c + bead / 2, top + bead * r + bead / 2),
                          view_test::kPaletteColors[(r * 4 + c) % 6])
                    << r << "," << c;
        COwnerDrawList* list = dialog.GetInfoList();
        ASSERT_GE(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), LoadResString(59080));
        EXPECT_EQ(list->GetItemText(0, 1), platform::Utf8ToCp1251("Ann, экспорт"));
        seen.push_back("beads");
    };
    // OK on the damaged file is refused; the dialog comes back and the good one is taken.
    m_files.ChooseFiles({damaged}, 0, {good, damaged}, look);
    m_files.ChooseFiles({good}, 0, {good}, look);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"beads", "message", "beads"}));
    EXPECT_EQ(dialog.GetPathName(), good);
    EXPECT_TRUE(m_files.Done());
}
