/*
 * Tests a whole import session, from the typed settings to the coloured beads and the way back. A
 * session is built on a design, Import colours its beads from a picture, and then either Cancel
 * puts back the beads the session opened with or FinishOk completes the work. The session changes
 * the design it was given, so tests that need the old state copy it first. Small designs make the
 * expected indices countable by hand, while the large looms at the end are compared by
 * fingerprint.
 */
#include "controls/ColorFilterData.h"
#include "design/PictureImport.h"
#include "picture_import/BeadRecordsSnapshot.h"
#include "picture_import/ImportLocation.h"
#include "picture_import/PictureImportSession.h"
#include "picture_import/tests/PhotoPicture.h"
#include "picture_import/tests/PictureImportTestSupport.h"

#include <algorithm>

namespace {

using namespace import_test;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(ColorCount, TypedTextGivesTheCount) {
    // Leading blanks and a plus sign are accepted and reading stops at the first other character,
    // so " 12x" gives 12. Text without a number, and numbers below one, give 2, while 1 itself is
    // kept.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"0", 2}, {"-5", 2}, {"abc", 2}, {"", 2}, {" 12x", 12}, {"+7", 7}, {"40", 40}, {"1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseColorCount(c.text), c.count) << c.text;
}

TEST(ColorModel, StoredValueGivesTheComboItem) {
    // Values outside 0 to 2 fall back to item 0.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorModelFromStored(c[0]), c[1]) << c[0];
}

class ImportSession : public WithStore {
protected:
    // Eight white beads across the design; a picture red on the left, blue on the right over all of it.
    CPattern m_design = RowDesign(PaletteOf({kRed, kBlue, kWhite}), 8, 2);
    std::unique_ptr<CImage> m_picture = SplitPicture(100, 100, kRed, kBlue);

    // The request holds a plain pointer to the fixture's picture. The design always fills 100 x
    // 100, so a smaller pictureRect covers only some of the beads.
    CPictureImportSession::Request Request(int variant, const CRect& pictureRect = CRect(0, 0, 100, 100)) {
        CPictureImportSession::Request request;
        request.picture = m_picture.get();
        request.designRect = CRect(0, 0, 100, 100);
        request.pictureRect = pictureRect;
        request.colorCountText = "20";
        request.colorModel = 1;
        request.variant = variant;
        return request;
    }
    CColorFilterData Filter() {
        CColorFilterData filter;
        filter.m_on = false;
        return filter;
    }
    // A white star of six rays and five rings.
    static bool MakeSixRayStar(CPattern& star) {
        // The palette order is that of m_design, so index 2 is white here too and an import of the
        // same picture gives 0 or 1.
        CDesignParams params;
        params.m_kind = 41;
        params.m_ringCount = 5;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        CFillSpec fill;
        fill.m_colorIndex = 2;
        return star.CreateFromParams(params, PaletteOf({kRed, kBlue, kWhite}), fill);
    }
};

TEST_F(ImportSession, ImportColoursTheBeadsAndClearsTheMarks) {
    CPictureImportSession session(&m_design);
    CString status;
    // Cleared first, so that the flag checked below can only come from the import.
    m_design.SetModified(false);
    ASSERT_EQ(session.Import(Request(0), Filter(), nullptr, status), CPictureImportSession::Result::Imported);
    // Bead i has its centre at (i + 0.5) / 8 of the width. Bead 3 lies at 43.75, left of the
    // colour change at 50, and bead 4 at 56.25, right of it.
    EXPECT_EQ(IndicesOf(m_design), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    for (const CBeadCell& bead : m_design.GetPart(0).m_beads)
        EXPECT_FALSE(IsImportMarked(bead));
    EXPECT_EQ(status, Cp("Режим видимая сторона, бусинок всего 8, видимых 8, поменяли 8"));
    EXPECT_TRUE(m_design.IsModified());
    EXPECT_TRUE(session.IsConverted());
}

TEST_F(ImportSession, VariantChoosesWhereTheSecondImportStarts) {
    // The second import covers only the left half of the design: its right half shows what the import started
    // from.
    const struct {
        int variant;
        std::vector<int> indices;
    } cases[] = {
        {1, {0, 0, 1, 1, 2, 2, 2, 2}},
        {0, {0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        CPattern design = m_design;
        CPictureImportSession session(&design);
        CString status;
        session.Import(Request(c.variant), Filter(), nullptr, status);
        session.Import(Request(c.variant, CRect(0, 0, 50, 100)), Filter(), nullptr, status);
        EXPECT_EQ(IndicesOf(design), c.indices) << c.variant;
    }
}

TEST_F(ImportSession, CancelRestoresTheOpeningBeads) {
    const CPattern opened = m_design;
    CPictureImportSession session(&m_design);
    EXPECT_FALSE(session.Cancel()); // nothing imported, nothing to put back
    CString status;
    session.Import(Request(0), Filter(), nullptr, status);
    // The second import builds on the first, yet one Cancel goes back past both of them.
    session.Import(Request(0, CRect(0, 0, 50, 100)), Filter(), nullptr, status);
    EXPECT_TRUE(session.Cancel());
    EXPECT_EQ(IndicesOf(m_design), IndicesOf(opened));
    for (size_t i = 0; i < opened.GetPart(0).m_beads.size(); ++i)
        EXPECT_TRUE(m_design.GetPart(0).m_beads[i].IsSameRecord(opened.GetPart(0).m_beads[i])) << i;
}

// The location dialog's turn and other tools change sub-cells and flags while the dialog is open; Cancel after an
// import puts back every field of every record, sub-cell lists of another length too.
TEST_F(ImportSession, CancelAfterTurnAndEditsRestoresEveryRecord) {
    CPattern star;
    ASSERT_TRUE(MakeSixRayStar(star));
    CBeadCells& beads = star.GetPart(0).m_beads;
    ASSERT_GT(beads.size(), 20u);
    // The colours, values and sides vary from bead to bead, so a record put back at the wrong
    // index is noticed.
    for (size_t i = 0; i < beads.size(); ++i) {
        beads[i].SetColorIndex(static_cast<int>(i % 3));
        beads[i].m_value = static_cast<int32_t>(i * 5);
        beads[i].m_side = static_cast<BYTE>(i % 4);
    }
    CBeadSubCell extra;
    extra.m_colorIndex = 1;
    extra.m_rgb = kBlue;
    extra.m_shown = 1;
    // With these three, bead 7 has four sub-cells. That length is the mark by which it is found
    // again after the turn.
    for (int k = 0; k < 3; ++k)
        beads[7].m_subCells.push_back(extra);
    const CPattern opened = star;

    // The session must be built before the turn and the edits, because Cancel goes back to the
    // beads as they were at this point.
    CPictureImportSession session(&star);
    ASSERT_TRUE(star.Rotate(true));
    const auto turned = std::find_if(beads.begin(), beads.end(), [](const CBeadCell& b) { return b.m_subCells.size() == 4; });
    ASSERT_NE(turned, beads.end());
    ASSERT_NE(turned, beads.begin() + 7); // the turn moved the sub-cells to another bead
    // One list gets shorter and another longer, so a restore that copied only the fields of
    // existing sub-cells would fail.
    turned->m_subCells.erase(1);
    beads[9].m_subCells.push_back(extra);
    beads[11].m_alternation = 0;
    CString status;
    ASSERT_EQ(session.Import(Request(0), Filter(), nullptr, status), CPictureImportSession::Result::Imported);
    ASSERT_NE(IndicesOf(star), IndicesOf(opened));
    EXPECT_TRUE(session.Cancel());
    for (size_t i = 0; i < beads.size(); ++i)
        EXPECT_TRUE(beads[i].IsSameRecord(opened.GetPart(0).m_beads[i])) << i;
}

TEST_F(ImportSession, NothingTickedRefusesTheImport) {
    CPattern star;
    ASSERT_TRUE(MakeSixRayStar(star));
    const std::vector<int> before = IndicesOf(star);
    CImportLocationRule rule(&star);
    // The rule is given but has no tick in either ring, which is not the same as passing no rule:
    // a null rule lets the whole design take part.
    rule.SetTicks(std::vector<BYTE>(6, 0), std::vector<BYTE>(6, 0));
    CPictureImportSession session(&star);
    CString status;
    EXPECT_EQ(session.Import(Request(0), Filter(), &rule, status), CPictureImportSession::Result::NoArea);
    EXPECT_EQ(IndicesOf(star), before);
    EXPECT_FALSE(session.IsConverted());
}

TEST_F(ImportSession, FinishOkNumbersPartZeroBySymbols) {
    CPictureImportSession session(&m_design);
    CString status;
    session.Import(Request(0), Filter(), nullptr, status);
    // Cleared after the import, so that the flag checked below shows the work of FinishOk alone.
    m_design.SetModified(false);
    for (CPaletteColor& color : m_design.GetPart(0).m_palette.m_colors)
        color.m_symbolCode = 0;
    session.FinishOk();
    EXPECT_TRUE(m_design.IsModified());
    const CColorSet& palette = m_design.GetPart(0).m_palette;
    // Colours 0 and 1 are the ones the beads use after this import. They need symbols that are set
    // and differ from each other.
    EXPECT_NE(palette.GetColor(0)->m_symbolCode, 0);
    EXPECT_NE(palette.GetColor(0)->m_symbolCode, palette.GetColor(1)->m_symbolCode);
}

TEST_F(ImportSession, SnapshotRestoreRefusesAnotherShape) {
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(CPattern&);
    } cases[] = {
        {"a bead less", [](CPattern& d) { d.GetPart(0).m_beads.pop_back(); }},
        {"a part more", [](CPattern& d) { d.m_parts.push_back(d.GetPart(0)); }},
        {"no parts", [](CPattern& d) { d.RemoveAllParts(); }},
    };
    for (const auto& c : cases) {
        CPattern design = m_design;
        CBeadRecordsSnapshot snapshot(&design);
        // Recolouring after the snapshot makes a partial restore visible: a bead put back before
        // the refusal would show index 2 again.
        for (CBeadCell& bead : design.GetPart(0).m_beads)
            bead.SetColorIndex(0);
        c.change(design);
        const CPattern changed = design;
        EXPECT_FALSE(snapshot.Restore()) << c.name;
        // IndicesOf reads part 0, which the last case has removed.
        if (design.HasParts()) {
            EXPECT_EQ(IndicesOf(design), IndicesOf(changed)) << c.name;
        }
    }
    CBeadRecordsSnapshot snapshot(&m_design);
    m_design.GetPart(0).m_beads[0].SetColorIndex(0);
    EXPECT_TRUE(snapshot.Restore());
    EXPECT_EQ(m_design.GetPart(0).m_beads[0].GetColorIndex(), 2);
}

// A photo-like picture (gradients with noise in every channel: nearly every pixel a colour of its own) imported
// into a loom over a 461-colour palette with two kinds, disabled colours, hidden sub-beads and beads of four
// sub-cells. The designs these settings give were recorded from the plain import before it was made fast; any
// change to a bead's colour, index, shape or marks shows in the fingerprint.
class PhotoImport : public WithStore {
protected:
    static CColorSet Palette() {
        CColorSet palette;
        for (int i = 0; i < 461; ++i) {
            // The channels repeat after 256 entries, so entry 256 + i has the same colour as entry
            // i, though it may differ in kind, shape and being enabled. Entry 5, for example, is
            // disabled and entry 261 is not. Which of two equal colours a bead gets changes its
            // index and so the fingerprint.
            CPaletteColor colour(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), "P" + std::to_string(i));
            colour.m_enabled = i % 29 == 5 ? 0 : 1;
            colour.m_kind = i % 7 == 3 ? 1 : 0;
            colour.m_beadShape = static_cast<BYTE>(i % 23);
            palette.AddColor(colour);
        }
        return palette;
    }
    static CPattern Loom(int columns, int rows) {
        CPattern design;
        design.Clear(Palette(), true);
        design.m_kind = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const int i = row * columns + column;
                CBeadCell bead((column + 0.5) / columns, (row + 0.5) / rows);
                CBeadSubCell subCell;
                subCell.m_colorIndex = i % 461;
                // Of 30000 beads, 2727 get a hidden first sub-cell, which leaves 27273 shown.
                subCell.m_shown = i % 11 == 4 ? 0 : 1;
                subCell.m_effect = 1;
                bead.m_subCells.push_back(subCell);
                // Every 97th bead gets three more sub-cells, the middle one hidden. Among 30000
                // beads that is 310 beads, with 930 more sub-cells of which 620 are shown.
                if (i % 97 == 0)
                    for (int k = 0; k < 3; ++k) {
                        subCell.m_shown = k == 1 ? 0 : 1;
                        bead.m_subCells.push_back(subCell);
                    }
                bead.m_value = i * 8;
                design.GetPart(0).m_beads.push_back(bead);
            }
        return design;
    }
};

TEST_F(PhotoImport, GivesTheDesignsRecordedBeforeTheImportWasMadeFast) {
    // The size and the seed are part of the recorded result: another value for either gives other
    // pixels and other fingerprints.
    const std::unique_ptr<CImage> photo = import_photo::PhotoLikePicture(400, 300, 777);
    // The visible count in the status text is one of sub-cells, not beads. Side 1 counts the shown
    // ones, 27273 + 620 = 27893; side 2 counts the hidden ones too, 30000 + 930 = 30930, which is
    // more than there are beads. The number of changed ones is the same for each colour count and
    // model with the same side.
    const struct {
        const char* count;
        int model;
        int starSide;
        uint64_t fingerprint;
        const char* status;
    } cases[] = {
        {"40", 0, 1, 0x16a4156786a298c4ull, "Режим видимая сторона, бусинок всего 30000, видимых 27893, поменяли 23608"},
        {"40", 1, 2, 0x1a1d1f46bd7c0b9full, "Режим обе стороны, бусинок всего 30000, видимых 30930, поменяли 26166"},
        {"7", 2, 1, 0x87503a740b53c1ebull, "Режим видимая сторона, бусинок всего 30000, видимых 27893, поменяли 23608"},
        {"1", 0, 2, 0x762314a410cc101ull, "Режим обе стороны, бусинок всего 30000, видимых 30930, поменяли 26166"},
        {"300", 1, 1, 0xa8266a2fc858298bull, "Режим видимая сторона, бусинок всего 30000, видимых 27893, поменяли 23608"},
    };
    for (const auto& c : cases) {
        // An import recolours the design, so each case needs a new loom to start from the recorded
        // state.
        CPattern design = Loom(200, 150);
        CPictureImportSession session(&design);
        CPictureImportSession::Request request;
        request.picture = photo.get();
        request.designRect = CRect(0, 0, 400, 300);
        request.pictureRect = CRect(0, 0, 400, 300);
        request.colorCountText = c.count;
        request.colorModel = c.model;
        request.starSide = c.starSide;
        CColorFilterData filter;
        filter.m_on = false;
        CString status;
        ASSERT_EQ(session.Import(request, filter, nullptr, status), CPictureImportSession::Result::Imported);
        // The fingerprint covers index, picture colour, effect, shown flag and bead value, so a
        // mismatch tells that something changed but not what. The printed settings name the case.
        EXPECT_EQ(import_photo::BeadFingerprint(design), c.fingerprint) << c.count << " " << c.model << " " << c.starSide;
        EXPECT_EQ(status, Cp(c.status));
    }
}

// Noise, every pixel a colour of its own: the reduction's hardest case gives the beads it gave before.
TEST_F(PhotoImport, NoiseGivesTheDesignsRecordedBefore) {
    const std::unique_ptr<CImage> noise = import_photo::NoisePicture(300, 200, 4242);
    const struct {
        const char* count;
        int model;
        uint64_t fingerprint;
    } cases[] = {{"40", 0, 0xe7b32ca25c1ad3feull}, {"300", 1, 0xd68bc0562e387403ull}, {"3", 2, 0xc51f71b216bb53ecull}};
    for (const auto& c : cases) {
        // The loom has as many columns and rows as the picture has pixels, so there is one bead to
        // each pixel, against one to 2 x 2 pixels in the photo test.
        CPattern design = Loom(300, 200);
        CPictureImportSession session(&design);
        CPictureImportSession::Request request;
        request.picture = noise.get();
        request.designRect = CRect(0, 0, 300, 200);
        request.pictureRect = CRect(0, 0, 300, 200);
        // The counts run from 3 to 300, so the reduction of the noise is tried with both very few
        // and many colours left.
        request.colorCountText = c.count;
        request.colorModel = c.model;
        CColorFilterData filter;
        filter.m_on = false;
        CString status;
        ASSERT_EQ(session.Import(request, filter, nullptr, status), CPictureImportSession::Result::Imported);
        EXPECT_EQ(import_photo::BeadFingerprint(design), c.fingerprint) << c.count << " " << c.model;
    }
}

} // namespace
