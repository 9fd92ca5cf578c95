/*
 * Saves designs to disk, loads them back and checks both ways against the bytes of the file. The
 * present form is a 34-byte head, a pattern block behind its 4-byte length, an optional picture
 * block and a 36-byte trailer with marker and checksum. Files of older versions are put together
 * in memory, since WriteDesignFile produces the present form, and damage is done by changing a
 * count, a byte or a block. LoadDesignFromFile reports failures through its result, while
 * CDesignFileLoader, used as the preview, leaves an error text. The fixture's temporary folder
 * also serves as the data folder.
 */
#include "design/DesignFile.h"
#include "design/DesignFileLoader.h"
#include "design/Pattern.h"
#include "design/PrevDesign.h"
#include "design/tests/DesignFileTestSupport.h"
#include "design/tests/HiddenBeads.h"
#include "design/tests/OldDesignFiles.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/ProgramFolders.h"
#include "imaging/EmbeddedBlock.h"
#include "imaging/Image.h"
#include "palette/SymbolSet.h"
#include "platform/testing/FileRights.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

using design_file_test::Bead;
using design_file_test::Block;
using design_file_test::Concat;
using design_file_test::FindOnce;
using design_file_test::HeadOf;
using design_file_test::Le32;
using design_file_test::Loom;
using design_file_test::OldStream;
using design_file_test::PaletteImage;
using design_file_test::RecordForm;
using design_file_test::RecordFormFile;
using design_file_test::Splice;
using design_file_test::StreamOf;
using platform::testing::ReadAll;
using platform::testing::ScopedEnv;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The plain files of a folder.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : TempFolder::List(folder)) {
        // Folders are left out because the data folder, XDG_DATA_HOME, is the same temporary
        // folder, and the program may make its own folder in there.
        if (std::filesystem::is_regular_file(folder + "/" + name))
            names.push_back(name);
    }
    return names;
}

std::string Str(const std::vector<BYTE>& bytes) {
    // Copies by length, so zero bytes in the data survive.
    return std::string(bytes.begin(), bytes.end());
}

std::vector<BYTE> Bytes(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

CImage Picture(int width, int height) {
    bool ok = false;
    CImage image(width, height, &ok, RGB(200, 30, 40));
    EXPECT_TRUE(ok);
    return image;
}

class DesignFiles : public design_test::WithStore {
protected:
    std::string Path(const std::string& name) const { return m_folder / name; }
    // Where the loader unpacks the pictures of the record forms; it lies under XDG_DATA_HOME,
    // which the fixture points at the temporary folder.
    std::string DesignFolder() const { return m_folder.Path() + "/Stitchora/Design"; }

    // Loads the file as the view does.
    bool Load(const std::string& path, CPattern& design, CDesignLoadResult& result) {
        return LoadDesignFromFile(path, design, m_symbols, result);
    }

    // A design file of the version: the head, then the given bytes.
    std::string WriteFile(const std::string& name, int version, const std::vector<BYTE>& body) {
        // No trailer is written. Such a file still loads, so a test can change the body without
        // computing a checksum.
        const std::string path = Path(name);
        WriteAll(path, HeadOf(version) + Str(body));
        return path;
    }

    // Must come before m_data, whose initialiser takes its path; being destroyed after m_data, the
    // folder outlives the setting that names it.
    TempFolder m_folder;
    ScopedEnv m_data{"XDG_DATA_HOME", m_folder.Path().c_str()};
    CSymbolSet m_symbols;
};

TEST_F(DesignFiles, ANewFileIsHeadPatternBlockAndTrailer) {
    CPattern design = Loom(3, 2);
    design.SetModified(true);
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, Path("a.wvd"), nullptr, saved));
    EXPECT_EQ(saved.m_targetPath, Path("a.wvd"));
    EXPECT_FALSE(design.IsModified());

    const std::string file = ReadAll(Path("a.wvd"));
    const std::vector<BYTE> stream = StreamOf(design);
    // Loom marks the design as being without an original, so no picture block may stand between
    // the pattern block and the trailer. The last 36 bytes are taken from the file itself and
    // checked below.
    EXPECT_EQ(file, GetDesignFileHead() + Str(Block(stream)) + file.substr(file.size() - 36));
    // The trailer is 32 bytes of marker and 4 of checksum; Verify returns 0 when the checksum
    // matches.
    EXPECT_EQ(file.substr(file.size() - 36, 32), GetDesignFileMarker());
    EXPECT_EQ(CFileCrcStamp(GetDesignFileMarker()).Verify(Path("a.wvd")), 0);
    EXPECT_EQ(FilesIn(m_folder.Path()), std::vector<std::string>{"a.wvd"});

    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("a.wvd"), read, result));
    EXPECT_EQ(result.m_version, 22);
    EXPECT_EQ(read.GetFileHeadText(), GetDesignFileHead());
    EXPECT_EQ(read.GetBeadCount(), 6);
    EXPECT_EQ(read.m_guid, design.m_guid);
    EXPECT_EQ(result.m_originalImage, nullptr);
}

TEST_F(DesignFiles, AnOriginalPictureAddsOneJpegBlock) {
    CPattern design = Loom(2, 2);
    // The cleared flag promises a picture; the save then needs one, as the refusal at the end
    // shows.
    design.m_withoutOriginal = 0;
    CImage picture = Picture(8, 6);
    picture.SetFilePath("/pictures/rose.png");
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, Path("b.wvd"), &picture, saved));

    const std::string file = ReadAll(Path("b.wvd"));
    // Head, length field and pattern stream come before the picture; with the trailer's 36 bytes
    // off the end, the rest is one block.
    const size_t imageAt = 34 + 4 + design.GetStreamSize();
    const std::vector<BYTE> rest(file.begin() + static_cast<std::ptrdiff_t>(imageAt), file.end() - 36);
    ASSERT_GT(rest.size(), 4u);
    // The length field counts the bytes after it, not itself.
    EXPECT_EQ(design_test::GetInt(rest, 0), static_cast<int32_t>(rest.size() - 4));
    std::vector<BYTE> block(rest.begin() + 4, rest.end());
    CMemoryStream stream(block.data(), static_cast<uint32_t>(block.size()));
    CEmbeddedBlockParts parts;
    ASSERT_TRUE(ReadEmbeddedBlock(stream, parts));
    // The picture is stored as JPEG though its path ends in .png; the path is kept unchanged.
    EXPECT_EQ(parts.format, ".jpg");
    EXPECT_EQ(parts.path, "/pictures/rose.png");

    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("b.wvd"), read, result));
    ASSERT_NE(result.m_originalImage, nullptr);
    EXPECT_EQ(result.m_originalImage->GetWidth(), 8);
    EXPECT_EQ(result.m_originalImage->GetHeight(), 6);

    // The flag clear without a picture is refused before anything is written.
    CDesignSaveResult refused;
    EXPECT_FALSE(WriteDesignFile(design, Path("c.wvd"), nullptr, refused));
    EXPECT_EQ(refused.m_messageId, 214u);
    EXPECT_FALSE(std::filesystem::exists(Path("c.wvd")));
}

// A save that fails anywhere leaves the old file as it was, no temporary beside it and the design unsaved: in a
// folder where no file can be made, and on a disk that fills up in the head, the pattern block, the image block
// or the trailer.
TEST_F(DesignFiles, AFailedSaveLosesNothing) {
    const std::string path = Path("x.wvd");
    const CImage picture = Picture(4, 4);
    // A fresh design for each save, because a save that succeeds clears the modified flag that the
    // faults are checked with.
    const auto makeDesign = [] {
        CPattern design = Loom(2, 2);
        design.m_withoutOriginal = 0;
        design.SetModified(true);
        return design;
    };
    // The same save in a folder of its own, for where its blocks lie.
    TempFolder elsewhere;
    CPattern whole = makeDesign();
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(whole, elsewhere / "x.wvd", &picture, saved));
    const std::string file = ReadAll(elsewhere / "x.wvd");
    const size_t trailer = 36;
    ASSERT_GT(file.size(), 34u + 4u + 4u + trailer);
    // The pattern block's length stands right behind the 34-byte head; from it follow the start of
    // the picture block and the places where the faults below fall.
    uint32_t patternBlock = 0;
    std::memcpy(&patternBlock, file.data() + 34, 4);
    const size_t imageStart = 34 + 4 + patternBlock;
    ASSERT_LT(imageStart + 4, file.size() - trailer);

    WriteAll(path, "the old design");
    struct Fault {
        const char* where;
        size_t diskSize; // 0: the folder takes no new file
    };
    // Each size lets the file grow up to a point inside the named piece. The pattern block's
    // length covers bytes 34 to 37, so 36 cuts it in half; file.size() - 1 leaves out just the
    // last byte of the checksum.
    const Fault faults[] = {
        {"no new file in the folder", 0},
        {"the head", 20},
        {"the pattern block's length", 36},
        {"the pattern block", 34 + 4 + patternBlock / 2},
        {"the image block's length", imageStart + 2},
        {"the image block", file.size() - trailer - 3},
        {"the trailer's marker", file.size() - trailer + 5},
        {"the trailer's checksum", file.size() - 1},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.where);
        CPattern design = makeDesign();
        CDesignSaveResult result;
        bool written = true;
        if (fault.diskSize == 0) {
            platform::testing::ScopedReadOnlyFolder closed(m_folder.Path());
            // If the folder still took files, the save would succeed and the case would prove
            // nothing.
            ASSERT_TRUE(closed.Holds());
            written = WriteDesignFile(design, path, &picture, result);
        } else {
            platform::testing::ScopedFileSizeLimit full(fault.diskSize);
            written = WriteDesignFile(design, path, &picture, result);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(result.m_messageId, 310u);
        EXPECT_EQ(ReadAll(path), "the old design");
        EXPECT_EQ(FilesIn(m_folder.Path()), std::vector<std::string>{"x.wvd"});
        EXPECT_TRUE(design.IsModified());
    }
    // With room again the same save goes through whole.
    CPattern design = makeDesign();
    CDesignSaveResult result;
    EXPECT_TRUE(WriteDesignFile(design, path, &picture, result));
    EXPECT_EQ(ReadAll(path).size(), file.size());
    EXPECT_EQ(CFileCrcStamp(GetDesignFileMarker()).Verify(path), 0);
}

TEST_F(DesignFiles, SavingUnderAnotherExtensionWritesTheDesignExtension) {
    WriteAll(Path("x.dl"), "sibling design");
    CPattern design = Loom(1, 1);
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(design, Path("x.dl"), nullptr, result));
    // The extension is exchanged and the result names the path really written; the file under the
    // given name stays untouched.
    EXPECT_EQ(result.m_targetPath, Path("x.wvd"));
    EXPECT_EQ(ReadAll(Path("x.dl")), "sibling design");
    EXPECT_EQ(ReadAll(Path("x.wvd")).substr(0, 34), GetDesignFileHead());
    // An extension that differs only in case is kept, and a dot in a folder's name is not taken
    // for one.
    EXPECT_EQ(MakeDesignFilePath("/a/b.WVD"), "/a/b.WVD");
    EXPECT_EQ(MakeDesignFilePath("/a.b/c"), "/a.b/c.wvd");
}

TEST_F(DesignFiles, DamagedFilesAreRefusedAndAFileWithoutTrailerReads) {
    CPattern design = Loom(2, 2);
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, Path("d.wvd"), nullptr, saved));
    std::string file = ReadAll(Path("d.wvd"));

    // The last 36 bytes are the whole trailer, so no checksum is left to compare.
    WriteAll(Path("cut.wvd"), file.substr(0, file.size() - 36));
    CPattern read;
    CDesignLoadResult result;
    EXPECT_TRUE(Load(Path("cut.wvd"), read, result));

    // Byte 60 lies in the pattern block, whose stream starts at 38; one turned bit is enough for
    // the checksum to differ.
    file[60] ^= 0x01;
    WriteAll(Path("d.wvd"), file);
    // Filled beforehand to show that a refused load leaves no parts of an earlier design behind.
    read = Loom(1, 1);
    EXPECT_FALSE(Load(Path("d.wvd"), read, result));
    EXPECT_TRUE(result.m_badChecksum);
    EXPECT_FALSE(read.HasParts());

    CDesignFileLoader preview;
    EXPECT_FALSE(preview.Load(Path("d.wvd")));
    EXPECT_FALSE(preview.IsLoaded());
    // The load into a result and the preview have both failed by now, yet one message was shown in
    // all.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, design_test::Cp("Дизайн-файл поврежден.\nНе верная контрольная сумма."));
    EXPECT_EQ(GetDesignFileLoaderError(), m_boxes.Boxes()[0].text);

    // Exactly 34 characters, the length of a head, so the message quotes this text and not the
    // "rest" after it.
    const std::string unknown = "Not a head of any design file.....";
    WriteAll(Path("e.wvd"), unknown + "rest");
    EXPECT_FALSE(Load(Path("e.wvd"), read, result));
    EXPECT_EQ(result.m_detailId, 487u);
    EXPECT_EQ(result.m_detailText, design_test::Cp("Не поддерживаемая версия файла\n<") + unknown + ">");
    EXPECT_FALSE(preview.Load(Path("e.wvd")));
    EXPECT_EQ(GetDesignFileLoaderError(), result.m_detailText);
}

TEST_F(DesignFiles, HugeCountsAndBlocksAreRefusedWithoutAllocating) {
    CPattern design = Loom(2, 2);
    // The source of the three bodies, each of which has one count or length raised to
    // 2,147,483,647 while the other bytes stay as written.
    const std::vector<BYTE> stream = StreamOf(design);
    const struct {
        const char* name;
        std::vector<BYTE> body;
    } rows[] = {
        {"block longer than the file", Concat(Le32(0x7FFFFFFF), stream)},
        {"part count", Block(Concat(Le32(0x7FFFFFFF), std::vector<BYTE>(stream.begin() + 4, stream.end())))},
        {"bead count", Block([&] {
             // The count of parts, bead width and height, spacing text "0", unit code, then the bead count.
             std::vector<BYTE> b = stream;
             // Proves the offset before the bytes are overwritten: 2 x 2 beads make the 4 that
             // must stand there.
             EXPECT_EQ(design_test::GetInt(b, 26), 4);
             design_test::PutInt(b, 26, 0x7FFFFFFF);
             return b;
         }())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = WriteFile("huge.wvd", 22, row.body);
        CPattern read;
        CDesignLoadResult result;
        // 256 MiB above what is mapped now. Reserving 2,147,483,647 entries of even one byte would
        // take about 2 GiB and fail, so the load must refuse such a count before it reserves for
        // it.
        design_file_test::AddressSpaceLimit limit(256u << 20);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(Load(path, read, result));
        EXPECT_EQ(result.m_detailId, 0u);
        CDesignFileLoader preview;
        EXPECT_FALSE(preview.Load(path));
    }
}

// A design whose palette block is stored apart from the pattern (versions 6 to 18).
struct OldBlockFile {
    OldStream stream;
    CColorSet palette = design_file_test::Palette(3);
    std::string firstText = "unused";
    std::string picturePath = "/pictures/old.jpg";
    bool withPalette = true;

    // Pattern, palette, first text and picture path follow one another, each as a block of its
    // own. withPalette drops the last three together.
    std::vector<BYTE> Body(int version) const {
        std::vector<BYTE> body = Block(stream.Bytes(version));
        if (withPalette)
            body = Concat(
                body, Concat(Block(PaletteImage(palette)), Concat(Block(Bytes(firstText)), Block(Bytes(picturePath)))));
        return body;
    }
};

OldBlockFile Version18File() {
    OldBlockFile file;
    // The third bead is not shown, so two sub-cells count as shown; the palette has three colours,
    // and the two numbers cannot be confused.
    file.stream.beads = {Bead(0.25, 0.25, 0), Bead(0.75, 0.25, 2), Bead(0.25, 0.75, 2, 0)};
    file.palette.SetAllPaletteNames("Toho");
    return file;
}

TEST_F(DesignFiles, OlderBlockFilesCarryTheirPaletteAfterThePattern) {
    OldBlockFile old = Version18File();
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(WriteFile("v18.wvd", 18, old.Body(18)), read, result));
    EXPECT_EQ(read.m_parts[0].m_palette.GetColorCount(), 3);
    EXPECT_EQ(read.m_loadedVersion, 18);
    EXPECT_EQ(read.GetFileHeadText(), HeadOf(18));

    // Without the palette and text blocks a version-18 file is refused with 314.
    old.withPalette = false;
    EXPECT_FALSE(Load(WriteFile("v18.wvd", 18, old.Body(18)), read, result));
    EXPECT_EQ(result.m_detailId, 314u);

    // A palette without colours is refused as well.
    old = Version18File();
    // The palette block is still there, only with no colours in it; the file was rebuilt first
    // because withPalette had been switched off.
    old.palette.Clear();
    EXPECT_FALSE(Load(WriteFile("v18.wvd", 18, old.Body(18)), read, result));
    EXPECT_EQ(result.m_detailId, 314u);
}

TEST_F(DesignFiles, Version19ReadsNoPaletteBlock) {
    CPattern design = Loom(2, 2);
    // Background and zoom get values whose bytes are looked for in the stream below, where each
    // search must hit exactly once.
    design.m_backgroundColor = RGB(0x11, 0x22, 0x33);
    design.m_viewState.m_zoom = 150;
    std::vector<BYTE> stream = StreamOf(design);
    // Version 19 has no wire block and the short export settings.
    const size_t marker = FindOnce(stream, {3, 0x11, 0x22, 0x33});
    const uint32_t wires = design.m_wires.GetStreamSize();
    // The wire block ends where the marker begins. It is cut out before the view state is
    // searched, so the second offset already fits the shortened stream.
    Splice(stream, marker - wires, wires, {});
    const size_t viewState = FindOnce(stream, Concat(Le32(17), Le32(150)));
    // The 4-byte length and the 17 bytes of view state are skipped; the export settings behind
    // them are swapped for the short form, all zeros.
    Splice(stream, viewState + 4 + 17, CImageExportParam::kStreamSize,
           std::vector<BYTE>(CImageExportParam::kShortStreamSize, 0));

    CPattern read;
    CDesignLoadResult result;
    // Whatever follows the pattern block is not read.
    ASSERT_TRUE(Load(WriteFile("v19.wvd", 19, Concat(Block(stream), {1, 2, 3})), read, result));
    EXPECT_EQ(read.GetBeadCount(), 4);
    EXPECT_EQ(read.m_parts[0].m_palette.GetColorCount(), 3);
    EXPECT_EQ(result.m_version, 19);
}

TEST_F(DesignFiles, Version8PalettesGetTheirSourcesRebuilt) {
    // Version 9 is the counterpart: the same content loads with no sources, so the rebuilding
    // belongs to version 8.
    for (int version : {8, 9}) {
        CPattern read;
        CDesignLoadResult result;
        ASSERT_TRUE(Load(WriteFile("old.wvd", version, Version18File().Body(version)), read, result)) << version;
        const std::vector<CSourcePalette>& sources = read.m_parts[0].m_palette.m_sources;
        if (version == 8) {
            ASSERT_EQ(sources.size(), 1u);
            EXPECT_EQ(sources[0].m_title, "Toho");
            EXPECT_EQ(sources[0].m_colorCount, 2); // the shown sub-cells
        } else {
            EXPECT_TRUE(sources.empty());
        }
    }
}

TEST_F(DesignFiles, ThePicturePathComesFromTheSecondTextWhenThePictureHasNone) {
    OldBlockFile old = Version18File();
    old.stream.beads = {Bead(0.5, 0.5, 1)};
    // Gets no file path, so the loader has to fall back on the second text.
    CImage picture = Picture(3, 3);
    std::vector<BYTE> block(picture.GetEmbeddedSize(".jpg"));
    CMemoryStream stream(block.data(), static_cast<uint32_t>(block.size()));
    ASSERT_TRUE(picture.WriteEmbedded(stream, ".jpg"));
    // The old writer's stream says "without original" at byte O7; write one with the flag clear.
    std::vector<BYTE> pattern = old.stream.Bytes(18);
    // With the flag clear the loader expects the picture block between the pattern and the palette
    // block.
    pattern[4 + 29 + 17 + 7 * 8] = 0;
    const std::vector<BYTE> body =
        Concat(Block(pattern),
               Concat(Block(block), Concat(Block(PaletteImage(old.palette)),
                                           Concat(Block(Bytes("x")), Block(Bytes(std::string("/p/q.jpg\0z", 10)))))));
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(WriteFile("pic.wvd", 18, body), read, result));
    ASSERT_NE(result.m_originalImage, nullptr);
    // The stored text is ten bytes long, and the path ends at its zero byte: the z behind it is
    // dropped.
    EXPECT_EQ(result.m_originalImage->GetFilePath(), "/p/q.jpg");

    // A picture block that does not decode gives 204.
    const std::vector<BYTE> broken =
        Concat(Block(pattern), Concat(Block({1, 2, 3}), Concat(Block(PaletteImage(old.palette)),
                                                               Concat(Block(Bytes("x")), Block(Bytes("y"))))));
    EXPECT_FALSE(Load(WriteFile("pic.wvd", 18, broken), read, result));
    EXPECT_EQ(result.m_detailId, 204u);
}

TEST_F(DesignFiles, TheExtensionDecidesTheKind) {
    EXPECT_EQ(GetKindForExtension("a.sw", 5), 101);
    EXPECT_EQ(GetKindForExtension("a.SW", 40), 101);
    // Under .dl the kinds 5 and 13 stay and the other two tried here become 102; .sw and .pw set a
    // kind of their own, and .wvd keeps the stored one.
    EXPECT_EQ(GetKindForExtension("a.dl", 5), 5);
    EXPECT_EQ(GetKindForExtension("a.dl", 13), 13);
    EXPECT_EQ(GetKindForExtension("a.dl", 21), 102);
    EXPECT_EQ(GetKindForExtension("a.dl", -1), 102);
    EXPECT_EQ(GetKindForExtension("a.pw", 5), 999);
    EXPECT_EQ(GetKindForExtension("a.wvd", 40), 40);
    EXPECT_EQ(GetKindForExtension("a.Wvd", 40), 40);

    CPattern design = Loom(2, 1);
    design.m_kind = 21;
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, Path("k.wvd"), nullptr, saved));
    // Copied and not saved under the name, because a save would change the extension to .wvd.
    std::filesystem::copy_file(Path("k.wvd"), Path("k.dl"));
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("k.dl"), read, result));
    EXPECT_EQ(read.m_kind, 102);
}

TEST_F(DesignFiles, ShownBeadsOutsideTheCanvasAreRemovedAndCounted) {
    CPattern design = Loom(1, 1);
    CBeadCells& beads = design.m_parts[0].m_beads;
    // Removed are the first, the third and the sixth bead: shown and outside 0 to 1. The second
    // and the fourth lie on the edge and count as inside; the fifth is outside but not shown, so
    // it stays.
    beads = {Bead(1.2, 0.5, 0),    Bead(0, 0.5, 1),    Bead(1.2, 0.1, 1), Bead(1, 1, 2),
             Bead(1.2, 0.5, 2, 0), Bead(0.5, -0.5, 0), Bead(0.5, 0.5, 1)};
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(design, Path("o.wvd"), nullptr, saved));
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("o.wvd"), read, result));
    EXPECT_EQ(result.m_removedBeads, 3u);
    // The load itself changed the design, so it comes back modified; once saved, a second load
    // finds nothing to remove.
    EXPECT_TRUE(read.IsModified());
    std::vector<double> xs;
    for (const CBeadCell& bead : read.m_parts[0].m_beads)
        xs.push_back(bead.m_x);
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 1.2, 0.5}));

    ASSERT_TRUE(WriteDesignFile(read, Path("o.wvd"), nullptr, saved));
    ASSERT_TRUE(Load(Path("o.wvd"), read, result));
    EXPECT_EQ(result.m_removedBeads, 0u);
    EXPECT_FALSE(read.IsModified());
}

TEST_F(DesignFiles, StarsOpenOnTheirFrontSide) {
    // The first part holds the 60 beads of a five-ray star of three rings: front, back and both sides in turn.
    CPattern star = Loom(60, 1);
    star.m_kind = 40;
    star.m_ringCount = 3;
    BYTE side = 0;
    // Sides run 1, 2, 3, 1 and so on; the remainder is taken before the 1 is added, so 0 never
    // occurs.
    for (CBeadCell& bead : star.m_parts[0].m_beads)
        bead.m_side = static_cast<BYTE>(side++ % 3 + 1);
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(star, Path("star.wvd"), nullptr, saved));
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("star.wvd"), read, result));
    EXPECT_EQ(read.m_visibleSide, 0);
    std::vector<bool> shown, expected;
    for (const CBeadCell& bead : read.m_parts[0].m_beads) {
        shown.push_back(bead.IsShown());
        // With visible side 0 the beads of side 2, the back, are hidden, and those of 1 and 3,
        // front and both, are shown.
        expected.push_back(bead.m_side != 2);
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(DesignFiles, StarsWhoseCountsCannotDescribeTheirBeadsAreRefused) {
    // The first part holds the 60 beads of a five-ray star of three rings.
    const struct {
        const char* name;
        // The ring count of 20,000,001 is odd, and so is INT_MAX, so that a rule against even
        // counts cannot refuse them first: the size of the counts has to be what stops them.
        int kind, rings, hiddenRows;
        bool loads;
    } cases[] = {
        {"star", 40, 3, 1, true},
        {"star, tens of millions of rings and hidden rows", 40, 20'000'001, 40'000'000, false},
        {"star, an even ring count", 40, 20'000'000, 1, false},
        {"star, more rings than the beads hold", 40, 5, 1, false},
        {"star, more hidden rows than beads", 40, 3, 61, false},
        {"star, negative hidden rows", 40, 3, -1, false},
        {"double star, tens of millions of rings and hidden rows", 110, 20'000'001, 40'000'000, false},
        {"double star, the largest counts", 110, INT_MAX, INT_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPattern star = Loom(60, 1);
        star.m_kind = c.kind;
        star.m_ringCount = c.rings;
        star.m_starHiddenRows = c.hiddenRows;
        CDesignSaveResult saved;
        ASSERT_TRUE(WriteDesignFile(star, Path("star.wvd"), nullptr, saved));
        CPattern read;
        CDesignLoadResult result;
        EXPECT_EQ(Load(Path("star.wvd"), read, result), c.loads);
        if (c.loads) {
            // For the star that loads, one hidden row must give at least one hidden bead.
            EXPECT_FALSE(design_test::HiddenBeads(read.m_starCellMap, read.GetPart(0).GetBeadCount()).empty());
        }
    }
}

TEST_F(DesignFiles, AKilledSaveKeepsTheOldFileAndItsMark) {
    // As every program's start does: the data folder, where writes are noted, exists before the first save.
    RemoveKilledSaves();
    // 10,000 beads make the stream far longer than the 4096 given to SaveKilledMidWrite, so the
    // save cannot be finished by then.
    CPattern design = Loom(100, 100);
    const std::string path = Path("a.wvd");
    WriteAll(path, "the old design");
    // The mark is the read-only mode. A save that puts a new file in the old one's place has to
    // carry it over.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const auto save = [&] {
        CDesignSaveResult saved;
        return WriteDesignFile(design, path, nullptr, saved);
    };
    const auto mode = [&] {
        struct stat st;
        // A missing file gives 0, which the comparisons with 0444 report.
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };

    EXPECT_TRUE(platform::testing::SaveKilledMidWrite(save, 4096));
    EXPECT_EQ(ReadAll(path), "the old design");
    EXPECT_EQ(mode(), 0444u);
    // The second file is the temporary that the killed save left.
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 2u);

    // The next run's save of another design in the folder takes the hidden temporary away.
    EXPECT_TRUE(platform::testing::SaveInNewProcess([&] {
        CDesignSaveResult saved;
        return WriteDesignFile(design, Path("b.wvd"), nullptr, saved);
    }));
    EXPECT_EQ(FilesIn(m_folder.Path()), (std::vector<std::string>{"a.wvd", "b.wvd"}));

    EXPECT_TRUE(platform::testing::SaveInNewProcess(save));
    EXPECT_EQ(FilesIn(m_folder.Path()), (std::vector<std::string>{"a.wvd", "b.wvd"}));
    EXPECT_EQ(mode(), 0444u);
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(path, read, result));
    EXPECT_EQ(read.m_parts[0].GetBeadCount(), 10000);
}

TEST_F(DesignFiles, FlatGridsGetTheirGridPositions) {
    // The same grid under two kinds: only kind 3 comes back with its topology built, so the kind
    // decides and not the beads' places.
    for (int kind : {0, 3}) {
        CPattern design = Loom(4, 3);
        design.m_kind = kind;
        CDesignSaveResult saved;
        ASSERT_TRUE(WriteDesignFile(design, Path("grid.wvd"), nullptr, saved));
        CPattern read;
        CDesignLoadResult result;
        ASSERT_TRUE(Load(Path("grid.wvd"), read, result));
        EXPECT_EQ(read.IsTopologyBuilt(), kind == 3) << kind;
    }
}

// Versions 0 to 5.

RecordForm SmallForm() {
    RecordForm form;
    form.beads = {Bead(0.25, 0.25, 0), Bead(0.75, 0.25, 1), Bead(0.25, 0.75, 2)};
    // A record form with a flag of 2 is refused further down, so the beads get a value the loader
    // takes.
    for (CBeadCell& bead : form.beads)
        bead.m_alternation = 0;
    return form;
}

RecordFormFile SmallRecordFile(int version) {
    RecordFormFile file;
    file.form = SmallForm();
    file.form.settingsVersion = version >= 2 ? 3 : 0;
    CColorSet palette = design_file_test::Palette(4);
    // Without stored sources, the one that the load test finds must have been made by the loader.
    palette.m_sources.clear();
    EXPECT_TRUE(palette.WriteBinaryFile(file.paletteFile));
    file.userData.m_int7 = 4;
    return file;
}

TEST_F(DesignFiles, RecordFormSectionsByVersion) {
    for (int version : {0, 1, 2, 5}) {
        SCOPED_TRACE(version);
        RecordFormFile file = SmallRecordFile(version);
        const std::string path = Path("old.wvd");
        WriteAll(path, Str(file.Bytes(version)));
        CPattern read;
        read.m_kind = 40;
        CDesignLoadResult result;
        ASSERT_TRUE(Load(path, read, result));
        ASSERT_EQ(read.GetPartCount(), 1);
        const CDesignPart& part = read.m_parts[0];
        ASSERT_EQ(part.m_beads.size(), 3u);
        EXPECT_DOUBLE_EQ(part.m_beads[2].m_y, 0.75); // versions 0 to 4 turn the stored rows over
        EXPECT_EQ(part.m_beadWidth, 0.1);
        EXPECT_EQ(part.m_spacingText, "0.12500");
        EXPECT_EQ(part.m_unitCode, 1);
        EXPECT_EQ(read.m_physicalWidth, 0.3);
        EXPECT_EQ(read.m_filePath, path);
        EXPECT_EQ(read.m_kind, KIND_NOT_SET); // never from the form, never from the design before
        EXPECT_EQ(part.m_palette.GetColorCount(), 4);
        ASSERT_EQ(part.m_palette.m_sources.size(), 1u);
        EXPECT_EQ(part.m_palette.m_sources[0].m_title, "Toho");
        EXPECT_EQ(part.m_palette.GetColor(0)->m_paletteName, "Toho");
        // Files of versions up to 2 get a new identity and are marked modified to be written back.
        EXPECT_EQ(read.IsModified(), version <= 2);
        // SmallRecordFile gives versions 0 and 1 the same setting, 0, yet version 0 loads with 8
        // and version 1 with 0; from version 2 on the form's own 3 comes back.
        EXPECT_EQ(read.m_settingsVersion, version >= 2 ? 3 : version == 1 ? 0 : 8);
        if (version >= 2) {
            EXPECT_EQ(read.m_editPassword, "edit");
            EXPECT_EQ(read.m_text2, "two");
            EXPECT_EQ(read.m_name, "name");
            EXPECT_EQ(read.m_attr.m_author, "me");
            EXPECT_EQ(read.m_exportPassword, "export");
            EXPECT_EQ(read.m_symbolMode, 2);
            EXPECT_EQ(read.m_beadPixelWidth.Get(), 11u);
            const CEffectRecord& effect = read.m_effectRecord;
            EXPECT_EQ(std::vector<int>({effect.m_first, effect.m_second, effect.m_third}),
                      std::vector<int>({180, 50, 50}));
            EXPECT_EQ(read.m_legacyBlock[219], 0x33);
            // Bytes 0x10 to 0x1F, the identifier that versions above 2 keep; version 2 comes back
            // with another.
            platform::Uuid stored{};
            for (int i = 0; i < 16; ++i)
                stored[i] = static_cast<BYTE>(0x10 + i);
            EXPECT_EQ(read.m_guid == stored, version > 2); // a new identity is random: compare all of it
        }
    }
}

TEST_F(DesignFiles, RecordFormsThatCannotHoldTheirBeadsFail) {
    const struct {
        const char* name;
        // Applied to a form that loads, so the single change is the reason for the refusal.
        std::function<void(RecordForm&)> change;
        int version;
    } rows[] = {
        {"no beads", [](RecordForm& f) { f.beads.clear(); }, 3},
        {"no beads, version 5", [](RecordForm& f) { f.beads.clear(); }, 5},
        {"a bead at y = 1.5", [](RecordForm& f) { f.beads[1].m_y = 1.5; }, 3},
        {"a flag of 2", [](RecordForm& f) { f.beads[1].m_alternation = 2; }, 1},
        {"beads wider than the design", [](RecordForm& f) { f.physicalWidth = 0.05; }, 3},
        {"the int after the settings version", [](RecordForm& f) { f.mustBeZero = 1; }, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordFormFile file = SmallRecordFile(row.version);
        row.change(file.form);
        const std::vector<BYTE> bytes = file.Bytes(row.version);
        WriteAll(Path("bad.wvd"), Str(bytes));
        CPattern read;
        CDesignLoadResult result;
        EXPECT_FALSE(Load(Path("bad.wvd"), read, result));
        EXPECT_FALSE(read.HasParts());
    }
}

// Beads that fill the design's size exactly fit it: three 0.1-inch beads fill 0.3 inch, though 3 x 0.1 is a hair
// over 0.3 in doubles.
TEST_F(DesignFiles, RecordFormsWhoseBeadsFillTheirSizeOpen) {
    // Beads are 0.1 wide. In doubles 0.7 / 0.1 is just under 7, and cutting it off would give 6
    // columns, while 0.39 / 0.1 = 3.9 must still give 3: the rounding may bridge only a tiny gap.
    const struct {
        double width, height;
        int columns, rows;
    } cases[] = {{0.3, 0.3, 3, 3}, {0.7, 0.7, 7, 7}, {0.39, 0.39, 3, 3}, {0.3, 0.2, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.height);
        RecordFormFile file = SmallRecordFile(3);
        // No gaps between the beads, or fewer than these counts would fit into the size.
        file.form.spacing = 0;
        file.form.physicalWidth = c.width;
        file.form.physicalHeight = c.height;
        WriteAll(Path("rows.wvd"), Str(file.Bytes(3)));
        CPattern read;
        CDesignLoadResult result;
        ASSERT_TRUE(Load(Path("rows.wvd"), read, result));
        EXPECT_EQ(read.GetColumnCount(), c.columns);
        EXPECT_EQ(read.GetRowCount(), c.rows);
        // The count comes from the form, whatever the grid: 7 x 7 places still hold three beads.
        EXPECT_EQ(read.m_parts[0].m_beads.size(), 3u);
    }
}

TEST_F(DesignFiles, RecordFormPicturesGoIntoTheDesignFolderUnderTheirBaseName) {
    CImage picture = Picture(5, 4);
    ASSERT_TRUE(picture.SaveAs(Path("p.bmp")));
    RecordFormFile file = SmallRecordFile(3);
    file.form.withoutOriginal = 0;
    // Only the name after the last separator may be used, backslashes included; the steps up must
    // not lead out of the design folder.
    file.picturePath = "C:\\pictures\\..\\..\\flower.bmp";
    const std::string picture_bytes = ReadAll(Path("p.bmp"));
    file.picture = Bytes(picture_bytes);
    WriteAll(Path("pic3.wvd"), Str(file.Bytes(3)));

    // The preview skips the picture and leaves nothing behind.
    CDesignFileLoader preview;
    ASSERT_TRUE(preview.Load(Path("pic3.wvd")));
    EXPECT_TRUE(TempFolder::List(DesignFolder()).empty());

    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("pic3.wvd"), read, result));
    EXPECT_EQ(result.m_originalImageFile, DesignFolder() + "/flower.bmp");
    EXPECT_EQ(ReadAll(result.m_originalImageFile), picture_bytes);
    ASSERT_NE(result.m_originalImage, nullptr);
    EXPECT_EQ(result.m_originalImage->GetWidth(), 5);
    // A second load takes a free name beside the first picture.
    ASSERT_TRUE(Load(Path("pic3.wvd"), read, result));
    EXPECT_EQ(result.m_originalImageFile, DesignFolder() + "/flower1.bmp");

    // Three bytes are no picture. The message names flower2.bmp, the next free name, although that
    // file is gone again after the failure.
    file.picture = {1, 2, 3};
    WriteAll(Path("pic3.wvd"), Str(file.Bytes(3)));
    EXPECT_FALSE(Load(Path("pic3.wvd"), read, result));
    EXPECT_EQ(result.m_messageId, 315u);
    EXPECT_EQ(result.m_messagePath, DesignFolder() + "/flower2.bmp");
    // A picture that was written for a load that failed is not left behind.
    EXPECT_EQ(TempFolder::List(DesignFolder()), (std::vector<std::string>{"flower.bmp", "flower1.bmp"}));
}

TEST_F(DesignFiles, PreviewOfVersion5FillsThePalettePlace) {
    RecordFormFile file = SmallRecordFile(5);
    file.form.withoutOriginal = 0;
    // Not a readable picture; the preview passes over it, so the load still succeeds.
    file.picture = {9, 9, 9, 9};
    const std::vector<BYTE> bytes = file.Bytes(5);
    WriteAll(Path("v5.wvd"), Str(bytes));
    CDesignFileLoader preview;
    CString head;
    ASSERT_TRUE(preview.Load(Path("v5.wvd"), &head));
    EXPECT_EQ(head, HeadOf(5));
    EXPECT_EQ(preview.GetFileHeadText(), HeadOf(5));
    // The position is that of the length field in front of the palette file. The palette's first
    // eight bytes are searched for along with it, to make the hit unique.
    const size_t palette =
        FindOnce(bytes, Concat(Le32(static_cast<uint32_t>(file.paletteFile.size())),
                               std::vector<BYTE>(file.paletteFile.begin(), file.paletteFile.begin() + 8)));
    EXPECT_EQ(preview.m_palettePosition, static_cast<int32_t>(palette));
    EXPECT_EQ(preview.m_paletteLength, static_cast<int32_t>(file.paletteFile.size()));
    EXPECT_EQ(preview.m_userData.m_int7, 4);
    EXPECT_EQ(preview.m_parts[0].m_palette.GetColorCount(), 4);

    CDesignSaveResult saved;
    CPattern design = Loom(1, 1);
    ASSERT_TRUE(WriteDesignFile(design, Path("v22.wvd"), nullptr, saved));
    // The same loader object is used again: the palette place of the version 5 file must not
    // survive the load.
    ASSERT_TRUE(preview.Load(Path("v22.wvd")));
    EXPECT_EQ(preview.m_palettePosition, 0);
    EXPECT_EQ(preview.m_paletteLength, 0);
    EXPECT_EQ(GetDesignFileLoaderError(), "");
}

TEST_F(DesignFiles, RecordFormTextsEndAtAZeroByteSoTheNextSaveReadsBack) {
    RecordFormFile file = SmallRecordFile(2);
    // The length is given so that the zero byte and the two characters behind it really reach the
    // text.
    file.form.editPassword = CString("ab\0cd", 5);
    WriteAll(Path("z.wvd"), Str(file.Bytes(2)));
    CPattern read;
    CDesignLoadResult result;
    ASSERT_TRUE(Load(Path("z.wvd"), read, result));
    EXPECT_EQ(read.m_editPassword, "ab");
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(read, Path("z.wvd"), nullptr, saved));
    CPattern again;
    ASSERT_TRUE(Load(Path("z.wvd"), again, result));
    // Load, save and load again must agree: the cut text stays cut, and the name still reads
    // whole.
    EXPECT_EQ(again.m_editPassword, "ab");
    EXPECT_EQ(again.m_name, "name");
}

TEST_F(DesignFiles, RecordFormPaletteThatDoesNotParseGives314) {
    RecordFormFile file = SmallRecordFile(4);
    file.paletteFile.resize(file.paletteFile.size() / 2); // a binary palette file cut short
    WriteAll(Path("p.wvd"), Str(file.Bytes(4)));
    CPattern read;
    CDesignLoadResult result;
    EXPECT_FALSE(Load(Path("p.wvd"), read, result));
    // Here the number arrives as the message, with no detail; in the version 18 files above it is
    // the detail.
    EXPECT_EQ(result.m_messageId, 314u);
    EXPECT_EQ(result.m_detailId, 0u);
}

} // namespace

namespace {

// The design's block is read through a window of a few megabytes: a design larger than the window reads as it was
// written wherever the window's end falls, in any record of the tail (the texture's picture and the closing zero
// run included) or in the last bead.
TEST_F(DesignFiles, ALargePatternBlockReadsTheSameWhereverTheWindowEnds) {
    CPattern textured = Loom(6, 5);
    textured.m_texture.m_hasOwnPicture = 1;
    textured.m_texture.m_ownPicture = Picture(5, 4);
    textured.m_texture.m_name = "linen";
    CTag tag;
    tag.m_id = 3;
    tag.m_data = {9, 8, 7};
    textured.m_tags = {tag};
    CPattern star = Loom(4, 4);
    star.m_kind = 40;
    star.m_ringCount = 2;
    star.m_starRecord.SetRayCount(4);
    for (CBeadCell& bead : star.m_parts[0].m_beads)
        bead.m_side = 1;

    const std::string path = Path("large.wvd");
    for (CPattern* design : {&textured, &star}) {
        design->m_withoutOriginal = 1;
        CBeadCells& beads = design->m_parts[0].m_beads;
        // A copy, because a reference into the vector would not survive push_back and resize.
        const CBeadCell last = beads.back();
        // The block's size grows by a bead record per bead and by a byte per character of the name.
        design->m_name = "";
        const int64_t small = design->GetStreamSize();
        beads.push_back(last);
        const int64_t bead = int64_t(design->GetStreamSize()) - small;
        beads.pop_back();
        // What the block holds besides its beads while the name is empty: the measured size less
        // the bytes of the beads.
        const int64_t tail = small - bead * int64_t(beads.size());
        ASSERT_GT(bead, 0);
        // Fits the block to an exact size: as many whole beads as go in, then one name character
        // for each byte left. With a tail of 100 and beads of 30, a size of 205 takes 3 beads and
        // 15 characters.
        const auto sizeTo = [&](int64_t size) {
            const int64_t count = (size - tail) / bead;
            beads.resize(static_cast<size_t>(count), last);
            design->m_name = CString(std::string(static_cast<size_t>(size - tail - count * bead), 'n').c_str());
            return int64_t(design->GetStreamSize()) == size;
        };
        const int64_t window = CPrevDesign::kDefaultReadWindow;
        const int64_t reach = tail + bead + 1;
        // Byte by byte through the last bytes, then in steps through the rest of the tail (a whole design is read
        // at each, so the steps are few).
        const int64_t singly = design == &textured ? 16 : 4, steps = design == &textured ? 16 : 8;
        // At 0 the block is exactly as long as the window. With a reach of 400 the textured design
        // goes from 0 to 16 by ones, then to 41, 66 and on by 400 / 16 = 25; the minimum of 1
        // keeps a short reach moving.
        for (int64_t fromEnd = 0; fromEnd <= reach;
             fromEnd += fromEnd < singly ? 1 : std::max<int64_t>(1, reach / steps)) {
            SCOPED_TRACE(fromEnd);
            ASSERT_TRUE(sizeTo(window + fromEnd));
            CDesignSaveResult saved;
            ASSERT_TRUE(WriteDesignFile(*design, path, nullptr, saved));
            CPrevDesign file(CPrevDesign::modeRead, path);
            CPattern read;
            ASSERT_TRUE(file.OpenDesignStream() && file.ReadPatternStream(read));
            // Both designs are written out again and compared whole, so a stored field need not be
            // named here to be covered.
            EXPECT_TRUE(StreamOf(read) == StreamOf(*design));
        }
        // A block cut short fails.
        const std::string bytes = ReadAll(path);
        const std::string cut = Path("cut.wvd");
        WriteAll(cut, bytes.substr(0, bytes.size() / 2));
        CPrevDesign file(CPrevDesign::modeRead, cut);
        CPattern partial;
        // Opening or reading may be the step that fails; the check accepts both.
        EXPECT_FALSE(file.OpenDesignStream() && file.ReadPatternStream(partial));
    }
}

} // namespace
