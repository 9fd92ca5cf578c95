/*
 * Checks how the wizard moves between its pages and what it leaves behind when it ends. Routing is
 * a decision without side effects on a window: page, button and project type go in, an action with
 * a target page comes out, so whole walks can be traced here. Finishing and cancelling act through
 * the IWizardHost interface, and a fake host keeps the design and logs the requests in order. Both
 * endings also store the wizard's record in the registry, where the fixture looks for it.
 */
#include "design/PatternKind.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "imaging/Image.h"
#include "tools/WizardData.h"
#include "tools/WizardSheetRules.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WizardSheet : public design_test::WithStore {
protected:
    // Opens the key afresh and asks for the size of the value, so it proves that something was
    // written, not what. A missing value and an empty one both count as not stored.
    static bool RecordStored() {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        return key.GetValueSize(CWizardData::kValueName, size) && size > 0;
    }
};

// Records what Finish and Cancel ask of the view, pane and frame.
class FakeHost : public IWizardHost {
public:
    // Handed out by reference, so whatever the ending does to the design can be inspected here
    // afterwards.
    CPattern m_design;
    std::vector<std::string> m_calls;
    bool m_symPaint = false;

    CPattern& GetViewDesign() override { return m_design; }
    void RebuildMainMenu() override { m_calls.push_back("menu"); }
    void RenderAndFitZoom() override { m_calls.push_back("render"); }
    void RenderAsOpened() override { m_calls.push_back("render as opened"); }
    void ClearWizardPointer() override { m_calls.push_back("clear"); }
    void RefreshBeadShapes() override { m_calls.push_back("shapes"); }
    void PostViewMessage(const char* name) override { m_calls.push_back(name); }
    // Commands are logged as decimal text and posted messages by their own name, which is why
    // "32075" can stand beside words in the expected lists.
    void PostFrameCommand(UINT id) override { m_calls.push_back(std::to_string(id)); }
    // A question, not a request: it is answered from m_symPaint and leaves no trace in the log.
    bool IsSymmetricPaintAfterCreate() override { return m_symPaint; }
    void UpdateToolbarForKind() override { m_calls.push_back("toolbar"); }
    void RestoreOriginalImage(const CImage&) override { m_calls.push_back("image"); }
    bool Called(const std::string& call) const {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }
};

// Walks the wizard by pressing buttons as the sheet routes them.
int Press(int page, UINT id, int type, bool paletteOk = true) {
    // Returns the page shown after the button. Default, the fall to the neighbouring page, carries
    // its target in m_page just as GoTo does. Other actions come back as -100 less the action's
    // number, which cannot be mistaken for a page.
    const CWizardRoute route = RouteWizardCommand(page, id, type, [&] { return paletteOk; });
    switch (route.m_action) {
    case CWizardRoute::GoTo:
    case CWizardRoute::Default:
        return route.m_page;
    case CWizardRoute::Stay:
        return page;
    default:
        return -100 - route.m_action;
    }
}

TEST_F(WizardSheet, RoutesByProjectType) {
    // type 0: 0 → 3 → 4, type 1: 0 → 3 → 5, then Finish.
    EXPECT_EQ(Press(0, IDC_WIZ_NEXT, 0), 3);
    EXPECT_EQ(Press(3, IDC_WIZ_NEXT, 0), 4);
    EXPECT_EQ(Press(3, IDC_WIZ_NEXT, 1), 5);
    EXPECT_EQ(RouteWizardCommandChecked(4, IDC_WIZ_NEXT, 0, true).m_action, CWizardRoute::Finish);
    EXPECT_EQ(RouteWizardCommandChecked(5, IDC_WIZ_NEXT, 1, true).m_action, CWizardRoute::Finish);
    // Back: 5 → 3, 3 → 0, 2 → 0; pages 1 and 4 fall to the neighbour.
    EXPECT_EQ(Press(5, IDC_WIZ_BACK, 1), 3);
    EXPECT_EQ(Press(3, IDC_WIZ_BACK, 2), 0);
    EXPECT_EQ(Press(2, IDC_WIZ_BACK, 2), 0);
    EXPECT_EQ(Press(4, IDC_WIZ_BACK, 0), 3);
    EXPECT_EQ(Press(1, IDC_WIZ_BACK, 2), 0);
    // type 2: 0 → 1 → 2 → 3 → 4.
    int page = 0;
    std::vector<int> seen{page};
    for (int i = 0; i < 4; ++i)
        seen.push_back(page = Press(page, IDC_WIZ_NEXT, 2));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    // A failed palette check stays on 3, and is asked only there.
    EXPECT_EQ(Press(3, IDC_WIZ_NEXT, 0, false), 3);
    int asked = 0;
    // Type 2 leaves page 3 without the palette check, and page 0 does not need one, so the counter
    // stays 0. The callback runs only when its answer decides the route.
    RouteWizardCommand(3, IDC_WIZ_NEXT, 2, [&] { return ++asked, true; });
    RouteWizardCommand(0, IDC_WIZ_NEXT, 0, [&] { return ++asked, true; });
    EXPECT_EQ(asked, 0);
    for (int p = 0; p < WIZ_PAGE_COUNT; ++p)
        EXPECT_EQ(RouteWizardCommandChecked(p, IDCANCEL, 0, true).m_action, CWizardRoute::Cancel);
}

TEST_F(WizardSheet, PageIconsAndBackButton) {
    // The last argument suppresses the icon of the first page. That page otherwise has an icon of
    // its own, while later pages choose by project type, and an unknown type such as 7 gets the
    // icon of type 1.
    EXPECT_EQ(GetWizardPageIcon(0, 0, true), 0u);
    EXPECT_EQ(GetWizardPageIcon(0, 0, false), 594u);
    const struct {
        int type;
        UINT icon;
    } cases[] = {{0, 601}, {2, 600}, {1, 598}, {7, 598}};
    for (const auto& c : cases)
        for (int page = 1; page < WIZ_PAGE_COUNT; ++page)
            EXPECT_EQ(GetWizardPageIcon(page, c.type, false), c.icon) << c.type;
    EXPECT_FALSE(IsWizardBackShown(0));
    for (int page = 1; page < WIZ_PAGE_COUNT; ++page)
        EXPECT_TRUE(IsWizardBackShown(page));
}

TEST_F(WizardSheet, FinishPostsTheFollowUps) {
    struct Case {
        int page, kind;
        bool symPaint, effectsChanged;
        std::vector<std::string> calls;
    };
    // Page 4 asks for a render, page 5 for a refresh of the bead shapes. The order of the calls is
    // part of the check, with the toolbar last. The bell's dialog message takes the place of
    // command 32075, even though symmetric paint is on in that row.
    const Case cases[] = {
        {4, 1, true, true, {"menu", "render", "clear", "MsgNewDesignWizardFinished", "32075", "toolbar"}},
        {5, KIND_BELL, true, false, {"clear", "shapes", "MsgNewDesignWizardFinished", "Msg3DBellDlgStart", "toolbar"}},
        {5, 40, false, false, {"clear", "shapes", "MsgNewDesignWizardFinished", "toolbar"}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.m_symPaint = c.symPaint;
        host.m_design = tools_test::Geometric(21, 3);
        host.m_design.m_enabledEffects = {1, 2};
        host.m_design.m_withoutOriginal = 1;
        CWizardData record;
        record.m_designParams.m_kind = c.kind;
        // The design has effects {1, 2}. The list {2, 1} holds the same ones in another order and
        // must not trigger a menu rebuild; {1} differs and does.
        const std::vector<int32_t> copyEffects =
            c.effectsChanged ? std::vector<int32_t>{1} : std::vector<int32_t>{2, 1};
        FinishWizard(c.page, true, copyEffects, record, host);
        EXPECT_EQ(host.m_calls, c.calls) << c.page << " " << c.kind;
        EXPECT_TRUE(host.m_design.IsModified());
        EXPECT_TRUE(RecordStored());
    }
    // Not applied: the menu stays; a design with a picture shows it.
    FakeHost host;
    host.m_design = tools_test::Geometric(21, 3);
    // The effects differ from the empty list passed below, so the menu would be rebuilt if the
    // design had been applied. This isolates the applied flag.
    host.m_design.m_enabledEffects = {1};
    host.m_design.m_withoutOriginal = 0;
    CWizardData record;
    FinishWizard(5, false, {}, record, host);
    EXPECT_FALSE(host.Called("menu"));
    EXPECT_EQ(host.m_design.m_pictureBehind, 1);
    EXPECT_TRUE(host.m_design.IsContourShown());
}

TEST_F(WizardSheet, CancelPutsTheDesignBackWhenApplied) {
    // Left empty, since the fake host ignores the contents; what counts is whether a pointer or
    // null is passed.
    const CImage picture;
    // Used again by each case and in the comparison after the call, so cancelling must leave it
    // intact. The two designs differ in kind, 21 against 40, which shows at once which of them the
    // host holds.
    CPattern earlier = tools_test::Geometric(21, 3);
    const CPattern built = tools_test::Geometric(40, 5);
    const struct {
        bool applied, image;
        bool restored;
        const char* imageCall;
    } cases[] = {{false, false, false, nullptr}, {true, false, true, "render as opened"}, {true, true, true, "image"}};
    for (const auto& c : cases) {
        FakeHost host;
        host.m_design = built;
        CWizardData record;
        CancelWizard(c.applied, earlier, c.image ? &picture : nullptr, record, host);
        EXPECT_EQ(tools_test::SameBeads(host.m_design, earlier), c.restored);
        EXPECT_EQ(host.m_design.m_kind, c.restored ? 21 : 40);
        // A null name marks the case where nothing was applied, so no redraw is looked for. The
        // wizard pointer is cleared and the record stored in that case too.
        if (c.imageCall != nullptr) {
            EXPECT_TRUE(host.Called(c.imageCall));
        }
        EXPECT_TRUE(host.Called("clear"));
        EXPECT_TRUE(RecordStored());
    }
}

} // namespace
