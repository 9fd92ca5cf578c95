#pragma once
// The control pane's stand-in until the pane itself is built: a plain list of the current part's colours (its
// selection is the colour the mouse tools paint with) and the five drawing tools.

#include "platform/WinTypes.h"

#include <functional>

#include <wx/panel.h>

class wxListBox;
class wxRadioBox;
class CPaletteColor;
class CPattern;

class CPaneStandIn : public wxPanel {
public:
    CPaneStandIn(wxWindow* parent, const wxSize& minSize);

    // The design whose parts the pane shows; the list is refilled for the current part.
    void SetDesign(const CPattern* design);
    void FillColorList();
    int GetCurPartIndex() const { return m_part; }
    void SetCurPartIndex(int part);
    // The selected colour and its palette index; false when none is selected.
    bool GetCurColor(CPaletteColor& color, int& index) const;
    // Selects the colour with the manufacturer code; false when the palette has none.
    bool SelectColorByMfg(const CString& mfgCode);
    int GetDrawTool() const;
    void SetDrawTool(int tool);
    // Called when the user picks another tool.
    void SetToolChangedHandler(std::function<void()> handler) { m_onToolChanged = std::move(handler); }

    wxListBox* GetColorList() const { return m_colors; }
    wxRadioBox* GetToolBox() const { return m_tools; }

private:
    const CPattern* m_design = nullptr;
    int m_part = 0;
    wxListBox* m_colors = nullptr;
    wxRadioBox* m_tools = nullptr;
    std::function<void()> m_onToolChanged;
};
