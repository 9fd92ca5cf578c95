/*
 * Moves the edge fill codes of a 3D ball between a pattern, a flat list and a settings value. The
 * list runs face by face with three edges each, so the code of an edge sits at face * 3 + edge.
 * Saving collects the codes from the pattern and writes them; loading reads them, or takes the
 * built-in table, and applies them to the pattern.
 */
#include "design/3dBallSideTable.h"

#include "design/Pattern.h"
#include "foundation/RecordBlob.h"

#include <algorithm>

namespace {
constexpr char kValueName[] = "SerializationSideID EN_FILL_TYPE_ID 06 Feb 2021";
constexpr uint32_t kValueSize = C3dBallSideTable::kCodes * 4;
} // namespace

const std::vector<int>& C3dBallSideTable::GetBuiltInCodes() {
    static const std::vector<int> codes = [] {
        // One row per group of five faces: edge 0, edge 1, edge 2.
        const int rows[4][kEdges] = {{3, 3, 2}, {4, 1, 4}, {2, 3, 2}, {1, 1, 4}};
        std::vector<int> all;
        // Five faces in a row share a table row through face / 5: face 7 takes row 1, so 4, 1, 4
        // land at positions 21 to 23.
        for (int face = 0; face < kFaces; ++face)
            all.insert(all.end(), rows[face / 5], rows[face / 5] + kEdges);
        return all;
    }();
    return codes;
}

void C3dBallSideTable::CollectCodes(const std::function<int(int, int)>& edgeFill, std::vector<int>& codes) {
    codes.clear();
    for (int face = 0; face < kFaces; ++face) {
        for (int edge = 0; edge < kEdges; ++edge) {
            const int code = edgeFill(face, edge);
            // An edge without a matching fill is stored as 0, so its 5 never reaches the list.
            codes.push_back(code == kNoFill ? 0 : code);
        }
    }
}

void C3dBallSideTable::ApplyCodes(const std::vector<int>& codes, const std::function<void(int, int, int)>& applyFill) {
    const size_t count = std::min(codes.size(), static_cast<size_t>(kCodes));
    // The position is split back into face and edge: 7 becomes face 2, edge 1. A list shorter than
    // 60 leaves the remaining edges untouched.
    for (size_t i = 0; i < count; ++i)
        applyFill(static_cast<int>(i) / kEdges, static_cast<int>(i) % kEdges, codes[i]);
}

bool C3dBallSideTable::LoadCodes(std::vector<int>& codes) {
    auto read = [&codes](CMemoryStream& stream) {
        // The exact size is tested first, which is why the reads below need no check of their own.
        if (stream.GetRemaining() != kValueSize)
            return false;
        codes.assign(kCodes, 0);
        for (int& code : codes)
            stream.ReadDword(code);
        return true;
    };
    return LoadRecordBlob(kValueName, EBlobForm::Plain, read, [&codes] { codes = GetBuiltInCodes(); });
}

bool C3dBallSideTable::SaveCodes(const std::vector<int>& codes) {
    auto write = [&codes](CMemoryStream& stream) {
        for (size_t i = 0; i < codes.size() && i < static_cast<size_t>(kCodes); ++i)
            stream.WriteDword(static_cast<int32_t>(codes[i]));
        return true;
    };
    return SaveRecordBlob(kValueName, EBlobForm::Plain, kValueSize, write);
}

void C3dBallSideTable::Collect(std::vector<int>& codes) const {
    codes.clear();
    if (m_pattern == nullptr)
        return;
    CollectCodes([this](int face, int edge) { return m_pattern->Get3dBallEdgeFill(face, edge); }, codes);
}

void C3dBallSideTable::Apply(const std::vector<int>& codes) {
    if (m_pattern == nullptr)
        return;
    std::vector<int> changed;
    ApplyCodes(codes, [this, &changed](int face, int edge, int code) {
        m_pattern->Apply3dBallFaceFill(face, edge, code, changed);
    });
}

bool C3dBallSideTable::LoadAndApply() {
    std::vector<int> codes;
    // The list is filled in either case, from the settings or from the built-in table; the flag
    // only tells which.
    const bool stored = LoadCodes(codes);
    Apply(codes);
    return stored;
}

bool C3dBallSideTable::Save() const {
    std::vector<int> codes;
    Collect(codes);
    // Without a pattern the collected list is empty, and the null test keeps it from replacing the
    // stored value.
    return m_pattern != nullptr && SaveCodes(codes);
}
