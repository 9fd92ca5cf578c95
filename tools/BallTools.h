#pragma once
// The rules of the 3D ball creation dialog and of the ball's triangle sides page, without their windows.

#include "design/3dBallGaps.h"
#include "design/Pattern.h"

#include <array>
#include <vector>

// Builds balls from a private copy of the triangle, so every "Создать" starts from the same triangle. The gaps
// are held in thousandths of an inch, as the edits show them.
class C3dBallCreation {
public:
    explicit C3dBallCreation(const CPattern& triangle);

    // The computed defaults of the triangle, into the shown gaps only.
    void SetDefaults();
    // A ball of the shown gaps into the target; the gaps are kept as the latest of this triangle size.
    bool Build(CPattern& target) const;

    double m_edgeGap = 0; // thousandths of an inch
    double m_middleGap = 0;
    double m_columnGap = 0;

private:
    void Show(const C3dBallGaps& gaps);

    const CPattern m_triangle;
};

// The sides page of a ball: one triangle chosen, three side combos showing its edges' fill types.
class C3dBallSides {
public:
    static constexpr int kTriangles = 20;
    static constexpr int kNoMatch = 5;

    explicit C3dBallSides(CPattern& ball) : m_ball(ball) {}

    void SelectTriangle(int triangle) { m_triangle = triangle; }
    int GetTriangle() const { return m_triangle; }
    // Each side combo shows its edge's fill type; an edge matching none keeps the combo's selection.
    void UpdateSides(std::array<int, 3>& selections) const;
    // A side combo's choice: only that edge of the chosen triangle changes; the indices changed are appended.
    void ChangeSide(int side, int fill, std::vector<int>& changed);
    // A right click on a bead chooses its triangle: bead / (beads / 20), both unsigned; nothing for a design of
    // fewer than 20 beads.
    bool SelectFromBead(int bead);
    // The 60 fill types of the ball (no match as 0) become the defaults of new balls.
    bool StoreForNewBalls() const;
    // While the page is active the view labels the triangles.
    void Activate() { m_ball.m_storedFlags[1] = 1; }
    void Deactivate() { m_ball.m_storedFlags[1] = 0; }
    bool IsActive() const { return m_ball.m_storedFlags[1] != 0; }

private:
    CPattern& m_ball;
    int m_triangle = 0;
};
