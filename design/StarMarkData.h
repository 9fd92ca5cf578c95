#pragma once
// The marks of star designs: letters at the vertices and the centre, numbers between the rays, fold lines of the
// squares a star is woven from, and the arc with an arrow that shows the direction of the rows.

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

// One mark kind's sizes. The control ids belong to the dialog that shows the values; they are not stored.
class CStarMarkSize {
public:
    void Reset() {
        m_framePercent = 200;
        m_signPercent = 90;
    }
    void SetControlIds(int frameEditId, int signEditId) {
        m_frameEditId = frameEditId;
        m_signEditId = signEditId;
    }

    int32_t m_framePercent = 100; // frame size in percent of the bead
    int32_t m_signPercent = 90;   // letter or number size in percent of the frame
    int32_t m_frameEditId = 0;
    int32_t m_signEditId = 0;
};

// The frame or line of one group of marks.
class CStarMarkStyle {
public:
    enum { kSquare = 0, kCircle = 1, kHoneycomb = 2, kNone = 3 };

    void Reset() {
        m_color = 0xFF0000;
        m_shape = kSquare;
        m_thickness = 1;
    }
    void SetControlIds(int colorButtonId, int shapeComboId, int thicknessEditId) {
        m_colorButtonId = colorButtonId;
        m_shapeComboId = shapeComboId;
        m_thicknessEditId = thicknessEditId;
    }

    COLORREF m_color = 0xFF0000;
    int32_t m_shape = kSquare; // for the fold line: 0 solid, any other value dashed
    BYTE m_thickness = 1;      // pixels
    int32_t m_colorButtonId = 0;
    int32_t m_shapeComboId = 0;
    int32_t m_thicknessEditId = 0;
};

class CStarMarkData {
public:
    CStarMarkData() { Reset(); }
    virtual ~CStarMarkData() = default;
    CStarMarkData(const CStarMarkData&) = default;
    CStarMarkData& operator=(const CStarMarkData&) = default;

    // The factory defaults; control ids stay.
    void Reset();

    static constexpr uint32_t GetStreamSize() { return 203; }
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // The stored default of new designs; LoadDefault changes nothing when it answers false.
    bool SaveAsDefault() const;
    bool LoadDefault();

    // Turns the bead rectangle into the mark's rectangle: the bead's centre, the size's frame percent of the
    // bead, pushed inside the bounding rectangle with the style's thickness as margin (none without a style or
    // for shape none).
    static void GetMarkRect(const CStarMarkSize& size, CRect& rect, const CRect& bound,
                            const CStarMarkStyle* style = nullptr);

    BYTE m_showLetters;
    BYTE m_showNumbers;
    BYTE m_showFoldLines;
    CStarMarkSize m_starLetters;
    CStarMarkSize m_starNumbers;
    CStarMarkSize m_squareLetters;
    CStarMarkSize m_squareNumbers;
    CStarMarkStyle m_front;
    CStarMarkStyle m_back;
    CStarMarkStyle m_both;
    CStarMarkStyle m_foldLine;
    COLORREF m_arcColor;
    BYTE m_arrowThickness;
    BYTE m_arcThickness;
};
