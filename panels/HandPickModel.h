#pragma once
// The hand-pick dialog's rules: a part's picked colours ("used") and the rest of its palette ("other"), the
// drops between and within the two lists, the eyedropper's classification and capture, OK and Cancel.

#include "palette/ColorSet.h"
#include "panels/EyeDropperRules.h"
#include "panels/PanelsHost.h"

#include <vector>

enum EN_HANDPICK_LIST { HANDPICK_USED = 0, HANDPICK_OTHER = 1, HANDPICK_NONE = 2 };

class CHandPickModel : public IEyeDropperOwner {
public:
    // Copies every part's palette for Cancel and shows the part.
    CHandPickModel(IPanelsHost& host, int part);
    virtual ~CHandPickModel() = default;

    // Another part in the combo. A palette whose picked list is empty first gets the colours the design uses.
    void ShowPart(int part);
    int GetPart() const { return m_part; }

    // Palette indices in list order.
    const std::vector<int>& GetUsed() const { return m_used; }
    const std::vector<int>& GetOther() const { return m_other; }
    // The selected item of each list after a change (-1 none) and the list that takes the focus.
    int m_usedSelection = -1;
    int m_otherSelection = -1;
    int m_focus = HANDPICK_NONE;

    // A drag from a list's item dropped on a list (HANDPICK_NONE outside both) at an item (-1 past the last);
    // answers whether anything changed.
    bool Drop(int source, int item, int target, int targetItem);
    bool IsOkEnabled() const { return !m_used.empty(); }
    bool IsChanged() const { return m_changed; }

    // The eyedropper's calls.
    int ClassifyColor(const CPaletteColor& color) override;
    int OnNeedCaptureColor() override;

    // IDOK when the used list changed and holds colours (the design marked modified), else IDCANCEL; the result
    // is the used list. Cancel puts every part's palette back when something changed.
    int OnOK();
    void OnCancel();
    const std::vector<int>& GetResult() const { return m_result; }

private:
    CColorSet& Palette();
    int FindByMfg(const std::vector<int>& list, const CString& mfgCode);
    void StorePicked();
    void MarkChanged();

    IPanelsHost& m_host;
    std::vector<CColorSet> m_copies;
    int m_part = 0;
    std::vector<int> m_used, m_other;
    bool m_changed = false;
    int m_source = HANDPICK_NONE;
    int m_item = -1;
    std::vector<int> m_result;
};
