#include "output/PdfLayoutRules.h"

#include "design/PdfData.h"
#include "palette/OmitName.h"
#include "platform/DataExchangeRules.h"
#include "platform/Resources.h"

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

bool CPdfLayoutRules::IsFixedColorRow(int row) {
    return row == 3 || (row >= 5 && row <= 8);
}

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
    const std::optional<int> count = platform::ParseDdxInt(countText);
    if (!count) {
        messageId = 61712;
        return false;
    }
    if (*count < kRuleCountMin || *count > kRuleCountMax) {
        messageId = AFX_IDP_PARSE_INT_RANGE;
        return false;
    }
    rule.m_mode = modeItem != 0 ? 1 : 0;
    rule.m_side = sideItem != 0 ? 1 : 0;
    rule.m_count = *count;
    return true;
}
