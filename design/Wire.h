#pragma once
// Wires (gimp threads) laid over a design: straight segments between relative points of the design, each wire with
// a colour, a name and a thickness.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CMemoryStream;

class CWireItem {
public:
    CWireItem() = default;
    virtual ~CWireItem() = default;
    CWireItem(const CWireItem&) = default;
    CWireItem& operator=(const CWireItem&) = default;


    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // Empties the segments first; the length is 0 afterwards.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Metres on a design of physical width and height in inches; a segment runs from its first corner to its
    // second.
    static double GetSegmentLength(double width, double height, const CDoubleRect& segment);
    double GetLength(double width, double height) const;
    // "name, thickness мм, length м".
    CString FormatLengthText() const;

    COLORREF m_color = 0;
    CString m_name;
    float m_thickness = 0; // millimetres
    std::vector<CDoubleRect> m_segments;
    double m_length = 0; // metres; not stored
};

class CWire {
public:
    CWire() = default;
    virtual ~CWire() = default;
    CWire(const CWire&) = default;
    CWire& operator=(const CWire&) = default;

    void Clear() { m_items.clear(); }

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // Items read before a damaged one stay in the list.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    static CString GetTitle();

    std::vector<CWireItem> m_items;
};
