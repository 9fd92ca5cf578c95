#pragma once
// Keys, seeds and markers of the stored formats, chosen once for all four programs. They make stored bytes
// unreadable by chance and catch damage; they protect nothing. Each may be overridden by a program setting of
// the same form; a setting of another form is ignored.

#include "platform/WinTypes.h"

struct CFormatKeys {
    CString scramblerKey;  // the key text of sealed settings records: 64 hexadecimal characters
    BYTE byteOffset = 0;   // added to every byte by the byte-offset scramble; never 0
    CString sealMarker;    // 32 characters before the checksum of a sealed settings record
    DWORD sealCrcSeed = 0; // the checksum's starting value for sealed settings records
    CString trailerMarker; // 32 characters of the file integrity trailer of designs and bell templates
};

const CFormatKeys& GetBuiltInFormatKeys();
// The table in use: read once, the settings over the built-in values.
const CFormatKeys& GetFormatKeys();
