/*
 * Checks how CColorSet reads and saves whole palette files: the nine heads, the cipher and
 * checksum around the body, the fall back to text and the replacing of files on disk. The cases
 * build their input with PaletteFileSupport.h or damage a good file, and read it through
 * ParseBinaryPalette, ReadPaletteFile or LoadFromBuffer. Saves are also broken off part way in
 * other processes, to see that the old file survives.
 */
#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "palette/tests/PaletteFileSupport.h"
#include "palette/tests/PaletteTestSupport.h"
#include "platform/Files.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using palette_test::Bytes;
using palette_test::ByteVector;
using palette_test::ImageOf;
using palette_test::MakeColor;
using platform::testing::ReadAll;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The first colour has no palette name, the second has one, and the path names no file written
// here. So a case can tell what came from the image from what the reader filled in.
CColorSet TwoColours() {
    CColorSet set;
    set.AddColor(MakeColor(10, 20, 30, "A1"));
    set.AddColor(MakeColor(40, 50, 60, "B2"));
    set.m_colors[1].m_paletteName = "Own";
    set.m_path = "/somewhere/else.bpl";
    return set;
}

void WriteBytes(const std::string& path, const ByteVector& bytes) {
    WriteAll(path, std::string(bytes.begin(), bytes.end()));
}

ByteVector ReadBytes(const std::string& path) {
    const std::string text = ReadAll(path);
    return ByteVector(text.begin(), text.end());
}

// Parses from a buffer of exactly the file's size, so a read past its end is a fault the sanitizers see.
bool Parse(CColorSet& set, const ByteVector& file) {
    std::unique_ptr<BYTE[]> exact(new BYTE[file.size() ? file.size() : 1]);
    std::copy(file.begin(), file.end(), exact.get());
    return set.ParseBinaryPalette(exact.get(), file.size());
}

// Heads 1 to 3 share format code 100, and 4 to 8 have 101 to 105 in turn. The image is the same
// for all of them, so a different result can only come from the head.
TEST(PaletteFile, EveryHeadIsRecognised) {
    const ByteVector image = ImageOf(TwoColours());
    const int codes[] = {100, 100, 100, 101, 102, 103, 104, 105};
    for (int head = 1; head <= 8; ++head) {
        SCOPED_TRACE(head);
        ASSERT_EQ(palette_test::FileHead(head).size(), 64u);
        CColorSet set;
        // Starts as 1, so the 0 expected below has to come from the parse.
        set.m_kind = 1;
        ASSERT_TRUE(Parse(set, palette_test::BinaryPaletteFile(head, image)));
        EXPECT_EQ(set.m_formatCode, codes[head - 1]);
        EXPECT_EQ(set.m_headText, palette_test::FileHead(head));
        EXPECT_EQ(set.m_kind, 0);
        ASSERT_EQ(set.GetColorCount(), 2);
        EXPECT_EQ(set.m_colors[1].m_mfgCode, "B2");
        // The key belongs to the head: the same body under another head's key fails.
        const int other = head <= 3 ? 4 : 1;
        // Made for the other head, then given this head's 64 characters. The checksum still
        // matches, since it covers the enciphered bytes and does not depend on the key, so the
        // refusal has to come from what the wrong key deciphers to.
        ByteVector swapped = palette_test::BinaryPaletteFile(other, image);
        const std::string text = palette_test::FileHead(head);
        std::copy(text.begin(), text.end(), swapped.begin());
        CColorSet wrong;
        EXPECT_FALSE(Parse(wrong, swapped));
    }
}

// One colour with empty texts makes an image of 365 bytes, so the file has 64 + 368 + 4 = 436. The
// set starts modified, with source format 3 and the variant flag on, to show that a save resets
// all three in memory too.
TEST(PaletteFile, SavedFileLayout) {
    TempFolder folder;
    const std::string path = folder / "one.bpl";
    CColorSet set;
    set.AddColor(CPaletteColor(CRgbColor(), CString()));
    set.m_versionBlock.SetVariantFlag(true);
    set.m_sourceFormat = 3;
    set.SetModified(true);
    ASSERT_TRUE(set.SaveFile(platform::FromOsPath(path)));
    EXPECT_FALSE(set.IsModified());
    EXPECT_EQ(set.m_sourceFormat, 1);
    EXPECT_EQ(set.m_versionBlock.m_flags & 1, 0);

    const ByteVector file = ReadBytes(path);
    ASSERT_EQ(file.size(), 436u);
    const std::string head(file.begin(), file.begin() + 64);
    EXPECT_EQ(head,
              std::string("Mireli and spool palette. 5.01. 22 Jule 2012\r\n") + std::string(14, ' ') + "\r\n\r\n");
    // Body: the 365-byte image padded to 368 and enciphered with key 1, then its checksum.
    ByteVector image = ImageOf(set);
    // The image comes from the set as the save left it, with bit 0 of the flags cleared, and the
    // file holds that same state.
    ASSERT_EQ(image.size(), 365u);
    image.resize(368, 0);
    EXPECT_EQ(file, palette_test::BinaryPaletteFile(1, image));
}

TEST(PaletteFile, ShortAndDamagedFilesAreRefused) {
    const ByteVector good = palette_test::BinaryPaletteFile(1, ImageOf(TwoColours()));
    const std::string head1 = palette_test::FileHead(1);
    const std::string head9 = palette_test::FileHead(9);
    auto headPlus = [](const std::string& head, size_t extra) {
        Bytes b;
        b.Raw(head).Zeros(extra);
        return b.Data();
    };
    ByteVector badChecksum = good;
    // The last bytes are the checksum, so the body stays intact here. Byte 70 below is the seventh
    // of the enciphered body, and byte 10 lies in the head's text.
    badChecksum.back() ^= 1;
    ByteVector badBody = good;
    badBody[70] ^= 0x40;
    ByteVector unknownHead = good;
    unknownHead[10] = 'X';
    // A body of 12 bytes with a checksum that matches it.
    Bytes twelve;
    // Zeros leave the checksum at its seed. Twelve is not a multiple of 8, so the length is what
    // gets this file refused.
    twelve.Raw(head1).Zeros(12).Int(GetFormatKeys().paletteChecksumSeed);
    // After head 9 come 4 bytes of flags, so 7 bytes do not even complete a checksum, and 21 leave
    // 13 for the body, which is not whole blocks.
    const struct {
        const char* what;
        ByteVector file;
    } cases[] = {
        {"empty", {}},
        {"head only", headPlus(head1, 0)},
        {"65 bytes", headPlus(head1, 1)},
        {"66 bytes", headPlus(head1, 2)},
        {"67 bytes", headPlus(head1, 3)},
        {"checksum only", headPlus(head1, 4)},
        {"12-byte body", twelve.Data()},
        {"head 9 and 7 bytes", headPlus(head9, 7)},
        {"head 9 and 21 bytes", headPlus(head9, 21)},
        {"bad checksum", badChecksum},
        {"body changed", badBody},
        {"unknown head", unknownHead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "kept?"));
        EXPECT_FALSE(Parse(set, c.file));
        CColorSet viaBuffer;
        // LoadFromBuffer may also take the bytes as text, where a lone line is a title and the
        // read succeeds without colours. So only success with colours counts as wrong here.
        EXPECT_FALSE(viaBuffer.LoadFromBuffer(c.file.data(), c.file.size()) && viaBuffer.GetColorCount() > 0);
    }
}

// The extension picks the reader: a valid binary file named good.XML is refused, with colours and
// error text left alone. A missing file leaves the colours too, but sets the error.
TEST(PaletteFile, ReadByExtension) {
    TempFolder folder;
    ByteVector badChecksum = palette_test::BinaryPaletteFile(1, ImageOf(TwoColours()));
    badChecksum.back() ^= 1;
    WriteBytes(folder / "Czech Beads.bpl", palette_test::BinaryPaletteFile(6, ImageOf(TwoColours())));
    WriteBytes(folder / "damaged.bpl", badChecksum);
    WriteBytes(folder / "good.XML", palette_test::BinaryPaletteFile(1, ImageOf(TwoColours())));
    WriteAll(folder / "text.pal", "title\n5 255 0 10 {A12} (x)\n");
    const CString missing = platform::FromOsPath(folder / "missing.bpl");
    const struct {
        const char* name;
        bool ok;
        int colours; // -1: the palette's own colour stays
        CString error;
    } cases[] = {
        {"Czech Beads.bpl", true, 2, "untouched"},
        // A failing binary palette falls through to the text reader.
        {"damaged.bpl", false, 0, "Invalid line 2 of the palette file (mfg code)\n" + std::string(14, ' ') + "\n"},
        {"good.XML", false, -1, "untouched"},
        {"text.pal", true, 1, ""},
        {"missing.bpl", false, -1, "Cannot to read the palette file " + missing + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = platform::FromOsPath(folder / c.name);
        CColorSet set;
        set.AddColor(MakeColor(9, 9, 9, "before"));
        CString error = "untouched";
        EXPECT_EQ(set.ReadPaletteFile(path, error, 1), c.ok);
        EXPECT_EQ(set.GetColorCount(), c.colours < 0 ? 1 : c.colours);
        EXPECT_EQ(error, c.error);
    }
}

// The flag is cleared on failure too: none.bpl does not exist, yet the set counts as unmodified
// afterwards.
TEST(PaletteFile, ReadingClearsTheModifiedFlag) {
    TempFolder folder;
    WriteBytes(folder / "a.bpl", palette_test::BinaryPaletteFile(1, ImageOf(TwoColours())));
    for (const char* name : {"a.bpl", "none.bpl"}) {
        CColorSet set;
        set.SetModified(true);
        CString error;
        set.ReadPaletteFile(platform::FromOsPath(folder / name), error);
        EXPECT_FALSE(set.IsModified()) << name;
    }
}

// The path stored in the image gives way to the path the file was read from. The file's title goes
// to the colour whose palette name is empty and to the one source entry, which counts both colours
// although the second is named "Own".
TEST(PaletteFile, BinaryFileNamesItsColoursAndSource) {
    TempFolder folder;
    WriteBytes(folder / "Czech Beads.bpl", palette_test::BinaryPaletteFile(2, ImageOf(TwoColours())));
    const CString path = platform::FromOsPath(folder / "Czech Beads.bpl");
    CColorSet set;
    ASSERT_TRUE(palette_test::ReadPalette(set, path));
    EXPECT_EQ(set.m_path, path);
    EXPECT_EQ(set.m_colors[0].m_paletteName, "Czech Beads");
    EXPECT_EQ(set.m_colors[1].m_paletteName, "Own");
    ASSERT_EQ(set.m_sources.size(), 1u);
    EXPECT_EQ(set.m_sources[0].m_path, path);
    EXPECT_EQ(set.m_sources[0].m_title, "Czech Beads");
    EXPECT_EQ(set.m_sources[0].m_kind, 0);
    EXPECT_EQ(set.m_sources[0].m_colorCount, 2);

    EXPECT_FALSE(palette_test::ReadPalette(set, platform::FromOsPath(folder / "none.bpl")));
}

// The format code tells what was read, not what was written. Head 6 gives 103, and the save leaves
// that in memory while the file gets head 1, so it takes a fresh read to see 100.
TEST(PaletteFile, SavingKeepsTheFormatCodeReadButWritesHead1) {
    TempFolder folder;
    const std::string path = folder / "old.bpl";
    WriteBytes(path, palette_test::BinaryPaletteFile(6, ImageOf(TwoColours())));
    CColorSet set;
    ASSERT_TRUE(palette_test::ReadPalette(set, platform::FromOsPath(path)));
    EXPECT_EQ(set.m_formatCode, 103);
    ASSERT_TRUE(set.SaveFile(platform::FromOsPath(path)));
    EXPECT_EQ(set.m_formatCode, 103);
    const ByteVector file = ReadBytes(path);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 64), palette_test::FileHead(1));
    CColorSet again;
    ASSERT_TRUE(palette_test::ReadPalette(again, platform::FromOsPath(path)));
    EXPECT_EQ(again.m_formatCode, 100);
    EXPECT_EQ(again.GetColorCount(), 2);
}

// Mode 0444 must not stop a save, and the listing shows that no second file stays behind in the
// folder.
TEST(PaletteFile, ReadOnlyPaletteIsReplaced) {
    TempFolder folder;
    const std::string path = folder / "locked.bpl";
    WriteAll(path, "old bytes");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CColorSet set = TwoColours();
    ASSERT_TRUE(set.CreateBinaryFile(platform::FromOsPath(path)));
    CColorSet read;
    EXPECT_TRUE(palette_test::ReadPalette(read, platform::FromOsPath(path)));
    EXPECT_EQ(read.GetColorCount(), 2);
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"locked.bpl"});
    // The new file carries the mark of the old one.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The first save is killed part way, and the path must still hold the old text with mode 0444. The
// second runs to its end, and the folder is checked for leftovers only after that.
TEST(PaletteFile, AKilledSaveKeepsTheOldFileAndItsMark) {
    // The journal of writes lives in the data folder, which the programs make at their start.
    platform::GetUserDataFolder();
    TempFolder folder;
    const std::string path = folder / "kept.bpl";
    const CString target = platform::FromOsPath(path);
    CColorSet big;
    // A colour takes at least 74 bytes in the image, so 2000 of them need over 148000, and a stop
    // at 4096 falls well inside the write.
    for (int i = 0; i < 2000; ++i)
        big.AddColor(MakeColor(1, 2, 3, "code " + std::to_string(i)));
    WriteAll(path, "the old palette");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Gives 0 when the file is gone, so a lost file fails the comparison with 0444 as well.
    const auto mode = [&] {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };

    EXPECT_TRUE(platform::testing::SaveKilledMidWrite([&] { return big.CreateBinaryFile(target); }, 4096));
    EXPECT_EQ(ReadAll(path), "the old palette");
    EXPECT_EQ(mode(), 0444u);

    EXPECT_TRUE(platform::testing::SaveInNewProcess([&] { return big.CreateBinaryFile(target); }));
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"kept.bpl"});
    EXPECT_EQ(mode(), 0444u);
    CColorSet read;
    ASSERT_TRUE(palette_test::ReadPalette(read, target));
    EXPECT_EQ(read.GetColorCount(), 2000);
}

// A save that fails, instead of being killed, has to tidy up by itself: right after it the folder
// may hold nothing but the old file, with its text and mode unchanged.
TEST(PaletteFile, FailedSavesLeaveTheOldFile) {
    TempFolder folder;
    CColorSet big;
    for (int i = 0; i < 2000; ++i)
        big.AddColor(MakeColor(1, 2, 3, "code " + std::to_string(i)));
    const std::string old = "the old palette";
    const struct {
        const char* what;
        mode_t mode;
    } cases[] = {{"writable", 0644}, {"read-only", 0444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "kept.bpl";
        WriteAll(path, old);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // The writes fail part way under a file size limit; in a child, so the limit ends there.
        const pid_t child = fork();
        if (child == 0) {
            const platform::testing::ScopedFileSizeLimit limit(4096);
            // The exit code is 0 when the save failed as expected. _exit skips the exit handlers
            // and the flushing of stdio buffers copied from the parent, which could repeat its
            // output.
            _exit(big.CreateBinaryFile(platform::FromOsPath(path)) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal fails this check as well, so the save has to return false and
        // not die at the limit.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadAll(path), old);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
        EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"kept.bpl"});
        // Makes the file writable again, since a later round writes to the same path.
        chmod(path.c_str(), 0644);
    }
    // A folder that is not there.
    EXPECT_FALSE(big.SaveFile(platform::FromOsPath(folder / "no/such.bpl")));
}

// Format-200 bodies.

void PutFormat200Color(Bytes& body, int recordVersion, int r, int g, int b, const std::string& mfg, int index,
                       int symbol) {
    // Red sits in the lowest byte: 4, 5, 6 gives 0x060504. The "dropped" texts and the small fixed
    // numbers are values no case looks for, but the reader has to step over them to find the
    // fields behind.
    body.Int(r | (g << 8) | (b << 16)).Text(mfg).Text("nick " + mfg).Text("dropped").Int(1).Int(2).Int(index);
    // Version 2 puts the symbol and one byte in the middle of the record, so a reader that goes by
    // the wrong version loses its place from here on.
    if (recordVersion >= 2)
        body.Int(symbol).Byte(9);
    body.Byte(8).Int(3).Int(4).Text("dropped too");
}

ByteVector Format200Body(int recordVersion) {
    Bytes body;
    // The record version leads the body and governs the layout of its colours. With version 2 the
    // body has 201 bytes: 12 for these numbers, 63 for the seven texts, 4 for the count and 61 for
    // each of two colours.
    body.Int(recordVersion).Int(0).Int(0);
    for (int i = 0; i < 7; ++i)
        body.Text("header " + std::to_string(i));
    body.Int(2);
    PutFormat200Color(body, recordVersion, 1, 2, 3, "F1", 11, 'a');
    PutFormat200Color(body, recordVersion, 4, 5, 6, "F2", 12, 'b');
    return body.Data();
}

ByteVector Zipped(const ByteVector& content) {
    TempFolder folder;
    const std::string path = folder / "body.zip";
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zip);
    // Zip64 is off, so the sizes stand in the 32-bit header fields that WithStatedSize rewrites.
    EXPECT_EQ(zipOpenNewFileInZip64(zip, "body", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0), ZIP_OK);
    EXPECT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    // Closing writes the central directory, so the file can be read back only after this.
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return ReadBytes(path);
}

// Sets the uncompressed size of the (only) entry in its local and central headers.
ByteVector WithStatedSize(ByteVector zip, uint32_t size) {
    auto put = [&](size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<BYTE>(size >> (8 * i));
    };
    // The uncompressed size lies 22 bytes into a local header (PK 3 4) and 24 bytes into a central
    // one (PK 1 2). Both are set, so the false size is found whichever header a reader goes by.
    for (size_t i = 0; i + 4 <= zip.size(); ++i) {
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4)
            put(i + 22);
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2)
            put(i + 24);
    }
    return zip;
}

// Bit 0 of the flags says that the body may be a zip; a body that is none is read as it stands.
// 0xFFFFFFFE sets all the other bits and changes nothing.
TEST(PaletteFile, Format200) {
    const ByteVector body1 = Format200Body(1);
    const ByteVector body2 = Format200Body(2);
    const struct {
        const char* what;
        uint32_t flags;
        ByteVector body;
        bool symbols;
    } cases[] = {
        {"record version 1", 0, body1, false},     {"record version 2", 0, body2, true},
        {"bit 0, zipped", 1, Zipped(body2), true}, {"bit 0, not a zip", 1, body2, true},
        {"other flags", 0xFFFFFFFE, body1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "old"));
        ASSERT_TRUE(Parse(set, palette_test::Format200File(c.flags, c.body)));
        EXPECT_EQ(set.m_formatCode, 200);
        EXPECT_EQ(set.m_headText, palette_test::FileHead(9));
        EXPECT_EQ(set.m_kind, 1);
        ASSERT_EQ(set.GetColorCount(), 2);
        const CPaletteColor& color = set.m_colors[1];
        EXPECT_EQ(color.m_color, CRgbColor(4, 5, 6));
        EXPECT_EQ(color.m_mfgCode, "F2");
        EXPECT_EQ(color.m_nick, "nick F2");
        EXPECT_EQ(color.m_index, 12);
        EXPECT_EQ(color.m_symbolCode, c.symbols ? 'b' : 0);
        EXPECT_EQ(color.m_kind, 1);
        // Shape 22, 2000 beads and the price of 14000 stand nowhere in the body, so the reader
        // supplies them itself.
        EXPECT_EQ(color.m_beadShape, 22);
        EXPECT_EQ(color.m_enabled, 1);
        EXPECT_EQ(color.m_beadsTube, 2000u);
        EXPECT_EQ(color.m_tubePriceCent, 14000u);
    }
}

// A zip is refused when it states more than 64 MiB or does not inflate to exactly the size it
// states. With bit 0 clear it is taken for a plain body and fails as one.
TEST(PaletteFile, Format200Refusals) {
    const ByteVector body = Format200Body(2);
    const ByteVector zip = Zipped(body);
    // Short of its last text: the zeros that complete the last block must not make up for it.
    ByteVector cut = body;
    // Takes off the last text (12 bytes) and the two numbers before it (8). The 181 bytes left are
    // padded to 184, so the reader meets three zeros where 20 bytes belong.
    cut.resize(cut.size() - 20);
    const struct {
        const char* what;
        uint32_t flags;
        ByteVector body;
    } cases[] = {
        {"zip stating over 64 MiB", 1, WithStatedSize(zip, (64u << 20) + 1)},
        {"zip inflating to less", 1, WithStatedSize(zip, static_cast<uint32_t>(body.size() + 1))},
        {"zip inflating to more", 1, WithStatedSize(zip, static_cast<uint32_t>(body.size() - 1))},
        {"cut colour record", 0, cut},
        {"a zip read as it stands", 0, zip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "old"));
        EXPECT_FALSE(Parse(set, palette_test::Format200File(c.flags, c.body)));
        // A refused zip entry never reaches the colours; a bad body empties them.
        EXPECT_EQ(set.GetColorCount(), c.flags & 1 ? 1 : 0);
    }
    // A body that is not whole blocks.
    ByteVector odd = palette_test::Format200File(0, body);
    // Goes in before the 4 checksum bytes and makes the body 209 bytes, one more than 26 blocks of
    // 8.
    odd.insert(odd.end() - 4, 0);
    CColorSet set;
    EXPECT_FALSE(Parse(set, odd));
}

// A buffer has no file name to lend, so colours without a palette name keep it empty, where
// ReadPaletteFile fills in the title.
TEST(PaletteFile, LoadFromBuffer) {
    TempFolder folder;
    // Sends the user's data folder into the temporary folder, so the listing at the end shows what
    // the loads make at its top level.
    const platform::testing::ScopedEnv data("XDG_DATA_HOME", folder.Path().c_str());
    const ByteVector binary = palette_test::BinaryPaletteFile(3, ImageOf(TwoColours()));
    const ByteVector floss = palette_test::Format200File(0, Format200Body(2));
    const std::string text = "title\r\n1 2 3 4 {T1} (p)\r\n";
    const ByteVector textBytes(text.begin(), text.end());
    const ByteVector oneLine = {1, 2, 3};
    // The line break makes the 3 a line of its own, which comes after the title and is no colour.
    const ByteVector junk = {1, 2, '\n', 3};
    const struct {
        const char* what;
        ByteVector bytes;
        bool ok;
        int colours;
        const char* mfg;
    } cases[] = {
        {"head 3", binary, true, 2, "A1"},
        {"head 9", floss, true, 2, "F1"},
        {"text", textBytes, true, 1, "T1"},
        {"one line: a title", oneLine, true, 0, nullptr},
        {"a line that is no colour", junk, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CColorSet set;
        set.m_path = "/design/palette.bpl";
        set.m_sources = {CSourcePalette("/design/palette.bpl", 0, 7)};
        EXPECT_EQ(set.LoadFromBuffer(c.bytes.data(), c.bytes.size()), c.ok);
        ASSERT_EQ(set.GetColorCount(), c.colours);
        if (c.mfg) {
            EXPECT_EQ(set.m_colors[0].m_mfgCode, c.mfg);
            EXPECT_EQ(set.m_colors[0].m_paletteName, "");
        }
        // The path and sources are the image's (heads 1 to 8) or stay; a temporary file is never named.
        const bool image = std::string(c.what) == "head 3";
        EXPECT_EQ(set.m_path, image ? "/somewhere/else.bpl" : "/design/palette.bpl");
    }
    // Nothing was written anywhere.
    EXPECT_TRUE(TempFolder::List(folder.Path()).empty() ||
                TempFolder::List(folder.Path()) == std::vector<std::string>{"Stitchora"});
}

} // namespace
