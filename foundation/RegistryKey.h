#pragma once
// The key classes through which every setting is read and written. Keys are short-lived locals: opened,
// used for one value or record, closed by the destructor. Only the current user's root is kept; a key on
// another root opens nothing, so every query and set on it fails.

#include "platform/SettingsStore.h"
#include "platform/WinTypes.h"

#include <ctime>

class CRegistryReadKey {
public:
    // Opens an existing key for reading; a missing key leaves it closed.
    CRegistryReadKey(const CString& subKey, HKEY root);

    bool IsOpen() const { return m_key.IsOpen(); }
    // With no buffer, only `size` is answered. Fails when the buffer is smaller than the value.
    bool QueryValue(const CString& name, void* buffer, DWORD bufferSize, DWORD* size = nullptr) const;
    bool GetValueSize(const CString& name, DWORD& size) const;

protected:
    CRegistryReadKey() = default;
    platform::SettingsKey m_key;
};

class CRegistryWriteKey : public CRegistryReadKey {
public:
    // Opens the key, creating it and its parents when missing.
    CRegistryWriteKey(const CString& subKey, HKEY root);

    bool SetValue(const CString& name, const void* data, DWORD size, DWORD type);
    bool SetBinary(const CString& name, const void* data, DWORD size) { return SetValue(name, data, size, REG_BINARY); }
};

// The program key, with the guard that names a design whose load did not finish.
class CAppRegistryKey : public CRegistryWriteKey {
public:
    CAppRegistryKey();

    // "LatestNonLoadedDesign" = 32-bit time, the path, one NUL (stored with the string type).
    bool SetLatestNonLoadedDesign(const CString& path);
    bool ClearLatestNonLoadedDesign() { return SetLatestNonLoadedDesign(CString()); }
    // True only for a value longer than 5 bytes whose last byte is 0.
    bool GetLatestNonLoadedDesign(CString& path, time_t& time) const;
};

class CInstallPathKey : public CRegistryWriteKey {
public:
    using CRegistryWriteKey::CRegistryWriteKey;
    // "InstallPath" up to its first NUL or its end; false when missing or empty.
    bool GetInstallPath(CString& path) const;
    // "InstallPath" and "VersionNumber" are written as text without a terminating NUL.
    bool SetInstallPath(const CString& path);
    bool SetVersionNumber(const CString& version);

private:
    bool GetText(const char* name, CString& text) const;
    bool SetText(const char* name, const CString& text);
};

class CDownloadedImagesKey : public CRegistryWriteKey {
public:
    using CRegistryWriteKey::CRegistryWriteKey;
    // "Path" = the path's bytes, no terminator, each raised by the byte offset.
    bool SetPath(const CString& path);
};

// The text of string `stringId` ("%s" the file, "%u" the values taken over) when this start of the program found
// its settings damaged or written by a newer version and set them aside; false when it did not.
bool GetSettingsSetAsideText(UINT stringId, CString& text);
