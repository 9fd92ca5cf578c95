#pragma once
// CAppStatusBar: the main frame's status bar. Three fields (the message pane, then the two whose places the
// information items take); its whole strip is painted by CStatusStrip through the window's backing.

#include "app/StatusStrip.h"

#include <functional>

#include <wx/statusbr.h>

class CAppStatusBar : public wxStatusBar, public IStatusStripSource {
public:
    CAppStatusBar(wxWindow* parent, wxWindowID id);

    void SetDesign(const CPattern* design) { m_design = design; }
    // The design view's information texts (1 the design, 2 the palette).
    void SetTextSource(std::function<CString(int)> source) { m_textSource = std::move(source); }
    CStatusStrip& Strip() { return m_strip; }
    // The strip after a change of state (bead under the mouse, display switches, information texts).
    void Repaint();

    CString FormatStatusText(int which) const override;
    const CPattern* GetStatusPattern() const override { return m_design; }

private:
    void Paint();
    void OnContextMenu(wxContextMenuEvent& event);

    CStatusStrip m_strip;
    const CPattern* m_design = nullptr;
    std::function<CString(int)> m_textSource;
};
