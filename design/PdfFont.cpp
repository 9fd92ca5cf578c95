#include "design/PdfFont.h"

#include "foundation/MemoryStream.h"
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

uint32_t CPdfFontChoice::GetStreamSize() const {
    return CMemoryStream::SizeOfString(m_face) + 3 * CMemoryStream::SizeOfDword();
}

bool CPdfFontChoice::WriteStream(CMemoryStream& stream) const {
    return stream.WriteString(m_face) && stream.WriteDword(m_size) && stream.WriteDword(m_orientation) &&
           stream.WriteDword(m_color);
}

bool CPdfFontChoice::ReadStream(CMemoryStream& stream) {
    if (!(stream.ReadString(m_face) && stream.ReadDword(m_size) && stream.ReadDword(m_orientation) &&
          stream.ReadDword(m_color)))
        return false;
    ValidatePdfFontName(m_face);
    return true;
}

CString CPdfFont::GetOrientationText() const {
    return LoadResString(m_orientation == 0 ? IDS_ORIENTATION_UPRIGHT : IDS_ORIENTATION_TURNED);
}
