/*
 * Runs the file and folder dialogs without a person: a script queues the choices, DoModal takes
 * them in order, and the script keeps a record of every request it was given. A choice the dialog
 * refuses uses up its entry and shows the dialog again, so one DoModal may need several entries
 * and leave several requests. Message boxes are caught separately, with their answers queued in
 * advance where a question is expected. The script and the box catcher must therefore exist, and
 * be filled, before DoModal is called. Files are created in temporary folders, since the replace
 * question depends on what is on disk.
 */
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <wx/panel.h>

using namespace platform;
using platform::uitest::CScriptedCommonDialogs;

namespace {

// Paths and literals here are UTF-8, while the dialogs take and return cp1251. Plain ASCII names
// are the same in both, which is why many calls do without it.
CString Cp(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

// The temporary stream is closed at the end of the statement, so the file is on disk when the
// function returns. The parent folder has to exist already.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// A dialog with a preview panel, as the picture and design dialogs have.
class CPreviewDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    bool HasExtraPanel() const override { return true; }
    // The new panel belongs to the parent window, which destroys it. The count shows how often a
    // panel was asked for.
    wxWindow* CreateExtraPanel(wxWindow* parent) override {
        ++m_panels;
        return new wxPanel(parent);
    }
    // GetPathName is read while the dialog is still open, so it gives the selection of that moment
    // and not the final choice.
    void OnFileNameChange() override { m_seen.push_back(GetPathName()); }

    int m_panels = 0;
    std::vector<CString> m_seen;
};

} // namespace

// The same name is chosen twice: No to the first question brings the dialog back, Yes to the
// second accepts it. Two choices and two answers therefore serve a single DoModal.
TEST(FileDialog, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    platform::testing::TempFolder folder;
    Touch(folder / "design.wvd");
    CScriptedCommonDialogs script;
    uitest::CBoxesOnScreen boxes;
    // Typed without an extension. The existing file is found only if .wvd is added before the
    // check for replacing.
    script.ChooseFile(folder / "design");
    script.ChooseFile(folder / "design");
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);

    // The default extension is given with its dot here and as "jpg" in the next test; both must
    // end in a name with one dot.
    CFileDialog dialog(FALSE, ".wvd", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       Cp("Дизайн (*.wvd)|*.wvd|Все файлы (*.*)|*.*||"));
    dialog.SetTitle(Cp("Сохранить дизайн как"));
    dialog.SetInitialFolder(folder.Path());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());

    // No keeps the dialog open where the user was; Yes takes the name.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text, Cp("design.wvd уже существует.\nЗаменить?"));
        EXPECT_EQ(box.caption, Cp("Сохранить дизайн как"));
        // The type bits alone tell which buttons the box had; icon and default button are left out
        // of the comparison.
        EXPECT_EQ(box.flags & MB_TYPEMASK, MB_YESNO);
    }
    ASSERT_EQ(script.FileRequests().size(), 2u);
    const FileDialogRequest& first = script.FileRequests()[0];
    EXPECT_FALSE(first.open);
    EXPECT_EQ(first.folder, folder.Path());
    EXPECT_EQ(first.filters.size(), 2u);
    // The second showing starts from the completed name, extension included.
    EXPECT_EQ(script.FileRequests()[1].fileName, "design.wvd");
    EXPECT_EQ(script.FileRequests()[1].folder, folder.Path());

    EXPECT_EQ(dialog.GetPathName(), folder / "design.wvd");
    EXPECT_EQ(dialog.GetFileName(), "design.wvd");
    EXPECT_EQ(GetFileTitle(dialog.GetPathName()), "design");
}

// Three dialogs take one choice each, and each lacks one reason to ask: new.jpg does not exist,
// the second has no OFN_OVERWRITEPROMPT, and the third, with neither flag nor default extension,
// returns "old" as typed.
TEST(FileDialog, SaveWithoutPromptOrOverANewNameAsksNothing) {
    platform::testing::TempFolder folder;
    Touch(folder / "old.jpg");
    CScriptedCommonDialogs script;
    uitest::CBoxesOnScreen boxes;
    script.ChooseFile(folder / "new");
    script.ChooseFile(folder / "old.jpg");
    script.ChooseFile(folder / "old", 2);

    CFileDialog fresh(FALSE, "jpg", "", OFN_OVERWRITEPROMPT, "JPG|*.jpg||");
    EXPECT_EQ(fresh.DoModal(), IDOK);
    EXPECT_EQ(fresh.GetPathName(), folder / "new.jpg");
    CFileDialog noPrompt(FALSE, "jpg", "", OFN_HIDEREADONLY, "JPG|*.jpg||");
    EXPECT_EQ(noPrompt.DoModal(), IDOK);
    EXPECT_EQ(noPrompt.GetPathName(), folder / "old.jpg");
    CFileDialog noExtension(FALSE, "", "", OFN_HIDEREADONLY, "JPG|*.jpg|PNG|*.png||");
    EXPECT_EQ(noExtension.DoModal(), IDOK);
    // Choosing the PNG filter adds no extension by itself; it is the default extension that does,
    // and here it is empty.
    EXPECT_EQ(noExtension.GetPathName(), folder / "old");
    EXPECT_EQ(noExtension.GetFilterIndex(), 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(FileDialog, NamesOutsideCp1251AreRefusedWithAMessage) {
    platform::testing::TempFolder folder;
    Touch(folder / "日本.wvd");
    Touch(folder / "Дизайн №2.wvd");
    CScriptedCommonDialogs script;
    uitest::CBoxesOnScreen boxes;
    script.ChooseFile(folder / "日本.wvd");
    script.CancelFileDialog();
    // The folder "designs" is never created. The path is split by its text alone into a starting
    // folder and a file name.
    CFileDialog dialog(TRUE, "wvd", Cp(folder / "designs/star.wvd"), OFN_FILEMUSTEXIST, "Design|*.wvd||");
    // The refused name brings a message and shows the dialog again, and the queued cancel then
    // ends it. That makes two requests from one call, and the refused path is not kept.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].flags & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(boxes.Boxes()[0].caption, Cp("Открыть"));

    // A name given with its folder starts the dialog there.
    ASSERT_EQ(script.FileRequests().size(), 2u);
    EXPECT_EQ(script.FileRequests()[0].folder, Cp(folder / "designs"));
    EXPECT_EQ(script.FileRequests()[0].fileName, "star.wvd");
    EXPECT_TRUE(script.FileRequests()[0].fileMustExist);

    // Paths in cp1251 come back as the programs keep them.
    script.ChooseFile(folder / "Дизайн №2.wvd");
    // The same dialog object runs again after its cancel. The sign № exists in cp1251, so this
    // name passes where the Japanese one did not.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), Cp(folder / "Дизайн №2.wvd"));
    EXPECT_EQ(GetFileTitle(dialog.GetPathName()), Cp("Дизайн №2"));
}

TEST(FileDialog, SeveralFilesAndAPreviewPanelToldOfTheSelection) {
    platform::testing::TempFolder folder;
    for (const char* name : {"a.png", "日本.png", "b.jpg"})
        Touch(folder / name);
    CScriptedCommonDialogs script;
    // The last list is what gets selected in passing before the choice itself. The 0 leaves the
    // filter as it is, so the index 2 set below is still there at the end.
    script.ChooseFiles({folder / "a.png", folder / "b.jpg"}, 0, {folder / "a.png", folder / "日本.png", folder / "b.jpg"});
    CPreviewDialog dialog(TRUE, "", "", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                          Cp("PNG|*.png|Все|*.png;*.jpg|JPG|*.jpg||"));
    dialog.SetInitialFolder(folder.Path());
    dialog.SetFilterIndex(2);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.FileRequests().at(0).multiple);
    EXPECT_EQ(dialog.m_panels, 1);
    // The last steps are the person picking the two files to open: a click on the first, a Ctrl+click on the other.
    EXPECT_EQ(dialog.m_seen,
              (std::vector<CString>{folder / "a.png", "", folder / "b.jpg", folder / "a.png", folder / "b.jpg"}));
    // With several files chosen, GetPathName gives the first of them.
    EXPECT_EQ(dialog.GetPathName(), folder / "a.png");
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
}

// The name check sees the filter chosen with the name, and a refused name shows the dialog again.
TEST(FileDialog, NameCheckSeesTheChosenFilter) {
    class CCheckingDialog : public CFileDialog {
    public:
        using CFileDialog::CFileDialog;
        // The result reads the other way round from the name: TRUE refuses the file and keeps the
        // dialog going, FALSE accepts it. The first call finds one entry and refuses, the second
        // finds two and accepts.
        BOOL OnFileNameOK() override {
            m_filters.push_back(GetFilterIndex());
            return m_filters.size() == 1 ? TRUE : FALSE;
        }
        std::vector<int> m_filters;
    };
    platform::testing::TempFolder folder;
    CScriptedCommonDialogs script;
    script.ChooseFile(folder / "a.png", 2);
    script.ChooseFile(folder / "a.bmp", 3);
    CCheckingDialog dialog(FALSE, "", "", OFN_HIDEREADONLY, Cp("A|*.jpg|B|*.png|C|*.bmp||"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 2 then 3 shows that the index was already updated when the check ran, not after the dialog
    // had closed.
    EXPECT_EQ(dialog.m_filters, (std::vector<int>{2, 3}));
    EXPECT_EQ(dialog.GetFilterIndex(), 3);
}

// The first DoModal takes the Cyrillic folder. The second meets the folder that cp1251 cannot
// hold, shows one message, opens again and is cancelled.
TEST(FileDialog, FolderChooser) {
    platform::testing::TempFolder folder;
    std::filesystem::create_directories(folder / "Стичора");
    std::filesystem::create_directories(folder / "日本");
    CScriptedCommonDialogs script;
    uitest::CBoxesOnScreen boxes;
    script.ChooseFolder(folder / "Стичора");
    script.ChooseFolder(folder / "日本");
    script.CancelFolderDialog();

    CFolderDialog dialog(Cp("Выбор Папки"), folder.Path());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFolderPath(), Cp(folder / "Стичора"));
    EXPECT_EQ(script.FolderRequests().at(0).folder, folder.Path());
    EXPECT_EQ(script.FolderRequests().at(0).title, Cp("Выбор Папки"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // The cancelled second run leaves the folder of the first one in place.
    EXPECT_EQ(dialog.GetFolderPath(), Cp(folder / "Стичора"));
}

TEST(FileDialog, ADialogTheScriptDoesNotExpectFailsInsteadOfWaiting) {
    CScriptedCommonDialogs script;
    CFileDialog dialog(TRUE);
    // The inner comparison has to hold, since the macro accepts exactly one failure: the script's
    // own. IDCANCEL lets the calling code go on as if the person had closed the dialog.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialog.DoModal(), IDCANCEL), "a file dialog the script does not expect");
}
