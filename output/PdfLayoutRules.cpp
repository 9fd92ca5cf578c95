/*
 * Keeps the decisions behind the PDF layout page free of any window code, so the page only has to
 * show what comes back. The row tables hand out pointers into the caller's settings object, so an
 * edit through a row changes those settings directly, and the object must outlive the rows. Input
 * for the shortening rule is checked before it is stored, and a refusal travels as a string id
 * that is turned into text separately. The face check looks only at elements the current settings
 * will write.
 */
#include "output/PdfLayoutRules.h"

#include "design/PdfData.h"
#include "design/PdfFont.h"
#include "foundation/Texts.h"
#include "palette/OmitName.h"
#include "platform/DataExchangeRules.h"
#include "platform/Resources.h"
#include "platform/pdf/PdfLib.h"
#include "resources/ids/Stitchora_RU.h"

#include <string>

std::vector<CPdfFontRow> CPdfLayoutRules::FontRows(CPdfData& d) {
    return {{&d.titleFont, 59092, -1},      {&d.headerFont, 59093, -1},     {&d.footerFont, 59094, -1},
            {&d.pageNumberFont, 59095, -1}, {&d.propertiesFont, 59091, 0},  {&d.colorListFont, 59100, 1},
            {&d.wordChartFont, 59097, 4},   {&d.removedBeadsFont, 59098, 4}};
}

std::vector<CPdfFontRow> CPdfLayoutRules::OrientationRows(CPdfData& d) {
    return {{&d.propertiesFont, 59091, 0}, {&d.designImageFont, 59103, 2}, {&d.colorListFont, 59100, 1},
            {&d.colorMapFont, 59096, 3},   {&d.wordChartFont, 59097, 4},   {&d.removedBeadsFont, 59098, -1}};
}

// The index is a position in the list FontRows returns, so reordering that list means changing
// these numbers too. Row 4, the properties font, lies between the fixed rows and stays editable.
bool CPdfLayoutRules::IsFixedColorRow(int row) {
    return row == 3 || (row >= 5 && row <= 8);
}

// Each share is cut to whole pixels, so the sum can fall short of the client width: 333 gives 173,
// 79, 46 and 33, together 331.
std::vector<int> CPdfLayoutRules::FontColumnWidths(int clientWidth) {
    return {clientWidth * 52 / 100, clientWidth * 24 / 100, clientWidth * 14 / 100, clientWidth * 10 / 100};
}

CString CPdfLayoutRules::RuleMessage(UINT messageId) {
    return messageId == AFX_IDP_PARSE_INT_RANGE
               ? platform::DdxMessage(messageId, std::to_string(kRuleCountMin), std::to_string(kRuleCountMax))
               : platform::LoadResourceString(messageId);
}

bool CPdfLayoutRules::StoreRule(int modeItem, int sideItem, const CString& countText, COmitName& rule,
                                UINT& messageId) {
    // Both refusals come before the first write, so a bad count leaves mode and side unchanged as
    // well.
    const std::optional<int> count = platform::ParseDdxInt(countText);
    if (!count) {
        messageId = 61712;
        return false;
    }
    // Both limits are accepted: 0 and 100 are stored, 101 is refused with the range message.
    if (*count < kRuleCountMin || *count > kRuleCountMax) {
        messageId = AFX_IDP_PARSE_INT_RANGE;
        return false;
    }
    rule.m_mode = modeItem != 0 ? 1 : 0;
    rule.m_side = sideItem != 0 ? 1 : 0;
    rule.m_count = *count;
    return true;
}

bool CPdfLayoutRules::FindUnusableFace(const CPdfData& d, CString& face, UINT& label) {
    // The elements the document writes with these settings, in the layout page's order. A face outside the
    // table of PDF font names is no face the writer knows either.
    const std::pair<const CPdfFont*, UINT> used[] = {
        {&d.titleFont, 59092},
        {d.headerText.empty() ? nullptr : &d.headerFont, 59093},
        {d.footerText.empty() ? nullptr : &d.footerFont, 59094},
        {&d.pageNumberFont, 59095},
        {d.exportProperties ? &d.propertiesFont : nullptr, 59091},
        {d.exportColorList ? &d.colorListFont : nullptr, 59100},
        {d.exportWordChart ? &d.wordChartFont : nullptr, 59097},
        {d.exportWordChart ? &d.removedBeadsFont : nullptr, 59098},
        {d.exportColorMap ? &d.colorMapFont : nullptr, 59096}};
    // A null font marks an element that is switched off or has no text. The name test comes first,
    // so a face outside the table never reaches the embedding query.
    for (const auto& [font, id] : used)
        if (font != nullptr && (!IsPdfFontName(font->m_face) || !platform::pdf::CanEmbedFace(font->m_face))) {
            face = font->m_face;
            label = id;
            return true;
        }
    return false;
}

CString CPdfLayoutRules::UnusableFaceMessage(const CString& face, UINT label) {
    return FormatString(platform::LoadResourceString(IDS_PDF_FACE_UNUSABLE).c_str(), face.c_str(),
                        platform::LoadResourceString(label).c_str());
}
