#pragma once
// A design's parts as the saver writes them: bead records, positions, palette and symbol set, part by part. Two
// designs whose parts give the same bytes are the same to a reader of the file.

#include "design/Pattern.h"
#include "foundation/MemoryStream.h"

#include <vector>

namespace design_test {

inline std::vector<std::vector<BYTE>> SavedParts(const CPattern& design) {
    std::vector<std::vector<BYTE>> parts;
    for (const CDesignPart& part : design.m_parts) {
        std::vector<BYTE> bytes(part.GetStreamSize());
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (!part.WriteStream(stream, false, 0))
            bytes.clear();
        parts.push_back(std::move(bytes));
    }
    return parts;
}

} // namespace design_test
