/*
 * Supplies the texts, face index and column widths for a list of layout elements, then decides
 * whether the layout is accepted. AcceptLayout writes into the caller's record and answers a
 * refusal with a string id or a finished text. The remembered row is one file-wide variable.
 */
#include "palette_editor/PdfLayoutRules.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/PdfGen.h"
#include "resources/ids/QZ_RU.h"

namespace tintarium {

namespace {
int g_rememberedRow = 0;
} // namespace

CString GetLayoutElementName(int element) {
    return LoadResString(IDS_FIRST_ELEMENT_NAME + static_cast<UINT>(element));
}

CString GetLayoutFaceText(const CPdfTextStyle& style) {
    return style.m_face;
}

CString GetLayoutSizeText(const CPdfTextStyle& style) {
    return FormatString("%d", style.m_size);
}

int FindLayoutFace(const CString& face, int current) {
    const auto& names = GetPdfFontNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == face)
            return static_cast<int>(i);
    return current;
}

// The 42 taken from the third column pays for the 14 added to each of the others: 400 gives 114,
// 114, 58, 114.
std::array<int, 4> GetLayoutColumnWidths(int w) {
    return {w / 4 + 14, w / 4 + 14, w / 4 - 42, w / 4 + 14};
}

int GetRememberedLayoutRow() {
    return g_rememberedRow;
}

void SetRememberedLayoutRow(int row) {
    g_rememberedRow = row;
}

CLayoutOk AcceptLayout(CPaletteExportData& data, int margin, bool portraitChecked) {
    if (data.m_targetPath.empty())
        return {false, IDS_PDF_NAME_MISSING};
    data.m_margin = margin;
    data.m_elements[CPaletteExportData::ColorTable].m_orientation = portraitChecked ? 0 : 1;
    CString face;
    int element = 0;
    // Margin and orientation are already stored by now, so a refusal over a face leaves them
    // changed; a missing path changes nothing.
    if (CPdfGen::FindUnusableFace(data, face, element))
        return {false, 0, CPdfGen::UnusableFaceMessage(face, element)};
    return {true, 0, {}};
}

} // namespace tintarium
