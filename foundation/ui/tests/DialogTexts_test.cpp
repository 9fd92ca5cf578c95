#include "foundation/ui/DialogTexts.h"

#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/ui/WxString.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

namespace {

constexpr int kEdit = 1001;
constexpr int kLabel = 1002;
constexpr int kMissing = 1999;

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new wxDialog(nullptr, wxID_ANY, "test");
        m_edit = new wxTextCtrl(m_dialog, kEdit);
        new wxStaticText(m_dialog, kLabel, "7");
    }
    void TearDown() override { m_dialog->Destroy(); }
    wxDialog* m_dialog = nullptr;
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
        m_edit->ChangeValue(c.text);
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
    // wx takes no window id above 32766, so dialogs give these buttons ids of their own.
    auto* undo = new wxButton(m_dialog, 2001, "x");
    auto* redo = new wxButton(m_dialog, 2002, "y");
    SetUndoRedoTexts(m_dialog, 2001, 2002);
    EXPECT_EQ(platform::FromWx(undo->GetLabel()), platform::Utf8ToCp1251("Отмена"));
    EXPECT_EQ(platform::FromWx(redo->GetLabel()), platform::Utf8ToCp1251("Повтор"));
    SetUndoRedoTexts(m_dialog, kMissing, kEdit); // a missing control is passed over
    EXPECT_EQ(platform::FromWx(m_edit->GetValue()), platform::Utf8ToCp1251("Повтор"));
}

} // namespace
