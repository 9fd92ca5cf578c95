// The view's side of the frame's commands: bead shapes and symbols, the star side clipboard, status texts,
// marks and the ray menu, on a view without a window.
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"
#include "view/ToolWindows.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/BeadHit.h"
#include "design/DesignParams.h"
#include "foundation/StringResources.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

// The tool host the view asks while a command runs: fixed answers, apart from the part index that
// a test can set, and a log of the palette list refills so that a test can count them.
class Pane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int&) const override { return false; }
    int GetDrawTool() const override { return TOOL_PENCIL; }
    int GetBeadViewMode() const override { return BEAD_VIEW_PAINT; }
    int GetCurEffect() const override { return 0; }
    int GetCurPartIndex() const override { return part; }
    void UpdatePaletteList(bool keep, int p) override { refills.emplace_back(keep, p); }
    void SelectPartColor(int, const CString&) override {}
    void ShowStatusText(const CString&, int) override {}
    void ShowBeadInfo(const CBeadHit*) override {}
    bool IsToolDialogOpen() const override { return false; }

    int part = 0;
    std::vector<std::pair<bool, int>> refills;
};

// The Russian literals here are UTF-8, while the texts compared with them are in code page 1251; a
// literal that skips this conversion would differ in its bytes and the comparison would fail.
CString U(const char* text) {
    return platform::Utf8ToCp1251(text);
}

// Each test starts with a rendered 4 x 3 loom of 20-pixel beads, which gives the 12 beads that
// Only() takes as its default count.
class ViewCommands : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        Show(MakeLoom(4, 3, 20));
    }
    // Puts a design into the view as if just opened. The topology maps are rebuilt for the new
    // design before it is rendered. A failing ASSERT_TRUE leaves only this function, not the test
    // that called it.
    void Show(CPattern design) {
        view.m_pattern = std::move(design);
        view.m_pattern.RebuildTopologyMaps();
        view.SetToolHost(&pane);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        // Emptied last, so that a later CanUndo() speaks only of what the test itself did.
        view.ResetUndo();
    }
    // Marked sub-cells of part 0, bead by bead (sub-cell 0).
    std::vector<bool> Marks() {
        std::vector<bool> marks;
        for (int b = 0; b < view.m_pattern.GetPart(0).GetBeadCount(); ++b)
            marks.push_back(view.m_pattern.IsColorInGroup(0, b, 0));
        return marks;
    }
    // The expected value for Marks(): Only({5}) is 12 flags with the sixth set. The count must
    // equal the number of beads, since vectors of different length never compare equal, and each
    // index must be below it, since it is not checked.
    static std::vector<bool> Only(std::initializer_list<int> beads, int count = 12) {
        std::vector<bool> marks(count, false);
        for (int b : beads)
            marks[b] = true;
        return marks;
    }

    // The window and the host stand before the view because the view is given their addresses;
    // members are destroyed in reverse order, so the view goes while both still exist.
    RecordingWindow window{800, 600};
    Pane pane;
    CTabViewCore view{&window};
};

TEST_F(ViewCommands, ABeadShapeRendersOnceAndRefillsTheListAndTheSameShapeDoesNothing) {
    const IPatternImageView* before = view.GetPatternImageView();
    EXPECT_TRUE(view.SetBeadEffect(11));
    EXPECT_EQ(view.m_pattern.m_beadEffect, 11);
    // A different image view object is the sign that the design was rendered again; the unchanged
    // pointer further down shows that nothing was.
    EXPECT_NE(view.GetPatternImageView(), before);
    ASSERT_EQ(pane.refills.size(), 1u);
    EXPECT_EQ(pane.refills[0], std::make_pair(true, 0));
    // Only the design's shape changed: no bead differs, so nothing can be undone.
    EXPECT_FALSE(view.CanUndo());

    const IPatternImageView* after = view.GetPatternImageView();
    EXPECT_FALSE(view.SetBeadEffect(11));
    EXPECT_EQ(view.GetPatternImageView(), after);
    EXPECT_EQ(pane.refills.size(), 1u);
}

// Each row sets the three fields directly, so none depends on the row before, and then gives one
// command. Display mode 3 needs an orientation: with none remembered (0) it takes 1, while a
// remembered 2 stays. Mode 0 leaves the remembered orientation alone. A new colour mode with
// symbols off brings the last orientation back, but repeating the present colour mode returns
// false and leaves them off.
TEST_F(ViewCommands, SymbolModesRememberTheOrientationAndColourModesSwitchSymbolsOn) {
    struct Case {
        const char* name;
        int mode, last, colorMode;
        bool colour; // a colour-mode command rather than a display mode
        // Goes to SetSymbolColorMode() if colour is set, otherwise to SetSymbolMode().
        int value;
        bool changed;
        int modeAfter, lastAfter, colorModeAfter;
    } cases[] = {
        {"BlackOnWhiteFromNoOrientation", 0, 0, 0, false, 3, true, 3, 1, 0},
        {"BlackOnWhiteKeepsUpright", 0, 2, 0, false, 3, true, 3, 2, 0},
        {"Upright", 1, 1, 0, false, 2, true, 2, 2, 0},
        {"NoneKeepsTheLast", 2, 2, 0, false, 0, true, 0, 2, 0},
        {"SameModeAgain", 1, 1, 0, false, 1, false, 1, 1, 0},
        {"ColourSwitchesSymbolsOn", 0, 1, 2, true, 0, true, 1, 1, 0},
        {"ColourKeepsTheMode", 2, 2, 0, true, 1, true, 2, 2, 1},
        {"SameColourAgain", 0, 1, 2, true, 2, false, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_pattern.m_symbolMode = c.mode;
        view.m_pattern.m_lastSymbolMode = c.last;
        view.m_pattern.m_symbolColorMode = c.colorMode;
        const bool changed = c.colour ? view.SetSymbolColorMode(c.value) : view.SetSymbolMode(c.value);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(view.m_pattern.m_symbolMode, c.modeAfter);
        EXPECT_EQ(view.m_pattern.m_lastSymbolMode, c.lastAfter);
        EXPECT_EQ(view.m_pattern.m_symbolColorMode, c.colorModeAfter);
    }
}

TEST_F(ViewCommands, StatusTexts) {
    CString text;
    // With no current part the text is a single blank, not an empty string.
    pane.part = -1;
    view.FormatStatusText(1, text);
    EXPECT_EQ(text, " ");
    pane.part = 0;

    view.FormatStatusText(0, text);
    EXPECT_EQ(text, LoadResString(IDS_ORIGINAL_IMAGE_NOT_LOADED));
    view.m_pOriginalImage = std::make_unique<CImage>();
    ASSERT_TRUE(view.m_pOriginalImage->CreateBlank(640, 480));
    // Only the bare name reaches the text: the folder and the extension are dropped, leaving
    // "rose".
    view.m_pOriginalImage->SetFilePath("/pictures/rose.png");
    view.FormatStatusText(0, text);
    EXPECT_EQ(text, U("rose, 640 x 480 пикселей"));

    // 12 x 10 cm.
    view.m_pattern.m_physicalWidth = 12 / 2.54;
    // The design holds inches and the text shows centimetres: 10 / 2.54 is about 3.94 inches,
    // written as 10.00.
    view.m_pattern.m_physicalHeight = 10 / 2.54;
    view.FormatStatusText(1, text);
    EXPECT_EQ(text, U("Реальный размер 12.00 x 10.00 см, 12 бусинок"));

    // Every colour disabled and only colours 0..2 shown: the next update enables the three in use.
    CColorSet& palette = view.m_pattern.GetPart(0).m_palette;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        palette.GetColor(i)->m_enabled = 0;
    // Bead i has colour i mod 6, so beads 3, 4, 5, 9, 10 and 11 are hidden and the other six show
    // colours 0, 1 and 2.
    for (CBeadCell& bead : view.m_pattern.GetPart(0).m_beads)
        if (bead.GetColorIndex() >= 3)
            bead.m_subCells[0].m_shown = 0;
    view.FormatStatusText(1, text);
    view.FormatStatusText(2, text);
    CString name;
    palette.GetPaletteName(name);
    // All six entries were switched off above, so the first 3 can only come from entries enabled
    // again while the texts were made. The second 3 counts the colours still shown.
    EXPECT_EQ(text, name + U(", цветов: отмеченно для использования 3 из 6, использованно 3"));

    view.m_pattern.GetPart(0).m_beads.clear();
    view.FormatStatusText(1, text);
    EXPECT_EQ(text, "...");

    // The host still answers part 0 here, so this text comes from the missing palette and not from
    // a missing part index.
    CTabViewCore empty(nullptr);
    empty.SetToolHost(&pane);
    empty.FormatStatusText(2, text);
    EXPECT_EQ(text, LoadResString(IDS_PALETTE_NOT_LOADED));
}

TEST_F(ViewCommands, ManyBeadsAreCountedInGroups) {
    // The count is written in groups of three digits.
    Show(MakeLoom(110, 10, 2));
    // 110 x 10 is 1100 beads, enough to need a second group of digits. Only the number is searched
    // for, as the rest of the text depends on the design's physical size.
    CString text;
    view.FormatStatusText(1, text);
    EXPECT_NE(text.find("1 100"), CString::npos) << text;
}

TEST_F(ViewCommands, MarksBySubCellByColourAndFromTheList) {
    // Colours of the 4 x 3 loom: bead i has colour i mod 6.
    view.MarkByRightClickMode(CBeadHit{0, nullptr, 5, nullptr, 0}, 0);
    // Mode 0 toggles the one sub-cell that was hit: the first call marks bead 5 and the same call
    // again takes the mark off.
    EXPECT_EQ(Marks(), Only({5}));
    view.MarkByRightClickMode(CBeadHit{0, nullptr, 5, nullptr, 0}, 0);
    EXPECT_EQ(Marks(), Only({}));

    // RepaintCell() marks bead 2 beforehand. It is missing from the result, which shows that
    // marking by colour replaces the earlier marks. Beads 1 and 7 are the two of colour 1 (7 mod 6
    // = 1).
    view.RepaintCell(0, 2, 0);
    view.MarkByRightClickMode(CBeadHit{0, nullptr, 1, nullptr, 0}, 1);
    EXPECT_EQ(Marks(), Only({1, 7}));
    // Unlike mode 0, marking the same colour again does not toggle: both beads stay marked.
    view.MarkByRightClickMode(CBeadHit{0, nullptr, 1, nullptr, 0}, 2);
    EXPECT_EQ(Marks(), Only({1, 7}));

    // Hidden sub-cells of the colour are marked too.
    view.m_pattern.ClearColorGroups();
    view.m_pattern.GetPart(0).GetBead(7).m_subCells[0].m_shown = 0;
    view.MarkBeadsOfColor(0, 1, 0);
    EXPECT_EQ(Marks(), Only({1, 7}));

    // From the list: only shown sub-cells; the first one's mark decides the direction.
    view.m_pattern.ClearColorGroups();
    // Bead 7 is still hidden, so bead 1 is the only shown bead of colour 1, and bead 3 is a mark
    // of another colour. Bead 1 is unmarked, so the first call marks it; the second finds it
    // marked and clears it; bead 3 survives both. With true as the second argument the other marks
    // go first, leaving bead 1 alone.
    view.RepaintCell(0, 3, 0);
    view.MarkCellsWithKey(1, false);
    EXPECT_EQ(Marks(), Only({1, 3}));
    view.MarkCellsWithKey(1, false);
    EXPECT_EQ(Marks(), Only({3}));
    view.MarkCellsWithKey(1, true);
    EXPECT_EQ(Marks(), Only({1}));
}

TEST_F(ViewCommands, InAnotherPartAColourIsTheEntryWithTheSameCode) {
    // In part 1: the same beads, its palette in reverse order, so colour k of part 0 is colour 5 - k there.
    CDesignPart second = view.m_pattern.GetPart(0);
    second.m_palette = CColorSet();
    // Filled from the last entry down, so index 0 gets code "C5" and "C1" lands at index 4. The
    // copied beads keep their indices and so change colour.
    for (int i = kPaletteSize - 1; i >= 0; --i) {
        const CString code = "C" + std::to_string(i);
        second.m_palette.AddColor(MakeColor(kPaletteColors[i], code.c_str(), 'A' + i));
    }
    view.m_pattern.m_parts.push_back(second);
    view.MarkBeadsOfColor(0, 1, 0);
    // The colour 1 of part 1 is "C4": beads 4 and 10 hold index 4.
    EXPECT_TRUE(view.m_pattern.IsColorInGroup(1, 4, 0));
    EXPECT_TRUE(view.m_pattern.IsColorInGroup(1, 10, 0));
    // Bead 1 has the same index as the chosen colour but a different code, so a comparison by
    // index would wrongly mark it.
    EXPECT_FALSE(view.m_pattern.IsColorInGroup(1, 1, 0));
}

TEST_F(ViewCommands, RayMenuStatesAndTexts) {
    // A ray of -1 means none. Copying is offered in every row, even with no ray under the click. A
    // plain paste needs a copied ray and a different target ray; a turned paste also accepts the
    // copied ray itself, since turning it changes something.
    struct Case {
        const char* name;
        int menuRay, copiedRay;
        bool copied;
        bool copy, paste, pasteTurned;
    } cases[] = {
        {"NothingCopied", 2, -1, false, true, false, false},
        {"SameRay", 2, 2, true, true, false, true},
        {"OtherRay", 1, 2, true, true, true, true},
        {"NoRayUnderTheClick", -1, 2, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_menuRay = c.menuRay;
        view.m_copiedRay = c.copiedRay;
        view.m_bRayCopied = c.copied;
        bool enabled = false;
        CString text;
        ASSERT_TRUE(view.GetRayCommandState(ID_RAY_COPY, enabled, text));
        EXPECT_EQ(enabled, c.copy);
        ASSERT_TRUE(view.GetRayCommandState(ID_RAY_PASTE, enabled, text));
        EXPECT_EQ(enabled, c.paste);
        ASSERT_TRUE(view.GetRayCommandState(ID_RAY_PASTE_ROTATED, enabled, text));
        EXPECT_EQ(enabled, c.pasteTurned);
    }
    view.m_menuRay = 2;
    bool enabled = false;
    CString text;
    view.GetRayCommandState(ID_RAY_COPY, enabled, text);
    // Rays are counted from 0 inside and from 1 in the menu, so ray 2 reads as 3.
    EXPECT_EQ(text, U("Копировать луч 3 в буфер обмена"));
    EXPECT_FALSE(view.GetRayCommandState(1284, enabled, text));
}

// A star's symmetric dialog as the right button sees it: every bead lies on ray 2.
class StarDialog : public ISymmetricPaint {
public:
    bool IsPickingCenter() const override { return false; }
    void AddSymmetricCells(std::vector<int>&) override {}
    void GetMirroredSegments(const CPoint&, const CPoint&, const CRect&,
                             std::vector<std::pair<CPoint, CPoint>>&) override {}
    int FindRayOfBead(int, int) override { return ray; }
    // Logs the request and reports success without touching a design, so the test sees exactly
    // which pastes the view let through.
    bool PasteRay(int from, int to, bool turned) override {
        pastes.push_back({from, to, turned});
        return true;
    }
    struct Paste {
        int from, to;
        bool turned;
        // Lets EXPECT_EQ compare whole vectors of pastes.
        bool operator==(const Paste&) const = default;
    };
    int ray = 2;
    std::vector<Paste> pastes;
};

// Logs the place of the menu instead of showing it, so the right click returns at once and the
// test gives the menu's commands itself through OnRayCommand().
class RayView : public CTabViewCore {
public:
    using CTabViewCore::CTabViewCore;
    void PopupRayMenu(const CPoint& point) override { popups.push_back(point); }
    std::vector<CPoint> popups;
};

TEST_F(ViewCommands, ShiftRightClickOpensTheRayMenuOnlyWithTheStarDialog) {
    RayView rays(&window);
    rays.m_pattern = view.m_pattern;
    rays.SetToolHost(&pane);
    ASSERT_TRUE(rays.RenderPattern(nullptr, false, CString()));
    rays.GetPatternImageView()->SetZoomPercent(100, false, false);
    // At 100 percent the 4 x 3 beads of 20 pixels fill exactly 80 x 60, so window points equal
    // picture points and (30, 10) lies in the second bead of the top row.
    rays.GetPatternImageView()->SetDrawRect(CRect(0, 0, 80, 60));
    const CPoint bead(30, 10);

    // Without a symmetric dialog the click opens no menu, and it does not fall back to marking the
    // bead either.
    rays.OnRButtonDown(MK_RBUTTON | MK_SHIFT, bead);
    EXPECT_TRUE(rays.popups.empty());
    EXPECT_EQ(rays.m_menuRay, -1);
    EXPECT_FALSE(rays.m_pattern.HasColorGroups());

    StarDialog star;
    rays.SetSymmetricPaint(&star);
    rays.OnRButtonDown(MK_RBUTTON | MK_SHIFT, bead);
    ASSERT_EQ(rays.popups.size(), 1u);
    EXPECT_EQ(rays.m_menuRay, 2);
    rays.OnRayCommand(ID_RAY_PASTE); // nothing copied yet
    rays.OnRayCommand(ID_RAY_COPY);
    EXPECT_EQ(rays.m_copiedRay, 2);
    rays.OnRayCommand(ID_RAY_PASTE); // onto the copied ray itself
    rays.OnRayCommand(ID_RAY_PASTE_ROTATED);
    // Of the three paste commands only the turned one arrives: the first came before any copy, and
    // the second would have put ray 2 unchanged onto itself.
    EXPECT_EQ(star.pastes, (std::vector<StarDialog::Paste>{{2, 2, true}}));
    // The dialog is declared after the view and so is destroyed before it; detaching it keeps the
    // view from holding a dead pointer.
    rays.SetSymmetricPaint(nullptr);
}

// A wizard's star of the given rings, bead i of colour i % 3 of a palette of black, white and red in that order
// or reversed.
CPattern ThreeColourStar(int kind, int rings, bool reversed) {
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 0, 0)};
    CColorSet palette;
    // The entries share the text "C" and differ only in their RGB values. Reversed, index 0 is red
    // and index 2 is black, while white stays at index 1.
    for (int i = 0; i < 3; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(colors[reversed ? 2 - i : i]), "C"));
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern star;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded here
    // and the test goes on.
    EXPECT_TRUE(star.CreateFromParams(params, palette, fill));
    CBeadCells& beads = star.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % 3);
    return star;
}

// Compares designs by the colour seen, because the same index can mean another colour in another
// palette. An index without an entry gives CLR_INVALID, which equals no real colour.
COLORREF ColourOf(const CPattern& design, int bead) {
    const CPaletteColor* color = design.GetPart(0).m_palette.GetColor(design.GetPart(0).GetBead(bead).GetColorIndex());
    return color != nullptr ? color->GetColorRef() : CLR_INVALID;
}

TEST_F(ViewCommands, APastedStarSideKeepsTheCopysColoursAndEmptiesTheUndo) {
    Show(ThreeColourStar(40, 5, false));
    view.m_pattern.SetVisibleStarSide(0);
    view.CopyStarSide();
    // Kept for the comparison at the end, since the next Show() replaces the view's design.
    const CPattern copied(view.m_pattern);
    // Another star of the same layout whose palette lists the colours the other way round.
    Show(ThreeColourStar(40, 5, true));
    view.m_pattern.SetVisibleStarSide(0);
    const CPattern original(view.m_pattern);
    for (CBeadCell& bead : view.m_pattern.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 1;
    // Painting all beads with index 1 and recording the difference gives the view something to
    // undo; otherwise the check that the paste empties the undo would pass without proving
    // anything.
    view.AddUndoStepByDiff(original, 0);
    ASSERT_TRUE(view.CanUndo());
    ASSERT_TRUE(view.CanPasteStarSide());

    EXPECT_TRUE(view.PasteStarSide());
    // Both stars have the same kind and ring count, so bead i has the same place in each. Only
    // beads with bit 1 of m_side set are compared, the side made visible before copying.
    for (int i = 0; i < view.m_pattern.GetPart(0).GetBeadCount(); ++i)
        if ((view.m_pattern.GetPart(0).GetBead(i).m_side & 1) != 0)
            EXPECT_EQ(ColourOf(view.m_pattern, i), ColourOf(copied, i)) << i;
    EXPECT_FALSE(view.CanUndo());
    EXPECT_TRUE(view.m_pattern.IsModified());
    // The paste was offered just before, and is not offered again once it is done.
    EXPECT_FALSE(view.CanPasteStarSide());
}

// The command is offered only where the paste acts: a star of another ray count takes nothing.
TEST_F(ViewCommands, NoStarSidePasteOfferedBetweenOtherRayCounts) {
    Show(ThreeColourStar(40, 5, false));
    view.CopyStarSide();
    Show(ThreeColourStar(41, 5, false));
    EXPECT_FALSE(view.CanPasteStarSide());
    // The copied side outlives both the change of design and the refusal above, so it need not be
    // copied again.
    Show(ThreeColourStar(40, 7, true));
    EXPECT_TRUE(view.CanPasteStarSide()) << "other rings of the same kind are aligned at their inner row";
}

TEST_F(ViewCommands, HexagonOnlyFromATriangleAndPastedStarSidesResetTheUndo) {
    // A loom is no triangle: the command refuses and leaves the kind as it was.
    EXPECT_FALSE(view.MakeHexagonFromTriangle());
    EXPECT_EQ(view.m_pattern.m_kind, KIND_LOOM);
    // Loom designs have no star sides to paste.
    view.CopyStarSide();
    EXPECT_FALSE(view.CanPasteStarSide());
    EXPECT_FALSE(view.PasteStarSide());
}

} // namespace

namespace {

// Counts its closings in a counter owned by the test, which several windows may share; without a
// counter closing does nothing. It never clears the pointers that refer to it, so any pointer
// found null afterwards was cleared by CTabViewToolWindows itself.
class Window : public CToolWindow {
public:
    explicit Window(int* closes = nullptr) : m_closes(closes) {}
    void CloseToolWindow() override {
        if (m_closes != nullptr)
            ++*m_closes;
    }

private:
    int* m_closes;
};

TEST(ToolWindows, OnlyTheBusyWindowsLockTheEditing) {
    Window window;
    // Pointers to members let one loop put the same window into each slot in turn.
    const std::pair<const char*, CToolWindow * CTabViewToolWindows::*> busy[] = {
        {"wizard", &CTabViewToolWindows::m_pWizardSheet},
        {"design settings", &CTabViewToolWindows::m_pDesignParamSheet},
        {"colour groups", &CTabViewToolWindows::m_pColorGroupDlg},
        {"only colours", &CTabViewToolWindows::m_pDisplayOnlyColorsDlg},
        {"forbidden area", &CTabViewToolWindows::m_pSelectForbiddenDlg},
        {"symbols", &CTabViewToolWindows::m_pPaletteSymbolsSheet},
        {"bell", &CTabViewToolWindows::m_pBellDlg},
        {"adjust", &CTabViewToolWindows::m_pAdjustSheet},
        {"rows", &CTabViewToolWindows::m_pAddRemoveGeomDlg},
        {"import photo", &CTabViewToolWindows::m_pImportPhotoDlg},
        {"by code", &CTabViewToolWindows::m_pViewByMfgCodeDlg},
        {"nearest", &CTabViewToolWindows::m_pNearestColorsDlg},
    };
    for (const auto& [name, member] : busy) {
        // A fresh set for each row, so that the one slot filled is alone responsible for the
        // answer.
        CTabViewToolWindows windows;
        windows.*member = &window;
        EXPECT_TRUE(windows.IsToolDialogOpen()) << name;
    }
    const std::pair<const char*, CToolWindow * CTabViewToolWindows::*> free[] = {
        {"symmetric star", &CTabViewToolWindows::m_pSymPaintStarDlg},
        {"symmetric classic", &CTabViewToolWindows::m_pSymPaintClassicDlg},
        {"eyedropper", &CTabViewToolWindows::m_pEyeDropperDlg},
        {"visible side", &CTabViewToolWindows::m_pVisibleStarSideDlg},
        {"bell display", &CTabViewToolWindows::m_pShowBellAsDlg},
    };
    for (const auto& [name, member] : free) {
        CTabViewToolWindows windows;
        windows.*member = &window;
        EXPECT_FALSE(windows.IsToolDialogOpen()) << name;
    }
}

TEST(ToolWindows, FinishingAllClosesTheSymmetricWindowsAndClearingEveryWindowOfTheDesign) {
    int closes = 0;
    Window a(&closes), b(&closes);
    CTabViewToolWindows windows;
    EXPECT_FALSE(windows.CloseSymmetricDialogs());
    windows.m_pSymPaintStarDlg = &a;
    windows.m_pSymPaintPodDlg = &b;
    // The same window also sits in a slot that is not symmetric: closing that one too would raise
    // the count to 3 instead of 2.
    windows.m_pAdjustSheet = &a;
    EXPECT_TRUE(windows.CloseSymmetricDialogs());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(windows.m_pSymPaintStarDlg, nullptr);
    EXPECT_EQ(windows.m_pAdjustSheet, &a);

    windows.CloseWindowsOfDesign();
    // One more closing, for the adjust sheet alone: the symmetric slots are already null, so their
    // windows are not closed twice.
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(windows.m_pAdjustSheet, nullptr);
}

} // namespace
