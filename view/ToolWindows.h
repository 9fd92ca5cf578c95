#pragma once
// The modeless tool windows that work on the design while it is open. Each window sets the design view's pointer
// to itself when it opens and clears it on its own close path; the view only reads the pointers and clears them.

#include "platform/WinTypes.h"
#include "view/DesignViewWindow.h"

class CDC;

class CToolWindow {
public:
    virtual ~CToolWindow() = default;
    // Closes the window; its close path clears the view's pointer.
    virtual void CloseToolWindow() = 0;
    // Hides or shows the window while another window needs the screen.
    virtual void ShowToolWindow(bool /*show*/) {}
    // The design changed (after the view showed it): a window that shows facts about the design refreshes them.
    virtual void OnDesignChanged() {}
};

// A word-chart window: it draws its selection over the design where the view shows it.
class CWordChartWindow : public CToolWindow {
public:
    virtual void DrawSelection(CDC* dc, const CRect& drawRect) = 0;
    // The flat designs' word chart marks each bead of its selection as the renderer paints it.
    virtual void DrawBeadMark(CDC* /*dc*/, const CRect& /*beadRect*/, int /*beadIndex*/) {}
    // A bead of part 0 right-clicked in the view: the window finds its row (directly or by a posted message).
    virtual void OnBeadRightClick(int /*beadIndex*/) {}
};

// The design view's tool-window pointers, null while the window is closed.
class CTabViewToolWindows {
public:
    CToolWindow* m_pPaletteSymbolsSheet = nullptr;
    CToolWindow* m_pAdjustSheet = nullptr;
    CToolWindow* m_pViewByMfgCodeDlg = nullptr;
    CToolWindow* m_pNearestColorsDlg = nullptr;
    // Flat and polygon designs; which window depends on the design kind.
    CToolWindow* m_pSymPaintAllDlg = nullptr;
    CToolWindow* m_pBellSymPaintDlg = nullptr;
    CToolWindow* m_pSymPaintStarDlg = nullptr;
    CToolWindow* m_pSymPaintClassicDlg = nullptr;
    CToolWindow* m_pSymPaintPodDlg = nullptr;
    CToolWindow* m_pAddRemoveGeomDlg = nullptr;
    CToolWindow* m_pBellDlg = nullptr;
    CWordChartWindow* m_pLegendDlgPod = nullptr;
    CWordChartWindow* m_pLegendDlgBell = nullptr;
    CWordChartWindow* m_pLegendDlgClassic = nullptr;
    CWordChartWindow* m_pLegendDlgStar = nullptr;
    CWordChartWindow* m_pLegendDlg2DropStar = nullptr;
    CWordChartWindow* m_pLegendDlgCommon = nullptr;
    CToolWindow* m_pImportPhotoDlg = nullptr;
    CToolWindow* m_pEyeDropperDlg = nullptr;
    CToolWindow* m_pVisibleStarSideDlg = nullptr;
    CToolWindow* m_pShowBellAsDlg = nullptr;
    CToolWindow* m_pWizardSheet = nullptr;
    CToolWindow* m_pDesignParamSheet = nullptr;
    CToolWindow* m_pColorGroupDlg = nullptr;
    CToolWindow* m_pDisplayOnlyColorsDlg = nullptr;
    CToolWindow* m_pSelectForbiddenDlg = nullptr;

    // A busy tool window is open: the mouse tools and the idle commands wait. The symmetric-drawing, word-chart,
    // eyedropper, visible-side and bell display windows do not count.
    bool IsToolDialogOpen() const {
        for (const CToolWindow* w : {m_pWizardSheet, m_pDesignParamSheet, m_pColorGroupDlg, m_pDisplayOnlyColorsDlg,
                                     m_pSelectForbiddenDlg, m_pPaletteSymbolsSheet, m_pBellDlg, m_pAdjustSheet,
                                     m_pAddRemoveGeomDlg, m_pImportPhotoDlg, m_pViewByMfgCodeDlg, m_pNearestColorsDlg})
            if (w != nullptr)
                return true;
        return false;
    }
    // Closes every open symmetric-drawing window; true when one was open.
    bool CloseSymmetricDialogs() {
        bool closed = false;
        for (CToolWindow* w :
             {m_pSymPaintAllDlg, m_pBellSymPaintDlg, m_pSymPaintClassicDlg, m_pSymPaintPodDlg, m_pSymPaintStarDlg})
            if (w != nullptr) {
                w->CloseToolWindow();
                closed = true;
            }
        m_pSymPaintAllDlg = m_pBellSymPaintDlg = m_pSymPaintClassicDlg = m_pSymPaintPodDlg = m_pSymPaintStarDlg =
            nullptr;
        return closed;
    }
    // Clearing the design closes the windows that work on it; word charts would work on a design without parts.
    void CloseWindowsOfDesign() {
        CToolWindow** windows[] = {&m_pVisibleStarSideDlg, &m_pShowBellAsDlg,    &m_pPaletteSymbolsSheet, &m_pBellDlg,
                                   &m_pAdjustSheet,        &m_pViewByMfgCodeDlg, &m_pNearestColorsDlg};
        for (CToolWindow** w : windows)
            Close(*w);
        CloseSymmetricDialogs();
        CWordChartWindow** charts[] = {&m_pLegendDlgPod,  &m_pLegendDlgBell,      &m_pLegendDlgCommon,
                                       &m_pLegendDlgStar, &m_pLegendDlg2DropStar, &m_pLegendDlgClassic};
        for (CWordChartWindow** w : charts)
            Close(*w);
    }
    // The open windows that make way together for another window.
    template <typename Visit> void ForEachGroupDialog(Visit visit) const {
        for (CToolWindow* w :
             {m_pVisibleStarSideDlg, m_pShowBellAsDlg, m_pPaletteSymbolsSheet, m_pBellDlg, m_pAdjustSheet,
              m_pViewByMfgCodeDlg, m_pNearestColorsDlg, m_pSymPaintAllDlg, m_pBellSymPaintDlg, m_pSymPaintStarDlg,
              m_pSymPaintClassicDlg, m_pSymPaintPodDlg, static_cast<CToolWindow*>(m_pLegendDlgPod),
              static_cast<CToolWindow*>(m_pLegendDlgBell), static_cast<CToolWindow*>(m_pLegendDlgCommon)})
            if (w != nullptr)
                visit(w);
    }

    // Every open tool window.
    template <typename Visit> void ForEachToolWindow(Visit visit) const {
        for (CToolWindow* w :
             {m_pPaletteSymbolsSheet, m_pAdjustSheet, m_pViewByMfgCodeDlg, m_pNearestColorsDlg, m_pSymPaintAllDlg,
              m_pBellSymPaintDlg, m_pSymPaintStarDlg, m_pSymPaintClassicDlg, m_pSymPaintPodDlg, m_pAddRemoveGeomDlg,
              m_pBellDlg, static_cast<CToolWindow*>(m_pLegendDlgPod), static_cast<CToolWindow*>(m_pLegendDlgBell),
              static_cast<CToolWindow*>(m_pLegendDlgClassic), static_cast<CToolWindow*>(m_pLegendDlgStar),
              static_cast<CToolWindow*>(m_pLegendDlg2DropStar), static_cast<CToolWindow*>(m_pLegendDlgCommon),
              m_pImportPhotoDlg, m_pEyeDropperDlg, m_pVisibleStarSideDlg, m_pShowBellAsDlg, m_pWizardSheet,
              m_pDesignParamSheet, m_pColorGroupDlg, m_pDisplayOnlyColorsDlg, m_pSelectForbiddenDlg})
            if (w != nullptr)
                visit(w);
    }

    // The open word-chart window of a kind; null when none is open.
    CWordChartWindow* GetWordChartWindow(EWordChart chart) const {
        switch (chart) {
        case EWordChart::Star:
            return m_pLegendDlgStar;
        case EWordChart::DoubleStar:
            return m_pLegendDlg2DropStar;
        case EWordChart::Pod:
            return m_pLegendDlgPod;
        case EWordChart::Bell:
            return m_pLegendDlgBell;
        case EWordChart::Common:
            return m_pLegendDlgCommon;
        case EWordChart::Classic:
            return m_pLegendDlgClassic;
        }
        return nullptr;
    }

private:
    template <typename T> static void Close(T*& window) {
        if (T* w = window) {
            window = nullptr;
            w->CloseToolWindow();
        }
    }
};
