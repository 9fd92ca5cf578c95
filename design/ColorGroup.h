#pragma once
// The forbidden zone of a design: the sub-cells the user marked, grouped by bead. Groups keep the order in which
// they were made and are found by their key through an index, so that marking a large zone stays linear.

#include "platform/WinTypes.h"

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

class CColorGroup {
public:
    int32_t m_part = 0;
    int32_t m_bead = 0;
    std::vector<int32_t> m_subCells; // never empty while the group exists
    uint64_t m_order = 0;            // rises from group to group in the groups' order
};

class CColorGroups {
public:
    CColorGroups() = default;
    CColorGroups(const CColorGroups& other) { *this = other; }
    CColorGroups& operator=(const CColorGroups& other);
    CColorGroups& operator=(CColorGroups&& other) noexcept;

    bool empty() const { return m_groups.empty(); }
    size_t size() const { return m_groups.size(); }
    std::list<CColorGroup>::const_iterator begin() const { return m_groups.begin(); }
    std::list<CColorGroup>::const_iterator end() const { return m_groups.end(); }
    void clear();

    // Null when there is no group of the bead.
    const CColorGroup* Find(int part, int bead) const;
    bool Contains(int part, int bead, int subCell) const;
    // Lists the sub-cell; false when it was listed already.
    bool Add(int part, int bead, int subCell);
    // Unlists the sub-cell, erasing a group left empty; false when it was not listed.
    bool Remove(int part, int bead, int subCell);
    // Every change and every assignment takes a stamp no groups object had before: while an object keeps its
    // stamp, it holds the same groups in the same list nodes, so what is worked out from them can be kept.
    uint64_t GetStamp() const { return m_stamp; }
    // The beads (part, bead) whose groups changed since these groups had the stamp, oldest change first, a bead
    // as often as it changed; false when that is no longer known (many changes since, an assignment, a clear).
    bool GetChangedBeadsSince(uint64_t stamp, std::vector<std::pair<int32_t, int32_t>>& beads) const;

    // A byte a bead, kept with every change, so that a view finds the marked beads of a million without walking
    // a million groups: 0 no group, kSubCellZeroAlone a group of sub-cell 0 alone, kOtherSubCells any other.
    enum : uint8_t { kSubCellZeroAlone = 1, kOtherSubCells = 2 };
    // The part's bytes (shorter than the part when its last beads have no group); null for a part past the
    // last marked one. Only while IsBeadListWhole does every group have its byte.
    const std::vector<uint8_t>* GetBeadList(int part) const {
        return part >= 0 && static_cast<size_t>(part) < m_beadLists.size() ? &m_beadLists[static_cast<size_t>(part)]
                                                                           : nullptr;
    }
    bool IsBeadListWhole() const { return m_beadListWhole; }
    // The groups were made in the order of their parts and beads (none came before one made earlier), so a walk
    // of the parts and beads meets them in the groups' order.
    bool IsInBeadOrder() const { return m_inBeadOrder; }
    // The groups of lower orders than this were made in the order of their parts and beads (all of them while
    // IsInBeadOrder): a view can meet those bead by bead and the later ones in the groups' order.
    // The largest sub-cell index listed since the groups were last empty (0 at least): a view finds how far below
    // its bead a mark can lie, as a bead's later sub-cells are drawn a bead's height apart.
    int GetLargestSubCell() const { return m_largestSubCell; }
    uint64_t GetInBeadOrderBelow() const { return m_inBeadOrder ? UINT64_MAX : m_firstOutOfOrder; }
    // The groups' order in passes, each made in the order of its parts and beads (a zone marked after another
    // is a second pass): the pass of a marked bead's group, by part as the bytes are (never shorter), valid while
    // IsBeadListWhole and for beads that have a group. A view meets the groups in their order by reading the
    // beads pass after pass. The count stops at kMostPasses, past which the passes tell nothing.
    enum : uint32_t { kMostPasses = 255 };
    uint32_t GetPassCount() const { return m_passCount; }
    const std::vector<uint8_t>* GetBeadPasses(int part) const {
        return part >= 0 && static_cast<size_t>(part) < m_beadPasses.size() ? &m_beadPasses[static_cast<size_t>(part)]
                                                                            : nullptr;
    }

    // The order of each marked bead's group, by part as the bytes are (never shorter), valid while
    // AreBeadOrdersKnown and for beads that have a group: a view that lays a mark only where none of a later
    // group lies meets the groups in their order, whatever it is, in one walk of the beads.
    bool AreBeadOrdersKnown() const { return m_beadListWhole && m_nextOrder <= UINT32_MAX; }
    const std::vector<uint32_t>* GetBeadOrders(int part) const {
        return part >= 0 && static_cast<size_t>(part) < m_beadOrders.size() ? &m_beadOrders[static_cast<size_t>(part)]
                                                                            : nullptr;
    }

private:
    static uint64_t Key(int part, int bead) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(part)) << 32) | static_cast<uint32_t>(bead);
    }
    void Reindex();
    // What the groups know of their order (counters, passes, bead order), as another groups object has it.
    void TakeOrderFactsOf(const CColorGroups& other) noexcept;
    void TakeNewStamp();
    // A new stamp for a change of the bead's group, noted for GetChangedBeadsSince.
    void TakeNewStampFor(int part, int bead);
    // A new stamp after which nothing earlier is told.
    void TakeNewStampForgettingChanges();
    void MakeBeadListRoom(int part, int bead);
    void SetBeadListByte(int part, int bead, const std::vector<int32_t>* subCells) noexcept;

    std::list<CColorGroup> m_groups;
    std::unordered_map<uint64_t, std::list<CColorGroup>::iterator> m_index;
    uint64_t m_stamp = 0; // 0: empty since made
    uint64_t m_nextOrder = 0;
    std::vector<std::vector<uint8_t>> m_beadLists;
    std::vector<std::vector<uint8_t>> m_beadPasses;
    std::vector<std::vector<uint32_t>> m_beadOrders;
    uint32_t m_passCount = 0;
    int m_largestSubCell = 0;
    uint64_t m_lastMadeKey = 0; // the key of the last group made
    bool m_beadListWhole = true, m_inBeadOrder = true;
    uint64_t m_lastKey = 0;         // the largest key made so far
    uint64_t m_firstOutOfOrder = 0; // the order of the first group made before one with a larger key
    struct Change {
        uint64_t stamp;
        int32_t part, bead;
    };
    std::vector<Change> m_changes; // the last changes, oldest first
    uint64_t m_changesFrom = 0;    // m_changes holds every change made since the groups had this stamp
};
