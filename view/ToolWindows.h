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
};

// A word-chart window: it draws its selection over the design where the view shows it.
class CWordChartWindow : public CToolWindow {
public:
    virtual void DrawSelection(CDC* dc, const CRect& drawRect) = 0;
    // The flat designs' word chart marks each bead of its selection as the renderer paints it.
    virtual void DrawBeadMark(CDC* /*dc*/, const CRect& /*beadRect*/, int /*beadIndex*/) {}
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

    // The colour-group window calls it when it closes.
    void DetachColorGroupDlg() { m_pColorGroupDlg = nullptr; }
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
};
