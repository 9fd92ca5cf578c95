/*
 * Declares the colour panels' side of the service interface through which the view opens windows
 * for palettes, package data, colour groups, views by colour code and symbols. The paired Can
 * queries answer true without looking at the view, so whether an operation can go ahead is settled
 * in the operation itself, through its bool result. The two page factories return unique pointers,
 * so the caller owns the pages.
 */
#pragma once
// The colour panels' windows as the view and the frame reach them.

#include "platform/Hook.h"
#include "view/PanelsServices.h"

class CPanelsServices : public IPanelsServices {
public:
    bool CanReplacePalette() const override { return true; }
    bool ReplacePalette(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    bool CanEditPackageData() const override { return true; }
    bool EditPackageData(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    // Returns a plain pointer, unlike the page factories below, so the caller gets no ownership
    // through it.
    IColorPanels* GetPaneListPanels() override;
    bool CanEditColorGroup() const override { return true; }
    bool EditColorGroup(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    bool CanCustomizeViewByMfgCode() const override { return true; }
    bool CustomizeViewByMfgCode(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane) override;
    bool CanEditSymbols() const override { return true; }
    bool EditSymbols(wxWindow* parent, CTabViewCore& view, IViewToolHost* pane,
                     std::function<void(UINT)> sendCommand) override;
    bool OnViewLButtonDown(CTabViewCore& view, const CBeadHit& hit) override;
    ERightClick OnViewRButtonDown(CTabViewCore& view, const CBeadHit& hit) override;
    bool ShowNearestColors(CTabViewCore& view, IViewToolHost* pane, const CBeadHit& hit) override;
    // The redraw callback is handed over at creation, so the page can ask for a repaint without
    // knowing the view.
    std::unique_ptr<IBeadContourPage> CreateBeadContourPage(CPattern& design, int currentPart,
                                                            std::function<void()> redraw) override;
    std::unique_ptr<IPreferencePage> CreatePalettePage(CTabViewCore& view, IViewToolHost* pane) override;
};

// Registers the colour panels' windows for the program's run.
platform::ScopedHook<IPanelsServices*> InstallPanelsServices();
