#pragma once
// The beads of one ring as groups of colour runs, one group per sector, as the PDF word chart of ring designs prints
// them.

#include <cstddef>
#include <vector>

struct CColorRun {
    int value = 0; // colour index
    int count = 0;
    bool operator==(const CColorRun&) const = default;
};

using CRunGroup = std::vector<CColorRun>;

class CRunGroups {
public:
    // Mode 0 fills the first group only; modes 1 and 2 fill each group up to `length` beads in turn. Mode 1 makes
    // one group fewer and moves the last bead to a group of its own in front (`Finish`).
    CRunGroups(int mode, int groupCount, int length);

    void Add(int value);
    void Finish();
    void GetGroups(std::vector<CRunGroup>& groups) const;

private:
    int m_mode;
    int m_length;
    std::vector<CRunGroup> m_groups;
    std::vector<int> m_sums; // beads in each group
    size_t m_firstOpen = 0;  // groups before it are full; they only ever fill up
};
