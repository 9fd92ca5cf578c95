/*
 * Decides whether the PDF export sheet may close, whether its settings may become the default, and
 * whether the design was changed while the sheet was open. Both button handlers first have the
 * pages store their controls, then read the shared record, so the order of the calls matters. A
 * refusal brings up the page concerned and returns false. The snapshot is taken before the sheet
 * opens and later compared with the design, after both sides get the same automatic fill-ins.
 */
#include "output/PdfSheetRules.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "design/StarRecord.h"
#include "foundation/MemoryStream.h"
#include "output/PdfDataPageRules.h"
#include "output/PdfLayoutRules.h"
#include "output/StarPdfParamRules.h"
#include "palette/ColorSet.h"
#include "resources/ids/Stitchora_RU.h"

#include <set>

namespace {

// A record's stream form, for comparing records that have no comparison of their own.
template <class Record> std::vector<BYTE> StreamBytes(const Record& record) {
    // The vector gets its full size first, because the stream works on its memory directly. A
    // failed write gives an empty vector.
    std::vector<BYTE> bytes(record.GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!record.WriteStream(stream))
        bytes.clear();
    return bytes;
}

std::vector<BYTE> ColumnBytes(const CColorListData& columns) {
    std::vector<BYTE> bytes(columns.GetSaveSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!columns.SaveTo(stream))
        bytes.clear();
    return bytes;
}

// Equal codes count once: A1, A1 and B1 give 2.
size_t DistinctCodes(const CColorSet& palette) {
    std::set<CString> codes;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        codes.insert(palette.GetColor(i)->m_mfgCode);
    return codes.size();
}

} // namespace

bool CPdfSheetRules::CodesStayDistinct(const CColorSet& palette, const COmitName& rule) {
    if (rule.m_count == 0)
        return true;
    // The rule is applied to a copy, so the caller's palette keeps its full codes. Counts are
    // compared before and after, so a palette that already held A1 twice is not refused for that.
    CColorSet shortened(palette);
    shortened.ApplyOmitName(rule);
    return DistinctCodes(palette) == DistinctCodes(shortened);
}

bool CPdfSheetRules::OnOK(IPdfSheetPages& pages, const CPdfData& data, const CColorSet& palette,
                          std::vector<CPaletteColor>& colors, const COmitName& ruleBefore) {
    // Comes before the first check, so the widths are stored even when OK is refused.
    pages.StoreListColumnWidths();
    if (!pages.StoreDataPage() || !pages.CheckPictureSizes()) {
        pages.ShowPage(0);
        return false;
    }
    if (data.HasNoSection()) {
        pages.ShowPage(0);
        pages.ShowError(IDS_PDF_NOTHING_TO_EXPORT);
        return false;
    }
    if (data.targetFile.empty()) {
        pages.ShowPage(0);
        pages.ShowError(IDS_PDF_NAME_NEEDED);
        return false;
    }
    // Emptied first: a refusal further on followed by another OK must not list the rows twice.
    colors.clear();
    pages.CopyListColors(colors);
    if (!pages.ValidateProtection()) {
        pages.ShowPage(2);
        return false;
    }
    // The face and code checks below read settings of the layout page, so its controls must be
    // stored first.
    pages.StoreLayoutPage();
    CString face;
    UINT element = 0;
    if (CPdfLayoutRules::FindUnusableFace(data, face, element)) {
        pages.ShowPage(1);
        pages.ShowErrorText(CPdfLayoutRules::UnusableFaceMessage(face, element));
        return false;
    }
    if (!CodesStayDistinct(palette, data.mfgCodeOmit)) {
        pages.ShowPage(1);
        pages.ShowError(IDS_AMBIGUOUS_MFG_CODES);
        pages.FocusControl(IDC_PDF_OMIT_COUNT);
        return false;
    }
    // Reached after all checks have passed, so a refused rule does not get into the registry.
    if (data.mfgCodeOmit != ruleBefore)
        data.mfgCodeOmit.SaveToRegistry();
    return true;
}

// Asks for less than OK does: a target file, embeddable faces and distinct codes are not checked
// here.
bool CPdfSheetRules::StoreAsDefault(IPdfSheetPages& pages, const CPdfData& data) {
    pages.StoreDataPage();
    if (data.HasNoSection()) {
        pages.ShowPage(0);
        pages.ShowError(IDS_PDF_NOTHING_TO_EXPORT);
        return false;
    }
    pages.StoreLayoutPage();
    if (!pages.ValidateProtection()) {
        pages.ShowPage(2);
        return false;
    }
    return data.SaveAsDefault();
}

namespace {

// The settings as the sheet opens on them: it proposes a target file, fits a picture resolution not chosen yet and
// clears a byte of its own.
int AsTheSheetOpens(const CPattern& design, CPdfData& data) {
    if (data.targetFile.empty())
        data.targetFile = CPdfDataPageRules::ProposedTargetFile(design);
    data.spare1 = 0;
    // Works on a copy, since the design is const here and must stay as it is.
    CImageExportParam picture = design.m_imageExportParam;
    return GetExportDpi(picture, design.m_physicalWidth, design.m_physicalHeight);
}

} // namespace

// AsTheSheetOpens also alters m_data, so m_data must stay declared before m_resolution.
CPdfSheetSnapshot::CPdfSheetSnapshot(const CPattern& design)
    : m_data(design.m_pdfData), m_resolution(AsTheSheetOpens(design, m_data)),
      m_squareResolution(design.m_starRecord.m_resolution), m_star(StreamBytes(design.m_starRecord)),
      m_triangles(StreamBytes(design.m_3dBallBlock)) {}

bool CPdfSheetSnapshot::Changed(const CPattern& design) const {
    CPdfData data = design.m_pdfData;
    const int resolution = AsTheSheetOpens(design, data);
    // Columns that had the default width get the width the list laid them out at.
    CColorListData columns = data.colorListColumns;
    const std::vector<CColumnInfo>& before = m_data.colorListColumns.m_columns;
    // A default width is put back only where the same column still stands at the same place; a
    // moved column counts as a change.
    if (columns.m_columns.size() == before.size())
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i].m_width == kDefaultColumnWidth && columns.m_columns[i].m_id == before[i].m_id)
                columns.m_columns[i].m_width = kDefaultColumnWidth;
    CStarRecord star = design.m_starRecord;
    // The squares' resolution the sheet fitted on OK in place of the record's first value.
    if (star.m_resolution != m_squareResolution && m_squareResolution == CStarRecord().m_resolution &&
        star.m_resolution == CStarPdfParamRules::FittedSquareDpi(design, GetMaxImageSize()))
        star.m_resolution = m_squareResolution;
    return data != m_data || ColumnBytes(columns) != ColumnBytes(m_data.colorListColumns) ||
           resolution != m_resolution || StreamBytes(star) != m_star ||
           StreamBytes(design.m_3dBallBlock) != m_triangles;
}
