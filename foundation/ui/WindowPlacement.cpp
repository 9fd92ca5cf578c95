#include "foundation/ui/WindowPlacement.h"

#include "foundation/Placement.h"
#include "platform/ui/WxCast.h"

#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/toplevel.h>

namespace {

CRect ToCRect(const wxRect& r) {
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect ScreenClientRect(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

CRect WorkAreaOf(wxWindow* window) {
    const int index = wxDisplay::GetFromWindow(window);
    return ToCRect(wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea());
}

void VetoClose(wxCloseEvent& event) {
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

} // namespace

void PositionWindowBeside(wxWindow* window, wxWindow* reference, bool keepLeft, int divisor) {
    const wxSize size = window->GetSize();
    const CRect rect =
        ComputeWindowBesideRect(CSize(size.x, size.y), ScreenClientRect(reference), ToCRect(reference->GetScreenRect()),
                                keepLeft, divisor, WorkAreaOf(reference));
    wxPoint position(rect.left, rect.top);
    if (!window->IsTopLevel() && window->GetParent() != nullptr)
        position = window->GetParent()->ScreenToClient(position);
    window->SetSize(position.x, position.y, rect.Width(), rect.Height());
    window->Refresh();
}

void GetCtrlRectInDialog(wxWindow* dialog, wxWindow* control, CRect& rect) {
    const CRect controlClient = ScreenClientRect(control);
    const wxPoint dialogOrigin = dialog->ClientToScreen(wxPoint(0, 0));
    rect = controlClient;
    rect.OffsetRect(-dialogOrigin.x, -dialogOrigin.y);
}

bool SetFileDialogIcon(wxWindow* dialog, const wxIcon& icon) {
    wxWindow* parent = dialog->GetParent();
    if (parent == nullptr)
        return false;
    if (auto* top = platform::WxKindOf<wxTopLevelWindow>(wxGetTopLevelParent(parent)))
        top->SetIcon(icon);
    return true;
}

void EnableCloseCommand(wxWindow* window, bool enable) {
    if (auto* top = platform::WxKindOf<wxTopLevelWindow>(window))
        top->EnableCloseButton(enable);
    window->Unbind(wxEVT_CLOSE_WINDOW, VetoClose);
    if (!enable)
        window->Bind(wxEVT_CLOSE_WINDOW, VetoClose);
}

bool CreateRadioButtonsInCircle(wxWindow* dialog, wxWindow* frame, int count, int firstId,
                                std::vector<wxRadioButton*>& buttons, CRect* frameRect) {
    CRect frameInDialog;
    GetCtrlRectInDialog(dialog, frame, frameInDialog);
    if (frameRect != nullptr)
        *frameRect = frameInDialog;
    const std::vector<CRect> rects = ComputeRadioButtonsInCircle(frameInDialog, count);
    for (size_t i = 0; i < rects.size(); ++i) {
        const CRect& r = rects[i];
        auto* button = new wxRadioButton();
        // The ring is one group of its own.
        if (!button->Create(dialog, firstId + static_cast<int>(i), wxString(static_cast<char>('A' + i)),
                            wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()), i == 0 ? wxRB_GROUP : 0)) {
            delete button;
            return false;
        }
        // GTK draws a radio button larger than the ring's cell: it keeps the cell's centre at its own size.
        const wxSize size = button->GetBestSize();
        button->SetSize(r.left + (r.Width() - size.x) / 2, r.top + (r.Height() - size.y) / 2, size.x, size.y);
        buttons.push_back(button);
    }
    return true;
}
