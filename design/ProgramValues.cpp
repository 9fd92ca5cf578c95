/*
 * Reads and writes raw binary values under the program's key of the current user, opening the key
 * anew for each call.
 */
#include "design/ProgramValues.h"

#include "foundation/ProgramNames.h"
#include "platform/SettingsStore.h"

bool ReadProgramValue(const char* name, std::vector<BYTE>& bytes) {
    bytes.clear();
    platform::SettingsKey key;
    DWORD size = 0;
    if (key.Open(HKEY_CURRENT_USER, ProgramKeyPath, KEY_READ) != ERROR_SUCCESS ||
        key.GetValueSize(name, &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    // A value whose size changed between the two queries counts as unreadable, so the caller gets
    // all its bytes or none.
    if (key.QueryValue(name, nullptr, bytes.data(), &size) != ERROR_SUCCESS || size != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool WriteProgramValue(const char* name, const void* data, DWORD size) {
    platform::SettingsKey key;
    return key.Create(HKEY_CURRENT_USER, ProgramKeyPath, KEY_WRITE) == ERROR_SUCCESS &&
           key.SetValue(name, REG_BINARY, data, size) == ERROR_SUCCESS;
}
