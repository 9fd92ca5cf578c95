#include "programs/content/ContentDesigns.h"

#include "design/BellTemplate.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PictureResolution.h"
#include "foundation/ProgramNames.h"
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "palette/ColorUsageStats.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "programs/content/ContentPalettes.h"
#include "tools/BellTemplateDesign.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"
#include "view/CellPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace content_designs {

constexpr double kPi = 3.14159265358979323846;
// Delica 11/0 seen from the side in a peyote row: 1.3 mm along the hole, 1.6 mm across (inches).
constexpr double kDelicaLength = 1.3 / 25.4;
constexpr double kDelicaDiameter = 1.6 / 25.4;
constexpr int kHorizontalCylinder = 9;
// Round pieces whose rings turn their beads every way read better as balls.
constexpr int kBall = 0;

// Where a bead lies: u, v across the design's width and down its height (0..1); x, y from the centre of the
// beads, y down, in units of the farthest bead's distance; r and the angle a (radians, 0 to the right,
// clockwise on screen) of that point.
struct Spot {
    double u = 0, v = 0, x = 0, y = 0, r = 0, a = 0;
};

using Picture = std::function<COLORREF(const Spot&)>;

double Clamp01(double t) {
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

COLORREF Mix(COLORREF a, COLORREF b, double t) {
    t = Clamp01(t);
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len = dx * dx + dy * dy;
    const double t = len > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The distance of the point to the arc of the circle (cx, cy, radius) from angle a0 to a1 (radians, a0 < a1).
double ArcDistance(double px, double py, double cx, double cy, double radius, double a0, double a1) {
    double a = std::atan2(py - cy, px - cx);
    while (a < a0)
        a += 2 * kPi;
    if (a <= a1)
        return std::abs(std::hypot(px - cx, py - cy) - radius);
    const auto end = [&](double t) { return std::hypot(px - (cx + radius * std::cos(t)), py - (cy + radius * std::sin(t))); };
    return std::min(end(a0), end(a1));
}

// A six-armed ice crystal of the given size around (cx, cy) in the coordinates of the point: arms with two
// side branches each, `width` thick.
bool InSnowflake(double x, double y, double cx, double cy, double size, double width, double turn = 0) {
    for (int k = 0; k < 6; ++k) {
        const double a = turn + k * kPi / 3;
        const double ex = cx + size * std::cos(a), ey = cy + size * std::sin(a);
        if (SegmentDistance(x, y, cx, cy, ex, ey) <= width)
            return true;
        for (const double at : {0.45, 0.72}) {
            const double bx = cx + at * size * std::cos(a), by = cy + at * size * std::sin(a);
            const double branch = size * (at < 0.5 ? 0.32 : 0.22);
            for (const double side : {-kPi / 3, kPi / 3}) {
                if (SegmentDistance(x, y, bx, by, bx + branch * std::cos(a + side), by + branch * std::sin(a + side)) <=
                    width)
                    return true;
            }
        }
    }
    return std::hypot(x - cx, y - cy) <= width * 1.6;
}

// The distance of a point from the centre of a regular n-gon, 1 on its edges: the polygon's own rings.
double PolygonRadius(const Spot& s, int n, double vertexAngle) {
    const double side = kPi / n;
    double best = 0;
    for (int k = 0; k < n; ++k) {
        const double normal = vertexAngle + side + 2 * side * k;
        best = std::max(best, s.r * std::cos(s.a - normal));
    }
    return best / std::cos(side);
}

// The design's beads as spots, by part 0's bead records and its physical size.
std::vector<Spot> SpotsOf(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    std::vector<Spot> spots(static_cast<size_t>(part.GetBeadCount()));
    double cx = 0, cy = 0;
    for (int i = 0; i < part.GetBeadCount(); ++i) {
        const CBeadCell& bead = part.GetBead(i);
        spots[i].u = bead.m_x;
        spots[i].v = bead.m_y;
        spots[i].x = bead.m_x * width;
        spots[i].y = bead.m_y * height;
        cx += spots[i].x;
        cy += spots[i].y;
    }
    if (spots.empty())
        return spots;
    cx /= static_cast<double>(spots.size());
    cy /= static_cast<double>(spots.size());
    double reach = 0;
    for (Spot& s : spots)
        reach = std::max(reach, std::hypot(s.x - cx, s.y - cy));
    for (Spot& s : spots) {
        s.x = reach > 0 ? (s.x - cx) / reach : 0;
        s.y = reach > 0 ? (s.y - cy) / reach : 0;
        s.r = std::hypot(s.x, s.y);
        s.a = std::atan2(s.y, s.x);
    }
    return spots;
}

// The angle of the bead farthest from the centre: a corner of a polygon or the tip of a ray.
double CornerAngle(const std::vector<Spot>& spots) {
    const auto far = std::max_element(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.r < b.r; });
    return far == spots.end() ? 0 : far->a;
}

// Paints every bead of part 0 with the palette colour nearest to what the picture gives at its place, one
// colour at a time through the view's bead painter, as the pencil does.
bool PaintPicture(CPattern& design, const std::vector<Spot>& spots, const Picture& picture, int effect) {
    const CColorSet& palette = design.GetPart(0).m_palette;
    std::map<COLORREF, int> nearest;
    std::map<int, std::vector<CIntPair>> byColour;
    for (size_t i = 0; i < spots.size(); ++i) {
        const COLORREF wanted = picture(spots[i]);
        auto found = nearest.find(wanted);
        if (found == nearest.end()) {
            int distance = 0;
            const int index = palette.FindNearestColor(GetRValue(wanted), GetGValue(wanted), GetBValue(wanted), distance);
            if (index < 0)
                return false;
            found = nearest.emplace(wanted, index).first;
        }
        byColour[found->second].push_back(CIntPair(0, static_cast<int>(i)));
    }
    CUndoEntries entries;
    for (const auto& [index, beads] : byColour) {
        CCellPainter painter(design, palette, effect, index, entries);
        bool onlyColour = true;
        painter.Apply(beads, onlyColour);
    }
    CColorUsageStats stats(design);
    design.GetPart(0).m_palette.CountDesignUsage(stats);
    design.GetPart(0).m_palette.AssignSymbolsByUsage(design, 0);
    return true;
}

CWizardData DelicaRecord(const CString& name) {
    CWizardData record;
    record.m_projectType = 0;
    record.m_designParams.m_kind = 1;
    record.m_designParams.m_beadWidth = kDelicaLength;
    record.m_designParams.m_beadHeight = kDelicaDiameter;
    record.m_designParams.m_withoutOriginal = 1;
    record.m_beadShape = static_cast<BYTE>(kHorizontalCylinder + 1);
    record.m_designName = name;
    record.m_fillMode = 1;
    return record;
}

int FirstColour(const CColorSet& palette, COLORREF colour) {
    int distance = 0;
    return palette.FindNearestColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), distance);
}

// A flat peyote design of columns x rows beads.
bool MakePeyote(CPattern& design, const CColorSet& palette, const CString& name, int columns, int rows) {
    const CWizardData record = DelicaRecord(name);
    CColorSet copy(palette);
    const int index = FirstColour(copy, RGB(255, 255, 255));
    const CPaletteColor* fill = copy.GetColor(index);
    return fill != nullptr && BuildClassicDesign(design, record, copy, fill->GetColorRef(), index, columns, rows * 2);
}

// A round design of the wizard's geometric page: kind, rows and hole as typed there.
bool MakeRound(CPattern& design, const CColorSet& palette, const CString& name, int kind, int rows, int hole) {
    CWizardData record = DelicaRecord(name);
    record.m_projectType = 1;
    CGeometricFields fields;
    fields.m_itemSelected = true;
    fields.m_itemKind = kind;
    fields.m_rows = FormatString("%d", rows);
    fields.m_hole = FormatString("%d", hole);
    fields.m_beadHeight = kDelicaDiameter;
    fields.m_beadWidth = GetGeometricBeadWidth(kind, kDelicaDiameter);
    fields.m_colorSelected = true;
    fields.m_colorIndex = FirstColour(palette, RGB(255, 255, 255));
    fields.m_color = palette.GetColor(fields.m_colorIndex)->GetColorRef();
    fields.m_shapeCode = kHorizontalCylinder;
    fields.m_name = name;
    bool limited = false;
    if (!ValidateGeometricParameters(fields, record, limited).m_ok)
        return false;
    return BuildGeometricDesign(design, record, palette, fields.m_color, fields.m_colorIndex, 2);
}

// Bell template shapes: the top of each column rounded into a petal, the rim below the gap pointed.
void ShapeBellEdges(CBellTemplate& bell) {
    bell.ResetEdgeTables();
    const int width = bell.m_columns;
    const int bottomStart = bell.m_topRows + bell.m_middleRows;
    for (int x = 0; x < width; ++x) {
        const double across = (x + 0.5) / width;
        const int dip = static_cast<int>(std::lround(bell.m_topRows / 3.0 * (1 - std::sin(kPi * across))));
        if (dip > 0)
            bell.m_topEdge[x] = dip;
        const int cut = static_cast<int>(std::lround((bell.m_bottomRows - 1) * std::abs(2 * across - 1)));
        if (cut > 0)
            bell.m_bottomEdge[x] = bottomStart + bell.m_bottomRows - cut;
    }
}

struct BellSize {
    int columns, top, gap, bottom;
    const char* comment;
};

constexpr BellSize kBells[] = {
    {18, 24, 2, 6, "Колокольчик 18 x 24"},
    {23, 31, 2, 8, "Колокольчик 23 x 31"},
};

bool MakeBellTemplate(const CColorSet& palette, const BellSize& size, const CString& name, CBellTemplate& bell,
                      CColorSet& samplePalette, CPattern& design) {
    CWizardData record = DelicaRecord(name);
    record.m_designParams.m_beadWidth = kDelicaDiameter;
    record.m_fillColorIndex = FirstColour(palette, RGB(255, 255, 255));
    record.m_fillColor = palette.GetColor(record.m_fillColorIndex)->GetColorRef();
    record.m_geometricColor = record.m_fillColor;
    CBellTemplateFields fields;
    fields.m_width = static_cast<uint32_t>(size.columns);
    fields.m_top = static_cast<uint32_t>(size.top);
    fields.m_gap = static_cast<uint32_t>(size.gap);
    fields.m_bottom = static_cast<uint32_t>(size.bottom);
    fields.m_comment = platform::Utf8ToCp1251(size.comment);
    UINT message = 0, control = 0;
    if (!ReadTemplateFields(fields, bell, message, control))
        return false;
    if (MakeBellTemplateDesign(bell, record, palette, samplePalette, true, design) != EBellTemplateBuild::Built)
        return false;
    ShapeBellEdges(bell);
    ApplyBellTemplateEdges(design, bell);
    design.m_bellTemplate = bell;
    design.m_bellTemplate.m_palette = nullptr;
    return true;
}

// The pictures of the samples. Colours are wishes; each bead gets the nearest Delica.

COLORREF TrianglePicture(const Spot& s, double corner) {
    const double ring = PolygonRadius(s, 3, corner);
    static const COLORREF bands[] = {RGB(250, 200, 40), RGB(200, 40, 40),  RGB(250, 250, 245), RGB(30, 60, 140),
                                     RGB(60, 170, 190), RGB(250, 250, 245), RGB(120, 30, 90),  RGB(30, 30, 35)};
    const int band = std::min(7, static_cast<int>(ring * 7.5));
    // Small teeth along each band's outer edge.
    const double edge = ring * 7.5 - band;
    if (band > 0 && band < 7 && edge > 0.7 && std::fmod(std::abs(s.a) * 18 / kPi, 2.0) < 1.0)
        return bands[band + 1];
    return bands[band];
}

COLORREF SnowflakesPicture(const Spot& s, double aspect) {
    // u across, v down; flakes in the design's own proportions.
    const double x = s.u * aspect, y = s.v;
    struct Flake {
        double x, y, size, turn;
    };
    static const Flake flakes[] = {{0.30, 0.20, 0.15, 0.0}, {0.72, 0.35, 0.12, 0.3}, {0.28, 0.62, 0.11, 0.5},
                                   {0.68, 0.80, 0.14, 0.1}, {0.55, 0.10, 0.06, 0.2}, {0.10, 0.90, 0.07, 0.4},
                                   {0.88, 0.58, 0.06, 0.0}, {0.12, 0.40, 0.05, 0.2}};
    for (const Flake& f : flakes)
        if (InSnowflake(x, y, f.x * aspect, f.y, f.size, 0.018, f.turn))
            return f.size > 0.1 ? RGB(250, 252, 255) : RGB(190, 215, 240);
    return Mix(RGB(20, 40, 110), RGB(70, 120, 190), y);
}

COLORREF HeptagonPicture(const Spot& s, double corner) {
    const double ring = PolygonRadius(s, 7, corner);
    // A seven-pointed star inside the rings.
    const double sector = std::fmod(s.a - corner + 4 * kPi, 2 * kPi / 7) / (2 * kPi / 7);
    const double starEdge = 0.35 + 0.3 * std::abs(1 - 2 * sector);
    if (s.r < 0.12)
        return RGB(250, 210, 60);
    if (ring < 1 - starEdge)
        return ring < 0.4 ? RGB(170, 30, 60) : RGB(230, 90, 60);
    if (ring > 0.9)
        return RGB(40, 20, 60);
    return std::fmod(ring * 10, 2.0) < 1.0 ? RGB(50, 120, 80) : RGB(240, 230, 200);
}

COLORREF SnowQueenPicture(const Spot& s, double corner) {
    if (InSnowflake(s.x, s.y, 0, 0, 0.82, 0.06, corner))
        return s.r < 0.3 ? RGB(255, 255, 255) : RGB(200, 225, 245);
    if (s.r < 0.22)
        return RGB(120, 170, 220);
    const double ring = PolygonRadius(s, 6, corner);
    if (ring > 0.92)
        return RGB(180, 180, 200);
    return Mix(RGB(40, 70, 150), RGB(15, 25, 70), ring);
}

COLORREF OmPicture(const Spot& s, double aspect) {
    // The sign in a square in the middle of the design: q across, w down, 0..1; angles clockwise from the right.
    const double side = std::min(aspect, 1.0);
    const double q = (s.u * aspect - (aspect - side) / 2) / side, w = (s.v - (1 - side) / 2) / side;
    const double pen = 0.032, deg = kPi / 180;
    // The "3": an upper bowl from its upper left over the right to the middle, a lower bowl from the middle
    // round to its lower left.
    const bool three = ArcDistance(q, w, 0.32, 0.40, 0.10, -150 * deg, 90 * deg) <= pen ||
                       ArcDistance(q, w, 0.32, 0.63, 0.13, -90 * deg, 150 * deg) <= pen;
    // The tail from the middle out to the right, over and down.
    const bool tail = SegmentDistance(q, w, 0.40, 0.52, 0.50, 0.55) <= pen ||
                      ArcDistance(q, w, 0.63, 0.60, 0.13, -160 * deg, 110 * deg) <= pen;
    // The crescent and the dot above it.
    const bool crescent = ArcDistance(q, w, 0.62, 0.20, 0.11, 20 * deg, 160 * deg) <= pen;
    const bool dot = std::hypot(q - 0.62, w - 0.15) <= 0.04;
    if (three || tail || crescent || dot)
        return RGB(110, 20, 30);
    const double r = std::hypot(q - 0.5, w - 0.5);
    if (r < 0.5)
        return Mix(RGB(255, 220, 90), RGB(240, 130, 30), r * 2);
    return RGB(120, 40, 90);
}

COLORREF LadyPicture(const Spot& s, double aspect) {
    const double x = s.u * aspect, y = s.v, c = aspect / 2;
    const COLORREF skin = RGB(245, 205, 175), hair = RGB(110, 60, 30), hat = RGB(40, 60, 120);
    // The hat: a wide brim and a round crown with a red band and a flower.
    if (std::hypot(x - (c + 0.12), y - 0.31) < 0.035)
        return RGB(250, 240, 240);
    if (InEllipse(x, y, c, 0.30, 0.40, 0.055))
        return hat;
    if (y < 0.30 && InEllipse(x, y, c, 0.30, 0.19, 0.18))
        return y > 0.245 ? RGB(190, 30, 50) : hat;
    // The face with its eyes, cheeks and lips; hair beside it down to the shoulders.
    if (InEllipse(x, y, c, 0.50, 0.15, 0.19)) {
        if (InEllipse(x, y, c - 0.06, 0.46, 0.022, 0.014) || InEllipse(x, y, c + 0.06, 0.46, 0.022, 0.014))
            return RGB(40, 60, 90);
        if (InEllipse(x, y, c, 0.60, 0.045, 0.016))
            return RGB(200, 40, 60);
        if (InEllipse(x, y, c - 0.085, 0.55, 0.03, 0.02) || InEllipse(x, y, c + 0.085, 0.55, 0.03, 0.02))
            return RGB(245, 170, 160);
        if (y > 0.36 && y < 0.42 && std::abs(x - c) > 0.09)
            return hair;
        return skin;
    }
    // Hair round the top of the face and falling beside it to the shoulders.
    if (y > 0.33 && y < 0.60 && InEllipse(x, y, c, 0.50, 0.22, 0.22))
        return hair;
    if (y >= 0.60 && y < 0.80 && std::abs(x - c) > 0.10 && std::abs(x - c) < 0.21)
        return hair;
    // The neck, then the dress with its collar.
    if (y > 0.66 && y < 0.80 && std::abs(x - c) < 0.055)
        return skin;
    if (y > 0.76 && InEllipse(x, y, c, 1.05, 0.40, 0.30))
        return std::abs(x - c) < 0.10 && y < 0.84 ? RGB(250, 250, 245) : RGB(150, 40, 110);
    return Mix(RGB(250, 225, 230), RGB(235, 190, 210), y);
}

COLORREF BuddhaPicture(const Spot& s, double aspect) {
    const double x = s.u * aspect, y = s.v, c = aspect / 2;
    const COLORREF gold = RGB(235, 180, 50), shade = RGB(190, 120, 30), robe = RGB(230, 110, 30);
    // Lotus petals under the figure.
    if (y > 0.86 && y < 0.97) {
        const double petal = std::fmod(std::abs(x - c) / 0.09 + 0.5, 1.0);
        if (y - 0.86 > 0.11 * std::abs(2 * petal - 1) && std::abs(x - c) < 0.45)
            return RGB(230, 120, 150);
    }
    // Crossed legs, hands in the lap, body, shoulders.
    if (InEllipse(x, y, c, 0.82, 0.38, 0.08))
        return robe;
    if (InEllipse(x, y, c, 0.72, 0.12, 0.045))
        return gold;
    if (y > 0.42 && y < 0.80 && std::abs(x - c) < 0.13 + 0.18 * (y - 0.42) / 0.38)
        return std::abs(x - c - 0.05) < 0.02 ? shade : robe;
    if (InEllipse(x, y, c, 0.45, 0.20, 0.06))
        return robe;
    // The head with the top knot, the ears, closed eyes and the mark.
    if (std::hypot(x - c, y - 0.16) < 0.045)
        return RGB(40, 30, 60);
    if (InEllipse(x, y, c, 0.30, 0.11, 0.13)) {
        if (std::abs(y - 0.29) < 0.008 && std::abs(std::abs(x - c) - 0.045) < 0.025)
            return RGB(80, 40, 20);
        if (std::hypot(x - c, y - 0.25) < 0.012)
            return RGB(200, 30, 40);
        return gold;
    }
    if (InEllipse(x, y, c - 0.115, 0.31, 0.025, 0.06) || InEllipse(x, y, c + 0.115, 0.31, 0.025, 0.06))
        return shade;
    // The halo and the night behind.
    const double r = std::hypot(x - c, y - 0.32);
    if (r < 0.27 && r > 0.22)
        return RGB(250, 220, 120);
    if (r < 0.22)
        return RGB(120, 60, 120);
    return Mix(RGB(70, 20, 60), RGB(20, 10, 40), y);
}

COLORREF SunPicture(const Spot& s, double) {
    if (s.r < 0.10)
        return RGB(250, 230, 60);
    if (s.r < 0.35)
        return Mix(RGB(255, 235, 80), RGB(250, 170, 30), (s.r - 0.10) / 0.25);
    return Mix(RGB(245, 140, 30), RGB(200, 40, 30), (s.r - 0.35) / 0.65);
}

COLORREF BugPicture(const Spot& s, double aspect) {
    const double x = s.u * aspect, y = s.v, c = aspect / 2;
    const COLORREF black = RGB(25, 25, 30);
    // Antennae and legs.
    if (SegmentDistance(x, y, c - 0.05, 0.22, c - 0.15, 0.08) < 0.018 ||
        SegmentDistance(x, y, c + 0.05, 0.22, c + 0.15, 0.08) < 0.018)
        return black;
    for (const double ly : {0.42, 0.56, 0.70})
        if (SegmentDistance(x, y, c - 0.20, ly, c - 0.34, ly + 0.06) < 0.016 ||
            SegmentDistance(x, y, c + 0.20, ly, c + 0.34, ly + 0.06) < 0.016)
            return black;
    // The head with white eyes.
    if (InEllipse(x, y, c, 0.27, 0.12, 0.08)) {
        if (std::hypot(x - (c - 0.06), y - 0.25) < 0.025 || std::hypot(x - (c + 0.06), y - 0.25) < 0.025)
            return RGB(250, 250, 250);
        return black;
    }
    // The red wing cases with the line between them and seven spots.
    if (InEllipse(x, y, c, 0.57, 0.25, 0.30)) {
        if (std::abs(x - c) < 0.015)
            return black;
        static const double spots[][2] = {{-0.12, 0.42}, {0.12, 0.42}, {-0.15, 0.58}, {0.15, 0.58},
                                          {-0.09, 0.72}, {0.09, 0.72}, {0, 0.34}};
        for (const auto& spot : spots)
            if (std::hypot(x - (c + spot[0]), y - spot[1]) < 0.05)
                return black;
        return x < c - 0.1 && y < 0.5 ? RGB(240, 80, 70) : RGB(210, 30, 35);
    }
    // A leaf with its vein.
    if (InEllipse(x, y, c, 0.55, 0.48, 0.44))
        return std::abs(x - c - (y - 0.55) * 0.2) < 0.012 ? RGB(150, 200, 90) : RGB(60, 140, 60);
    return RGB(240, 245, 220);
}

COLORREF BellPicture(const Spot& s, double) {
    // Stripes round the bell with dots between them, by how far down the bead is.
    const int band = static_cast<int>(s.v * 12);
    static const COLORREF colours[] = {RGB(200, 30, 40), RGB(250, 250, 245), RGB(40, 120, 60), RGB(230, 180, 50)};
    if (band % 3 == 1 && std::fmod(s.u * 40, 2.0) < 1.0)
        return RGB(230, 180, 50);
    return colours[(band / 3 + band % 3) % 4];
}

COLORREF HoleStarPicture(const Spot& s, double corner) {
    const double sector = std::fmod(s.a - corner + 4 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
    const double middle = std::abs(2 * sector - 1); // 0 and 1 at the edges of a ray's sector
    if (s.r > 0.75)
        return RGB(250, 250, 250);
    if (s.r < 0.55)
        return RGB(130, 190, 240);
    if (middle > 0.85 || middle < 0.15)
        return RGB(230, 190, 60);
    return Mix(RGB(90, 40, 150), RGB(30, 60, 160), s.r);
}

struct Sample {
    const char* title;
    std::function<bool(CPattern&, const CColorSet&, const CString&)> make;
    std::function<COLORREF(const Spot&, double)> picture;
    bool round;
    int effect; // the bead shape painted
};

} // namespace content_designs

using namespace content_designs;

bool WriteBellTemplates(const CColorSet& palette, const CString& folder, CString& error) {
    if (!platform::CreateFolders(folder)) {
        error = "cannot create " + folder;
        return false;
    }
    for (const BellSize& size : kBells) {
        CBellTemplate bell;
        CColorSet samplePalette;
        CPattern design;
        const CString name = FormatString("%d_x_%d", size.columns, size.top);
        if (!MakeBellTemplate(palette, size, name, bell, samplePalette, design)) {
            error = "cannot make the bell template " + name;
            return false;
        }
        bell.m_palette = nullptr;
        const CString path = folder + "/" + name + ".belltpl";
        if (!bell.SaveFile(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

namespace content_designs {

// A star's square pictures at the resolution that keeps them within the largest picture side a new installation
// allows: the sample's PDF goes through with its first OK instead of sending the user to the squares' options.
void FitStarSquareResolution(CPattern& design) {
    CPattern piece;
    int rings = 0;
    CStarRecord& record = design.m_starRecord;
    const bool built = design.IsDoubleStar() ? design.MakeDoubleStarPiece(piece, record.m_orientation)
                                             : design.IsStar() && design.MakeStarSquare(piece, rings, 1.0, 1.0);
    if (built)
        record.m_resolution = FitImageScale(kDefaultMaxImageSize, piece.m_physicalWidth, piece.m_physicalHeight);
}

} // namespace content_designs

bool WriteSampleDesigns(const CColorSet& palette, const CString& folder, CString& error) {
    if (!platform::CreateFolders(folder)) {
        error = "cannot create " + folder;
        return false;
    }
    const auto peyote = [](int columns, int rows) {
        return [columns, rows](CPattern& d, const CColorSet& p, const CString& n) {
            return MakePeyote(d, p, n, columns, rows);
        };
    };
    const auto round = [](int kind, int rows, int hole) {
        return [kind, rows, hole](CPattern& d, const CColorSet& p, const CString& n) {
            return MakeRound(d, p, n, kind, rows, hole);
        };
    };
    const auto bell = [](CPattern& d, const CColorSet& p, const CString& n) {
        CBellTemplate shape;
        CColorSet samplePalette;
        return MakeBellTemplate(p, kBells[0], n, shape, samplePalette, d) && MakeBellFromTemplate(d, shape, p);
    };
    const std::vector<Sample> samples{
        {"Треугольник мозаики", round(KIND_PEYOTE_TRIANGLE, 16, 0), TrianglePicture, true, kBall},
        {"Снежинки", peyote(44, 56), SnowflakesPicture, false, kHorizontalCylinder},
        {"Семиугольник", round(25, 14, 0), HeptagonPicture, true, kBall},
        {"Снежная королева", round(24, 16, 0), SnowQueenPicture, true, kBall},
        {"OM", peyote(56, 64), OmPicture, false, kHorizontalCylinder},
        {"Женщина в шляпке", peyote(48, 60), LadyPicture, false, kHorizontalCylinder},
        {"Будда", peyote(44, 58), BuddhaPicture, false, kHorizontalCylinder},
        {"Солнце как 6-ти конечная звезда", round(41, 9, 0), SunPicture, true, kHorizontalCylinder},
        {"Жучок", peyote(40, 48), BugPicture, false, kHorizontalCylinder},
        {"Новогодний колокольчик от Ортинеллы", bell, BellPicture, false, kHorizontalCylinder},
        {"Звезда с отверстием", round(40, 10, 6), HoleStarPicture, true, kHorizontalCylinder},
    };
    for (const Sample& sample : samples) {
        const CString name = platform::Utf8ToCp1251(sample.title);
        CPattern design;
        if (!sample.make(design, palette, name) || !design.HasParts()) {
            error = "cannot make the sample " + CString(sample.title);
            return false;
        }
        const std::vector<Spot> spots = SpotsOf(design);
        double width = 0, height = 0;
        design.GetPhysicalSize(width, height);
        // Flat pictures get the design's proportions, round ones the angle of their first corner.
        const double shape = sample.round ? CornerAngle(spots) : (height > 0 ? width / height : 1.0);
        const auto picture = sample.picture;
        if (!PaintPicture(design, spots, [&](const Spot& s) { return picture(s, shape); }, sample.effect)) {
            error = "cannot paint the sample " + CString(sample.title);
            return false;
        }
        design.m_withoutOriginal = 1;
        design.m_name = name;
        FitStarSquareResolution(design);
        design.SetModified(false);
        CDesignSaveResult result;
        const CString path = folder + "/" + name + DesignExtension;
        if (!WriteDesignFile(design, path, nullptr, result)) {
            error = "cannot write " + CString(sample.title);
            return false;
        }
    }
    return true;
}
