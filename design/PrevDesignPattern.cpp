// The design's own parts of a design file: the pattern block, and the record form of versions 0 to 5 read
// straight from the file.

#include "design/Pattern.h"
#include "design/PdfExportData.h"
#include "design/PrevDesign.h"
#include "foundation/MemoryStream.h"
#include "foundation/Texts.h"

#include <algorithm>
#include <new>

namespace {

// From this version the beads and sizes sit together in one length-prefixed blob; below it they
// are fixed records lying directly in the file.
constexpr int kFirstStreamVersion = 5;
constexpr uint32_t kPatternWriteChunk = 4u << 20;
// Version 0 ends after the sizes, version 1 after the settings version and a zero integer.
constexpr int kFirstVersionWithSettings = 1;
constexpr int kFirstVersionWithHeader = 2;
// Read in one piece and dropped; only the position after it matters.
constexpr size_t kTwoTexts80 = 160;
constexpr size_t kPasswordField = 33;

// The bead count and beads of the record form; B short (legacy) records, or B stream records inside the
// version-5 blob.
template <class ReadBead>
bool ReadRecordBeads(int32_t count, uint64_t left, uint32_t minSize, ReadBead readBead, CBeadCells& beads) {
    // The product is formed in 64 bits, so no count can overflow it. At 29 bytes each, 1000 beads
    // need 29000 bytes left, which keeps a false count from reserving memory. A count of zero
    // fails as well.
    if (count <= 0 || uint64_t(count) * minSize > left)
        return false;
    beads.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CBeadCell bead;
        if (!readBead(bead))
            return false;
        beads.push_back(std::move(bead));
    }
    return true;
}

// R3 to R8 over either source: the sizes after the beads.
struct CRecordSizes {
    // The sizes are collected here first, so the design receives them only when all of them were
    // read.
    double areaWidth = 0, areaHeight = 0, beadWidth = 0, beadHeight = 0, spacing = 0;
    double physicalWidth = 0, physicalHeight = 0;
    BYTE withoutOriginal = 0;
};

void ApplySizes(const CRecordSizes& sizes, CPattern& design) {
    CDesignPart& part = design.m_parts[0];
    design.m_areaWidth = sizes.areaWidth;
    design.m_areaHeight = sizes.areaHeight;
    part.m_beadWidth = sizes.beadWidth;
    part.m_beadHeight = sizes.beadHeight;
    // The part keeps its spacing as text with five decimals: 0.1 becomes "0.10000".
    part.m_spacingText = FormatString("%.5f", sizes.spacing);
    part.m_unitCode = 1;
    design.m_physicalWidth = sizes.physicalWidth;
    design.m_physicalHeight = sizes.physicalHeight;
    design.m_withoutOriginal = sizes.withoutOriginal;
}

bool ReadBlobSection(const std::vector<BYTE>& blob, CPattern& design) {
    std::vector<BYTE> bytes = blob;
    CMemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    int32_t count = 0;
    CRecordSizes z;
    int32_t dropped = 0;
    CBeadCells& beads = design.m_parts[0].m_beads;
    // The order of the chain is the layout of the blob. After the beads come seven doubles, a
    // byte, an integer and four skipped bytes, 65 in all, the same as in ReadRecordBeadSection, so
    // a change to one belongs in both. The comma expression lets the void ApplySizes be the last
    // link, reached only when every read succeeded.
    return s.ReadDword(count) &&
           ReadRecordBeads(
               count, s.GetRemaining(), 29, [&](CBeadCell& bead) { return bead.ReadStream(s); }, beads) &&
           s.ReadDouble(z.areaWidth) && s.ReadDouble(z.areaHeight) && s.ReadDouble(z.beadWidth) &&
           s.ReadDouble(z.beadHeight) && s.ReadDouble(z.spacing) && s.ReadDouble(z.physicalWidth) &&
           s.ReadDouble(z.physicalHeight) && s.ReadByte(z.withoutOriginal) && s.ReadDword(dropped) && s.Skip(4) &&
           (ApplySizes(z, design), true);
}

} // namespace

bool CPrevDesign::WritePatternStream(CPattern& design) {
    // The length goes out before the content, so this size has to match what the design then
    // writes; it is passed on for that reason. A size of 0 fails before anything is written.
    const uint32_t size = design.GetStreamSize();
    // The block goes to the file through a buffer of a few megabytes, never whole in memory beside the design.
    return size > 0 && PutLength(size) &&
           design.WriteStreamInChunks(
               kPatternWriteChunk, [this](const BYTE* data, size_t n) { return Put(data, n); }, size);
}

bool CPrevDesign::ReadPatternStream(CPattern& design) {
    uint32_t size = 0;
    if (!ReadLength(size))
        return false;
    // The block is read through a window of a few megabytes, never whole in memory beside the design; what the
    // reader leaves of it is skipped.
    CStreamSource source(size, kDefaultReadWindow, [this](BYTE* target, size_t n) { return ReadBytes(target, n); });
    CMemoryStream stream(source);
    // Skipping what is left puts the position at the end of the block, so the next block is found
    // even if the design's reader stopped early.
    return design.ReadStream(stream, m_version) && SkipBytes(source.GetLeft());
}

bool CPrevDesign::ReadRecordBeadSection(CPattern& design) {
    if (m_version >= kFirstStreamVersion) {
        std::vector<BYTE> blob;
        return ReadBlob(blob) && ReadBlobSection(blob, design);
    }
    const uint32_t recordSize = GetLegacyBeadRecordSize(false);
    int32_t count = 0;
    auto readLegacy = [&](CBeadCell& bead) {
        BYTE bytes[GetLegacyBeadRecordSize(false)];
        if (!ReadBytes(bytes, recordSize))
            return false;
        bead.FromLegacyBytes(bytes, false);
        // Legacy records count y the other way round: 0 becomes 1, 1 becomes 0 and 3 becomes -2.
        // Stream records are taken as they are. The validity test follows the flip, and one
        // invalid bead fails the whole section.
        bead.m_y = 1 - bead.m_y;
        return bead.IsValid();
    };
    CRecordSizes z;
    int32_t dropped = 0;
    // The remaining bytes are asked for only after the count was read, so the check covers just
    // what follows it.
    if (!ReadInt(count) || !ReadRecordBeads(count, GetRemaining(), recordSize, readLegacy, design.m_parts[0].m_beads) ||
        !ReadDouble(z.areaWidth) || !ReadDouble(z.areaHeight) || !ReadDouble(z.beadWidth) ||
        !ReadDouble(z.beadHeight) || !ReadDouble(z.spacing) || !ReadDouble(z.physicalWidth) ||
        !ReadDouble(z.physicalHeight) || !ReadByte(z.withoutOriginal) || !ReadInt(dropped) || !SkipBytes(4))
        return false;
    ApplySizes(z, design);
    return true;
}

bool CPrevDesign::ReadRecordHeader(CPattern& design) {
    int32_t dropped = 0;
    CString droppedText;
    BYTE texts[kTwoTexts80];
    BYTE effectBytes[CEffectRecord::GetStreamSize()];
    BYTE displayMode = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;
    // The order of these reads is the file's layout. Values that are dropped still have to be
    // read, or every later field would be taken from the wrong place.
    if (!(ReadInt(dropped) && ReadBytes(design.m_guid.data(), 16) && ReadLText(design.m_editPassword) &&
          ReadByte(design.m_storedByte) && ReadLText(design.m_text1) && ReadLText(droppedText) &&
          ReadLText(droppedText) && ReadInt(dropped) && ReadLText(design.m_text2) && ReadLText(droppedText) &&
          ReadLText(droppedText) && ReadBytes(texts, kTwoTexts80) && ReadInt(design.m_storedInt) &&
          ReadBytes(effectBytes, sizeof(effectBytes)) && ReadInt(pixelWidth) && ReadInt(pixelHeight) &&
          ReadLText(design.m_name) && ReadInt(design.m_beadEffect)))
        return false;
    // A design stored without an identifier, sixteen zero bytes, gets a new one.
    if (std::all_of(design.m_guid.begin(), design.m_guid.end(), [](BYTE b) { return b == 0; }))
        design.NewGuid();
    CMemoryStream effect(effectBytes, sizeof(effectBytes));
    design.m_effectRecord.ReadStream(effect);
    // A record of zeros counts as not set and is reset.
    if (design.m_effectRecord.IsZero())
        design.m_effectRecord.Reset();
    design.m_beadPixelWidth = static_cast<UINT>(pixelWidth);
    design.m_beadPixelHeight = static_cast<UINT>(pixelHeight);
    if (!ReadRecordAttributes(design) || !ReadFixedText(design.m_exportPassword, kPasswordField) || !ReadInt(dropped) ||
        !ReadInt(dropped) || !ReadByte(displayMode))
        return false;
    design.m_symbolMode = displayMode;
    return ReadRecordSymbols() && ReadByte(design.m_pictureBehind) &&
           ReadBytes(design.m_legacyBlock.data(), design.m_legacyBlock.size());
}

bool CPrevDesign::ReadRecordAttributes(CPattern& design) {
    int32_t n = 0;
    design.m_attr.Clear();
    if (!ReadInt(n))
        return false;
    if (n <= 0)
        return true;
    // What cannot be read or parsed leaves the attributes empty; the form goes on.
    std::vector<BYTE> bytes(static_cast<size_t>(std::min<uint64_t>(uint64_t(n), GetRemaining())));
    const bool whole = bytes.size() == static_cast<size_t>(n);
    if (!ReadBytes(bytes.data(), bytes.size()) || !whole)
        return true;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!design.m_attr.Read(stream))
        design.m_attr.Clear();
    return true;
}

bool CPrevDesign::ReadRecordSymbols() {
    int32_t n = 0;
    // A missing length does not end the form here; the byte after it does.
    if (!ReadInt(n) || n <= 0)
        return true;
    std::vector<BYTE> bytes;
    // Unlike the attributes, a symbol block longer than the rest of the file fails the form.
    if (uint64_t(n) > GetRemaining())
        return false;
    bytes.resize(static_cast<size_t>(n));
    if (!ReadBytes(bytes.data(), bytes.size()))
        return false;
    // The symbol set is parsed and dropped.
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CSymbolSet symbols;
    // The outcome of the parse does not matter, because the bytes were already consumed.
    symbols.LoadFrom(stream);
    return true;
}

bool CPrevDesign::ReadRecordPdf(CPattern& design) {
    // A settings version of 0 means that no PDF block follows.
    if (design.m_settingsVersion == 0)
        return true;
    std::vector<BYTE> blob;
    if (!ReadBlob(blob))
        return false;
    CMemoryStream stream(blob.data(), static_cast<uint32_t>(blob.size()));
    CPdfExportData legacy;
    // Settings that do not parse leave the fresh m_pdfData set by ExchangePattern, and the load
    // still succeeds.
    if (legacy.Read(stream, design.m_settingsVersion))
        design.m_pdfData.AssignFromExportData(legacy);
    return true;
}

bool CPrevDesign::ExchangePattern(const CString& path, CPattern& design) {
    if (m_mode == modeWrite)
        return false;
    // Either branch has to leave a part 0, since the bead section and the sizes are stored there.
    if (m_version < kFirstStreamVersion) {
        design.Clear(CColorSet(), true);
    } else {
        design.m_parts.clear();
        design.m_parts.emplace_back();
    }
    if (!ReadRecordBeadSection(design))
        return false;
    const CDesignPart& part = design.m_parts[0];
    // Compared as the rows are counted: 3 x 0.1 inch fills 0.3 inch, though it is a hair over it in doubles.
    if (RunsPast(design.GetColumnCount() * part.m_beadWidth, design.m_physicalWidth) ||
        RunsPast(design.GetRowCount() * part.m_beadHeight, design.m_physicalHeight)) {
        design.m_parts[0].m_beads.clear();
        return false;
    }
    design.SetModified(false);
    design.SetFilePath(path);
    // These are reset before the early returns below, so versions 0 and 1 do not keep values from
    // an earlier design.
    design.m_legacyBlock.fill(0);
    design.m_pdfData = CPdfData();
    if (m_version < kFirstVersionWithSettings)
        return true;
    int32_t mustBeZero = 0;
    // The second integer has to be zero; anything else fails the load.
    if (!ReadInt(design.m_settingsVersion) || !ReadInt(mustBeZero) || mustBeZero != 0)
        return false;
    if (m_version < kFirstVersionWithHeader)
        return true;
    return ReadRecordHeader(design) && ReadRecordPdf(design);
}
