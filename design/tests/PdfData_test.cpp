/*
 * Tests CPdfData, the PDF export settings, mainly by writing an object to bytes and reading it
 * back. The same stream form is checked on its own, cut short, sealed in the settings store and
 * wrapped in a tagged file block. Reading also repairs values out of range, and the table of
 * corrections pins down what each becomes. Equality leaves some members out, so the round-trip
 * tests check several of those separately. The remaining tests cover small queries, conversion
 * from the older CPdfExportData record and the CPdfFont records inside the stream.
 */
#include "design/PdfData.h"
#include "design/PdfExportData.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/ProgramNames.h"
#include "foundation/SealedBlob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

using design_test::ByteWriter;
using design_test::Cp;
using design_test::StreamOf;

// Adds nothing to its base. Tests that expect localised texts, such as the default removed-beads
// text, run on this fixture, while the font table test manages with a plain TEST.
class PdfData : public design_test::WithStringsAndStore {};

// Reads settings from a byte vector. With no ok pointer a failed read is reported as a test
// failure; a caller that expects failure passes the pointer and judges the result itself.
CPdfData ReadBack(const std::vector<BYTE>& bytes, bool* ok = nullptr) {
    // The stream takes a pointer to writable bytes, so it works on a copy of the const input. The
    // copy has to outlive the read.
    std::vector<BYTE> copy = bytes;
    CMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
    CPdfData read;
    // Puts a value in place that a successful read must replace, so a reader that skips the field
    // shows up in the target checks.
    read.targetFile = "unchanged";
    const bool result = read.Read(stream);
    if (ok != nullptr)
        *ok = result;
    else
        EXPECT_TRUE(result);
    return read;
}

TEST_F(PdfData, FactoryStream) {
    const CPdfData data;
    // The column list is part of the 720 bytes checked below; a change to its default columns
    // changes both sizes.
    EXPECT_EQ(data.colorListColumns.GetSaveSize(), 177u);
    EXPECT_EQ(data.removedBeadsText, Cp("Пропуск"));
    const std::vector<BYTE> bytes = StreamOf(data);
    ASSERT_EQ(bytes.size(), 720u);
    // These are the 20 bytes in front of the first font record, which is why the face name is
    // looked up at offset 20. The name is stored with a closing zero, so the string built from
    // that offset ends in the right place.
    const std::vector<BYTE> head = {0, 0, 0, 1, 0x14, 0, 0, 0, 0x14, 0, 0, 0, 0x28, 0, 0, 0, 0x14, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + head.size()), head);
    // The header font record follows the margins.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[20])), "Arial");
    EXPECT_TRUE(ReadBack(bytes) == data);
}

TEST_F(PdfData, ValuesInRangeReadBackEqual) {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array. The
    // folder must really exist, because reading empties a target whose folder is missing.
    char folder[] = "/tmp/pdfdataXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    CPdfData data;
    data.targetFile = CString(folder) + "/Дизайн.pdf";
    data.headerText = "head";
    data.marginLeft = 77;
    data.titleFont.SetFace("Verdana,Bold,Italic", 31);
    data.titleFont.m_orientation = 1;
    // Leaves three columns. Equality ignores the column list, so the count is checked separately
    // after reading, and the second write compares the bytes.
    data.colorListColumns.m_columns.pop_back();
    data.colorMarkMode = 2;
    data.removedBeadsFont.SetFace("Calibri", 11);
    // Has to follow SetFace, as the byte is the size of the record for the font just chosen. For
    // "Calibri" that is 7 letters and a zero, then 12 bytes: 20.
    data.SetRemovedBeadsFontSizeByte();
    data.wordChartColumns = 3;
    data.userPassword = "secret";
    data.noCopy = 1;
    data.mfgCodeOmit = COmitName(1, 3, 1);
    data.separatorChar = '-';
    data.colorSeparator = ";";
    data.cornerBrackets = 2;
    data.codeBrackets = 3;
    // 1 is what reading yields even after 9 was set, as the corrections below show, so only this
    // value can come back equal.
    data.spare3 = 1;
    // Not part of the equality test, hence its own check after reading.
    data.starMarksShown = 1;
    const std::vector<BYTE> bytes = StreamOf(data);
    // GetStreamSize must agree with the bytes really written, since a buffer is sized from it
    // before writing.
    EXPECT_EQ(bytes.size(), data.GetStreamSize());
    const CPdfData read = ReadBack(bytes);
    EXPECT_TRUE(read == data);
    EXPECT_EQ(read.removedBeadsFontSize, 20); // "Calibri" and its zero byte, then 12 bytes
    EXPECT_EQ(read.starMarksShown, 1);
    EXPECT_EQ(read.colorListColumns.m_columns.size(), 3u);
    // Writing the object again and comparing bytes also covers the stored members that equality
    // leaves out.
    EXPECT_EQ(StreamOf(read), bytes);
    // Only after reading, which needs the folder. rmdir removes empty folders only, and naming a
    // target does not create the file.
    rmdir(folder);
}

TEST_F(PdfData, ReadCorrections) {
    // Each case changes factory settings, sends them through a write and a read, and checks the
    // outcome. The cases sit on the borders: an indent of 7 is kept while 6 and 101 become 25, and
    // a column gap of 0 or 101 becomes 20. A target needs an existing folder in its path, so
    // "/a.pdf" stays and "a.pdf" is emptied.
    struct Case {
        const char* name;
        std::function<void(CPdfData&)> stored;
        std::function<void(const CPdfData&)> check;
    } cases[] = {
        {"target in a missing folder", [](CPdfData& d) { d.targetFile = "/no such folder here/a.pdf"; },
         [](const CPdfData& d) { EXPECT_EQ(d.targetFile, ""); }},
        {"target without a folder", [](CPdfData& d) { d.targetFile = "a.pdf"; },
         [](const CPdfData& d) { EXPECT_EQ(d.targetFile, ""); }},
        {"target in the root", [](CPdfData& d) { d.targetFile = "/a.pdf"; },
         [](const CPdfData& d) { EXPECT_EQ(d.targetFile, "/a.pdf"); }},
        {"indent 6 and 101", [](CPdfData& d) { d.colorIndent = 6; },
         [](const CPdfData& d) { EXPECT_EQ(d.colorIndent, 25); }},
        {"indent 101", [](CPdfData& d) { d.colorIndent = 101; },
         [](const CPdfData& d) { EXPECT_EQ(d.colorIndent, 25); }},
        {"indent 7 kept", [](CPdfData& d) { d.colorIndent = 7; },
         [](const CPdfData& d) { EXPECT_EQ(d.colorIndent, 7); }},
        {"spare5 0, spare6 13",
         [](CPdfData& d) {
             // Both fall back to 2, from below the range and from above it. The next case shows
             // that 12 is still accepted.
             d.spare5 = 0;
             d.spare6 = 13;
         },
         [](const CPdfData& d) {
             EXPECT_EQ(d.spare5, 2);
             EXPECT_EQ(d.spare6, 2);
         }},
        {"spare5 12 kept", [](CPdfData& d) { d.spare5 = 12; }, [](const CPdfData& d) { EXPECT_EQ(d.spare5, 12); }},
        {"grid step 0",
         [](CPdfData& d) {
             // A step of 0 discards the whole grid group, not just the step. The other four
             // members are set to unusual values to show that they return to their defaults as
             // well.
             d.gridShow = 0;
             d.gridStep = 0;
             d.gridColor = 0x123456;
             d.gridLineWidth = 5;
             d.gridNumbersOnly = 1;
         },
         [](const CPdfData& d) {
             EXPECT_EQ(d.gridShow, 1);
             EXPECT_EQ(d.gridStep, 10);
             EXPECT_EQ(d.gridColor, 0x0000FFu);
             EXPECT_EQ(d.gridLineWidth, 1);
             EXPECT_EQ(d.gridNumbersOnly, 0);
         }},
        {"element 30 of 0: no font record",
         [](CPdfData& d) {
             // A size of 0 means that no font record follows. The reader must then skip none of
             // the bytes after it.
             d.removedBeadsFontSize = 0;
             d.wordChartOrder = 4;
         },
         [](const CPdfData& d) {
             EXPECT_EQ(d.removedBeadsFont.m_face, "Arial,Italic");
             EXPECT_EQ(d.removedBeadsFont.m_size, 14);
             // Belongs to a field stored after the missing record, so an intact 4 shows that the
             // reader stayed in step.
             EXPECT_EQ(d.wordChartOrder, 4);
         }},
        {"order -1", [](CPdfData& d) { d.wordChartOrder = -1; },
         [](const CPdfData& d) { EXPECT_EQ(d.wordChartOrder, 0); }},
        {"columns 0", [](CPdfData& d) { d.wordChartColumns = 0; },
         [](const CPdfData& d) { EXPECT_EQ(d.wordChartColumns, 2); }},
        {"columns 4", [](CPdfData& d) { d.wordChartColumns = 4; },
         [](const CPdfData& d) { EXPECT_EQ(d.wordChartColumns, 2); }},
        {"gap 0", [](CPdfData& d) { d.columnGap = 0; }, [](const CPdfData& d) { EXPECT_EQ(d.columnGap, 20); }},
        {"gap 101", [](CPdfData& d) { d.columnGap = 101; }, [](const CPdfData& d) { EXPECT_EQ(d.columnGap, 20); }},
        {"removed-beads text empty", [](CPdfData& d) { d.removedBeadsText.clear(); },
         [](const CPdfData& d) { EXPECT_EQ(d.removedBeadsText, Cp("Пропуск")); }},
        {"layout 4", [](CPdfData& d) { d.wordChartLayout = 4; },
         [](const CPdfData& d) { EXPECT_EQ(d.wordChartLayout, 0); }},
        {"layout 3 kept", [](CPdfData& d) { d.wordChartLayout = 3; },
         [](const CPdfData& d) { EXPECT_EQ(d.wordChartLayout, 3); }},
        {"spare14 0", [](CPdfData& d) { d.spare14 = 0; }, [](const CPdfData& d) { EXPECT_EQ(d.spare14, 70); }},
        {"stored spare3 0", [](CPdfData& d) { d.spare3 = 9; }, [](const CPdfData& d) { EXPECT_EQ(d.spare3, 1); }},
        {"separator 0", [](CPdfData& d) { d.separatorChar = 0; },
         [](const CPdfData& d) { EXPECT_EQ(d.separatorChar, ' '); }},
        {"separator '-' kept", [](CPdfData& d) { d.separatorChar = '-'; },
         [](const CPdfData& d) { EXPECT_EQ(d.separatorChar, '-'); }},
        {"colour separator of 4", [](CPdfData& d) { d.colorSeparator = "abcd"; },
         [](const CPdfData& d) { EXPECT_EQ(d.colorSeparator, ", "); }},
        {"colour separator empty", [](CPdfData& d) { d.colorSeparator.clear(); },
         [](const CPdfData& d) { EXPECT_EQ(d.colorSeparator, ", "); }},
        {"brackets 0 and 5",
         [](CPdfData& d) {
             // The two members have different fallbacks: a bad corner style becomes 1, a bad code
             // style 4, which prints no brackets.
             d.cornerBrackets = 0;
             d.codeBrackets = 5;
         },
         [](const CPdfData& d) {
             EXPECT_EQ(d.cornerBrackets, 1);
             EXPECT_EQ(d.codeBrackets, 4);
         }},
        {"brackets by their low byte",
         [](CPdfData& d) {
             // Only the low byte counts: 0x103 is read as 3, a valid style, and is not rejected as
             // too large.
             d.cornerBrackets = 0x103;
             d.codeBrackets = 2;
         },
         [](const CPdfData& d) {
             EXPECT_EQ(d.cornerBrackets, 3);
             EXPECT_EQ(d.codeBrackets, 2);
         }},
        {"face Courier", [](CPdfData& d) { d.headerFont.SetFace("Courier", 10); },
         [](const CPdfData& d) { EXPECT_EQ(d.headerFont.m_face, "Tahoma"); }},
        {"rule mode 7", [](CPdfData& d) { d.mfgCodeOmit = COmitName(7, 3, 1); },
         [](const CPdfData& d) { EXPECT_FALSE(d.mfgCodeOmit != COmitName(0, 3, 1)); }},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure, including one raised inside ReadBack.
        SCOPED_TRACE(c.name);
        CPdfData stored;
        c.stored(stored);
        // ReadBack is called without the ok pointer, so the read itself must succeed: a value out
        // of range is corrected and does not make the stream invalid.
        c.check(ReadBack(StreamOf(stored)));
    }
}

// Lists both sides of the rule. A caller that uses equality to decide whether settings changed
// will not notice a change of the columns, the star marks or a font label.
TEST_F(PdfData, EqualityLeavesOutColumnsAndUnusedMembers) {
    struct Case {
        const char* name;
        std::function<void(CPdfData&)> change;
        bool equal;
    } cases[] = {
        {"columns", [](CPdfData& d) { d.colorListColumns.m_columns.clear(); }, true},
        {"spare7", [](CPdfData& d) { d.spare7 = 1; }, true},
        {"spareText", [](CPdfData& d) { d.spareText = "x"; }, true},
        {"spare10", [](CPdfData& d) { d.spare10 = 1; }, true},
        {"star marks", [](CPdfData& d) { d.starMarksShown = 1; }, true},
        {"font label", [](CPdfData& d) { d.titleFont.m_label = "x"; }, true},
        {"spare2", [](CPdfData& d) { d.spare2 = 1; }, false},
        {"font colour", [](CPdfData& d) { d.colorMapFont.m_color = 0; }, false},
        {"rule side", [](CPdfData& d) { d.mfgCodeOmit.m_side = 1; }, false},
        {"master password", [](CPdfData& d) { d.masterPassword = "m"; }, false},
    };
    const CPdfData base;
    for (const Case& c : cases) {
        CPdfData changed;
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.name;
        // Checks the second operator too, so that the two cannot drift apart when a member is
        // added to one of them.
        EXPECT_EQ(changed != base, !c.equal) << c.name;
    }
}

TEST_F(PdfData, CutStreamFails) {
    const std::vector<BYTE> bytes = StreamOf(CPdfData());
    // Tries every proper prefix of the stream, from no bytes up to one byte short. A field that is
    // read without checking the result would let one of these lengths pass.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + length);
        bool ok = true;
        // Passing the pointer keeps the expected failure from being reported by ReadBack.
        ReadBack(cut, &ok);
        EXPECT_FALSE(ok) << length;
    }
}

TEST_F(PdfData, SealedDefault) {
    CPdfData data;
    // Nothing is stored yet, and a missing value is reported as false.
    EXPECT_FALSE(data.LoadDefault());
    data.headerText = "mine";
    data.marginTop = 55;
    ASSERT_TRUE(data.SaveAsDefault());

    platform::SettingsKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, ProgramKeyPath, KEY_ALL_ACCESS), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // A null data pointer asks only for the type and the size; the size then serves to allocate
    // the buffer below.
    ASSERT_EQ(key.QueryValue(CPdfData::kDefaultValueName, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // The stored value is the plain stream plus a fixed sealing overhead, so its length follows
    // the length of the settings.
    EXPECT_EQ(size, data.GetStreamSize() + CSealedBlob::GetSealOverhead());

    CPdfData loaded;
    ASSERT_TRUE(loaded.LoadDefault());
    EXPECT_TRUE(loaded == data);

    std::vector<BYTE> stored(size);
    ASSERT_EQ(key.QueryValue(CPdfData::kDefaultValueName, nullptr, stored.data(), &size), ERROR_SUCCESS);
    // Changes one bit in the first, a middle and the last byte in turn. The load must refuse each
    // of them, so no region tried here may lie outside the integrity check.
    for (size_t at : {size_t{0}, stored.size() / 2, stored.size() - 1}) {
        // Starts from the intact bytes each time, so that only one bit differs.
        std::vector<BYTE> flipped = stored;
        flipped[at] ^= 0x01;
        ASSERT_EQ(key.SetValue(CPdfData::kDefaultValueName, REG_BINARY, flipped.data(), size), ERROR_SUCCESS);
        CPdfData kept;
        kept.footerText = "kept";
        // A failed load must leave the object exactly as it was. Reading into the object before
        // the seal is checked would break this.
        const CPdfData before = kept;
        EXPECT_FALSE(kept.LoadDefault()) << at;
        EXPECT_TRUE(kept == before) << at;
    }
}

TEST_F(PdfData, FileBlock) {
    CPdfData data;
    data.docTitle = "title";
    const std::vector<BYTE> stream = StreamOf(data);
    ByteWriter block;
    // The block is a 36-byte tag, a 32-bit stream length and the stream itself. The extra byte at
    // the end stands for whatever follows the block in a file.
    block.Bytes(std::vector<BYTE>(CPdfData::kFileTag, CPdfData::kFileTag + 36))
        .Dword(static_cast<uint32_t>(stream.size()))
        .Bytes(stream)
        .Byte(0xAB);
    {
        CMemoryStream file(block.Get().data(), static_cast<uint32_t>(block.Get().size()));
        CPdfData read;
        ASSERT_TRUE(read.ReadFromFile(file));
        EXPECT_TRUE(read == data);
        // One byte remains, so reading consumes exactly the block and the next reader can go on
        // from there.
        EXPECT_EQ(file.GetRemaining(), 1u);
    }
    {
        std::vector<BYTE> other = block.Get();
        // Index 35 is the last of the 36 tag bytes, so a comparison that stops one byte early
        // would accept this block.
        other[35] = 'A';
        CMemoryStream file(other.data(), static_cast<uint32_t>(other.size()));
        CPdfData read;
        EXPECT_FALSE(read.ReadFromFile(file));
        // A wrong tag has been consumed when the call returns false. A caller that wants to try
        // another format must move the position back itself.
        EXPECT_EQ(file.GetPosition(), 36u);
    }
    {
        // Removes the trailing byte and the last byte of the stream, so the stored length promises
        // one byte more than is there.
        std::vector<BYTE> cut(block.Get().begin(), block.Get().end() - 2);
        CMemoryStream file(cut.data(), static_cast<uint32_t>(cut.size()));
        CPdfData read;
        EXPECT_FALSE(read.ReadFromFile(file));
    }
}

TEST_F(PdfData, SmallQueries) {
    struct Case {
        int style;
        const char* open;
        const char* close;
    } brackets[] = {{1, "(", ")"}, {2, "[", "]"}, {3, "{", "}"}, {4, "", ""}, {0, "", ""}, {-1, "", ""}};
    for (const Case& c : brackets) {
        EXPECT_EQ(GetOpenBracketText(c.style), c.open);
        EXPECT_EQ(GetCloseBracketText(c.style), c.close);
    }
    CPdfData data;
    // Only 1 and 2 are passed on; other values, including 255, are reported as 0. The stored byte
    // itself is not what the getter promises.
    for (int style : {0, 1, 2, 3, 255}) {
        data.symbolStyle = static_cast<BYTE>(style);
        EXPECT_EQ(data.GetSymbolStyle(), style == 1 || style == 2 ? style : 0);
    }
    EXPECT_FALSE(data.HasPermissions());
    data.noModify = 1;
    EXPECT_TRUE(data.HasPermissions());
    EXPECT_FALSE(data.HasNoSection());
    // Switching off these three is enough to leave no section, so the colour map is off by
    // default. Turning it on alone makes the answer false again.
    data.exportDesignImage = data.exportColorList = data.exportWordChart = 0;
    EXPECT_TRUE(data.HasNoSection());
    data.exportColorMap = 1;
    EXPECT_FALSE(data.HasNoSection());
}

TEST_F(PdfData, ConversionFromTheLegacyRecord) {
    CPdfExportData legacy;
    legacy.m_margin = 30;
    legacy.m_fonts[CPdfExportData::FONT_WORD_CHART].SetFace("Verdana", 13);
    // This font must not reach the new settings: "Century" is an accepted name, so a mix-up would
    // not be hidden by the name check.
    legacy.m_fonts[CPdfExportData::FONT_UNUSED].SetFace("Century", 5);
    legacy.m_colorTableMode = 3;
    // Only the low half counts. 0x00010003 gives 3 columns, and 0x10000 in the table below is
    // taken as 0 and so becomes 2.
    legacy.m_listColumns = 0x00010003;
    legacy.m_byteJ = 7;
    legacy.m_switchH = 9;
    legacy.m_readingScheme = 4;
    legacy.m_wordChartValue = 33;
    legacy.m_designImageSwitch = 0;
    legacy.m_title = "T";
    legacy.m_creator = "C";
    CPdfData data;
    // Set beforehand to show that the conversion writes this member too and does not keep the old
    // value.
    data.exportProperties = 1;
    data.AssignFromExportData(legacy);
    // The older record has a single margin, which is copied to all four sides.
    EXPECT_EQ(data.marginTop, 30);
    EXPECT_EQ(data.marginBottom, 30);
    EXPECT_EQ(data.marginLeft, 30);
    EXPECT_EQ(data.marginRight, 30);
    EXPECT_EQ(data.exportWordChart, 0);
    EXPECT_EQ(data.exportProperties, 0);
    EXPECT_EQ(data.exportDesignImage, 0);
    EXPECT_EQ(data.wordChartStyle, 2);
    EXPECT_EQ(data.colorMarkMode, 0);
    EXPECT_EQ(data.wordChartColumns, 3);
    EXPECT_EQ(data.spare8, 7);
    EXPECT_EQ(data.wordChartOrder, 4);
    EXPECT_EQ(data.columnGap, 33);
    EXPECT_EQ(data.wordChartFont.m_face, "Verdana");
    // The older word chart font also supplies the removed-beads font, hence the 13.
    EXPECT_EQ(data.removedBeadsFont.m_size, 13);
    EXPECT_EQ(data.headerFont.m_size, 10);
    EXPECT_EQ(data.titleFont.m_face, "Arial,Bold,Italic");
    EXPECT_EQ(data.docTitle, "T");
    EXPECT_EQ(data.docCreator, "C");

    // The conversion applies limits of its own: 0 or 4 columns become 2, a gap of 0 or 101 becomes
    // 20, a negative order becomes 0, and modes 3 and 255 become 0. Values on the border, such as
    // 1 column and a gap of 100, are kept.
    struct Case {
        int columns, gap, order, mode;
        int wantColumns, wantGap, wantOrder, wantMode;
    } cases[] = {
        {0, 20, 0, 2, 2, 20, 0, 2},
        {4, 0, -3, 1, 2, 20, 0, 1},
        {1, 100, 5, 255, 1, 100, 5, 0},
        {0x10000, 101, 0, 0, 2, 20, 0, 0},
    };
    for (const Case& c : cases) {
        legacy.m_listColumns = c.columns;
        legacy.m_wordChartValue = c.gap;
        legacy.m_readingScheme = c.order;
        legacy.m_colorTableMode = static_cast<BYTE>(c.mode);
        // The same target is used again for each row, so a result left over from the row before
        // would be caught.
        data.AssignFromExportData(legacy);
        EXPECT_EQ(data.wordChartColumns, c.wantColumns) << c.columns;
        EXPECT_EQ(data.columnGap, c.wantGap) << c.gap;
        EXPECT_EQ(data.wordChartOrder, c.wantOrder) << c.order;
        EXPECT_EQ(data.colorMarkMode, c.wantMode) << c.mode;
    }
}

TEST(PdfFont, NameTableAndStreamForm) {
    EXPECT_EQ(GetPdfFontNameCount(), 15);
    EXPECT_EQ(GetPdfFontName(0), "Arial");
    EXPECT_EQ(GetPdfFontName(14), "Verdana,Bold,Italic");
    // The table ends at index 14. The first index past it gives an empty name and no error.
    EXPECT_EQ(GetPdfFontName(15), "");
    for (const char* face : {"Arial", "Calibri,Bold,Italic", "Century", "Tahoma,Bold"})
        EXPECT_TRUE(IsPdfFontName(face)) << face;
    // Names must match exactly: a different case or a trailing space is enough to be refused.
    for (const char* face : {"arial", "Courier", "", "Arial "}) {
        // Validation replaces a refused name in place, so each round needs a string of its own.
        CString name = face;
        EXPECT_FALSE(ValidatePdfFontName(name)) << face;
        EXPECT_EQ(name, "Tahoma");
    }

    CPdfFont font;
    font.SetFace("Calibri", 14);
    font.m_orientation = 1;
    font.m_color = 0x010203;
    font.m_label = "label";
    // The name takes 7 letters and a zero, and 12 bytes hold the size, orientation and colour. The
    // label is not part of the stream.
    EXPECT_EQ(font.GetStreamSize(), 8u + 12u);
    ByteWriter expected;
    expected.Font("Calibri", 14, 1, 0x010203);
    std::vector<BYTE> bytes(font.GetStreamSize());
    CMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(font.WriteStream(out));
    EXPECT_EQ(bytes, expected.Get());

    const CPdfFont copy(font);
    // Copying drops the label, and equality ignores it, so the copy still compares equal.
    EXPECT_EQ(copy.m_label, "");
    EXPECT_TRUE(copy == font);
    // Includes the length 8, where the name is complete but the numbers are missing.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(length));
        CPdfFont read;
        EXPECT_FALSE(read.ReadStream(in)) << length;
    }
}

} // namespace

namespace {

TEST_F(PdfData, OrientationTexts) {
    CPdfFont font;
    // Orientation 0 is the standard one; the other values tried, even -7, give the rotated text.
    // The first pair is spelled out because it fixes the element type of the list, which the later
    // braces then follow.
    for (auto [orientation, text] : {std::pair{0, "Стандартная"}, {1, "Поворот на 90 °"}, {-7, "Поворот на 90 °"}}) {
        font.m_orientation = orientation;
        EXPECT_EQ(font.GetOrientationText(), Cp(text)) << orientation;
    }
}

} // namespace
