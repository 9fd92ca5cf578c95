/*
 * Builds small controls for the preference pages and registers them with the dialog host under
 * their ids. In the spin edit the buttons hold the number and the read-only edit only displays it,
 * so each change has to be written to both. The slider and spin controls report through callbacks,
 * and icons that cannot be loaded become blank pictures in an image list.
 */
#include "app/ui/PrefsControls.h"

#include "foundation/Texts.h"
#include "platform/Resources.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/WxCast.h"

#include <wx/imaglist.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

namespace prefs_ui {

// Must run before the other methods, which use the controls made here. The handlers capture this
// object, so it must stay at its address as long as the buttons can send events. Both callbacks
// are looked up at each event and may be set later.
void CSpinEdit::Create(platform::CDlgHost& host, wxWindow* parent, UINT editId, UINT spinId) {
    m_edit = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(48, -1), wxTE_READONLY);
    m_spin = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    host.AddDlgItem(editId, m_edit);
    host.AddDlgItem(spinId, m_spin);
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        m_edit->SetValue(wxString::Format(wxASCII_STR("%d"), event.GetPosition()));
        if (m_changed)
            m_changed();
    });
    m_spin->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        event.Skip();
        if (m_ended)
            m_ended();
    });
}

// The edit's text is not touched here, so SetPos should follow to bring it in line with the new
// range.
void CSpinEdit::SetRange(int minimum, int maximum) {
    m_spin->SetRange(minimum, maximum);
}

void CSpinEdit::SetPos(int position) {
    m_spin->SetValue(position);
    // SetValue sends no spin event, so the text is written here, read back from the buttons to
    // show what they hold rather than what was asked for.
    m_edit->SetValue(wxString::Format(wxASCII_STR("%d"), m_spin->GetValue()));
}

int CSpinEdit::GetPos() const {
    return m_spin->GetValue();
}

wxSlider* MakeSlider(platform::CDlgHost& host, wxWindow* parent, UINT id, int minimum, int maximum,
                     std::function<void(int)> moved, std::function<void(int)> ended) {
    auto* slider = new wxSlider(parent, wxID_ANY, minimum, minimum, maximum, wxDefaultPosition, wxSize(200, -1));
    host.AddDlgItem(id, slider);
    // An empty std::function throws when called, so a callback left out is not bound at all.
    if (moved) {
        // Every move but the end of a drag: thumb tracking, keys and page clicks.
        for (auto type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                          wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM})
            slider->Bind(type, [slider, moved](wxScrollEvent&) { moved(slider->GetValue()); });
    }
    if (ended)
        slider->Bind(wxEVT_SCROLL_CHANGED, [slider, ended](wxScrollEvent&) { ended(slider->GetValue()); });
    return slider;
}

wxBitmap ResourceIconBitmap(UINT iconId, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return wxBitmap();
    const auto image = library->Icon(iconId, size);
    if (!image)
        return wxBitmap();
    wxImage picture = platform::ToWxImage(*image);
    // The library may give a picture of another size, so a 32-pixel one asked for at 16 is scaled
    // down.
    if (picture.GetWidth() != size || picture.GetHeight() != size)
        picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(picture);
}

int AddResourceIcon(wxImageList& list, UINT iconId) {
    int width = 16, height = 16;
    list.GetSize(0, width, height);
    wxBitmap bitmap = ResourceIconBitmap(iconId, width);
    if (!bitmap.IsOk()) {
        wxImage blank(width, height);
        // A new image is black and InitAlpha makes it opaque; only the zeros set below make it
        // invisible.
        blank.InitAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                blank.SetAlpha(x, y, 0);
        bitmap = wxBitmap(blank);
    }
    return list.Add(bitmap);
}

} // namespace prefs_ui
