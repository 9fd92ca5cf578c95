#include "design/ColorGroup.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
std::atomic<uint64_t> g_lastColorGroupsStamp{0};
} // namespace

void CColorGroups::TakeNewStamp() {
    m_stamp = ++g_lastColorGroupsStamp;
}

CColorGroups::CColorGroups(CColorGroups&& other) noexcept
    : m_groups(std::move(other.m_groups)), m_index(std::move(other.m_index)) {
    other.m_groups.clear();
    other.m_index.clear();
    TakeNewStamp();
    other.TakeNewStamp();
}

CColorGroups& CColorGroups::operator=(CColorGroups&& other) noexcept {
    if (this != &other) {
        m_groups = std::move(other.m_groups);
        m_index = std::move(other.m_index);
        TakeNewStamp();
        other.m_groups.clear();
        other.m_index.clear();
        other.TakeNewStamp();
    }
    return *this;
}

CColorGroups& CColorGroups::operator=(const CColorGroups& other) {
    if (this != &other) {
        m_groups = other.m_groups;
        Reindex();
        TakeNewStamp();
    }
    return *this;
}

void CColorGroups::Reindex() {
    m_index.clear();
    m_index.reserve(m_groups.size());
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        m_index.emplace(Key(it->m_part, it->m_bead), it);
}

void CColorGroups::clear() {
    m_groups.clear();
    m_index.clear();
    TakeNewStamp();
}

const CColorGroup* CColorGroups::Find(int part, int bead) const {
    const auto found = m_index.find(Key(part, bead));
    return found == m_index.end() ? nullptr : &*found->second;
}

bool CColorGroups::Contains(int part, int bead, int subCell) const {
    const CColorGroup* group = Find(part, bead);
    return group != nullptr &&
           std::find(group->m_subCells.begin(), group->m_subCells.end(), subCell) != group->m_subCells.end();
}

bool CColorGroups::Add(int part, int bead, int subCell) {
    const uint64_t key = Key(part, bead);
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        m_groups.push_back(CColorGroup{part, bead, {subCell}});
        m_index.emplace(key, std::prev(m_groups.end()));
        TakeNewStamp();
        return true;
    }
    std::vector<int32_t>& subCells = found->second->m_subCells;
    if (std::find(subCells.begin(), subCells.end(), subCell) != subCells.end())
        return false;
    subCells.push_back(subCell);
    TakeNewStamp();
    return true;
}

bool CColorGroups::Remove(int part, int bead, int subCell) {
    const auto found = m_index.find(Key(part, bead));
    if (found == m_index.end())
        return false;
    std::vector<int32_t>& subCells = found->second->m_subCells;
    const auto listed = std::find(subCells.begin(), subCells.end(), subCell);
    if (listed == subCells.end())
        return false;
    subCells.erase(listed);
    if (subCells.empty()) {
        m_groups.erase(found->second);
        m_index.erase(found);
    }
    TakeNewStamp();
    return true;
}
