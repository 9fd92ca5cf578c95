/*
 * Draws numbers, start markers and corner discs over the beads of an already drawn design, finds
 * which row a clicked bead belongs to, and stores the legend windows' settings in the registry.
 * The drawing functions go through CBeadNumberPainter, which looks up a bead's rectangle, selects
 * its font into the DC at the first number and puts the old state back when destroyed. The classic
 * window instead keeps a fitted CClassicNumberFont between calls. Numbers come from a bead's place
 * in its row, so a skipped bead leaves a gap.
 */
#include "output/WordChartMarks.h"

#include "design/Pattern.h"
#include "design/PodCellMap.h"
#include "design/PodSideWalker.h"
#include "design/WordChartRows.h"
#include "foundation/LogFont.h"
#include "foundation/Numbers.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/RgbColor.h"
#include "platform/CodePage.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

bool MakeArial(CFont& font, int height, bool bold) {
    CLogFont logFont("Arial", height);
    logFont.SetBold(bold);
    return font.CreateFontIndirect(&logFont) != FALSE;
}

// Gives 0 for a design without parts, so a range check against it also guards the GetPart(0) calls
// that follow.
int BeadCount(const CPattern& design) {
    return design.HasParts() ? design.GetPart(0).GetBeadCount() : 0;
}

CString Number(int n) {
    return FormatString("%d", n);
}

} // namespace

// Returns false, leaving color untouched, for an index out of range, a bead without sub-cells or a
// colour index the palette does not know. Callers then draw nothing for that bead.
bool GetBeadContrastColor(const CPattern& design, int bead, COLORREF& color) {
    if (bead < 0 || bead >= BeadCount(design))
        return false;
    const CDesignPart& part = design.GetPart(0);
    const CBeadCell& cell = part.GetBead(bead);
    if (cell.m_subCells.empty())
        return false;
    const CPaletteColor* paletteColor = part.m_palette.GetColor(cell.GetColorIndex());
    if (paletteColor == nullptr)
        return false;
    CRgbColor contrast(paletteColor->GetColorRef());
    contrast.SetContrastBW();
    color = contrast.GetColorRef();
    return true;
}

// ---- Numbers

CBeadNumberPainter::CBeadNumberPainter(CDC* dc, const CPattern& design, const CRect& drawRect)
    : m_dc(dc), m_design(design), m_drawRect(drawRect) {}

// Undoes what Prepare selected, if it ever got that far. The body runs before the members are
// destroyed, so the font has left the DC by the time it is deleted. The DC must outlive the
// painter.
CBeadNumberPainter::~CBeadNumberPainter() {
    if (!m_selected)
        return;
    m_dc->SetTextColor(m_oldColor);
    m_dc->SetBkMode(m_oldMode);
    m_dc->SelectObject(m_oldFont);
}

bool CBeadNumberPainter::GetBeadRect(int bead, CRect& rect) const {
    if (bead < 0 || bead >= BeadCount(m_design))
        return false;
    rect = m_design.GetBeadRect(m_design.GetPart(0).GetBead(bead), m_drawRect, 0);
    return true;
}

// The font is made once, from the height of the first bead drawn, and serves all later beads of
// this painter. The text colour is set anew for each bead, since it depends on the bead's own
// colour.
bool CBeadNumberPainter::Prepare(int bead, const CRect& rect) {
    COLORREF color = 0;
    if (!GetBeadContrastColor(m_design, bead, color))
        return false;
    if (!m_selected) {
        m_font = std::make_unique<CFont>();
        if (!MakeArial(*m_font, rect.Height(), false))
            return false;
        m_oldFont = m_dc->SelectObject(m_font.get());
        m_oldColor = m_dc->GetTextColor();
        m_oldMode = m_dc->SetBkMode(TRANSPARENT);
        // Set after the old font, colour and mode are all saved, because the destructor restores
        // them on the strength of this flag.
        m_selected = true;
    }
    m_dc->SetTextColor(color);
    return true;
}

void CBeadNumberPainter::Draw(const CRect& rect, int number, bool centred) {
    const CString text = Number(number);
    const CSize size = m_dc->GetTextExtent(text);
    // A bead from x = 10 to 30 with text 8 wide starts the text at 20 - 4 = 16.
    const int x = (rect.left + rect.right) / 2 - size.cx / 2;
    const int y = centred ? (rect.top + rect.bottom) / 2 - size.cy / 2 : rect.top;
    m_dc->TextOut(x, y, text);
}

void CBeadNumberPainter::DrawTop(int bead, const CRect& rect, int number) {
    if (Prepare(bead, rect))
        Draw(rect, number, false);
}

void CBeadNumberPainter::DrawCentred(int bead, const CRect& rect, int number) {
    if (Prepare(bead, rect))
        Draw(rect, number, true);
}

// Works with its own bold font, 2 units taller than the bead, and restores the DC itself, so the
// font the painter may already have selected is back for the next plain number.
void CBeadNumberPainter::DrawHighlighted(const CRect& rect, int number) {
    CFont bold;
    if (!MakeArial(bold, rect.Height() + 2, true))
        return;
    CFont* old = m_dc->SelectObject(&bold);
    const COLORREF oldColor = m_dc->SetTextColor(kRed);
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    Draw(rect, number, true);
    m_dc->SetBkMode(oldMode);
    m_dc->SetTextColor(oldColor);
    // The old font must return before bold goes out of scope, or the DC would still hold a font
    // being deleted.
    m_dc->SelectObject(old);
}

void NumberWordChartRow(CDC* dc, const CPattern& design, const CRect& drawRect, const std::vector<int>& row,
                        const std::function<void(CDC*, int, const CRect&)>& before) {
    CBeadNumberPainter painter(dc, design, drawRect);
    for (size_t p = 0; p < row.size(); ++p) {
        CRect rect;
        if (!painter.GetBeadRect(row[p], rect))
            continue;
        // Runs ahead of the number so that whatever it paints lies under the digits. It should
        // leave the DC as it found it, as the painter's font and modes may be selected.
        if (before)
            before(dc, row[p], rect);
        painter.DrawTop(row[p], rect, static_cast<int>(p) + 1);
    }
}

// Style 1 draws a cross, any other value the row's number. An empty row gets no mark but still
// uses up its number: with row 1 empty, the marks read 1, 3, 4.
void DrawRowStartMarkers(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& rows,
                         int style) {
    CBeadNumberPainter painter(dc, design, drawRect);
    for (size_t r = 0; r < rows.size(); ++r) {
        CRect rect;
        if (rows[r].empty() || !painter.GetBeadRect(rows[r].front(), rect))
            continue;
        if (style != 1) {
            painter.DrawCentred(rows[r].front(), rect, static_cast<int>(r) + 1);
            continue;
        }
        COLORREF color = 0;
        if (!GetBeadContrastColor(design, rows[r].front(), color))
            continue;
        // The cross takes the contrast colour of the bead beneath it and stays one unit inside the
        // bead's rectangle.
        CPen pen(PS_SOLID, 2, color);
        CPen* old = dc->SelectObject(&pen);
        const CPoint centre = rect.CenterPoint();
        dc->MoveTo(centre.x, rect.top + 1);
        dc->LineTo(centre.x, rect.bottom - 1);
        dc->MoveTo(rect.left + 1, centre.y);
        dc->LineTo(rect.right - 1, centre.y);
        dc->SelectObject(old);
    }
}

void DrawCornerDisc(CDC* dc, const CRect& rect) {
    // Pen and brush share one colour so the disc has no visible rim. Both are deselected below
    // before they are destroyed.
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kRed);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(&rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// ---- The classic window's font

CClassicNumberFont::CClassicNumberFont() = default;
CClassicNumberFont::~CClassicNumberFont() = default;

// The -1 values match no real bead size or row length, and with the font gone the next Fit
// searches afresh.
void CClassicNumberFont::Reset() {
    m_font.reset();
    m_height = -1;
    m_fittedBead = CSize(-1, -1);
    m_fittedLength = -1;
}

void CClassicNumberFont::Make(int height) {
    // Built in a local first, so that a failure leaves the previous font and height in place.
    auto font = std::make_unique<CFont>();
    if (!MakeArial(*font, height, false))
        return;
    m_font = std::move(font);
    m_height = height;
}

// Finds the largest height at which the longest number still fits the bead's width, trying
// downwards from the bead's shorter side. The result is kept until the bead size or row length
// changes, so repeated painting costs no new search.
void CClassicNumberFont::Fit(CDC* dc, const CRect& beadRect, int rowLength) {
    const CSize bead(beadRect.Width(), beadRect.Height());
    if (m_font != nullptr && bead == m_fittedBead && rowLength == m_fittedLength)
        return;
    m_fittedBead = bead;
    m_fittedLength = rowLength;
    const int start = std::min(beadRect.Width(), beadRect.Height());
    // Measures one more than the row length: a row of 9 is fitted for "10".
    const CString widest = Number(rowLength + 1);
    // Stops at height 5. A bead of 20 by 16 starts at 16 and accepts the first height whose text
    // is narrower than 18.
    for (int h = start; h > 4; --h) {
        CFont trial;
        if (!MakeArial(trial, h, false))
            continue;
        CFont* old = dc->SelectObject(&trial);
        const int width = dc->GetTextExtent(widest).cx;
        // Deselected before the trial font is destroyed at the end of this pass.
        dc->SelectObject(old);
        if (width < beadRect.Width() - 2) {
            if (m_font == nullptr || m_height != h)
                Make(h);
            return;
        }
    }
    // No height fitted: a font from an earlier fit stays in use, and without one the starting
    // height is taken.
    if (m_font == nullptr)
        Make(start);
}

// The font is borrowed from the caller and the DC is left as it was. A null font or a bead without
// a contrast colour draws nothing.
void DrawClassicNumber(CDC* dc, const CPattern& design, CFont* font, const CRect& beadRect, int bead, int number) {
    COLORREF color = 0;
    if (font == nullptr || !GetBeadContrastColor(design, bead, color))
        return;
    CFont* old = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    const CString text = Number(number);
    const CSize size = dc->GetTextExtent(text);
    dc->TextOut((beadRect.left + beadRect.right) / 2 - size.cx / 2, (beadRect.top + beadRect.bottom) / 2 - size.cy / 2,
                text);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

// ---- Stars

void NumberStarSquares(CDC* dc, const CPattern& design, const CRect& drawRect, int onlySquare) {
    CBeadNumberPainter painter(dc, design, drawRect);
    const int count = BeadCount(design);
    for (int b = 0; b < count; ++b) {
        const int square = design.GetStarLegendRow(b);
        // A negative square means the bead belongs to none; a negative onlySquare asks for all
        // squares. Beads that are not shown get no number.
        if (square < 0 || (onlySquare >= 0 && square != onlySquare) || !design.GetPart(0).GetBead(b).IsShown())
            continue;
        CRect rect;
        if (painter.GetBeadRect(b, rect))
            painter.DrawCentred(b, rect, square + 1);
    }
}

void NumberBeadsCentred(CDC* dc, const CPattern& design, const CRect& drawRect, const std::vector<int>& beads,
                        int clickedBead) {
    CBeadNumberPainter painter(dc, design, drawRect);
    for (size_t k = 0; k < beads.size(); ++k) {
        CRect rect;
        // GetBeadRect comes first because it also checks the index; GetBead must not see one out
        // of range. Skipped beads still count, so the third entry is numbered 3 whatever happened
        // to the first two.
        if (!painter.GetBeadRect(beads[k], rect) || !design.GetPart(0).GetBead(beads[k]).IsShown())
            continue;
        if (beads[k] == clickedBead)
            painter.DrawHighlighted(rect, static_cast<int>(k) + 1);
        else
            painter.DrawCentred(beads[k], rect, static_cast<int>(k) + 1);
    }
}

// ---- Double stars

bool DrawDoubleStarRow(CDC* dc, const CPattern& design, const CRect& drawRect, const CStarRayRing& ring, int square,
                       int row, CDoubleStarCounts& counts) {
    std::vector<int> beads;
    // A row and square without a cell return before counts is reset, so the caller's old counts
    // survive.
    if (!ring.GetCell(row, square, beads))
        return false;
    counts = CDoubleStarCounts();
    CBeadNumberPainter painter(dc, design, drawRect);
    for (size_t k = 0; k < beads.size(); ++k) {
        CRect rect;
        if (!painter.GetBeadRect(beads[k], rect))
            continue;
        const CBeadCell& cell = design.GetPart(0).GetBead(beads[k]);
        // A bead of the hole is not woven: it keeps its place in the numbering but is no bead of the row.
        const int side = design.m_doubleStarCellMap.IsHidden(beads[k]) ? 0 : cell.m_side;
        if (side == 1)
            ++counts.face;
        else if (side == 2)
            ++counts.back;
        else if (side == 3)
            ++counts.both;
        // The counts above do not ask whether the bead is shown; the number does.
        if (cell.IsShown())
            painter.DrawTop(beads[k], rect, static_cast<int>(k) + 1);
    }
    return true;
}

CString FormatDoubleStarCount(const CDoubleStarCounts& counts) {
    // The text resource must take four integers in this order: total, face, back, both. Counts of
    // 5, 4 and 1 pass 10, 5, 4, 1.
    return FormatString(LoadResString(IDS_DOUBLE_STAR_COUNT_TEXT).c_str(), counts.face + counts.back + counts.both,
                        counts.face, counts.back, counts.both);
}

bool FindDoubleStarRowOfBead(const CStarRayRing& ring, int bead, int& row, int& square) {
    // Tries the cells row by row and stops at the first that holds the bead. On a miss row and
    // square keep their old values.
    for (int i = 0; i < ring.GetRayCount(); ++i)
        for (int j = 0; j < ring.GetRayLength(); ++j) {
            std::vector<int> beads;
            if (ring.GetCell(i, j, beads) && std::find(beads.begin(), beads.end(), bead) != beads.end()) {
                row = i;
                square = j;
                return true;
            }
        }
    return false;
}

// ---- Pods

CPodSideRows BuildPodSideRows(const CPattern& pod, bool counterClockwise) {
    CPodSideRows sides;
    const CPodSideWalker walker(pod);
    for (int s = 0; s < pod.m_podCellMap.GetSideCount(); ++s) {
        std::vector<CPodSideWalker::Row> walked;
        const bool ok = counterClockwise ? walker.WalkSideReversed(s, walked) : walker.WalkSide(s, walked);
        std::vector<std::vector<CPodRowItem>> rows;
        if (ok)
            for (const CPodSideWalker::Row& r : walked) {
                std::vector<CPodRowItem> items;
                for (const CPodSideWalker::Item& item : r)
                    items.push_back({item.bead, item.corner});
                rows.push_back(std::move(items));
            }
        // A side whose walk failed is added with no rows, so the index in the result stays the
        // side number.
        sides.push_back(std::move(rows));
    }
    return sides;
}

bool MapPodRightClick(const CPodCellMap& map, int& bead, int& side) {
    CPoint pos;
    if (!map.GetCellPos(bead, pos, side))
        return false;
    // Just one cell per side needs mapping: the block's first cell, in row 0. Any other bead keeps
    // its own index and side.
    if (pos.y != 0 || bead != map.GetSideStart(side))
        return true;
    // The first cell of a side block is the last column of the side before it.
    const int sides = map.GetSideCount();
    // The sides form a closed circle, so the one before side 0 is the last.
    const int previous = side == 0 ? sides - 1 : side - 1;
    // A side block holds n * n - 2 cells.
    const int cells = map.GetSideStart(1) + 2;
    // Finds the side length by whole numbers, avoiding a rounded square root. If side 1 starts at
    // 14, cells is 16, n ends at 4, and the cell wanted below is column 3 of row 0.
    int n = 0;
    while ((n + 1) * (n + 1) <= cells)
        ++n;
    int found = bead;
    // bead is overwritten after this lookup succeeds, so a failure leaves the clicked index
    // intact.
    if (!map.FindCellIndex(CPoint(n - 1, 0), previous, found))
        return false;
    bead = found;
    side = previous;
    return true;
}

bool FindPodRowOfBead(const CPodSideRows& rows, int bead, int& side, int& row) {
    auto holds = [bead](const std::vector<CPodRowItem>& r) {
        return std::any_of(r.begin(), r.end(), [bead](const CPodRowItem& item) { return item.bead == bead; });
    };
    bool found = false;
    for (size_t s = 0; s < rows.size(); ++s) {
        if (found) {
            // A bead can lie in rows of several sides. After the first hit, a later side whose
            // first row holds the bead takes over: found in row 3 of side 0 and row 0 of side 1,
            // it is reported as side 1, row 0. Among several such sides the last one wins.
            if (!rows[s].empty() && holds(rows[s].front())) {
                side = static_cast<int>(s);
                row = 0;
            }
            continue;
        }
        for (size_t r = 0; r < rows[s].size(); ++r)
            if (holds(rows[s][r])) {
                side = static_cast<int>(s);
                row = static_cast<int>(r);
                found = true;
                break;
            }
    }
    return found;
}

std::vector<int> PodRowBeads(const std::vector<CPodRowItem>& row) {
    std::vector<int> beads;
    for (const CPodRowItem& item : row)
        beads.push_back(item.bead);
    return beads;
}

// ---- Records

namespace {

std::vector<BYTE> ReadRecord(const CString& name) {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    // A missing, empty or oversized value gives an empty vector, which FromBytes turns into the
    // default settings.
    if (!key.IsOpen() || !key.GetValueSize(name, size) || size == 0 || size > 4096)
        return {};
    std::vector<BYTE> bytes(size);
    if (!key.QueryValue(name, bytes.data(), size, &size))
        return {};
    // The query reports how many bytes it really delivered, so the buffer is cut to that.
    bytes.resize(size);
    return bytes;
}

void WriteRecord(const CString& name, const std::vector<BYTE>& bytes) {
    CRegistryWriteKey(GetApplicationKeyPath(), HKEY_CURRENT_USER)
        .SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

} // namespace

CString CLegendCommonData::ValueName() {
    // The literal is the key under which the settings are found again; changing a character, or
    // the conversion to code page 1251, would lose what users have saved.
    return platform::Utf8ToCp1251("CLegendDlgCommon::CData 16 января 2023");
}

// Bytes 0 to 2 hold the flags and the style, bytes 3 to 6 the row, lowest byte first: row 258 is
// stored as 2, 1, 0, 0. FromBytes must read the same places.
std::vector<BYTE> CLegendCommonData::ToBytes() const {
    std::vector<BYTE> bytes(kSize, 0);
    bytes[0] = showStartMarkers;
    bytes[1] = markerStyle;
    bytes[2] = showNumbers;
    // Shifted as unsigned so a negative row such as -1 keeps its bit pattern and comes back
    // unchanged.
    const uint32_t row = static_cast<uint32_t>(selectedRow);
    for (int i = 0; i < 4; ++i)
        bytes[3 + i] = static_cast<BYTE>(row >> (8 * i));
    return bytes;
}

void CLegendCommonData::FromBytes(const std::vector<BYTE>& bytes) {
    *this = CLegendCommonData();
    // The defaults are already set, so a short record yields them whole instead of a half-filled
    // mixture. Extra bytes in a longer one are ignored.
    if (bytes.size() < kSize)
        return;
    showStartMarkers = bytes[0];
    markerStyle = bytes[1];
    showNumbers = bytes[2];
    uint32_t row = 0;
    for (int i = 0; i < 4; ++i)
        row |= static_cast<uint32_t>(bytes[3 + i]) << (8 * i);
    selectedRow = static_cast<int32_t>(row);
}

void CLegendCommonData::Load() {
    FromBytes(ReadRecord(ValueName()));
}

void CLegendCommonData::Save() const {
    WriteRecord(ValueName(), ToBytes());
}

CString CLegendBellData::ValueName() {
    return platform::Utf8ToCp1251("CLegendDlgBell::CData() 17 января 2024");
}

std::vector<BYTE> CLegendBellData::ToBytes() const {
    std::vector<BYTE> bytes(kSize, 0);
    // The order of this list is the stored layout; FromBytes reads the fields back by the same
    // positions, so a new field belongs at the end.
    const BYTE fields[] = {clockwise, showStartMarkers, markerStyle, showUpperNumbers, showLowerNumbers, markCorners};
    std::copy(std::begin(fields), std::end(fields), bytes.begin());
    return bytes;
}

void CLegendBellData::FromBytes(const std::vector<BYTE>& bytes) {
    *this = CLegendBellData();
    if (bytes.size() < kSize)
        return;
    clockwise = bytes[0];
    showStartMarkers = bytes[1];
    markerStyle = bytes[2];
    showUpperNumbers = bytes[3];
    showLowerNumbers = bytes[4];
    markCorners = bytes[5];
}

void CLegendBellData::Load() {
    FromBytes(ReadRecord(ValueName()));
}

void CLegendBellData::Save() const {
    WriteRecord(ValueName(), ToBytes());
}

// An invalid row falls back to the first, not the nearest: 7 of 5 rows gives 0. With no rows it
// also gives 0, which is why the drawing code still checks with IsRowOf.
int ClampSelectedRow(int stored, int rowCount) {
    return stored < 0 || stored >= rowCount ? 0 : stored;
}

// ---- Ring and bell windows

namespace {

bool IsRowOf(const CWordChartRowList& rows, int row) {
    return row >= 0 && row < static_cast<int>(rows.size());
}

} // namespace

void DrawRingWordChart(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& rows,
                       const CRingChartMarks& marks) {
    // Numbers appear on the selected row alone, while the markers below cover all rows and are
    // drawn later, on top of a number at a row's start.
    if (marks.numbers && IsRowOf(rows, marks.row))
        NumberWordChartRow(dc, design, drawRect, rows[marks.row]);
    if (marks.markers)
        DrawRowStartMarkers(dc, design, drawRect, rows, marks.markerStyle);
}

void DrawBellWordChart(CDC* dc, const CPattern& design, const CRect& drawRect, const CWordChartRowList& upper,
                       const CWordChartRowList& lower, const CBellChartMarks& marks) {
    // Stays empty when corners are off; NumberWordChartRow tests it before calling. Discs
    // therefore appear just on border beads of a row that is being numbered.
    std::function<void(CDC*, int, const CRect&)> corner;
    if (marks.corners)
        corner = [&design](CDC* target, int bead, const CRect& rect) {
            if (design.IsBellBorderBead(bead))
                DrawCornerDisc(target, rect);
        };
    if (marks.upperNumbers && IsRowOf(upper, marks.upperRow))
        NumberWordChartRow(dc, design, drawRect, upper[marks.upperRow], corner);
    if (marks.lowerNumbers && IsRowOf(lower, marks.lowerRow))
        NumberWordChartRow(dc, design, drawRect, lower[marks.lowerRow], corner);
    // The two lists are marked separately, so the numbering starts again at 1 for the lower rows.
    if (marks.markers) {
        DrawRowStartMarkers(dc, design, drawRect, upper, marks.markerStyle);
        DrawRowStartMarkers(dc, design, drawRect, lower, marks.markerStyle);
    }
}

CBellRightClick FindBellRowOfBead(const CWordChartRowList& upper, const CWordChartRowList& lower, int bead,
                                  bool upperNumbers, bool lowerNumbers) {
    CBellRightClick click;
    click.upperNumbers = upperNumbers;
    click.lowerNumbers = lowerNumbers;
    const int upperRow = FindListContainingItem(bead, upper);
    // The upper rows take precedence: the lower ones are searched when no upper row holds the
    // bead.
    const int lowerRow = upperRow < 0 ? FindListContainingItem(bead, lower) : -1;
    if (upperRow < 0 && lowerRow < 0)
        return click;
    click.found = true;
    click.upper = upperRow >= 0;
    click.row = click.upper ? upperRow : lowerRow;
    // A hit switches numbering on for the part that holds the bead and off for the other. Without
    // a hit the caller's two settings come back unchanged.
    click.upperNumbers = click.upper;
    click.lowerNumbers = !click.upper;
    return click;
}
