#pragma once
// Rules of the layout check that look past one parent's children: controls of different parents lying on each
// other or crossed by a group's frame, check marks that do not show, picture combos without their pictures, controls
// that move when nothing lays the window out.

#include <map>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

namespace layoutcheck {

// Shown controls of different parents that lie on each other where the person sees them, and controls a group box's
// frame line runs across (siblings are the sibling rule's).
void CheckCoveredControls(wxWindow* top, std::vector<std::string>& findings);

// Check boxes and radio buttons whose set and cleared renderings are the same pixels: the person cannot see which
// they are. Each is rendered both ways and left as it was, its handlers not told.
void CheckMarksShow(wxWindow* top, std::vector<std::string>& findings);

// Picture combos with an item that has no picture.
void CheckPictureCombos(wxWindow* top, std::vector<std::string>& findings);

// Where each shown control of the window lies in it, and the window's own size.
struct ControlPlaces {
    wxSize window;
    std::map<wxWindow*, wxRect> places;
    std::map<wxWindow*, std::string> names;
};
ControlPlaces PlacesOf(wxWindow* top);
// The controls that lie elsewhere now than in `before`, though the window kept its size and shows the same
// controls: `after` names what was done in between.
void CheckNoneMoved(const ControlPlaces& before, wxWindow* top, const std::string& after,
                    std::vector<std::string>& findings);

} // namespace layoutcheck
