/*
 * Turns a colour list's view settings into a byte record and back, and keeps the record as a
 * registry value under the current user's program key. Loading checks the value's size, reads the
 * bytes and parses them; each failure on the way resets the columns and answers false. A list's
 * starting settings come from that load, with the owner's defaults filled in when it fails.
 */
#include "panels/ColorListRecord.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"

uint32_t GetColorListRecordSize(const CColorListData& data) {
    return data.GetSaveSize() + kColorListReserveBytes;
}

bool WriteColorListRecord(const CColorListData& data, std::vector<BYTE>& bytes) {
    bytes.assign(GetColorListRecordSize(data), 0);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return data.SaveTo(stream) && stream.WriteZeros(kColorListReserveBytes);
}

bool ReadColorListRecord(const BYTE* bytes, size_t size, CColorListData& data) {
    // The stream takes a 32-bit size, so a longer buffer is refused rather than cut.
    if (bytes && size <= UINT32_MAX) {
        CMemoryStream stream(const_cast<BYTE*>(bytes), static_cast<uint32_t>(size));
        if (data.LoadFrom(stream) && stream.Skip(kColorListReserveBytes))
            return true;
    }
    // A load that failed midway may already have changed some fields.
    data.ResetColumns();
    return false;
}

bool LoadColorListViewParams(const CString& valueName, CColorListData& data) {
    CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.IsOpen() || !key.GetValueSize(valueName, size) || size == 0) {
        data.ResetColumns();
        return false;
    }
    std::vector<BYTE> bytes(size);
    DWORD read = size;
    if (!key.QueryValue(valueName, bytes.data(), size, &read) || read > size) {
        data.ResetColumns();
        return false;
    }
    return ReadColorListRecord(bytes.data(), read, data);
}

void SaveColorListViewParams(const CString& valueName, const CColorListData& data) {
    std::vector<BYTE> bytes;
    if (!WriteColorListRecord(data, bytes))
        return;
    CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    if (key.IsOpen())
        key.SetBinary(valueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

CColorListData MakeColorListViewParams(const CString& valueName, bool keepSelection, int listKind) {
    CColorListData data(listKind);
    // The failed load has already reset the columns, so only the remaining options are set here.
    if (!LoadColorListViewParams(valueName, data)) {
        data.m_keepSelection = keepSelection ? 1 : 0;
        data.m_highlightDeficit = 0;
        data.m_usageEditable = 0;
        data.m_option4 = 1;
        data.m_sortDescending = 1;
        data.m_sortColumn = 0;
    }
    // This comes after the load so that a stored 0 cannot switch editing off for kind 2.
    if (listKind == 2)
        data.m_usageEditable = 1;
    return data;
}
