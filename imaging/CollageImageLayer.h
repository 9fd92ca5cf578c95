#pragma once
// The image layer of a collage: a picture file loaded, cropped, colour-adjusted, distorted, rotated and
// filtered, then mixed into the canvas with the layer's transparency.

#include "imaging/Collage.h"
#include "imaging/ImageRGBContainer.h"

class CImage;

// Each channel (a x (255 - t) + b x t) / 255: a the layer's colour, b the canvas's.
COLORREF MixColors(BYTE transparency, COLORREF a, COLORREF b);

struct CHslPixel {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    float hue = 0;        // degrees 0..360
    float saturation = 0; // 0..1
    float lightness = 0;  // 0..1

    void FromRgb();
    // Hue shift d (integer degrees per 180), lightness and saturation factors -1..1.
    void Adjust(int64_t hueShift, float lightnessFactor, float saturationFactor);
    void ToRgb();
};

class CLayerImage : public CLayer {
public:
    // Default settings; a path naming an existing file has its picture loaded at once.
    explicit CLayerImage(const CString& path = CString());
    ~CLayerImage() override;

    bool Render(CImage& canvas, CString& error, IProgress* progress, const CString& caption) override;
    // The picture's size from its file's head: loading it counts that many pixels before anything else.
    int64_t EstimateWork() const override;
    int GetStreamSize() const override;
    bool Write(CMemoryStream& stream) const override;
    bool Read(CMemoryStream& stream) override;
    // The stored fields after the base record, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Loads, crops, adjusts, distorts, rotates and filters the picture; false when it cannot be loaded. Render
    // gives the picture and the mask back once the layer is drawn.
    bool PreparePicture(CTransparencyData& mask, IProgress* progress, const CString& caption);
    // Where a picture named by a path that does not exist is looked for by its file name (the collage's folder).
    void SetPictureFolder(const CString& folder) { m_pictureFolder = folder; }
    // The path as a file here: '\' separates folders; a path that does not exist is tried once as its file name
    // in the picture folder.
    CString ResolvePicturePath() const;

    CString m_path;
    int32_t m_hue = 0;
    int32_t m_saturation = 0;
    int32_t m_lightness = 0;
    BYTE m_concaveFisheye = 0;
    BYTE m_convexFisheye = 0;
    BYTE m_swirl = 0;
    BYTE m_cylinderMirror = 0;
    BYTE m_bathroomGlass = 0;
    int32_t m_contrast = 0;
    int32_t m_brightness = 0;
    int32_t m_rotationAngle = 0;
    int32_t m_rotationColor = 0x00FFFFFF;
    BYTE m_rotationMode = 0;
    RECT m_crop = {0, 0, 0, 0};
    int32_t m_filter = 0;

private:
    // The prepared picture, where the mask covers it, mixed in at the layer's place.
    void MixIntoCanvas(CImage& canvas, IProgress* progress, const CString& caption) const;

    std::unique_ptr<CImage> m_picture;
    CTransparencyData m_mask;
    CString m_pictureFolder;
};

// Turns a picture forward pixel by pixel about its centre, clockwise on screen, closing the holes left in each row;
// the mask (when given) marks the pixels that hold the picture.
class CLayerRotator {
public:
    CLayerRotator(CImage& picture, CTransparencyData* mask, IProgress* progress = nullptr,
                  const CString& caption = CString());
    // Mode 0 grows the picture to hold the rotated outline; any other keeps its size and cuts the corners off.
    // Any angle is taken modulo 360 into 0..359 first.
    void Rotate(int angle, BYTE mode);

private:
    void RotateGrowing(double phi);
    void RotateKeepingSize(float phi);
    void Put(int x, int y, int sx, int sy);
    void FillRowGaps();

    CImage& m_picture;
    CTransparencyData* m_mask;
    IProgress* m_progress;
    CString m_caption;
    CImageRGBContainer m_copy;
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_coverage;
};

bool ApplyLayerHsl(CImage& picture, int hue, int saturation, int lightness, IProgress* progress,
                   const CString& caption);
// The five flags in stored order; the first transform that fails ends the step.
bool ApplyLayerDistortions(CImage& picture, const CLayerImage& layer);
bool ApplyLayerBrightnessContrast(CImage& picture, int brightness, int contrast);
void RotateLayerPicture(CImage& picture, int angle, BYTE mode, CTransparencyData* mask);
