/*
 * Translates command ids both ways through two mirrored tables under one lock: a vector indexed by
 * block slot and a hash map from command id to wx id.
 */
#include "platform/CommandIds.h"

#include <algorithm>

namespace platform {

CCommandIdMap::CCommandIdMap(int firstWxId, int count)
    : m_firstWxId(firstWxId), m_count(static_cast<size_t>(std::max(count, 0))) {}

int CCommandIdMap::ToWx(int commandId) {
    if (commandId <= 0 || commandId > 0xFFFF)
        return 0;
    if (commandId <= kLastDirectCommandId)
        return commandId;
    std::lock_guard guard(m_lock);
    if (const auto it = m_wxIds.find(commandId); it != m_wxIds.end())
        return it->second;
    if (m_commands.size() >= m_count)
        return 0;
    // Slots are dense and not reused, so with a first wx id of 5000 the third new command gets
    // 5002, and FromWx finds slot 2 by subtraction.
    const int wxId = m_firstWxId + static_cast<int>(m_commands.size());
    m_commands.push_back(commandId);
    m_wxIds.emplace(commandId, wxId);
    return wxId;
}

int CCommandIdMap::FromWx(int wxId) const {
    if (wxId >= 1 && wxId <= kLastDirectCommandId)
        return wxId;
    std::lock_guard guard(m_lock);
    const long long slot = static_cast<long long>(wxId) - m_firstWxId;
    if (slot < 0 || slot >= static_cast<long long>(m_commands.size()))
        return 0;
    return m_commands[static_cast<size_t>(slot)];
}

} // namespace platform
