/*
 * Makes the decisions behind the colour edit dialog without knowing its window. The duplicate
 * check walks the list model and passes a hit to an IDuplicateReport; CDuplicateMessages answers
 * by bringing the item into view and then asking or telling the user in a message box. The
 * remaining functions are independent and keep no state.
 */
#include "palette_editor/ColorDlgRules.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/PaletteWork.h"
#include "platform/MessageBox.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tintarium {

namespace {

// The member pointer lets one walk serve both gloss and article. Sorting by byte puts capitals
// before small letters.
std::vector<CString> CollectTexts(const CColorListModel& list, CString CPaletteColor::*field) {
    std::vector<CString> texts;
    for (int item = 0; item < list.GetItemCount(); ++item) {
        const CPaletteColor* row = list.GetItemEntry(item);
        if (row && !(row->*field).empty() && std::find(texts.begin(), texts.end(), row->*field) == texts.end())
            texts.push_back(row->*field);
    }
    std::sort(texts.begin(), texts.end(),
              [](const CString& a, const CString& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    return texts;
}

} // namespace

void CDuplicateMessages::SameCode(int item) {
    if (m_showItem)
        m_showItem(item, true);
    // Items count from 0, the message from 1.
    EditorMessageBox(FormatString(LoadResString(IDS_MFG_CODE_AT_POSITION).c_str(), item + 1), MB_OK | MB_ICONERROR);
}

bool CDuplicateMessages::SameColor(int item, const CString& otherCode) {
    if (m_showItem)
        m_showItem(item, false);
    return EditorMessageBox(FormatString(LoadResString(IDS_RGB_CODE_EXISTS_CONTINUE).c_str(), otherCode.c_str()),
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CString MakeDefaultMfgCode(unsigned red, unsigned green, unsigned blue) {
    return FormatString("%u.%u.%u", red, green, blue);
}

DWORD PriceToHundredths(double price) {
    const double hundredths = std::round(price * 100.0);
    // The negated test sends NaN to 0 along with negative prices; 2.5 gives 250.
    if (!(hundredths >= 0.0))
        return 0;
    // Capped before the cast, which is undefined for a value beyond DWORD.
    return hundredths >= 4294967295.0 ? 4294967295u : static_cast<DWORD>(hundredths);
}

BYTE ClampSwatchChannel(unsigned value) {
    return static_cast<BYTE>(std::min(value, 255u));
}

// An editedItem of -1 checks every row.
bool CheckDuplicates(const CColorListModel& list, int editedItem, const CString& mfgCode, BYTE red, BYTE green,
                     BYTE blue, IDuplicateReport& report) {
    for (int item = 0; item < list.GetItemCount(); ++item) {
        const CPaletteColor* row = list.GetItemEntry(item);
        if (item == editedItem || !row)
            continue;
        // The code is tested first, so a row equal in both reports only its code.
        if (row->m_mfgCode == mfgCode) {
            report.SameCode(item);
            return false;
        }
        // An accepted colour does not end the walk: a later row may ask again or fail on its code.
        if (row->GetRedChannel() == red && row->GetGreenChannel() == green && row->GetBlueChannel() == blue &&
            !report.SameColor(item, row->m_mfgCode))
            return false;
    }
    return true;
}

std::vector<CString> CollectGlossTexts(const CColorListModel& list) {
    return CollectTexts(list, &CPaletteColor::m_shine);
}

std::vector<CString> CollectArticleTexts(const CColorListModel& list) {
    return CollectTexts(list, &CPaletteColor::m_article);
}

CRgbColor ComplementColor(const CRgbColor& color) {
    return CRgbColor(static_cast<BYTE>(255 - color.GetRed()), static_cast<BYTE>(255 - color.GetGreen()),
                     static_cast<BYTE>(255 - color.GetBlue()));
}

} // namespace tintarium
