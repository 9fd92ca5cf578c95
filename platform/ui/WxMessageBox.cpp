/*
 * Builds a modal dialog from Win32-style message box flags and turns its outcome back into an
 * IDOK-style result. The flags choose the icon and the buttons; each button carries the wx id of
 * its result, a click ends the modal loop with that id, and Run translates it back. CWxMessageBox
 * makes one such dialog on the stack per call, so Show blocks until the box is answered.
 */
#include "platform/ui/WxMessageBox.h"

#include "platform/ui/WxString.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace platform {
namespace {

int ToWxId(int result) {
    switch (result) {
    case IDOK:
        return wxID_OK;
    case IDYES:
        return wxID_YES;
    case IDNO:
        return wxID_NO;
    default:
        return wxID_CANCEL;
    }
}

// Gives 0 for an id that is none of the four, which Run then checks against the box's buttons like
// any other result.
int FromWxId(int id) {
    switch (id) {
    case wxID_OK:
        return IDOK;
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    case wxID_CANCEL:
        return IDCANCEL;
    default:
        return 0;
    }
}

// An empty art id means the flags ask for no icon, and the constructor then adds no bitmap.
wxArtID IconArt(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return wxASCII_STR(wxART_ERROR);
    case MB_ICONQUESTION:
        return wxASCII_STR(wxART_QUESTION);
    case MB_ICONEXCLAMATION:
        return wxASCII_STR(wxART_WARNING);
    case MB_ICONASTERISK:
        return wxASCII_STR(wxART_INFORMATION);
    default:
        return {};
    }
}

struct ButtonSpec {
    int result;
    const char* label; // UTF-8
};

// The order here is the order on screen and the one the default button is counted in. Types not
// listed get a lone OK.
std::vector<ButtonSpec> Buttons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "ОК"}, {IDCANCEL, "Отмена"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "Да"}, {IDNO, "Нет"}, {IDCANCEL, "Отмена"}};
    case MB_YESNO:
        return {{IDYES, "Да"}, {IDNO, "Нет"}};
    default:
        return {{IDOK, "ОК"}};
    }
}

} // namespace

CMessageDialog::CMessageDialog(wxWindow* owner, const CString& text, const CString& caption, UINT flags)
    : wxDialog(owner, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | ((flags & MB_SYSTEMMODAL) ? wxSTAY_ON_TOP : 0)),
      m_flags(flags) {
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (const wxArtID art = IconArt(flags); !art.empty()) {
        body->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(art, wxASCII_STR(wxART_MESSAGE_BOX))), 0,
                  wxALL | wxALIGN_TOP, 10);
    }
    body->Add(new wxStaticText(this, wxID_ANY, ToWx(text)), 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(body, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButtons(buttons);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(column);
    // Escape must give the same result as closing the window, so both take it from
    // ClosedMessageBoxResult.
    SetEscapeId(ToWxId(ClosedMessageBoxResult(flags)));
    Bind(wxEVT_CLOSE_WINDOW, &CMessageDialog::OnClose, this);
    // Centring needs the final size, so it comes after the sizer has fitted the dialog.
    CentreOnParent();
}

void CMessageDialog::AddButtons(wxSizer* sizer) {
    const auto specs = Buttons(m_flags);
    // MB_DEFBUTTON2 with MB_YESNO gives index 1, the "Нет" button; with a lone OK it stays 0, so
    // some button is always the default.
    const size_t defaultIndex = (m_flags & MB_DEFMASK) == MB_DEFBUTTON2 && specs.size() > 1 ? 1 : 0;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto* button = new wxButton(this, ToWxId(specs[i].result), wxString::FromUTF8(specs[i].label));
        button->Bind(wxEVT_BUTTON, &CMessageDialog::OnButton, this);
        sizer->Add(button, 0, wxLEFT | wxRIGHT, 4);
        if (i == defaultIndex) {
            button->SetDefault();
            button->SetFocus();
        }
    }
}

void CMessageDialog::OnButton(wxCommandEvent& event) {
    // The id is the one AddButtons gave the button, so Run can map it back.
    EndModal(event.GetId());
}

void CMessageDialog::OnClose(wxCloseEvent&) {
    EndModal(ToWxId(ClosedMessageBoxResult(m_flags)));
}

int CMessageDialog::Run() {
    const int result = FromWxId(ShowModal());
    // A result the box has no button for is replaced, so the caller gets an answer that fits its
    // flags.
    return IsMessageBoxButton(m_flags, result) ? result : ClosedMessageBoxResult(m_flags);
}

int CWxMessageBox::Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) {
    CMessageDialog dialog(owner, text, caption, flags);
    return dialog.Run();
}

void CWxMessageBox::Beep(UINT) {
    wxBell();
}

ScopedHook<IMessageBoxHandler*> InstallWxMessageBox() {
    // Static, so the installed pointer stays valid however long the guard is kept.
    static CWxMessageBox handler;
    return InstallMessageBoxHandler(&handler);
}

} // namespace platform
