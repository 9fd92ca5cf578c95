/*
 * Sizes the bit table and turns its marks into ranks, the positions of the colours' 16-bit
 * entries.
 */
#include "palette/ColorClusterTable.h"

// 2^18 words of 64 bits cover all 2^24 colours. A low blue above the high one marks a cluster
// without colours.
CColorClusterTable::CColorClusterTable()
    : m_present(size_t{1} << 18), m_lowBlue(kMaxClusters, 255), m_highBlue(kMaxClusters, 0) {}

void CColorClusterTable::Seal() {
    const uint32_t words = static_cast<uint32_t>(m_present.size());
    const uint32_t wordsPerBlock = 1u << (kBlockShift - 6);
    m_blockRanks.assign(words / wordsPerBlock + 1, 0);
    m_wordRanks.assign(words + 1, 0);
    uint32_t rank = 0;
    for (uint32_t w = 0; w < words; ++w) {
        if (w % wordsPerBlock == 0)
            m_blockRanks[w / wordsPerBlock] = rank;
        // At most 1023 * 64 = 65472 colours precede a word within its block, so 16 bits suffice.
        m_wordRanks[w] = static_cast<uint16_t>(rank - m_blockRanks[w / wordsPerBlock]);
        rank += Ones(m_present[w]);
    }
    // The word past the end stands at the start of the block past the end.
    m_blockRanks[words / wordsPerBlock] = rank;
    m_entries.assign(rank, 0);
}
