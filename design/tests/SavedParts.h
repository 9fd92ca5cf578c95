#pragma once
// A design's parts as the saver writes them: bead records, positions, palette and symbol set, part by part. Two
// designs whose parts give the same bytes are the same to a reader of the file.

#include "design/Pattern.h"
#include "design/StreamSinks.h"

#include <algorithm>
#include <vector>

namespace design_test {

// The part's record through the saver's own sinks: counted, then written in pieces; empty when the two differ or
// the write fails.
inline std::vector<BYTE> PartImage(const CDesignPart& part, bool isStar, int visibleSide) {
    design_stream::CSizeSink size;
    part.PutStream(size, isStar, visibleSide);
    std::vector<BYTE> bytes;
    design_stream::CChunkSink out(static_cast<uint32_t>(std::max<uint64_t>(size.Size(), 1)),
                                  [&bytes](const BYTE* data, size_t n) {
                                      bytes.insert(bytes.end(), data, data + n);
                                      return true;
                                  });
    if (!part.PutStream(out, isStar, visibleSide) || !out.Finish() || bytes.size() != size.Size())
        bytes.clear();
    return bytes;
}

inline std::vector<std::vector<BYTE>> SavedParts(const CPattern& design) {
    std::vector<std::vector<BYTE>> parts;
    for (const CDesignPart& part : design.m_parts)
        parts.push_back(PartImage(part, false, 0));
    return parts;
}

} // namespace design_test
