#pragma once
// The rule that shortens a colour's mfg code in legends, colour maps and printed colour lists: keep or drop a
// number of characters at the start or at the end of the code. The user's last rule is kept in the settings;
// a rule built on its own starts from it.

#include "platform/WinTypes.h"

class CMemoryStream;

class COmitName {
public:
    static constexpr char kValueName[] = "OmitName04Aug2020";

    // The stored rule, or the cleared one when none can be read.
    COmitName();
    // A rule of given values, reading nothing; (0, 0, 0) is the cleared rule.
    COmitName(int mode, int count, int side) : m_mode(mode), m_count(count), m_side(side) {}
    // Storing is left to whoever confirms or exports a rule: an ending copy never rewrites the user's rule.
    virtual ~COmitName() = default;
    COmitName(const COmitName&) = default;
    COmitName& operator=(const COmitName&) = default;

    bool operator!=(const COmitName& o) const {
        return m_mode != o.m_mode || m_count != o.m_count || m_side != o.m_side;
    }

    void Clear() { m_mode = m_count = m_side = 0; }
    // Never turns a non-empty code into an empty one.
    CString Apply(const CString& code) const;

    bool LoadFromRegistry();
    bool SaveToRegistry() const;

    static constexpr uint32_t GetStreamSize() { return 4; }
    // Mode, count and side as one byte each, then a zero byte.
    bool Write(CMemoryStream& stream) const;
    // A mode or side other than 0 and 1 reads as 0; false on short data (what was read stays).
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    int m_mode = 0;  // 0 keep the counted characters, 1 drop them
    int m_count = 0; // 0: the code whole
    int m_side = 0;  // 0 the first characters, 1 the last
};
