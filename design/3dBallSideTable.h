#pragma once
// The user's default edge fill codes of a new 3D ball: three edges of each of the 20 faces, face by face,
// kept as one binary settings value of 60 int32 codes.

#include <functional>
#include <vector>

class CPattern;

class C3dBallSideTable {
public:
    static constexpr int kFaces = 20;
    static constexpr int kEdges = 3;
    static constexpr int kCodes = kFaces * kEdges;
    // The fill code that no fill matches; stored as 0.
    static constexpr int kNoFill = 5;

    // Face 0 to 19, edge 0 to 2 within a face.
    static const std::vector<int>& GetBuiltInCodes();

    // The current code of every edge, read through edgeFill(face, edge), in stored order.
    static void CollectCodes(const std::function<int(int, int)>& edgeFill, std::vector<int>& codes);
    // Hands every code to applyFill(face, edge, code) in stored order; codes past the list are not applied.
    static void ApplyCodes(const std::vector<int>& codes, const std::function<void(int, int, int)>& applyFill);

    // The stored codes; when the value is missing, not exactly 240 bytes or unreadable, the built-in codes and
    // false.
    static bool LoadCodes(std::vector<int>& codes);
    // Writes the 60 codes as the settings value; true when it was set.
    static bool SaveCodes(const std::vector<int>& codes);

    // The ball the table works on; not owned. Without one the operations below do nothing.
    void SetPattern(CPattern* design) { m_pattern = design; }
    // The ball's current code of every edge, 0 where no code fits.
    void Collect(std::vector<int>& codes) const;
    void Apply(const std::vector<int>& codes);
    // Applies the stored codes, or the built-in ones when none are stored; true only for stored codes.
    bool LoadAndApply();
    // Stores the ball's current codes as the default of new balls.
    bool Save() const;

private:
    CPattern* m_pattern = nullptr;
};
