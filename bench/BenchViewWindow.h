#pragma once
// A design view window for benchmarks: a 1920 x 1080 client area that draws, invalidates and reports nothing, so
// the measured work is the view's own.

#include "view/DesignViewWindow.h"

#include <memory>

class CBenchViewWindow : public IDesignViewWindow {
public:
    CRect GetClientRect() const override { return CRect(0, 0, 1920, 1080); }
    void Invalidate(bool) override {}
    void InvalidateRect(const CRect&, bool) override {}
    void InvalidateRgn(const CRgn&, bool) override {}
    bool WantsNavigationNotice() const override { return false; }
    bool IsWordChartOpen(EWordChart) const override { return false; }
    void DrawWordChartSelection(EWordChart, CDC*, const CRect&) override {}
    void DrawClassicBeadMark(CDC*, const CRect&, int) override {}
    int GetCurPartIndex() const override { return 0; }
    void UpdatePaletteList(bool, int) override {}
};
