#pragma once
// The picture windows as the picture import's windows would open them: each design shown is kept, each window
// a plain frame that goes with the fake.

#include "design/Pattern.h"
#include "view/PictureImportServices.h"

#include <vector>

#include <wx/frame.h>

class CFakePictureWindows : public IPictureImportServices {
public:
    wxWindow* OpenDesignWindow(const CPattern& design, wxWindow*) override {
        designs.push_back(design);
        auto* window = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("picture"));
        windows.push_back(window);
        return window;
    }
    ~CFakePictureWindows() override {
        for (wxWindow* window : windows)
            window->Destroy();
    }
    std::vector<CPattern> designs;
    std::vector<wxWindow*> windows;
};
