// The design view's bead painting, region fill, undo steps, undo and redo, and the zoom requests.
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"

#include "design/BeadHit.h"
#include "design/DesignAppSettings.h"
#include "design/DesignPasswordGate.h"
#include "design/UndoRecorder.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/MessageBox.h"
#include "view/CellPainter.h"
#include "view/ZoomSteps.h"

#include <cstdio>

namespace {

// The pairs used throughout are (part, bead). One pair is made for each entry, in the same order,
// so a bead recorded twice appears twice.
std::vector<CIntPair> CellsOf(const CUndoEntries& entries) {
    std::vector<CIntPair> cells;
    cells.reserve(entries.size());
    for (const CUndoEntry& entry : entries)
        cells.emplace_back(entry.m_part, entry.m_bead);
    return cells;
}

// Gives null when either index is out of range. The pointer leads into the design itself, so it
// must not be kept across a change to the part's beads.
const CBeadCell* FindCell(const CPattern& design, const CIntPair& cell) {
    if (cell.m_first < 0 || cell.m_first >= design.GetPartCount())
        return nullptr;
    const CDesignPart& part = design.GetPart(cell.m_first);
    return cell.m_second >= 0 && cell.m_second < part.GetBeadCount() ? &part.GetBead(cell.m_second) : nullptr;
}

} // namespace

const CColorSet& CTabViewCore::GetCurPartPaletteConst() const {
    int part = m_window != nullptr ? m_window->GetCurPartIndex() : 0;
    // A part index that does not fit the design falls back to part 0. The design must therefore
    // have at least one part, which PaintCells and FloodFill check before they call this.
    if (part < 0 || part >= m_pattern.GetPartCount())
        part = 0;
    return m_pattern.GetPart(part).m_palette;
}

void CTabViewCore::AddSymmetricCopies(std::vector<CIntPair>& beads) {
    if (m_symPaint != nullptr) {
        std::vector<int> indices;
        for (const CIntPair& pair : beads)
            if (pair.m_first == 0)
                indices.push_back(pair.m_second);
        // The dialog appends its copies behind the indices it is given, so this count separates
        // the two: with 2 given and 6 afterwards, positions 2 to 5 are new and only those are
        // added. Pairs of other parts take no part in this and stay in the list.
        const size_t given = indices.size();
        m_symPaint->AddSymmetricCells(indices);
        for (size_t i = given; i < indices.size(); ++i)
            beads.emplace_back(0, indices[i]);
    }
    if (m_pattern.m_kind == KIND_POD && m_pattern.m_podCellMap.GetSideCount() > 0) {
        // The count is fixed before the loop because the loop itself appends. Otherwise the twins
        // just added would be looked up in their turn.
        const size_t count = beads.size();
        for (size_t i = 0; i < count; ++i) {
            if (beads[i].m_first != 0)
                continue;
            const int twin = m_pattern.m_podCellMap.GetSeamNeighbour(beads[i].m_second);
            if (twin >= 0)
                beads.emplace_back(0, twin);
        }
        if (m_symPaint != nullptr) {
            // The pod dialog's copies on every side take the place of part 0's beads.
            std::vector<int> indices;
            std::vector<CIntPair> others;
            for (const CIntPair& pair : beads) {
                if (pair.m_first == 0)
                    indices.push_back(pair.m_second);
                else
                    others.push_back(pair);
            }
            m_symPaint->AddOtherSidesCells(indices);
            // The list is rebuilt with the pairs of other parts first and the dialog's full set
            // for part 0 behind them, so the order of the incoming list is not kept.
            beads = std::move(others);
            for (int index : indices)
                beads.emplace_back(0, index);
        }
    }
}

bool CTabViewCore::PaintCells(const std::vector<CIntPair>& list, int colorIndex) {
    if (!m_pattern.HasParts())
        return false;
    const int mode = GetToolBeadViewMode();
    if (mode < BEAD_VIEW_PAINT || mode > BEAD_VIEW_RESTORE)
        return false;
    std::vector<CIntPair> beads;
    beads.reserve(list.size());
    for (const CIntPair& pair : list) {
        const CBeadCell* cell = FindCell(m_pattern, pair);
        // Removing takes only beads that are shown and restoring only those that are hidden, which
        // also drops pairs without a cell. Painting passes every pair on to the painter. The test
        // runs before the symmetric copies are added, so the copies do not go through it.
        if (mode == BEAD_VIEW_PAINT || (cell != nullptr && cell->IsShown() == (mode == BEAD_VIEW_REMOVE)))
            beads.push_back(pair);
    }
    AddSymmetricCopies(beads);
    const int effect = m_toolHost != nullptr ? m_toolHost->GetCurEffect() : 0;
    // ShowHideBeads records its own undo step and does its own drawing, so this path ends before
    // the painter is set up.
    if (mode != BEAD_VIEW_PAINT) {
        ShowHideBeads(beads, mode);
        m_pattern.SetModified(true);
        return true;
    }
    CUndoEntries entries;
    CCellPainter painter(m_pattern, GetCurPartPaletteConst(), effect, colorIndex, entries);
    bool onlyColor = true;
    if (!painter.Apply(beads, onlyColor))
        return false;
    // When only colours changed, drawing the recorded cells is enough; any other change needs the
    // whole picture rendered again.
    if (onlyColor) {
        RenderChangedCells(CellsOf(entries), false);
    } else {
        RerenderKeepingScroll();
        if (m_window != nullptr)
            m_window->Invalidate(false);
    }
    m_pattern.SetModified(true);
    // The entries are moved away here, so this has to come after CellsOf has read them.
    AddUndoStep(UNDO_RECORDS, std::move(entries));
    return true;
}

bool CTabViewCore::ShowHideBeads(const std::vector<CIntPair>& beads, int mode) {
    if (mode != BEAD_VIEW_REMOVE && mode != BEAD_VIEW_RESTORE)
        return false;
    CUndoEntries entries;
    entries.reserve(beads.size());
    // The entries are built while the beads are still as they were, so this must come before
    // SetBeadsShown changes them. Pairs that name no existing bead get no entry.
    for (const CIntPair& pair : beads)
        if (FindCell(m_pattern, pair) != nullptr)
            entries.emplace_back(m_pattern, pair);
    AddUndoStep(mode == BEAD_VIEW_REMOVE ? UNDO_BEADS_HIDDEN : UNDO_BEADS_SHOWN, std::move(entries));
    const int count = m_pattern.SetBeadsShown(beads, mode == BEAD_VIEW_REMOVE);
    if (count <= 0)
        return false;
    if (mode == BEAD_VIEW_REMOVE) {
        RerenderKeepingScroll();
        if (m_window != nullptr)
            m_window->Invalidate(false);
    } else {
        RenderChangedCells(beads, false);
    }
    m_pattern.SetModified(true);
    const CString format = LoadResString(mode == BEAD_VIEW_REMOVE ? IDS_BEADS_REMOVED : IDS_BEADS_RESTORED);
    // snprintf cuts a longer text at 511 characters and still ends it with a zero.
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), FormatGroupedNumber(static_cast<DWORD>(count), ' ').c_str());
    ShowStatusMessage(text, 1);
    return true;
}

bool CTabViewCore::FloodFill(const CBeadHit& hit, int colorIndex, bool, bool shift) {
    if (!CheckDesignPassword(kEditPassword))
        return false;
    // The region search walks part 0; a bead of another part has no place in it.
    if (!m_pattern.HasParts() || hit.m_part != 0 || hit.m_beadIndex < 0 ||
        hit.m_beadIndex >= m_pattern.GetPart(0).GetBeadCount())
        return false;
    CDesignPart& part = m_pattern.GetPart(0);
    // The bead clicked decides the kind of fill: a shown one gathers the region of its colour to
    // be repainted, a hidden or missing sub-cell gathers the empty region to be shown.
    const bool shownStart = hit.m_subCell != nullptr && hit.m_subCell->m_shown != 0;
    std::vector<int> region;
    const CRegionFill search(m_pattern);
    if (shownStart)
        search.FillSameColor(hit.m_beadIndex, hit.m_subCell->m_colorIndex, 0, region);
    else
        search.FillEmpty(hit.m_beadIndex, 0, region);
    // Painted in bead order: a region found ring by ring jumps about a large design's memory.
    std::vector<bool> inRegion(static_cast<size_t>(part.GetBeadCount()), false);
    for (int bead : region)
        inRegion[bead] = true;
    // Rebuilding the list from the flags also leaves each bead in it once: 7, 3, 7 becomes 3, 7.
    region.clear();
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        if (inRegion[bead])
            region.push_back(bead);
    std::vector<CIntPair> cells;
    cells.reserve(region.size());
    for (int bead : region)
        cells.emplace_back(0, bead);
    // This pass adds the symmetric copies and obeys the current bead mode; when it paints, it
    // records an undo step of its own. Its result is not needed, as the pass below goes over the
    // region in either case.
    PaintCells(cells, colorIndex);

    // Second pass over the region's own beads: empty beads are shown, painted ones get their sub-cells painted.
    const CColorSet& palette = GetCurPartPaletteConst();
    int effect = m_toolHost != nullptr ? m_toolHost->GetCurEffect() : 0;
    // The effect that means "as the palette colour has it" is replaced by that colour's own shape,
    // provided the index lies inside the palette.
    if (effect == EFFECT_OF_PALETTE_COLOR && colorIndex >= 0 && colorIndex < palette.GetColorCount())
        effect = palette.GetBeadShapeAt(colorIndex);
    // Sub-cells store the effect one higher, so 2 is written as 3; OnRButtonDown takes the 1 off
    // again.
    const BYTE effectByte = static_cast<BYTE>(effect + 1);
    const int paintMode = GetDesignAppSettings().GetBeadPaintMode();
    CUndoEntries entries;
    entries.reserve(region.size());
    bool onlyColor = true;
    std::vector<CIntPair> changed;
    for (int index : region) {
        CBeadCell& bead = part.GetBead(index);
        // Must be made before the bead is touched: its m_before is what the comparisons below and
        // a later undo rely on.
        CUndoEntry entry(m_pattern, index, 0);
        if (!shownStart) {
            for (CBeadSubCell& sub : bead.m_subCells) {
                if (sub.m_shown == 0) {
                    sub.m_shown = 1;
                    // Without Shift a sub-cell that becomes visible keeps the colour index it
                    // already had.
                    if (shift)
                        sub.m_colorIndex = colorIndex;
                }
            }
        } else {
            const int count = bead.m_subCells.size();
            // The size is read again on each turn, so the loop stays in range should PaintSubCell
            // leave fewer sub-cells; any it adds beyond the first count are not visited.
            for (int i = 0; i < count && i < bead.m_subCells.size(); ++i) {
                bool sameEffect = true;
                bead.PaintSubCell(i, paintMode, colorIndex, effectByte, bead.m_subCells[i].m_shown, palette,
                                  sameEffect);
            }
        }
        // One bead with a different look is enough to have the whole picture rendered again for
        // the entire region.
        if (!bead.IsSameLook(entry.m_before))
            onlyColor = false;
        if (!bead.HasSameSubCells(entry.m_before))
            changed.emplace_back(0, index);
        // Every bead of the region is recorded, even one this pass left as it was, so the entries
        // are empty only when the region was.
        entry.m_after = bead;
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        return false;
    if (onlyColor) {
        // Beads the second pass left as they were need no repaint.
        if (!changed.empty())
            RedrawCells(changed);
    } else {
        RerenderKeepingScroll();
        if (m_window != nullptr)
            m_window->Invalidate(false);
    }
    m_pattern.SetModified(true);
    AddUndoStep(UNDO_RECORDS, std::move(entries));
    return true;
}

// The entries are taken by value so that callers can move a large list in. The step goes to the
// history that m_activeUndo selects, the same one Undo and Redo read.
void CTabViewCore::AddUndoStep(int kind, CUndoEntries entries) {
    CUndoStep step(kind);
    step.m_entries = std::move(entries);
    m_undo[m_activeUndo].AddStep(std::move(step));
}

void CTabViewCore::AddUndoStepByDiff(const CPattern& before, int kind) {
    CUndoRecorder recorder(m_pattern, kind);
    // When TouchFrom finds nothing to record, no step is committed and the history stays as it
    // was.
    if (recorder.TouchFrom(before))
        recorder.Commit(m_undo[m_activeUndo]);
}

void CTabViewCore::SetModifiedAndRefresh() {
    m_pattern.SetModified(true);
    RecountColorUsage();
    UpdatePaletteCounts(true);
}

void CTabViewCore::RerenderKeepingScroll() {
    if (!HasDesign())
        return;
    // Scroll and rectangle are read before the rendering and put back after it. The picture
    // pointer is tested again because RerenderKeepingView may have left none. The rectangle is
    // restored before the scrolling is.
    const CPoint scroll = m_scroll;
    const CRect drawRect = m_pPatternImage->GetDrawRect();
    RerenderKeepingView();
    if (m_pPatternImage)
        m_pPatternImage->SetDrawRect(drawRect);
    ScrollViewTo(scroll);
}

void CTabViewCore::ShowStatusMessage(const CString& text, int style) {
    if (style == 0)
        MessageBeep(MB_ICONEXCLAMATION);
    if (m_toolHost != nullptr)
        m_toolHost->ShowStatusText(text, style);
    // Together with the message it is remembered whether changes were pending at that moment, even
    // when there is no tool host to show the text.
    m_statusMessage = CStatusMessage{m_pendingChanges != 0};
}

void CTabViewCore::ClearStatusMessage() {
    // A style of neither kind makes an empty status text: the bar paints its fields again.
    constexpr int kNoMessage = -1;
    m_statusMessage.reset();
    if (m_toolHost != nullptr)
        m_toolHost->ShowStatusText(CString(), kNoMessage);
}

void CTabViewCore::ShowStatusMessageById(UINT id, int style) {
    ShowStatusMessage(LoadResString(id), style);
}

void CTabViewCore::Undo() {
    CUndoPattern& history = m_undo[m_activeUndo];
    std::vector<CIntPair> cells;
    int kind = -1;
    // UndoSortedStep only tells which cells and which kind the step has; history.Undo() then
    // carries it out. Drawing therefore comes after that call, or it would show the beads in their
    // old state.
    if (history.UndoSortedStep(cells, kind)) {
        if (kind == UNDO_RECORDS) {
            // When Undo returns false the backing of the cells is repainted first, and the cells
            // are drawn over it afterwards.
            if (!history.Undo())
                RepaintCellsBacking(cells);
            RenderChangedCells(cells, false);
        } else if (kind == UNDO_BEADS_HIDDEN) {
            history.Undo();
            RenderChangedCells(cells, false);
        } else if (kind == UNDO_BEADS_SHOWN) {
            // Undoing a "shown" step takes beads away, so the backing and then the whole picture
            // are drawn again. Undoing a "hidden" step brings beads back, and drawing those cells
            // is enough.
            history.Undo();
            RepaintCellsBacking(cells);
            RerenderKeepingScroll();
            if (m_window != nullptr)
                m_window->Invalidate(false);
        }
    }
    UpdatePaletteCounts(true);
}

void CTabViewCore::Redo() {
    CUndoPattern& history = m_undo[m_activeUndo];
    std::vector<CIntPair> cells;
    int kind = -1;
    if (!history.RedoSortedStep(cells, kind))
        return;
    if (!history.Redo())
        RepaintCellsBacking(cells);
    // The reverse of Undo: redoing a removal leaves empty places, so the backing is painted and no
    // cells are drawn on it.
    if (kind == UNDO_BEADS_HIDDEN) {
        RepaintCellsBacking(cells);
    } else {
        RenderChangedCells(cells, false);
    }
    // A removal's counts change too.
    UpdatePaletteCounts(true);
}

bool CTabViewCore::ZoomByWheel(int delta, const CPoint& cursor) {
    if (delta == 0 || !HasDesign())
        return false;
    IPatternImageView* image = m_pPatternImage.get();
    const int zoom = image->GetZoomPercent();
    const int next = NextZoomStep(zoom, delta > 0);
    const CRect drawRect = image->GetDrawRect();
    // An unchanged step means the end of the zoom range. The other two tests protect the divisions
    // by the zoom and by the rectangle's width and height below.
    if (next == zoom || zoom <= 0 || drawRect.IsRectEmpty())
        return false;
    // The point under the cursor stays under it.
    const double fx = static_cast<double>(cursor.x - drawRect.left) / drawRect.Width();
    const double fy = static_cast<double>(cursor.y - drawRect.top) / drawRect.Height();
    image->SetZoomPercent(next, true, true);
    // The new size is worked out from the rectangle copied before the zoom was set, scaled by next
    // / zoom.
    const double width = static_cast<double>(drawRect.Width()) * next / zoom;
    const double height = static_cast<double>(drawRect.Height()) * next / zoom;
    ScrollViewTo(CPoint(static_cast<int>(fx * width - cursor.x), static_cast<int>(fy * height - cursor.y)));
    return true;
}

void CTabViewCore::OnNewScaleRequest(bool fit, int percent) {
    if (!m_pPatternImage)
        return;
    // Fitting to the window ignores percent; a given percentage is brought into the allowed range
    // first.
    if (fit)
        m_pPatternImage->SetFitToWindow(true, true);
    else
        m_pPatternImage->SetZoomPercent(ClampZoom(percent), true, true);
    if (m_window != nullptr && m_window->WantsNavigationNotice())
        m_pPatternImage->RequestAfterDrawNotice();
}
