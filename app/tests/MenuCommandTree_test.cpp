/*
 * Builds a small Office menu and checks what the preference pages derive from it: the tab names,
 * the tree of commands, the extra toolbar entries and the owner named when a hot key is already
 * taken. Menu texts are written in code page 1251 and converted to UTF-16 before they enter the
 * menu, while the results are compared as CString. The hot key test carries one accelerator store
 * through all its steps, so each expectation depends on the assignments before it. Message boxes
 * are collected by the shared fixture and read back through Boxes().
 */
#include "app/MenuCommandTree.h"

#include "app/tests/PrefsTestSupport.h"
#include "controls/MSOfficeMenu.h"
#include "platform/CodePage.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using prefs_test::PrefsTest;
using prefs_test::W;

std::u16string U(std::string_view cp1251) {
    return platform::Cp1251ToUtf16(cp1251);
}

// Only a single ampersand before another character goes. A double one, one at the end and a tab at
// the very start all stay, so "\tX" does not turn into an empty text.
TEST(MenuText, AmpersandsAndShortcutTextsGo) {
    struct Case {
        CString in, out;
    } cases[] = {
        {W("&Открыть..\tCtrl+O"), W("Открыть..")},
        {"\tX", "\tX"},
        {W("Сохранить &как..."), W("Сохранить как...")},
        {"A&&B", "A&&B"},
        {"End&", "End&"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMenuText(c.in), c.out) << c.in;
}

// File: Open, a heading with two children, a separator, then Save; a sub-menu with its own items; Exit.
class MenuTreeTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        m_sub.AppendItem(U(W("Один")), 0, 501);
        m_sub.AppendItem(U(W("Два")), 0, 502);
        m_file.AppendItem(U(W("&Открыть..\tCtrl+O")), 0, ID_FILE_OPEN);
        // Id 1 makes this item a heading instead of a command: the items after it become its
        // children until the separator.
        m_file.AppendItem(U(W("Раздел")), 0, 1);
        m_file.AppendItem(U(W("Первый")), 0, 401);
        m_file.AppendItem(U(W("Второй")), 0, 402);
        m_file.AppendItem(u"", 0, 0);
        m_file.AppendItem(U(W("Сохранить")), 0, ID_FILE_SAVE);
        // The id is 0 as for the separator above, but the attached menu makes this a nested node.
        m_file.AppendItem(U(W("Подменю")), 0, 0, &m_sub);
        m_file.AppendItem(U(W("Выход")), 0, ID_APP_EXIT);
        m_top.AppendItem(U(W("&Файл")), 0, 0, &m_file);
        m_top.AppendItem(U(W("Вид")), 0, 0, &m_view);
        m_view.AppendItem(U(W("Линейки")), 0, ID_VIEW_BEAD_RULERS);
    }
    CMSOfficeMenu m_top, m_file, m_view, m_sub;
};

TEST_F(MenuTreeTest, HeadingsTakeTheirItemsUntilTheSeparatorAndSubMenusNest) {
    EXPECT_EQ(GetMenuTabTexts(m_top), (std::vector<CString>{W("Файл"), W("Вид")}));
    const std::vector<CCommandTreeNode> tree = BuildCommandTree(m_top, 0);
    // Eight items give five roots: Open, the heading, Save, the sub-menu and Exit. The two items
    // under the heading move into it and the separator leaves no node of its own.
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[0].text, W("Открыть.."));
    EXPECT_EQ(tree[0].data, ID_FILE_OPEN);
    EXPECT_EQ(tree[1].text, W("Раздел"));
    EXPECT_EQ(tree[1].data, kTreeHeadingData);
    ASSERT_EQ(tree[1].children.size(), 2u);
    EXPECT_EQ(tree[1].children[1].data, 402);
    EXPECT_EQ(tree[2].data, ID_FILE_SAVE); // after the separator: the top level again
    EXPECT_EQ(tree[3].data, kTreeHeadingData);
    ASSERT_EQ(tree[3].children.size(), 2u);
    EXPECT_EQ(tree[3].children[0].data, 501);
    EXPECT_EQ(tree[4].data, ID_APP_EXIT); // after a sub-menu: the level it stands on
    // The menu has two tabs, so index 5 gives an empty tree.
    EXPECT_TRUE(BuildCommandTree(m_top, 5).empty());
}

TEST_F(MenuTreeTest, ToolbarTreeHasTheZoomListUnderTheThirdTabOnly) {
    for (int tab : {0, 1, 2}) {
        std::vector<CCommandTreeNode> roots;
        AppendToolbarTreeExtras(roots, tab);
        ASSERT_EQ(roots.size(), tab == 2 ? 2u : 1u) << tab;
        if (tab == 2) {
            EXPECT_EQ(roots[0].text, W("<Список масштаба>"));
            EXPECT_EQ(roots[0].data, kTreeZoomListData);
        }
        // The separator entry comes last on every tab, so back() finds it whether or not the zoom
        // list stands before it.
        EXPECT_EQ(roots.back().text, W("<Разделитель>"));
        EXPECT_EQ(roots.back().data, kTreeSeparatorData);
    }
}

TEST_F(MenuTreeTest, KeysOfOtherCommandsAreRefusedWithTheirMenuText) {
    CAcceleratorStore store;
    constexpr BYTE kCtrl = 2, kShift = 1;
    ASSERT_EQ(AssignHotKey(store, &m_top, ID_FILE_OPEN, kCtrl, 'O'), EHotKeyResult::Assigned);
    ASSERT_EQ(AssignHotKey(store, &m_top, ID_FILE_SAVE, 0, 0x74), EHotKeyResult::Assigned); // F5
    // Its own combination again is accepted.
    EXPECT_EQ(AssignHotKey(store, &m_top, ID_FILE_OPEN, kCtrl, 'O'), EHotKeyResult::Assigned);
    // Another command's combination, also a plain key, is refused.
    EXPECT_EQ(AssignHotKey(store, &m_top, 402, kCtrl, 'O'), EHotKeyResult::Refused);
    // Command 401 asks for the key that Save holds. The refusal names the owner of the key, not
    // the command that asked, and uses its menu text without ampersand and shortcut.
    EXPECT_EQ(AssignHotKey(store, &m_top, 401, 0, 0x74), EHotKeyResult::Refused);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, W("Эта горячая клавиша уже использована для команды\nОткрыть.."));
    EXPECT_EQ(Boxes()[1].text, W("Эта горячая клавиша уже использована для команды\nСохранить"));
    CShortcutRecord record;
    // A refused assignment leaves no record behind for the command that asked.
    EXPECT_FALSE(store.FindByCommand(401, record));
    // Shift alone gives key 0: the command loses its shortcut.
    EXPECT_EQ(AssignHotKey(store, &m_top, ID_FILE_OPEN, kShift, 0), EHotKeyResult::Assigned);
    EXPECT_FALSE(store.FindByCommand(ID_FILE_OPEN, record));
    // A heading carries no command, so the call is ignored: nothing is stored and this result
    // differs from a refusal.
    EXPECT_EQ(AssignHotKey(store, &m_top, kTreeHeadingData, kCtrl, 'K'), EHotKeyResult::Ignored);
}

TEST_F(PrefsTest, ToolbarEntryTexts) {
    using Item = CBmToolbarLayout::CLayoutItem;
    EXPECT_EQ(GetToolbarEntryText(Item{1, 279, 60, 0}), W("<Список масштаба>"));
    EXPECT_EQ(GetToolbarEntryText(Item{2, 280, 60, 0}), W("<Список режима правки>"));
    EXPECT_EQ(GetToolbarEntryText(Item{3, 1, 0, 0}), W("<Разделитель>"));
    // A command whose string has no line break, or no string, shows "...".
    EXPECT_EQ(GetToolbarEntryText(Item{0, 4242, 0, 0}), "...");
    // A string with a line break shows its first line.
    EXPECT_EQ(GetCommandDescription(IDS_SYMBOL_FONT_ERROR), W("Ошибка CreateSymbolFont"));
    EXPECT_EQ(GetToolbarEntryText(Item{0, 152, 0, 0}), W("Ошибка CreateSymbolFont"));
    // Here the result is an empty text; the three dots above are put in by GetToolbarEntryText.
    EXPECT_EQ(GetCommandDescription(-1), "");
}

} // namespace
