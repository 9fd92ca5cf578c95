/*
 * Runs the colour import on a design and can take it back. The snapshot is made in the
 * constructor, before any import, and serves both Cancel and an Import that starts from the
 * opening state. Import samples the picture into the beads, which marks them, then reduces the
 * marked beads of part 0 and clears the marks. Cancel and FinishOk act only once an import has
 * gone through.
 */
#include "picture_import/PictureImportSession.h"

#include "controls/ColorFilterData.h"
#include "design/DesignAppSettings.h"
#include "design/Pattern.h"
#include "design/PictureImport.h"
#include "foundation/StringResources.h"
#include "picture_import/ImportLocation.h"
#include "resources/ids/Stitchora_RU.h"

#include <cctype>

int ParseColorCount(const CString& text) {
    size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for negative char values, such as
    // non-ASCII letters may have.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at every digit keeps a long row of digits from overflowing.
        if (value > 1000000)
            value = 1000000; // far beyond any palette
    }
    if (negative)
        value = -value;
    // "+12 x" gives 12 and "1" stays 1, while "-5", "0" and an empty text give 2.
    return value < 1 ? 2 : static_cast<int>(value);
}

int ColorModelFromStored(int stored) {
    return stored == 1 || stored == 2 ? stored : 0;
}

CPictureImportSession::CPictureImportSession(CPattern* design) : m_design(design), m_snapshot(design) {}

CPictureImportSession::Result CPictureImportSession::Import(const Request& request, const CColorFilterData& filter,
                                                            CImportLocationRule* location, CString& status,
                                                            IProgress* progress) {
    if (request.picture == nullptr || m_design == nullptr || !m_design->HasParts())
        return Result::NoPicture;
    if (m_converted && request.variant == 1)
        m_snapshot.Restore();
    if (location != nullptr && !location->HasAnyTick())
        return Result::NoArea;
    m_colorCount = ParseColorCount(request.colorCountText);

    CPictureSampleParams params(request.picture);
    params.m_bothSides = request.starSide == 2 ? 1 : 0;
    params.m_mirrorOtherSide = request.mirror ? 1 : 0;
    params.m_visibleSide = m_design->m_visibleSide;
    const CPictureImportRequest sampling(params, request.designRect, request.pictureRect);
    m_design->SampleBeadsFromPicture(sampling, filter, location);

    // The marked beads of the design's first part are reduced as one list, where they stand.
    CDesignPart& part = m_design->GetPart(0);
    status = ReduceImportMarkedBeadColors(part.m_beads, part.m_palette.m_colors, 0, m_colorCount,
                                          request.starSide == 2 ? 2 : 1, LoadResString(IDS_MATCH_PALETTE_COLORS),
                                          ColorModelFromStored(request.colorModel), progress);
    // Cleared only after the reduction, which picks its beads by this mark; left set, it would
    // draw them into the next import's reduction.
    for (CBeadCell& bead : part.m_beads)
        SetImportMark(bead, false);
    m_design->SetModified(true);
    m_converted = true;
    return Result::Imported;
}

bool CPictureImportSession::Cancel() {
    // Without an import nothing is written, so what other tools changed meanwhile stays.
    return m_converted && m_snapshot.Restore();
}

void CPictureImportSession::FinishOk() {
    if (!m_converted || m_design == nullptr || !m_design->HasParts())
        return;
    m_design->SetModified(true);
    CDesignPart& part = m_design->GetPart(0);
    // The part gets its symbol set before the symbols are handed out by usage.
    GetDesignAppSettings().GetDefaultSymbolSet(part.m_symbolSet);
    part.m_palette.AssignSymbolsByUsage(*m_design, 0);
}
