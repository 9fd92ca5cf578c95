#pragma once
// How the tiles of the palette list box look: size, what a tile shows, how the selected colour is marked, the
// attributes that make up the tile text and its font. Stored under a value name its owner gives.

#include "foundation/LogFont.h"
#include "platform/WinTypes.h"

#include <vector>

class CMemoryStream;

inline constexpr int kTileWidthMin = 30;
inline constexpr int kTileHeightMin = 12;
inline constexpr int kTileHeightMax = 96;

class CColorListBoxParam {
public:
    // Reads the stored record; the defaults when none is usable.
    explicit CColorListBoxParam(const CString& valueName);
    virtual ~CColorListBoxParam() = default;
    CColorListBoxParam(const CColorListBoxParam&) = default;
    CColorListBoxParam& operator=(const CColorListBoxParam&) = default;

    bool operator==(const CColorListBoxParam& o) const;

    void SetDefaults();
    bool Load();
    bool Save() const;

    uint32_t GetSaveSize() const;
    bool SaveTo(CMemoryStream& stream) const;
    // False at the first missing field.
    bool LoadFrom(CMemoryStream& stream);

    int32_t m_tileWidth = 150;
    int32_t m_tileHeight = 20;
    BYTE m_showIcon = 1;
    BYTE m_showText = 1;
    BYTE m_markBold = 1;
    BYTE m_markItalic = 1;
    BYTE m_markUnderline = 0;
    BYTE m_markDottedContour = 1;
    BYTE m_markCrosshair = 0;
    std::vector<int32_t> m_textColumns{0};
    CLogFont m_font;
    CString m_valueName;
};

// The check of a typed tile size: 0 when accepted, else the id of the refusal's message. The text reads as a
// number up to its first non-digit; an empty text is 0.
UINT CheckTileWidth(const CString& text, int largestWidth, int& width);
UINT CheckTileHeight(const CString& text, int& height);
// The refusal's message, filled with the typed text and the range.
CString FormatTileSizeRefusal(UINT id, const CString& text, int largestWidth);
