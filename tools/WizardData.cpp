/*
 * Holds the wizard's remembered settings and moves them to and from a stored blob. Sizing, writing
 * and reading all run through the one field list in Fields, so the three cannot disagree about
 * order or content. Load hands ReadStream and SetDefaults to the blob helper, the second as its
 * fallback; Save hands over the size and WriteStream.
 */
#include "tools/WizardData.h"

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

namespace {

// Part of the stored layout: another value changes the record's length.
constexpr uint32_t kReservedBytes = 60;

} // namespace

// Several number members have no initialiser in the class, so this call is what gives them a
// value.
CWizardData::CWizardData() {
    SetDefaults();
}

// The accepted picture's width and height keep their values here too.
void CWizardData::SetDefaults() {
    m_picturePath.clear();
    m_palettePath.clear();
    m_existingDesignPath.clear();
    m_designParams.Reset();
    m_proportional = 1;
    m_sizeUnitIndex = 0;
    m_sizeMode = 0;
    m_fillColor = 0xFFFFFF;
    m_fillColorIndex = 0;
    m_geometricFlag = 1;
    m_beadShape = 0;
    m_handPickFlag = 1;
    m_gridWithoutPicture = CGridPageData(1);
    m_gridWithPicture = CGridPageData(-1);
    m_fillMode = 1;
    m_widthInBeads = 0;
    m_heightInBeads = 0;
}

// Grid 0 pairs with "without picture" and grid 1 with "with picture", the pairing
// BuildGeometricDesign uses in the other direction.
void CWizardData::CopyFromDesign(const CPattern& design) {
    m_designParams.m_areaWidth = design.m_physicalWidth;
    m_designParams.m_areaHeight = design.m_physicalHeight;
    design.GetFirstPartBeadSize(m_designParams.m_beadWidth, m_designParams.m_beadHeight);
    m_gridWithoutPicture = design.m_grid[0];
    m_gridWithPicture = design.m_grid[1];
    m_widthInBeads = design.m_gridColumns;
    m_heightInBeads = design.m_gridRows;
}

// The order here is the storage format. The && chain stops at the first field that fails, leaving
// the later ones unvisited.
template <class Self, class Pass> bool CWizardData::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_projectType) && pass.String(self.m_picturePath) && pass.String(self.m_palettePath) &&
           pass.String(self.m_existingDesignPath) && pass.Record(self.m_designParams) &&
           pass.Byte(self.m_proportional) && pass.Dword(self.m_sizeUnitIndex) && pass.Dword(self.m_sizeMode) &&
           pass.Dword(self.m_fillColor) && pass.Byte(self.m_geometricFlag) && pass.Byte(self.m_beadShape) &&
           pass.Byte(self.m_handPickFlag) && pass.Record(self.m_gridWithoutPicture) &&
           pass.Record(self.m_gridWithPicture) && pass.Dword(self.m_fillMode) && pass.String(self.m_designName) &&
           pass.Dword(self.m_geometricColor) && pass.Dword(self.m_widthInBeads) && pass.Dword(self.m_heightInBeads) &&
           pass.Zeros(kReservedBytes);
}

uint32_t CWizardData::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CWizardData::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CWizardData::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CWizardData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Offset, [this](CMemoryStream& s) { return ReadStream(s); }, [this] { SetDefaults(); });
}

// The size is passed ahead of the writing, so GetStreamSize and WriteStream must agree.
bool CWizardData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Offset, GetStreamSize(),
                          [this](CMemoryStream& s) { return WriteStream(s); });
}
