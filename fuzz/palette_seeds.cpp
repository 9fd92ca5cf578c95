// Seeds for the palette reader fuzz target, made as the palette tests make their files: palette files of every
// head, images, format-200 bodies (plain and zipped), text and ".btc" palettes and the symbol set list, each
// after the selector byte of its reader.

#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "palette/tests/PaletteFileSupport.h"

#include <minizip/zip.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using palette_test::Bytes;
using palette_test::ByteVector;

std::string g_folder;
// Raised before use and shared by all selectors, so the names start at seed1 and do not collide.
int g_count = 0;

// Puts the selector in front of the bytes, since the fuzz target takes its first byte modulo 6 to
// choose the reader and hands the rest to it. The selectors used in main, 0 to 5, must keep to the
// order of that switch.
bool WriteSeed(int selector, const ByteVector& bytes) {
    const std::string path = g_folder + "/seed" + std::to_string(++g_count);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const BYTE head = static_cast<BYTE>(selector);
    const bool ok = std::fwrite(&head, 1, 1, f) == 1 && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Makes colours that differ in red, name and symbol: Palette(3) has reds 0, 40 and 80 and symbols
// A, B and C. The order list, the text and the source entry are set whatever the count, so
// Palette(0) still carries them.
CColorSet Palette(int colours) {
    CColorSet set;
    set.m_path = "/palettes/Czech.bpl";
    for (int i = 0; i < colours; ++i) {
        CPaletteColor color(CRgbColor(static_cast<BYTE>(i * 40), 20, 30), "C" + std::to_string(i));
        color.m_nick = "nick";
        color.m_symbolCode = 'A' + i;
        set.AddColor(color);
    }
    set.m_listOrderA = {1, 0};
    set.m_paletteText = "text";
    set.m_sources = {CSourcePalette("/palettes/Czech.bpl", 0, colours)};
    return set;
}

// The stream writes into a buffer of fixed size, so the size is asked of the same set first and
// the set must not change in between.
ByteVector Image(const CColorSet& set) {
    ByteVector bytes(set.GetBinarySize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    set.WriteBinary(stream);
    return bytes;
}

// Builds the body field by field in the order the reader takes it: three numbers, seven texts, the
// count, then the records. The count of 2 must match the loop below it.
ByteVector Format200Body(int recordVersion) {
    Bytes body;
    body.Int(recordVersion).Int(0).Int(0);
    for (int i = 0; i < 7; ++i)
        body.Text("h");
    body.Int(2);
    for (int i = 0; i < 2; ++i) {
        // The colour numbers are 0x102030 and 0x204060, so the two records can be told apart.
        body.Int(0x102030 * (i + 1)).Text("F" + std::to_string(i)).Text("nick").Text("x").Int(1).Int(2).Int(i);
        // From record version 2 on, each record holds one more number and one more byte here; the
        // bodies of version 1 and 2 made in main cover both layouts.
        if (recordVersion >= 2)
            body.Int('a' + i).Byte(0);
        body.Byte(0).Int(0).Int(0).Text("y");
    }
    return body.Data();
}

// Packs the content as the one entry of a zip archive. The archive is made in a temporary file,
// because zipOpen64 works on a path, and is then read back. The result is empty when the temporary
// file cannot be made.
ByteVector Zipped(const ByteVector& content) {
    char name[] = "/tmp/palette-seed-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    // mkstemp is used to claim a unique name; its descriptor is not needed, as zipOpen64 opens the
    // file again by name.
    close(fd);
    zipFile zip = zipOpen64(name, APPEND_STATUS_CREATE);
    ByteVector bytes;
    if (zip) {
        zipOpenNewFileInZip64(zip, "body", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
        // The archive's directory is written on closing, so the file can be read back only after
        // this call.
        zipClose(zip, nullptr);
        if (std::FILE* f = std::fopen(name, "rb")) {
            BYTE buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
            std::fclose(f);
        }
    }
    // Stands outside the branch so that the file mkstemp made goes away even if the archive could
    // not be opened.
    std::remove(name);
    return bytes;
}

ByteVector Text(const std::string& text) {
    return ByteVector(text.begin(), text.end());
}

// Layout A starts with "btc@" and the variant, then zeros up to 20 bytes for 'L' and 19 for the
// others. Layout B has a 16-byte head and does not use the variant.
ByteVector Btc(bool layoutA, char variant) {
    Bytes b;
    if (layoutA)
        b.Byte(0x62).Byte(0x74).Byte(0x63).Byte(0x40).Byte(variant).Zeros(variant == 'L' ? 15 : 14);
    else
        b.Byte(0x40).Byte(0x40).Byte(0).Byte(0).Zeros(12);
    // The big-endian count matches the two records of the loop; each text has its length in front,
    // 5 for "Brand" and 6 for "Author".
    b.BigEndian(2).Byte(5).Raw("Brand").Byte(6).Raw("Author");
    for (int i = 0; i < 2; ++i)
        b.Rgb(i, 2 * i, 3 * i).Byte(0).Byte(0).Byte(2).Raw("C" + std::to_string(i)).Byte(1).Raw("n");
    return b.Data();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: palette_seeds <folder>\n");
        return 2;
    }
    g_folder = argv[1];
    bool ok = true;
    // The same image serves all eight heads and the bare image seed, so these differ only in what
    // surrounds it.
    const ByteVector image = Image(Palette(3));
    for (int head = 1; head <= 8; ++head)
        ok = WriteSeed(0, palette_test::BinaryPaletteFile(head, image)) && ok;
    ok = WriteSeed(0, palette_test::Format200File(0, Format200Body(2))) && ok;
    ok = WriteSeed(0, palette_test::Format200File(1, Zipped(Format200Body(1)))) && ok;
    ok = WriteSeed(0, Text("title\r\n5 255 0 10 {A12} (x)\r\n")) && ok;

    ok = WriteSeed(1, image) && ok;
    ok = WriteSeed(1, Image(Palette(0))) && ok;

    // Two bytes precede the body here: the selector, and one whose lowest bit tells ReadFormat200
    // whether to unzip. It is 0 for the plain bodies and 1 for the zipped one.
    ok = WriteSeed(2, Bytes().Byte(0).Raw(Format200Body(1)).Data()) && ok;
    ok = WriteSeed(2, Bytes().Byte(0).Raw(Format200Body(2)).Data()) && ok;
    ok = WriteSeed(2, Bytes().Byte(1).Raw(Zipped(Format200Body(2))).Data()) && ok;

    ok = WriteSeed(3, Text("title\n5 255 0 10 {A12} (x) [NO] |1500| =250= ~7.5~\n1 2 3 4 {11 22} (p)\n")) && ok;

    ok = WriteSeed(4, Btc(true, 'F')) && ok;
    ok = WriteSeed(4, Btc(true, 'L')) && ok;
    ok = WriteSeed(4, Btc(false, 0)) && ok;

    const CSymbolSetList list;
    ByteVector sets(list.GetSaveSize());
    CMemoryStream stream(sets.data(), static_cast<uint32_t>(sets.size()));
    // A failed save skips the write, so no seed is made from a half-filled buffer.
    ok = list.SaveTo(stream) && WriteSeed(5, sets) && ok;
    return ok ? 0 : 1;
}
