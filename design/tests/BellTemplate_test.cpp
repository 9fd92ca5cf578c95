/*
 * Checks how a bell template is streamed, labelled, saved, loaded and listed. The stream tests
 * work on memory buffers, while the BellFiles fixture goes through real files in a temporary
 * folder and watches the message boxes that loading raises. A saved file is the template's form
 * followed by a 36-byte stamp, and LoadFile refuses the file when either part is bad. The listing
 * test joins the user's folder with the program's own.
 */
#include "design/BellTemplate.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/FormatKeys.h"
#include "platform/Files.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

using design_test::Cp;
using design_test::StreamImage;
using platform::testing::ReadAll;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The column count has to be set before ResetEdgeTables, which sizes both tables by it and fills
// them with -1. The two single entries come after, or the reset would wipe them.
CBellTemplate SmallBell() {
    CBellTemplate bell;
    bell.m_columns = 4;
    bell.m_topRows = 3;
    bell.m_middleRows = 5;
    bell.m_bottomRows = 2;
    bell.m_name = Cp("Колокол");
    bell.ResetEdgeTables();
    bell.m_topEdge[1] = 2;
    bell.m_bottomEdge[3] = 9;
    return bell;
}

// Compares the fields that travel in the stream. Label symbols and the list of template files are
// left out.
void ExpectSameShape(const CBellTemplate& a, const CBellTemplate& b) {
    EXPECT_EQ(a.m_columns, b.m_columns);
    EXPECT_EQ(a.m_topRows, b.m_topRows);
    EXPECT_EQ(a.m_middleRows, b.m_middleRows);
    EXPECT_EQ(a.m_bottomRows, b.m_bottomRows);
    EXPECT_EQ(a.m_name, b.m_name);
    EXPECT_EQ(a.m_topEdge, b.m_topEdge);
    EXPECT_EQ(a.m_bottomEdge, b.m_bottomEdge);
}

TEST(BellTemplate, StreamForm) {
    CBellTemplate empty;
    // GetStreamSize counts 16 bytes more than WriteStream puts out. An empty template streams as
    // 25: four integers, one byte for the empty name and two table counts.
    EXPECT_EQ(empty.GetStreamSize(), 41u);
    EXPECT_EQ(StreamImage(25, [&](CMemoryStream& s) { return empty.WriteStream(s); }), std::vector<BYTE>(25, 0));
    EXPECT_TRUE(empty.m_templateFiles.empty());

    const CBellTemplate bell = SmallBell();
    const uint32_t size = bell.GetStreamSize() - 16;
    // 16 for the integers, 8 for the seven-letter name with its end byte, and 4 + 16 for each
    // table of four entries, 64 in all.
    EXPECT_EQ(size, 16u + 8 + 2 * (4 + 16));
    std::vector<BYTE> bytes = StreamImage(size, [&](CMemoryStream& s) { return bell.WriteStream(s); });
    CBellTemplate read;
    read.m_topEdge = {7};
    CMemoryStream stream(bytes.data(), size);
    ASSERT_TRUE(read.ReadStream(stream));
    ExpectSameShape(read, bell);

    // A table count beyond the bytes, or a negative one, fails.
    for (int32_t count : {5, -1}) {
        std::vector<BYTE> damaged = bytes;
        // Offset 24 is the first table's count, behind the integers and the name. With 5 there,
        // the table would take in the second table's count, and that table's first entry, -1,
        // would be next in line as a count.
        design_test::PutInt(damaged, 24, count);
        CMemoryStream damagedStream(damaged.data(), size);
        EXPECT_FALSE(CBellTemplate().ReadStream(damagedStream)) << count;
    }
    CMemoryStream shortStream(bytes.data(), size - 1);
    EXPECT_FALSE(CBellTemplate().ReadStream(shortStream));
}

TEST(BellTemplate, SectionsAndLabelCharacters) {
    CBellTemplate bell = SmallBell();
    for (int row = 0; row < 12; ++row) {
        // Three top rows, five middle rows and two bottom rows put the borders at 3 and 8. Rows 10
        // and 11 lie past the last row and still count as bottom.
        const int expected = row < 3 ? 1 : row < 8 ? 0 : 2;
        EXPECT_EQ(bell.GetSectionOfRow(CPoint(2, row)), expected) << row;
    }
    EXPECT_EQ(bell.m_topEdge, (std::vector<int32_t>{-1, 2, -1, -1}));
    bell.m_columns = 2;
    bell.ResetEdgeTables();
    EXPECT_EQ(bell.m_bottomEdge, (std::vector<int32_t>{-1, -1}));

    // Indices 0 to 8 give the digits from 1, 9 to 34 the capitals and 35 to 60 the small letters,
    // 61 labels in all. Outside that range the output character keeps its old value.
    struct Case {
        int index;
        bool ok;
        char c;
    } cases[] = {{0, true, '1'},  {8, true, '9'},   {9, true, 'A'},   {34, true, 'Z'},      {35, true, 'a'},
                 {60, true, 'z'}, {61, false, '?'}, {-1, false, '?'}, {INT_MIN, false, '?'}};
    for (const Case& c : cases) {
        char out = '?';
        EXPECT_EQ(bell.GetLabelChar(c.index, out), c.ok) << c.index;
        EXPECT_EQ(out, c.c) << c.index;
    }
}

TEST(BellTemplate, LabelSymbols) {
    // The number of labels follows the larger of the two row counts and stops at 61, the number of
    // label characters: 3 and 5 give 5, 3 and 70 give 61.
    struct Case {
        int top, bottom;
        size_t indices;
    } cases[] = {{3, 70, 61}, {70, 2, 61}, {3, 5, 5}, {0, 0, 0}, {-4, 61, 61}};
    for (const Case& c : cases) {
        CBellTemplate bell;
        bell.m_topRows = c.top;
        bell.m_bottomRows = c.bottom;
        bell.m_labelSymbolIndices = {99};
        bell.RebuildLabelSymbols();
        ASSERT_EQ(bell.m_labelSymbolIndices.size(), c.indices) << c.top << " " << c.bottom;
        // A space closes the code list even when there are no labels at all.
        const std::vector<int32_t>& codes = bell.m_labelSymbols.m_codes;
        EXPECT_EQ(codes.back(), ' ');
        ASSERT_GE(bell.m_spaceIndex, 0);
        EXPECT_EQ(codes[static_cast<size_t>(bell.m_spaceIndex)], ' ');
        for (size_t i = 0; i < bell.m_labelSymbolIndices.size(); ++i) {
            char label = 0;
            ASSERT_TRUE(bell.GetLabelChar(static_cast<int>(i), label));
            const int32_t at = bell.m_labelSymbolIndices[i];
            // A negative entry means that the symbol list has no such character, so an index must
            // be tested before it is used.
            if (at >= 0) {
                EXPECT_EQ(codes[static_cast<size_t>(at)], label) << i;
            } else {
                EXPECT_EQ(std::count(codes.begin(), codes.end(), label), 0) << i;
            }
        }
    }
}

class BellFiles : public design_test::WithStore {
protected:
    TempFolder m_folder;
};

TEST_F(BellFiles, SavedTemplatesLoadAgain) {
    for (const CBellTemplate& bell : {CBellTemplate(), SmallBell()}) {
        // Both rounds use one path, so the second save replaces the first file. The size check
        // after the loop would catch leftover bytes.
        const CString path = m_folder / "bell.belltpl";
        ASSERT_TRUE(bell.SaveFile(path));
        const std::string bytes = ReadAll(path);
        EXPECT_EQ(bytes.size(), bell.GetStreamSize() + 36);
        // The stamp is a 32-byte marker followed by four more bytes.
        EXPECT_EQ(bytes.substr(bytes.size() - 36, 32), GetFormatKeys().trailerMarker);
        CBellTemplate loaded;
        ASSERT_TRUE(loaded.LoadFile(path));
        ExpectSameShape(loaded, bell);
    }
    EXPECT_EQ(ReadAll(m_folder / "bell.belltpl").size(), SmallBell().GetStreamSize() + 36);
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"bell.belltpl"});
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(CBellTemplate().GetStreamSize() + 36, 77u);
}

TEST_F(BellFiles, DamagedFilesAreOfferedForDeletion) {
    const CString path = m_folder / "bell.belltpl";
    ASSERT_TRUE(SmallBell().SaveFile(path));
    const std::string good = ReadAll(path);
    std::string flipped = good;
    // The last byte belongs to the stamp, behind the marker, so the marker is still found and the
    // template's own bytes are unchanged.
    flipped.back() ^= 1;
    std::string bare = good.substr(0, good.size() - 36); // the form without the stamp

    struct Case {
        const char* what;
        std::string bytes;
        int answer;
    } cases[] = {
        {"last byte flipped, No", flipped, IDNO},
        {"last byte flipped, Yes", flipped, IDYES},
        {"bare form", bare, IDNO},
    };
    for (const Case& c : cases) {
        WriteAll(path, c.bytes);
        // The answer has to be queued before LoadFile, which asks its question while it runs.
        m_boxes.Answer(c.answer);
        CBellTemplate bell;
        EXPECT_FALSE(bell.LoadFile(path)) << c.what;
        ASSERT_FALSE(m_boxes.Boxes().empty());
        const auto& box = m_boxes.Boxes().back();
        EXPECT_EQ(box.text, Cp("Файл шаблона поврежден, не верная контрольная сумма\n") + path + Cp("\nУдалить файл?"));
        EXPECT_EQ(box.flags, UINT{MB_YESNO | MB_ICONQUESTION});
        // Only Yes removes the file. The next round writes it again before loading.
        EXPECT_EQ(std::filesystem::exists(path), c.answer == IDNO) << c.what;
    }
    EXPECT_EQ(m_boxes.Boxes().size(), 3u);

    // A stamped file whose form does not parse, and a missing file, are damaged too.
    WriteAll(path, bare.substr(0, 20));
    // The new stamp matches the shortened content, so the checksum passes and the failure comes
    // from parsing.
    ASSERT_TRUE(CFileCrcStamp(GetFormatKeys().trailerMarker).Append(path));
    m_boxes.Answer(IDNO);
    EXPECT_FALSE(CBellTemplate().LoadFile(path));
    EXPECT_FALSE(CBellTemplate().LoadFile(m_folder / "missing.belltpl"));
    EXPECT_EQ(m_boxes.Boxes().size(), 5u);
}

TEST_F(BellFiles, FailedWriteKeepsTheOldFile) {
    const CString path = m_folder / "bell.belltpl";
    ASSERT_TRUE(CBellTemplate().SaveFile(path));
    const std::string old = ReadAll(path);

    // Files may not grow past 30 bytes: the 90-byte write fails part way.
    bool saved_ok = true;
    {
        // The limit covers the save alone, and the result is checked once it is lifted. The old
        // file is 77 bytes, so writing straight over it would have destroyed it.
        platform::testing::ScopedFileSizeLimit limit(30);
        saved_ok = SmallBell().SaveFile(path);
    }

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"bell.belltpl"});
}

TEST_F(BellFiles, ListsUserAndProgramTemplatesEachNameOnce) {
    // Must come before GetBellTemplateFolder, so that the user's folder resolves inside the
    // temporary one.
    ScopedEnv data("XDG_DATA_HOME", m_folder.Path().c_str());
    CString userFolder;
    ASSERT_TRUE(GetBellTemplateFolder(userFolder));
    EXPECT_EQ(userFolder, m_folder.Path() + "/Stitchora/3dBellTemplate");

    // The program folder is real and may hold other templates, so these names carry a random part
    // by which they can be told apart later.
    const std::string unique = platform::UuidToString(platform::NewUuid()).substr(0, 8);
    const std::string programFolder = platform::GetProgramFolder() + "/3dBellTemplate";
    std::filesystem::create_directories(programFolder);
    const std::string shared = "shared-" + unique + ".belltpl";
    // The mixed-case ending shows that the extension is matched without regard to case.
    const std::string installed = "installed-" + unique + ".BellTpl";
    for (const std::string& name : {shared, installed, "note-" + unique + ".txt"})
        WriteAll(programFolder + "/" + name, "x");
    WriteAll(userFolder + "/" + shared, "u");
    WriteAll(userFolder + "/mine.belltpl", "u");
    std::filesystem::create_directory(userFolder + "/folder.belltpl");

    std::vector<CString> files;
    CBellTemplate().ListTemplateFiles(files);
    for (const std::string& name : {shared, installed, "note-" + unique + ".txt"})
        std::filesystem::remove(programFolder + "/" + name);

    std::vector<CString> ours;
    for (const CString& file : files) {
        if (file.find(unique) != CString::npos || file.find("mine") != CString::npos)
            ours.push_back(file);
    }
    // User templates come first. The shared name appears once, with the user's path, and the
    // program's copy is dropped; the text file is not listed.
    EXPECT_EQ(ours, (std::vector<CString>{userFolder + "/mine.belltpl", userFolder + "/" + shared,
                                          programFolder + "/" + installed}));
}

} // namespace
