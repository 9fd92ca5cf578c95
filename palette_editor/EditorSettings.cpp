/*
 * Stores and restores the editor's settings as one sealed record. Fields names the stored fields
 * once, and the size, write and read passes all run over that list, so Save and Load share one
 * layout. Load hands SetDefaults over for the case that no record can be read.
 */
#include "palette_editor/EditorSettings.h"

#include "foundation/ProgramNames.h"
#include "foundation/RecordBlob.h"
#include "foundation/StreamFields.h"

namespace tintarium {

void CEditorSettings::SetDefaults() {
    m_lastPalette.clear();
    m_reopenLast = false;
    m_selectedRow = -1;
    m_topRow = -1;
    m_recentLength = 3;
    m_captureZone = 1;
    m_showValues = 1;
    m_searchInPalette = 1;
    m_clipboardAsCode = 0;
    m_addWithoutDialog = 0;
    m_captureHotKey = 112;
    m_captureHotKeyModifiers = 0;
    m_maximized = 1;
}

template <class Self, class Pass> bool CEditorSettings::Fields(Self& self, Pass& pass) {
    // The order is the stored format: moving a field or changing its width makes records already
    // stored read wrongly. The first field that fails ends the chain and the result is false.
    return pass.String(self.m_lastPalette) && pass.Byte(self.m_reopenLast) && pass.Dword(self.m_selectedRow) &&
           pass.Dword(self.m_topRow) && pass.Dword(self.m_recentLength) && pass.Dword(self.m_captureZone) &&
           pass.Byte(self.m_showValues) && pass.Byte(self.m_searchInPalette) && pass.Byte(self.m_clipboardAsCode) &&
           pass.Byte(self.m_addWithoutDialog) && pass.Dword(self.m_captureHotKey) &&
           pass.Dword(self.m_captureHotKeyModifiers) && pass.Byte(self.m_maximized) && pass.Rect(self.m_windowRect) &&
           pass.Zeros(kReserved);
}

uint32_t CEditorSettings::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CEditorSettings::Write(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CEditorSettings::Read(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}

bool CEditorSettings::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Sealed, GetStreamSize(),
                          [this](CMemoryStream& s) { return Write(s); });
}

bool CEditorSettings::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Sealed, [this](CMemoryStream& s) { return Read(s); }, [this] { SetDefaults(); });
}

RECT GetStartWindowRect(const RECT& remembered) {
    // A fresh record has an all-zero rectangle, whose width of 0 leads to the default; one of
    // exactly 200 by 150 is kept.
    if (remembered.right - remembered.left < 200 || remembered.bottom - remembered.top < 150)
        return RECT{2, 2, 600, 500};
    return remembered;
}

CString GetEditorKeyPath() {
    return ProgramKeyPath + "\\Tintarium";
}

} // namespace tintarium
