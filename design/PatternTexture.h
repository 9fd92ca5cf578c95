#pragma once
// The settings of a texture picture that can be laid over the design picture, with an optional picture of the
// design's own. The record travels with the design from file to file; nothing lays the texture over a picture.

#include "imaging/Image.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMemoryStream;

class CPatternTexture {
public:
    CPatternTexture() { Reset(); }
    // A default record that then takes the other's fields and working picture.
    CPatternTexture(const CPatternTexture& other);
    // Copies the stored fields and the own picture; the working picture is the other's, tinted when tint is set.
    CPatternTexture& operator=(const CPatternTexture& other);

    // Every field to its default, the working picture the built-in texture of the resources (none when they
    // lack it).
    void Reset();

    // The picture that would be laid over a design; null when there is none.
    const CImage* GetWorkingPicture() const { return m_working.get(); }
    // Moves the working picture's mean colour to `color`, passing it through JPEG first.
    void Tint(COLORREF color);

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    // A own picture that does not decode fails the read.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    BYTE m_firstFlag = 0;
    int32_t m_reserved = 0;
    int32_t m_source = 0;    // 1 the own picture when there is one, any other value the built-in picture
    int32_t m_scaleMode = 1; // 1 scaled to the tile size, any other value as it is
    int32_t m_fitByHeight = 0;
    int32_t m_sizeInMm = 0; // the tile size is millimetres (non-zero) or beads (0)
    double m_tileSize = 46.0;
    BYTE m_hasOwnPicture = 0;
    CImage m_ownPicture;
    CString m_name;
    BYTE m_strength = 255;
    BYTE m_tint = 0;
    COLORREF m_tintColor = 0xFFFFFF;

private:
    // The own picture's block, present when m_hasOwnPicture is set.
    bool WriteOwnPicture(CMemoryStream& stream) const;
    // A block that does not decode fails.
    bool ReadOwnPicture(CMemoryStream& stream);
    uint64_t GetOwnPictureSize() const;

    // The own picture's encoded bytes and format as they were read, written back unchanged, so a picture is
    // not encoded again at every save. Empty for a picture that was set, not read.
    CString m_ownFormat;
    std::vector<BYTE> m_ownBytes;
    // Shared between copies until one is tinted: the pictures are never changed in place.
    std::shared_ptr<const CImage> m_working;
};

// The built-in texture picture (bitmap 277 of the program's resources), decoded once per library; null when the
// library lacks it or none is installed.
std::shared_ptr<const CImage> GetBuiltInTexture();
