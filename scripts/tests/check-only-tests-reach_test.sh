#!/usr/bin/env bash
# The only-tests-reach check reports a function that only a test or nothing calls, and a kept line that is stale
# or has no reason; it stays silent on a function the program calls, takes the address of, names in an event
# table or calls through its base, and on what the library calls unseen (an override, a constructor, an operator).
#   check-only-tests-reach_test.sh
scripts=$(cd "$(dirname "$0")/.." && pwd)
. "$scripts/tests/expect-check.sh"
if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
    echo "Universal Ctags is not installed"
    exit 1
fi

make_tree() {
    rm -rf "$root/tree"
    mkdir -p "$root/tree/lib/tests" "$root/tree/app/ui" "$root/tree/journeys"
    echo 'set(STITCHORA_FOLDERS lib app)' >"$root/tree/CMakeLists.txt"
    cat >"$root/tree/lib/Shape.h" <<'CPP'
#pragma once
class CShape : public wxWindow {
public:
    CShape(int sides);
    ~CShape();
    virtual int Area() const = 0;
    bool operator==(const CShape& other) const;
    void OnPaint(wxPaintEvent& event);
    int Sides() const { return m_sides; }
    bool AcceptsFocus() const override { return false; }
    int Perimeter() const;
private:
    int m_sides;
};
class CSquare : public CShape {
public:
    int Area() const override;
};
int Twice(int x);
CPP
    cat >"$root/tree/lib/Shape.cpp" <<'CPP'
#include "lib/Shape.h"
CShape::CShape(int sides) : m_sides(sides) {}
CShape::~CShape() {}
bool CShape::operator==(const CShape& other) const { return m_sides == other.m_sides; }
void CShape::OnPaint(wxPaintEvent&) {}
int CShape::Perimeter() const { return Twice(m_sides); }
int CSquare::Area() const { return 4; }
int Twice(int x) { return 2 * x; }
CPP
    cat >"$root/tree/app/ui/Frame.cpp" <<'CPP'
#include "lib/Shape.h"
wxBEGIN_EVENT_TABLE(CShape, wxWindow)
    EVT_PAINT(CShape::OnPaint)
wxEND_EVENT_TABLE()
static int Measure(const CShape& shape) { return shape.Area() + shape.Sides(); }
int (CShape::*kPerimeter)() const = &CShape::Perimeter;
int main() { CSquare s; return Measure(s); }
CPP
    cat >"$root/tree/lib/tests/Shape_test.cpp" <<'CPP'
TEST(Shape, Twice) { EXPECT_EQ(4, Twice(2)); }
CPP
    : >"$root/kept"
}
expect() { # expect <pass|fail> <what> [<text the output must hold>]
    expect_check "$scripts/check-only-tests-reach.sh" "$root/tree" "$1" "$2" "${3:-}" "$root/kept"
}

make_tree
expect pass "calls, an address, an event table, a call through the base, an override, operators and constructors"

sed -i 's/return Twice(m_sides)/return 2 * m_sides/' "$root/tree/lib/Shape.cpp"
expect fail "a function only a test calls" "lib/Shape.cpp:8: Twice: only tests call it"
echo 'Twice     the benches measure it alone' >"$root/kept"
expect pass "a kept function only a test calls"
echo 'Twice' >"$root/kept"
expect fail "a kept function without a reason" "Twice: kept without a reason"

make_tree
echo 'Twice     the benches measure it alone' >"$root/kept"
expect fail "a kept function the program calls" "Twice: kept, but the programs call it or it is gone"

make_tree
sed -i 's/&CShape::Perimeter/nullptr; \/\/ CShape::Perimeter()/' "$root/tree/app/ui/Frame.cpp"
cp "$root/tree/app/ui/Frame.cpp" "$root/tree/journeys/Frame_test.cpp"
echo 'const char* kName = "Perimeter";' >>"$root/tree/journeys/Frame_test.cpp"
expect fail "a function named only in a comment and a journey" "CShape::Perimeter: only tests call it"

make_tree
sed -i 's/shape.Sides()/0/' "$root/tree/app/ui/Frame.cpp"
expect fail "a member defined in its class that nothing calls" "lib/Shape.h:9: CShape::Sides: nothing calls it"

if [ $failures -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
