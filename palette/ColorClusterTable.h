#pragma once
// The members of a colour reduction's clusters when each picture colour lies in one cluster only, as the beads
// of a picture import do (a colour is counted in the cluster of the palette colour it was matched to): a bit per
// colour of the RGB cube (2 MB) says which colours came up, and each colour that did keeps its cluster and its
// count in 16 bits, in colour order. A photo's 1.6 million colours take about 6 MB here, where a map of
// (cluster, colour) pairs took tens.
//
// Filled in two rounds over the same colours: Mark each, Seal, then Count each with its cluster.

#include "platform/WinTypes.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CColorClusterTable {
public:
    // Cluster numbers run below this.
    static constexpr uint32_t kMaxClusters = 1 << 10;

    CColorClusterTable();

    // Round one. Only plain colours (high byte 0) may be given.
    void Mark(COLORREF color) { m_present[color >> 6] |= uint64_t{1} << (color & 63); }
    void Seal();

    // Round two: one more of the colour in the cluster (below kMaxClusters). False, with nothing counted, when
    // the colour was already counted in another cluster.
    bool Count(COLORREF color, uint32_t cluster) {
        const uint32_t rank = RankOf(color);
        uint16_t& entry = m_entries[rank];
        if (entry == 0) {
            entry = static_cast<uint16_t>(cluster | kOneMember);
            NoteBlue(cluster, color);
            return true;
        }
        if ((entry & kClusterMask) != cluster)
            return false;
        if ((entry & kCountMask) != kCountMask)
            entry = static_cast<uint16_t>(entry + kOneMember);
        else
            ++m_bigCounts[rank];
        return true;
    }

    // Moves every colour of cluster `from` to the cluster `to(color)` answers and tells `moved(to, count)`.
    template <class To, class Moved> void MoveMembers(uint32_t from, To&& to, Moved&& moved) {
        if (m_lowBlue[from] > m_highBlue[from])
            return;
        const uint32_t first = RankOf(static_cast<COLORREF>(m_lowBlue[from]) << 16);
        const uint32_t end = m_highBlue[from] == 255 ? static_cast<uint32_t>(m_entries.size())
                                                     : RankOf(static_cast<COLORREF>(m_highBlue[from] + 1) << 16);
        ColorCursor cursor(*this, static_cast<uint32_t>(m_lowBlue[from]) << 16 >> 6);
        // Four entries at a time: a lane equal to `from` shows as a zero lane of the difference.
        const uint64_t wanted = from * 0x0001000100010001ull;
        uint32_t i = first;
        for (; i < end && i % 4 != 0; ++i)
            if ((m_entries[i] & kClusterMask) == from)
                Move(i, cursor.ColorAt(i), to, moved);
        for (; i + 4 <= end; i += 4) {
            uint64_t four;
            __builtin_memcpy(&four, &m_entries[i], sizeof four);
            const uint64_t diff = (four & 0x03FF03FF03FF03FFull) ^ wanted;
            if (((diff - 0x0001000100010001ull) & ~diff & 0x8000800080008000ull) == 0)
                continue;
            for (uint32_t k = i; k < i + 4; ++k)
                if ((m_entries[k] & kClusterMask) == from)
                    Move(k, cursor.ColorAt(k), to, moved);
        }
        for (; i < end; ++i)
            if ((m_entries[i] & kClusterMask) == from)
                Move(i, cursor.ColorAt(i), to, moved);
    }

private:
    static constexpr int kCountShift = 10;
    static_assert(kMaxClusters == 1u << kCountShift);
    static constexpr uint16_t kClusterMask = kMaxClusters - 1;
    static constexpr uint16_t kOneMember = kMaxClusters;
    static constexpr uint16_t kCountMask = static_cast<uint16_t>(0xFFFF & ~kClusterMask);
    // Ranks: the colours present below each block of 65536 colours, and below each word within its block.
    static constexpr int kBlockShift = 16;

    static uint32_t Ones(uint64_t bits) {
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
        return static_cast<uint32_t>(std::popcount(bits));
#else
        // Without the instruction the library's call would cost more than this.
        bits -= (bits >> 1) & 0x5555555555555555ull;
        bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<uint32_t>((bits * 0x0101010101010101ull) >> 56);
#endif
    }
    uint32_t RankOfWord(uint32_t word) const {
        return m_blockRanks[word >> (kBlockShift - 6)] + m_wordRanks[word];
    }
    // The number of colours present below `color`.
    uint32_t RankOf(COLORREF color) const {
        const uint32_t word = color >> 6;
        const uint64_t below = (uint64_t{1} << (color & 63)) - 1;
        return RankOfWord(word) + Ones(m_present[word] & below);
    }
    uint32_t CountAt(uint32_t rank) const {
        const uint32_t count = m_entries[rank] >> kCountShift;
        if (count != (kCountMask >> kCountShift))
            return count;
        const auto more = m_bigCounts.find(rank);
        return more == m_bigCounts.end() ? count : count + more->second;
    }
    void NoteBlue(uint32_t cluster, COLORREF color) {
        const uint8_t blue = GetBValue(color);
        if (blue < m_lowBlue[cluster])
            m_lowBlue[cluster] = blue;
        if (blue > m_highBlue[cluster])
            m_highBlue[cluster] = blue;
    }
    template <class To, class Moved> void Move(uint32_t rank, COLORREF color, To& to, Moved& moved) {
        const uint32_t target = to(color);
        m_entries[rank] = static_cast<uint16_t>((m_entries[rank] & kCountMask) | target);
        NoteBlue(target, color);
        moved(target, CountAt(rank));
    }

    // Colours by rank, for ranks asked in increasing order from a starting word on.
    class ColorCursor {
    public:
        ColorCursor(const CColorClusterTable& table, uint32_t word) : m_table(table), m_word(word) {}
        COLORREF ColorAt(uint32_t rank) {
            while (m_table.RankOfWord(m_word + 1) <= rank)
                ++m_word;
            uint64_t bits = m_table.m_present[m_word];
            for (uint32_t left = rank - m_table.RankOfWord(m_word); left > 0; --left)
                bits &= bits - 1;
            return static_cast<COLORREF>(m_word * 64 + static_cast<uint32_t>(std::countr_zero(bits)));
        }

    private:
        const CColorClusterTable& m_table;
        uint32_t m_word;
    };

    std::vector<uint64_t> m_present;    // a bit per colour
    std::vector<uint32_t> m_blockRanks; // colours present below each block, and the total at the end
    std::vector<uint16_t> m_wordRanks;  // colours present in the word's block below it (one more word at the end)
    std::vector<uint16_t> m_entries;    // per colour present: cluster, count (0 = not counted yet)
    std::unordered_map<uint32_t, uint32_t> m_bigCounts; // counts beyond the entry's, by rank
    std::vector<uint8_t> m_lowBlue, m_highBlue;         // the blue range of each cluster's colours
};
