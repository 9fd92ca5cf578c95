// The hand-pick dialog's rules.

#include "panels/HandPickModel.h"

#include "design/Pattern.h"
#include "panels/ColorListModel.h"
#include "platform/MessageBox.h"

#include <algorithm>

// Keeps one part's palette indices in two lists, picked and remaining, and moves them by drops or
// by the eyedropper's capture. These changes go through MarkChanged, which writes the used list
// straight into the design's palette, so OnOK has only to mark the design modified, while OnCancel
// must put back the palettes copied at the start. A capture needs ClassifyColor first, which
// leaves in m_source and m_item the entry that OnNeedCaptureColor moves.
CHandPickModel::CHandPickModel(IPanelsHost& host, int part) : m_host(host) {
    CPattern& design = m_host.GetDesign();
    for (int p = 0; p < design.GetPartCount(); ++p)
        m_copies.push_back(design.GetPart(p).m_palette);
    // Comes after the copies, since it can already write a picked list into a palette.
    ShowPart(part);
}

CColorSet& CHandPickModel::Palette() {
    return m_host.GetDesign().GetPart(m_part).m_palette;
}

void CHandPickModel::ShowPart(int part) {
    CPattern& design = m_host.GetDesign();
    m_part = part >= 0 && part < design.GetPartCount() ? part : 0;
    m_used.clear();
    m_other.clear();
    m_usedSelection = m_otherSelection = -1;
    if (!design.HasParts())
        return;
    CColorSet& palette = Palette();
    GetUsedOrOtherOrder(palette, true, m_used);
    // Stored between the two calls, so that the second one works on the palette as StorePicked
    // left it.
    if (palette.m_listOrderA.empty())
        StorePicked();
    GetUsedOrOtherOrder(palette, false, m_other);
}

void CHandPickModel::StorePicked() {
    Palette().m_listOrderA.assign(m_used.begin(), m_used.end());
}

void CHandPickModel::MarkChanged() {
    m_changed = true;
    StorePicked();
}

// Answers the position in the list, not the palette index; the first match wins and -1 means none.
int CHandPickModel::FindByMfg(const std::vector<int>& list, const CString& mfgCode) {
    const CColorSet& palette = Palette();
    for (size_t i = 0; i < list.size(); ++i) {
        const CPaletteColor* color = palette.GetColor(list[i]);
        if (color && color->m_mfgCode == mfgCode)
            return static_cast<int>(i);
    }
    return -1;
}

bool CHandPickModel::Drop(int source, int item, int target, int targetItem) {
    const auto insertAt = [](std::vector<int>& list, int at, int value) {
        // A position outside the list means its end: with 3 items, both -1 and 5 insert at 3.
        const int position = at < 0 || at > static_cast<int>(list.size()) ? static_cast<int>(list.size()) : at;
        list.insert(list.begin() + position, value);
        return position;
    };
    if (source == HANDPICK_OTHER && target == HANDPICK_USED && item >= 0 && item < static_cast<int>(m_other.size())) {
        const int index = m_other[item];
        m_other.erase(m_other.begin() + item);
        m_usedSelection = insertAt(m_used, targetItem, index);
        m_focus = HANDPICK_USED;
        MarkChanged();
        return true;
    }
    if (source == HANDPICK_USED && target == HANDPICK_OTHER && item >= 0 && item < static_cast<int>(m_used.size())) {
        const int index = m_used[item];
        m_used.erase(m_used.begin() + item);
        insertAt(m_other, targetItem, index);
        const CPaletteColor* color = Palette().GetColor(index);
        m_otherSelection = color ? FindByMfg(m_other, color->m_mfgCode) : -1;
        m_focus = HANDPICK_OTHER;
        MarkChanged();
        return true;
    }
    if (source == HANDPICK_USED && target == HANDPICK_USED && item >= 0 && item < static_cast<int>(m_used.size()) &&
        targetItem >= 0 && targetItem < static_cast<int>(m_used.size()) && targetItem != item) {
        // Within the list two items change places and the rest stay put: {4, 7, 9} with item 0
        // dropped on item 2 becomes {9, 7, 4}.
        std::swap(m_used[item], m_used[targetItem]);
        m_usedSelection = targetItem;
        m_focus = HANDPICK_USED;
        MarkChanged();
        return true;
    }
    return false;
}

int CHandPickModel::ClassifyColor(const CPaletteColor& color) {
    // Forgets the previous candidate before searching, so the hot key cannot move an entry that
    // belongs to an earlier colour.
    m_item = -1;
    const int used = FindByMfg(m_used, color.m_mfgCode);
    if (used >= 0) {
        m_usedSelection = used;
        m_focus = HANDPICK_USED;
        m_source = HANDPICK_USED;
        return m_source;
    }
    const int other = FindByMfg(m_other, color.m_mfgCode);
    if (other >= 0) {
        m_otherSelection = other;
        m_item = other;
        m_focus = HANDPICK_OTHER;
        m_source = HANDPICK_OTHER;
        return m_source;
    }
    m_source = HANDPICK_NONE;
    return m_source;
}

int CHandPickModel::OnNeedCaptureColor() {
    // The position is checked again because a drop may have shortened m_other since the colour was
    // classified.
    if (m_source == HANDPICK_OTHER && m_item >= 0 && m_item < static_cast<int>(m_other.size())) {
        const int index = m_other[m_item];
        m_other.erase(m_other.begin() + m_item);
        m_used.insert(m_used.begin(), index);
        m_usedSelection = 0;
        m_focus = HANDPICK_USED;
        // Cleared so that a second press does not take the entry that slid into the same position.
        m_source = HANDPICK_NONE;
        m_item = -1;
        MarkChanged();
        return 7;
    }
    if (m_source == HANDPICK_USED && m_item >= 0) {
        m_usedSelection = m_item;
        m_focus = HANDPICK_USED;
    }
    return 1;
}

int CHandPickModel::OnOK() {
    if (!m_changed)
        return IDCANCEL;
    m_result = m_used;
    if (m_result.empty())
        return IDCANCEL;
    m_host.GetDesign().SetModified(true);
    return IDOK;
}

void CHandPickModel::OnCancel() {
    if (!m_changed)
        return;
    CPattern& design = m_host.GetDesign();
    // Both counts bound the loop, so a change in the number of parts cannot lead past either list.
    for (int p = 0; p < design.GetPartCount() && p < static_cast<int>(m_copies.size()); ++p)
        design.GetPart(p).m_palette = m_copies[p];
}
