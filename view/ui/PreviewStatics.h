#pragma once
// The static previews: one bead with a chosen effect and depth (CBeadEffectStatic), and a design picture fitted
// into the control (CStaticPatternPreview).

#include "controls/ui/PaintedWindow.h"
#include "view/BeadEffectPreview.h"

#include <memory>

class CImage;

class CBeadEffectStatic : public CPaintedWindow {
public:
    CBeadEffectStatic(wxWindow* parent, int controlId, const CPattern& design, const CColorSet* palette);
    void SetEffect(int code);
    void SetDepth(int depth);

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    CBeadEffectPreview m_preview;
};

class CStaticPatternPreview : public CPaintedWindow {
public:
    CStaticPatternPreview(wxWindow* parent, int controlId);
    ~CStaticPatternPreview() override;
    // A new picture from the design; false keeps the old one.
    bool RenderPattern(CPattern& design, int factor);
    bool HasImage() const { return m_image != nullptr; }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    std::unique_ptr<CImage> m_image;
};
