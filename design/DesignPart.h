#pragma once
// One part (layer) of a design: its bead size, the spacing the user typed, its bead records, its own palette
// and symbol set, and the hole size of the sequin effect.

#include "design/BeadCell.h"
#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "platform/WinTypes.h"

#include <vector>

class CDesignPart {
public:
    // Every field, the palette and the symbol set included, is copied.
    CDesignPart() = default;

    // The palette's name; with the size "%s (%.2f x %.2f мм)", the bead size in millimetres.
    CString GetCaption(bool withSize) const;

    // Sub-cell by sub-cell, the target bead takes the index of this palette's colour nearest to the source
    // part's colour, or -1 (and hidden) when the source has no colour or none is found. Sub-cells beyond either
    // bead's count, and beads outside their parts, are skipped.
    void RemapColors(const CDesignPart& source, int sourceBead, int targetBead);

    // The gap between beads in inches, from the spacing text and its unit code.
    double GetSpacing() const;

    // The bead at an index; checked in every build.
    CBeadCell& GetBead(int i);
    const CBeadCell& GetBead(int i) const;
    int GetBeadCount() const { return static_cast<int>(m_beads.size()); }

    // The part's record into one of design/StreamSinks.h's sinks, bead by bead. A star or double star shown from
    // the back (visibleSide not 0) stores its front view: beads of both sides mirrored, x as 1 - x and the angle
    // negated.
    template <class Sink> bool PutStream(Sink& out, bool isStar, int visibleSide) const;
    // Fails when any bead, the palette or the symbol set cannot be read, and when the bead count cannot fit in
    // the bytes left.
    bool ReadStream(CMemoryStream& stream);

    double m_beadWidth = 0; // inches
    double m_beadHeight = 0;
    int32_t m_unitCode = 3; // of the spacing text: 0 inches, 1 bead sizes, 2 centimetres, 3 millimetres
    CString m_spacingText;
    CBeadCells m_beads;
    CColorSet m_palette;
    CSymbolSet m_symbolSet;
    BYTE m_percent = 50; // hole size of the sequin effect, 10..90
    BYTE m_visible = 1;  // not stored; hidden parts are skipped by hit tests and bead collection

    static constexpr uint32_t kReservedBytes = 63;
};

template <class Sink> bool CDesignPart::PutStream(Sink& out, bool isStar, int visibleSide) const {
    if (!out.Double(m_beadWidth) || !out.Double(m_beadHeight) || !out.Text(m_spacingText) || !out.Dword(m_unitCode) ||
        !out.Dword(static_cast<int32_t>(m_beads.size())))
        return false;
    const bool frontView = isStar && visibleSide != 0;
    for (const CBeadCell& bead : m_beads) {
        const bool mirror = frontView && bead.m_side == 3;
        if (!out.Record(bead.GetStreamSize(), [&](CMemoryStream& s) {
                if (!mirror)
                    return bead.WriteStream(s);
                CBeadCell mirrored = bead;
                mirrored.m_x = 1 - bead.m_x;
                mirrored.m_angle = -bead.m_angle;
                return mirrored.WriteStream(s);
            }))
            return false;
    }
    return out.Record(m_palette.GetBinarySize(), [&](CMemoryStream& s) { return m_palette.WriteBinary(s); }) &&
           out.Record(m_symbolSet.GetSaveSize(), [&](CMemoryStream& s) { return m_symbolSet.SaveTo(s); }) &&
           out.Byte(m_percent) && out.Zeros(kReservedBytes);
}
