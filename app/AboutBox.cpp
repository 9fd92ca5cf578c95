/*
 * Computes the About box's geometry and paints its client area. A window size from PlaceAboutBox
 * goes through AboutClientSize to give the client size that AboutDataButtonRect, PaintAboutBox and
 * MakeWindowPicture work from. Nothing is kept between calls: sizes come in as arguments and the
 * footer's rectangles go back to the caller. MakeWindowPicture reads pixels back from the DC, so
 * it has to run after the painting.
 */
#include "app/AboutBox.h"

#include "foundation/LogFont.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/TextMeasuring.h"
#include "imaging/Image.h"
#include "imaging/OlePicture.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

// Heavier than any font: the text layer draws it with the heaviest face it has.
constexpr LONG kHeaviest = 2000;

CLogFont MakeFont(const char* face, int height, LONG weight, bool italic, bool underline) {
    CLogFont font(face, height);
    font.lfWeight = weight;
    font.SetItalic(italic);
    font.SetUnderline(underline);
    return font;
}

// Draws the text with its right end at `right`; answers its rectangle.
CRect DrawRightAligned(CDC* dc, const CString& text, const LOGFONT& logFont, COLORREF color, int right, int y) {
    CFont font;
    // The font is selected before measuring because the extent depends on it. When creation fails,
    // the text is drawn in the font the DC already has and there is nothing to restore.
    CFont* old = font.CreateFontIndirect(&logFont) ? dc->SelectObject(&font) : nullptr;
    const CSize extent = dc->GetTextExtent(text);
    const COLORREF oldColor = dc->SetTextColor(color);
    const int x = right - extent.cx;
    dc->TextOut(x, y, text);
    dc->SetTextColor(oldColor);
    // The local font must leave the DC before its destructor runs at the end of the function.
    if (old != nullptr)
        dc->SelectObject(old);
    return CRect(x, y, right, y + extent.cy);
}

} // namespace

CRect PlaceAboutBox(const CSize& picture, const CRect& parent, const CSize& screen) {
    const int width = picture.cx;
    // Caption, two 3-pixel borders and a 46-pixel strip below the picture: a 400 by 300 picture
    // gives a 400 by 375 window, whose client area is 394 by 346.
    const int height = picture.cy + kAboutCaptionHeight + 6 + 46;
    int left = (parent.left + parent.right) / 2 - width / 2;
    int top = (parent.top + parent.bottom) / 2 - height / 2;
    left = std::max(left, 0);
    if (left + width > screen.cx)
        left = screen.cx - width;
    top = std::max(top, 0);
    if (top + height > screen.cy)
        top = screen.cy - height;
    return CRect(left, top, left + width, top + height);
}

CSize AboutClientSize(const CSize& window) {
    return CSize(window.cx - 2 * kAboutFrame, window.cy - kAboutCaptionHeight - 2 * kAboutFrame);
}

CRect AboutDataButtonRect(const CSize& client, const CSize& button) {
    // The window's right edge less 8 is the client's less 2 (the frame is 3 on each side).
    const int right = client.cx + 2 * kAboutFrame - 8;
    // Ends just above the footer's first line, which it would otherwise cover at its right end.
    const int bottom = client.cy - 47 - 1;
    return CRect(right - button.cx, bottom - button.cy, right, bottom);
}

CAboutFooter PaintAboutBox(CDC* dc, const CSize& client, const COlePicture* picture, const CString& versionText,
                           const CString& webAddress) {
    dc->FillSolidRect(0, 0, client.cx, client.cy, RGB(255, 242, 222));
    if (picture != nullptr && picture->IsLoaded()) {
        const CSize size = picture->GetSizeInPixels(dc);
        picture->Render(dc, CRect(0, 0, size.cx, size.cy), nullptr);
    }

    // The title starts at 2 and the first line at 48; each line takes 30, so after eight lines and
    // the extra gap the notice starts at 294.
    int y = 2;
    DrawEmbossedText(dc, LoadResString(IDS_APP_TITLE), MakeFont("Arial", 42, kHeaviest, true, true), client.cx,
                     RGB(96, 96, 96), RGB(255, 255, 255), y);
    y += 42 + 4;
    const CLogFont lineFont = MakeFont("Arial", 24, FW_BOLD, false, false);
    for (UINT id = IDS_ABOUT_FIRST_LINE; id <= IDS_ABOUT_LAST_LINE; ++id) {
        DrawEmbossedText(dc, LoadResString(id), lineFont, client.cx, RGB(96, 64, 0), RGB(255, 255, 190), y);
        y += 24 + 6;
    }
    y += 6;
    DrawEmbossedText(dc, LoadResString(IDS_ABOUT_NOTICE), MakeFont("Arial", 20, FW_BOLD, false, false), client.cx,
                     RGB(96, 96, 96), RGB(255, 255, 255), y);

    CAboutFooter footer;
    // Without transparent mode each text would be drawn on a filled box in the DC's background
    // colour.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int y0 = client.cy - 47;
    const CLogFont footerFont = MakeFont("Arial", 15, FW_BOLD, false, false);
    // The footer is laid out from right to left: each label needs the left edge of the text drawn
    // before it.
    footer.identifier = DrawRightAligned(dc, versionText, footerFont, RGB(0, 0, 0), client.cx - 2, y0);
    footer.label = DrawRightAligned(dc, LoadResString(IDS_VERSION_LABEL), footerFont, RGB(164, 96, 0),
                                    footer.identifier.left - 3, y0);
    const int y1 = y0 + 30;
    footer.link =
        DrawRightAligned(dc, webAddress, MakeFont("Arial", 15, FW_BOLD, true, true), RGB(0, 0, 192), client.cx - 2, y1);
    footer.siteLabel =
        DrawRightAligned(dc, LoadResString(IDS_OUR_SITE) + ": ", MakeFont("Tahoma", 15, FW_BOLD, false, false),
                         RGB(164, 96, 0), footer.link.left - 2, y1 + 2);
    dc->SetBkMode(oldMode);
    return footer;
}

bool MakeWindowPicture(const CDC& source, const CSize& client, CImage& picture) {
    if (client.cx <= 0 || client.cy <= 0 || !picture.CreateBlank(client.cx, client.cy))
        return false;
    for (int y = 0; y < client.cy; ++y)
        for (int x = 0; x < client.cx; ++x) {
            const COLORREF color = source.GetPixel(x, y);
            // Row 0 of the picture is the bottom one, so for a client height of 346 the top row of
            // the window goes to row 345.
            picture.SetPixelRGB(x, client.cy - 1 - y, GetRValue(color), GetGValue(color), GetBValue(color));
        }
    return true;
}
