/*
 * Keeps a toolbar as an ordered list of items, computes a rectangle for each from left to right,
 * and stores the list as a settings record. The layout is what gets saved; the placements are
 * derived from it and serve hit tests and button lookups. Removing, swapping and dropping each
 * change a copy of the layout and pass it to RebuildFrom, which destroys the controls, places the
 * items again and then creates the controls. Reading a record fills only the layout, so
 * BuildCtrlList must follow before the placements match. Zoom and mode input is passed on to the
 * controls host, which may be absent.
 */
#include "controls/BmToolbarLayout.h"

#include "controls/ControlsHost.h"
#include "controls/ResourceIcons.h"
#include "controls/ZoomStepTable.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstdio>

namespace {
// The name the record is stored under. After a change here, layouts saved under the old name are
// no longer found.
const CString kLayoutValue = "StitchoraToolbar_23_Jule_2026";
// Part of the stored format: each item takes four 4-byte fields and these 8 bytes, 24 in all.
// Changing it makes existing records unreadable.
constexpr uint32_t kItemReserved = 8;
constexpr uint32_t kRecordReserved = 256;
constexpr int kMinZoom = 5;
constexpr int kMaxZoom = 3000;

using Item = CBmToolbarLayout::CLayoutItem;
// kind, id, value, flags
const Item kDefaultLayout[] = {
    {0, ID_FILE_NEW, 594, 0},
    {0, ID_FILE_OPEN, 568, 1},
    {0, ID_FILE_SAVE, 570, 0},
    {0, ID_PICTURE_COLORS, 621, 0},
    {3, 1, 0, 1},
    {0, ID_EXPORT_PDF, 622, 0},
    {0, ID_EXPORT_PICTURE, 624, 0},
    {0, ID_DESIGN_PROPERTIES, 625, 0},
    {3, 1, 0, 1},
    {2, 280, 95, 0},
    {0, ID_EDIT_UNDO, 634, 0},
    {0, ID_EDIT_REDO, 636, 0},
    {3, 1, 0, 1},
    {0, ID_MATCH_COLORS, 669, 0},
    {0, ID_REPLACE_COLOR, 631, 0},
    {0, ID_SYMMETRIC_DRAWING, 859, 0},
    {0, ID_REPEAT_DESIGN, 640, 0},
    {0, ID_ADD_REMOVE_ROWS, 869, 0},
    {0, ID_COPY_STAR_SIDE, 783, 0},
    {0, ID_PASTE_STAR_SIDE, 787, 0},
    {3, 1, 0, 1},
    {0, ID_DESIGN_WINDOW, 641, 0},
    {0, ID_SHOWN_COLORS, 677, 0},
    {0, ID_WORD_CHART, 823, 0},
    {0, ID_VIEW_STAR_MARKERS, 824, 1},
    {3, 1, 0, 1},
    {1, 279, 60, 0},
    {0, 281, 681, 1},
    {3, 1, 0, 1},
    {0, ID_SYMBOLS_SLANTED, 775, 1},
    {3, 1, 0, 1},
    {0, ID_HELP_WEBSITE, 831, 0},
    {0, ID_HELP_VK_PAGE, 619, 0},
};
// Stops the build when a table entry is added or lost without this count being changed too.
static_assert(std::size(kDefaultLayout) == 33);

CString Percent(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld%%", value);
    return text;
}

// A null host counts as having no view, so callers that get true may use the host without a null
// check of their own.
bool HasView(IControlsHost* host) {
    return host != nullptr && host->HasPatternImageView();
}
} // namespace

// The stored order is id, value, kind, flags, which differs from the order in the default table.
// Read must follow the same order.
bool CBmToolbarLayout::CLayoutItem::Write(CMemoryStream& stream) const {
    return stream.WriteDword(id) && stream.WriteDword(value) && stream.WriteDword(kind) && stream.WriteDword(flags) &&
           stream.WriteZeros(kItemReserved);
}

bool CBmToolbarLayout::CLayoutItem::Read(CMemoryStream& stream) {
    return stream.ReadDword(id) && stream.ReadDword(value) && stream.ReadDword(kind) && stream.ReadDword(flags) &&
           stream.Skip(kItemReserved);
}

// Adds the rectangle for one item and leaves m_layout alone. The first item starts at x = 2, and a
// later one 2 pixels after the right edge of its predecessor. Kind 0 is a button, widened for an
// arrow when its flags are not 0; kinds 1 and 2 are boxes; kind 3 is a separator. An unknown kind
// gets no placement and takes no room.
void CBmToolbarLayout::PlaceItem(const CLayoutItem& item) {
    int x = m_placements.empty() ? 1 : m_placements.back().rect.right + 1;
    x += 1;
    // The image stays -1 for boxes, because their value is a wanted width and not an icon.
    CPlacedItem placed{item.kind, item.id, CRect(), -1, item.flags};
    switch (item.kind) {
    case 0:
        placed.rect = CRect(x, 1, x + kButtonSize + (item.flags != 0 ? kArrowWidth : 0), 1 + kButtonSize);
        placed.image = item.value;
        break;
    case 1:
    case 2:
        placed.rect = CRect(x, 3, x + std::max(item.value, GetMinBoxWidth(item.kind)), 3 + GetBoxHeight());
        break;
    case 3:
        placed.rect = CRect(x, 1, x + m_separatorWidth, 1 + kButtonSize);
        placed.image = item.value;
        break;
    default:
        return;
    }
    m_placements.push_back(placed);
}

// An item of unknown kind still enters the layout, so it survives the next save although it is not
// placed.
void CBmToolbarLayout::AppendItem(const CLayoutItem& item) {
    PlaceItem(item);
    m_layout.push_back(item);
}

void CBmToolbarLayout::BuildCtrlList() {
    m_placements.clear();
    for (const CLayoutItem& item : m_layout)
        PlaceItem(item);
}

bool CBmToolbarLayout::IconExists(int iconId) const {
    return HasIconResource(static_cast<UINT>(iconId));
}

// Loads nothing itself: it only checks that each button's icon resource exists and stops at the
// first missing one. It goes through the placements, so they must be built first.
bool CBmToolbarLayout::LoadButtonIcons() {
    for (const CPlacedItem& placed : m_placements)
        // An icon id of 0 or less is a button without icon, not a missing icon.
        if (placed.kind == 0 && placed.image > 0 && !IconExists(placed.image))
            return false;
    return true;
}

// Writes the count, the items, the separator width and the reserve. The 33 default items take 4 +
// 33 * 24 + 4 + 256 = 1056 bytes.
bool CBmToolbarLayout::WriteLayout(CMemoryStream& stream) const {
    if (!stream.WriteDword(static_cast<uint32_t>(m_layout.size())))
        return false;
    for (const CLayoutItem& item : m_layout)
        if (!item.Write(stream))
            return false;
    return stream.WriteDword(m_separatorWidth) && stream.WriteZeros(kRecordReserved);
}

// The layout is emptied at once, so a failed read leaves it empty, while the separator width keeps
// its old value.
bool CBmToolbarLayout::ReadLayout(CMemoryStream& stream) {
    m_layout.clear();
    uint32_t count = 0;
    if (!stream.ReadDword(count))
        return false;
    // The record cannot hold more items than its bytes allow; refuse before reserving for them.
    const uint32_t remaining = stream.GetRemaining();
    // The first test keeps the unsigned subtraction from wrapping, and dividing avoids an overflow
    // that count * size could cause. With 24-byte items, 1052 remaining bytes allow (1052 - 260) /
    // 24 = 33 items.
    if (remaining < 4 + kRecordReserved || count > (remaining - 4 - kRecordReserved) / CLayoutItem::GetSize())
        return false;
    std::vector<CLayoutItem> items;
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        CLayoutItem item;
        if (!item.Read(stream))
            return false;
        items.push_back(item);
    }
    int separatorWidth = 0;
    if (!stream.ReadDword(separatorWidth) || !stream.Skip(kRecordReserved))
        return false;
    // Taken over only once the whole record has been read, so a cut-off record never leaves half a
    // toolbar.
    m_layout = std::move(items);
    m_separatorWidth = separatorWidth;
    return true;
}

// The value name and the blob form must be the same as in LoadLayout, or the record cannot be read
// back.
bool CBmToolbarLayout::SaveLayout() const {
    return SaveRecordBlob(kLayoutValue, EBlobForm::Sealed, GetLayoutSize(),
                          [this](CMemoryStream& stream) { return WriteLayout(stream); });
}

void CBmToolbarLayout::LoadLayout() {
    LoadRecordBlob(
        kLayoutValue, EBlobForm::Sealed, [this](CMemoryStream& stream) { return ReadLayout(stream); },
        [this] { SetDefaultLayout(); });
}

// The separator width is set first because PlaceItem uses it. The controls are destroyed but not
// created again here; ResetToDefault does that afterwards.
void CBmToolbarLayout::SetDefaultLayout() {
    m_separatorWidth = 3;
    m_layout.clear();
    DestroyControls();
    m_placements.clear();
    for (const CLayoutItem& item : kDefaultLayout)
        AppendItem(item);
}

// The layout is taken by value on purpose: Rebuild passes m_layout itself, which is cleared here
// before the loop, so a reference would leave nothing to append.
void CBmToolbarLayout::RebuildFrom(std::vector<CLayoutItem> layout) {
    DestroyControls();
    m_layout.clear();
    m_placements.clear();
    for (const CLayoutItem& item : layout)
        AppendItem(item);
    CreateControls();
    FillComboCtrl();
    UpdateZoomCtrl();
}

// The index counts layout items, not placements; the two differ once the layout holds an unknown
// kind. An index out of range changes nothing.
void CBmToolbarLayout::RemoveButtonAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_layout.size()))
        return;
    std::vector<CLayoutItem> layout = m_layout;
    layout.erase(layout.begin() + index);
    RebuildFrom(std::move(layout));
}

void CBmToolbarLayout::SwapButtons(int i, int j) {
    const int n = static_cast<int>(m_layout.size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        return;
    std::vector<CLayoutItem> layout = m_layout;
    std::swap(layout[size_t(i)], layout[size_t(j)]);
    RebuildFrom(std::move(layout));
}

void CBmToolbarLayout::ResetToDefault() {
    SetDefaultLayout();
    CreateControls();
    FillComboCtrl();
    UpdateZoomCtrl();
}

void CBmToolbarLayout::Rebuild() {
    RebuildFrom(m_layout);
}

// Compares the id alone, so boxes and separators match as well as buttons.
bool CBmToolbarLayout::HasButton(int id) const {
    return std::any_of(m_placements.begin(), m_placements.end(), [id](const CPlacedItem& p) { return p.id == id; });
}

bool CBmToolbarLayout::HasZoomBox() const {
    return std::any_of(m_placements.begin(), m_placements.end(),
                       [](const CPlacedItem& p) { return p.kind == 1 && p.id == kZoomBoxId; });
}

// Reads the leading digits and ignores the rest: "150abc" gives 150 and the text becomes "150%".
// Text without leading digits gives 0, which is below the minimum. On a refusal the box is set
// back to the host's zoom if there is a view, and percent still holds the number read.
bool CBmToolbarLayout::ParseZoomText(CString& text, unsigned& percent) {
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // The cap keeps a long run of digits from overflowing, since ten times 2^40 still fits in
        // 64 bits, and it lies far above the largest zoom, so such input is still refused.
        value = std::min<unsigned long long>(value * 10 + unsigned(c - '0'), 1ull << 40);
    }
    percent = static_cast<unsigned>(std::min<unsigned long long>(value, 0xFFFFFFFFu));
    if (value >= kMinZoom && value <= kMaxZoom) {
        text = Percent(static_cast<long long>(value));
        return true;
    }
    IControlsHost* host = GetControlsHost();
    if (HasView(host))
        SetZoomBoxText(Percent(host->GetZoomPercent()));
    return false;
}

void CBmToolbarLayout::SetZoomPercent(int percent) {
    if (!HasZoomBox())
        return;
    CString text = GetZoomBoxText();
    unsigned parsed = 0;
    // Text that already means this percentage is left as typed, so "150" is not rewritten to
    // "150%" here.
    if (!ParseZoomText(text, parsed) || static_cast<int>(parsed) != percent)
        SetZoomBoxText(Percent(percent));
}

void CBmToolbarLayout::OnZoomEnter() {
    if (!HasZoomBox())
        return;
    CString text = GetZoomBoxText();
    unsigned percent = 0;
    if (!ParseZoomText(text, percent))
        return;
    IControlsHost* host = GetControlsHost();
    if (HasView(host)) {
        host->RequestScale(false, static_cast<int>(percent));
        host->NotifyControlPane();
        host->FocusDesignView();
    }
    // Reached without a view too, so a valid entry always ends up in its normalized form.
    SetZoomBoxText(text);
}

void CBmToolbarLayout::OnZoomSelChange(int data) {
    IControlsHost* host = GetControlsHost();
    if (!HasView(host))
        return;
    // An entry of -1 means fit to window and is requested only if that mode is off; other data is
    // the percentage itself. The pane is notified and the focus moved in either case.
    if (data == -1) {
        if (!host->IsFitToWindow())
            host->RequestScale(true, 0);
    } else {
        host->RequestScale(false, data);
    }
    host->NotifyControlPane();
    host->FocusDesignView();
}

void CBmToolbarLayout::OnModeSelChange(int data) {
    if (IControlsHost* host = GetControlsHost())
        host->SetBeadViewMode(data);
}

void CBmToolbarLayout::OnBarMouseMove() {
    if (IControlsHost* host = GetControlsHost())
        host->ClearHoverMarkers();
}

// Takes the fifth entry of the step table, which therefore needs at least five. The host's zoom is
// not read here.
void CBmToolbarLayout::UpdateZoomCtrl() {
    m_zoomText = Percent(kZoomSteps[4]);
}

// Compares only x with the right edges, relying on the left-to-right order of the placements. A
// point in the gap before an item therefore counts as that item, and one past the last item gives
// -1. The result is a placement index.
int CBmToolbarLayout::HitTestItem(CPoint point) const {
    if (!GetClientRect().PtInRect(point))
        return -1;
    for (size_t i = 0; i < m_placements.size(); ++i)
        if (m_placements[i].rect.right > point.x)
            return static_cast<int>(i);
    return -1;
}

void CBmToolbarLayout::TrackDrop(CPoint point) {
    if (!GetClientRect().PtInRect(point))
        return;
    const int index = HitTestItem(point);
    const int marker = index < 0 ? -1 : m_placements[size_t(index)].rect.left;
    // The change is announced only when the marker moves to another item, not on each mouse move
    // within the same one.
    if (marker != m_dropMarker) {
        m_dropMarker = marker;
        OnDropMarkerChanged();
    }
}

// Inserts the item before the one under the point, and refuses a point past the last item. The
// marker is cleared either way, but index is written only on success.
bool CBmToolbarLayout::DropItem(const CDropRequest& request, int& index) {
    if (m_dropMarker != -1) {
        m_dropMarker = -1;
        OnDropMarkerChanged();
    }
    const int at = HitTestItem(request.point);
    if (at < 0)
        return false;
    CLayoutItem item{request.kind, request.id, request.value, request.flags};
    // A zoom box keeps the requested value, which is its width. For other ids a found icon
    // replaces the value, and a negative result leaves it as requested.
    if (request.id != kZoomBoxId) {
        const int icon = FindToolbarIconId(request.id);
        if (icon >= 0)
            item.value = icon;
    }
    // Placements and layout items run in step except for items of unknown kinds, which have no placement.
    int layoutIndex = at;
    // Turns the placement index into a layout index by counting only placed kinds. With kinds 0,
    // 7, 3 and at = 1, the 7 is skipped and layoutIndex becomes 2.
    for (int i = 0, placed = 0; i < static_cast<int>(m_layout.size()); ++i) {
        const int kind = m_layout[size_t(i)].kind;
        if (kind < 0 || kind > 3)
            continue;
        if (placed++ == at) {
            layoutIndex = i;
            break;
        }
    }
    std::vector<CLayoutItem> layout = m_layout;
    layout.insert(layout.begin() + layoutIndex, item);
    RebuildFrom(std::move(layout));
    index = layoutIndex;
    return true;
}

// Draws in the 2-pixel gap left of the item by inverting the pixels there, so the pen's color has
// no effect. The old mode and pen are put back because the DC belongs to the caller and the local
// pen must not stay selected when it is destroyed.
void CBmToolbarLayout::PaintDropMarker(CDC* dc) const {
    if (m_dropMarker < 0)
        return;
    const CRect client = GetClientRect();
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_NOT);
    dc->MoveTo(m_dropMarker - 1, client.top + 2);
    dc->LineTo(m_dropMarker - 1, client.bottom - 2);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}
