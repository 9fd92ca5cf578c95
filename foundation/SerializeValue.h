#pragma once
// CSerializeValue binds one member of a dialog to one binary value under the program key: the constructor
// loads it (or gives the default), the destructor stores it back, whatever happened in between.
//
// Stored sizes are those of the 32-bit program, so values stay readable: bool 1 byte; int, long, unsigned
// long and enumerations 4 bytes; other values (CRect 16) their own bytes. Integers are little-endian.

#include "platform/WinTypes.h"

#include <cstring>
#include <type_traits>

namespace foundation_detail {

template <class T> constexpr DWORD StoredSize() {
    if constexpr (std::is_same_v<T, bool>) {
        return 1;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        return sizeof(T) >= 4 ? 4 : sizeof(T);
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "a persisted value is stored as its bytes");
        return sizeof(T);
    }
}

template <class T> void EncodeStored(const T& value, BYTE* out) {
    if constexpr (std::is_same_v<T, bool>) {
        out[0] = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        auto bits = static_cast<unsigned long long>(value);
        for (DWORD i = 0; i < StoredSize<T>(); ++i, bits >>= 8)
            out[i] = static_cast<BYTE>(bits);
    } else {
        std::memcpy(out, &value, sizeof(T));
    }
}

template <class T> T DecodeStored(const BYTE* in) {
    if constexpr (std::is_same_v<T, bool>) {
        return in[0] != 0;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using Stored = std::conditional_t<StoredSize<T>() == 4, int32_t, T>;
        std::make_unsigned_t<Stored> bits = 0;
        for (DWORD i = StoredSize<T>(); i-- > 0;)
            bits = static_cast<decltype(bits)>((bits << 8) | in[i]);
        // Unsigned types read back their 32 bits unchanged; signed ones and enumerations get their sign.
        if constexpr (std::is_unsigned_v<T>) {
            return static_cast<T>(bits);
        } else {
            return static_cast<T>(static_cast<Stored>(bits));
        }
    } else {
        T value;
        std::memcpy(&value, in, sizeof(T));
        return value;
    }
}

// The value's bytes when it is stored under the program key with exactly `size` bytes.
bool LoadSerializedBytes(const CString& name, BYTE* bytes, DWORD size);
// Stores the bytes as a binary value under the program key, creating the key; failures are ignored.
void StoreSerializedBytes(const CString& name, const BYTE* bytes, DWORD size);

} // namespace foundation_detail

template <class T> class CSerializeValue {
public:
    CSerializeValue(const CString& name, T* variable, const T& defaultValue) : m_name(name), m_variable(variable) {
        BYTE bytes[foundation_detail::StoredSize<T>()];
        *m_variable = foundation_detail::LoadSerializedBytes(m_name, bytes, sizeof bytes)
                          ? foundation_detail::DecodeStored<T>(bytes)
                          : defaultValue;
    }
    virtual ~CSerializeValue() {
        BYTE bytes[foundation_detail::StoredSize<T>()];
        foundation_detail::EncodeStored(*m_variable, bytes);
        foundation_detail::StoreSerializedBytes(m_name, bytes, sizeof bytes);
    }
    CSerializeValue(const CSerializeValue&) = delete;
    CSerializeValue& operator=(const CSerializeValue&) = delete;

private:
    CString m_name;
    T* m_variable;
};
