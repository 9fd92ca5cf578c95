#pragma once
// Collage files (".clc"): a canvas size, a background colour and an ordered list of layers, each a picture file
// with adjustments or a text drawn with a font and effects. The file is read whole, de-scrambled and parsed; the
// layers render into a CImage, the first layer of the file on top. Nothing writes collage files; the layers can
// still write their own records in the layout the reader reads.

#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class CImage;
class CMemoryStream;
class IProgress;

// A layer's progress caption or message: a printf format with one string put in.
inline CString FormatLayerText(const char* format, const CString& text) {
    std::vector<char> buffer(text.size() + 128);
    std::snprintf(buffer.data(), buffer.size(), format, text.c_str());
    return CString(buffer.data());
}

// Which pixels of a layer's picture belong to it: a byte per pixel, row by row, 1 = not covered (never drawn),
// 0 = covered. The callers keep x and y inside the mask.
class CTransparencyData {
public:
    virtual ~CTransparencyData() = default;

    // Every pixel not covered; false, without buffer, when it cannot be held or is larger than any picture.
    bool Resize(int width, int height);
    // Back to 0 x 0, the buffer given back.
    void Free();
    void SetAllOpaque();
    bool IsTransparent(int x, int y) const { return m_buffer[Index(x, y)] != 0; }
    void SetOpaque(int x, int y) { m_buffer[Index(x, y)] = 0; }
    bool HasBuffer() const { return !m_buffer.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_buffer;
};

class CLayer {
public:
    static constexpr int kImage = 1;
    static constexpr int kText = 2;
    // The base record, type included.
    static constexpr int kBaseRecordSize = 53;

    explicit CLayer(int type) : m_type(type) {}
    virtual ~CLayer() = default;
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Draws the layer into the canvas; on failure the layer may put a message into error. The caption prefixes
    // the layer's progress texts.
    virtual bool Render(CImage& canvas, CString& error, IProgress* progress, const CString& caption) = 0;
    // At most the pixels the next rendering will count, found without drawing anything: what the file asks of the
    // layer before any of it is done.
    virtual int64_t EstimateWork() const { return 0; }
    virtual int GetStreamSize() const { return kBaseRecordSize; }
    // The record in the file's layout, type first, reserved bytes as zeros; false as soon as a part does not fit.
    virtual bool Write(CMemoryStream& stream) const;
    // The record after its type field; false as soon as fewer bytes remain than a field needs.
    virtual bool Read(CMemoryStream& stream);
    // The stored fields after the type, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    bool IsImage() const { return m_type == kImage; }
    bool IsText() const { return m_type == kText; }

    // The pixels the next rendering may touch (rasters made, pixels read, points painted), counted afresh.
    void SetWorkBound(int64_t pixels) {
        m_workBound = pixels;
        m_work = 0;
    }
    // The pixels the last rendering touched, up to the first count past its bound.
    int64_t GetWork() const { return m_work; }

    int32_t m_type;
    int32_t m_width = 100;
    int32_t m_height = 100;
    int32_t m_x = 0;
    int32_t m_y = 0;
    BYTE m_transparency = 0;
    int32_t m_angle = 0;

protected:
    // Counts pixels about to be touched; false, with nothing more to do, once they pass the bound.
    bool Charge(int64_t pixels) {
        if (pixels < 0 || pixels > m_workBound - m_work) {
            m_work = m_workBound + 1;
            return false;
        }
        m_work += pixels;
        return true;
    }

private:
    int64_t m_workBound = INT64_MAX;
    int64_t m_work = 0;
};

class CCollageBase {
public:
    static constexpr int32_t kVersion = 2;

    explicit CCollageBase(IProgress* progress = nullptr);
    virtual ~CCollageBase();
    CCollageBase(const CCollageBase&) = delete;
    CCollageBase& operator=(const CCollageBase&) = delete;

    // Loads the file and renders it into the target, a new 24-bit canvas of the collage's size and colour. All the
    // layers together may touch as many pixels as the largest picture has: a small file of many large layers is
    // refused as a damaged one is, rather than rendering for minutes, and at once when what the layers ask for
    // (their pictures' sizes, their texts' rasters) passes that before anything is drawn.
    bool RenderCollage(CImage& target, const CString& path);
    // Reads, de-scrambles and parses the file.
    bool LoadCollage(const CString& path);
    // The de-scrambled bytes; false for another version, an unknown layer type, a record cut short or a canvas
    // size no picture may have.
    bool ParseCollage(CMemoryStream& stream);
    void DeleteLayers();

private:
    CString m_description;
    int32_t m_width = 0;
    int32_t m_height = 0;
    COLORREF m_background = 0x00FFFFFF;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    IProgress* m_progress;
};
