#include "tools/WizardData.h"

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"

namespace {

constexpr uint32_t kReservedBytes = 60;

} // namespace

CWizardData::CWizardData() {
    SetDefaults();
}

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

void CWizardData::CopyFromDesign(const CPattern& design) {
    m_designParams.m_areaWidth = design.m_physicalWidth;
    m_designParams.m_areaHeight = design.m_physicalHeight;
    design.GetFirstPartBeadSize(m_designParams.m_beadWidth, m_designParams.m_beadHeight);
    m_gridWithoutPicture = design.m_grid[0];
    m_gridWithPicture = design.m_grid[1];
    m_widthInBeads = design.m_gridColumns;
    m_heightInBeads = design.m_gridRows;
}

uint32_t CWizardData::GetStreamSize() const {
    constexpr uint32_t kByte = CMemoryStream::SizeOfByte();
    constexpr uint32_t kDword = CMemoryStream::SizeOfDword();
    return kDword + CMemoryStream::SizeOfString(m_picturePath) + CMemoryStream::SizeOfString(m_palettePath) +
           CMemoryStream::SizeOfString(m_existingDesignPath) + CDesignParams::GetStreamSize() + kByte + 3 * kDword +
           3 * kByte + 2 * CGridPageData::GetStreamSize() + kDword + CMemoryStream::SizeOfString(m_designName) +
           3 * kDword + kReservedBytes;
}

bool CWizardData::WriteStream(CMemoryStream& s) const {
    return s.WriteDword(m_projectType) && s.WriteString(m_picturePath) && s.WriteString(m_palettePath) &&
           s.WriteString(m_existingDesignPath) && m_designParams.WriteStream(s) && s.WriteByte(m_proportional) &&
           s.WriteDword(m_sizeUnitIndex) && s.WriteDword(m_sizeMode) && s.WriteDword(m_fillColor) &&
           s.WriteByte(m_geometricFlag) && s.WriteByte(m_beadShape) && s.WriteByte(m_handPickFlag) &&
           m_gridWithoutPicture.Write(s) && m_gridWithPicture.Write(s) && s.WriteDword(m_fillMode) &&
           s.WriteString(m_designName) && s.WriteDword(m_geometricColor) && s.WriteDword(m_widthInBeads) &&
           s.WriteDword(m_heightInBeads) && s.WriteZeros(kReservedBytes);
}

bool CWizardData::ReadStream(CMemoryStream& s) {
    return s.ReadDword(m_projectType) && s.ReadString(m_picturePath) && s.ReadString(m_palettePath) &&
           s.ReadString(m_existingDesignPath) && m_designParams.ReadStream(s) && s.ReadByte(m_proportional) &&
           s.ReadDword(m_sizeUnitIndex) && s.ReadDword(m_sizeMode) && s.ReadDword(m_fillColor) &&
           s.ReadByte(m_geometricFlag) && s.ReadByte(m_beadShape) && s.ReadByte(m_handPickFlag) &&
           m_gridWithoutPicture.Read(s) && m_gridWithPicture.Read(s) && s.ReadDword(m_fillMode) &&
           s.ReadString(m_designName) && s.ReadDword(m_geometricColor) && s.ReadDword(m_widthInBeads) &&
           s.ReadDword(m_heightInBeads) && s.Skip(kReservedBytes);
}

bool CWizardData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Offset, [this](CMemoryStream& s) { return ReadStream(s); }, [this] { SetDefaults(); });
}

bool CWizardData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Offset, GetStreamSize(),
                          [this](CMemoryStream& s) { return WriteStream(s); });
}
