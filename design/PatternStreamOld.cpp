// The pattern stream of format versions 0 to 18: one part whose beads come first, upgraded while read.

#include "design/LegacyRecords.h"
#include "design/Pattern.h"
#include "design/PatternStream.h"
#include "design/PdfExportData.h"
#include "foundation/MemoryStream.h"
#include "foundation/Texts.h"

#include <algorithm>

using namespace pattern_stream;

namespace {

// The smallest bead record: position, sub-cell count, flag, int value and angle without sub-cells.
constexpr uint32_t kMinBeadRecordSize = 29;
// First index, count, an empty int vector and the reserved bytes.
constexpr uint32_t kMinRingRecordSize = 4 + 4 + 4 + 32;
constexpr uint32_t kDroppedTextFields = 160;
constexpr uint32_t kSkippedExportFields = 266;
constexpr int kOldBudgetScreens = 16;

// The effect codes of versions up to 11 left two places for the codes that became 37 and 38.
BYTE UpgradeEarlyEffect(BYTE effect) {
    return effect == 26 ? 37 : effect == 27 ? 38 : effect;
}

void UpgradeBead(CBeadCell& bead, int version) {
    for (CBeadSubCell& sub : bead.m_subCells) {
        if (version <= 11)
            sub.m_effect = UpgradeEarlyEffect(sub.m_effect);
        // A code was inserted after 2 (effect byte 3) in every version of this layout.
        if (sub.m_effect > 3)
            ++sub.m_effect;
    }
    if (version <= 8)
        bead.m_y = 1 - bead.m_y;
}

bool ReadOldBeads(CMemoryStream& s, int version, CBeadCells& beads) {
    uint32_t count = 0;
    if (!s.ReadDword(count) || uint64_t{count} * kMinBeadRecordSize > s.GetRemaining())
        return false;
    beads.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        CBeadCell bead;
        if (!bead.ReadStream(s))
            return false;
        UpgradeBead(bead, version);
        beads.push_back(std::move(bead));
    }
    return true;
}

// O1 to O8: the single part and the sizes; the part is appended once the kind has been read.
bool ReadOldPart(CMemoryStream& s, CPattern& d, int version) {
    CDesignPart part;
    double spacing = 0;
    if (!ReadOldBeads(s, version, part.m_beads) || !s.ReadDouble(d.m_areaWidth) || !s.ReadDouble(d.m_areaHeight) ||
        !s.ReadDouble(part.m_beadWidth) || !s.ReadDouble(part.m_beadHeight) || !s.ReadDouble(spacing) ||
        !s.ReadDouble(d.m_physicalWidth) || !s.ReadDouble(d.m_physicalHeight) || !s.ReadByte(d.m_withoutOriginal) ||
        !s.ReadDword(d.m_kind) || !s.Skip(4))
        return false;
    part.m_spacingText = FormatString("%f", spacing);
    part.m_unitCode = 1;
    d.m_parts.push_back(std::move(part));
    return true;
}

// O9 to O17: settings version, identity, passwords and texts, effect record and the PDF settings.
bool ReadOldHead(CMemoryStream& s, CPattern& d) {
    int32_t dropped = 0;
    CString droppedText;
    int32_t pixelWidth = 0, pixelHeight = 0;
    if (!(s.ReadDword(d.m_settingsVersion) && s.ReadDword(dropped) && s.ReadDword(dropped) && ReadIdentity(s, d) &&
          s.ReadString(d.m_editPassword) && s.ReadByte(d.m_storedByte) && s.ReadString(d.m_text1) &&
          s.ReadString(droppedText) && s.ReadString(droppedText) && s.ReadDword(dropped) && s.ReadString(d.m_text2) &&
          s.ReadString(droppedText) && s.ReadString(droppedText) && s.Skip(kDroppedTextFields) &&
          s.ReadDword(d.m_storedInt) && d.m_effectRecord.ReadStream(s) && s.ReadDword(pixelWidth) &&
          s.ReadDword(pixelHeight)))
        return false;
    d.m_beadPixelWidth = static_cast<UINT>(pixelWidth);
    d.m_beadPixelHeight = static_cast<UINT>(pixelHeight);
    if (d.m_settingsVersion >= 8)
        return d.m_pdfData.Read(s);
    CPdfExportData legacy;
    if (!legacy.Read(s, d.m_settingsVersion))
        return false;
    d.m_pdfData.AssignFromExportData(legacy);
    return true;
}

// O18 to O24.
bool ReadOldNames(CMemoryStream& s, CPattern& d, int version) {
    int32_t dropped = 0;
    CString droppedText;
    BYTE droppedColor[3];
    BYTE droppedByte = 0;
    if (!(ReadTags(s, d, version <= 8) && s.ReadString(d.m_name) && s.ReadDword(d.m_beadEffect)))
        return false;
    if (version <= 11 && (d.m_beadEffect == 26 || d.m_beadEffect == 27))
        d.m_beadEffect += 11;
    return d.m_attr.Read(s) && s.ReadString(d.m_exportPassword) && s.ReadDword(dropped) && s.ReadString(droppedText) &&
           s.GetRaw(droppedColor, 3) && s.ReadByte(droppedByte) && d.m_parts[0].m_symbolSet.LoadFrom(s) &&
           s.ReadByte(d.m_pictureBehind);
}

// O25 to O35.
bool ReadOldDisplay(CMemoryStream& s, CPattern& d, int version) {
    bool firstWasOff = false;
    int32_t budget = 0;
    if (!ReadGrids(s, d, version >= 11, firstWasOff) || !ReadGridFollowers(s, d, firstWasOff) || !s.ReadDword(budget))
        return false;
    d.m_backgroundColor = 0xCACACA;
    d.m_renderPixelBudget = GetScreenPixels() * kOldBudgetScreens;
    if (!ReadMiddle(s, d) || !s.ReadByte(d.m_pictureBehindHidden))
        return false;
    d.m_pictureBehindHidden = 0;
    return ReadExtraText(s, d) && ReadLook(s, d);
}

// O36: the ring records of version 15 serve only an upgrade that leaves the design as it is.
bool SkipRingRecords(CMemoryStream& s) {
    uint32_t count = 0;
    if (!s.ReadDword(count) || uint64_t{count} * kMinRingRecordSize > s.GetRemaining())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        CLegacyIntRecord record;
        if (!record.ReadStream(s))
            return false;
    }
    return true;
}

// O40 for versions up to 12.
bool ReadEarlyEnd(CMemoryStream& s, CPattern& d) {
    int32_t dropped[4];
    BYTE droppedByte = 0;
    if (!s.ReadIntPair(dropped[0], dropped[1]) || !s.ReadIntPair(dropped[2], dropped[3]) || !s.ReadByte(droppedByte))
        return false;
    d.m_imageExportParam.SetDefaults();
    return s.Skip(kSkippedExportFields);
}

// O41 to O48 for versions 13 to 18.
bool ReadLateEnd(CMemoryStream& s, CPattern& d, int version) {
    if (!ReadExportAndDate(s, d, version) || !ReadRetiredPoints(s, d))
        return false;
    if (s.GetRemaining() > 0) {
        CDesignPart& part = d.m_parts[0];
        if (!s.ReadDword(part.m_unitCode) || !s.ReadString(part.m_spacingText))
            return false;
    }
    if (version == 18 && !d.m_texture.ReadStream(s))
        return false;
    d.m_wires.Clear();
    d.m_ringCount = 0;
    d.m_frontFill = 1;
    if (!ReadBellBlock(s, d) || !s.ReadDword(d.m_gridColumns) || !s.ReadDword(d.m_gridRows))
        return false;
    if (d.m_gridColumns == 0 || d.m_gridRows == 0) {
        const int columns = d.GetColumnCount();
        const int rows = d.GetRowCount();
        d.m_gridColumns = IsPeyoteKind(d.m_kind) ? TwiceClamped(columns) : columns;
        d.m_gridRows = d.m_kind == KIND_BRICK ? TwiceClamped(rows) : rows;
    }
    if (!ReadTail(s, d))
        return false;
    if (d.m_podFlag < 1 || d.m_podFlag > 4)
        d.m_podFlag = 1;
    return true;
}

} // namespace

bool CPattern::ReadStreamOld(CMemoryStream& stream, int version) {
    m_parts.clear();
    CMemoryStream& s = stream;
    if (!ReadOldPart(s, *this, version) || !ReadOldHead(s, *this) || !ReadOldNames(s, *this, version) ||
        !ReadOldDisplay(s, *this, version))
        return false;
    if (version == 15 && !SkipRingRecords(s))
        return false;
    if (version <= 15)
        RemoveHiddenBeads();
    if (!ReadViewState(s, *this, false))
        return false;
    m_writerDateText.clear();
    const bool ended = version <= 12 ? ReadEarlyEnd(s, *this) : ReadLateEnd(s, *this, version);
    if (!ended)
        return false;
    // Versions up to 16 stored the rows the other way up.
    if (version <= 16) {
        for (CDesignPart& part : m_parts) {
            for (CBeadCell& bead : part.m_beads)
                bead.m_y = 1 - bead.m_y;
        }
    }
    return true;
}
