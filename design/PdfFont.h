#pragma once
// A PDF font choice: one of the fixed PDF font names, a size, the page orientation of its section and a text
// colour. Faces read from outside are checked against the name table; an unknown face becomes "Tahoma".

#include "platform/WinTypes.h"

class CMemoryStream;

// The table of PDF font names, in its fixed order.
int GetPdfFontNameCount();
// The name at an index of the table; empty outside it.
CString GetPdfFontName(int index);
// Compared exactly, case included.
bool IsPdfFontName(const CString& face);
// True for a known face; otherwise the face becomes "Tahoma" and the answer is false.
bool ValidatePdfFontName(CString& face);

// The stored part of a font choice.
class CPdfFontChoice {
public:
    CPdfFontChoice() = default;
    CPdfFontChoice(const char* face, int size) : m_face(face), m_size(size) {}

    bool operator==(const CPdfFontChoice& o) const {
        return m_face == o.m_face && m_size == o.m_size && m_orientation == o.m_orientation && m_color == o.m_color;
    }

    void SetFace(const char* face, int size) {
        m_face = face;
        m_size = size;
    }

    // Face with its zero byte, then size, orientation and colour as int32.
    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // False on short data; an unknown face read becomes "Tahoma".
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    CString m_face = "Arial";
    int32_t m_size = 12;
    int32_t m_orientation = 0; // 0 upright, any other value turned by 90 degrees
    COLORREF m_color = 0;
};

// A font choice with the label its settings page shows; the label is never stored, compared or copied.
class CPdfFont : public CPdfFontChoice {
public:
    CPdfFont() = default;
    CPdfFont(const CPdfFont& o) : CPdfFontChoice(o) {}
    CPdfFont& operator=(const CPdfFont& o) {
        CPdfFontChoice::operator=(o);
        return *this;
    }

    // "Стандартная" for orientation 0, "Поворот на 90 °" for any other value.
    CString GetOrientationText() const;

    CString m_label;
};
