#pragma once
// What the new-design wizard remembers between runs: project type, the last picture, palette and design, the
// geometry and bead size, fill colour, bead shape, grids and the last size asked for in beads.

#include "design/DesignParams.h"
#include "design/GridPageData.h"
#include "platform/WinTypes.h"

class CMemoryStream;
class CPattern;

// The bead effect that draws each bead by the effects of its colours, what the wizard's new designs start with.
constexpr int32_t kEffectOfEachColour = 38;

class CWizardData {
public:
    static constexpr char kValueName[] = "WizardData_06_Jan_2024";

    CWizardData();
    // Every field but the project type, the design name and the geometric colour.
    void SetDefaults();
    // The design's physical size, its first part's bead size, both grids and its grid size in beads.
    void CopyFromDesign(const CPattern& design);

    // False, with the defaults applied, when the value is missing, cannot be unsealed or is too short.
    bool Load();
    bool Save() const;

    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    int32_t m_projectType = 1; // 0 classic, 1 geometric, 2 an existing design
    CString m_picturePath;
    CString m_palettePath;
    CString m_existingDesignPath;
    CDesignParams m_designParams;
    BYTE m_proportional = 1;
    int m_pictureWidth = 0; // not stored: the picture accepted on the original-image page
    int m_pictureHeight = 0;
    int32_t m_sizeUnitIndex;
    int32_t m_sizeMode; // 1 size in beads, 0 physical size
    COLORREF m_fillColor;
    int m_fillColorIndex; // not stored
    BYTE m_geometricFlag;
    BYTE m_beadShape; // bead shape code + 1; 0 none chosen
    BYTE m_handPickFlag;
    CGridPageData m_gridWithoutPicture;
    CGridPageData m_gridWithPicture;
    int32_t m_fillMode;
    CString m_designName;
    COLORREF m_geometricColor = 0;
    int32_t m_widthInBeads;
    int32_t m_heightInBeads;
};
