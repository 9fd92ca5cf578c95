#pragma once
// The rule that shortens a colour's mfg code in legends, colour maps and printed colour lists: keep or drop a
// number of characters at the start or at the end of the code.

#include "platform/WinTypes.h"

class COmitName {
public:
    // The cleared rule: codes printed whole.
    COmitName() = default;
    COmitName(int mode, int count, int side) : m_mode(mode), m_count(count), m_side(side) {}
    virtual ~COmitName() = default;
    COmitName(const COmitName&) = default;
    COmitName& operator=(const COmitName&) = default;

    bool operator!=(const COmitName& o) const {
        return m_mode != o.m_mode || m_count != o.m_count || m_side != o.m_side;
    }

    void Clear() { m_mode = m_count = m_side = 0; }
    // Never turns a non-empty code into an empty one.
    CString Apply(const CString& code) const;

    int m_mode = 0;  // 0 keep the counted characters, 1 drop them
    int m_count = 0; // 0: the code whole
    int m_side = 0;  // 0 the first characters, 1 the last
};
