#pragma once
// Progress over the main window's status bar: a caption at the left and a bar over the rest, made for the
// length of one long operation.

#include "controls/ProgressLooks.h"
#include "controls/ui/PaintedWindow.h"
#include "foundation/TextMeasuring.h"

#include <chrono>
#include <climits>

#include <wx/gauge.h>
#include <wx/weakref.h>

class IMainFrame;

constexpr int kProgressCaptionId = 8;
constexpr int kProgressBarId = 7;

class CGradientProgressCtrl : public CPaintedWindow, public CGradientProgressLook {
public:
    CGradientProgressCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size, bool showPercent);
    void SetRange(int32_t low, int32_t high);

protected:
    void PaintClient(CDC* dc, const CRect& client) override { Paint(dc, client); }
};

class CCaptionProgress : public CPaintedWindow {
public:
    CCaptionProgress(wxWindow* parent, const wxPoint& pos, const wxSize& size, const CString& text);

protected:
    void PaintClient(CDC* dc, const CRect& client) override { PaintProgressCaption(dc, client, m_text); }

private:
    CString m_text;
};

class CCaptionedProgress : public ICaptionedProgressBar {
public:
    // A null host (no main window yet) shows nothing.
    CCaptionedProgress(IMainFrame* host, int32_t range, const CString& caption, bool autoScale, bool showPercent);
    // Caption string id 0, or one that does not load, means no caption.
    ~CCaptionedProgress() override;

    bool Create(int32_t range, const CString& caption);
    void SetPos(int position) override;
    void SetStartColor(COLORREF color);
    void SetEndColor(COLORREF color);
    void SetColors(COLORREF start, COLORREF end) override {
        SetStartColor(start);
        SetEndColor(end);
    }

private:
    bool m_autoScale;
    CProgressScale m_scale;
    int32_t m_position = 0;
    IMainFrame* m_host;
    bool m_showPercent;
    wxWeakRef<CGradientProgressCtrl> m_bar;
    wxWeakRef<CCaptionProgress> m_caption;
    bool m_shown = false;
    int32_t m_minimumRange = 2;
    int m_captionWidth = 285;
    // What the bar showed when it was last repainted, and when it may be repainted next.
    int64_t m_paintedState = INT64_MIN;
    std::chrono::steady_clock::time_point m_nextRepaint;
    // The bar's width, which stays while it shows; whether it waits for a repaint of a position not yet painted.
    int m_barWidth = 0;
    bool m_invalid = false;
};

class CPlainProgress {
public:
    CPlainProgress(IMainFrame* host, int32_t range, const CString& caption = CString());
    ~CPlainProgress();

    bool Create(int32_t range, const CString& caption);
    void SetPos(int32_t position);

private:
    IMainFrame* m_host;
    wxWeakRef<wxGauge> m_bar;
    wxWeakRef<CCaptionProgress> m_caption;
    bool m_shown = false;
    int32_t m_minimumRange = 2;
    int32_t m_position = 0;
};

// Makes the foundation's progress bars (the text rasteriser's) captioned progresses while the guard lives.
platform::ScopedHook<CaptionedProgressFactory> InstallControlsProgressBars();
