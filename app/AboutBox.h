#pragma once
// The About box's layout and look as functions of a CDC: where the window goes, where the data button sits, what
// the client area shows (picture, title, eight lines, notice, footer with the version identifier and the web
// address), and the window picture taken from the painted pixels.

#include "platform/WinTypes.h"

class CDC;
class CImage;
class COlePicture;

// The frame the window size counts: a 23-pixel caption and 3-pixel borders.
constexpr int kAboutCaptionHeight = 23;
constexpr int kAboutFrame = 3;

// The window rectangle for a picture: as wide as the picture, the picture's height plus the caption, 6 and 46
// high; centred on the parent, then kept on the screen (left and top at least 0, right and bottom at most the
// screen's size).
CRect PlaceAboutBox(const CSize& picture, const CRect& parent, const CSize& screen);
// The client area of a window of that size.
CSize AboutClientSize(const CSize& window);
// The data button of that size in client coordinates: at the right, as far in from the window's right edge as
// the box was drawn with (8 pixels), standing on the footer's first line without covering it.
CRect AboutDataButtonRect(const CSize& client, const CSize& button);

struct CAboutFooter {
    CRect identifier; // the version identifier
    CRect label;      // "Идентификатор версии:"
    CRect link;       // the web address
    CRect siteLabel;  // "Наш сайт: "
};

// Paints the client area; the picture may be null (or not loaded). Answers where the footer's texts went.
CAboutFooter PaintAboutBox(CDC* dc, const CSize& client, const COlePicture* picture, const CString& versionText,
                           const CString& webAddress);

// The client area's pixels as a picture, rows turned over as a bottom-up picture keeps them; false when it cannot
// be made.
bool MakeWindowPicture(const CDC& source, const CSize& client, CImage& picture);
