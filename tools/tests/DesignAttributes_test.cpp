/*
 * Checks the rules behind a design's attributes: bead size entry, scaling a design to a new bead
 * size, copying a statistics row, the bell template button and the password asked before texts are
 * changed. Bead sizes are stored in inches but edited in millimetres, so the size tests convert on
 * the way in and out. Refusals show up as message boxes recorded by the fixture, and the tests
 * compare the last box and the focus id. The password test keeps one list of accepted passwords
 * across its calls, so their order matters.
 */
#include "design/DesignInfo.h"
#include "tools/DesignAttributes.h"
#include "tools/DesignPasswords.h"
#include "tools/tests/ToolsTestSupport.h"

#include "foundation/ClipboardText.h"
#include "platform/testing/MemoryClipboard.h"

#include <gtest/gtest.h>

namespace {

using design_test::Cp;

class DesignAttributes : public design_test::WithStore {};

// Takes millimetres and stores inches, the unit a CBeadSize holds. A flag of 1 marks the entry
// that may go without a name.
CBeadSize Entry(float widthMm, float heightMm, int flag, const char* name = "") {
    CBeadSize entry;
    entry.m_name = name;
    entry.m_width = widthMm / 25.4f;
    entry.m_height = heightMm / 25.4f;
    entry.m_user = flag;
    return entry;
}

TEST_F(DesignAttributes, HeightFollowsTheWidth) {
    CBeadParam param(Entry(2, 3, 1));
    // Turns the entry's inches into millimetres, so the width reads 2 below and not 0.0787.
    param.Initialise();
    EXPECT_TRUE(param.KeepsProportion());
    EXPECT_NEAR(param.GetEntry().m_width, 2, 1e-5);
    // The ratio comes from the opening size: 4 * 3 / 2 = 6, returned as text with six decimals.
    EXPECT_EQ(param.OnWidthChanged("4"), "6.000000");
    CBeadSize out;
    // Hands the size back in inches and with the new height, not the 3 mm it opened with.
    param.LoadDefaults(out);
    EXPECT_NEAR(out.m_height * 25.4f, 6, 1e-5);

    // Without a height, or a width, there is no proportion to keep.
    for (const CBeadSize& entry : {Entry(2, 0, 1), Entry(0, 3, 1)}) {
        CBeadParam free(entry);
        free.Initialise();
        // A zero side gives no usable ratio, so the width change returns an empty text and there
        // is no new height to show.
        EXPECT_FALSE(free.KeepsProportion());
        EXPECT_TRUE(free.OnWidthChanged("4").empty());
    }
}

TEST_F(DesignAttributes, BeadSizeChecks) {
    struct Case {
        float width, height;
        const char* name;
        int flag;
        const char* message; // null: accepted
        UINT focus;
    };
    // Each refused row has one bad value and expects the focus on that field. The two rows with an
    // empty name differ in the flag alone: 0 demands a name, 1 does not.
    const Case cases[] = {
        {0, 3, "n", 0, "Неверная ширина бусинки", CBeadParam::IDC_WIDTH},
        {2, -1, "n", 0, "Неверная высота бусинки", CBeadParam::IDC_HEIGHT},
        {2, 3, "", 0, "Неверное имя бусинки", CBeadParam::IDC_NAME},
        {2, 3, "", 1, nullptr, 0},
        {2, 3, "n", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        CBeadParam param(Entry(2, 3, c.flag));
        param.Initialise();
        UINT focus = 0;
        const size_t boxes = m_boxes.Boxes().size();
        EXPECT_EQ(param.Validate(c.width, c.height, c.name, focus), c.message == nullptr);
        EXPECT_EQ(focus, c.focus);
        if (c.message) {
            ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_boxes.Boxes().back().text, Cp(c.message));
        }
    }
}

TEST_F(DesignAttributes, DesignScalesWithTheBeadWidth) {
    CPattern design;
    design.Clear(tools_test::Palette(), true);
    design.GetPart(0).m_beadWidth = 0.1;
    design.GetPart(0).m_beadHeight = 0.1;
    design.m_areaWidth = design.m_physicalWidth = 2;
    design.m_areaHeight = design.m_physicalHeight = 3;
    design.SetModified(false);
    const CBeadSize entry = MakeDesignBeadSizeEntry(design);
    EXPECT_EQ(entry.m_user, 1);
    EXPECT_TRUE(entry.m_name.empty());
    // The design grows by the ratio of the widths, 0.2 / 0.1 = 2, in both directions: the area
    // height goes from 3 to 6, not to 9 as the bead height's ratio of 3 would give. The bead
    // height itself is simply set to 0.3.
    ScaleDesignToBeadSize(design, 0.2f, 0.3f);
    EXPECT_NEAR(design.m_physicalWidth, 4, 1e-6);
    EXPECT_NEAR(design.m_areaHeight, 6, 1e-6);
    EXPECT_NEAR(design.GetPart(0).m_beadHeight, 0.3, 1e-6);
    EXPECT_TRUE(design.IsModified());

    // No ratio can be formed from a width of zero, so the physical width stays at 4.
    design.GetPart(0).m_beadWidth = 0;
    ScaleDesignToBeadSize(design, 0.2f, 0.2f);
    EXPECT_NEAR(design.m_physicalWidth, 4, 1e-6);
}

TEST_F(DesignAttributes, StatisticsRowGoesToTheClipboard) {
    // Not passed to anything below: the copy and the read are meant to meet in it, so keep it in
    // scope for both.
    platform::CMemoryClipboard clipboard;
    CPattern design;
    design.Clear(tools_test::Palette(), true);
    design.m_kind = 0;
    design.m_gridColumns = 10;
    design.m_gridRows = 10;
    std::vector<CDesignInfoItem> rows;
    BuildDesignInfoList(design, design.GetPart(0).m_palette, rows, false, "", 0);
    // Guards rows[1], the grid size row used below.
    ASSERT_GT(rows.size(), 1u);
    ASSERT_TRUE(CopyStatisticsRow(rows[1].m_caption, rows[1].m_value));
    CString text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, Cp("Сетка: 10 x 10 бусинок"));
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Сетка: 10 x 10 бусинок\nскопировано в буфере обмена"));
    // The mask leaves out the button bits, so only the icon is compared.
    EXPECT_EQ(m_boxes.Boxes().back().flags & MB_ICONMASK, MB_ICONINFORMATION);
}

TEST_F(DesignAttributes, BellTemplateButtonForBellsOnly) {
    CPattern design;
    for (int kind : {0, 1, 21, 40, 61, 63, 110}) {
        design.m_kind = kind;
        EXPECT_FALSE(CanSaveBellTemplate(design)) << kind;
    }
    design.m_kind = KIND_BELL;
    EXPECT_TRUE(CanSaveBellTemplate(design));
}

// Types the design's own password every time, so a refusal can come from the answer flag alone and
// not from a wrong text.
class CountingPrompt : public IPasswordPrompt {
public:
    bool Ask(const CPattern& design, int kind, CString& typed) override {
        ++asked;
        typed = GetDesignPassword(design, kind);
        return answer;
    }
    int asked = 0;
    bool answer = true;
};

TEST_F(DesignAttributes, ApplyAsksForTheEditPasswordOnce) {
    CPattern design;
    design.Clear(tools_test::Palette(), true);
    design.m_editPassword = "pen";
    design.SetModified(false);
    CDesignPasswordList accepted;
    CountingPrompt prompt;
    CDesignAttributeTexts texts = GetDesignAttributeTexts(design);
    bool changed = false;
    // Nothing has changed, yet the prompt is counted: the password comes before the look at the
    // changed flag. The accepted password lands in the list, which is why the next call does not
    // ask.
    EXPECT_FALSE(ApplyDesignAttributeTexts(design, texts, changed, accepted, prompt));
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_FALSE(design.IsModified());

    texts.m_author = Cp("Автор");
    changed = true;
    EXPECT_TRUE(ApplyDesignAttributeTexts(design, texts, changed, accepted, prompt));
    EXPECT_EQ(prompt.asked, 1);
    // The flag is reset once the texts are in the design.
    EXPECT_FALSE(changed);
    EXPECT_EQ(design.m_attr.m_author, Cp("Автор"));
    EXPECT_TRUE(design.IsModified());

    CPattern refused;
    refused.Clear(tools_test::Palette(), true);
    // A different password from the one accepted above, so the shared list does not cover this
    // design and the prompt has to run.
    refused.m_editPassword = "other";
    CountingPrompt cancel;
    cancel.answer = false;
    changed = true;
    EXPECT_FALSE(ApplyDesignAttributeTexts(refused, texts, changed, accepted, cancel));
    EXPECT_TRUE(refused.m_attr.m_author.empty());
    // After a cancelled prompt the edit is still pending, so the flag must survive for another
    // try.
    EXPECT_TRUE(changed);
}

} // namespace
