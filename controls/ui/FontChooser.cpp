/*
 * Runs the wxWidgets font dialog on a LOGFONT the caller owns: that font seeds the dialog, and
 * only OK writes the choice back, so a cancel leaves it untouched.
 */
#include "controls/ui/FontChooser.h"

#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/ui/WxFont.h"

#include <wx/fontdlg.h>

#include <cmath>
#include <cstring>

namespace {
// One caption shared by all choosers: the one constructed last sets the title for every later
// DoModal.
CString& Caption() {
    static CString caption;
    return caption;
}
} // namespace

CFontChooser::CFontChooser(LOGFONT* font, UINT captionId, wxWindow* parent) : m_font(font), m_parent(parent) {
    Caption() = LoadResString(captionId);
}

bool CFontChooser::DoModal() {
    if (m_font == nullptr)
        return false;
    wxFontData data;
    data.SetInitialFont(platform::LogFontToWxFont(*m_font));
    data.EnableEffects(false);
    wxFontDialog dialog(m_parent, data);
    if (!Caption().empty())
        dialog.SetTitle(wxString::FromUTF8(platform::Cp1251ToUtf8(Caption())));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    // The size is passed in tenths of a point, rounded: 10.5 points gives 105.
    TakeChoice(platform::WxFontToLogFont(chosen), static_cast<int>(std::lround(chosen.GetFractionalPointSize() * 10)));
    return true;
}

// Overwrites only face, height, width, weight and italic; the caller's other fields, such as
// underline and character set, keep their values. Needs a non-null m_font, which DoModal checks
// first.
void CFontChooser::TakeChoice(const LOGFONT& chosen, int pointTenths) {
    std::memcpy(m_font->lfFaceName, chosen.lfFaceName, sizeof m_font->lfFaceName);
    m_font->lfHeight = chosen.lfHeight;
    m_font->lfWidth = 0;
    m_font->lfWeight = chosen.lfWeight;
    m_font->lfItalic = chosen.lfItalic;
    m_pointSize = pointTenths;
}
