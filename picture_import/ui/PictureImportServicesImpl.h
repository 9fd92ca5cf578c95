#pragma once
// The picture import's windows as the view and the frame reach them (IPictureImportServices).

#include "view/PictureImportServices.h"

class CPictureImportServices : public IPictureImportServices {
public:
    bool TogglePictureImport(CTabView& view, wxWindow* frame) override;
    bool OpenColorAdjustment(CTabView& view, wxWindow* frame) override;
    bool ShowDesignWindow(const CPattern& design, wxWindow* parent) override;
    wxWindow* OpenDesignWindow(const CPattern& design, wxWindow* parent) override;
    bool CropPicture(const CImage& picture, std::unique_ptr<CImage>& cropped, wxWindow* parent) override;
};

// Registers one implementation for as long as the guard lives.
platform::ScopedHook<IPictureImportServices*> InstallPictureImportServices();
