/*
 * Builds byte images of old design streams and files from plain fields with usable defaults, so a
 * test can change one value and leave the rest well formed. OldStream and RecordForm each write
 * their form in one pass, with the version number choosing the optional parts, and RecordFormFile
 * puts a head before a RecordForm and the palette, user data and PDF parts after it. Fields carry
 * no names or tags, so the order of the writes is the format: moving or dropping one shifts
 * everything behind it. Nested records are measured first and then written through StreamImage.
 */
#pragma once
// Writers of the older forms of designs, field by field as the formats have them, for the readers' tests: the old
// layout of the pattern stream (versions 6 to 18) and the record form of versions 0 to 5 with the file around it.

#include "design/Pattern.h"
#include "design/RecentUserData.h"
#include "design/tests/DesignTestSupport.h"

#include <bit>

namespace design_file_test {

using design_test::ByteWriter;
using design_test::StreamImage;

// Fits records that have GetStreamSize and WriteStream. Types that write through Write or SaveTo
// call StreamImage directly.
template <class Record> std::vector<BYTE> Rec(const Record& record) {
    return StreamImage(record.GetStreamSize(), [&](CMemoryStream& s) { return record.WriteStream(s); });
}

// The old layout of the pattern stream.
struct OldStream {
    CBeadCells beads;
    double spacing = 0.25;
    int32_t kind = 3;
    int32_t settingsVersion = 8;
    std::vector<CTag> chunks;
    int32_t beadEffect = 26;
    BYTE firstGridEnable = 1;
    // Written as given, even when it does not match the bytes that follow; this lets a test state
    // a wrong size.
    int32_t viewStateSize = 17;
    // Has an effect in version 15 only; the other versions have no such list.
    uint32_t ringRecords = 0;
    // The grid size and the pod flag come at the end of the stream, which versions up to 12 do not
    // reach.
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    BYTE podFlag = 9;
    bool withUnitAndSpacing = true;
    bool chunkBytes = true; // versions up to 8 kept a count but no chunks

    // The version adds parts at four places: a second grid from 11, ring records in 15, the long
    // tail from 13, and a texture in 18. The rest is the same for every version passed in.
    std::vector<BYTE> Bytes(int version) const {
        ByteWriter w;
        w.Dword(static_cast<uint32_t>(beads.size()));
        for (const CBeadCell& bead : beads)
            w.Bytes(Rec(bead));
        // Seven doubles, of which spacing is the one a test can set.
        Doubles(w, {0.3, 0.2, 0.1, 0.1, spacing, 0.3, 0.2});
        w.Byte(1).Dword(static_cast<uint32_t>(kind)).Zeros(4);
        w.Dword(static_cast<uint32_t>(settingsVersion)).Dword(0).Dword(0);
        for (int i = 0; i < 16; ++i)
            w.Byte(static_cast<BYTE>(i + 1));
        w.Text("edit").Byte(4).Text("one").Text("x").Text("y").Dword(0).Text("two").Text("x").Text("y").Zeros(160);
        w.Dword(21).Bytes(Rec(CEffectRecord())).Dword(0).Dword(0);
        const CPdfData pdf;
        w.Bytes(StreamImage(pdf.GetStreamSize(), [&](CMemoryStream& s) { return pdf.Write(s); }));
        // The count is written even when chunkBytes is off, so a stream can announce chunks and
        // hold none of their bytes.
        w.Dword(static_cast<uint32_t>(chunks.size()));
        for (const CTag& tag : chunks) {
            if (chunkBytes)
                w.Bytes(Rec(tag));
        }
        w.Text("name").Dword(static_cast<uint32_t>(beadEffect));
        const CPatternAttr attr;
        w.Bytes(StreamImage(attr.GetStreamSize(), [&](CMemoryStream& s) { return attr.Write(s); }));
        w.Text("export").Dword(0).Text("x").Zeros(3).Byte(0);
        const CSymbolSet symbols;
        w.Bytes(StreamImage(symbols.GetSaveSize(), [&](CMemoryStream& s) { return symbols.SaveTo(s); }));
        w.Byte(1); // first picture-behind flag
        // The two grid pages are made with different arguments, 5 and 7, and firstGridEnable
        // touches the first alone.
        CGridPageData grid(5);
        grid.m_enable1 = firstGridEnable;
        Grid(w, grid);
        if (version >= 11)
            Grid(w, CGridPageData(7));
        w.Dword(0x112233).Dword(44).Byte(0).Dword(123);
        w.Byte(0).Dword(0).Zeros(16).Dword(2).Byte(0).Byte(0); // fields 33 to 38, no labels
        w.Byte(1).Text("extra").Zeros(75);
        w.Dword(0).Byte(0).Byte(0).Byte(90).Byte(100).Dword(0).Byte(0).Dword(0).Dword(0).Dword(0).Dword(0);
        w.Byte(0).Byte(1).Dword(255).Byte(1).Dword(0);
        // A ring record is four numbers and 32 zero bytes, 48 bytes together. With ringRecords at
        // 0 the count still stands in the stream.
        if (version == 15) {
            w.Dword(ringRecords);
            for (uint32_t i = 0; i < ringRecords; ++i)
                w.Dword(0).Dword(1).Dword(1).Dword(5).Zeros(32);
        }
        w.Dword(static_cast<uint32_t>(viewStateSize));
        // The body is 4 + 1 + 4 + 4 + 4 = 17 bytes. It follows a stated size of 17 and also a
        // stated size of 0; after any other size nothing is written for it.
        if (viewStateSize == 17 || viewStateSize == 0)
            w.Dword(150).Byte(0).Dword(3).Dword(4).Zeros(4);
        // The short tail of 16 + 1 + 266 = 283 bytes ends these versions, so none of the settings
        // used below has an effect on them.
        if (version <= 12) {
            w.Dword(1).Dword(2).Dword(3).Dword(4).Byte(5).Zeros(266);
            return w.Get();
        }
        w.Zeros(220).Text("date").Byte(0); // short export settings, date, flag 0 (becomes 1)
        w.Dword(0).Byte(1);                // no retired points, inverted flag
        // Switching this off leaves out both the unit and the spacing text, and the grid size
        // moves up to their place.
        if (withUnitAndSpacing)
            w.Dword(2).Text("0.5");
        if (version == 18)
            w.Bytes(Rec(CPatternTexture()));
        w.Dword(static_cast<uint32_t>(gridColumns)).Dword(static_cast<uint32_t>(gridRows));
        w.Byte(1).Dword(6).Dword(0).Dword(2).Dword(1).Byte(podFlag).Byte(0);
        return w.Get();
    }

    // Splits the bit pattern of a double into two 32-bit halves, low half first. 1.0 has the bits
    // 0x3FF0000000000000 and is written as 0 and then 0x3FF00000.
    static void Doubles(ByteWriter& w, std::initializer_list<double> values) {
        for (double v : values) {
            const uint64_t bits = std::bit_cast<uint64_t>(v);
            w.Dword(static_cast<uint32_t>(bits)).Dword(static_cast<uint32_t>(bits >> 32));
        }
    }
    // The size comes from a static function, so it does not depend on the page's content.
    static void Grid(ByteWriter& w, const CGridPageData& grid) {
        w.Bytes(StreamImage(CGridPageData::GetStreamSize(), [&](CMemoryStream& s) { return grid.Write(s); }));
    }
};

// The record form of versions 0 to 5; the bead positions are given as they read back.
struct RecordForm {
    CBeadCells beads;
    double beadWidth = 0.1;
    double physicalWidth = 0.3;
    double beadHeight = 0.1;
    double spacing = 0.125;
    double physicalHeight = 0.2;
    // Zero means that the design has its picture, and RecordFormFile then adds the picture's path
    // and bytes.
    BYTE withoutOriginal = 1;
    int32_t settingsVersion = 0;
    int32_t mustBeZero = 0;
    bool zeroIdentity = false;
    CString editPassword = "edit";

    // Later versions append to the earlier ones: 0 is the bare section, 1 adds two numbers, 2 adds
    // the header. Version 5 alone puts a length before the section and stores the beads in their
    // stream form.
    std::vector<BYTE> Bytes(int version) const {
        ByteWriter w;
        if (version == 5) {
            const std::vector<BYTE> section = Section(true);
            w.Dword(static_cast<uint32_t>(section.size())).Bytes(section);
        } else {
            w.Bytes(Section(false));
        }
        if (version >= 1)
            w.Dword(static_cast<uint32_t>(settingsVersion)).Dword(static_cast<uint32_t>(mustBeZero));
        if (version >= 2)
            Header(w);
        // The record claims four bytes and holds 0xFFFFFFFF. It is left out when settingsVersion
        // is 0, so the default form ends with the header.
        if (version >= 2 && settingsVersion != 0)
            w.Dword(4).Dword(0xFFFFFFFF); // an older PDF record that does not parse
        return w.Get();
    }

    // The bead list comes in two forms: the full stream record, or a short one of 26 bytes made of
    // two doubles, two numbers and two bytes.
    std::vector<BYTE> Section(bool streamBeads) const {
        ByteWriter w;
        w.Dword(static_cast<uint32_t>(beads.size()));
        for (const CBeadCell& bead : beads) {
            if (streamBeads) {
                w.Bytes(Rec(bead));
                continue;
            }
            // The short form stores y turned over: a bead meant to read back at 0.25 is written as
            // 0.75.
            OldStream::Doubles(w, {bead.m_x, 1 - bead.m_y});
            // The short form takes its colour from the first sub-cell, so every bead given for
            // versions 0 to 4 needs at least one.
            w.Dword(bead.m_subCells[0].m_rgb).Dword(static_cast<uint32_t>(bead.m_subCells[0].m_colorIndex));
            w.Byte(0).Byte(bead.m_alternation);
        }
        OldStream::Doubles(w, {0.3, 0.2, beadWidth, beadHeight, spacing, physicalWidth, physicalHeight});
        w.Byte(withoutOriginal).Dword(77).Zeros(4);
        return w.Get();
    }

    // The length goes first and no terminator follows, so an empty text takes four bytes. This
    // differs from the Text calls used for the newer layout.
    static void LText(ByteWriter& w, const CString& text) {
        w.Dword(static_cast<uint32_t>(text.size()));
        for (char c : text)
            w.Byte(static_cast<BYTE>(c));
    }

    void Header(ByteWriter& w) const {
        w.Dword(0);
        // Gives the bytes 0x10 to 0x1F, or sixteen zeros when a test wants a design without an
        // identity.
        for (int i = 0; i < 16; ++i)
            w.Byte(zeroIdentity ? 0 : static_cast<BYTE>(0x10 + i));
        LText(w, editPassword);
        w.Byte(4);
        LText(w, "one");
        LText(w, "x");
        LText(w, "");
        w.Dword(0);
        LText(w, "two");
        LText(w, "x");
        LText(w, "y");
        w.Zeros(160).Dword(21).Dword(0).Dword(0).Dword(0).Dword(11).Dword(12);
        LText(w, "name");
        w.Dword(5);
        CPatternAttr attr;
        attr.m_author = "me";
        const std::vector<BYTE> attrBytes =
            StreamImage(attr.GetStreamSize(), [&](CMemoryStream& s) { return attr.Write(s); });
        // Here the attributes, and below them the symbols, have their length in front; OldStream
        // writes both without one.
        w.Dword(static_cast<uint32_t>(attrBytes.size())).Bytes(attrBytes);
        // The text with its terminator takes 7 bytes, and the zeros fill the field up to 33.
        w.Text("export").Zeros(33 - 7).Dword(0).Dword(0).Byte(2);
        const CSymbolSet symbols;
        const std::vector<BYTE> symbolBytes =
            StreamImage(symbols.GetSaveSize(), [&](CMemoryStream& s) { return symbols.SaveTo(s); });
        w.Dword(static_cast<uint32_t>(symbolBytes.size())).Bytes(symbolBytes);
        w.Byte(1);
        for (int i = 0; i < 220; ++i)
            w.Byte(0x33);
    }
};

// The first head of each version.
inline std::string HeadOf(int version) {
    static const char* const heads[23] = {
        "GlasswrightPro Design 23 June 2004", "GlasswrightPro Design 1 March 2006",
        "GlasswrightPro Design: 12 Nov 2007", "GlasswrightPro Design: 12 Jan 2010",
        "Glassy Motifs:         20 May 2012", "OmniGlass Motifs:      26 May 2012",
        "OmniGlassMotifs 3.1.00 26 Jul 2012", "OmniGlassMotifs 3.3.00 21 Aug 2012",
        "OmniGlassMotifs 3.3.00 25 Sep 2012", "Glass & Spool 5.0.00 ::30 Dec 2012",
        "Glass & Spool 5.0.00  22 Jule 2013", "Glass & Spool 5.0.00  30 Jule 2013",
        "Glass & Spool 5.0.00  18 Aug  2013", "Glass & Spool 5.1.00  10 Jun  2014",
        "Dravik & lorne 5.1.31 24 Jun  2014", "Dravik & lorne 5.3.1  28 Nov  2014",
        "Sarvelin weft  6.1.0  01 Jan  2016", "Sarvelin weft  6.1.0  18 Feb  2016",
        "Sarvelin weft  6.3.2  30 Oct  2016", "Pearl-N-Floss 7.1.1  31 March 2018",
        "Pearl-N-Floss 7.1.1  07 April 2018", "Pearl-N-Floss 7.1.4  10 Julel 2018",
        "Sarvelin weft 7.1.7  14 Decem 2019",
    };
    return heads[version];
}

// A block of the design file: u32 length and the bytes.
inline std::vector<BYTE> Block(const std::vector<BYTE>& bytes) {
    // Empty input gives just the four bytes of a zero length.
    ByteWriter w;
    return w.Dword(static_cast<uint32_t>(bytes.size())).Bytes(bytes).Get();
}

// The field is always 260 bytes. The default picture path has 22 characters and gets 238 zeros; a
// path of 260 or more is cut and has no closing zero.
inline std::vector<BYTE> PathField(const CString& path) {
    std::vector<BYTE> field(path.begin(), path.end());
    field.resize(260, 0);
    return field;
}

inline std::vector<BYTE> PaletteImage(const CColorSet& palette) {
    return StreamImage(palette.GetBinarySize(), [&](CMemoryStream& s) { return palette.WriteBinary(s); });
}

// A whole file of versions 0 to 5 after its head.
struct RecordFormFile {
    RecordForm form;
    CString picturePath = "C:\\pictures\\flower.bmp";
    std::vector<BYTE> picture;
    CString palettePath = "C:\\palettes\\Toho.bpl";
    std::vector<BYTE> paletteFile;
    CRecentUserData userData;

    // The picture stands between the record form and the palette, and is absent altogether when
    // withoutOriginal is set. The user data has a fixed size and needs no length; the PDF part is
    // found by its tag, which comes before its length.
    std::vector<BYTE> Bytes(int version) const {
        ByteWriter w;
        const std::string head = HeadOf(version);
        w.Bytes(std::vector<BYTE>(head.begin(), head.end())).Bytes(form.Bytes(version));
        if (form.withoutOriginal == 0)
            w.Bytes(PathField(picturePath)).Bytes(Block(picture));
        w.Bytes(PathField(palettePath)).Bytes(Block(paletteFile));
        std::vector<BYTE> user(CRecentUserData::GetSize());
        userData.ToBytes(user.data());
        w.Bytes(user);
        const CPdfData pdf;
        const std::vector<BYTE> pdfBytes =
            StreamImage(pdf.GetStreamSize(), [&](CMemoryStream& s) { return pdf.Write(s); });
        const std::string tag = CPdfData::kFileTag;
        w.Bytes(std::vector<BYTE>(tag.begin(), tag.end())).Bytes(Block(pdfBytes));
        return w.Get();
    }
};

} // namespace design_file_test
