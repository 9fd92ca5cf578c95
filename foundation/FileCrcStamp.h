#pragma once
// The integrity trailer of a finished file: a marker text and the CRC-32 (little-endian) of everything before
// it. Files are read in chunks, never whole.

#include "platform/WinTypes.h"

class CFileCrcStamp {
public:
    explicit CFileCrcStamp(const CString& marker) : m_marker(marker) {}

    // Appends the trailer to the file in place. A read-only file is made writable for the stamp and gets its
    // exact permissions back afterwards; a stamp that cannot be finished leaves the file as it was.
    bool Append(const CString& path) const;
    // 0: the file ends with the marker and the CRC matches; 1: the marker is there and the CRC differs; 2: the file
    // cannot be read, is shorter than the trailer or does not end with the marker and four bytes.
    int Verify(const CString& path) const;

private:
    CString m_marker;
};
