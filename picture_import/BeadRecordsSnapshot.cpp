#include "picture_import/BeadRecordsSnapshot.h"

#include "design/Pattern.h"

CBeadRecordsSnapshot::CBeadRecordsSnapshot(CPattern* design) : m_design(design) {
    if (m_design == nullptr)
        return;
    for (const CDesignPart& part : m_design->m_parts)
        m_parts.push_back(part.m_beads);
}

bool CBeadRecordsSnapshot::Restore() {
    if (m_design == nullptr || m_design->m_parts.size() != m_parts.size())
        return false;
    for (size_t p = 0; p < m_parts.size(); ++p)
        if (m_design->m_parts[p].m_beads.size() != m_parts[p].size())
            return false;
    for (size_t p = 0; p < m_parts.size(); ++p)
        m_design->m_parts[p].m_beads = m_parts[p];
    return true;
}
