// The program's menu model: loading templates, the services that change entries, the shared tables, and how
// an entry is measured and painted.

#include "controls/MSOfficeMenu.h"
#include "controls/tests/FakeHost.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"
#include "resources/ids/Stitchora_RU.h"

#include <gmock/gmock.h>

namespace {

// A standard menu template, entry by entry.
class CTemplate {
public:
    // The header is two zero words. The second is the offset from the header to the first entry,
    // so with 0 the entries start at byte 4.
    CTemplate() { Word(0), Word(0); }
    CTemplate& Popup(std::u16string_view text, bool last = false) {
        // A pop-up has no command word: its text follows the flags directly, and the entries
        // written next belong to it until one carries MF_END. MF_END on the pop-up itself closes
        // the level that holds the pop-up, not the level it opens.
        Word(MF_POPUP | (last ? MF_END : 0));
        Text(text);
        return *this;
    }
    // An entry with id 0 and an empty text is how the sample writes a separator. The flags are
    // written as given, with MF_END added for the last entry of a level.
    CTemplate& Item(WORD id, std::u16string_view text, bool last = false, WORD flags = 0) {
        Word(flags | (last ? MF_END : 0));
        Word(id);
        Text(text);
        return *this;
    }
    // Public so that a chain can end in it. The chain works on a temporary, and the bytes are
    // copied into the caller's vector before that temporary dies.
    std::vector<BYTE> m_bytes;

private:
    int Word(WORD w) {
        // Low byte first, as the template format stores its words: MF_POPUP | MF_END is 0x0090 and
        // goes out as 90 00.
        m_bytes.push_back(BYTE(w & 0xFF));
        m_bytes.push_back(BYTE(w >> 8));
        return 0;
    }
    void Text(std::u16string_view text) {
        for (char16_t c : text)
            Word(c);
        // The terminator is written for an empty text too, so a separator takes six bytes: flags,
        // id and this zero.
        Word(0);
    }
};

// File, with a section title, a separator and a nested sub-menu; Edit.
std::vector<BYTE> SampleTemplate() {
    // The calls follow the template's flat order, so the nesting rests on the last flags alone.
    // "Picture" ends the level of "Export", and "BMP" ends that of "Picture"; both levels are then
    // closed, and "Save as..." falls back into "File".
    return CTemplate()
        .Popup(u"File")
        .Item(1, u"Recent")
        .Item(100, u"Open\tCtrl+O")
        .Item(0, u"")
        .Popup(u"Export")
        .Item(110, u"PDF")
        .Popup(u"Picture", true)
        .Item(111, u"PNG")
        .Item(112, u"BMP", true)
        .Item(101, u"Save as...", true)
        .Popup(u"Edit", true)
        .Item(200, u"Undo", true)
        .m_bytes;
}

// The position must exist, as the entry is used unchecked. The text is returned as a copy, so a
// test can keep it and compare it after the menu has changed.
std::u16string Text(const CMSOfficeMenu* menu, int position) {
    return menu->GetItem(position)->m_text;
}

// The pop-ups reached from the menu's entries, nested ones included.
int CountPopups(const CMSOfficeMenu& menu) {
    // A pop-up counts as one plus whatever is nested in it. The sample gives 4: File, Export
    // inside it, Picture inside that, and Edit.
    int count = 0;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (const CMSOfficeMenu* sub = menu.GetSubMenu(i))
            count += 1 + CountPopups(*sub);
    return count;
}

} // namespace

TEST(MSOfficeMenu, LoadsNestedPopupsTitlesAndSeparators) {
    CMSOfficeMenu menu;
    ASSERT_TRUE(menu.LoadMenu(SampleTemplate()));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    // The bar's own entries are plain strings by position; their pop-ups are the program's.
    EXPECT_EQ(menu.GetItem(0)->m_flags, MF_BYPOSITION | MF_POPUP);
    // A pop-up has no command of its own and answers with the all-ones value, as the Windows call
    // of this name does.
    EXPECT_EQ(menu.GetMenuItemID(0), UINT(-1));
    ASSERT_EQ(CountPopups(menu), 4);

    CMSOfficeMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 5);
    // Command 1 is a section title: a separator that keeps its text.
    EXPECT_TRUE(file->GetItem(0)->IsSeparator());
    // Entries inside a pop-up become owner-drawn, unlike those of the bar. The template held no
    // flags for this entry; loading added both.
    EXPECT_EQ(file->GetItem(0)->m_flags, MF_SEPARATOR | MF_OWNERDRAW);
    EXPECT_EQ(Text(file, 0), u"Recent");
    EXPECT_EQ(file->GetItem(1)->m_command, 100u);
    EXPECT_EQ(file->GetItem(1)->m_flags, MF_OWNERDRAW);
    EXPECT_TRUE(file->GetItem(2)->IsSeparator());
    EXPECT_TRUE(Text(file, 2).empty());
    // The level after a nested pop-up that ended its own level goes on in the parent.
    CMSOfficeMenu* exportMenu = file->GetSubMenu(3);
    ASSERT_NE(exportMenu, nullptr);
    // Export holds PDF and Picture. A count above 2 would mean that "Save as..." had been taken
    // into the wrong level.
    ASSERT_EQ(exportMenu->GetMenuItemCount(), 2);
    CMSOfficeMenu* picture = exportMenu->GetSubMenu(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetMenuItemCount(), 2);
    EXPECT_EQ(picture->GetItem(1)->m_command, 112u);
    EXPECT_EQ(file->GetItem(4)->m_command, 101u);
    EXPECT_EQ(menu.GetSubMenu(1)->GetItem(0)->m_command, 200u);
}

TEST(MSOfficeMenu, RefusesMalformedTemplatesAndBuildsNothing) {
    // The sample is 190 bytes long, so cutting in steps of three gives lengths 0, 3, 6 and so on
    // up to 189. The longest cut lacks just one byte of the last terminator.
    const std::vector<BYTE> good = SampleTemplate();
    std::vector<std::vector<BYTE>> bad;
    // Cut at every length short of the whole.
    for (size_t n = 0; n < good.size(); n += 3)
        bad.emplace_back(good.begin(), good.begin() + long(n));
    // A header offset beyond the end.
    std::vector<BYTE> farHeader = good;
    // Byte 2 is the low byte of the header's offset word. It makes the offset 255, past the end of
    // the 190 bytes.
    farHeader[2] = 0xFF;
    bad.push_back(farHeader);
    // A text without its terminator at the end.
    bad.push_back(CTemplate().Item(5, u"A", true).m_bytes);
    // Takes off the two bytes of the final zero word, so the text runs up to the end of the data.
    bad.back().resize(bad.back().size() - 2);
    for (const auto& bytes : bad) {
        CMSOfficeMenu menu;
        EXPECT_FALSE(menu.LoadMenu(bytes)) << bytes.size();
        // Many of the cuts hold whole, valid entries before the break. Those must not stay behind
        // in the menu either.
        EXPECT_EQ(menu.GetMenuItemCount(), 0);
        EXPECT_EQ(CountPopups(menu), 0);
        EXPECT_FALSE(menu.DestroyMenu()) << "a refused template leaves no menu to destroy";
    }
    // Nesting far deeper than any menu.
    CTemplate deep;
    // Marking each pop-up as the last of its level makes a chain in which every one holds the
    // next, 100 levels down.
    for (int i = 0; i < 100; ++i)
        deep.Popup(u"P", true);
    // Closes the innermost level properly, so the template is well formed and its depth is the one
    // thing left to refuse.
    deep.Item(7, u"x", true);
    CMSOfficeMenu menu;
    EXPECT_FALSE(menu.LoadMenu(deep.m_bytes));
}

TEST(MSOfficeMenu, FindsCommandsDepthFirst) {
    CMSOfficeMenu menu;
    ASSERT_TRUE(menu.LoadMenu(SampleTemplate()));
    CMSOfficeMenu* found = nullptr;
    int position = -1;
    // The answer is the menu that holds the entry directly and the position within that menu, not
    // a position counted from the bar. Command 112 is reached through File, Export at 3 and
    // Picture at 1.
    ASSERT_TRUE(menu.FindCommand(112, found, position));
    EXPECT_EQ(found, menu.GetSubMenu(0)->GetSubMenu(3)->GetSubMenu(1));
    EXPECT_EQ(position, 1);
    // A failed search overwrites both results, so the hit from the search before cannot be
    // mistaken for an answer.
    EXPECT_FALSE(menu.FindCommand(999, found, position));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(position, -1);
    // No icons in an empty resource library: entries stay without pictures.
    menu.SetCommandIcons({{100, 594}});
    EXPECT_EQ(menu.GetSubMenu(0)->GetItem(1)->m_picture, -1);
    EXPECT_EQ(menu.GetCommandIcon(100), nullptr);
}

TEST(MSOfficeMenu, RemovesEntriesByPosition) {
    CMSOfficeMenu menu;
    ASSERT_TRUE(menu.LoadMenu(SampleTemplate()));
    CMSOfficeMenu* file = menu.GetSubMenu(0);
    EXPECT_FALSE(file->RemoveMenu(-1));
    // The count is 5, so 5 is the first position past the end.
    EXPECT_FALSE(file->RemoveMenu(5));
    ASSERT_TRUE(file->RemoveMenu(1));
    ASSERT_EQ(file->GetMenuItemCount(), 4);
    // The entries behind a removed one move up: the separator was at 2 and is now at 1. Positions
    // noted before a removal have to be looked up again.
    EXPECT_TRUE(file->GetItem(1)->IsSeparator());
    CMSOfficeMenu* found = nullptr;
    int position = -1;
    EXPECT_FALSE(menu.FindCommand(100, found, position));
    // A removed pop-up's entries are no longer found, though the sub-menu lives on with its owner: whoever holds
    // it still reads it.
    const CMSOfficeMenu* exportMenu = file->GetSubMenu(2);
    ASSERT_NE(exportMenu, nullptr);
    ASSERT_TRUE(file->RemoveMenu(2));
    EXPECT_FALSE(menu.FindCommand(112, found, position));
    // Export takes Picture with it, which leaves File and Edit of the four pop-ups.
    EXPECT_EQ(CountPopups(menu), 2);
    ASSERT_EQ(exportMenu->GetMenuItemCount(), 2);
    EXPECT_NE(exportMenu->GetSubMenu(1), nullptr);
    ASSERT_TRUE(menu.FindCommand(101, found, position));
    EXPECT_EQ(found, file);
    EXPECT_EQ(position, 2);
}

TEST(MSOfficeMenu, ShortcutTextsLineUpAndStayTheSameWhenRefreshed) {
    CFakeHost host;
    // Shortcuts are keyed by command. 101, "Save as...", has none here, and 110 and 111 sit in
    // different sub-menus.
    host.m_shortcuts = {{100, "Ctrl+O"}, {110, "F5"}, {111, "Ctrl+Shift+P"}};
    CMSOfficeMenu menu;
    ASSERT_TRUE(menu.LoadMenu(SampleTemplate()));
    menu.AppendShortcutTexts(host);
    CMSOfficeMenu* file = menu.GetSubMenu(0);
    const std::u16string open = Text(file, 1);
    // The text is converted because the matcher works on narrow strings. The pattern must match
    // the whole text, so it also shows that the shortcut already in the template was replaced and
    // not followed by a second one.
    EXPECT_THAT(platform::Utf16ToCp1251(open), testing::MatchesRegex("Open +\tCtrl\\+O"));
    // The longest label keeps its text; it has no shortcut.
    EXPECT_EQ(Text(file, 4), u"Save as...");
    const std::u16string pdf = Text(file->GetSubMenu(3), 0);
    EXPECT_THAT(platform::Utf16ToCp1251(pdf), testing::MatchesRegex("PDF +\tF5"));

    // A second refresh gives the same texts, and a removed shortcut goes away.
    menu.AppendShortcutTexts(host);
    // Equal texts mean that the padding of the first pass was taken off before the label was
    // measured again. Otherwise the column would drift to the right with each refresh.
    EXPECT_EQ(Text(file, 1), open);
    EXPECT_EQ(Text(file->GetSubMenu(3), 0), pdf);
    host.m_shortcuts.erase(110);
    menu.AppendShortcutTexts(host);
    // Without a shortcut the padding and the tab go as well, and the bare label is left.
    EXPECT_EQ(Text(file->GetSubMenu(3), 0), u"PDF");
    // The menu bar's own entries are not touched.
    EXPECT_EQ(Text(&menu, 0), u"File");
}

// The column is measured when the entries are next read; an entry added or taken out before then leaves it where
// the entries it was asked for put it.
TEST(MSOfficeMenu, ShortcutColumnKeepsTheEntriesItWasAskedForWith) {
    CFakeHost host;
    host.m_shortcuts = {{100, "Ctrl+O"}};
    // Asks for the shortcut texts but reads no entry, so the column is still unmeasured when the
    // caller changes the menu. The returned sub-menu belongs to the menu passed in and must not
    // outlive it.
    const auto loaded = [&host](CMSOfficeMenu& menu) {
        EXPECT_TRUE(menu.LoadMenu(SampleTemplate()));
        menu.AppendShortcutTexts(host);
        return menu.GetSubMenu(0);
    };
    CMSOfficeMenu read;
    // The reference: the text of "Open" when nothing changes between the request and the first
    // read.
    const std::u16string open = Text(loaded(read), 1);
    ASSERT_THAT(platform::Utf16ToCp1251(open), testing::MatchesRegex("Open +\tCtrl\\+O"));
    // "Save as...", the widest label, goes: the column stays as wide as it made it.
    CMSOfficeMenu shrunk;
    CMSOfficeMenu* file = loaded(shrunk);
    ASSERT_TRUE(file->RemoveMenu(4));
    EXPECT_EQ(Text(file, 1), open);
    CMSOfficeMenu grown;
    file = loaded(grown);
    ASSERT_TRUE(file->AppendItem(u"Save a copy under another name...", 0, 102));
    // The new label is wider than "Save as...", yet the padding is that of the untouched menu.
    EXPECT_EQ(Text(file, 1), open);
    // Asked again, the column follows the entries there now.
    file->AlignShortcutColumn();
    // The column moves right to clear the long label, so "Open" needs more spaces and its text
    // grows.
    EXPECT_GT(Text(file, 1).size(), open.size());
}

TEST(MSOfficeMenu, DestroyMessageReachesOnlyALiveOwner) {
    // Records what is posted, so a test can check both the message and how often it came.
    struct Owner : IMenuOwner {
        void PostMenuMessage(UINT message) override { messages.push_back(message); }
        std::vector<UINT> messages;
    };
    auto owner = std::make_shared<Owner>();
    { CMSOfficeMenu menu(owner, 0xC123); }
    // The menu dies at the end of the inner block, and its destructor posts the message it was
    // given, once.
    EXPECT_EQ(owner->messages, std::vector<UINT>{0xC123});
    { CMSOfficeMenu menu(owner, 0); }
    // Message 0 means that nothing is posted: the count is still 1 from the menu before.
    EXPECT_EQ(owner->messages.size(), 1u);
    auto gone = std::make_shared<Owner>();
    auto menu = std::make_unique<CMSOfficeMenu>(gone, 0xC123);
    // Watches the owner without keeping it alive. It must have expired at the end, so nothing may
    // still hold the owner by then.
    std::weak_ptr<Owner> watch = gone;
    gone.reset();
    menu.reset(); // nothing to post to, nothing crashes
    EXPECT_TRUE(watch.expired());
}

// The colour table and the check box set are shared by the whole program, so both are emptied
// after each test. Without that, a command added in one test would change how a later one paints.
class MenuTables : public testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override {
        ClearMenuColorItems();
        ClearCheckBoxCommands();
        m_store.Clear();
    }
    platform::HookSet m_store;
};

TEST_F(MenuTables, ColourTableRoundTripsAndDefaultsToBlack) {
    // Nothing has been saved yet, so loading reports failure. Once an empty table is saved,
    // loading succeeds with no entries: an empty table and a missing one are told apart.
    EXPECT_FALSE(LoadMenuColorItems());
    EXPECT_TRUE(GetMenuColorItems().empty());
    EXPECT_TRUE(SaveMenuColorItems());
    EXPECT_TRUE(LoadMenuColorItems());
    EXPECT_TRUE(GetMenuColorItems().empty());
    // ID_FILE_SAVE is listed twice on purpose. Saving and loading keep both entries and their
    // order, and the lookup takes the first, so red wins over green.
    GetMenuColorItems() = {
        {ID_FILE_SAVE, RGB(255, 0, 0)}, {ID_FILE_OPEN, RGB(0, 0, 255)}, {ID_FILE_SAVE, RGB(0, 255, 0)}};
    EXPECT_TRUE(SaveMenuColorItems());
    // Emptied before loading, so the three entries found afterwards can have come only from the
    // store.
    ClearMenuColorItems();
    EXPECT_TRUE(LoadMenuColorItems());
    EXPECT_EQ(GetMenuColorItems().size(), 3u);
    EXPECT_EQ(FindMenuColorItem(ID_FILE_SAVE), RGB(255, 0, 0));
    EXPECT_EQ(FindMenuColorItem(ID_FILE_OPEN), RGB(0, 0, 255));
    // A command without an entry gets 0, which as a colour is black.
    EXPECT_EQ(FindMenuColorItem(5), 0u);
}

TEST_F(MenuTables, CheckBoxSetAnswersMembership) {
    EXPECT_FALSE(IsCheckBoxCommand(ID_SHOWN_COLORS));
    AddCheckBoxCommand(ID_SHOWN_COLORS);
    EXPECT_TRUE(IsCheckBoxCommand(ID_SHOWN_COLORS));
    EXPECT_FALSE(IsCheckBoxCommand(32059));
    EXPECT_TRUE(IsNewShell());
}

TEST(MSOfficeMenuMeasure, SeparatorsHalfAMenuRowEntriesByTheirText) {
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    CMSOfficeMenu menu;
    menu.AppendItem(u"", 0, 0);
    menu.AppendItem(u"Open", 0, 100);
    menu.AppendItem(u"Open a design", 0, 101);
    // Starts at -1 so that the expected width of 0 must really have been written by the call.
    int width = -1, height = -1;
    menu.MeasureItem(*menu.GetItem(0), width, height);
    EXPECT_EQ(width, 0);
    // Half of the 19-pixel menu row in whole pixels: 19 / 2 = 9.
    EXPECT_EQ(height, 9);
    int shortWidth = 0;
    menu.MeasureItem(*menu.GetItem(1), shortWidth, height);
    EXPECT_EQ(height, 19);
    menu.MeasureItem(*menu.GetItem(2), width, height);
    EXPECT_GT(width, shortWidth);
    // Even a short label comes on top of a fixed part, so the width must exceed 2 * 16 + 1 = 33
    // pixels.
    EXPECT_GT(shortWidth, 2 * 16 + 1);
}

class MenuPaint : public MenuTables {
protected:
    // COLORREF keeps red in the low byte, so this is red C0, green D2, blue FF: a light blue. The
    // orange below reads as B9, 7A, 00 in the same way.
    static constexpr COLORREF kSelection = 0xFFD2C0;
    static constexpr COLORREF kOrange = 0x007AB9;
    static constexpr COLORREF kLine = 0x808080;
    static constexpr CRect kRow{0, 0, 200, 19};

    // Paints entry 0 of a one-entry menu.
    void Paint(std::u16string_view text, UINT command, UINT state, UINT flags = 0) {
        // Menu and canvas are made anew on each call, so a test may paint several times. The
        // canvas starts out red, and red left in the row shows pixels that the painting missed.
        menu = std::make_unique<CMSOfficeMenu>();
        menu->AppendItem(text, flags, command);
        canvas = std::make_unique<TestCanvas>(200, 19, kRed);
        // A separator gets the 9-pixel row that MeasureItem gives it. The canvas stays 19 high, so
        // the lines below that row remain red.
        const CRect row = menu->GetItem(0)->IsSeparator() ? CRect(0, 0, 200, 9) : kRow;
        menu->DrawItem(&canvas->dc, row, *menu->GetItem(0), state);
    }
    int CountIn(COLORREF c, const CRect& r) const {
        int n = 0;
        // The right and bottom edges are outside, as in the painting calls, and each match adds 1.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += canvas->At(x, y) == c;
        return n;
    }

    std::unique_ptr<CMSOfficeMenu> menu;
    std::unique_ptr<TestCanvas> canvas;
};

TEST_F(MenuPaint, SeparatorLineStartsOnePixelAfterThePictureColumn) {
    Paint(u"", 0, 0);
    // Row of height 9: y = ((0 + 4) + 9) / 2 - 2 = 4.
    EXPECT_EQ(canvas->At(23, 4), kLine);
    EXPECT_EQ(canvas->At(199, 4), kLine);
    // The picture column covers x 0 to 21. Pixel 22 stays white, and the line begins at 23.
    EXPECT_EQ(canvas->At(22, 4), RGB(255, 255, 255));
    EXPECT_EQ(canvas->At(23, 3), RGB(255, 255, 255));
    // The shaded picture column: light at its left, darker at its right.
    EXPECT_GT(GetRValue(canvas->At(0, 2)) + GetGValue(canvas->At(0, 2)),
              GetRValue(canvas->At(21, 2)) + GetGValue(canvas->At(21, 2)));
    EXPECT_EQ(CountIn(kRed, CRect(0, 0, 200, 9)), 0);
}

TEST_F(MenuPaint, SectionTitleIsCentredBetweenTwoLines) {
    Paint(u"Title", 0, 0);
    const CRect ink = CRect(22, 0, 200, 9);
    EXPECT_GT(CountIn(GetSysColor(COLOR_GRAYTEXT), ink), 0);
    // Middle line y = (-3 + 9) / 2 = 3 from the column to the text, and on after it.
    EXPECT_EQ(canvas->At(22, 3), kLine);
    EXPECT_EQ(canvas->At(199, 3), kLine);
    // The middle between 22 and 200 is 111, so x = 110 falls inside the title, where the line is
    // interrupted.
    EXPECT_NE(canvas->At(110, 3), kLine);
}

TEST_F(MenuPaint, LabelAtLeft25AndShortcutSixteenPixelsBeforeTheRightEdge) {
    Paint(u"HH\tCtrl+O", 100, 0);
    // The label is the leftmost black ink and the shortcut the rightmost, so one box checks both.
    // Two pixels of play on either side allow for the blank margin of a glyph.
    const CRect ink = canvas->Box(RGB(0, 0, 0));
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 25);
    EXPECT_LE(ink.left, 27);
    EXPECT_LE(ink.right, 200 - 16);
    EXPECT_GE(ink.right, 200 - 16 - 2);
    // Not selected: white row, no frame.
    EXPECT_EQ(canvas->At(199, 0), RGB(255, 255, 255));
}

TEST_F(MenuPaint, SelectedEntryGetsTheSelectionColourAndABlackFrame) {
    Paint(u"Open", 100, ODS_SELECTED);
    EXPECT_EQ(canvas->At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas->At(199, 18), RGB(0, 0, 0));
    // One point lies in the picture column and the other to the right of the text: the selection
    // runs across the full row and covers the column's shading.
    EXPECT_EQ(canvas->At(5, 5), kSelection);
    EXPECT_EQ(canvas->At(150, 5), kSelection);
}

TEST_F(MenuPaint, SelectedDisabledEntryIsGreyWithWhiteTextAndNoFrame) {
    Paint(u"Open", 100, ODS_SELECTED | ODS_GRAYED);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(canvas->At(0, 0), face);
    EXPECT_EQ(canvas->At(150, 5), face);
    // Checked over the whole canvas, so it rules out black text as well as the black frame.
    EXPECT_EQ(canvas->Count(RGB(0, 0, 0)), 0);
    EXPECT_GT(CountIn(RGB(255, 255, 255), CRect(25, 0, 200, 19)), 5);
}

TEST_F(MenuPaint, DisabledEntryIsEngraved) {
    Paint(u"Open", 100, ODS_GRAYED);
    // Asks for a handful of grey pixels and not an exact number, so the test does not hang on the
    // shapes of one font.
    EXPECT_GT(CountIn(GetSysColor(COLOR_GRAYTEXT), CRect(25, 0, 200, 19)), 5);
    EXPECT_EQ(canvas->Count(RGB(0, 0, 0)), 0);
}

TEST_F(MenuPaint, CheckGlyphIs21PixelsOrangeOrGrey) {
    Paint(u"Grid", 100, ODS_CHECKED);
    // Box C = (1, 2, 17, 17); glyph from (5, 6).
    EXPECT_EQ(canvas->Count(kOrange), 21);
    // The glyph fills a 7 by 7 square, and its rows hold 1, 2, 4, 5, 5, 3 and 1 pixels, which
    // gives the 21 counted above.
    EXPECT_EQ(canvas->Picture(kOrange, CRect(5, 6, 12, 13)), "......#\n"
                                                             ".....##\n"
                                                             "#...###\n"
                                                             "##.###.\n"
                                                             "#####..\n"
                                                             ".###...\n"
                                                             "..#....\n");
    EXPECT_EQ(canvas->At(3, 4), 0xE6E6E6);
    Paint(u"Grid", 100, ODS_CHECKED | ODS_GRAYED);
    EXPECT_EQ(canvas->Count(kOrange), 0);
    // (5, 8) and (11, 6) are the left end of the third row and the tip of the first, so the grey
    // glyph has the same shape and place.
    EXPECT_EQ(canvas->At(5, 8), 0x808080);
    EXPECT_EQ(canvas->At(11, 6), 0x808080);
}

TEST_F(MenuPaint, RadioEntryShowsABulletInsteadOfTheGlyph) {
    Paint(u"Mode", 100, ODS_CHECKED, MFT_RADIOCHECK);
    EXPECT_EQ(canvas->Count(kOrange), 0);
    // (8, 9) is near the middle of the box. The bullet there takes the menu text colour, not the
    // orange of the check glyph.
    EXPECT_EQ(canvas->At(8, 9), GetSysColor(COLOR_MENUTEXT));
}

TEST_F(MenuPaint, CheckBoxCommandWithoutCheckShowsAnEmptyBox) {
    AddCheckBoxCommand(100);
    Paint(u"Grid", 100, 0);
    // The box is filled as for a checked entry, which shows that the command can be switched on,
    // but no glyph is drawn in it.
    EXPECT_EQ(canvas->At(3, 4), 0xE6E6E6);
    EXPECT_EQ(canvas->Count(kOrange), 0);
}

TEST_F(MenuPaint, ColouredCommandIsRedSelectedOrNot) {
    GetMenuColorItems() = {{100, RGB(255, 0, 0)}};
    for (UINT state : {0u, UINT(ODS_SELECTED)}) {
        Paint(u"Open", 100, state);
        EXPECT_GT(CountIn(RGB(255, 0, 0), CRect(25, 0, 190, 19)), 5) << state;
        // Rows 0 and 18 and the right edge are left out because a selected entry has its black
        // frame there.
        EXPECT_EQ(CountIn(RGB(0, 0, 0), CRect(25, 1, 190, 18)), 0) << state;
    }
    // Other commands stay black.
    Paint(u"Open", 101, 0);
    EXPECT_GT(CountIn(RGB(0, 0, 0), CRect(25, 0, 190, 19)), 5);
}

// The resource library's menu through its template, and command icons from its icons.
class MenuResources : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<const platform::CResourceLibrary> library =
            platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/../tests/libTestRes.so", &error);
        // A fatal failure in SetUp keeps the test body from running, so a library that does not
        // load is reported once with its error text.
        ASSERT_NE(library, nullptr) << error;
        m_library.Add(platform::InstallResourceLibrary(library));
    }
    // Takes the library out again, since other tests count on finding no icons.
    void TearDown() override { m_library.Clear(); }
    platform::HookSet m_library;
};

TEST_F(MenuResources, LoadsTheLibrarysMenuWithItsStatesAndIcons) {
    CMSOfficeMenu menu;
    // An unknown id is refused, and the same object can still load a menu afterwards.
    EXPECT_FALSE(menu.LoadMenuById(9999));
    ASSERT_TRUE(menu.LoadMenuById(128));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetItem(0)->m_flags, MF_BYPOSITION | MF_POPUP);
    // A bar entry without a pop-up is a command in its own right and keeps its id.
    EXPECT_EQ(menu.GetItem(1)->m_flags, MF_BYPOSITION);
    EXPECT_EQ(menu.GetItem(1)->m_command, 57664u);
    CMSOfficeMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 4);
    // In code page 1251 a letter is one byte, so the ampersand, seven letters and the full stop
    // make 9. The expected text is converted from UTF-8 before the comparison.
    EXPECT_EQ(file->GetItem(0)->GetTextA().substr(0, 9), platform::Utf8ToCp1251("&Открыть."));
    EXPECT_TRUE(file->GetItem(1)->IsSeparator());
    const CMSOfficeMenuItem* first = file->GetSubMenu(2)->GetItem(0);
    EXPECT_TRUE(first->IsChecked());
    EXPECT_TRUE(first->IsGrayed());

    // Three cases: an icon that exists, an icon number that yields no picture, and a command that
    // is given an icon though no check here expects it in the menu.
    menu.SetCommandIcons({{ID_FILE_OPEN, 100}, {ID_APP_EXIT, 4242}, {40000, 100}});
    EXPECT_EQ(file->GetItem(0)->m_picture, 0);
    EXPECT_EQ(file->GetItem(3)->m_picture, -1);
    HICON icon = menu.GetCommandIcon(ID_FILE_OPEN);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconSize(icon).cx, 16);
    // The icon handed out belongs to the caller, who has to destroy it.
    DestroyIcon(icon);
    EXPECT_EQ(menu.GetCommandIcon(ID_APP_EXIT), nullptr);

    // An entry with its icon paints it in the picture column.
    TestCanvas c(200, 19, kRed);
    file->DrawItem(&c.dc, CRect(0, 0, 200, 19), *file->GetItem(0), 0);
    EXPECT_EQ(c.Count(kRed), 0);
}
