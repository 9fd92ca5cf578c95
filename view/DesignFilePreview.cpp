/*
 * Reads a design for the open dialog, draws its first part and lists its facts. Load fills the
 * loader that Paint and GetInfoRows then work from, and both fall back to an empty result while no
 * parts are loaded. The drawing itself is a free function that needs just a pattern, so it also
 * serves designs that did not come through the preview.
 */
#include "view/DesignFilePreview.h"

#include "design/DesignInfo.h"
#include "foundation/Numbers.h"
#include "platform/FileNames.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "view/BeadPaintContext.h"
#include "view/BeadPainting.h"

bool CDesignFilePreview::Load(const CString& path, CString& error) {
    const bool loaded = m_design.Load(path);
    // The rows name the file previewed, wherever the design was first saved and under whatever name.
    if (loaded)
        m_design.SetFilePath(path);
    error = loaded ? CString() : GetDesignFileLoaderError();
    return loaded;
}

bool CDesignFilePreview::HasLoadedParts() const {
    return m_design.IsLoaded() && m_design.HasParts();
}

// Fills the background first, so a design without parts still leaves a clean rectangle. One paint
// context serves the whole loop: the cell and rectangle must both be replaced before each bead is
// drawn.
void PaintDesignBeads(CDC* dc, const CPattern& design, const CRect& rect) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    if (!design.HasParts())
        return;
    const CDesignPart& part = design.GetPart(0);
    CBeadPaintContext context(dc, &design, part, design.m_beadEffect, 0, 0, 0);
    const CRect fitted = FitRectKeepingAspect(rect, design.m_physicalWidth, design.m_physicalHeight);
    for (const CBeadCell& bead : part.m_beads) {
        if (!bead.IsShown())
            continue;
        context.m_cell = bead;
        context.m_rect = design.GetBeadRect(bead, fitted, 0);
        DrawBeadItems(context, design.m_beadEffect);
    }
}

void CDesignFilePreview::Paint(CDC* dc, const CRect& rect) {
    if (HasLoadedParts())
        PaintDesignBeads(dc, m_design, rect);
    else
        dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
}

std::vector<std::pair<CString, CString>> CDesignFilePreview::GetInfoRows(const CString& fileName) const {
    std::vector<std::pair<CString, CString>> rows;
    if (!HasLoadedParts())
        return rows;
    std::vector<CDesignInfoItem> items;
    BuildDesignInfoList(m_design, m_design.GetPart(0).m_palette, items, true, platform::GetDottedExtension(fileName),
                        0);
    rows.reserve(items.size());
    // The strings are moved out, so the items must not be read after this loop.
    for (CDesignInfoItem& item : items)
        rows.emplace_back(std::move(item.m_caption), std::move(item.m_value));
    return rows;
}

platform::ScopedHook<DesignPreviewFactory> InstallDesignFilePreview() {
    return InstallDesignPreviewFactory([] { return std::make_unique<CDesignFilePreview>(); });
}
