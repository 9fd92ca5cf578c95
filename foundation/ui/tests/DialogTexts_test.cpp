/*
 * Checks that SetUndoRedoTexts puts the Russian undo and redo captions on two controls of a dialog
 * found by their ids. The fixture builds a small dialog for the test, and its CreateControls
 * registers the controls under those ids. The test then installs the Russian resource library,
 * sets the texts and reads them back from the controls.
 */
#include "foundation/ui/DialogTexts.h"

#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Shared.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

namespace {

constexpr UINT kEdit = 1001;
constexpr UINT kLabel = 1002;
constexpr UINT kMissing = 1999;
// Ids above the range wx takes for its own windows.
constexpr UINT kUndo = ID_EDIT_UNDO;
constexpr UINT kRedo = ID_EDIT_REDO;

class CTextsDialog : public CDialog {
public:
    wxTextCtrl* m_edit = nullptr;

protected:
    void CreateControls() override {
        m_edit = new wxTextCtrl(this, wxID_ANY);
        AddDlgItem(kEdit, m_edit);
        AddDlgItem(kLabel, new wxStaticText(this, wxID_ANY, wxASCII_STR("7")));
        // The starting captions differ from the expected ones, so the test passes only if both
        // were replaced.
        AddDlgItem(kUndo, new wxButton(this, wxID_ANY, wxASCII_STR("x")));
        AddDlgItem(kRedo, new wxButton(this, wxID_ANY, wxASCII_STR("y")));
    }
};

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CTextsDialog();
        // If this fails, the test body is skipped but TearDown still runs, so m_dialog is set
        // first.
        ASSERT_TRUE(m_dialog->Create(100));
        m_edit = m_dialog->m_edit;
    }
    void TearDown() override { m_dialog->DestroyWindow(); }
    CTextsDialog* m_dialog = nullptr;
    wxTextCtrl* m_edit = nullptr;
};

TEST_F(DialogTexts, UndoAndRedoCaptions) {
    std::string error;
    std::shared_ptr<platform::CResourceLibrary> library =
        platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
    ASSERT_TRUE(library) << error;
    const auto installed = platform::InstallResourceLibrary(library);
    wxWindow* const undo = m_dialog->GetDlgItem(kUndo);
    wxWindow* const redo = m_dialog->GetDlgItem(kRedo);
    SetUndoRedoTexts(m_dialog, kUndo, kRedo);
    // The literal is UTF-8 while the caption reads back in code page 1251, hence the conversion.
    EXPECT_EQ(platform::FromWx(undo->GetLabel()), platform::Utf8ToCp1251("Отмена"));
    EXPECT_EQ(platform::FromWx(redo->GetLabel()), platform::Utf8ToCp1251("Повтор"));
    // The missing id comes first, so the edit box shows that the second text is still set, here as
    // its value.
    SetUndoRedoTexts(m_dialog, kMissing, kEdit); // a missing control is passed over
    EXPECT_EQ(platform::FromWx(m_edit->GetValue()), platform::Utf8ToCp1251("Повтор"));
}

} // namespace
