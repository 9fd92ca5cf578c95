#!/usr/bin/env bash
# The only-tests-reach check reports a function the linked program drops, at its place, whatever else bears its
# name: an overload or a namesake the program calls, a member defined in its class, a file-local function, the
# members of a class the program never makes; a kept line that is stale or has no reason fails it too. It stays
# silent on a function the program calls, takes the address of, keeps in a table or calls through its base, and
# on what the compiler makes. The fixture is compiled and linked as the reach build does it (top CMakeLists.txt).
#   check-only-tests-reach_test.sh
scripts=$(cd "$(dirname "$0")/.." && pwd)
. "$scripts/tests/expect-check.sh"
for tool in llvm-dwarfdump ninja ld.lld; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed"
        exit 1
    fi
done

make_tree() {
    rm -rf "$root/tree" "$root/reach"
    mkdir -p "$root/tree/lib/tests" "$root/tree/app/ui" "$root/tree/journeys" "$root/reach"
    echo 'set(STITCHORA_FOLDERS lib app)' >"$root/tree/CMakeLists.txt"
    cat >"$root/tree/lib/Shape.h" <<'CPP'
#pragma once
class CShape {
public:
    explicit CShape(int sides);
    virtual ~CShape();
    virtual int Area() const = 0;
    bool operator==(const CShape& other) const;
    int Sides() const { return m_sides; }
    int Perimeter() const;
    int Perimeter(int side) const;
private:
    int m_sides;
};
class CSquare : public CShape {
public:
    CSquare() : CShape(4) {}
    int Area() const override;
};
class CRound : public CShape {
public:
    CRound() : CShape(0) {}
    int Area() const override;
};
int Twice(int x);
[[gnu::always_inline]] inline int Half(int x) { return x / 2; }
constexpr int Third(int x) { return x / 3; }
CPP
    cat >"$root/tree/lib/Shape.cpp" <<'CPP'
#include "lib/Shape.h"
CShape::CShape(int sides) : m_sides(sides) {}
CShape::~CShape() = default;
bool CShape::operator==(const CShape& other) const { return m_sides == other.m_sides; }
int CShape::Perimeter() const { return Twice(m_sides); }
int CShape::Perimeter(int side) const { return Half(side) * m_sides; }
static_assert(Third(9) == 3);
int CSquare::Area() const { return 4; }
int CRound::Area() const { return 3; }
int Twice(int x) { return 2 * x; }
CPP
    cat >"$root/tree/app/ui/Frame.cpp" <<'CPP'
#include "lib/Shape.h"
using Handler = int (*)(const CShape&);
static int OnPaint(const CShape& shape) { return shape.Sides(); }
static const Handler kTable[] = {OnPaint};
static int Measure(const CShape& shape) { return shape.Area() + kTable[0](shape); }
int (CShape::*kPerimeter)() const = &CShape::Perimeter;
int main() {
    CSquare s, t;
    return Measure(s) + (s == t) + s.Perimeter(2) + (s.*kPerimeter)();
}
CPP
    cat >"$root/tree/lib/tests/Shape_test.cpp" <<'CPP'
TEST(Shape, Twice) { EXPECT_EQ(4, Twice(2)); }
TEST(Shape, Round) { EXPECT_EQ(3, CRound().Area()); }
CPP
    # The reach build's flags and link, as the top CMakeLists.txt sets them for STITCHORA_REACH.
    cat >"$root/reach/build.ninja" <<NINJA
rule cxx
  command = c++ -std=c++20 -O0 -g1 -ffunction-sections -fkeep-inline-functions -fkeep-static-functions -I$root/tree -c \$in -o \$out
rule ar
  command = rm -f \$out && ar rcs \$out \$in
rule link
  command = c++ -fuse-ld=lld -Wl,--gc-sections -o \$out \$in
build lib/Shape.o: cxx $root/tree/lib/Shape.cpp
build lib/liblib.a: ar lib/Shape.o
build app/Frame.o: cxx $root/tree/app/ui/Frame.cpp
build bin/App: link app/Frame.o lib/liblib.a
build reach_programs: phony bin/App
NINJA
    echo 'CRound::Area     tests draw it alone' >"$root/kept"
    echo 'CRound::CRound   tests draw it alone' >>"$root/kept"
}
expect() { # expect <pass|fail> <what> [<text the output must hold>]
    if ! ninja -C "$root/reach" reach_programs >"$root/build.log" 2>&1; then
        echo "FAIL: $2: the fixture does not build"; cat "$root/build.log"; failures=$((failures + 1))
        return
    fi
    expect_check "$scripts/check-only-tests-reach.sh" "$root/tree" "$1" "$2" "${3:-}" "$root/reach" "$root/kept"
}

make_tree
expect pass "calls, an address, a table, a call through the base, operators, constructors, always inlined, constexpr"

sed -i 's/return Twice(m_sides)/return 2 * m_sides/' "$root/tree/lib/Shape.cpp"
expect fail "a function only a test calls" "lib/Shape.cpp:10: Twice(int): the programs never reach it; tests call it"
echo 'Twice     the benches measure it alone' >>"$root/kept"
expect pass "a kept function only a test calls"
echo 'Twice' >>"$root/kept"
expect fail "a kept function without a reason" "Twice: kept without a reason"
sed -i '$d' "$root/kept"
sed -i '$d' "$root/kept"
printf '== the benches measure them alone\nTwice\n' >>"$root/kept"
expect pass "a kept function under a group's reason"
printf '\nTwice\n' >>"$root/kept"
expect fail "a name after the group's blank line" "Twice: kept without a reason"

make_tree
echo 'Twice     the benches measure it alone' >>"$root/kept"
expect fail "a kept function the program reaches" "Twice: kept, but the programs reach it or it is gone"

make_tree
sed -i 's/ + s.Perimeter(2)//' "$root/tree/app/ui/Frame.cpp"
expect fail "an overload whose namesake the program calls" "lib/Shape.cpp:6: CShape::Perimeter(int) const: the programs never reach it"

make_tree
sed -i 's/kTable\[0\](shape)/0/' "$root/tree/app/ui/Frame.cpp"
expect fail "a file-local function left in a table nothing reads" "app/ui/Frame.cpp:3: OnPaint(CShape const&): the programs never reach it"

make_tree
sed -i 's/ + kTable\[0\](shape)//' "$root/tree/app/ui/Frame.cpp"
sed -i 's/static int OnPaint(const CShape& shape) { return shape.Sides(); }/static int OnPaint(const CShape\&) { return 0; }/' \
    "$root/tree/app/ui/Frame.cpp"
expect fail "a member defined in its class that nothing calls" "lib/Shape.h:8: CShape::Sides() const: the programs never reach it"

make_tree
cat >"$root/tree/lib/Count.cpp" <<'CPP'
static int Helper() { return 1; }
int Count() { return Helper(); }
CPP
echo 'static int Helper() { return 2; }' >>"$root/tree/lib/Shape.cpp"
sed -i 's|^build lib/liblib.a: ar lib/Shape.o|build lib/Count.o: cxx $tree/lib/Count.cpp\nbuild lib/liblib.a: ar lib/Shape.o lib/Count.o|' \
    "$root/reach/build.ninja"
sed -i "s|\$tree|$root/tree|" "$root/reach/build.ninja"
sed -i 's/^int main() {/int Count();\nint main() {\n    Count();/' "$root/tree/app/ui/Frame.cpp"
expect fail "a file-local function whose namesake in another file the program keeps" \
    "lib/Shape.cpp:11: Helper(): the programs never reach it"

make_tree
: >"$root/kept"
expect fail "the members of a class the program never makes, though its base is made" \
    "lib/Shape.cpp:9: CRound::Area() const: the programs never reach it; tests call it"

if [ $failures -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
