// The design tells the windows that show it of its changes, and a design rebuilt from another keeps what the author
// gave it.
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace design_changes_test {

// Notes what it is told, and the design's name at that moment.
class CChangeRecorder : public IDesignChangeListener {
public:
    // Keeps a reference, so the design must outlive the recorder.
    explicit CChangeRecorder(const CPattern& design) : m_design(design) {}
    void OnDesignChanged(int changes) override {
        told.push_back(changes);
        // The name at the moment of the call shows whether a replaced design is already in place
        // when its listeners hear of it.
        names.push_back(m_design.m_name);
    }
    std::vector<int> told;
    std::vector<CString> names;

private:
    const CPattern& m_design;
};

// Black is both the first palette colour and the fill; the second colour is the one that the
// resizes further down pass.
CPattern Star(int rings) {
    CPattern design;
    CDesignParams params;
    params.m_kind = 40;
    params.m_ringCount = rings;
    params.m_beadWidth = 0.1;
    params.m_beadHeight = 0.1;
    CColorSet palette;
    for (COLORREF color : {RGB(0, 0, 0), RGB(250, 0, 0)})
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    CFillSpec fill;
    fill.m_fillColor = RGB(0, 0, 0);
    fill.m_effect = 1;
    // EXPECT and not ASSERT, which Google Test allows only in functions returning void.
    EXPECT_TRUE(design.CreateFromParams(params, palette, fill));
    return design;
}

class DesignChanges : public design_test::WithStore {};

TEST_F(DesignChanges, TheDesignTellsItsOwnListenersOfEveryKindOfChange) {
    CPattern design = Star(5);
    CChangeRecorder recorder(design);
    design.AddChangeListener(&recorder);

    design.SetModified(false);
    EXPECT_TRUE(recorder.told.empty()) << "saving is no change";
    design.SetModified(true);
    const uint64_t look = design.GetLookRevision();
    design.NotifyLookChanged();
    EXPECT_GT(design.GetLookRevision(), look);

    // An assignment replaces the design: the listeners stay and hear of it once the new design is in place.
    CPattern other = Star(7);
    other.m_name = "Other";
    CChangeRecorder otherRecorder(other);
    other.AddChangeListener(&otherRecorder);
    design = other;
    // One entry each for SetModified(true), NotifyLookChanged and the assignment;
    // SetModified(false) left none.
    ASSERT_EQ(recorder.told, (std::vector<int>{kDesignEdited, kDesignLook, kDesignReplaced}));
    EXPECT_EQ(recorder.names.back(), "Other");
    // A temporary as the source has to be reported just like the named design above.
    design = Star(3);
    EXPECT_EQ(recorder.told.back(), kDesignReplaced);

    // Copies are other designs: they tell nobody, and the source's listeners hear nothing of them.
    CPattern copy = design;
    copy.SetModified(true);
    copy = other;
    // The four are the edit, the look and two replacements. Had the listeners been copied with the
    // design, the copy's edit and its assignment would add two more.
    EXPECT_EQ(recorder.told.size(), 4u);
    EXPECT_TRUE(otherRecorder.told.empty());

    design.RemoveChangeListener(&recorder);
    design.SetModified(true);
    EXPECT_EQ(recorder.told.size(), 4u);
}

TEST_F(DesignChanges, ADesignRebuiltFromAnotherKeepsWhatTheAuthorGaveIt) {
    CPattern star = Star(5);
    star.m_name = "Star test";
    star.m_attr.m_author = "Ann";
    star.m_attr.m_comments = "notes";
    // The two passwords differ, so an exchange of the fields would fail.
    star.m_editPassword = "edit";
    star.m_exportPassword = "export";
    star.m_pdfData.targetFile = "/tmp/Star test.pdf";
    star.SetFilePath("/tmp/Star test.wvd");
    star.GetPart(0).m_palette.m_path = "/tmp/Kelvra.bpl";
    // Compares a rebuilt design with star itself, the identifier included: a resize must keep the
    // design's identity.
    const auto expectKept = [&star](const CPattern& rebuilt, const char* what) {
        EXPECT_EQ(rebuilt.m_name, star.m_name) << what;
        EXPECT_EQ(rebuilt.m_attr.m_author, star.m_attr.m_author) << what;
        EXPECT_EQ(rebuilt.m_attr.m_comments, star.m_attr.m_comments) << what;
        EXPECT_EQ(rebuilt.m_editPassword, star.m_editPassword) << what;
        EXPECT_EQ(rebuilt.m_exportPassword, star.m_exportPassword) << what;
        EXPECT_EQ(rebuilt.m_pdfData, star.m_pdfData) << what;
        EXPECT_EQ(rebuilt.m_filePath, star.m_filePath) << what;
        EXPECT_EQ(rebuilt.m_guid, star.m_guid) << what;
        EXPECT_EQ(rebuilt.GetPart(0).m_palette.m_path, star.GetPart(0).m_palette.m_path) << what;
    };
    CPattern larger;
    // The result goes into a design of its own, and star stays the source for the second resize:
    // five rings grow to seven here and shrink to three below.
    ASSERT_TRUE(star.ResizeStarRings(7, 0, RGB(250, 0, 0), 1, larger));
    expectKept(larger, "more rows");
    CPattern smaller;
    ASSERT_TRUE(star.ResizeStarRings(3, 0, RGB(250, 0, 0), 1, smaller));
    expectKept(smaller, "fewer rows");
}

} // namespace design_changes_test
