/*
 * Moves settings records between memory streams and binary registry values, with an optional seal
 * around the bytes. Saving writes the record, seals the buffer in place and stores it; loading
 * undoes these steps in reverse and falls back to the defaults if one fails.
 */
#include "foundation/RecordBlob.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/SealedBlob.h"

#include <limits>
#include <vector>

namespace {

uint32_t SealSize(EBlobForm form) {
    // Only this form makes the value longer; the offset form keeps the record's size.
    return form == EBlobForm::Sealed ? CSealedBlob::GetSealOverhead() : 0;
}

BYTE SealMode(EBlobForm form) {
    return form == EBlobForm::Sealed ? 1 : 0;
}

bool ReadStoredRecord(const CString& valueName, EBlobForm form, const std::function<bool(CMemoryStream&)>& read) {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.GetValueSize(valueName, size))
        return false;
    std::vector<BYTE> bytes(size);
    // QueryValue reports the size it read through `size`; a value that changed length since it was
    // measured is refused.
    if (!key.QueryValue(valueName, bytes.data(), size, &size) || size != bytes.size())
        return false;
    if (form != EBlobForm::Plain && !CSealedBlob(bytes.data(), size, SealMode(form)).Unseal())
        return false;
    CMemoryStream record(bytes.data(), size - SealSize(form));
    return read(record);
}

} // namespace

bool SaveRecordBlob(const CString& valueName, EBlobForm form, uint32_t recordSize,
                    const std::function<bool(CMemoryStream&)>& write) {
    // The sum below is 32-bit and would wrap to a buffer smaller than the record.
    if (recordSize > std::numeric_limits<uint32_t>::max() - SealSize(form))
        return false;
    // Zeroed, so bytes the record does not write are stored as 0.
    std::vector<BYTE> bytes(recordSize + SealSize(form), 0);
    CMemoryStream record(bytes.data(), recordSize);
    if (!write(record))
        return false;
    CSealedBlob blob(bytes.data(), static_cast<uint32_t>(bytes.size()), SealMode(form));
    if (form != EBlobForm::Plain && !blob.Seal())
        return false;
    CRegistryWriteKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    return key.SetBinary(valueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool LoadRecordBlob(const CString& valueName, EBlobForm form, const std::function<bool(CMemoryStream&)>& read,
                    const std::function<void()>& setDefaults) {
    if (ReadStoredRecord(valueName, form, read))
        return true;
    // The read may have filled some fields before failing, so the defaults must set every field.
    setDefaults();
    return false;
}
