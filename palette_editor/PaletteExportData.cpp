/*
 * Keeps the PDF layout of a palette as one sealed record. A single field list, Fields, serves the
 * size, write and read passes, so Save and Load follow the same order. Load passes SetDefaults as
 * the fallback for a record that cannot be read.
 */
#include "palette_editor/PaletteExportData.h"

#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

namespace tintarium {

namespace {
constexpr uint32_t kElementReserve = 32;
constexpr uint32_t kTailReserve = 64;
} // namespace

void CPaletteExportData::SetDefaults() {
    // Each element starts from the defaults of CPdfTextStyle itself. The target path is not
    // touched here, as it belongs to no stored record.
    m_elements.fill(CPdfTextStyle{});
    m_margin = 30;
    m_showTitle = 1;
    m_creator.clear();
    m_author.clear();
    m_title.clear();
    m_headerText.clear();
    m_footerText.clear();
}

template <class Self, class Pass> bool CPaletteExportData::Fields(Self& self, Pass& pass) {
    for (auto& e : self.m_elements) {
        if (!(pass.String(e.m_face) && pass.Dword(e.m_size) && pass.Dword(e.m_orientation) && pass.Dword(e.m_color) &&
              pass.Zeros(kElementReserve)))
            return false;
    }
    // The order here is the stored format and differs from the order of declaration: header and
    // footer text come before creator, author and title. The reserves add up to 5 * 32 + 64 = 224.
    return pass.Dword(self.m_margin) && pass.Byte(self.m_showTitle) && pass.String(self.m_headerText) &&
           pass.String(self.m_footerText) && pass.String(self.m_creator) && pass.String(self.m_author) &&
           pass.String(self.m_title) && pass.Zeros(kTailReserve);
}

uint32_t CPaletteExportData::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CPaletteExportData::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CPaletteExportData::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CPaletteExportData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Sealed, GetStreamSize(),
                          [this](CMemoryStream& s) { return Write(s); });
}

bool CPaletteExportData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Sealed, [this](CMemoryStream& s) { return Read(s); }, [this] { SetDefaults(); });
}

const std::vector<CString>& GetPdfFontNames() {
    // Courier and Helvetica carry the hyphenated names of PDF's standard fonts, the others add the
    // style after a comma. The list is built at the first call and lives until the program ends.
    static const std::vector<CString> names = {
        "Arial",          "Arial,Bold",         "Arial,Italic",      "Arial,Bold,Italic",
        "Century",        "Century,Bold",       "Century,Italic",    "Century,Bold,Italic",
        "Courier",        "Courier-Bold",       "Courier-Oblique",   "Courier-BoldOblique",
        "Helvetica",      "Helvetica-Bold",     "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Tahoma",         "Tahoma,Bold",        "Verdana",           "Verdana,Bold",
        "Verdana,Italic", "Verdana,Bold,Italic"};
    return names;
}

} // namespace tintarium
