/*
 * Stores the palette's page and colours in the registry, computes where the palette's parts go,
 * and decides what a click or an added colour does. CSerializeColor loads on construction and
 * saves on destruction. CColorPaletteModel edits its own copy of the colours, which reaches the
 * store only through CopyBack, while a page change goes to the store at once. The layout functions
 * only compute rectangles from sizes.
 */
#include "controls/ColorPalette.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/HslColor.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>

namespace {
constexpr uint32_t kReservedBytes = 64;
// Slots below this index hold the standard colours, those from it on the user's own.
constexpr int kOwnFirst = 64;
} // namespace

CSerializeColor::CSerializeColor() {
    if (!Load())
        SetDefaults();
    // A snapshot of the starting state; SaveChanges compares with it to find what was changed
    // here.
    m_builtPage = m_page;
    m_builtColors = m_colors;
}

CSerializeColor::~CSerializeColor() {
    SaveChanges();
}

bool CSerializeColor::SaveChanges() const {
    int page = m_builtPage;
    std::vector<COLORREF> colors = m_builtColors;
    // The record is read again so that changes stored by someone else in the meantime survive: if
    // slot 70 was changed here and slot 71 elsewhere, both are kept. When reading fails, page and
    // colors keep the snapshot values.
    LoadRecord(page, colors);
    if (m_page != m_builtPage)
        page = m_page;
    for (size_t i = 0; i < m_colors.size() && i < colors.size() && i < m_builtColors.size(); ++i)
        if (m_colors[i] != m_builtColors[i])
            colors[i] = m_colors[i];
    return SaveRecord(page, colors);
}

std::vector<BYTE> CSerializeColor::WriteRecord(int page, const std::vector<COLORREF>& colors) {
    // The 72 bytes are page (4), count (4) and the reserved tail (64); ten colours would make 112.
    std::vector<BYTE> bytes(72 + 4 * colors.size());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = stream.WriteDword(static_cast<int32_t>(page)) && stream.WriteDword(static_cast<uint32_t>(colors.size()));
    for (const COLORREF c : colors)
        ok = ok && stream.WriteDword(static_cast<uint32_t>(c));
    ok = ok && stream.WriteZeros(kReservedBytes);
    if (!ok)
        bytes.clear();
    return bytes;
}

bool CSerializeColor::ReadRecord(const BYTE* bytes, size_t size, int& pageOut, std::vector<COLORREF>& colorsOut) {
    if (bytes == nullptr || size > 0xFFFFFFFFu)
        return false;
    std::vector<BYTE> copy(bytes, bytes + size);
    CMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
    int32_t page = 0;
    uint32_t n = 0;
    // Any other count refuses the whole record, so a damaged one cannot drive the loop below.
    if (!stream.ReadDword(page) || !stream.ReadDword(n) || n != kColorCount)
        return false;
    std::vector<COLORREF> colors;
    colors.reserve(kColorCount);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = 0;
        if (!stream.ReadDword(c))
            return false;
        colors.push_back(c);
    }
    if (!stream.Skip(kReservedBytes))
        return false;
    // The outputs are written only after everything was read. SaveChanges depends on a failed read
    // leaving them untouched.
    pageOut = page;
    colorsOut = std::move(colors);
    return true;
}

void CSerializeColor::SetDefaults() {
    m_page = 0;
    m_colors.clear();
    static constexpr BYTE kSteps[] = {0, 85, 170, 255};
    // Four steps for each of three channels give 64 colours, exactly the slots below kOwnFirst.
    for (const BYTE b : kSteps)
        for (const BYTE g : kSteps)
            for (const BYTE r : kSteps)
                m_colors.push_back(RGB(r, g, b));
    auto byValue = [](float (CHslColor::*get)()) {
        return [get](COLORREF a, COLORREF b) {
            CHslColor ha(a);
            CHslColor hb(b);
            return (ha.*get)() > (hb.*get)();
        };
    };
    // Stable sorts from the least to the most important key: the result is ordered by hue, then
    // saturation, then lightness, each descending. Changing the order of the calls changes the
    // palette.
    std::stable_sort(m_colors.begin(), m_colors.end(), byValue(&CHslColor::GetLightness));
    std::stable_sort(m_colors.begin(), m_colors.end(), byValue(&CHslColor::GetSaturation));
    std::stable_sort(m_colors.begin(), m_colors.end(), byValue(&CHslColor::GetHue));
    // Fills the user's slots with the empty marker.
    m_colors.resize(kColorCount, kEmptyColorSlot);
}

bool CSerializeColor::Load() {
    return LoadRecord(m_page, m_colors);
}

bool CSerializeColor::LoadRecord(int& page, std::vector<COLORREF>& colors) {
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.IsOpen() || !key.GetValueSize(kValueName, size))
        return false;
    std::vector<BYTE> bytes(size);
    if (!key.QueryValue(kValueName, bytes.data(), size))
        return false;
    return ReadRecord(bytes.data(), bytes.size(), page, colors);
}

bool CSerializeColor::SaveRecord(int page, const std::vector<COLORREF>& colors) {
    const std::vector<BYTE> bytes = WriteRecord(page, colors);
    if (bytes.empty())
        return false;
    CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    return key.SetBinary(kValueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

CRect CColorPaletteLayout::CellRect(int index) const {
    const int k = index % 8;
    // The second modulo lays the user's slots over the same 8 x 8 grid as the standard ones, so
    // IsButtonShown has to separate them. Index 74 is column 2, row 1; with cell 12 and gridTop.y
    // 36 it starts at (35, 52).
    const int j = (index / 8) % 8;
    const int x = 3 + k * (cell + 4);
    const int y = gridTop.y + j * (cell + 4);
    return CRect(x, y, x + cell, y + cell);
}

CColorPaletteLayout LayoutColorPalette(CSize size, CPoint origin, int extraMode) {
    CColorPaletteLayout layout;
    layout.standardRadio = CRect(1, 1, 127, 13);
    layout.ownRadio = CRect(1, 17, 87, 29);
    // Only an origin with both coordinates positive places the button; otherwise the fixed place
    // beside the radios is used.
    if (origin.x > 0 && origin.y > 0) {
        layout.add = CRect(origin.x, origin.y + 21, origin.x + 74, origin.y + 43);
    } else {
        layout.add = CRect(126, 9, 198, 29);
        // Moved up to 1..21 to make room for the second button at 21..41, which still ends above
        // the grid at 46.
        if (extraMode == 2)
            layout.add.OffsetRect(0, -8);
    }
    if (extraMode == 1) {
        layout.extra = layout.add;
        layout.extra.OffsetRect(0, 23);
        layout.extra.right += 66;
    } else if (extraMode == 2) {
        layout.extra = layout.add;
        layout.extra.OffsetRect(0, 20);
    }
    layout.gridTop = CPoint(3, extraMode == 2 ? 46 : 36);
    // Each cell gives up 4 pixels as a gap. For 200 x 200 with the grid at 36, the width allows 21
    // and the height 16, so cells are 16.
    layout.cell = std::min(size.cx / 8 - 4, (size.cy - layout.gridTop.y) / 8 - 4);
    return layout;
}

CColorPaletteLayout LayoutColorPalette(CSize size, CPoint origin, int extraMode, const CColorPaletteSizes& sizes) {
    CColorPaletteLayout layout = LayoutColorPalette(size, origin, extraMode);
    // Grows to the right and down only, and never shrinks a rectangle.
    const auto grown = [](const CRect& r, CSize least) {
        return CRect(r.left, r.top, r.left + std::max(r.Width(), least.cx), r.top + std::max(r.Height(), least.cy));
    };
    layout.standardRadio = grown(layout.standardRadio, sizes.standardRadio);
    // If the first radio did not grow, this gives 17..29, the same as the basic layout.
    layout.ownRadio = grown(CRect(1, layout.standardRadio.bottom + 4, 87, layout.standardRadio.bottom + 16),
                            sizes.ownRadio);
    layout.add = grown(layout.add, sizes.add);
    const bool extra = extraMode == 1 || extraMode == 2;
    if (extra)
        layout.extra = grown(layout.extra, sizes.extra);
    const int radiosRight = std::max(layout.standardRadio.right, layout.ownRadio.right);
    const int radiosBottom = layout.ownRadio.bottom;
    // Beside the radios when the buttons fit in the width, else under them; the cells below all of them.
    const int buttonsWidth = std::max(layout.add.Width(), extra ? layout.extra.Width() : 0);
    // With radios ending at 127 and a 72 pixel button, they fit side by side from a width of 203.
    const bool beside = radiosRight + 4 + buttonsWidth <= size.cx;
    const CPoint addAt = beside ? CPoint(radiosRight + 4, 1) : CPoint(1, radiosBottom + 4);
    layout.add.OffsetRect(addAt.x - layout.add.left, addAt.y - layout.add.top);
    // Placed from the button above it, so that one must already be in its final position.
    if (extra)
        layout.extra.OffsetRect(addAt.x - layout.extra.left, layout.add.bottom + 2 - layout.extra.top);
    const int bottom = std::max({radiosBottom, layout.add.bottom, extra ? layout.extra.bottom : 0});
    layout.gridTop = CPoint(3, std::max(layout.gridTop.y, bottom + 5));
    // At least 1, so a very small window does not produce inverted cells.
    layout.cell = std::max(1, std::min(size.cx / 8 - 4, (size.cy - layout.gridTop.y) / 8 - 4));
    return layout;
}

CColorPaletteModel::CColorPaletteModel(CSerializeColor& store) : m_store(store), m_colors(store.m_colors) {
    m_colors.resize(CSerializeColor::kColorCount, kEmptyColorSlot);
}

bool CColorPaletteModel::IsButtonShown(int index) const {
    const bool own = index >= kOwnFirst;
    switch (m_store.m_page) {
    case 0:
        return !own;
    case 1:
        return own;
    default:
        // A page other than 0 or 1 shows both groups.
        return true;
    }
}

std::optional<bool> CColorPaletteModel::AddEnabledAfterShow() const {
    if (m_store.m_page != 0 && m_store.m_page != 1)
        return std::nullopt;
    return m_store.m_page == 1;
}

bool CColorPaletteModel::SelectPage(int page) {
    if (page == m_store.m_page)
        return false;
    m_store.m_page = page;
    // An index from the old page must not be the target of the next OnAdd.
    m_selection = -1;
    return true;
}

std::optional<COLORREF> CColorPaletteModel::OnButtonClicked(int index) {
    if (!m_enabled || index < 0 || index >= static_cast<int>(m_colors.size()))
        return std::nullopt;
    // Selected before the empty check: clicking an empty slot returns no colour but makes it the
    // slot that OnAdd fills.
    m_selection = index;
    const COLORREF color = m_colors[static_cast<size_t>(index)];
    if (color == kEmptyColorSlot)
        return std::nullopt;
    return color;
}

void CColorPaletteModel::OnAdd(COLORREF current) {
    // No selection (-1) or a standard colour leads to the first own slot, so standard colours are
    // not overwritten. The selection does not move on afterwards: a second add without a click
    // replaces the same slot.
    if (m_selection < kOwnFirst)
        m_selection = kOwnFirst;
    m_colors[static_cast<size_t>(m_selection)] = current;
}

void CColorPaletteModel::CopyBack() {
    // Has to run before the store saves, or the added colours are lost.
    m_store.m_colors = m_colors;
}

void PaintColorButton(CDC* dc, const CRect& client, COLORREF color, bool enabled) {
    // An empty slot looks the same as a white one; only the stored value tells them apart.
    COLORREF fill = color == kEmptyColorSlot ? 0xFFFFFF : color;
    if (!enabled)
        fill = GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(&client, fill);
    dc->Draw3dRect(&client, 0xFFFFFF, 0x303030);
}
