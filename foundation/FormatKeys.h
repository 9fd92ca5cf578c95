#pragma once
// Keys, seeds and markers of the stored formats, chosen once for all four programs. They make stored bytes
// unreadable by chance and catch damage; they protect nothing. Each may be overridden by a program setting of
// the same form under FormatKeysPath; a setting of another form is ignored.

#include "platform/WinTypes.h"

struct CFormatKeys {
    CString scramblerKey;  // the key text of sealed settings records: 64 hexadecimal characters
    BYTE byteOffset = 0;   // added to every byte by the byte-offset scramble; never 0
    CString sealMarker;    // 32 characters before the checksum of a sealed settings record
    DWORD sealCrcSeed = 0; // the checksum's starting value for sealed settings records
    CString trailerMarker; // 32 characters of the file integrity trailer of designs and bell templates
    // Cipher keys of palette files, shared with the palette editor; which one a file uses follows from its head.
    CString paletteKey1;           // 32 hexadecimal digits, letters upper-case
    CString paletteKey2;           // 32 hexadecimal digits, exactly two letters lower-case
    CString paletteKey3;           // 32 upper-case hexadecimal digits in braces
    DWORD paletteChecksumSeed = 0; // the starting value of the palette file checksum
};

// The settings key of the overrides, under the current user. Values: "ScramblerKey" and the two markers as
// REG_SZ of their exact length, "ByteOffset" (1..255) and "SealCrcSeed" as REG_DWORD; "PaletteKey1" to
// "PaletteKey3" as REG_SZ of their form, "PaletteChecksumSeed" as REG_DWORD.
CString FormatKeysPath();

const CFormatKeys& GetBuiltInFormatKeys();
// The built-in values with the settings of the current store over them.
CFormatKeys LoadFormatKeys();
// The table in use: loaded once, on first use, so every record of a run uses the same values.
const CFormatKeys& GetFormatKeys();
