/*
 * Keeps the fixed list of PDF font names and streams font choices. Fields names the stored members
 * once, and the size, write and read passes all run over it, so they agree on order. ReadStream
 * then checks the face against the table, which keeps foreign names out of loaded choices.
 */
#include "design/PdfFont.h"

#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <iterator>

namespace {

const char* const kPdfFontNames[] = {
    "Arial",        "Arial,Bold",     "Arial,Italic",        "Arial,Bold,Italic", "Calibri",
    "Calibri,Bold", "Calibri,Italic", "Calibri,Bold,Italic", "Century",           "Tahoma",
    "Tahoma,Bold",  "Verdana",        "Verdana,Bold",        "Verdana,Italic",    "Verdana,Bold,Italic",
};

} // namespace

int GetPdfFontNameCount() {
    return static_cast<int>(std::size(kPdfFontNames));
}

CString GetPdfFontName(int index) {
    if (index < 0 || index >= GetPdfFontNameCount())
        return CString();
    return kPdfFontNames[index];
}

bool IsPdfFontName(const CString& face) {
    for (const char* name : kPdfFontNames) {
        if (face == name)
            return true;
    }
    return false;
}

bool ValidatePdfFontName(CString& face) {
    if (IsPdfFontName(face))
        return true;
    face = "Tahoma";
    return false;
}

template <class Self, class Pass> bool CPdfFontChoice::Fields(Self& self, Pass& pass) {
    return pass.String(self.m_face) && pass.Dword(self.m_size) && pass.Dword(self.m_orientation) &&
           pass.Dword(self.m_color);
}

uint32_t CPdfFontChoice::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPdfFontChoice::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CPdfFontChoice::ReadStream(CMemoryStream& stream) {
    if (!ReadFields(*this, stream))
        return false;
    // An unknown face is not a read failure: the result is ignored, so "Courier" comes back as
    // "Tahoma" with its stored size, orientation and colour, and the answer is true.
    ValidatePdfFontName(m_face);
    return true;
}

CString CPdfFont::GetOrientationText() const {
    return LoadResString(m_orientation == 0 ? IDS_ORIENTATION_UPRIGHT : IDS_ORIENTATION_TURNED);
}
