/*
 * Loads and stores one named value as raw bytes, opening a key for each call.
 */
#include "foundation/SerializeValue.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"

namespace foundation_detail {

bool LoadSerializedBytes(const CString& name, BYTE* bytes, DWORD size) {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD stored = 0;
    return key.GetValueSize(name, stored) && stored == size && key.QueryValue(name, bytes, size);
}

void StoreSerializedBytes(const CString& name, const BYTE* bytes, DWORD size) {
    // The path is asked for anew, so changing it after loading makes the value go to the new key.
    CRegistryWriteKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    key.SetBinary(name, bytes, size);
}

} // namespace foundation_detail
