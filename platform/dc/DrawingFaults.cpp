#include "platform/dc/DrawingFaults.h"

#include <algorithm>

namespace platform {

namespace {

std::string RectOf(const CRect& r) {
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at (" + std::to_string(r.left) + "," +
           std::to_string(r.top) + ")";
}

bool Overlap(const CRect& a, const CRect& b, int least) {
    CRect both;
    return both.IntersectRect(a, b) && both.Width() >= least && both.Height() >= least;
}

// The first 60 bytes of a long text, not ending inside a letter.
std::string Quoted(const std::string& text) {
    size_t n = std::min<size_t>(text.size(), 60);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return "\"" + text.substr(0, n) + "\"";
}

const char* PictureKindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Icon:
        return "icon";
    case ResourceKind::Bitmap:
        return "bitmap";
    case ResourceKind::Cursor:
        return "cursor";
    default:
        return "picture";
    }
}

} // namespace

std::string CutTextFault(const CutText& cut) {
    if (cut.picture)
        return "a " + cut.utf8 + " is drawn past its room: at " + RectOf(cut.ink) + ", its room " + RectOf(cut.room);
    return "the text \"" + cut.utf8 + "\" is drawn cut: its ink " + RectOf(cut.ink) + ", its room " + RectOf(cut.room);
}

std::string MissingPictureFault(ResourceKind kind, UINT id) {
    return std::string(PictureKindName(kind)) + " " + std::to_string(id) +
           " is not in the resources (the window shows it blank)";
}

std::vector<std::string> CDrawnMarks::Add(const DrawnMark& mark) {
    using Kind = DrawnMark::Kind;
    std::vector<std::string> faults;
    std::vector<DrawnMark>& drawn = m_surfaces[mark.surface];
    // Smoothed letters and accents may touch a neighbour by a pixel or two.
    constexpr int kLeast = 3;
    if (mark.kind == Kind::Text) {
        // Right-aligned or centred texts wider than their cell start left of it: their first letters are lost.
        if (!mark.cell.IsRectEmpty() && mark.ink.left < mark.cell.left - 1 && mark.ink.right > mark.cell.left)
            faults.push_back("the text " + Quoted(mark.utf8) + " starts left of its cell: its ink " + RectOf(mark.ink) +
                             ", its cell " + RectOf(mark.cell));
        for (const DrawnMark& before : drawn) {
            if (before.kind == Kind::Text && before.utf8 != mark.utf8 && Overlap(before.shown, mark.shown, kLeast))
                faults.push_back("the texts " + Quoted(before.utf8) + " " + RectOf(before.shown) + " and " +
                                 Quoted(mark.utf8) + " " + RectOf(mark.shown) + " are drawn over each other");
            else if (before.kind == Kind::Picture && Overlap(before.shown, mark.shown, kLeast))
                faults.push_back("the text " + Quoted(mark.utf8) + " " + RectOf(mark.shown) +
                                 " is drawn over a picture " + RectOf(before.shown));
        }
        drawn.push_back(mark);
        return faults;
    }
    // A picture or a fill over texts drawn before it: a fill over the whole text paints it out (a row drawn anew),
    // over a part it hides letters; a picture hides what it covers.
    if (mark.kind == Kind::Fill)
        drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                                   [&](const DrawnMark& before) {
                                       CRect both;
                                       both.IntersectRect(mark.shown, before.shown);
                                       return both == before.shown;
                                   }),
                    drawn.end());
    for (const DrawnMark& before : drawn)
        if (before.kind == Kind::Text && Overlap(before.shown, mark.shown, kLeast))
            faults.push_back("the text " + Quoted(before.utf8) + " " + RectOf(before.shown) + " lies under a " +
                             (mark.kind == Kind::Picture ? "picture " : "filled box ") + RectOf(mark.shown) +
                             " drawn after it");
    if (mark.kind == Kind::Picture)
        drawn.push_back(mark);
    return faults;
}

} // namespace platform
