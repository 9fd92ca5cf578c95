#pragma once
// Shared pieces of the design tests: the program's string table, a private settings store, recorded message
// boxes and stream images.

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace design_test {

class WithStringsAndStore : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }

private:
    platform::HookSet m_store;
};

// The same with message boxes recorded and answered from the test's script.
class WithStore : public WithStringsAndStore {
protected:
    platform::CMessageBoxRecorder m_boxes;
};

// Black, white and red, each a colour of its own in the palette.
inline CColorSet BlackWhiteRedPalette() {
    CColorSet palette;
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 0, 0)})
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    return palette;
}

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// The stream form of a record: Write into a buffer of exactly GetStreamSize bytes.
template <class Record> std::vector<BYTE> StreamOf(const Record& record) {
    std::vector<BYTE> bytes(record.GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(record.Write(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    return bytes;
}

// What `write` puts into a stream of exactly `size` bytes; the write must succeed and fill it.
template <class Write> std::vector<BYTE> StreamImage(uint32_t size, Write write) {
    std::vector<BYTE> bytes(size, 0xEE);
    CMemoryStream stream(bytes.data(), size);
    EXPECT_TRUE(write(stream));
    EXPECT_EQ(stream.GetPosition(), size);
    return bytes;
}

inline void PutInt(std::vector<BYTE>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i));
}

inline int32_t GetInt(const std::vector<BYTE>& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return static_cast<int32_t>(value);
}

// A binary value under the program key, as the records store and read them.
inline bool ReadProgramValue(const char* name, std::vector<BYTE>& bytes) {
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.GetValueSize(name, size))
        return false;
    bytes.resize(size);
    return key.QueryValue(name, bytes.data(), size);
}

inline bool WriteProgramValue(const char* name, const void* data, DWORD size) {
    return CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER).SetBinary(name, data, size);
}

// Little-endian bytes for hand-built streams.
class ByteWriter {
public:
    ByteWriter& Byte(BYTE v) {
        m_bytes.push_back(v);
        return *this;
    }
    ByteWriter& Word(uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    ByteWriter& Dword(uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
    ByteWriter& Text(const CString& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return Byte(0);
    }
    ByteWriter& Zeros(size_t n) {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    ByteWriter& Bytes(const std::vector<BYTE>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A PDF font record: face, size, orientation, colour.
    ByteWriter& Font(const CString& face, int size, int orientation = 0, uint32_t color = 0) {
        return Text(face).Dword(size).Dword(orientation).Dword(color);
    }
    std::vector<BYTE>& Get() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace design_test
