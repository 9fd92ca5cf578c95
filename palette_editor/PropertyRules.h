#pragma once
// The rules of the palette properties dialog (name and bead shape) and the package dialog (grams, beads and
// price per package of the ticked colours), without the windows.

#include "palette_editor/ColorSet.h"
#include "platform/WinTypes.h"

#include <optional>
#include <vector>

namespace tintarium {

class CColorListModel;

constexpr int kShapeItemCount = 22;
// Icon ids of the shape list, in shape order.
const std::vector<UINT>& GetBeadShapeIcons();

// The shape item selected at start: the shape all colours share, else the kind's default (0 for beads, none
// for floss); -1 when no item stands for it.
int GetInitialShapeItem(const ::CColorSet& palette);

// Name and file texts: those of the first source palette, empty without one.
void GetPaletteNameTexts(const ::CColorSet& palette, CString& name, CString& file);

struct CPropertiesResult {
    UINT errorString = 0; // refused with this message; nothing changed
    bool modified = false;
};
// OK: the name into the first source palette, the palette's own kind kept and given to every colour, the
// chosen shape (-1 none) to every colour.
CPropertiesResult ApplyPaletteProperties(CColorSet& palette, const CString& name, int shapeItem);

// A package check that failed: the message, the field's label and the edit that takes the focus.
struct CPackageRefusal {
    UINT stringId = 0; // the bad value with a label, or none ticked alone
    UINT labelString = 0;
    UINT focusId = 0;
    CString Text() const;
};
// Nothing when the values may be applied.
std::optional<CPackageRefusal> CheckPackageValues(const CTubeInfo& info, bool anyTicked);

// The first colour of each code gets the values; the number of colours changed.
int ApplyPackageValues(::CColorSet& palette, const std::vector<CString>& tickedCodes, const CTubeInfo& info);

// One "Изменить" of the package dialog: the ticked codes and the values they got.
struct CPackageChange {
    std::vector<CString> codes;
    CTubeInfo values;
};

// Row ticks of the package list, kept by code across refills.
class CPackageTicks {
public:
    void Resize(int items) { m_ticked.assign(static_cast<size_t>(items), false); }
    void Set(int item, bool on);
    bool IsTicked(int item) const;
    void SetAll(bool on);
    bool Any() const;
    std::vector<CString> TickedCodes(const CColorListModel& list) const;
    // After the list was filled again: the rows of the collected codes ticked, the others not.
    void Retick(const CColorListModel& list, const std::vector<CString>& codes);

private:
    std::vector<bool> m_ticked;
};

} // namespace tintarium
