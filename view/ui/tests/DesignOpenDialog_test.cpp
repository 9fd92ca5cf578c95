// The design open dialog with the design view's preview: files written by the test, previewed bead by bead.

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "design/DesignFile.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignFilePreview.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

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
            EXPECT_TRUE(controls_uitest::ShowsPreviewFrameWithText(preview)) << "the frame tells why";
            EXPECT_EQ(dialog.GetInfoList()->GetItemCount(), 0) << "a design not read has no information";
            seen.push_back("message");
            return;
        }
        EXPECT_FALSE(controls_uitest::ShowsPreviewFrameWithText(preview));
        ASSERT_FALSE(controls_uitest::ShownPreviewFrame(preview).has_value());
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
        EXPECT_EQ(list->GetItemText(0, 0), LoadResString(IDS_DESIGN_AUTHOR));
        EXPECT_EQ(list->GetItemText(0, 1), platform::Utf8ToCp1251("Ann, экспорт"));
        seen.push_back("beads");
    };
    // OK on the damaged file is refused with the load error and its path; the dialog comes back and the good
    // one is taken.
    // The recorder, not the box on the screen: the boxes come up between the two choosers (the reader's at each look
    // from inside the first, the refusal after it), and answered on the screen the run stays in a chooser's modal
    // loop with no window on the screen, also with a window manager started on the test's display.
    platform::CMessageBoxRecorder boxes;
    m_files.ChooseFiles({damaged}, 0, {good, damaged}, look);
    m_files.ChooseFiles({good}, 0, {good}, look);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"beads", "message", "beads"}));
    // The reader says its own word on the damaged trailer at each look; Open adds why the file is refused.
    std::vector<std::string> refusals;
    for (const auto& box : boxes.Boxes())
        if (const std::string said = platform::Cp1251ToUtf8(box.text); said.rfind("Ошибка загрузки дизайна", 0) == 0)
            refusals.push_back(said);
    EXPECT_EQ(refusals, (std::vector<std::string>{"Ошибка загрузки дизайна\n" + damaged + "\n" +
                                                  platform::Cp1251ToUtf8(LoadResString(IDS_BAD_DESIGN_CHECKSUM))}));
    EXPECT_EQ(dialog.GetPathName(), good);
    EXPECT_TRUE(m_files.Done());
}

// The information list of the chooser's panel shows every caption and value whole within its column: a long one
// goes on in the rows below, a file's folder too long for its column is drawn shortened in its middle and shown
// whole in its row's tooltip.
TEST_F(DesignOpenDialog, InformationRowsAreWholeInTheirColumnsAndALongFolderIsInItsTooltip) {
    std::filesystem::path inner;
    for (int i = 0; i < 8; ++i)
        inner /= "a folder with a rather long name " + std::to_string(i);
    const std::filesystem::path folder = std::filesystem::path(m_folder.Path()) / inner;
    std::filesystem::create_directories(folder);
    const CString folderText = platform::Utf8ToCp1251(folder.string() + "/");
    const std::string path = WriteLoom((inner / "design.wvd").string());

    CPreViewDesignFileDlg dialog(TRUE);
    bool looked = false;
    m_files.ChooseFiles({path}, 0, {path}, [&](wxWindow*, const std::string&) {
        ASSERT_NE(dialog.GetPreviewControl(), nullptr);
        ASSERT_FALSE(controls_uitest::ShownPreviewFrame(dialog.GetPreviewControl()).has_value()) << "the beads show";
        CDesignInfoList* list = dialog.GetInfoList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetItemCount(), 0);
        CDC measure;
        measure.CreateCompatibleDC(nullptr);
        measure.SelectObject(list->GetRowFont());
        CString values, shortenedRow;
        int shortened = -1;
        for (int item = 0; item < list->GetItemCount(); ++item) {
            for (int column = 0; column < 2; ++column) {
                const CString text = list->GetItemText(item, column);
                EXPECT_LE(measure.GetTextExtent(text).cx + 4, list->GetColumnWidth(column))
                    << platform::Cp1251ToUtf8(text);
            }
            if (!list->GetShortenedFullText(item).empty()) {
                shortened = item;
                shortenedRow = list->GetItemText(item, 1);
            }
            values += list->GetItemText(item, 1) + "|";
        }
        EXPECT_LE(list->GetColumnWidth(0) + list->GetColumnWidth(1), list->GetClientSize().x);
        // The bead size's value, wrapped, keeps every word.
        EXPECT_NE(values.find(platform::Utf8ToCp1251("дюймы:")), CString::npos);
        ASSERT_GE(shortened, 0) << "the folder is shortened";
        EXPECT_EQ(list->GetShortenedFullText(shortened), folderText);
        EXPECT_NE(shortenedRow.find('\x85'), CString::npos);
        EXPECT_EQ(shortenedRow.substr(0, 4), folderText.substr(0, 4));
        EXPECT_EQ(shortenedRow.substr(shortenedRow.size() - 4), folderText.substr(folderText.size() - 4));
        // The pointer over the row shows the whole folder; over another row, no tooltip.
        CRect rect;
        list->EnsureVisible(shortened, false);
        ASSERT_TRUE(list->GetItemRect(shortened, &rect));
        platform::uitest::SendMouse(list, wxEVT_MOTION, rect.CenterPoint());
        EXPECT_EQ(list->GetToolTipText(), platform::ToWx(folderText));
        ASSERT_TRUE(list->GetItemRect(list->GetTopIndex(), &rect));
        platform::uitest::SendMouse(list, wxEVT_MOTION, rect.CenterPoint());
        EXPECT_TRUE(list->GetToolTipText().empty());
        looked = true;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(looked);
}
