/*
 * Records what view code asks of its window and progress display, so that tests can compare the
 * requests afterwards. RecordingWindow answers queries from public fields that a test sets
 * beforehand and logs the drawing and notification calls in the order they arrive.
 * RecordingProgress holds the render progress hook as a member and adds up what is reported
 * through it. FrameBuffer supplies a memory DC whose pixels can be read back.
 */
#pragma once
// A recording design-view window and progress sink for the view tests.

#include "platform/dc/Region.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RecordingWindow : public IDesignViewWindow {
public:
    explicit RecordingWindow(int width = 800, int height = 600) : client(0, 0, width, height) {}

    CRect GetClientRect() const override { return client; }
    // Logs the whole client area with the flag set, which tells this call from an InvalidateRect
    // that happens to cover the same area.
    void Invalidate(bool erase) override { invalidations.push_back({client, erase, true}); }
    void InvalidateRect(const CRect& rect, bool erase) override { invalidations.push_back({rect, erase, false}); }
    // The exact shape goes to regions and its bounding box to invalidations, so the latter keeps
    // all three kinds of request in one order. The region must exist, as it is dereferenced at
    // once.
    void InvalidateRgn(const CRgn& region, bool erase) override {
        regions.push_back(*region.GetRegion());
        invalidations.push_back({region.GetRegion()->Box(), erase, false});
    }
    bool WantsNavigationNotice() const override { return navigation; }
    bool IsWordChartOpen(EWordChart chart) const override {
        for (EWordChart c : openCharts)
            if (c == chart)
                return true;
        return false;
    }
    void DrawWordChartSelection(EWordChart chart, CDC*, const CRect& rect) override {
        selections.push_back({chart, rect});
    }
    void DrawClassicBeadMark(CDC*, const CRect&, int beadIndex) override { classicMarks.push_back(beadIndex); }
    int GetCurPartIndex() const override { return curPart; }
    void UpdatePaletteList(bool keepPosition, int partIndex) override {
        paletteUpdates.push_back({keepPosition, partIndex});
    }
    void PostDesignChanges() override { ++designChangePosts; }
    void OnDesignChangesShown(int changes) override { shownChanges.push_back(changes); }

    struct Invalidation {
        CRect rect;
        bool erase;
        bool whole;
    };
    struct Selection {
        EWordChart chart;
        CRect rect;
    };
    CRect client;
    std::vector<Invalidation> invalidations;
    std::vector<platform::Region> regions;
    bool navigation = false;
    std::vector<EWordChart> openCharts;
    std::vector<Selection> selections;
    std::vector<int> classicMarks;
    int curPart = 0;
    std::vector<std::pair<bool, int>> paletteUpdates;
    int designChangePosts = 0;
    std::vector<int> shownChanges;
};

// The render progress sink, counting each position a bar moves on by as a step.
class RecordingProgress : public platform::IProgressSink {
public:
    RecordingProgress() : installed(InstallRenderProgress(this)) {}
    void Begin(int r, const CString& c) override {
        ++begun;
        range = r;
        caption = c;
        position = 0;
    }
    // Counts single positions, not calls: SetPos(3) and then SetPos(5) make five steps. A repeated
    // or lower position adds nothing. Begin resets the position but not the steps, which add up
    // over several bars.
    void SetPos(int p) override {
        for (; position < p; ++position)
            ++steps;
    }
    void End() override { ++ended; }
    void SetColors(COLORREF s, COLORREF e) override {
        start = s;
        end = e;
    }

    platform::ScopedHook<platform::IProgressSink*> installed;
    // The range stays at -1 until a Begin arrives, which tells no bar from a bar of range 0.
    int begun = 0, ended = 0, steps = 0, range = -1, position = 0;
    CString caption;
    COLORREF start = 0, end = 0;
};

// A client-sized frame buffer as the window's paint gives the view, filled with a colour no design uses.
struct FrameBuffer {
    // Constructors cannot use the fatal ASSERT macros, so failures here are reported without
    // stopping the test. The bitmap is made to match the screen DC because a new memory DC holds
    // only a monochrome bitmap.
    FrameBuffer(int width, int height) {
        CScreenDC screen;
        EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
        dc.SelectObject(&bitmap);
        const CRect all(0, 0, width, height);
        dc.FillSolidRect(&all, 0x123456);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    CDC dc;
    CBitmap bitmap;
};
