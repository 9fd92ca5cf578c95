#include "palette/ColorClusterTable.h"

CColorClusterTable::CColorClusterTable()
    : m_present(size_t{1} << 18), m_lowBlue(kMaxClusters, 255), m_highBlue(kMaxClusters, 0) {}

void CColorClusterTable::Seal() {
    const size_t blocks = m_present.size() / kWordsPerBlock;
    m_blockRanks.assign(blocks + 1, 0);
    uint32_t rank = 0;
    for (size_t block = 0; block < blocks; ++block) {
        m_blockRanks[block] = rank;
        for (size_t w = block * kWordsPerBlock; w < (block + 1) * kWordsPerBlock; ++w)
            rank += static_cast<uint32_t>(std::popcount(m_present[w]));
    }
    m_blockRanks[blocks] = rank;
    m_entries.assign(rank, 0);
}
