#pragma once
// The rules of the colour edit dialog, without the dialog: defaults, price, the duplicate check and the texts
// its combo boxes offer.

#include "palette_editor/ColorListModel.h"

#include <functional>
#include <vector>

namespace tintarium {

// An empty mfg code becomes "red.green.blue".
CString MakeDefaultMfgCode(unsigned red, unsigned green, unsigned blue);
// Hundredths of a price in currency units, rounded half away from zero.
DWORD PriceToHundredths(double price);
// The swatch shows numbers above 255 as 255.
BYTE ClampSwatchChannel(unsigned value);

// What the check asks the dialog: show an item (selected, in view) and say a message; Yes/No for a colour.
class IDuplicateReport {
public:
    virtual ~IDuplicateReport() = default;
    virtual void SameCode(int item) = 0;
    // True to go on.
    virtual bool SameColor(int item, const CString& otherCode) = 0;
};

// The messages the dialog shows; `m_showItem` selects the item and brings it into view first.
class CDuplicateMessages : public IDuplicateReport {
public:
    void SameCode(int item) override;
    bool SameColor(int item, const CString& otherCode) override;
    std::function<void(int item, bool codeField)> m_showItem;
};

// Every item but the edited one: an equal code fails, equal colour numbers ask.
bool CheckDuplicates(const CColorListModel& list, int editedItem, const CString& mfgCode, BYTE red, BYTE green,
                     BYTE blue, IDuplicateReport& report);

// The different non-empty gloss (or article) texts of the list, byte order.
std::vector<CString> CollectGlossTexts(const CColorListModel& list);
std::vector<CString> CollectArticleTexts(const CColorListModel& list);

// The contour colour of a new colour: every byte turned round.
CRgbColor ComplementColor(const CRgbColor& color);

} // namespace tintarium
