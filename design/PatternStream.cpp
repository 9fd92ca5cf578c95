// The pattern stream of the current layout (format versions 19 to 22) and the pieces its reader shares with
// the older layout.

#include "design/PatternStream.h"

#include "design/Pattern.h"
#include "design/StreamSinks.h"
#include "foundation/BuildDate.h"
#include "foundation/MemoryStream.h"
#include "platform/dc/System.h"

#include <algorithm>
#include <climits>

namespace pattern_stream {

namespace {

// Turns a design into one flat run of bytes and back, with no field names in the stream, so a
// value is known only by its position. Writing goes through Put templates that take a sink: the
// same chain runs with a counting sink to get the size and with a chunk sink to produce the bytes.
// Reading is a chain of functions that fill the design in stream order and stop at the first
// failure, which leaves the design partly filled. A change to a Put function needs the matching
// change in its Read function, and the readers in pattern_stream also serve the older layout.
// Parts and kind come before the star, ball and bell blocks because they decide whether those
// blocks are present.
constexpr uint32_t kViewStateSize = CViewState::GetStreamSize();
constexpr uint32_t kReservedAfterExtraText1 = 35;
constexpr uint32_t kReservedAfterExtraText2 = 40;
constexpr uint32_t kClosingZeros = 436;
constexpr uint32_t kClosingZerosOfStars = 432;
constexpr BYTE kColorMarker = 3;
constexpr COLORREF kDefaultBackground = 0xCACACA;
constexpr COLORREF kDefaultStoredColor = 0xD4D4D4;
constexpr COLORREF kGridOffOutsideColor = 0xA4A4A4;
// Written in place of the design's own m_settingsVersion. ReadOldHead treats 8 as the first value
// whose PDF settings are read directly as CPdfData.
constexpr int kStreamSettingsVersion = 8;
// Applies to reading only: PutExtras writes the wires record unconditionally, so what is written
// has the form of version 22.
constexpr int kFirstVersionWithWires = 22;
// The star output record's size field counts four bytes more than the record has.
constexpr uint32_t kStarRecordSizeExcess = 4;

using design_stream::CChunkSink;
using design_stream::CSizeSink;

// Used for both writing and skipping, so the two stay in step. The choice rests on IsStar, while
// the star blocks in PutTopology rest on IsAnyStar; the two tests are not interchangeable.
uint32_t ClosingZeros(const CPattern& design) {
    return design.IsStar() ? kClosingZerosOfStars : kClosingZeros;
}

// The PDF settings as they are written: the byte before the removed-beads font holds that font's size.
uint32_t PdfStreamSizeAsWritten(const CPdfData& pdf) {
    // This is the byte the write will store, worked out here without changing the settings,
    // because the size is also needed for a const design.
    const BYTE sizeByte = static_cast<BYTE>(pdf.removedBeadsFont.GetStreamSize());
    const uint32_t font = pdf.removedBeadsFont.GetStreamSize();
    // Takes the font out if the present byte made GetStreamSize count it, then adds it if the byte
    // to be written is not 0. With a present byte of 0, a font of 60 bytes and a reported size of
    // 500, the result is 500 - 0 + 60 = 560. With a present byte of 60 and a reported 560 it is
    // 560 - 60 + 60, again 560.
    return pdf.GetStreamSize() - (pdf.removedBeadsFontSize != 0 ? font : 0) + (sizeByte != 0 ? font : 0);
}

// The count goes first because ReadParts has no other way to know where the list ends. The star
// test is made once for the design and handed to each part together with the visible side.
template <class Sink> bool PutParts(const CPattern& d, Sink& out) {
    if (!out.Dword(static_cast<int32_t>(d.m_parts.size())))
        return false;
    const bool isStar = d.IsAnyStar();
    for (const CDesignPart& part : d.m_parts) {
        if (!part.PutStream(out, isStar, d.m_visibleSide))
            return false;
    }
    return true;
}

// The PDF settings are a parameter of their own, and their record size comes from
// PdfStreamSizeAsWritten rather than from the settings' own GetStreamSize. The zero byte near the
// end is a placeholder that ReadCurrentLayout reads and drops.
template <class Sink> bool PutHead(const CPattern& d, Sink& out, const CPdfData& pdf) {
    if (!(out.Double(d.m_areaWidth) && out.Double(d.m_areaHeight) && out.Double(d.m_physicalWidth) &&
          out.Double(d.m_physicalHeight) && out.Byte(d.m_withoutOriginal) && out.Dword(kStreamSettingsVersion) &&
          out.Raw(d.m_guid.data(), 16) && out.Text(d.m_editPassword) && out.Byte(d.m_storedByte) &&
          out.Text(d.m_text1) && out.Text(d.m_text2) && out.Dword(d.m_storedInt) &&
          out.Record(CEffectRecord::GetStreamSize(),
                     [&](CMemoryStream& s) { return d.m_effectRecord.WriteStream(s); }) &&
          out.Dword(static_cast<int32_t>(d.m_beadPixelWidth.Get())) &&
          out.Dword(static_cast<int32_t>(d.m_beadPixelHeight.Get())) &&
          out.Record(PdfStreamSizeAsWritten(pdf), [&](CMemoryStream& s) { return pdf.Write(s); }) &&
          out.Dword(static_cast<int32_t>(d.m_tags.size()))))
        return false;
    for (const CTag& tag : d.m_tags) {
        if (!out.Record(tag.GetStreamSize(), [&](CMemoryStream& s) { return tag.WriteStream(s); }))
            return false;
    }
    return out.Text(d.m_name) && out.Dword(d.m_beadEffect) &&
           out.Record(d.m_attr.GetStreamSize(), [&](CMemoryStream& s) { return d.m_attr.Write(s); }) &&
           out.Text(d.m_exportPassword) && out.Byte(0) && out.Byte(d.m_pictureBehind);
}

// Both grid records are written, shown or not, since the reader of this layout expects two.
template <class Sink> bool PutDisplay(const CPattern& d, Sink& out) {
    const CRect& r = d.m_storedRect;
    const int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
    for (const CGridPageData& grid : d.m_grid) {
        if (!out.Record(CGridPageData::GetStreamSize(), [&](CMemoryStream& s) { return grid.Write(s); }))
            return false;
    }
    // The flag byte and the record must agree: ReadMiddle reads a labels record exactly when the
    // byte is not 0. Hence one test, made once, drives both.
    const bool hasLabels = d.m_textLabels.HasLabels();
    return out.Dword(static_cast<int32_t>(d.m_outsideColor)) && out.Dword(d.m_storedInt2) && out.Byte(d.m_rulerFlag) &&
           out.Dword(d.m_renderPixelBudget) && out.Byte(d.m_carefulDrawing) && out.Dword(d.m_storedInt3) &&
           out.Dword(rect[0]) && out.Dword(rect[1]) && out.Dword(rect[2]) && out.Dword(rect[3]) &&
           out.Dword(d.m_viewMode) && out.Byte(d.m_storedFlag) && out.Byte(hasLabels ? 1 : 0) &&
           (!hasLabels || out.Record(d.m_textLabels.GetStreamSize(),
                                     [&](CMemoryStream& s) { return d.m_textLabels.WriteStream(s); })) &&
           out.Byte(d.m_pictureBehindHidden) && out.Text(d.m_extraText) && out.Zeros(kReservedAfterExtraText1) &&
           out.Zeros(kReservedAfterExtraText2);
}

// Values go out as they are, without limits or defaults; ReadLook applies those when the stream
// comes back.
template <class Sink> bool PutLook(const CPattern& d, Sink& out) {
    return out.Dword(static_cast<int32_t>(d.m_storedColor)) && out.Byte(d.m_storedFlags[0]) &&
           out.Byte(d.m_storedFlags[1]) && out.Byte(d.m_ovalThickness) && out.Byte(d.m_symbolSize) &&
           out.IntVector(d.m_enabledEffects) && out.Byte(d.m_contourFlags) && out.Dword(d.m_contourColorMode) &&
           out.Dword(d.m_contourValue1.Get()) && out.Dword(d.m_contourValue2.Get()) &&
           out.IntVector(d.m_effectSettings) && out.Byte(d.m_centerCross.shown) && out.Byte(d.m_centerCross.width) &&
           out.Dword(static_cast<int32_t>(d.m_centerCross.color)) && out.Byte(d.m_centerCross.flag) &&
           out.Dword(d.m_symbolColorMode);
}

// The size field ahead of the view state must equal the record's size, because the strict reader
// rejects a value other than that or 0. The zero after the first flag is the count of the retired
// point list, so no points follow it. The second flag is stored inverted: 0 goes out as 1 and
// ReadRetiredPoints turns it back into 0, while a 5 goes out as 0 and comes back as 1.
template <class Sink> bool PutExtras(const CPattern& d, Sink& out, const CString& dateText) {
    const COLORREF bg = d.m_backgroundColor;
    return out.Dword(static_cast<int32_t>(kViewStateSize)) &&
           out.Record(kViewStateSize, [&](CMemoryStream& s) { return d.m_viewState.Write(s); }) &&
           out.Record(CImageExportParam::GetStreamSize(),
                      [&](CMemoryStream& s) { return d.m_imageExportParam.Write(s); }) &&
           out.Text(dateText) && out.Byte(d.m_storedFlags2[0]) && out.Dword(0) &&
           out.Byte(d.m_storedFlags2[1] == 0 ? 1 : 0) &&
           out.Record(d.m_texture.GetStreamSize(), [&](CMemoryStream& s) { return d.m_texture.WriteStream(s); }) &&
           out.Record(d.m_wires.GetStreamSize(), [&](CMemoryStream& s) { return d.m_wires.WriteStream(s); }) &&
           out.Byte(kColorMarker) && out.Byte(GetRValue(bg)) && out.Byte(GetGValue(bg)) && out.Byte(GetBValue(bg));
}

// The ball marker is passed in instead of taken from m_ballMarker, so that a const design can be
// measured before that field has been brought up to date.
template <class Sink> bool PutTopology(const CPattern& d, Sink& out, int32_t ballMarker) {
    if (!(out.Dword(d.m_ringCount) && out.Dword(d.m_kind) && out.Dword(ballMarker)))
        return false;
    // This tests the kind and the reader tests kind and marker together. They agree because
    // BallMarkerOf gives 1 for exactly this kind.
    if (d.m_kind == KIND_3D_BALL) {
        const uint32_t size = d.m_3dBallBlock.GetStreamSize();
        if (!out.Dword(static_cast<int32_t>(size)) ||
            !out.Record(size, [&](CMemoryStream& s) { return d.m_3dBallBlock.WriteStream(s); }))
            return false;
    }
    const bool anyStar = d.IsAnyStar();
    if (anyStar) {
        const uint32_t size = d.m_starRecord.GetStreamSize();
        if (!out.Dword(static_cast<int32_t>(size)) ||
            !out.Record(size - kStarRecordSizeExcess, [&](CMemoryStream& s) { return d.m_starRecord.WriteStream(s); }))
            return false;
    }
    if (!(out.Double(d.m_sheetHeight) && out.Double(d.m_sheetWidth) && out.Byte(d.m_frontFill)))
        return false;
    if (anyStar) {
        // One side byte per bead, for all parts in list order. Parts of 100 and 50 beads give a
        // record of 150 bytes, with no count of its own: the reader derives the same total from
        // the parts it has already read.
        uint64_t beads = 0;
        for (const CDesignPart& part : d.m_parts)
            beads += part.m_beads.size();
        if (!out.Record(static_cast<uint32_t>(beads), [&](CMemoryStream& s) {
                for (const CDesignPart& part : d.m_parts) {
                    for (const CBeadCell& bead : part.m_beads) {
                        if (!s.WriteByte(bead.m_side))
                            return false;
                    }
                }
                return true;
            }))
            return false;
        const uint32_t marks = CStarMarkData::GetStreamSize();
        if (!out.Dword(static_cast<int32_t>(marks)) ||
            !out.Record(marks, [&](CMemoryStream& s) { return d.m_starMarks.WriteStream(s); }))
            return false;
    }
    // No size field precedes the bell template, unlike the ball and star blocks; its presence
    // follows from the kind alone.
    if (d.m_kind == KIND_BELL &&
        !out.Record(d.m_bellTemplate.GetBlockSize(), [&](CMemoryStream& s) { return d.m_bellTemplate.WriteStream(s); }))
        return false;
    // The zero after the hidden-row count fills the place of a value that ReadTail drops.
    return out.Dword(d.m_symmetrySetting) && out.Dword(d.m_gridColumns) && out.Dword(d.m_gridRows) &&
           out.Byte(d.m_storedFlag2) && out.Dword(d.m_starHiddenRows) && out.Dword(0) && out.Dword(d.m_symbolMode) &&
           out.Dword(d.m_lastSymbolMode) && out.Byte(d.m_podFlag) && out.Byte(d.m_storedFlag3) &&
           out.Zeros(ClosingZeros(d));
}

// The current layout: what the design writes, with the two values recomputed for the write.
template <class Sink> bool PutCurrentLayout(const CPattern& d, Sink& out, const CPdfData& pdf, int32_t ballMarker) {
    // The text comes from the running build, not from m_writerDateText, so a design that was read
    // and is saved again carries the date of the program that saved it. The text counts towards
    // the size, so both passes fetch it the same way.
    CString dateText;
    GetBuildDateText(dateText);
    return PutParts(d, out) && PutHead(d, out, pdf) && PutDisplay(d, out) && PutLook(d, out) &&
           PutExtras(d, out, dateText) && PutTopology(d, out, ballMarker);
}

// Derived from the kind at each write, so a marker read from a stream does not decide what is
// written.
int32_t BallMarkerOf(const CPattern& d) {
    return d.m_kind == KIND_3D_BALL ? 1 : 0;
}

} // namespace

// The product is formed in 64 bits, since doubling in int could overflow. A count of 1,200,000,000
// doubles to 2,400,000,000 and is cut to 2,147,483,647; large negative counts stop at the smallest
// int in the same way.
int TwiceClamped(int count) {
    return static_cast<int>(std::clamp<int64_t>(2 * int64_t{count}, INT32_MIN, INT32_MAX));
}

int GetScreenPixels() {
    return GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
}

// Runs the complete write chain without changing the design. The total is kept in 64 bits so that
// the callers can detect a design too large for a 32-bit size.
uint64_t GetCurrentLayoutSize(const CPattern& design) {
    CSizeSink sizer;
    PutCurrentLayout(design, sizer, design.m_pdfData, BallMarkerOf(design));
    return sizer.Size();
}

// Each part is read into a local and moved in only when complete. On failure the parts read before
// it stay in the list.
bool ReadParts(CMemoryStream& s, CPattern& d) {
    d.m_parts.clear();
    uint32_t count = 0;
    if (!s.ReadDword(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The count is not trusted: a part takes room in the stream before it takes memory.
        CDesignPart part;
        if (!part.ReadStream(s))
            return false;
        d.m_parts.push_back(std::move(part));
    }
    return true;
}

bool ReadIdentity(CMemoryStream& s, CPattern& d) {
    if (!s.GetRaw(d.m_guid.data(), 16))
        return false;
    if (std::all_of(d.m_guid.begin(), d.m_guid.end(), [](BYTE b) { return b == 0; }))
        d.NewGuid();
    return true;
}

bool ReadTags(CMemoryStream& s, CPattern& d, bool skip) {
    d.m_tags.clear();
    uint32_t count = 0;
    if (!s.ReadDword(count))
        return false;
    // With skip the list stays empty whatever the count says, and the stream stands right behind
    // the count.
    if (skip)
        return true;
    // Every chunk takes at least its id and size.
    d.m_tags.reserve(std::min<uint32_t>(count, s.GetRemaining() / 8));
    for (uint32_t i = 0; i < count; ++i) {
        CTag tag;
        if (!tag.ReadStream(s))
            return false;
        d.m_tags.push_back(std::move(tag));
    }
    return true;
}

// Needs m_withoutOriginal to be read already, because it selects the replacement for a first grid
// that is off. Both layouts read that byte well before the grids.
bool ReadGrids(CMemoryStream& s, CPattern& d, bool withSecond, bool& firstWasOff) {
    if (!d.m_grid[0].Read(s))
        return false;
    if (withSecond) {
        if (!d.m_grid[1].Read(s))
            return false;
    } else {
        d.m_grid[1].m_shown = 0;
        d.m_grid[1].m_step = 10;
    }
    // Cleared even when the second record has just been read, so a stored value of this flag does
    // not survive loading.
    d.m_grid[1].m_flag2 = 0;
    firstWasOff = d.m_grid[0].IsOff();
    if (firstWasOff)
        d.m_grid[0] = d.m_withoutOriginal != 0 ? CGridPageData(1) : CGridPageData();
    return true;
}

// The three values are read even when they are about to be replaced; otherwise the stream would be
// out of step for everything after them.
bool ReadGridFollowers(CMemoryStream& s, CPattern& d, bool firstWasOff) {
    int32_t outside = 0;
    if (!s.ReadDword(outside) || !s.ReadDword(d.m_storedInt2) || !s.ReadByte(d.m_rulerFlag))
        return false;
    d.m_outsideColor = static_cast<COLORREF>(outside);
    if (firstWasOff) {
        d.m_outsideColor = kGridOffOutsideColor;
        d.m_storedInt2 = 0;
        d.m_rulerFlag = 1;
    }
    return true;
}

bool ReadMiddle(CMemoryStream& s, CPattern& d) {
    RECT rect{};
    BYTE hasLabels = 0;
    if (!(s.ReadByte(d.m_carefulDrawing) && s.ReadDword(d.m_storedInt3) && s.ReadRect(rect) &&
          s.ReadDword(d.m_viewMode) && s.ReadByte(d.m_storedFlag) && s.ReadByte(hasLabels)))
        return false;
    d.m_storedRect = CRect(rect.left, rect.top, rect.right, rect.bottom);
    // Clearing matters when the design object already holds labels: without it they would stay on
    // a design whose stream has none.
    if (hasLabels == 0) {
        d.m_textLabels.Clear();
        return true;
    }
    return d.m_textLabels.ReadStream(s);
}

bool ReadExtraText(CMemoryStream& s, CPattern& d) {
    return s.ReadString(d.m_extraText) && s.Skip(kReservedAfterExtraText1) && s.Skip(kReservedAfterExtraText2);
}

bool ReadLook(CMemoryStream& s, CPattern& d) {
    int32_t stored = 0;
    int32_t crossColor = 0;
    if (!(s.ReadDword(stored) && s.ReadByte(d.m_storedFlags[0]) && s.ReadByte(d.m_storedFlags[1]) &&
          s.ReadByte(d.m_ovalThickness) && s.ReadByte(d.m_symbolSize) && s.ReadIntVector(d.m_enabledEffects) &&
          s.ReadByte(d.m_contourFlags) && s.ReadDword(d.m_contourColorMode) && s.ReadDword(d.m_contourValue1.Get()) &&
          s.ReadDword(d.m_contourValue2.Get()) && s.ReadIntVector(d.m_effectSettings) &&
          s.ReadByte(d.m_centerCross.shown) && s.ReadByte(d.m_centerCross.width) && s.ReadDword(crossColor) &&
          s.ReadByte(d.m_centerCross.flag) && s.ReadDword(d.m_symbolColorMode)))
        return false;
    // A stored 0 means that no colour was set, so black in this field comes back as the default
    // grey.
    d.m_storedColor = stored == 0 ? kDefaultStoredColor : static_cast<COLORREF>(stored);
    // Out-of-range values go to the default, not to the nearest limit: 99 becomes 90, not 98. The
    // symbol size below follows the same pattern, with 40 to 170 accepted and 100 as the default.
    if (d.m_ovalThickness < 50 || d.m_ovalThickness > 98)
        d.m_ovalThickness = 90;
    if (d.m_symbolSize < 40 || d.m_symbolSize > 170)
        d.m_symbolSize = 100;
    // An empty list is read as "not set" and becomes the 37 codes 0 to 36, so a design saved with
    // no effect enabled comes back with these enabled.
    if (d.m_enabledEffects.empty()) {
        for (int32_t code = 0; code <= 36; ++code)
            d.m_enabledEffects.push_back(code);
    }
    if (d.m_effectSettings.empty())
        d.ResetEffectSettings();
    d.m_centerCross.color = static_cast<COLORREF>(crossColor);
    // A width of 0 marks an unset cross: it is hidden and given usable values. The colour 255 is
    // pure red, since a COLORREF keeps red in its lowest byte.
    if (d.m_centerCross.width < 1) {
        d.m_centerCross.shown = 0;
        d.m_centerCross.width = 1;
        d.m_centerCross.color = 255;
    }
    if (d.m_centerCross.flag < 1)
        d.m_centerCross.flag = 1;
    return true;
}

bool ReadViewState(CMemoryStream& s, CPattern& d, bool strict) {
    uint32_t size = 0;
    if (!s.ReadDword(size))
        return false;
    if (size == kViewStateSize)
        return d.m_viewState.Read(s);
    // A size of 0 still has a full view state behind it. It must be read to move the stream on,
    // and its contents are then discarded by the reset.
    if (size == 0) {
        if (!d.m_viewState.Read(s))
            return false;
        d.m_viewState.Reset();
        return true;
    }
    // For another size the lenient caller, ReadStreamOld, goes on directly after the size field
    // and the view state keeps its present values.
    return !strict;
}

bool ReadExportAndDate(CMemoryStream& s, CPattern& d, int version) {
    d.m_writerDateText.clear();
    if (!d.m_imageExportParam.Read(s, version) || !s.ReadString(d.m_writerDateText) || !s.ReadByte(d.m_storedFlags2[0]))
        return false;
    // A stored 0 is raised to 1, so this flag is not 0 after a successful read.
    if (d.m_storedFlags2[0] == 0)
        d.m_storedFlags2[0] = 1;
    return true;
}

// The length is checked in 64 bits before the 32-bit product is used. A count of 268,435,456 times
// 16 is 2 to the power of 32, which would wrap to 0 in 32 bits and skip nothing. Negative counts
// are refused first, as the cast would turn them into huge ones.
bool ReadRetiredPoints(CMemoryStream& s, CPattern& d) {
    int32_t count = 0;
    BYTE inverted = 0;
    // Each point is two doubles; they are dropped.
    if (!s.ReadDword(count) || count < 0 || static_cast<uint64_t>(count) * 16 > s.GetRemaining() ||
        !s.Skip(static_cast<uint32_t>(count) * 16) || !s.ReadByte(inverted))
        return false;
    d.m_storedFlags2[1] = inverted == 0 ? 1 : 0;
    return true;
}

// Depends on m_kind having been read. For other kinds it succeeds without touching the stream or
// the template.
bool ReadBellBlock(CMemoryStream& s, CPattern& d) {
    return d.m_kind != KIND_BELL || d.m_bellTemplate.ReadStream(s);
}

bool ReadTail(CMemoryStream& s, CPattern& d) {
    int32_t dropped = 0;
    if (!(s.ReadByte(d.m_storedFlag2) && s.ReadDword(d.m_starHiddenRows) && s.ReadDword(dropped) &&
          s.ReadDword(d.m_symbolMode) && s.ReadDword(d.m_lastSymbolMode) && s.ReadByte(d.m_podFlag) &&
          s.ReadByte(d.m_storedFlag3)))
        return false;
    // Done after the whole group has been read, so the byte is consumed for stars as well.
    if (d.IsStar())
        d.m_storedFlag2 = 0;
    return true;
}

} // namespace pattern_stream

using namespace pattern_stream;

namespace {

// All four bytes are read before the marker is judged, since the colour bytes are present even
// when the marker is 0 and they are ignored. A marker other than 0 or 3 fails the read, which also
// catches a stream that has got out of step.
bool ReadBackground(CMemoryStream& s, CPattern& d) {
    BYTE marker = 0, red = 0, green = 0, blue = 0;
    if (!s.ReadByte(marker) || !s.ReadByte(red) || !s.ReadByte(green) || !s.ReadByte(blue))
        return false;
    if (marker == 0) {
        d.m_backgroundColor = kDefaultBackground;
        return true;
    }
    if (marker != kColorMarker)
        return false;
    d.m_backgroundColor = RGB(red, green, blue);
    return true;
}

// The size field serves only as a present-or-absent test; the record's own reader determines how
// many bytes are taken. When it is 0, an empty record is set up for the ray count that IsAnyStar
// reports.
bool ReadStarRecords(CMemoryStream& s, CPattern& d) {
    int rays = 0;
    if (!d.IsAnyStar(&rays))
        return true;
    uint32_t size = 0;
    if (!s.ReadDword(size))
        return false;
    if (size == 0)
        d.m_starRecord.SetRayCount(rays);
    else if (!d.m_starRecord.ReadStream(s))
        return false;
    return true;
}

bool ReadStarSides(CMemoryStream& s, CPattern& d) {
    uint64_t beads = 0;
    for (const CDesignPart& part : d.m_parts)
        beads += part.m_beads.size();
    // Checking the total up front is what lets the loop below ignore the result of each ReadByte.
    // It also leaves the sides untouched when the stream is too short.
    if (beads > s.GetRemaining())
        return false;
    for (CDesignPart& part : d.m_parts) {
        for (CBeadCell& bead : part.m_beads)
            s.ReadByte(bead.m_side);
    }
    uint32_t marks = 0;
    if (!s.ReadDword(marks))
        return false;
    // A size of 0 means no marks follow, so marks left from an earlier design are reset.
    if (marks == 0) {
        d.m_starMarks.Reset();
        return true;
    }
    return d.m_starMarks.ReadStream(s);
}

bool ReadTopology(CMemoryStream& s, CPattern& d) {
    if (!(s.ReadDword(d.m_ringCount) && s.ReadDword(d.m_kind) && s.ReadDword(d.m_ballMarker)))
        return false;
    // A ball whose marker is 0 has no block in the stream, so both conditions are needed. The size
    // is read to move past it and is not compared with the block.
    if (d.m_ballMarker != 0 && d.m_kind == KIND_3D_BALL) {
        uint32_t size = 0;
        if (!s.ReadDword(size) || !d.m_3dBallBlock.ReadStream(s))
            return false;
    }
    if (!ReadStarRecords(s, d) || !s.ReadDouble(d.m_sheetHeight) || !s.ReadDouble(d.m_sheetWidth) ||
        !s.ReadByte(d.m_frontFill))
        return false;
    if (d.IsAnyStar() && !ReadStarSides(s, d))
        return false;
    if (!ReadBellBlock(s, d) || !s.ReadDword(d.m_symmetrySetting) || !s.ReadDword(d.m_gridColumns) ||
        !s.ReadDword(d.m_gridRows))
        return false;
    // A missing grid size is rebuilt from the beads for peyote kinds: 40 columns and 30 rows give
    // a grid of 40 by 60. If only one of the two values is 0, both are replaced. Other kinds keep
    // the zeros.
    if ((d.m_gridColumns == 0 || d.m_gridRows == 0) && IsPeyoteKind(d.m_kind)) {
        d.m_gridColumns = d.GetColumnCount();
        d.m_gridRows = TwiceClamped(d.GetRowCount());
    }
    // Whatever follows the closing zeros is ignored.
    return ReadTail(s, d) && s.Skip(ClosingZeros(d));
}

// The order of the && chains is the order of the stream. It also guarantees that ReadGrids has set
// firstWasOff before that value is passed to ReadGridFollowers. Values that need a conversion or a
// default go through locals and are stored once the first chain has succeeded.
bool ReadCurrentLayout(CMemoryStream& s, CPattern& d, int version) {
    bool firstWasOff = false;
    BYTE reserved = 0;
    int32_t settingsVersion = 0;
    int32_t budget = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;
    if (!(ReadParts(s, d) && s.ReadDouble(d.m_areaWidth) && s.ReadDouble(d.m_areaHeight) &&
          s.ReadDouble(d.m_physicalWidth) && s.ReadDouble(d.m_physicalHeight) && s.ReadByte(d.m_withoutOriginal) &&
          s.ReadDword(settingsVersion) && ReadIdentity(s, d) && s.ReadString(d.m_editPassword) &&
          s.ReadByte(d.m_storedByte) && s.ReadString(d.m_text1) && s.ReadString(d.m_text2) &&
          s.ReadDword(d.m_storedInt) && d.m_effectRecord.ReadStream(s) && s.ReadDword(pixelWidth) &&
          s.ReadDword(pixelHeight) && d.m_pdfData.Read(s) && ReadTags(s, d, false) && s.ReadString(d.m_name) &&
          s.ReadDword(d.m_beadEffect) && d.m_attr.Read(s) && s.ReadString(d.m_exportPassword) && s.ReadByte(reserved) &&
          s.ReadByte(d.m_pictureBehind) && ReadGrids(s, d, true, firstWasOff) && ReadGridFollowers(s, d, firstWasOff) &&
          s.ReadDword(budget)))
        return false;
    d.m_settingsVersion = settingsVersion;
    d.m_beadPixelWidth = static_cast<UINT>(pixelWidth);
    d.m_beadPixelHeight = static_cast<UINT>(pixelHeight);
    // A budget of 0 means four screens: 1920 by 1080 gives 4 * 2,073,600 = 8,294,400 pixels.
    d.m_renderPixelBudget = budget != 0 ? budget : 4 * GetScreenPixels();
    if (!(ReadMiddle(s, d) && s.ReadByte(d.m_pictureBehindHidden) && ReadExtraText(s, d) && ReadLook(s, d) &&
          ReadViewState(s, d, true) && ReadExportAndDate(s, d, version) && ReadRetiredPoints(s, d) &&
          d.m_texture.ReadStream(s)))
        return false;
    // Versions 19 to 21 have no wires record, and the design then keeps the empty wires that
    // ReadStreamNew set up.
    if (version >= kFirstVersionWithWires && !d.m_wires.ReadStream(s))
        return false;
    return ReadBackground(s, d) && ReadTopology(s, d);
}

} // namespace

// The comparison is made before narrowing. A size of 5,000,000,000 would otherwise be cut to
// 705,032,704 and look valid.
uint32_t CPattern::GetStreamSize() const {
    const uint64_t size = GetCurrentLayoutSize(*this);
    // A design too large for one block cannot be written; a size of 0 makes the write fail.
    return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

// The size is the total the caller expects, and 0 means that it was not given and is counted here.
// Unlike GetStreamSize, this path has no 32-bit limit on the total.
bool CPattern::WriteStreamInChunks(uint32_t chunk, const std::function<bool(const BYTE*, size_t)>& flush,
                                   uint64_t size) {
    if (size == 0)
        size = GetCurrentLayoutSize(*this);
    m_ballMarker = BallMarkerOf(*this);
    // Has to come before the write: PdfStreamSizeAsWritten announces the record size for the
    // updated byte, and the settings must hold that byte when they write themselves.
    m_pdfData.SetRemovedBeadsFontSizeByte();
    CChunkSink writer(chunk, flush);
    // The final comparison catches a record whose real length differs from the one counted. It
    // comes last, so flush may already have received data when the result is false.
    return PutCurrentLayout(*this, writer, m_pdfData, m_ballMarker) && writer.Finish() && writer.Written() == size;
}

bool CPattern::ReadStream(CMemoryStream& stream, int version) {
    if (!ReadStreamNew(stream, version))
        return false;
    // Cleared only after a complete read; a failed one leaves the flag as it was.
    m_saveAsRequired = 0;
    return true;
}

// Wires, ring count and kind are reset before the version is checked, so they are lost even when
// the version is refused. The reset also gives layouts that lack these values a defined start.
bool CPattern::ReadStreamNew(CMemoryStream& stream, int version) {
    m_wires.Clear();
    m_ringCount = 0;
    m_kind = KIND_NOT_SET;
    if (version < 0 || version > 22)
        return false;
    if (version <= 18)
        return ReadStreamOld(stream, version);
    return ReadCurrentLayout(stream, *this, version);
}

// Holds the text of the stream last read. It is empty for versions up to 12, which do not store
// one, and writing the design does not change it.
CString CPattern::GetWriterDateText() const {
    return m_writerDateText;
}
