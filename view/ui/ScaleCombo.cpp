/*
 * Offers a list of zoom steps and an edit field, and turns either into a request to the parent. A
 * picked item is looked up in m_values, which runs parallel to the list; a typed text goes through
 * the shared zoom parser. Both end in a posted kMsgNewScaleAsked, and the parent's answer comes
 * back through OnSetScale.
 */
#include "view/ui/ScaleCombo.h"

#include "foundation/LogFont.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ZoomSteps.h"

#include <cstdio>

namespace {

// 150 gives "150%".
CString PercentText(int percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

} // namespace

CScaleCombo::CScaleCombo(wxWindow* parent, wxWindowID id)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxTE_PROCESS_ENTER) {
    Bind(wxEVT_COMBOBOX, &CScaleCombo::OnSelEndOk, this);
    Bind(wxEVT_TEXT_ENTER, &CScaleCombo::OnEnter, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_focused = true;
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        m_focused = false;
        e.Skip();
    });
    kMsgSetScale.SetHandler(this, [this](WPARAM, LPARAM percent) { return OnSetScale(percent); });
}

void CScaleCombo::Init(bool withFit) {
    FillScaleList(withFit);
    CLogFont font("MS Sans Serif", 10);
    font.lfCharSet = 204;
    m_font = platform::LogFontToWxFont(font);
    SetFont(m_font);
    Refresh();
}

// Texts and values are filled together, because a selection index is used directly as an index
// into m_values.
void CScaleCombo::FillScaleList(bool withFit) {
    Clear();
    m_values.clear();
    for (const auto& [text, value] : GetScaleListItems(withFit)) {
        Append(platform::ToWx(text));
        m_values.push_back(value);
    }
    // The fifth item needs at least five entries. Selecting it from code raises no event, so no
    // zoom is asked for.
    if (m_values.size() > 4)
        SetSelection(4);
}

bool CScaleCombo::GetSelectedScale(int& percent, bool& fit) const {
    const int selection = GetSelection();
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_values.size()))
        return false;
    const int value = m_values[static_cast<size_t>(selection)];
    // The value -1 marks the fit entry; percent is then left as the caller had it.
    fit = value == -1;
    if (!fit)
        percent = value;
    return true;
}

void CScaleCombo::OnSelEndOk(wxCommandEvent&) {
    int percent = 0;
    bool fit = false;
    // The first argument tells the two cases apart: fit goes out as (1, 0), a step of 150 % as (0,
    // 150).
    if (GetSelectedScale(percent, fit))
        kMsgNewScaleAsked.Post(GetParent(), fit ? 1 : 0, fit ? 0 : percent);
}

bool CScaleCombo::ParseScaleText(CString& text, int& percent) {
    // The parent is asked for its zoom when the parser calls for it; 100 stands in without a
    // parent. ChangeValue puts the text in the field without raising a text event.
    const bool parsed = ::ParseScaleText(text, percent, [this] {
        wxWindow* parent = GetParent();
        return parent != nullptr ? static_cast<int>(kMsgGetCurScale.Send(parent)) : 100;
    });
    if (!parsed)
        ChangeValue(platform::ToWx(text));
    return parsed;
}

void CScaleCombo::OnEnter(wxCommandEvent& event) {
    CString text = platform::FromWx(GetValue());
    int percent = 0;
    // On refusal the field has already been rewritten, and nothing is posted.
    if (!ParseScaleText(text, percent)) {
        event.Skip();
        return;
    }
    kMsgNewScaleAsked.Post(GetParent(), 0, percent);
    ChangeValue(platform::ToWx(text));
}

void CScaleCombo::SetScaleText(int percent) {
    ChangeValue(platform::ToWx(PercentText(percent)));
}

LRESULT CScaleCombo::OnSetScale(LPARAM percent) {
    CString text = platform::FromWx(GetValue());
    int shown = 0;
    // Parsing must not fall back on the parent here: the parent is who tells the combo what to show.
    const bool parsed = ::ParseScaleText(text, shown, [] { return -1; });
    // Numbers are compared, not texts: a field that already reads as the told zoom is left
    // untouched while the user may be editing it.
    if (!parsed || shown != static_cast<int>(percent))
        SetScaleText(static_cast<int>(percent));
    return 1;
}

void CScaleCombo::AddToolTip() {
    const CString tip = LoadResString(IDS_SCALE_TIP);
    // Without a line break the whole string becomes the tip.
    SetToolTip(platform::ToWx(tip.substr(0, tip.find('\n'))));
}
