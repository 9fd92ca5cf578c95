#include "palette/OmitName.h"

CString COmitName::Apply(const CString& code) const {
    const size_t n = code.size();
    if (m_count <= 0 || static_cast<size_t>(m_count) >= n)
        return code;
    const size_t count = static_cast<size_t>(m_count);
    if (m_mode == 0 && m_side == 0)
        return code.substr(0, count);
    if (m_mode == 0 && m_side == 1)
        return code.substr(n - count);
    if (m_mode == 1 && m_side == 0)
        return code.substr(count);
    if (m_mode == 1 && m_side == 1)
        return code.substr(0, n - count);
    return code;
}
