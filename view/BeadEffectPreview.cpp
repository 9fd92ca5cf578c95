/*
 * Paints one sample bead through DrawBeadEffect, the same way as a real one. SetEffect and
 * SetDepth only change the stored state; the next Paint shows it.
 */
#include "view/BeadEffectPreview.h"

#include "platform/dc/DC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"

#include <algorithm>

namespace {
constexpr COLORREF kPreviewTeal = 0x808000;
}

// The design is copied but the palette is kept as a pointer, so it must outlive the preview.
CBeadEffectPreview::CBeadEffectPreview(const CPattern& design, const CColorSet* palette)
    : m_design(design), m_palette(palette) {}

bool CBeadEffectPreview::SetEffect(int code) {
    if (code < 0 || code > 36)
        return false;
    m_effect = code;
    return true;
}

void CBeadEffectPreview::SetDepth(int depth) {
    std::fill(m_design.m_effectSettings.begin(), m_design.m_effectSettings.end(), depth);
}

CRect CBeadEffectPreview::GetBeadRect(const CRect& client) {
    // A client of 100 by 60 gives side 58, left 21 and top 1. A client 2 or less in either
    // direction gives an empty square.
    const int side = std::min(client.Width(), client.Height()) - 2;
    const int left = client.left + (client.Width() - side) / 2;
    const int top = client.top + (client.Height() - side) / 2;
    return CRect(left, top, left + side, top + side);
}

void CBeadEffectPreview::Paint(CDC* dc, const CRect& client, COLORREF face) {
    dc->FillSolidRect(&client, face);
    // A design without parts or an empty palette still shows the bead: a default part, a default entry.
    static const CDesignPart kDefaultPart;
    const CDesignPart& part = m_design.HasParts() ? m_design.GetPart(0) : kDefaultPart;
    CPaletteColor entry{CRgbColor(kPreviewTeal), CString()};
    if (m_palette != nullptr && m_palette->GetColorCount() > 0)
        entry = *m_palette->GetColor(0);
    CBeadPaintContext context(dc, &m_design, part, m_effect, 1, 0, 0);
    const CRect bead = GetBeadRect(client);
    // Tested after the fill, so a window too small for a bead still gets its background.
    if (bead.IsRectEmpty())
        return;
    DrawBeadEffect(context, bead, kPreviewTeal, m_effect, entry);
}
