#pragma once
// Text drawing services over the device context: the pixels a text covers, and embossed text.

#include "platform/Hook.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CDC;
class IMainFrame;

// A progress bar over the main window's status bar, as the controls library makes one: a face of the one
// progress interface, begun when it is made and ended when it goes, so only its position moves.
class ICaptionedProgressBar : public platform::IProgressSink {
public:
    virtual ~ICaptionedProgressBar() = default;
    void Begin(int, const CString&) override {}
    void End() override {}
};
// Makes a bar with the range and caption, auto-scaled and without percentage; installed by the controls
// library while the guard lives. Without it no bar is shown.
using CaptionedProgressFactory =
    std::function<std::unique_ptr<ICaptionedProgressBar>(IMainFrame& frame, int range, const CString& caption)>;
platform::ScopedHook<CaptionedProgressFactory> InstallCaptionedProgressFactory(CaptionedProgressFactory factory);
// A bar over `range` steps on the main frame; null without a caption, a main frame or an installed factory.
std::unique_ptr<ICaptionedProgressBar> MakeCaptionedProgressBar(int range, const CString& caption);

// Draws the text white on black at (0, 0) in a bitmap of its advance size and lists the pure white pixels,
// column by column. `size` is set first, also when a later step fails. With a caption, a main frame and an
// installed factory, a bar follows the columns.
bool RasterizeTextPixels(const CString& text, const LOGFONT& font, CSize& size, std::vector<CPoint>& points,
                         const CString& caption);

// Draws the text with a one-pixel shadow below-right and above-left. x = -1 centres it in `clientWidth`.
// `outRect`, when given, gets the text's rectangle.
void DrawEmbossedText(CDC* dc, const CString& text, const LOGFONT& font, int clientWidth, COLORREF textColor,
                      COLORREF shadowColor, int y, int x = -1, CRect* outRect = nullptr);
