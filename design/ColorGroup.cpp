/*
 * Holds marked sub-cells grouped by bead: a list keeps the groups in the order they were made, and
 * a hash index of list iterators finds them by part and bead. Beside these go per-part tables of
 * bytes, passes and orders, for readers that walk beads instead of groups, and a log of recent
 * changes. Add and Remove update the groups first and take a new stamp last, noting the bead in
 * the log. Assignment and clear replace everything and restart the log, so older stamps can no
 * longer be answered from it.
 */
#include "design/ColorGroup.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
// Shared by all groups objects, so no two changes get the same stamp, even on different threads.
// It is incremented before use, which leaves 0 to objects that have not changed since they were
// made.
std::atomic<uint64_t> g_lastColorGroupsStamp{0};
} // namespace

void CColorGroups::TakeNewStamp() {
    m_stamp = ++g_lastColorGroupsStamp;
}

void CColorGroups::TakeNewStampForgettingChanges() {
    TakeNewStamp();
    m_changes.clear();
    m_changesFrom = m_stamp;
}

void CColorGroups::TakeNewStampFor(int part, int bead) {
    TakeNewStamp();
    // A few hundred changes are told; past that a view lays everything again anyway.
    constexpr size_t kMostChanges = 512;
    try {
        // A full log drops its older half, and the last dropped stamp becomes the new limit; it
        // must be read before the erase. With stamps 1 to 512 logged, 257 to 512 remain and a
        // question from stamp 256 can still be answered.
        if (m_changes.size() == kMostChanges) {
            m_changesFrom = m_changes[kMostChanges / 2 - 1].stamp;
            m_changes.erase(m_changes.begin(), m_changes.begin() + kMostChanges / 2);
        }
        m_changes.push_back(Change{m_stamp, part, bead});
    } catch (...) {
        // The groups have already changed by now, so a failure to grow the log is not passed on.
        // The log restarts at the new stamp, and questions from older stamps get false.
        m_changes.clear();
        m_changesFrom = m_stamp;
    }
}

bool CColorGroups::GetChangedBeadsSince(uint64_t stamp, std::vector<std::pair<int32_t, int32_t>>& beads) const {
    beads.clear();
    if (stamp == m_stamp)
        return true;
    // The stamp must have been read from this same object, as one of another object that falls
    // within the range would not be noticed.
    if (stamp < m_changesFrom || stamp > m_stamp)
        return false;
    for (const Change& change : m_changes)
        if (change.stamp > stamp)
            beads.emplace_back(change.part, change.bead);
    return true;
}

void CColorGroups::TakeOrderFactsOf(const CColorGroups& other) noexcept {
    m_nextOrder = other.m_nextOrder;
    m_passCount = other.m_passCount;
    m_lastMadeKey = other.m_lastMadeKey;
    m_largestSubCell = other.m_largestSubCell;
    m_beadListWhole = other.m_beadListWhole;
    m_inBeadOrder = other.m_inBeadOrder;
    m_lastKey = other.m_lastKey;
    m_firstOutOfOrder = other.m_firstOutOfOrder;
}

CColorGroups& CColorGroups::operator=(CColorGroups&& other) noexcept {
    if (this != &other) {
        // Moving a std::list keeps its nodes, so the iterators in the moved index stay valid. The
        // order facts must be taken before other.clear() resets them.
        m_groups = std::move(other.m_groups);
        m_index = std::move(other.m_index);
        m_beadLists = std::move(other.m_beadLists);
        m_beadPasses = std::move(other.m_beadPasses);
        m_beadOrders = std::move(other.m_beadOrders);
        TakeOrderFactsOf(other);
        TakeNewStampForgettingChanges();
        other.clear();
    }
    return *this;
}

CColorGroups& CColorGroups::operator=(const CColorGroups& other) {
    if (this != &other) {
        m_groups = other.m_groups;
        m_beadLists = other.m_beadLists;
        m_beadPasses = other.m_beadPasses;
        m_beadOrders = other.m_beadOrders;
        TakeOrderFactsOf(other);
        // The index is rebuilt, not copied, because the other object's iterators point into its
        // own list.
        Reindex();
        TakeNewStampForgettingChanges();
    }
    return *this;
}

namespace {
// Bytes are kept for the parts and beads a design can have; a group past them (from a damaged file) only makes
// the lists not whole.
bool IsBeadListPlace(int part, int bead) {
    constexpr int kMostParts = 1 << 10, kMostBeads = 1 << 26;
    return part >= 0 && part < kMostParts && bead >= 0 && bead < kMostBeads;
}
} // namespace

void CColorGroups::MakeBeadListRoom(int part, int bead) {
    if (!IsBeadListPlace(part, bead))
        return;
    if (static_cast<size_t>(part) >= m_beadLists.size()) {
        // m_beadLists grows last because its size is what the test above reads: if a resize
        // throws, the next call tries again, and the other tables are never the shorter ones.
        m_beadOrders.resize(static_cast<size_t>(part) + 1);
        m_beadPasses.resize(static_cast<size_t>(part) + 1);
        m_beadLists.resize(static_cast<size_t>(part) + 1);
    }
    std::vector<uint8_t>& list = m_beadLists[static_cast<size_t>(part)];
    if (static_cast<size_t>(bead) < list.size())
        return;
    // Room doubled at least, so that marking bead after bead stays linear. The orders and passes first: they are
    // never shorter than the bytes.
    const auto makeRoom = [bead](auto& values) {
        // For bead 100 and a capacity of 64, room is reserved for 128 values and the size becomes
        // 101.
        if (static_cast<size_t>(bead) >= values.capacity())
            values.reserve(std::max(static_cast<size_t>(bead) + 1, values.capacity() * 2));
        values.resize(std::max(values.size(), static_cast<size_t>(bead) + 1), 0);
    };
    makeRoom(m_beadOrders[static_cast<size_t>(part)]);
    makeRoom(m_beadPasses[static_cast<size_t>(part)]);
    makeRoom(list);
}

void CColorGroups::SetBeadListByte(int part, int bead, const std::vector<int32_t>* subCells) noexcept {
    if (!IsBeadListPlace(part, bead)) {
        if (subCells != nullptr)
            m_beadListWhole = false;
        return;
    }
    // A bead with a group has its room (MakeBeadListRoom came first); one without needs none.
    if (static_cast<size_t>(part) >= m_beadLists.size() ||
        static_cast<size_t>(bead) >= m_beadLists[static_cast<size_t>(part)].size())
        return;
    // A null list means the group is gone. Sub-cells {0} give kSubCellZeroAlone, while {3} or {0,
    // 3} give kOtherSubCells.
    m_beadLists[static_cast<size_t>(part)][static_cast<size_t>(bead)] =
        subCells == nullptr                                 ? 0
        : subCells->size() == 1 && subCells->front() == 0 ? kSubCellZeroAlone
                                                          : kOtherSubCells;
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
    m_beadLists.clear();
    m_beadPasses.clear();
    m_beadOrders.clear();
    m_beadListWhole = true;
    m_inBeadOrder = true;
    m_lastKey = 0;
    m_passCount = 0;
    m_largestSubCell = 0;
    TakeNewStampForgettingChanges();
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
    m_largestSubCell = std::max(m_largestSubCell, subCell);
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        // The byte's room first: a failure to make it changes nothing else.
        MakeBeadListRoom(part, bead);
        // Beads 5, 7, 2, 3, 9 of part 0, added to an object without earlier orders, show both
        // tests. Bead 2 ends the bead order, with m_firstOutOfOrder = 2, and opens the second
        // pass; 3 and 9 stay in that pass, as each is above the key made just before it.
        if (m_groups.empty())
            m_inBeadOrder = true, m_lastKey = key;
        else if (key <= m_lastKey && m_inBeadOrder)
            m_inBeadOrder = false, m_firstOutOfOrder = m_nextOrder;
        m_lastKey = std::max(m_lastKey, key);
        // A group of a lower key than the one made before it starts a new pass.
        if (m_groups.empty())
            m_passCount = 1;
        else if (key <= m_lastMadeKey && m_passCount < kMostPasses)
            ++m_passCount;
        m_lastMadeKey = key;
        m_groups.push_back(CColorGroup{part, bead, {subCell}, m_nextOrder++});
        if (IsBeadListPlace(part, bead) && static_cast<size_t>(part) < m_beadPasses.size() &&
            static_cast<size_t>(bead) < m_beadPasses[static_cast<size_t>(part)].size()) {
            // The pass is stored from 0, so a count of up to 255 fits the byte. The order is cut
            // to 32 bits, which is why readers must ask AreBeadOrdersKnown.
            m_beadPasses[static_cast<size_t>(part)][static_cast<size_t>(bead)] = static_cast<uint8_t>(m_passCount - 1);
            m_beadOrders[static_cast<size_t>(part)][static_cast<size_t>(bead)] =
                static_cast<uint32_t>(m_groups.back().m_order);
        }
        m_index.emplace(key, std::prev(m_groups.end()));
        SetBeadListByte(part, bead, &m_groups.back().m_subCells);
        TakeNewStampFor(part, bead);
        return true;
    }
    std::vector<int32_t>& subCells = found->second->m_subCells;
    if (std::find(subCells.begin(), subCells.end(), subCell) != subCells.end())
        return false;
    // A further sub-cell joins the existing group, whose order and pass stay as they were.
    subCells.push_back(subCell);
    SetBeadListByte(part, bead, &subCells);
    TakeNewStampFor(part, bead);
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
        // The list node goes first, since its iterator is read from the index entry erased next;
        // subCells dangles from here on. The bead's pass and order entries keep old values, which
        // count only while it has a group. If the bead is marked again, its group goes to the end
        // with a new order.
        m_groups.erase(found->second);
        m_index.erase(found);
        SetBeadListByte(part, bead, nullptr);
    } else {
        SetBeadListByte(part, bead, &subCells);
    }
    TakeNewStampFor(part, bead);
    return true;
}
