/*
 * Paints a strip that shows a marked message, a plain text or the description of one bead, with a
 * design and a palette item at its right end. Paint lets a marked message take the whole strip;
 * otherwise PaintPanes measures first, decides which items give way and then draws. ShowBeadInfo
 * and HideBeadInfo just record the state and answer whether a repaint is needed. The recorded hit
 * lasts from one paint to the next, so MeasureBeadInfo checks it against the current design each
 * time and fills the BeadInfo that DrawBeadInfo uses in the same paint.
 */
#include "app/StatusStrip.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "foundation/ContrastColors.h"
#include "foundation/LogFont.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/BeadShading.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr char kTab = 9;
constexpr COLORREF kWarningColor = RGB(255, 0, 0);
constexpr COLORREF kConfirmColor = RGB(0, 164, 0);
constexpr UINT kInfoPictures = 210;
constexpr int kPictureSize = 16;
// The window's frame borders the strip's left edge: texts start a few pixels in, where the bar's own fields do.
constexpr int kTextInset = 3;
// The bead sample stays within the band the information items' frames take, off the strip's edges.
constexpr int kSampleInset = 1;

// The arguments pass through C varargs, so strings must come as c_str() and each value must match
// its placeholder in type and position. A result longer than 511 characters is cut.
CString FormatText(const CString& pattern, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern.c_str(), args...);
    return text;
}

CString Format(UINT id, auto... args) {
    return FormatText(LoadResString(id), args...);
}

CString Grouped(DWORD number) {
    CString text;
    FormatGroupedNumberTo(text, number, ' ');
    return text;
}

// Kind 22 has four sides and any other kind passed here three. A side out of range reads as the
// bottom for four sides and as the top for three, so the tables are not read past their ends.
CString SideName(int kind, int side) {
    if (kind == 22) {
        static constexpr UINT kSquareSides[4] = {IDS_STATUS_SIDE_TOP, IDS_STATUS_SIDE_RIGHT, IDS_STATUS_SIDE_BOTTOM,
                                                 IDS_STATUS_SIDE_LEFT};
        return LoadResString(side >= 0 && side < 4 ? kSquareSides[side] : IDS_STATUS_SIDE_BOTTOM);
    }
    static constexpr UINT kTriangleSides[3] = {IDS_STATUS_SIDE_TOP, IDS_STATUS_SIDE_RIGHT, IDS_STATUS_SIDE_LEFT};
    return LoadResString(side >= 0 && side < 3 ? kTriangleSides[side] : IDS_STATUS_SIDE_TOP);
}

// Where a bead of a ring-mapped design sits: its side, sheet or polygon sheet.
CString RingPlaceText(const CPattern& design, const CSectorLocation& at) {
    // Kinds 23 to 30 stand for polygons of 5 to 12, hence kind - 18: kind 24 shows 6. Sectors
    // count from 0 and are shown from 1, while offset and ring are shown as stored.
    const int kind = design.m_kind;
    if (kind == 21 || kind == 22)
        return Format(IDS_STATUS_SQUARE_SIDE, SideName(kind, at.m_sector).c_str(), at.m_offset, at.m_ring);
    if (kind >= 23 && kind <= 30)
        return Format(IDS_STATUS_POLYGON, kind - 18, at.m_sector + 1, at.m_offset, at.m_ring);
    return Format(IDS_STATUS_SHEET, at.m_sector + 1, at.m_offset, at.m_ring);
}

} // namespace

// The first layout that applies decides the wording. A double star, pod, ring or six-block design
// whose table does not know the bead gives an empty text and does not fall through to the plain
// bead number. The hit's indexes are not tested here; MeasureBeadInfo does that before it calls.
CString CStatusStrip::FormatPlaceText(const CPattern& design, const CBeadHit& hit) {
    const int bead = hit.m_beadIndex;
    if (design.IsStar()) {
        CStarCellLocation at;
        if (design.m_starCellMap.FindLocation(design.m_visibleSide, bead, at))
            return Format(IDS_STATUS_STAR_RAY, at.m_ray + 1, at.m_position, at.m_row);
        // A star bead that is missing from the cell map still gets its number, counted from 1. The
        // literal is UTF-8 in the source and is converted to code page 1251 for display.
        return FormatText(platform::Utf8ToCp1251("№ %d цвет "), bead + 1);
    }
    if (design.IsDoubleStar()) {
        CDoubleStarCellLocation at;
        if (!design.m_doubleStarCellMap.FindLocation(design.m_visibleSide, bead, at))
            return CString();
        const CString half = LoadResString(at.m_side == 0 ? IDS_STATUS_UPPER_STAR : IDS_STATUS_LOWER_STAR);
        return Format(IDS_STATUS_DOUBLE_STAR, at.m_position, at.m_row, at.m_ray + 1, half.c_str());
    }
    if (design.m_kind == KIND_POD) {
        CPoint cell;
        int ring = 0;
        if (!design.m_podCellMap.GetCellPos(bead, cell, ring))
            return CString();
        return Format(IDS_STATUS_POD_CELL, cell.x, cell.y, ring + 1);
    }
    if (design.m_ringCellMap.IsValid()) {
        CSectorLocation at;
        return design.m_ringCellMap.FindLocation(bead, at) ? RingPlaceText(design, at) : CString();
    }
    if (design.m_sixBlockTable.IsValid()) {
        CSectorLocation at;
        int triangle = 0;
        if (!design.m_sixBlockTable.FindLocation(bead, at, triangle))
            return CString();
        // Only the low byte of triangle is its number; a value of 0x102 is shown as 3.
        return Format(IDS_STATUS_TRIANGLE, (triangle & 0xFF) + 1, at.m_sector + 1, at.m_offset, at.m_ring);
    }
    CGridPos pos;
    // The grid position can be asked for only once the topology is built; until then, or when the
    // bead has no position, the plain number below is used.
    if (design.IsTopologyBuilt() && design.m_topologyDetails.GetBeadPosFromBottom(bead, pos))
        return Format(IDS_STATUS_BEAD_GRID, bead + 1, pos.column + 1, pos.row + 1);
    return Format(IDS_STATUS_BEAD_NUMBER, Grouped(static_cast<DWORD>(bead + 1)).c_str());
}

namespace {

// The strip's pictures from the resource library, the grey of (192, 192, 192) transparent.
void LoadInfoPictures(CImageList& images) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto strip = library != nullptr ? library->Bitmap(kInfoPictures) : std::nullopt;
    // The byte count must match the dimensions exactly, since the loop below and CreateBitmap both
    // rely on it. Returning here leaves the image list without a handle, and DrawInfoItem then
    // leaves the pictures out.
    if (!strip || strip->width < kPictureSize || strip->height <= 0 ||
        strip->rgba.size() != static_cast<size_t>(strip->width) * static_cast<size_t>(strip->height) * 4)
        return;
    std::vector<uint32_t> pixels(strip->rgba.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const BYTE* p = &strip->rgba[i * 4];
        // Each pixel is repacked from R, G, B, A bytes to the 0x00RRGGBB layout of a 32-bit
        // bitmap. Alpha is dropped, as transparency comes from the mask colour.
        pixels[i] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    CBitmap bitmap;
    // The image list divides the strip into pictures 16 pixels wide. PaintPanes uses numbers 1 and
    // 2, so a strip has to be at least 48 pixels wide to supply both.
    if (!bitmap.CreateBitmap(strip->width, strip->height, 1, 32, pixels.data()) ||
        !images.Create(kPictureSize, strip->height, ILC_COLOR24 | ILC_MASK, 0, 3) ||
        images.Add(&bitmap, RGB(192, 192, 192)) < 0)
        images.DeleteImageList();
}

} // namespace

CStatusStrip::CStatusStrip() {
    LoadInfoPictures(m_images);
    CLogFont message("Arial", 14);
    message.lfWeight = 700;
    m_messageFont.CreateFontIndirect(&message);
    const CLogFont text("Tahoma", 14);
    m_textFont.CreateFontIndirect(&text);
    m_beadHit.Reset();
}

// Builds the prefix that ParseMarkedMessage looks for: a tab, then byte 1 for style 0, drawn in
// red, or byte 2 for style 1, drawn in green. Another style gives an empty text.
CString CStatusStrip::FormatPaneText(int style, const CString& text) {
    if (style != 0 && style != 1)
        return CString();
    CString out;
    out += kTab;
    out += static_cast<char>(style == 0 ? 1 : 2);
    return out + text;
}

bool CStatusStrip::ParseMarkedMessage(const CString& text, int& marker, CString& message) {
    // At least one character must follow the two-byte prefix, so a prefix alone is not taken as a
    // message. On false the outputs are left untouched.
    if (text.size() < 3 || text[0] != kTab || (text[1] != 1 && text[1] != 2))
        return false;
    marker = text[1];
    message = text.substr(2, 255);
    return true;
}

void CStatusStrip::Paint(CDC* dc, const CRect& client, const CString& statusText, const CAppData& settings,
                         const IStatusStripSource& source) {
    int marker = 0;
    CString message;
    if (ParseMarkedMessage(statusText, marker, message)) {
        DrawMarkedMessage(dc, client, marker, message);
        return;
    }
    // The description is painted by the same pass as the panes: a bead change refreshes the strip.
    PaintPanes(dc, client, m_bBeadInfoShown ? CString() : statusText, settings, source);
}

void CStatusStrip::DrawMarkedMessage(CDC* dc, const CRect& client, int marker, const CString& message) {
    DrawFaceGradient(dc, client, 32, false, 1);
    CFont* oldFont = dc->SelectObject(&m_messageFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(marker == 1 ? kWarningColor : kConfirmColor);
    dc->TextOut(client.left + kTextInset, client.top + 1, message);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CStatusStrip::PaintPanes(CDC* dc, const CRect& client, const CString& text, const CAppData& settings,
                              const IStatusStripSource& source) {
    DrawFaceGradient(dc, client, 32, false, 1);
    BeadInfo info;
    // info is filled only when describing is true, so every later use of it depends on this flag.
    const bool describing = m_bBeadInfoShown && settings.bStatusBeadInfo &&
                            MeasureBeadInfo(dc, client.Height(), source, info);
    const CString designText = settings.bStatusDesignInfo ? source.FormatStatusText(1) : CString();
    const CString paletteText = settings.bStatusPaletteInfo ? source.FormatStatusText(2) : CString();
    bool showDesign = settings.bStatusDesignInfo, showPalette = settings.bStatusPaletteInfo;
    // Each item's width with the gap beside it, and what the items shown leave of the strip.
    const int designWidth = showDesign ? InfoItemWidth(dc, designText) + 2 : 0;
    const int paletteWidth = showPalette ? InfoItemWidth(dc, paletteText) + 2 : 0;
    // The flags are captured by reference, so the answer grows as items are dropped. In a strip
    // 800 wide with items of 126 and 156, room is 799 - 282 = 517; a description of 600 drops the
    // palette item, room becomes 673 and the design item stays.
    const auto room = [&] {
        return client.Width() - 1 - (showDesign ? designWidth : 0) - (showPalette ? paletteWidth : 0);
    };
    if (describing) {
        // The bead pointed at is what the user looks for: the information items give way, the one beside the
        // text first, rather than have the description drawn over them.
        if (showPalette && room() < info.width)
            showPalette = false;
        if (showDesign && room() < info.width)
            showDesign = false;
    } else if (!m_bBeadInfoShown && !text.empty()) {
        // So does a text the user is to read whole, as an import's summary of the beads it changed, rather than
        // lose its last words under them.
        CFont* oldFont = dc->SelectObject(&m_textFont);
        const int textWidth = kTextInset + dc->GetTextExtent(text).cx + kTextInset;
        dc->SelectObject(oldFont);
        if (showPalette && room() < textWidth)
            showPalette = false;
        if (showDesign && room() < textWidth)
            showDesign = false;
    }
    // An item wider than the strip left of the one beside it gives way too, rather than lose its first letters
    // past the strip's left edge.
    showDesign = showDesign && designWidth <= client.Width() - 1;
    showPalette = showPalette && room() >= 0;
    // Items are placed from the right, the design item outermost. Each takes its measured width
    // plus a gap of 2, the same sum that room() subtracts, and m_textRight ends as the right limit
    // of the text area.
    m_textRight = client.right - 1;
    if (showDesign)
        m_textRight = DrawInfoItem(m_textRight, dc, client, RGB(0, 92, 0), designText, 1) - 2;
    if (showPalette)
        m_textRight = DrawInfoItem(m_textRight, dc, client, RGB(64, 0, 0), paletteText, 2) - 2;
    CRect area = client;
    area.right = m_textRight;
    // With a bead recorded but its display switched off, neither branch runs and the gradient
    // stays bare.
    if (!m_bBeadInfoShown) {
        dc->FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
        CFont* oldFont = dc->SelectObject(&m_textFont);
        const COLORREF oldColor = dc->SetTextColor(0);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->ExtTextOut(area.left + kTextInset, area.top + 1, ETO_CLIPPED, &area, text);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldColor);
        dc->SelectObject(oldFont);
    } else if (settings.bStatusBeadInfo) {
        dc->FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
        if (describing)
            DrawBeadInfo(area, dc, info);
    }
}

int CStatusStrip::InfoItemWidth(CDC* dc, const CString& text) {
    // The parts match the steps in DrawInfoItem: 3 on either side, the text, and 18 for the
    // 16-pixel picture with 2 between it and the text. A text 100 wide makes an item of 124.
    return 3 + dc->GetTextExtent(text).cx + 18 + 3;
}

// x is the item's right edge and the return value its left edge, where the caller goes on. The
// frame is drawn last because its left side is known only then.
int CStatusStrip::DrawInfoItem(int x, CDC* dc, const CRect& client, COLORREF color, const CString& text, int image) {
    const COLORREF oldColor = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CSize extent = dc->GetTextExtent(text);
    const int x0 = x;
    x -= 3;
    dc->TextOut(x - extent.cx, client.top + (client.Height() - extent.cy) / 2, text);
    x -= extent.cx;
    x -= 18;
    if (m_images.GetSafeHandle() != nullptr)
        m_images.Draw(dc, image, CPoint(x, client.top + (client.Height() - kPictureSize) / 2), ILD_NORMAL);
    x -= 3;
    const CRect frame(x, client.top + 1, x0, client.bottom - 1);
    dc->Draw3dRect(&frame, RGB(128, 128, 196), RGB(202, 202, 255));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    return x;
}

// Each index is tested before it is used, because the hit was recorded earlier and the source is
// asked for its design anew at each paint. The pointers put into info lead into that design and
// are good for the current paint only.
bool CStatusStrip::MeasureBeadInfo(CDC* dc, int height, const IStatusStripSource& source, BeadInfo& info) const {
    const CPattern* design = source.GetStatusPattern();
    if (design == nullptr || m_beadHit.m_part < 0 || m_beadHit.m_part >= design->GetPartCount())
        return false;
    const CDesignPart& part = design->GetPart(m_beadHit.m_part);
    if (m_beadHit.m_beadIndex < 0 || m_beadHit.m_beadIndex >= part.GetBeadCount())
        return false;
    const CBeadCell& bead = part.GetBead(m_beadHit.m_beadIndex);
    if (m_beadHit.m_subCellIndex < 0 || m_beadHit.m_subCellIndex >= static_cast<int>(bead.m_subCells.size()))
        return false;
    const CBeadSubCell& sub = bead.m_subCells[m_beadHit.m_subCellIndex];
    const CPaletteColor* color = part.m_palette.GetColor(sub.m_colorIndex);
    if (color == nullptr)
        return false;
    info.design = design;
    info.part = &part;
    info.bead = &bead;
    info.color = color;
    info.effect = design->m_beadEffect;
    // With design effect 38 the sub-cell decides: a stored 0 means effect 37 and any other value
    // is one too high, so 5 means effect 4.
    if (info.effect == 38)
        info.effect = sub.m_effect == 0 ? 37 : sub.m_effect - 1;
    info.place = FormatPlaceText(*design, m_beadHit);
    info.code = " " + color->m_mfgCode + ", ";
    info.count = Format(IDS_STATUS_COLOR_COUNT, Grouped(color->m_count).c_str());

    // The sample keeps the part's bead proportions within the band the information items' frames take.
    const int h = std::max(0, height - 2 * kSampleInset);
    double width = h;
    // The longer side lies along the strip. At a height of 20, h is 18, and beads of 2 by 1 and of
    // 1 by 2 both get a sample 36 wide. Equal sides, or a zero side, which could not be divided
    // by, give a square.
    if (part.m_beadWidth > part.m_beadHeight && part.m_beadHeight > 0)
        width = h * part.m_beadWidth / part.m_beadHeight;
    else if (part.m_beadWidth < part.m_beadHeight && part.m_beadWidth > 0)
        width = h / part.m_beadWidth * part.m_beadHeight;
    info.sampleWidth = RoundToInt(width);

    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(&m_messageFont));
    // This sum has to follow the steps of DrawBeadInfo, in the same font, or PaintPanes would make
    // the wrong room. The 2 covers the pixel before the code and the one after it.
    info.width = kTextInset + dc->GetTextExtent(info.place).cx + info.sampleWidth + 2 +
                 dc->GetTextExtent(info.code).cx + dc->GetTextExtent(info.count).cx;
    dc->SelectObject(oldFont);
    return true;
}

void CStatusStrip::DrawBeadInfo(const CRect& area, CDC* dc, const BeadInfo& info) {
    // Nothing of the description reaches past its area, over the information items.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&area);
    dc->SelectObject(&m_messageFont);
    dc->SetTextColor(0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->ExtTextOut(area.left + kTextInset, area.top + 1, ETO_CLIPPED, &area, info.place);
    const int w1 = kTextInset + dc->GetTextExtent(info.place).cx;

    const CRect sample(area.left + w1, area.top + kSampleInset, area.left + w1 + info.sampleWidth,
                       area.bottom - kSampleInset);
    // The context starts from the design's own effect, while DrawBeadEffect receives the effect
    // already resolved for this sub-cell.
    CBeadPaintContext context(dc, info.design, *info.part, info.design->m_beadEffect, 0, 1, 0);
    context.m_cell = *info.bead;
    context.m_rect = sample;
    DrawBeadEffect(context, sample, info.color->GetColorRef(), info.effect, *info.color);

    int x = sample.right;
    // This returns to the mode dc came with. In the default opaque mode the code stands on a patch
    // of the bead's colour, which is why its text is set to black or white to contrast.
    dc->SetBkMode(oldMode);
    dc->SetBkColor(info.color->GetColorRef());
    dc->SetTextColor(GetBlackOrWhiteTextColor(info.color->GetColorRef()));
    dc->ExtTextOut(x + 1, area.top + 1, ETO_CLIPPED, &area, info.code);
    x += 2 + dc->GetTextExtent(info.code).cx;
    dc->SetTextColor(0);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(x, area.top + 1, info.count);
    // Restoring the saved state undoes the clip, font, colours and mode together, so nothing is
    // put back singly.
    dc->RestoreDC(saved);
}

// The hit is recorded even while the display is switched off, so the right bead is described once
// it is switched on. The answer is false for an unchanged bead, which spares a repaint on each
// mouse move within it.
bool CStatusStrip::ShowBeadInfo(const CBeadHit& hit, const CAppData& settings) {
    if (m_bBeadInfoShown && !hit.IsDifferent(m_beadHit))
        return false;
    m_beadHit = hit;
    m_bBeadInfoShown = true;
    return settings.bStatusBeadInfo;
}

bool CStatusStrip::HideBeadInfo(const CAppData& settings) {
    if (!m_bBeadInfoShown)
        return false;
    m_bBeadInfoShown = false;
    return settings.bStatusBeadInfo;
}

void CStatusStrip::OnDisplayCommand(UINT command, CAppData& settings, CString& statusText) {
    switch (command) {
    case kCmdBeadInfo:
        // The test sees the setting before it flips, so the text is cleared only when the
        // description is being switched off.
        if (settings.bStatusBeadInfo)
            statusText.clear();
        settings.bStatusBeadInfo = !settings.bStatusBeadInfo;
        break;
    case kCmdDesignInfo:
        settings.bStatusDesignInfo = !settings.bStatusDesignInfo;
        break;
    case kCmdPaletteInfo:
        settings.bStatusPaletteInfo = !settings.bStatusPaletteInfo;
        break;
    default:
        break;
    }
}
