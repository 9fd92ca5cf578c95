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
        AddDlgItem(kUndo, new wxButton(this, wxID_ANY, wxASCII_STR("x")));
        AddDlgItem(kRedo, new wxButton(this, wxID_ANY, wxASCII_STR("y")));
    }
};

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CTextsDialog();
        ASSERT_TRUE(m_dialog->Create(100));
        m_edit = m_dialog->m_edit;
    }
    void TearDown() override { m_dialog->DestroyWindow(); }
    CTextsDialog* m_dialog = nullptr;
    wxTextCtrl* m_edit = nullptr;
};

TEST_F(DialogTexts, PositiveNumbersFromControls) {
    struct Case {
        int id;
        const char* text;
        bool zeroAllowed;
        bool result;
        std::optional<float> floatValue; // none: untouched
        std::optional<int> intValue;
    } cases[] = {
        {kMissing, "5", false, false, std::nullopt, std::nullopt},
        {kEdit, "", false, false, std::nullopt, std::nullopt},
        {kEdit, "", true, false, std::nullopt, std::nullopt},
        {kEdit, "0", false, false, 0.0f, 0},
        {kEdit, "0", true, true, 0.0f, 0},
        {kEdit, "2.5", false, true, 2.5f, 2},
        {kEdit, "-1", true, false, -1.0f, -1},
        {kEdit, "abc", false, false, 0.0f, 0},
        {kEdit, "abc", true, true, 0.0f, 0},
        {kEdit, " 12.75mm", false, true, 12.75f, 12},
        {kLabel, "", false, true, 7.0f, 7}, // a static's caption is its text
    };
    for (const auto& c : cases) {
        m_edit->ChangeValue(wxString::FromAscii(c.text));
        float f = -99.0f;
        int i = -99;
        EXPECT_EQ(GetDlgItemPositiveFloat(m_dialog, c.id, f, c.zeroAllowed), c.result) << c.id << " " << c.text;
        EXPECT_EQ(f, c.floatValue.value_or(-99.0f)) << c.text;
        const bool intResult = GetDlgItemPositiveInt(m_dialog, c.id, i, c.zeroAllowed);
        EXPECT_EQ(i, c.intValue.value_or(-99)) << c.text;
        EXPECT_EQ(intResult, c.intValue && (c.zeroAllowed ? *c.intValue >= 0 : *c.intValue > 0)) << c.text;
    }
    float f = 1.0f;
    EXPECT_FALSE(GetDlgItemPositiveFloat(nullptr, kEdit, f, true));
}

TEST_F(DialogTexts, UndoAndRedoCaptions) {
    std::string error;
    std::shared_ptr<platform::CResourceLibrary> library =
        platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
    ASSERT_TRUE(library) << error;
    const auto installed = platform::InstallResourceLibrary(library);
    wxWindow* const undo = m_dialog->GetDlgItem(kUndo);
    wxWindow* const redo = m_dialog->GetDlgItem(kRedo);
    SetUndoRedoTexts(m_dialog, kUndo, kRedo);
    EXPECT_EQ(platform::FromWx(undo->GetLabel()), platform::Utf8ToCp1251("Отмена"));
    EXPECT_EQ(platform::FromWx(redo->GetLabel()), platform::Utf8ToCp1251("Повтор"));
    SetUndoRedoTexts(m_dialog, kMissing, kEdit); // a missing control is passed over
    EXPECT_EQ(platform::FromWx(m_edit->GetValue()), platform::Utf8ToCp1251("Повтор"));
}

} // namespace
