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
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/BeadShading.h"

#include <cstdio>
#include <vector>

namespace {

constexpr char kTab = 9;
constexpr COLORREF kWarningColor = RGB(255, 0, 0);
constexpr COLORREF kConfirmColor = RGB(0, 164, 0);
constexpr UINT kBeadNumberText = 317;
constexpr UINT kBeadGridText = 318;
constexpr UINT kStarText = 319;
constexpr UINT kSheetText = 320;
constexpr UINT kPolygonText = 321;
constexpr UINT kSideText = 322;
constexpr UINT kTriangleText = 328;
constexpr UINT kPodText = 329;
constexpr UINT kColorCountText = 330;
constexpr UINT kDoubleStarText = 32141;
constexpr UINT kUpperStarText = 32142;
constexpr UINT kLowerStarText = 32143;
constexpr UINT kInfoPictures = 210;
constexpr int kPictureSize = 16;
// The window's frame borders the strip's left edge: texts start a few pixels in, where the bar's own fields do.
constexpr int kTextInset = 3;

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

CString SideName(int kind, int side) {
    if (kind == 22) {
        static constexpr UINT kSquareSides[4] = {324, 326, 323, 325};
        return LoadResString(side >= 0 && side < 4 ? kSquareSides[side] : 323);
    }
    static constexpr UINT kTriangleSides[3] = {324, 326, 325};
    return LoadResString(side >= 0 && side < 3 ? kTriangleSides[side] : 324);
}

// Where a bead of a ring-mapped design sits: its side, sheet or polygon sheet.
CString RingPlaceText(const CPattern& design, const CSectorLocation& at) {
    const int kind = design.m_kind;
    if (kind == 21 || kind == 22)
        return Format(kSideText, SideName(kind, at.m_sector).c_str(), at.m_offset, at.m_ring);
    if (kind >= 23 && kind <= 30)
        return Format(kPolygonText, kind - 18, at.m_sector + 1, at.m_offset, at.m_ring);
    return Format(kSheetText, at.m_sector + 1, at.m_offset, at.m_ring);
}

} // namespace

CString CStatusStrip::FormatPlaceText(const CPattern& design, const CBeadHit& hit) {
    const int bead = hit.m_beadIndex;
    if (design.IsStar()) {
        CStarCellLocation at;
        if (design.m_starCellMap.FindLocation(design.m_visibleSide, bead, at))
            return Format(kStarText, at.m_ray + 1, at.m_position, at.m_row);
        return FormatText(platform::Utf8ToCp1251("№ %d цвет "), bead + 1);
    }
    if (design.IsDoubleStar()) {
        CDoubleStarCellLocation at;
        if (!design.m_doubleStarCellMap.FindLocation(design.m_visibleSide, bead, at))
            return CString();
        const CString half = LoadResString(at.m_side == 0 ? kUpperStarText : kLowerStarText);
        return Format(kDoubleStarText, at.m_position, at.m_row, at.m_ray + 1, half.c_str());
    }
    if (design.m_kind == KIND_POD) {
        CPoint cell;
        int ring = 0;
        if (!design.m_podCellMap.GetCellPos(bead, cell, ring))
            return CString();
        return Format(kPodText, cell.x, cell.y, ring + 1);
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
        return Format(kTriangleText, (triangle & 0xFF) + 1, at.m_sector + 1, at.m_offset, at.m_ring);
    }
    CGridPos pos;
    if (design.IsTopologyBuilt() && design.m_topologyDetails.GetBeadPosFromBottom(bead, pos))
        return Format(kBeadGridText, bead + 1, pos.column + 1, pos.row + 1);
    return Format(kBeadNumberText, Grouped(static_cast<DWORD>(bead + 1)).c_str());
}

namespace {

// The strip's pictures from the resource library, the grey of (192, 192, 192) transparent.
void LoadInfoPictures(CImageList& images) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto strip = library != nullptr ? library->Bitmap(kInfoPictures) : std::nullopt;
    if (!strip || strip->width < kPictureSize || strip->height <= 0 ||
        strip->rgba.size() != static_cast<size_t>(strip->width) * static_cast<size_t>(strip->height) * 4)
        return;
    std::vector<uint32_t> pixels(strip->rgba.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const BYTE* p = &strip->rgba[i * 4];
        pixels[i] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    CBitmap bitmap;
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

CString CStatusStrip::FormatPaneText(int style, const CString& text) {
    if (style != 0 && style != 1)
        return CString();
    CString out;
    out += kTab;
    out += static_cast<char>(style == 0 ? 1 : 2);
    return out + text;
}

bool CStatusStrip::ParseMarkedMessage(const CString& text, int& marker, CString& message) {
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
    m_textRight = client.right - 1;
    if (settings.bStatusDesignInfo)
        m_textRight = DrawInfoItem(m_textRight, dc, client, RGB(0, 92, 0), source.FormatStatusText(1), 1) - 2;
    if (settings.bStatusPaletteInfo)
        m_textRight = DrawInfoItem(m_textRight, dc, client, RGB(64, 0, 0), source.FormatStatusText(2), 2) - 2;
    CRect area = client;
    area.right = m_textRight;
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
        DrawBeadInfo(area, dc, source);
    }
}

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

void CStatusStrip::DrawBeadInfo(const CRect& area, CDC* dc, const IStatusStripSource& source) {
    dc->FillSolidRect(&area, GetSysColor(COLOR_BTNFACE));
    const CPattern* design = source.GetStatusPattern();
    if (!m_bBeadInfoShown || design == nullptr || m_beadHit.m_part < 0 || m_beadHit.m_part >= design->GetPartCount())
        return;
    const CDesignPart& part = design->GetPart(m_beadHit.m_part);
    if (m_beadHit.m_beadIndex < 0 || m_beadHit.m_beadIndex >= part.GetBeadCount())
        return;
    const CBeadCell& bead = part.GetBead(m_beadHit.m_beadIndex);
    if (m_beadHit.m_subCellIndex < 0 || m_beadHit.m_subCellIndex >= static_cast<int>(bead.m_subCells.size()))
        return;
    const CBeadSubCell& sub = bead.m_subCells[m_beadHit.m_subCellIndex];
    const CPaletteColor* color = part.m_palette.GetColor(sub.m_colorIndex);
    if (color == nullptr)
        return;

    CFont* oldFont = dc->SelectObject(&m_messageFont);
    const COLORREF oldText = dc->SetTextColor(0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CString place = FormatPlaceText(*design, m_beadHit);
    dc->ExtTextOut(area.left + kTextInset, area.top + 1, ETO_CLIPPED, &area, place);
    const int w1 = kTextInset + dc->GetTextExtent(place).cx;

    // The sample keeps the part's bead proportions at the strip's height.
    const int h = area.Height();
    double width = h;
    if (part.m_beadWidth > part.m_beadHeight && part.m_beadHeight > 0)
        width = h * part.m_beadWidth / part.m_beadHeight;
    else if (part.m_beadWidth < part.m_beadHeight && part.m_beadWidth > 0)
        width = h / part.m_beadWidth * part.m_beadHeight;
    const CRect sample(area.left + w1, area.top, area.left + w1 + RoundToInt(width), area.bottom);
    int effect = design->m_beadEffect;
    if (effect == 38)
        effect = sub.m_effect == 0 ? 37 : sub.m_effect - 1;
    CBeadPaintContext context(dc, design, part, design->m_beadEffect, 0, 1, 0);
    context.m_cell = bead;
    context.m_rect = sample;
    DrawBeadEffect(context, sample, color->GetColorRef(), effect, *color);

    int x = sample.right;
    dc->SetBkMode(oldMode);
    const COLORREF oldBack = dc->SetBkColor(color->GetColorRef());
    dc->SetTextColor(GetBlackOrWhiteTextColor(color->GetColorRef()));
    const CString code = " " + color->m_mfgCode + ", ";
    dc->ExtTextOut(x + 1, area.top + 1, ETO_CLIPPED, &area, code);
    x += 2 + dc->GetTextExtent(code).cx;
    dc->SetBkColor(oldBack);
    dc->SetTextColor(0);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(x, area.top + 1, Format(kColorCountText, Grouped(color->m_count).c_str()));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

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
