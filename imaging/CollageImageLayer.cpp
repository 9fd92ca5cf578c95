/*
 * Loads the picture a collage layer names, adjusts it and blends it into the canvas. Render
 * resolves the path and has PreparePicture read, crop, recolour, distort, brighten, rotate and
 * filter the picture, in that order; MixIntoCanvas then blends the pixels the mask marks as
 * covered. Rotation sends source pixels forward to their new places, notes which places were hit,
 * and fills the gaps between hits on a row. The picture is charged to the layer's work bound
 * twice, as read and as prepared. Picture and mask are released once the layer is drawn.
 */
#include "imaging/CollageImageLayer.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/MemoryStream.h"
#include "foundation/Numbers.h"
#include "foundation/Rotation.h"
#include "foundation/StreamFields.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "imaging/PictureSize.h"
#include "platform/FileNames.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr uint32_t kImageReserved = 44;

// A collage naming a collage (itself, at worst) would recurse without end.
bool NamesACollage(const CString& path) {
    // The extension alone decides, so the file need not be opened to be turned down.
    const PictureFormat* format = FindPictureFormat(platform::GetDottedExtension(path));
    return format != nullptr && format->loader == PictureLoader::Collage;
}

} // namespace

// Transparency 0 gives a alone and 255 gives b alone. With 51, channel values 200 and 100 mix to
// (200 * 204 + 100 * 51) / 255 = 180.
COLORREF MixColors(BYTE transparency, COLORREF a, COLORREF b) {
    const int t = transparency;
    const auto mix = [t](int x, int y) { return static_cast<BYTE>((x * (255 - t) + y * t) / 255); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Lightness is the middle of the highest and lowest channel, and 510 is twice 255. Red 200, green
// 100, blue 50 give lightness 250 / 510 = 0.49, saturation 150 / 250 = 0.6 and, through the red
// branch, (1 + 6 - 0.667) * 60 = 380, brought back to a hue of 20 degrees.
void CHslPixel::FromRgb() {
    const int maxc = std::max({red, green, blue});
    const int minc = std::min({red, green, blue});
    lightness = static_cast<float>((maxc + minc) / 510.0);
    // A grey has no hue, and its delta of 0 must not reach the divisions below.
    if (maxc == minc) {
        saturation = 0;
        hue = 0;
        return;
    }
    const double delta = maxc - minc;
    saturation = static_cast<float>(lightness <= 0.5 ? delta / (maxc + minc) : delta / (510 - maxc - minc));
    const double dr = (maxc - red) / delta, dg = (maxc - green) / delta, db = (maxc - blue) / delta;
    double h = hue;
    // When two channels share the maximum, the later branch overwrites the earlier one with the
    // same hue: yellow gives 420 from red, which would wrap to 60, and 60 from green.
    if (red == maxc) {
        h = (db + 6 - dg) * 60;
    }
    if (green == maxc) {
        h = (dr + 2 - db) * 60;
    }
    if (blue == maxc) {
        h = (dg + 4 - dr) * 60;
    }
    // The red branch runs from 300 to 420 degrees, so one turn back is enough.
    if (h > 360) {
        h -= 360;
    }
    hue = static_cast<float>(h);
}

// Each value moves a share of the distance left to the end of its scale, which keeps it in range
// for hue shifts from -180 to 180 and factors from -1 to 1. Hue 120 with a shift of 90 moves by
// 240 * 90 / 180 to 240, and a shift of 180 takes any hue to 360. Lightness 0.5 becomes 0.7 with a
// factor of 0.4 and 0.3 with -0.4.
void CHslPixel::Adjust(int64_t hueShift, float lightnessFactor, float saturationFactor) {
    const float r = hueShift > 0 ? 360 - hue : hue;
    hue += static_cast<float>(static_cast<int64_t>(r) * hueShift / 180);
    lightness += lightnessFactor > 0 ? lightnessFactor * (1 - lightness) : lightnessFactor * lightness;
    saturation += saturationFactor > 0 ? saturationFactor * (1 - saturation) : saturationFactor * saturation;
}

void CHslPixel::ToRgb() {
    // Factors beyond -1 to 1 can push a channel outside the byte range, and converting such a
    // value without the clamp would be undefined.
    const auto toByte = [](double v) { return static_cast<BYTE>(std::clamp(std::trunc(v * 255), 0.0, 255.0)); };
    if (saturation == 0) {
        red = green = blue = toByte(lightness);
        return;
    }
    const double l = lightness, s = saturation;
    // m2 is the highest channel and m1 the lowest, with the lightness halfway between them.
    // Lightness 0.49 and saturation 0.6 give about 0.784 and 0.196, that is 200 and 50 of 255.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    // One channel's level around the colour circle: it rises over the first 60 degrees, stays high
    // to 180, falls until 240 and stays low for the rest. The three calls below use the same curve
    // shifted by 120 degrees, so a hue from 0 to 360 is never more than one turn out of range.
    const auto value = [m1, m2](double h) {
        if (h > 360) {
            h -= 360;
        } else if (h < 0) {
            h += 360;
        }
        if (h < 60) {
            return m1 + (m2 - m1) * h / 60;
        }
        if (h < 180) {
            return m2;
        }
        if (h < 240) {
            return m1 + (m2 - m1) * (240 - h) / 60;
        }
        return m1;
    };
    red = toByte(value(hue + 120.0));
    green = toByte(value(hue));
    blue = toByte(value(hue - 120.0));
}

bool ApplyLayerHsl(CImage& picture, int hue, int saturation, int lightness, IProgress* progress,
                   const CString& caption) {
    // The values come from the file as they stand: the products are taken wide enough for any of them.
    const float l = static_cast<float>(lightness * 2.0 * 0.01);
    // A stored 50 becomes the factor 1, which in Adjust goes all the way to the end of the scale;
    // a stored hue of 45 likewise becomes a shift of 180.
    const float s = static_cast<float>(saturation) * 2 * 0.01f;
    const int64_t d = int64_t{hue} * 4;
    const CImageRGBContainer copy(picture);
    const int width = picture.GetWidth(), height = picture.GetHeight();
    platform::ScopedProgress report(progress, height, FormatLayerText("%s - HSL effecting", caption));
    for (int y = 0; y < height; ++y) {
        report.SetPos(y);
        for (int x = 0; x < width; ++x) {
            CHslPixel pixel;
            copy.GetPixel(x, y, pixel.red, pixel.green, pixel.blue);
            pixel.FromRgb();
            pixel.Adjust(d, l, s);
            pixel.ToRgb();
            picture.SetPixelRGB(x, y, pixel.red, pixel.green, pixel.blue);
        }
    }
    return true;
}

// The distortions build on one another: each set flag transforms the result of the steps before
// it, so the order of the table affects the picture. The first transform that fails ends the
// sequence.
bool ApplyLayerDistortions(CImage& picture, const CLayerImage& layer) {
    const struct {
        BYTE flag;
        int kind;
        int factor;
    } steps[] = {{layer.m_concaveFisheye, 1, 100},
                 {layer.m_convexFisheye, 0, 100},
                 {layer.m_swirl, 2, 100},
                 {layer.m_cylinderMirror, 3, 100},
                 {layer.m_bathroomGlass, 4, 1}};
    for (const auto& step : steps) {
        if (step.flag != 0 && !picture.CircleTransform(step.kind, 0, step.factor)) {
            return false;
        }
    }
    return true;
}

bool ApplyLayerBrightnessContrast(CImage& picture, int brightness, int contrast) {
    // With nothing to adjust the picture is left untouched; otherwise a brightness of 10 is passed
    // on as 80.
    if (brightness == 0 && contrast == 0) {
        return true;
    }
    // The values come from the file as they stand: an eightfold beyond an int is taken at the int's end.
    const auto eightfold = [](int v) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{v} * 8, INT32_MIN, INT32_MAX));
    };
    return picture.AdjustBrightnessContrast(eightfold(brightness), eightfold(contrast));
}

// At angle 0 neither picture nor mask is touched, so the caller must already have marked the mask
// as covered. For other angles the rotator rebuilds the mask at the new size.
void RotateLayerPicture(CImage& picture, int angle, BYTE mode, CTransparencyData* mask) {
    if (angle == 0) {
        return;
    }
    CLayerRotator rotator(picture, mask);
    rotator.Rotate(angle, mode);
}

// The copy is taken here, before a rotation replaces the picture by a blank one, because the
// source pixels are read from it afterwards.
CLayerRotator::CLayerRotator(CImage& picture, CTransparencyData* mask, IProgress* progress, const CString& caption)
    : m_picture(picture), m_mask(mask), m_progress(progress), m_caption(caption), m_copy(picture) {}

void CLayerRotator::Rotate(int angle, BYTE mode) {
    // The remainder keeps the sign of the angle, hence the correction below: -90 becomes 270.
    // Subtracting from 360 then reverses the sense of the turn, so 270 is carried out as 90
    // degrees.
    angle %= 360;
    if (angle < 0) {
        angle += 360;
    }
    const double phi = DegreesToRadians(360 - angle);
    if (mode != 0) {
        RotateKeepingSize(static_cast<float>(phi));
    } else {
        RotateGrowing(phi);
    }
}

// Writes source pixel (sx, sy) of the copy at (x, y) of the new picture, when inside.
void CLayerRotator::Put(int x, int y, int sx, int sy) {
    // With the size kept, the corners of the turned picture can fall outside and are cut off here.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    BYTE r, g, b;
    m_copy.GetPixel(sx, sy, r, g, b);
    m_picture.SetPixelRGB(x, y, r, g, b);
    // Coverage is recorded apart from the mask because the mask is optional, and the colour cannot
    // tell a hole from a black pixel of the picture.
    m_coverage[static_cast<size_t>(y) * m_width + x] = 1;
    if (m_mask != nullptr && m_mask->HasBuffer()) {
        m_mask->SetOpaque(x, y);
    }
}

// Turns the picture about its centre into a new one just large enough for the turned corners. The
// box around the corners gives the size, and its smallest x and y are subtracted from each target,
// so with minY = -1 a pixel turned to row -1 lands in row 0.
void CLayerRotator::RotateGrowing(double phi) {
    const int w = m_copy.GetWidth(), h = m_copy.GetHeight();
    const double cx = w / 2, cy = h / 2;
    POINT corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (POINT& p : corners) {
        RotatePoint(cx, cy, phi, p);
        minX = std::min(minX, static_cast<int>(p.x));
        minY = std::min(minY, static_cast<int>(p.y));
        maxX = std::max(maxX, static_cast<int>(p.x));
        maxY = std::max(maxY, static_cast<int>(p.y));
    }
    const int width = maxX - minX + 1, height = maxY - minY + 1;
    // When the larger picture cannot be made, the rotation ends before the mask or the coverage is
    // changed.
    if (!m_picture.CreateBlank(width, height, RGB(0, 0, 0))) {
        return;
    }
    if (m_mask != nullptr) {
        // Resize marks the whole mask as not covered, and Put then opens the places it writes. The
        // black areas around the turned picture thus stay out of the canvas.
        m_mask->Resize(width, height);
    }
    // Put checks and indexes by these members, so they have to match the new picture and the
    // coverage before the loop starts.
    m_width = width;
    m_height = height;
    m_coverage.assign(static_cast<size_t>(width) * height, 0);
    const double s = std::sin(phi), c = std::cos(phi);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x - cx, dy = y - cy;
            Put(RoundToInt(cx + dx * c - dy * s) - minX, RoundToInt(cy + dx * s + dy * c) - minY, x, y);
        }
    }
    FillRowGaps();
}

// Turns the picture about its centre within its old size: there is no shift of the targets, so
// what leaves the frame is lost, and corners that receive no pixel stay black and uncovered in the
// mask.
void CLayerRotator::RotateKeepingSize(float phi) {
    const int w = m_copy.GetWidth(), h = m_copy.GetHeight();
    if (!m_picture.CreateBlank(w, h, RGB(0, 0, 0))) {
        return;
    }
    if (m_mask != nullptr) {
        m_mask->Resize(w, h);
    }
    m_width = w;
    m_height = h;
    m_coverage.assign(static_cast<size_t>(w) * h, 0);
    const float cx = static_cast<float>(w / 2), cy = static_cast<float>(h / 2);
    const float s = std::sin(phi), c = std::cos(phi);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = x - cx, dy = y - cy;
            Put(RoundToInt(cx + dx * c - dy * s), RoundToInt(cy + dx * s + dy * c), x, y);
        }
    }
    FillRowGaps();
}

// Forward mapping leaves isolated holes: each is the average of the nearest written pixels left and right of it.
void CLayerRotator::FillRowGaps() {
    // For each column, the nearest written column at or to the right of it, or -1. Filled from
    // right to left, it spares the second pass a search at every hole.
    std::vector<int> nextCovered(static_cast<size_t>(m_width));
    for (int y = 0; y < m_height; ++y) {
        const BYTE* row = &m_coverage[static_cast<size_t>(y) * m_width];
        int right = -1;
        for (int x = m_width - 1; x >= 0; --x) {
            if (row[x] != 0) {
                right = x;
            }
            nextCovered[static_cast<size_t>(x)] = right;
        }
        int left = -1;
        for (int x = 0; x < m_width; ++x) {
            // If columns 1 and 4 were written with values 100 and 60, columns 2 and 3 both become
            // 80. Filled holes are not entered in the coverage, so they never serve as a neighbour
            // for the next hole.
            if (row[x] != 0) {
                left = x;
                continue;
            }
            const int next = nextCovered[static_cast<size_t>(x)];
            // A hole without a written pixel on both sides lies outside the turned picture and
            // stays background.
            if (left < 0 || next < 0) {
                continue;
            }
            BYTE r1, g1, b1, r2, g2, b2;
            if (m_picture.GetPixelRGB(left, y, r1, g1, b1) && m_picture.GetPixelRGB(next, y, r2, g2, b2)) {
                m_picture.SetPixelRGB(x, y, static_cast<BYTE>((r1 + r2) / 2), static_cast<BYTE>((g1 + g2) / 2),
                                      static_cast<BYTE>((b1 + b2) / 2));
                if (m_mask != nullptr && m_mask->HasBuffer()) {
                    m_mask->SetOpaque(x, y);
                }
            }
        }
    }
}

// A missing or unreadable file is no error here: the layer simply holds no picture. PreparePicture
// reads the file anew for each rendering in any case.
CLayerImage::CLayerImage(const CString& path) : CLayer(kImage), m_path(path) {
    if (!path.empty() && FileExists(path)) {
        bool ok = false;
        auto picture = std::make_unique<CImage>(path, &ok);
        if (ok) {
            m_picture = std::move(picture);
        }
    }
}

CLayerImage::~CLayerImage() = default;

template <class Self, class Pass> bool CLayerImage::Fields(Self& self, Pass& pass) {
    // The order is the layout of the file, following the base record, and reading, writing and the
    // size all go through this list. Changing it makes existing collages unreadable.
    return pass.String(self.m_path) && pass.Dword(self.m_hue) && pass.Dword(self.m_saturation) &&
           pass.Dword(self.m_lightness) && pass.Byte(self.m_concaveFisheye) && pass.Byte(self.m_convexFisheye) &&
           pass.Byte(self.m_swirl) && pass.Byte(self.m_cylinderMirror) && pass.Byte(self.m_bathroomGlass) &&
           pass.Dword(self.m_contrast) && pass.Dword(self.m_brightness) && pass.Dword(self.m_rotationAngle) &&
           pass.Dword(self.m_rotationColor) && pass.Byte(self.m_rotationMode) && pass.Rect(self.m_crop) &&
           pass.Dword(self.m_filter) && pass.Zeros(kImageReserved);
}

// The path is stored as a string within the record, so the size varies from layer to layer and is
// worked out from the fields.
int CLayerImage::GetStreamSize() const {
    return CLayer::GetStreamSize() + static_cast<int>(FieldsSize(*this));
}

bool CLayerImage::Write(CMemoryStream& stream) const {
    return CLayer::Write(stream) && WriteFields(*this, stream);
}

bool CLayerImage::Read(CMemoryStream& stream) {
    return CLayer::Read(stream) && ReadFields(*this, stream);
}

// Tries the stored path first and then the same file name in the collage's folder:
// "C:\pics\a.jpg", if not found, is looked for as "a.jpg" beside the collage. When neither exists
// the stored path comes back with forward slashes, so callers still have to test for the file.
CString CLayerImage::ResolvePicturePath() const {
    CString path = m_path;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || FileExists(path) || m_pictureFolder.empty()) {
        return path;
    }
    const CString name = platform::GetFileName(path);
    const CString beside = m_pictureFolder + "/" + name;
    return !name.empty() && FileExists(beside) ? beside : path;
}

int64_t CLayerImage::EstimateWork() const {
    const CString path = ResolvePicturePath();
    int64_t width = 0, height = 0;
    if (path.empty() || NamesACollage(path) || !ReadPictureSize(path, width, height)) {
        // A picture whose size cannot be told counts as nothing here instead of stopping the
        // collage; PreparePicture decides about it when its turn comes.
        return 0;
    }
    return width * height;
}

bool CLayerImage::PreparePicture(CTransparencyData& mask, IProgress* progress, const CString& caption) {
    const CString path = ResolvePicturePath();
    if (path.empty() || !FileExists(path)) {
        return false;
    }
    // Dropped before anything below can fail, because Render recognises a failure by the missing
    // picture.
    m_picture.reset();
    if (NamesACollage(path)) {
        return false;
    }
    bool ok = false;
    auto picture = std::make_unique<CImage>(path, &ok);
    // The picture as read, then the prepared one, once for each step that walks it.
    const auto pixels = [](const CImage& image) { return int64_t{image.GetWidth()} * image.GetHeight(); };
    // Charged before the adjustments, so a picture over the bound costs no more than its reading.
    if (!ok || !picture->IsValid() || !Charge(pixels(*picture))) {
        return false;
    }
    m_picture = std::move(picture);
    // Four zeros mean that no crop is wanted. If the cropped copy cannot be made, the whole
    // picture is used.
    if (m_crop.left != 0 || m_crop.top != 0 || m_crop.right != 0 || m_crop.bottom != 0) {
        if (auto cropped = m_picture->CreateCroppedCopy(CRect(m_crop))) {
            m_picture = std::move(cropped);
        }
    }
    if (m_hue != 0 || m_saturation != 0 || m_lightness != 0) {
        ApplyLayerHsl(*m_picture, m_hue, m_saturation, m_lightness, progress, caption);
    }
    ApplyLayerDistortions(*m_picture, *this);
    ApplyLayerBrightnessContrast(*m_picture, m_brightness, m_contrast);
    // The mask takes the size left by the crop and the distortions, with each pixel covered; a
    // rotation then replaces it. If it cannot be held there is no buffer, and MixIntoCanvas draws
    // without a mask.
    if (mask.Resize(m_picture->GetWidth(), m_picture->GetHeight())) {
        mask.SetAllOpaque();
    }
    RotateLayerPicture(*m_picture, m_rotationAngle, m_rotationMode, &mask);
    // Charged again at the final size, which a rotation may have enlarged: 1000 by 1000 pixels
    // turned by 45 degrees become about 2 million, which with the first charge makes about 3
    // million.
    if (!Charge(pixels(*m_picture))) {
        m_picture.reset();
        return false;
    }
    m_picture->ApplyFilter(&m_filter);
    return true;
}

bool CLayerImage::Render(CImage& canvas, CString& error, IProgress* progress, const CString& caption) {
    const CString path = ResolvePicturePath();
    if (path.empty() || !FileExists(path)) {
        // The message names the path as stored in the collage, not the place where it was last
        // looked for.
        error = FormatLayerText("There is not the image file\n%s", m_path);
        return false;
    }
    PreparePicture(m_mask, progress, caption);
    // The picture itself is tested rather than the returned value: past the path check above,
    // PreparePicture leaves it empty whenever it fails.
    if (m_picture == nullptr) {
        m_mask.Free();
        error = FormatLayerText("Failed to load the image file\n%s", m_path);
        return false;
    }
    MixIntoCanvas(canvas, progress, caption);
    // The picture is read again at the next rendering: a collage of many layers holds one picture at a time.
    m_picture.reset();
    m_mask.Free();
    return true;
}

// Blends the prepared picture into the canvas pixel by pixel. The layer's width and height cut the
// picture and do not scale it, and whatever falls outside the canvas is skipped.
void CLayerImage::MixIntoCanvas(CImage& canvas, IProgress* progress, const CString& caption) const {
    const int canvasWidth = canvas.GetWidth(), canvasHeight = canvas.GetHeight();
    const int w = m_picture->GetWidth(), h = m_picture->GetHeight();
    // A mask of another size would be indexed wrongly, so it is ignored and the whole picture is
    // drawn.
    const bool masked = m_mask.HasBuffer() && m_mask.GetWidth() == w && m_mask.GetHeight() == h;
    platform::ScopedProgress report(progress, h, FormatLayerText("%s - color mixing", caption));
    for (int i = 0; i < h; ++i) {
        report.SetPos(i);
        // Rows are taken from the highest index down in both images: on a canvas 100 high with m_y
        // = 10, the first step writes canvas row 89 from picture row h - 1. The sum is taken in 64
        // bits because m_y comes from the file and may lie near the ends of an int.
        const int64_t canvasRow = int64_t{canvasHeight} - 1 - (int64_t{m_y} + i);
        if (i >= m_height || canvasRow < 0 || canvasRow >= canvasHeight) {
            continue;
        }
        const int row = h - 1 - i;
        for (int j = 0; j < w; ++j) {
            const int64_t column = int64_t{m_x} + j;
            if (j >= m_width || column >= canvasWidth || (masked && m_mask.IsTransparent(j, row))) {
                continue;
            }
            COLORREF picture = 0, under = 0;
            // The test for a negative column stands before the canvas is read, so the narrowing to
            // int below it sees only columns within the canvas.
            if (!m_picture->GetPixelColor(j, row, picture) || column < 0 ||
                !canvas.GetPixelColor(static_cast<int>(column), static_cast<int>(canvasRow), under)) {
                continue;
            }
            canvas.SetPixelColor(static_cast<int>(column), static_cast<int>(canvasRow),
                                 MixColors(m_transparency, picture, under));
        }
    }
}
