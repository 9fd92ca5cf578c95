#pragma once
// The colour list that shows each visible row's bead-shape icon at the right end of its first column (the
// shapes-by-colour-code window's list), taking several rows as that window needs. Its special columns show as
// text: the icons take their place.

#include "panels/ui/MultiColorList.h"
#include "platform/dc/Icon.h"

#include <vector>

class CColorListCtrlEx : public CMultiColorList {
public:
    CColorListCtrlEx(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                     const CString& valueName, bool keepSelection, int listKind);

    // The owner calls it once the window exists: the 16 x 16 icons of the bead effects 0..36, in order.
    void LoadBeadIcons();

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    CFirstColumnMarks GetFirstColumnMarks(const CRect& row) const override;

private:
    CImageList m_beadIcons;
    // The image of each effect in m_beadIcons, -1 for none.
    std::vector<int> m_imageOf;
};
