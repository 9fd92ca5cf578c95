/*
 * Shows the palette of one design part as a list of colours, with a radio box of drawing tools
 * above it. The design is only pointed to, so it must outlive the pane's use of it. SetDesign and
 * SetCurPartIndex choose the part and refill the list through FillColorList, which keeps list rows
 * equal to palette indices. GetCurColor and SelectColorByMfg rest on that match, so a palette
 * changed in place needs another FillColorList.
 */
#include "app/ui/PaneStandIn.h"

#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "platform/ui/WxString.h"

#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

namespace {

// The tools' tooltip strings, shown up to their first colon.
constexpr UINT kToolTexts[] = {421, 422, 425, 427, 428};

wxString ToolName(UINT id) {
    // A text such as "Pen: draws beads" gives "Pen"; one without a colon is used whole.
    CString text = LoadResString(id);
    const size_t colon = text.find(':');
    if (colon != CString::npos)
        text.resize(colon);
    return platform::ToWx(text);
}

} // namespace

CPaneStandIn::CPaneStandIn(wxWindow* parent, const wxSize& minSize) : wxPanel(parent, wxID_ANY) {
    SetMinSize(minSize);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    wxArrayString tools;
    for (UINT id : kToolTexts)
        tools.Add(ToolName(id));
    m_tools = new wxRadioBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, tools, 1);
    m_colors = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    layout->Add(m_tools, 0, wxEXPAND | wxALL, 2);
    layout->Add(m_colors, 1, wxEXPAND | wxALL, 2);
    SetSizer(layout);
    // The handler is looked up at each click, so it may be set after construction. SetSelection
    // sends no such event, so SetDrawTool does not call it.
    m_tools->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) {
        if (m_onToolChanged)
            m_onToolChanged();
    });
}

void CPaneStandIn::SetDesign(const CPattern* design) {
    m_design = design;
    m_part = 0;
    FillColorList();
}

void CPaneStandIn::SetCurPartIndex(int part) {
    // Choosing the part already shown returns here too and does not refill the list.
    if (m_design == nullptr || part < 0 || part >= m_design->GetPartCount() || part == m_part)
        return;
    m_part = part;
    FillColorList();
}

void CPaneStandIn::FillColorList() {
    // Clear drops the selection, so the row is kept by number, not by colour: row 7 is selected
    // again in a list of 9 but not in one of 5.
    const int selected = m_colors->GetSelection();
    m_colors->Clear();
    if (m_design == nullptr || !m_design->HasParts())
        return;
    // The design may have fewer parts than when m_part was set: part 3 of a design with two parts
    // falls back to 0.
    if (m_part >= m_design->GetPartCount())
        m_part = 0;
    const CColorSet& palette = m_design->GetPart(m_part).m_palette;
    wxArrayString items;
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const CPaletteColor* color = palette.GetColor(i);
        CString text = color->m_mfgCode;
        if (!color->m_nick.empty())
            text += " " + color->m_nick;
        items.Add(platform::ToWx(text));
    }
    if (!items.IsEmpty())
        m_colors->Append(items);
    if (selected >= 0 && selected < static_cast<int>(m_colors->GetCount()))
        m_colors->SetSelection(selected);
}

bool CPaneStandIn::GetCurColor(CPaletteColor& color, int& index) const {
    index = m_colors->GetSelection();
    // The index is written even when the answer is false; with nothing selected it is wxNOT_FOUND.
    if (m_design == nullptr || index == wxNOT_FOUND || m_part >= m_design->GetPartCount())
        return false;
    const CPaletteColor* entry = m_design->GetPart(m_part).m_palette.GetColor(index);
    if (entry == nullptr)
        return false;
    color = *entry;
    return true;
}

bool CPaneStandIn::SelectColorByMfg(const CString& mfgCode) {
    if (m_design == nullptr || m_part >= m_design->GetPartCount())
        return false;
    const int index = m_design->GetPart(m_part).m_palette.FindColorIndexByMfg(mfgCode);
    // A palette that has grown since the last fill can give an index beyond the rows shown, so the
    // list's count is checked too.
    if (index < 0 || index >= static_cast<int>(m_colors->GetCount()))
        return false;
    m_colors->SetSelection(index);
    return true;
}

int CPaneStandIn::GetDrawTool() const {
    return m_tools->GetSelection();
}

void CPaneStandIn::SetDrawTool(int tool) {
    if (tool >= 0 && tool < static_cast<int>(m_tools->GetCount()))
        m_tools->SetSelection(tool);
}
