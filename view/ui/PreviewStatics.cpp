/*
 * Both controls keep a preview as state and draw it from PaintClient: a setter changes what is
 * kept and invalidates the control, and the next paint shows it.
 */
#include "view/ui/PreviewStatics.h"

#include "foundation/MainFrameInterfaces.h"
#include "imaging/Image.h"
#include "platform/dc/System.h"
#include "platform/ui/WxWindowHandle.h"
#include "view/PatternPreview.h"
#include "view/ui/TabView.h"

CBeadEffectStatic::CBeadEffectStatic(wxWindow* parent, int controlId, const CPattern& design, const CColorSet* palette)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, wxDefaultSize), m_preview(design, palette) {}

// An effect code the preview answers with false causes no repaint.
void CBeadEffectStatic::SetEffect(int code) {
    if (m_preview.SetEffect(code))
        Invalidate();
}

void CBeadEffectStatic::SetDepth(int depth) {
    m_preview.SetDepth(depth);
    Invalidate();
}

void CBeadEffectStatic::PaintClient(CDC* dc, const CRect& client) {
    m_preview.Paint(dc, client, GetSysColor(COLOR_BTNFACE));
}

CStaticPatternPreview::CStaticPatternPreview(wxWindow* parent, int controlId)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, wxDefaultSize) {}

// Defined here, where Image.h is included: the header has CImage as a bare declaration, and
// unique_ptr needs the full type to delete it.
CStaticPatternPreview::~CStaticPatternPreview() = default;

bool CStaticPatternPreview::RenderPattern(CPattern& design, int factor) {
    if (!RenderPatternPreview(design, GetClientCRect(), factor, OpenDesignBackColor(), m_image))
        return false;
    Invalidate();
    return true;
}

// Before a first successful RenderPattern the image passed on is null.
void CStaticPatternPreview::PaintClient(CDC* dc, const CRect& client) {
    PaintPatternPreview(dc, client, OpenDesignBackColor(), m_image.get());
}
