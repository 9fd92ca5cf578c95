#include "palette_editor/EditorSettings.h"

#include "foundation/ProgramNames.h"
#include "foundation/RecordBlob.h"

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

bool CEditorSettings::Write(CMemoryStream& s) const {
    return s.WriteString(m_lastPalette) && s.WriteByte(m_reopenLast) && s.WriteDword(m_selectedRow) &&
           s.WriteDword(m_topRow) && s.WriteDword(m_recentLength) && s.WriteDword(m_captureZone) &&
           s.WriteByte(m_showValues) && s.WriteByte(m_searchInPalette) && s.WriteByte(m_clipboardAsCode) &&
           s.WriteByte(m_addWithoutDialog) && s.WriteDword(m_captureHotKey) && s.WriteDword(m_captureHotKeyModifiers) &&
           s.WriteByte(m_maximized) && s.WriteRect(m_windowRect) && s.WriteZeros(kReserved);
}

bool CEditorSettings::Read(CMemoryStream& s) {
    return s.ReadString(m_lastPalette) && s.ReadByte(m_reopenLast) && s.ReadDword(m_selectedRow) &&
           s.ReadDword(m_topRow) && s.ReadDword(m_recentLength) && s.ReadDword(m_captureZone) &&
           s.ReadByte(m_showValues) && s.ReadByte(m_searchInPalette) && s.ReadByte(m_clipboardAsCode) &&
           s.ReadByte(m_addWithoutDialog) && s.ReadDword(m_captureHotKey) && s.ReadDword(m_captureHotKeyModifiers) &&
           s.ReadByte(m_maximized) && s.ReadRect(m_windowRect) && s.Skip(kReserved);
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
    if (remembered.right - remembered.left < 200 || remembered.bottom - remembered.top < 150)
        return RECT{2, 2, 600, 500};
    return remembered;
}

CString GetEditorKeyPath() {
    return ProgramKeyPath + "\\Tintarium";
}

} // namespace tintarium
