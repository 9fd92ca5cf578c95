#pragma once
// The main frame's status bar as one strip painted on a CDC: the framed design and palette information items
// at the right, the status text (or the description of the bead under the mouse) to their left, and marked
// messages (TAB, marker 1 or 2, text) alone in red or green. The window only forwards its events here.

#include "design/BeadHit.h"
#include "platform/WinTypes.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"

class CDC;
class CAppData;
class CPattern;
class CDesignPart;
class CPaletteColor;
class CBeadCell;

// What the strip asks of the design view for each paint.
class IStatusStripSource {
public:
    // The design's information (1) and the palette's (2); empty texts until the view formats them.
    virtual CString FormatStatusText(int which) const = 0;
    // The design the bead description reads; null when none.
    virtual const CPattern* GetStatusPattern() const = 0;

protected:
    ~IStatusStripSource() = default;
};

class CStatusStrip {
public:
    enum { kCmdBeadInfo = 20, kCmdDesignInfo = 22, kCmdPaletteInfo = 23 };

    CStatusStrip();

    // Style 0 a warning (marker 1), style 1 a confirmation (marker 2), other styles an empty text.
    static CString FormatPaneText(int style, const CString& text);
    // A text of TAB, a marker byte and at least one more character: the marker and the message (at most 255
    // characters). TAB and a marker alone are plain text.
    static bool ParseMarkedMessage(const CString& text, int& marker, CString& message);

    // The whole strip for the status text: a marked message alone, else the panes with the status text or, while
    // the mouse is over a bead, its description.
    void Paint(CDC* dc, const CRect& client, const CString& statusText, const CAppData& settings,
               const IStatusStripSource& source);

    // The bead description's first words: where the bead sits by the design's topology (empty when the design's
    // map does not place it).
    static CString FormatPlaceText(const CPattern& design, const CBeadHit& hit);

    // True when the strip must be repainted: a new bead while the description is on.
    bool ShowBeadInfo(const CBeadHit& hit, const CAppData& settings);
    bool HideBeadInfo(const CAppData& settings);
    bool IsBeadInfoShown() const { return m_bBeadInfoShown; }

    // Commands 20, 22 and 23 of the display menu; 20 empties the status text when it switches the description off.
    void OnDisplayCommand(UINT command, CAppData& settings, CString& statusText);

private:
    void DrawMarkedMessage(CDC* dc, const CRect& client, int marker, const CString& message);
    void PaintPanes(CDC* dc, const CRect& client, const CString& text, const CAppData& settings,
                    const IStatusStripSource& source);
    int DrawInfoItem(int x, CDC* dc, const CRect& client, COLORREF color, const CString& text, int image);
    static int InfoItemWidth(CDC* dc, const CString& text);

    // The description of the bead under the mouse, measured for a strip of the height: the place text, the bead
    // sample's width, the colour's code and count texts and the room all of them take from the text's start.
    struct BeadInfo {
        const CPattern* design = nullptr;
        const CDesignPart* part = nullptr;
        const CBeadCell* bead = nullptr;
        const CPaletteColor* color = nullptr;
        int effect = 0;
        CString place, code, count;
        int sampleWidth = 0;
        int width = 0;
    };
    bool MeasureBeadInfo(CDC* dc, int height, const IStatusStripSource& source, BeadInfo& info) const;
    void DrawBeadInfo(const CRect& area, CDC* dc, const BeadInfo& info);

    CFont m_messageFont;
    CFont m_textFont;
    // Bitmap 210's 16-pixel pictures: 1 the design data, 2 the palette data.
    CImageList m_images;
    bool m_bBeadInfoShown = false;
    CBeadHit m_beadHit;
    int m_textRight = 0;
};
