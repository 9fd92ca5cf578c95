// The design view's side of the frame's display and design commands, its status texts, the marks of the right
// button and the star's ray menu.
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"

#include "design/BeadHit.h"
#include "design/DesignPasswordGate.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "view/AppServices.h"
#include "view/DesignRenderer.h"
#include "view/PanelsServices.h"
#include "view/PatternImageOverlay.h"

#include <filesystem>

namespace {

// The colour of another part that stands for colour `index` of `from`: the same index in the same part, else
// the entry with the same mfg code (-1 when there is none).
int ColorInPart(const CPattern& design, int from, int index, int part) {
    // Within the same part the index comes back unchecked, so a negative one stays negative and
    // the callers skip it with the same k < 0 test that catches a colour with no counterpart.
    if (part == from)
        return index;
    const CPaletteColor* color = design.GetPart(from).m_palette.GetColor(index);
    if (color == nullptr)
        return -1;
    return design.GetPart(part).m_palette.FindColorIndexByMfg(color->m_mfgCode);
}

// The stem drops the folder and the last extension only: "pictures/rose.v2.jpg" gives "rose.v2".
CString FileTitle(const CString& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

bool CTabViewCore::SetBeadEffect(int effect) {
    // Choosing the effect already set returns false before anything is notified, redrawn or
    // recorded.
    if (!HasDesign() || effect == m_pattern.m_beadEffect)
        return false;
    m_pattern.m_beadEffect = effect;
    m_pattern.NotifyLookChanged();
    RerenderKeepingScroll();
    // The step holds every bead that changed; the shape is the design's, so a plain shape change adds none.
    AddUndoStepByDiff(m_pattern, 0);
    if (m_toolHost != nullptr)
        m_toolHost->UpdatePaletteList(true, m_toolHost->GetCurPartIndex());
    return true;
}

bool CTabViewCore::SetSymbolMode(int mode) {
    if (!HasDesign() || mode == m_pattern.m_symbolMode)
        return false;
    m_pattern.m_symbolMode = mode;
    // Modes 1 and 2 are remembered as they are chosen. Mode 3 keeps a remembered 1 or 2 and puts 1
    // in place of any other value, while mode 0 leaves the memory alone: after 2 and then 0,
    // m_lastSymbolMode is still 2.
    if (mode == 1 || mode == 2)
        m_pattern.m_lastSymbolMode = mode;
    else if (mode == 3 && m_pattern.m_lastSymbolMode != 1 && m_pattern.m_lastSymbolMode != 2)
        m_pattern.m_lastSymbolMode = 1;
    m_pattern.NotifyLookChanged();
    RerenderKeepingScroll();
    return true;
}

bool CTabViewCore::SetSymbolColorMode(int mode) {
    if (!HasDesign() || mode == m_pattern.m_symbolColorMode)
        return false;
    m_pattern.m_symbolColorMode = mode;
    // Picking a colour mode while the symbol mode is 0 also raises the symbol mode to 1, and one
    // redraw covers both changes.
    if (m_pattern.m_symbolMode == 0)
        m_pattern.m_symbolMode = 1;
    m_pattern.NotifyLookChanged();
    RerenderKeepingScroll();
    if (m_toolHost != nullptr)
        m_toolHost->UpdatePaletteList(false, m_toolHost->GetCurPartIndex());
    return true;
}

void CTabViewCore::ToggleContour() {
    if (!HasDesign())
        return;
    m_pattern.ShowContour(!m_pattern.IsContourShown());
    m_pattern.NotifyLookChanged();
    RerenderKeepingScroll();
}

void CTabViewCore::ToggleStarMarkers(bool forceOn) {
    if (!HasDesign() || !m_pattern.IsStar())
        return;
    // With forceOn the method only switches on: markers already shown end it here without a
    // redraw, so the line that writes the flag can then only store 1.
    const bool shown = ShowsStarMarkers(m_pattern);
    if (forceOn && shown)
        return;
    m_pattern.m_storedFlags[0] = shown ? 0 : 1;
    m_pattern.NotifyLookChanged();
    RerenderKeepingScroll();
}

bool CTabViewCore::MakeHexagonFromTriangle() {
    if (!HasDesign() || m_pattern.m_kind != KIND_PEYOTE_TRIANGLE)
        return false;
    CPattern hexagon;
    // The hexagon is built in a design of its own, so a conversion that yields no parts returns
    // before m_pattern is replaced.
    m_pattern.MakeHexagonFromTriangle(hexagon);
    if (!hexagon.HasParts())
        return false;
    m_pattern = std::move(hexagon);
    m_pattern.SetModified(true);
    // The steps address beads that are gone or have moved.
    ResetUndo();
    RedrawDesign(false, CString());
    UpdatePaletteCounts(false);
    return true;
}

void CTabViewCore::CopyStarSide() {
    // The whole design is copied, not one side of it, and an earlier copy is released. What
    // belongs to the side is worked out when PasteStarSide hands the copy to the design.
    m_pStarSideCopy = std::make_unique<CPattern>(m_pattern);
}

bool CTabViewCore::CanPasteStarSide() const {
    return m_pStarSideCopy != nullptr && HasDesign() && m_pattern.CanPasteStarLayout(*m_pStarSideCopy);
}

bool CTabViewCore::PasteStarSide() {
    if (!CanPasteStarSide())
        return false;
    const bool pasted = m_pattern.PasteStarSide(*m_pStarSideCopy);
    // A copy serves one attempt, whether it succeeds or not. CanPasteStarSide answers false from
    // here on until CopyStarSide is called again.
    m_pStarSideCopy.reset();
    if (!pasted)
        return false;
    m_pattern.SetModified(true);
    // The paste records no undo step of its own; the history is reset instead, as after the change
    // to a hexagon.
    ResetUndo();
    RerenderKeepingScroll();
    return true;
}

void CTabViewCore::FormatStatusText(int kind, CString& text) {
    // The single space is the answer without a tool host, with a negative part index, and for a
    // kind other than 0 (original picture), 1 (design size) and 2 (palette).
    text = " ";
    if (m_toolHost == nullptr)
        return;
    const int part = m_toolHost->GetCurPartIndex();
    if (part < 0)
        return;
    if (kind == 0) {
        if (m_pOriginalImage)
            text = FormatString(LoadResString(IDS_ORIGINAL_PICTURE_TEXT).c_str(),
                                FileTitle(m_pOriginalImage->GetFilePath()).c_str(), m_pOriginalImage->GetWidth(),
                                m_pOriginalImage->GetHeight());
        else
            text = LoadResString(IDS_ORIGINAL_IMAGE_NOT_LOADED);
        return;
    }
    if (kind == 1) {
        // The part index comes from the tool host, not from the design, so it is checked against
        // the part count before it is used.
        if (!m_pattern.HasBeads() || part >= m_pattern.GetPartCount()) {
            text = "...";
            return;
        }
        // The stored count is enough while the open counts are current; otherwise the part is
        // counted again first.
        const int beads =
            AreOpenCountsCurrent() ? m_pattern.GetCountedSubCells(part) : m_pattern.UpdateColorCounts(part);
        text = FormatString(LoadResString(IDS_DESIGN_SIZE_TEXT).c_str(), m_pattern.GetWidthCm(),
                            m_pattern.GetHeightCm(), FormatGroupedNumber(static_cast<DWORD>(beads), ' ').c_str());
        return;
    }
    if (kind == 2) {
        if (!HasDesign() || part >= m_pattern.GetPartCount()) {
            text = LoadResString(IDS_PALETTE_NOT_LOADED);
            return;
        }
        CColorSet& palette = m_pattern.GetPart(part).m_palette;
        // Asking for this text can change the design's palette. When no colour is enabled the used
        // ones are enabled, and if the count is still 0 EnableAllColors is called. The numbers
        // formatted below are read after that, so they show the new state.
        if (palette.GetEnabledColorCount() == 0) {
            palette.EnableUsedColors();
            if (palette.GetEnabledColorCount() == 0)
                palette.EnableAllColors(1);
        }
        CString name;
        palette.GetPaletteName(name);
        text = FormatString(LoadResString(IDS_PALETTE_TEXT).c_str(), name.c_str(), palette.GetEnabledColorCount(),
                            palette.GetColorCount(), palette.GetUsedColorCount());
    }
}

void CTabViewCore::RepaintCell(int part, int bead, int subCell) {
    if (part < 0 || bead < 0 || subCell < 0 || part >= m_pattern.GetPartCount() ||
        bead >= m_pattern.GetPart(part).GetBeadCount())
        return;
    // The mark goes into the design before the window is tested, so it is kept even when there is
    // nothing to repaint.
    m_pattern.AddColorToGroup(part, bead, subCell);
    if (m_window == nullptr)
        return;
    // Without a picture the rectangle stays empty, and an empty rectangle means that the whole
    // window is repainted instead of the one bead.
    const CRect rect =
        m_pPatternImage ? GetBeadWindowRect(m_pattern, m_pPatternImage->GetDrawRect(), part, bead) : CRect();
    if (rect.IsRectEmpty())
        m_window->Invalidate(false);
    else
        m_window->InvalidateRect(rect, false);
}

void CTabViewCore::MarkBeadsOfColor(int part, int bead, int subCell) {
    if (part < 0 || bead < 0 || subCell < 0 || part >= m_pattern.GetPartCount())
        return;
    const CDesignPart& source = m_pattern.GetPart(part);
    if (bead >= source.GetBeadCount() || subCell >= static_cast<int>(source.GetBead(bead).m_subCells.size()))
        return;
    const int color = source.GetBead(bead).m_subCells[subCell].m_colorIndex;
    // Earlier marks are dropped first, so beads of other colours do not stay marked beside the new
    // ones.
    m_pattern.ClearColorGroups();
    for (int p = 0; p < m_pattern.GetPartCount(); ++p) {
        // Palettes can hold the same colour at different places. If index 5 of the clicked part
        // has a code that part 1 keeps at index 2, sub-cells with index 2 are marked there; a part
        // without that code is skipped. Hidden sub-cells are marked too, since m_shown is not
        // tested here.
        const int k = ColorInPart(m_pattern, part, color, p);
        if (k < 0)
            continue;
        const CDesignPart& target = m_pattern.GetPart(p);
        for (int b = 0; b < target.GetBeadCount(); ++b) {
            const auto& subCells = target.GetBead(b).m_subCells;
            for (int s = 0; s < static_cast<int>(subCells.size()); ++s)
                if (subCells[s].m_colorIndex == k)
                    m_pattern.SetColorInGroup(p, b, s, true);
        }
    }
    if (m_window != nullptr)
        m_window->Invalidate(false);
}

void CTabViewCore::MarkCellsWithKey(int colorIndex, bool clearFirst) {
    // Without a tool host, colorIndex is read as an index into the palette of part 0.
    const int from = m_toolHost != nullptr ? m_toolHost->GetCurPartIndex() : 0;
    if (colorIndex < 0 || from < 0 || from >= m_pattern.GetPartCount())
        return;
    bool decided = false;
    bool mark = true;
    for (int p = 0; p < m_pattern.GetPartCount(); ++p) {
        const int k = ColorInPart(m_pattern, from, colorIndex, p);
        if (k < 0)
            continue;
        const CDesignPart& target = m_pattern.GetPart(p);
        for (int b = 0; b < target.GetBeadCount(); ++b) {
            const auto& subCells = target.GetBead(b).m_subCells;
            for (int s = 0; s < static_cast<int>(subCells.size()); ++s) {
                if (subCells[s].m_colorIndex != k || subCells[s].m_shown == 0)
                    continue;
                // The first shown match decides for all the others, so the command switches the
                // colour as a whole. If beads 3, 7 and 9 match and 3 is already marked, all three
                // are unmarked, whatever 7 and 9 were. HasColorGroup must be asked before
                // ClearColorGroups wipes the answer. As the clearing waits for a match, a colour
                // with no shown sub-cell leaves the existing marks in place.
                if (!decided) {
                    decided = true;
                    mark = !m_pattern.HasColorGroup(p, b);
                    if (clearFirst)
                        m_pattern.ClearColorGroups();
                }
                m_pattern.SetColorInGroup(p, b, s, mark);
            }
        }
    }
    if (m_window != nullptr)
        m_window->Invalidate(false);
}

void CTabViewCore::MarkByRightClickMode(const CBeadHit& hit, int mode) {
    // Mode 0 marks the clicked bead alone and mode 1 every bead of its colour; with another mode
    // the click marks nothing.
    if (mode == 0)
        RepaintCell(hit.m_part, hit.m_beadIndex, hit.m_subCellIndex);
    else if (mode == 1)
        MarkBeadsOfColor(hit.m_part, hit.m_beadIndex, hit.m_subCellIndex);
}

bool CTabViewCore::GetRayCommandState(UINT id, bool& enabled, CString& text) const {
    // Rays are numbered from 0 and shown from 1, so m_menuRay 2 reads as 3 in the text. An id
    // outside the three ray commands returns false and leaves both outputs untouched.
    switch (id) {
    case ID_RAY_COPY:
        enabled = true;
        text = FormatString(LoadResString(IDS_COPY_RAY_TEXT).c_str(), m_menuRay + 1);
        return true;
    case ID_RAY_PASTE:
        // A plain paste onto the copied ray itself is greyed, while the rotated paste below allows
        // the same ray as its target.
        enabled = m_bRayCopied && m_menuRay >= 0 && m_menuRay != m_copiedRay;
        text = FormatString(LoadResString(IDS_PASTE_RAY_TEXT).c_str(), m_menuRay + 1, m_copiedRay + 1);
        return true;
    case ID_RAY_PASTE_ROTATED:
        enabled = m_bRayCopied && m_menuRay >= 0;
        text = FormatString(LoadResString(IDS_PASTE_TURNED_RAY_TEXT).c_str(), m_menuRay + 1, m_copiedRay + 1);
        return true;
    default:
        return false;
    }
}

void CTabViewCore::OnRButtonDown(UINT flags, const CPoint& point) {
    // The tool state is reset for every right click, even one that the password check or the hit
    // test then turns away.
    ResetMouseToolState();
    if (!::CheckDesignPassword(0) || !HasDesign())
        return;
    CBeadHit hit;
    // m_subCell is dereferenced further down, so a hit without one ends here.
    if (!HitTestBeadAt(true, point, hit) || hit.m_subCell == nullptr)
        return;
    if (m_window != nullptr && m_window->PassRightClickToWordCharts(hit.m_beadIndex))
        return;
    SelectPartOfBead(hit);
    const CColorSet& palette = m_pattern.GetPart(hit.m_part).m_palette;
    const CPaletteColor* color = palette.GetColor(hit.m_subCell->m_colorIndex);
    if (color == nullptr)
        return;
    // The code is copied before the panels and the settings sheet are called, so the selection at
    // the end does not depend on the palette entry still being where it was.
    const CString mfgCode = color->m_mfgCode;
    const int part = hit.m_part;
    // The colour replacement and the symbols sheet take the click for themselves; the sheet may ask for the
    // beads of the colour to be marked.
    if (IPanelsServices* panels = GetPanelsServices()) {
        const IPanelsServices::ERightClick answer = panels->OnViewRButtonDown(*this, hit);
        if (answer == IPanelsServices::ERightClick::MarkColour)
            MarkBeadsOfColor(hit.m_part, hit.m_beadIndex, hit.m_subCellIndex);
        // Only GoOn lets the click continue. MarkColour marks the beads and then stops here as
        // well.
        if (answer != IPanelsServices::ERightClick::GoOn)
            return;
    }
    // The open design settings sheet takes the bead for its active page; the click goes on.
    if (IAppServices* app = GetAppServices())
        app->DesignSettingsRButtonDown(hit);
    // Shift without Ctrl leads to the ray menu or to nothing. Ctrl alone marks beads and then goes
    // on to select the colour, as a click without modifiers does. Ctrl together with Shift or the
    // left button ends the click, and so does the left button alone.
    const bool ctrl = (flags & MK_CONTROL) != 0;
    const bool other = (flags & (MK_SHIFT | MK_LBUTTON)) != 0;
    if ((flags & MK_SHIFT) != 0 && !ctrl) {
        // The ray menu of a star whose symmetric dialog is open.
        const int ray = m_symPaint != nullptr ? m_symPaint->FindRayOfBead(part, hit.m_beadIndex) : -1;
        if (ray >= 0) {
            // Stored before the menu opens, because GetRayCommandState builds its texts from this
            // ray and OnRayCommand takes it as the ray to copy from or paste to.
            m_menuRay = ray;
            PopupRayMenu(point);
        }
        return;
    }
    if (ctrl && !other) {
        const CAppData* settings = GetAppData();
        MarkByRightClickMode(hit, settings != nullptr ? settings->nRightClickMode : 0);
    } else if (ctrl || other) {
        return;
    }
    if (m_toolHost == nullptr)
        return;
    // The pane's shape list follows the bead's shape when its "Выделить" box is ticked.
    const CAppData* settings = GetAppData();
    // m_effect is stored one higher than the position in the shape list: 3 selects shape 2, and
    // both 1 and 0 select shape 0.
    if (settings != nullptr && settings->bRightClickSelect)
        m_toolHost->SelectBeadShape(hit.m_subCell->m_effect > 0 ? hit.m_subCell->m_effect - 1 : 0);
    m_toolHost->SelectPartColor(part, mfgCode);
}

void CTabViewCore::OnRayCommand(UINT id) {
    bool enabled = false;
    CString text;
    // The state that greys the menu items also guards the commands, so a paste with no copied ray
    // and an unknown id both stop here.
    if (!GetRayCommandState(id, enabled, text) || !enabled)
        return;
    if (id == ID_RAY_COPY) {
        // Only the number of the ray is kept; no beads are copied at this point.
        m_copiedRay = m_menuRay;
        m_bRayCopied = true;
        return;
    }
    if (m_symPaint != nullptr && m_symPaint->PasteRay(m_copiedRay, m_menuRay, id == ID_RAY_PASTE_ROTATED))
        RedrawDesign(true, CString());
}
