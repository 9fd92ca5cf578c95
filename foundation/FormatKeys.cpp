/*
 * Builds the single table of keys, markers and seeds by laying the current user's settings over
 * built-in values, one field at a time. Each setting is read into a temporary and must pass a
 * check of its form before it replaces anything, so a missing or malformed one leaves just its own
 * field at the built-in value. LoadFormatKeys reads the store anew at each call, while
 * GetFormatKeys keeps the first result for the whole run.
 */
#include "foundation/FormatKeys.h"

#include "foundation/ProgramNames.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

constexpr size_t kKeyLength = 64;
constexpr size_t kMarkerLength = 32;
constexpr size_t kPaletteKeyLength = 32;

bool IsKeyText(const CString& text) {
    return text.size() == kKeyLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
bool IsMarker(const CString& text) {
    return text.size() == kMarkerLength;
}
// The exact count of lower-case letters tells the key forms apart: a text with one such letter
// passes neither as key 1 (none) nor as key 2 (two).
bool IsHexDigits(const CString& text, size_t lowerCaseLetters) {
    return text.size() == kPaletteKeyLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) &&
           static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
               return std::islower(static_cast<unsigned char>(c));
           })) == lowerCaseLetters;
}
bool IsPaletteKey1(const CString& text) {
    return IsHexDigits(text, 0);
}
bool IsPaletteKey2(const CString& text) {
    return IsHexDigits(text, 2);
}
// The length is tested first, so front() and back() never meet an empty text.
bool IsPaletteKey3(const CString& text) {
    return text.size() == kPaletteKeyLength + 2 && text.front() == '{' && text.back() == '}' &&
           IsHexDigits(text.substr(1, kPaletteKeyLength), 0);
}

// A REG_SZ value of exactly the stored bytes, taken when `valid` accepts it.
void ReadText(const platform::SettingsKey& key, const char* name, const std::function<bool(const CString&)>& valid,
              CString& target) {
    // The first query fetches only type and size, so an oversized value is refused before any
    // memory is taken for it.
    DWORD type = 0, size = 0;
    if (key.QueryValue(name, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size > 256)
        return;
    CString text(size, '\0');
    // The size must still be the one allocated for. A stored terminator counts too: 64 digits and
    // a zero byte make 65 characters, which IsKeyText refuses.
    if (key.QueryValue(name, &type, text.data(), &size) == ERROR_SUCCESS && size == text.size() && valid(text))
        target = text;
}

bool ReadDword(const platform::SettingsKey& key, const char* name, DWORD& value) {
    DWORD type = 0, size = sizeof(DWORD);
    BYTE bytes[sizeof(DWORD)];
    if (key.QueryValue(name, &type, bytes, &size) != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(DWORD))
        return false;
    // Low byte first whatever the host's byte order: 01 02 00 00 gives 513. The top byte is
    // widened before its shift to keep it out of the sign bit of int.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return true;
}

} // namespace

CString FormatKeysPath() {
    return ProgramKeyPath + "\\Formats";
}

const CFormatKeys& GetBuiltInFormatKeys() {
    static const CFormatKeys keys{
        "2A9e766A8C235373F5304b9B8228FB638ADFE4B24dD94401EDFF34c8C002EAC9",
        0x5B,
        "~Stitchora sealed record 2025-A~",
        0xEF47848Au,
        "#Stitchora file trailer 2025-B #",
        "889320D43DE78D6554262AC5B8D26C78",
        "17AD8ACDD50AA000bBEb7454837FA753",
        "{49F67421B775167A35994F95FA44AAD3}",
        0x856FA8FDu,
    };
    return keys;
}

CFormatKeys LoadFormatKeys() {
    CFormatKeys keys = GetBuiltInFormatKeys();
    platform::SettingsKey key;
    if (key.Open(HKEY_CURRENT_USER, FormatKeysPath(), KEY_READ) != ERROR_SUCCESS)
        return keys;
    ReadText(key, "ScramblerKey", IsKeyText, keys.scramblerKey);
    ReadText(key, "SealMarker", IsMarker, keys.sealMarker);
    ReadText(key, "TrailerMarker", IsMarker, keys.trailerMarker);
    ReadText(key, "PaletteKey1", IsPaletteKey1, keys.paletteKey1);
    ReadText(key, "PaletteKey2", IsPaletteKey2, keys.paletteKey2);
    ReadText(key, "PaletteKey3", IsPaletteKey3, keys.paletteKey3);
    DWORD value = 0;
    // The range is checked before the cast, which would turn 256 into the forbidden 0. The seeds
    // below may take any value.
    if (ReadDword(key, "ByteOffset", value) && value >= 1 && value <= 255)
        keys.byteOffset = static_cast<BYTE>(value);
    if (ReadDword(key, "SealCrcSeed", value))
        keys.sealCrcSeed = value;
    if (ReadDword(key, "PaletteChecksumSeed", value))
        keys.paletteChecksumSeed = value;
    return keys;
}

const CFormatKeys& GetFormatKeys() {
    // Settings changed after the first call have no effect until the program starts again.
    static const CFormatKeys keys = LoadFormatKeys();
    return keys;
}
