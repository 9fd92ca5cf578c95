// The toolbar's layout: placements, the stored record, the default layout, zoom texts and steps, and drops.

#include "controls/BmToolbarLayout.h"
#include "controls/tests/FakeHost.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RecordBlob.h"
#include "foundation/RegistryKey.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"
#include "resources/ids/Stitchora_RU.h"

#include <set>

namespace {

using Item = CBmToolbarLayout::CLayoutItem;
// Has to be the name under which the layout stores its record. With another name the damaged
// records below would land elsewhere, and their cases would pass merely because no value was
// found.
const CString kValue = "StitchoraToolbar_23_Jule_2026";

// A layout whose icons are the ones the test says exist.
class CTestLayout : public CBmToolbarLayout {
public:
    // Stands in for the icon resources: IconExists looks only here, so a test decides which icons
    // are found.
    std::set<int> m_icons;
    int m_rebuilds = 0;

    // What the zoom box shows: the text the window's box is given.
    CString ShownZoomText() const { return GetZoomBoxText(); }
    // Where the bar's paint puts the drop marker: right of its 2 inverted columns; -1 when it paints none.
    int PaintedDropMarker() const {
        // Inverting white gives black, so the black box is the marker itself. Its exclusive right
        // edge equals the left edge of the control it stands before: columns 72 and 73 are
        // reported as 74. The position must lie within the 400 pixels of this canvas.
        TestCanvas c(400, 30, RGB(255, 255, 255));
        PaintDropMarker(&c.dc);
        const CRect box = c.Box(RGB(0, 0, 0));
        return box.IsRectEmpty() ? -1 : box.right;
    }

protected:
    bool IconExists(int iconId) const override { return m_icons.count(iconId) != 0; }
    // Creates no windows; it counts the rebuilds and reports success so that the layout code
    // carries on.
    bool CreateControls() override {
        ++m_rebuilds;
        return true;
    }
};

// The settings store is installed before a test and removed after it, so layouts are saved and
// loaded through it. The command table is built here because the tests look up icons without
// building it themselves.
class Toolbar : public testing::Test {
protected:
    void SetUp() override {
        m_store.Add(platform::testing::OwnSettingsStore());
        BuildToolbarCommandTable();
    }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;
};

} // namespace

TEST_F(Toolbar, DefaultLayoutHas33ItemsPlacedTwoPixelsApart) {
    CTestLayout bar;
    bar.SetDefaultLayout();
    ASSERT_EQ(bar.GetLayout().size(), 33u);
    EXPECT_EQ(bar.GetSeparatorWidth(), 3);
    // 4 bytes of count, 33 items of 24 bytes, 4 of separator width and 256 of zeros: 4 + 792 + 4 +
    // 256 = 1056.
    EXPECT_EQ(bar.GetLayoutSize(), 1056u);
    const auto& p = bar.GetPlacements();
    ASSERT_EQ(p.size(), 33u);
    // New 2..30, open with its arrow 32..72, save, import, a separator 3 wide, then export.
    EXPECT_EQ(p[0].rect, CRect(2, 1, 30, 29));
    // The arrow adds 12 to the usual button width of 28.
    EXPECT_EQ(p[1].rect, CRect(32, 1, 72, 29));
    EXPECT_EQ(p[2].rect.left, 74);
    EXPECT_EQ(p[4].rect, CRect(134, 1, 137, 29));
    EXPECT_EQ(p[5].rect.left, 139);
    // The editing-mode box: 95 wide from y 3, image -1.
    EXPECT_EQ(p[9].kind, 2);
    EXPECT_EQ(p[9].rect.top, 3);
    EXPECT_EQ(p[9].rect.Width(), 95);
    EXPECT_EQ(p[9].image, -1);
    // Every item starts 2 pixels right of the one before.
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_EQ(p[i].rect.left, p[i - 1].rect.right + 2) << i;
    EXPECT_EQ(p[26].id, 279);
    EXPECT_EQ(p[26].rect.Width(), 60);
    EXPECT_EQ(p[27].id, 281);
    EXPECT_EQ(p[27].rect.Width(), 40);
    EXPECT_EQ(p[0].image, 594);
    EXPECT_TRUE(bar.HasButton(ID_FILE_SAVE));
    // The drop tests rely on this command not being on the default bar.
    EXPECT_FALSE(bar.HasButton(ID_FILE_SAVE_AS));
}

// Items are written here as kind, id, value and flags. The value is the icon for a button and the
// width for a box, and kind 3 is a separator. Saving and loading must bring back both the items
// and the separator width.
TEST_F(Toolbar, RecordRoundTripsSeparatorsAndBoxes) {
    CTestLayout bar;
    bar.AppendItem({0, ID_FILE_SAVE, 570, 0});
    bar.AppendItem({3, 1, 0, 1});
    bar.AppendItem({1, 279, 77, 0});
    bar.AppendItem({3, 1, 0, 1});
    bar.AppendItem({2, 280, 120, 0});
    bar.AppendItem({0, ID_FILE_OPEN, 568, 1});
    bar.SetSeparatorWidth(5);
    ASSERT_TRUE(bar.SaveLayout());

    CTestLayout loaded;
    loaded.LoadLayout();
    EXPECT_EQ(loaded.GetLayout(), bar.GetLayout());
    EXPECT_EQ(loaded.GetSeparatorWidth(), 5);

    // The stored body: id, value, kind, flags, 8 zeros per item; sealed.
    std::vector<BYTE> body(bar.GetLayoutSize());
    CMemoryStream out(body.data(), uint32_t(body.size()));
    ASSERT_TRUE(bar.WriteLayout(out));
    // The buffer was sized by GetLayoutSize, so nothing left over means that size and WriteLayout
    // agree to the byte.
    EXPECT_EQ(out.GetRemaining(), 0u);
    // Skips the count and two items of 24 bytes to reach the third, the zoom box. The stored order
    // is id, value, kind, flags, so the kind comes third here although it comes first in the
    // initialiser.
    const int32_t* words = reinterpret_cast<const int32_t*>(body.data() + 4 + 24 * 2);
    EXPECT_EQ(words[0], 279);
    EXPECT_EQ(words[1], 77);
    EXPECT_EQ(words[2], 1);
    EXPECT_EQ(words[3], 0);
}

TEST_F(Toolbar, EmptyRecordGivesAnEmptyBar) {
    CTestLayout empty;
    empty.SetSeparatorWidth(7);
    ASSERT_TRUE(empty.SaveLayout());
    CTestLayout bar;
    // Starts from a full bar, so that an empty record has to clear it; a bar that was empty from
    // the start would prove nothing.
    bar.SetDefaultLayout();
    bar.LoadLayout();
    // The placements are computed from the layout by this call, so it has to follow the load.
    bar.BuildCtrlList();
    EXPECT_TRUE(bar.GetLayout().empty());
    EXPECT_TRUE(bar.GetPlacements().empty());
    EXPECT_EQ(bar.GetSeparatorWidth(), 7);
    EXPECT_FALSE(bar.HasButton(ID_FILE_SAVE));
    int index = -1;
    // With no control to insert before, a drop on an empty bar is refused.
    EXPECT_FALSE(bar.DropItem({CPoint(5, 5), 0, ID_FILE_SAVE, 0, 0}, index));
}

TEST_F(Toolbar, UnreadableValuesGiveTheDefaultLayout) {
    // Writes a sealed record whose count need not match its items, so the length check can be
    // tested behind an intact seal. The size is 4 + 4 + 256 bytes around 24 for each item.
    const auto store = [](uint32_t count, int items) {
        return SaveRecordBlob(kValue, EBlobForm::Sealed, 264 + 24 * uint32_t(items), [&](CMemoryStream& out) {
            bool ok = out.WriteDword(count);
            for (int i = 0; i < items; ++i)
                ok = ok && Item{0, ID_FILE_SAVE, 570, 0}.Write(out);
            return ok && out.WriteDword(3) && out.WriteZeros(256);
        });
    };
    struct Case {
        const char* what;
        std::function<void()> write;
    } cases[] = {{"missing", [] {}},
                 {"count beyond the record", [&] { ASSERT_TRUE(store(0xFFFFFFF0u, 2)); }},
                 {"one item short", [&] { ASSERT_TRUE(store(3, 2)); }},
                 {"broken seal",
                  [&] {
                      // This record is valid, with a count of 2 and two items, so the bit flipped
                      // below is all that makes it unreadable.
                      ASSERT_TRUE(store(2, 2));
                      CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
                      std::vector<BYTE> bytes(2000);
                      DWORD size = 0;
                      ASSERT_TRUE(key.QueryValue(kValue, bytes.data(), DWORD(bytes.size()), &size));
                      bytes[10] ^= 0x40;
                      ASSERT_TRUE(key.SetBinary(kValue, bytes.data(), size));
                  }},
                 {"plain bytes", [&] {
                      // Written straight to the key without sealing. Taken at face value the zeros
                      // would mean a count of 0 and an empty bar, not the 33 default items.
                      CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
                      std::vector<BYTE> bytes(400, 0);
                      ASSERT_TRUE(key.SetBinary(kValue, bytes.data(), DWORD(bytes.size())));
                  }}};
    for (const Case& c : cases) {
        // Each case gets a store of its own, held until the end of the pass, so a record from the
        // case before cannot be loaded.
        const auto fresh = platform::testing::OwnSettingsStore();
        c.write();
        CTestLayout bar;
        // The bar starts with a stray item and a width of 9, so a failed load has to replace both
        // and not just leave the bar as it was.
        bar.AppendItem({0, 1, 2, 3});
        bar.SetSeparatorWidth(9);
        bar.LoadLayout();
        EXPECT_EQ(bar.GetLayout().size(), 33u) << c.what;
        EXPECT_EQ(bar.GetSeparatorWidth(), 3) << c.what;
    }
}

// Icon numbers 0 and -1 mean no icon and are passed over, as is the separator. Only a button
// naming an icon that does not exist, 568 here, makes the result false.
TEST_F(Toolbar, IconCheckSkipsButtonsWithoutIcon) {
    CTestLayout bar;
    bar.m_icons = {570};
    bar.AppendItem({0, ID_FILE_SAVE, 570, 0});
    bar.AppendItem({0, 32200, 0, 0});
    bar.AppendItem({0, 32201, -1, 0});
    bar.AppendItem({3, 1, 0, 1});
    EXPECT_TRUE(bar.LoadButtonIcons());
    bar.AppendItem({0, ID_FILE_OPEN, 568, 1});
    EXPECT_FALSE(bar.LoadButtonIcons());
}

TEST_F(Toolbar, CatalogueFindsIconsOfCommandsOnly) {
    EXPECT_EQ(GetToolbarCommandTable().size(), 89u);
    EXPECT_EQ(FindToolbarIconId(ID_FILE_NEW), 594);
    EXPECT_EQ(FindToolbarIconId(ID_EXPORT_CLIPBOARD), 783);
    EXPECT_EQ(FindToolbarIconId(ID_COPY_STAR_SIDE), 783);
    EXPECT_EQ(FindToolbarIconId(ID_HELP_VK_PAGE), 619);
    // The box ids, the separator's id and unknown numbers all give -1.
    for (int id : {279, 280, 281, 1, 0, 40000})
        EXPECT_EQ(FindToolbarIconId(id), -1) << id;
    EXPECT_EQ(kBeadAppearanceIcons[0], 681);
    EXPECT_EQ(kBeadAppearanceIcons[38], 736);
}

// Leading digits count and the rest is dropped, so "250abc" becomes "250%". A refused text is left
// unchanged but its number is still reported, with one too large held at 0xFFFFFFFF.
TEST_F(Toolbar, ZoomTextsBetween5And3000AreTaken) {
    CFakeHost host;
    host.m_zoom = 150;
    CTestLayout bar;
    bar.SetDefaultLayout();
    struct Case {
        CString text;
        bool ok;
        unsigned percent;
        CString normalised;
    } cases[] = {{"250abc", true, 250, "250%"},
                 {"4", false, 4, "4"},
                 {"3000", true, 3000, "3000%"},
                 {"3001", false, 3001, "3001"},
                 {"5%", true, 5, "5%"},
                 {"abc", false, 0, "abc"},
                 {"99999999999999999999", false, 0xFFFFFFFFu, "99999999999999999999"}};
    for (const Case& c : cases) {
        CString text = c.text;
        unsigned percent = 0;
        EXPECT_EQ(bar.ParseZoomText(text, percent), c.ok) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
        EXPECT_EQ(text, c.normalised) << c.text;
        if (!c.ok) {
            // After a refusal the box goes back to the host's current zoom, 150 here.
            EXPECT_EQ(bar.ShownZoomText(), "150%") << c.text;
        }
    }
}

TEST_F(Toolbar, EnterInTheZoomBoxRequestsTheZoom) {
    CFakeHost host;
    // Opens up the setter of the box text so that the test can play the user's typing.
    struct ZoomBar : CTestLayout {
        void Type(const CString& text) { SetZoomBoxText(text); }
    } bar;
    bar.SetDefaultLayout();
    bar.Type("250x");
    bar.OnZoomEnter();
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"scale 250", "pane", "focus"}));
    EXPECT_EQ(bar.ShownZoomText(), "250%");
    host.m_calls.clear();
    bar.Type("4");
    bar.OnZoomEnter();
    EXPECT_TRUE(host.m_calls.empty());
    // The fake host only records the scale request and keeps its own zoom, so the refused "4"
    // brings back 100% and not the 250% asked for before.
    EXPECT_EQ(bar.ShownZoomText(), "100%");
    // Without a design picture the text is still normalised.
    host.m_hasView = false;
    bar.Type("300 %");
    bar.OnZoomEnter();
    EXPECT_TRUE(host.m_calls.empty());
    EXPECT_EQ(bar.ShownZoomText(), "300%");
}

TEST_F(Toolbar, ZoomBoxSelectionAndFit) {
    CFakeHost host;
    CTestLayout bar;
    bar.OnZoomSelChange(200);
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"scale 200", "pane", "focus"}));
    host.m_calls.clear();
    host.m_fitted = true;
    // -1 is the fit entry. A picture that is already fitted is not fitted again, but the pane and
    // focus calls still follow.
    bar.OnZoomSelChange(-1);
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"pane", "focus"}));
    host.m_calls.clear();
    host.m_fitted = false;
    bar.OnZoomSelChange(-1);
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"fit", "pane", "focus"}));
    host.m_calls.clear();
    bar.OnModeSelChange(2);
    bar.OnBarMouseMove();
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"mode 2", "hover"}));
}

TEST_F(Toolbar, DropsInsertBeforeTheControlUnderThePoint) {
    CTestLayout bar;
    bar.SetDefaultLayout();
    // Past the last control, and outside the bar: refused.
    int index = -1;
    // Taken before any drop, because a successful one moves the controls to the right.
    const int end = bar.GetPlacements().back().rect.right;
    EXPECT_FALSE(bar.DropItem({CPoint(end + 5, 10), 0, ID_FILE_SAVE_AS, 0, 0}, index));
    EXPECT_FALSE(bar.DropItem({CPoint(10, -1), 0, ID_FILE_SAVE_AS, 0, 0}, index));
    EXPECT_EQ(bar.GetLayout().size(), 33u);

    // Over the save button (74..102): before it, with the catalogue's icon and no arrow.
    ASSERT_TRUE(bar.DropItem({CPoint(80, 10), 0, ID_FILE_SAVE_AS, 0, 0}, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(bar.GetLayout()[2], (Item{0, ID_FILE_SAVE_AS, 571, 0}));
    EXPECT_EQ(bar.GetLayout().size(), 34u);
    // The new button takes 74..102, which pushes the save button to 104.
    EXPECT_EQ(bar.GetPlacements()[3].rect.left, 104);
    // One rebuild for the one accepted drop: the two refused ones caused none.
    EXPECT_EQ(bar.m_rebuilds, 1);
    // In the 2-pixel gap the next control is hit.
    ASSERT_TRUE(bar.DropItem({CPoint(31, 10), 3, 1, 0, 1}, index));
    // x = 31 lies between the first button, which ends at 30, and the second, which starts at 32,
    // so the separator goes in at index 1.
    EXPECT_EQ(index, 1);
    // The zoom box keeps its width; a command without icon gets none.
    ASSERT_TRUE(bar.DropItem({CPoint(3, 10), 1, 279, 60, 0}, index));
    EXPECT_EQ(bar.GetLayout()[0], (Item{1, 279, 60, 0}));
    ASSERT_TRUE(bar.DropItem({CPoint(3, 10), 0, 40000, 0, 0}, index));
    // The catalogue gives -1 for this command, but the item stores 0.
    EXPECT_EQ(bar.GetLayout()[0], (Item{0, 40000, 0, 0}));
}

TEST_F(Toolbar, DropMarkerFollowsTheControlUnderTheDrag) {
    CTestLayout bar;
    bar.SetDefaultLayout();
    bar.TrackDrop(CPoint(80, 10));
    EXPECT_EQ(bar.PaintedDropMarker(), 74);
    // Outside the bar nothing changes; past the last control the marker goes.
    bar.TrackDrop(CPoint(80, 40));
    EXPECT_EQ(bar.PaintedDropMarker(), 74);
    bar.TrackDrop(CPoint(bar.GetPlacements().back().rect.right + 3, 10));
    EXPECT_EQ(bar.PaintedDropMarker(), -1);

    // The marker was removed by the previous step, so it is set again before its pixels are
    // examined.
    bar.TrackDrop(CPoint(80, 10));
    TestCanvas c(200, 30, RGB(255, 255, 255));
    bar.PaintDropMarker(&c.dc);
    // Inverted 2 pixels wide at x - 1, from y 2 to 28 (the wide pen's round ends reach one row further).
    EXPECT_EQ(c.Box(kBlack), CRect(72, 1, 74, 29));
    // Painting inverts, so a second paint at the same place wipes the marker out. Paints therefore
    // have to come in pairs to leave the bar as it was.
    bar.PaintDropMarker(&c.dc);
    EXPECT_EQ(c.Count(kBlack), 0);
    int index = -1;
    bar.DropItem({CPoint(5000, 10), 0, ID_FILE_SAVE_AS, 0, 0}, index);
    // Even a refused drop ends the drag and takes the marker away.
    EXPECT_EQ(bar.PaintedDropMarker(), -1);
}

// Swapping, removing and resetting have to recompute the placements themselves, as nothing here
// calls BuildCtrlList.
TEST_F(Toolbar, CustomisationEditsRebuild) {
    CTestLayout bar;
    bar.SetDefaultLayout();
    bar.SwapButtons(0, 2);
    EXPECT_EQ(bar.GetLayout()[0].id, ID_FILE_SAVE);
    EXPECT_EQ(bar.GetPlacements()[0].rect, CRect(2, 1, 30, 29));
    bar.RemoveButtonAt(1);
    EXPECT_EQ(bar.GetLayout().size(), 32u);
    // Removing the 40-wide open button lets the one after it move up to 32.
    EXPECT_EQ(bar.GetPlacements()[1].rect.left, 32);
    // Indexes outside the layout are ignored, so neither call changes the number of items.
    bar.RemoveButtonAt(99);
    bar.SwapButtons(-1, 0);
    EXPECT_EQ(bar.GetLayout().size(), 32u);
    bar.ResetToDefault();
    EXPECT_EQ(bar.GetLayout().size(), 33u);
}
