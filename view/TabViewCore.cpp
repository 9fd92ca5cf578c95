#include "view/TabViewCore.h"

#include "foundation/LogFont.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignOverlays.h"
#include "view/DesignPictureRender.h"
#include "view/DesignRenderer.h"
#include "view/PatternImageOverlay.h"
#include "view/PlainPatternImageView.h"
#include "view/RenderProgress.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

bool g_applicationStarting = false;

// The text's lines broken again at spaces where one is wider than `width`: a centred line wider than the view loses
// its ends on both sides. A single word wider than the view stays whole.
CString LinesToFit(const CDC& dc, const CString& text, int width) {
    CString fitted;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        CString line;
        for (size_t word = start; word < end;) {
            const size_t space = std::min(text.find(' ', word), end);
            const CString next = text.substr(word, space - word);
            const CString longer = line.empty() ? next : line + " " + next;
            if (!line.empty() && dc.GetTextExtent(longer).cx > width) {
                fitted += line + "\n";
                line = next;
            } else {
                line = longer;
            }
            word = space + 1;
        }
        fitted += line;
        if (end == text.size())
            return fitted;
        fitted += "\n";
        start = end + 1;
    }
}

// The design's stored zoom, fit and scroll position applied to the view.
// The image view as the stored view state sets it; `invalidate` false where the paint about to come shows it.
class CViewStateTarget : public IViewStateView {
public:
    CViewStateTarget(IPatternImageView& image, CPoint& scroll, bool invalidate = true)
        : m_image(image), m_scroll(scroll), m_invalidate(invalidate) {}
    bool HasDesignImageLayer() const override { return true; }
    int GetLayerZoom() const override { return m_image.GetZoomPercent(); }
    bool GetLayerFit() const override { return m_image.IsFitToWindow(); }
    void SetLayerFit(bool fit) override { m_image.SetFitToWindow(fit, m_invalidate); }
    void SetLayerZoom(int zoom) override { m_image.SetZoomPercent(ClampZoom(zoom), m_invalidate, m_invalidate); }
    CPoint GetScrollPosition() const override { return m_scroll; }
    void ScrollTo(const CPoint& position) override { m_scroll = position; }

private:
    IPatternImageView& m_image;
    CPoint& m_scroll;
    bool m_invalidate;
};

// The bead a cell pair addresses; null when the pair addresses none.
const CBeadCell* FindBead(const CPattern& design, const CIntPair& cell) {
    if (cell.m_first < 0 || cell.m_first >= design.GetPartCount()) {
        return nullptr;
    }
    const CDesignPart& part = design.GetPart(cell.m_first);
    if (cell.m_second < 0 || cell.m_second >= part.GetBeadCount()) {
        return nullptr;
    }
    return &part.GetBead(cell.m_second);
}

// The union of the rectangles, merged pairwise: a million beads cost n log n, where adding them one by one to a
// growing region costs n squared.
void UnionOfRects(const std::vector<CRect>& rects, CRgn& result) {
    std::vector<platform::Region> level(rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
        level[i].SetRect(rects[i]);
    while (level.size() > 1) {
        const size_t n = level.size();
        std::vector<platform::Region> next((n + 1) / 2);
        for (size_t i = 0; i + 1 < n; i += 2)
            next[i / 2].Combine(level[i], level[i + 1], RGN_OR);
        if (n % 2 != 0)
            next.back().Swap(level[n - 1]);
        level.swap(next);
    }
    result.CreateRectRgn(0, 0, 0, 0);
    if (!level.empty())
        result.GetRegion()->Swap(level[0]);
}

} // namespace

// Designs of this many beads or more have their picture painted a part at a time after it is first shown: a
// million beads take a few hundred milliseconds.
constexpr int kStagedBeadCount = 250000;
// Bead records painted at a time, some ten milliseconds.
constexpr int64_t kStagedStepBeads = 65536;
// Backing pixels filled at a time: a million beads' picture is a hundred megabytes and more, a tenth of a second
// to fill whole; a band of four megabytes leaves the window answering between steps.
constexpr int64_t kStagedFillPixels = int64_t(1) << 20;

struct CTabViewCore::CStagedPicture {
    CStagedPicture(CPatternRenderDC& into, CPattern& design, const CRect& rect, const CBeadPassOptions& options)
        : buffer(into), designRect(rect), pass(&into.m_memDC, design, rect, options) {}

    // What the pass's painter holds of the design, as it was after the last step.
    struct Held {
        int parts = 0;
        const CDesignPart* part = nullptr;
        const CBeadCell* beads = nullptr;
        size_t beadCount = 0;
        const CPaletteColor* colors = nullptr;
        size_t colorCount = 0;
        bool operator==(const Held&) const = default;
    };
    Held HeldOf(const CPattern& design) const {
        Held held;
        held.parts = design.GetPartCount();
        const int p = pass.GetPart();
        if (p >= 0 && p < held.parts) {
            const CDesignPart& part = design.GetPart(p);
            held.part = &part;
            held.beads = part.m_beads.data();
            held.beadCount = part.m_beads.size();
            held.colors = part.m_palette.m_colors.data();
            held.colorCount = part.m_palette.m_colors.size();
        }
        return held;
    }

    CPatternRenderDC& buffer;
    CRect designRect;
    CDesignBeadPass pass;
    Held held;
    // The backing is filled by the first steps, a band of rows each, not before the first paint: a million beads'
    // picture is some hundreds of megabytes the kernel must clear and the fill write, and the likeness stands for
    // it meanwhile. The rows filled so far.
    int filledRows = 0;
    // The likeness at the size the window shows the picture.
    std::unique_ptr<CPatternRenderDC> likeness;
};

int ClampZoom(int percent) {
    const auto p = static_cast<unsigned>(percent);
    return p < 5u ? 5 : p > 3000u ? 3000 : percent;
}

void SetApplicationStarting(bool starting) {
    g_applicationStarting = starting;
}

bool IsApplicationStarting() {
    return g_applicationStarting;
}

CTabViewCore::CTabViewCore(IDesignViewWindow* window) : m_window(window) {
    for (CUndoPattern& history : m_undo)
        history.SetPattern(&m_pattern);
    m_pattern.AddChangeListener(this);
}

void CTabViewCore::OnDesignChanged(int changes) {
    // Beads may show other colours: the marks read them again, all of them unless the change was told bead by
    // bead as they were repainted (a palette colour is checked all the same).
    if (changes == kDesignEdited && m_toldMarkNotices > 0) {
        --m_toldMarkNotices;
        m_markOverlay.ForgetColorsOf(m_pattern, {});
    } else {
        m_toldMarkNotices = 0;
        m_markOverlay.ForgetColors();
    }
    ++m_designChanges;
    // What showing the changes does to the design (recounts, refills) is no change of its own.
    if (m_showingChanges)
        return;
    // Many changes of one event are shown once, after it.
    const bool posted = m_pendingChanges != 0;
    m_pendingChanges |= changes;
    if (!posted && m_window != nullptr)
        m_window->PostDesignChanges();
}

void CTabViewCore::ShowDesignChanges() {
    m_toldMarkNotices = 0;
    const int changes = std::exchange(m_pendingChanges, 0);
    if (changes == 0 || m_showingChanges)
        return;
    if (m_statusMessage && !std::exchange(m_statusMessage->ownChangesPending, false))
        ClearStatusMessage();
    m_showingChanges = true;
    const bool rerender = HasDesign() && m_renderedLookRevision != m_pattern.GetLookRevision();
    if (rerender)
        RerenderKeepingScroll();
    // A picture drawn after the changes shows them already (as the first paint after a load does).
    if (m_window != nullptr && (rerender || m_drawnDesignChanges != m_designChanges))
        m_window->Invalidate(false);
    UpdatePaletteCounts(true, m_listedDesignChanges != m_designChanges);
    if (m_window != nullptr)
        m_window->OnDesignChangesShown(changes);
    m_showingChanges = false;
}

void CTabViewCore::ApplyStoredViewState() {
    if (m_bViewStateApplied || !m_pPatternImage)
        return;
    m_bViewStateApplied = true;
    if (m_pattern.HasBeads()) {
        CViewStateTarget target(*m_pPatternImage, m_scroll, false);
        m_pattern.m_viewState.Apply(target);
    }
}

namespace {

// The colour over the area but for the hole.
void FillAround(CDC* dc, const CRect& area, const CRect& hole, COLORREF color) {
    CRect inner;
    if (!inner.IntersectRect(area, hole)) {
        dc->FillSolidRect(&area, color);
        return;
    }
    const CRect bands[] = {{area.left, area.top, area.right, inner.top},
                           {area.left, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, area.right, inner.bottom},
                           {area.left, inner.bottom, area.right, area.bottom}};
    for (const CRect& band : bands)
        if (!band.IsRectEmpty())
            dc->FillSolidRect(&band, color);
}

} // namespace

void CTabViewCore::PaintOnBackground(CDC* dc) {
    ApplyStoredViewState();
    const CRect client = GetClientRect();
    CRect covered;
    if (m_pPatternImage && m_pPatternImage->GetBitmap() != nullptr)
        covered = m_pPatternImage->PlaceDrawRect(m_scroll) & client;
    const COLORREF back = GetDesignBackColor();
    FillAround(dc, client, covered, back);
    // As a fill of the whole client leaves it.
    dc->SetBkColor(back);
    DrawView(dc, covered);
}

void CTabViewCore::DrawView(CDC* dc, const CRect& owed) {
    // An edit's notices come before its paint.
    m_toldMarkNotices = 0;
    // From now on what the design shows may change without telling (a star's side in view): counts are taken again.
    m_openCountsAt.reset();
    // The stored zoom and scroll position before the first picture, so that it is drawn once, as stored.
    ApplyStoredViewState();
    // Only a paint of the whole client area shows every change.
    CRect painted;
    const CRect client = GetClientRect();
    if (dc->GetClipBox(&painted) == SIMPLEREGION && (painted & client) == client)
        m_drawnDesignChanges = m_designChanges;
    if (m_pPatternImage && m_staged) {
        // A staged picture shows its likeness until its beads are all painted; a zoomed one is finished first.
        const CRect drawRect = m_pPatternImage->PlaceDrawRect(m_scroll);
        if (DrawStagedLikeness(dc, drawRect)) {
            if (!owed.IsRectEmpty()) {
                const COLORREF bk = dc->GetBkColor();
                FillAround(dc, owed, drawRect & client, GetDesignBackColor());
                dc->SetBkColor(bk);
            }
            DrawImageOverlay(dc, true);
            UpdateRulers();
            return;
        }
        FinishPicture();
    }
    if (m_pPatternImage) {
        CDC* source =
            m_pRenderDC && &m_pRenderDC->m_bitmap == m_pPatternImage->GetBitmap() ? &m_pRenderDC->m_memDC : nullptr;
        // The marks of a new picture are laid while the picture is drawn, where they can be.
        const CRect drawRect = m_pPatternImage->PlaceDrawRect(m_scroll);
        bool drawn = false, placed = false;
        m_markOverlay.PaintOver(dc, m_pattern, drawRect, m_pattern.m_colorGroups, [&] {
            m_pPatternImage->SetCarefulDrawing(m_pattern.m_carefulDrawing != 0);
            drawn = m_pPatternImage->Paint(dc, m_scroll, source);
            placed = drawn && m_pPatternImage->GetDrawRect() == drawRect;
            // The background left to the picture where it did not cover it, before anything is drawn over.
            if (!owed.IsRectEmpty()) {
                const COLORREF bk = dc->GetBkColor();
                FillAround(dc, owed, drawn ? m_pPatternImage->GetDrawRect() & client : CRect(), GetDesignBackColor());
                dc->SetBkColor(bk);
            }
            return placed;
        });
        if (drawn) {
            DrawImageOverlay(dc, !placed);
            UpdateRulers();
        }
        return;
    }
    if (m_pattern.HasBeads()) {
        dc->FillSolidRect(&client, GetDesignBackColor());
        // The picture shows from the next paint on.
        if (RenderPattern(dc, false, CString()) && m_window != nullptr)
            m_window->Invalidate(false);
        return;
    }
    // No picture to measure: the rulers drop the scale of the design shown before (a cleared design).
    UpdateRulers();
    if (!IsApplicationStarting())
        DrawEmptyDesignHint(dc);
}

void CTabViewCore::DrawEmptyDesignHint(CDC* dc) {
    const CString text = LoadResString(IDS_EMPTY_DESIGN_HINT);
    CFont font;
    const CLogFont logFont("Arial", 26);
    if (text.empty() || !font.CreateFontIndirect(&logFont))
        return;
    CRect rect = GetClientRect();
    rect.top += rect.Height() / 2 - 10;
    CFont* oldFont = dc->SelectObject(&font);
    const CString lines = LinesToFit(*dc, text, rect.Width());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(0xFFFFFF);
    dc->DrawText(lines, &rect, DT_CENTER);
    rect.OffsetRect(2, 2);
    dc->SetTextColor(0xC0C0C0);
    dc->DrawText(lines, &rect, DT_CENTER);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CTabViewCore::DrawImageOverlay(CDC* dc, bool marks) {
    const CRect drawRect = m_pPatternImage->GetDrawRect();
    if (marks)
        m_markOverlay.Paint(dc, m_pattern, drawRect, m_pattern.m_colorGroups, 0);
    DrawCenterCrossOverlay(dc, m_pattern, drawRect);
    if (m_symPaint != nullptr)
        m_symPaint->DrawAxes(dc, drawRect);
    if (m_pPatternImage->TakeAfterDrawNotice())
        PostAfterDrawCompleted();
    OnPatternImageDrawn(dc);
}

void CTabViewCore::OnPatternImageDrawn(CDC* dc) {
    if (m_window == nullptr || !m_pPatternImage)
        return;
    const CRect drawRect = m_pPatternImage->GetDrawRect();
    for (EWordChart chart : {EWordChart::Star, EWordChart::Pod}) {
        if (m_window->IsWordChartOpen(chart))
            m_window->DrawWordChartSelection(chart, dc, drawRect);
    }
}

CTabViewCore::~CTabViewCore() {
    m_pattern.RemoveChangeListener(this);
    // The staged pass draws into the buffer.
    m_staged.reset();
    // The image view shows the buffer's bitmap, so it goes first.
    m_pPatternImage.reset();
    m_pRenderDC.reset();
}

CRect CTabViewCore::GetClientRect() const {
    return m_window != nullptr ? m_window->GetClientRect() : CRect();
}

COLORREF CTabViewCore::GetDesignBackColor() const {
    return HasDesign() ? m_pattern.m_backgroundColor : kNoDesignBackColor;
}

std::unique_ptr<IPatternImageView> CTabViewCore::MakePatternImageView(CBitmap* bitmap, bool fitToWindow,
                                                                      bool takeOver) {
    return std::make_unique<CPlainPatternImageView>(m_window, bitmap, fitToWindow, &m_shrinkRoom, takeOver);
}

bool CTabViewCore::StagesPicture(const CString& caption) const {
    // Only the beads are staged: a progress bar, a caption or the original picture under them are drawn as they
    // always were.
    return m_stagedPictures && m_renderingOpened && m_window != nullptr && caption.empty() &&
           m_pattern.GetBeadCount() >= kStagedBeadCount && m_pattern.m_pictureBehindHidden == 0 &&
           (m_pOriginalImage == nullptr || m_pattern.m_withoutOriginal != 0);
}

void CTabViewCore::StagePicture(CPatternRenderDC& buffer, const CRect& designRect) {
    CBeadPassOptions options = GetViewPassOptions(m_pattern, m_directBeadFill);
    options.classicMarks = m_window;
    m_staged = std::make_unique<CStagedPicture>(buffer, m_pattern, designRect, options);
    m_staged->held = m_staged->HeldOf(m_pattern);
}

void CTabViewCore::DropStagedPicture() {
    m_staged.reset();
}

bool CTabViewCore::ContinueStagedPicture() {
    if (!m_staged) {
        return false;
    }
    if (!m_pPatternImage || m_pRenderDC.get() != &m_staged->buffer ||
        m_pPatternImage->GetBitmap() != &m_staged->buffer.m_bitmap) {
        // The picture went or was replaced.
        DropStagedPicture();
        return false;
    }
    if (m_staged->HeldOf(m_pattern) != m_staged->held) {
        // The design's parts moved under the pass: its picture is drawn again.
        DropStagedPicture();
        RerenderKeepingScroll();
        if (m_window != nullptr) {
            m_window->Invalidate(false);
        }
        return m_staged != nullptr;
    }
    if (const CSize size = m_staged->buffer.GetSize(); m_staged->filledRows < size.cy) {
        const int rows = static_cast<int>(std::clamp<int64_t>(kStagedFillPixels / std::max(1, size.cx), 1, size.cy));
        const int top = m_staged->filledRows;
        const int bottom = std::min<int>(size.cy, top + rows);
        FillDesignBacking(&m_staged->buffer.m_memDC, m_pattern, CRect(0, top, size.cx, bottom),
                          m_pattern.m_backgroundColor);
        m_staged->filledRows = bottom;
        return true;
    }
    if (!m_staged->pass.Step(kStagedStepBeads)) {
        m_staged->held = m_staged->HeldOf(m_pattern);
        return true;
    }
    // As a whole render ends: the pass's DC state given back, then the overlays.
    CPatternRenderDC& buffer = m_staged->buffer;
    const CRect designRect = m_staged->designRect;
    m_staged.reset();
    DrawViewOverlays(&buffer.m_memDC, designRect, m_pattern);
    m_pPatternImage->PictureRepainted();
    if (m_window != nullptr) {
        m_window->Invalidate(false);
    }
    return false;
}

void CTabViewCore::FinishPicture() {
    while (ContinueStagedPicture()) {
    }
}

bool CTabViewCore::DrawStagedLikeness(CDC* dc, const CRect& drawRect) {
    const CSize size = m_staged->buffer.GetSize();
    const int w = drawRect.Width(), h = drawRect.Height();
    if (!m_pPatternImage->IsFitToWindow() || w <= 0 || h <= 0 || size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    std::unique_ptr<CPatternRenderDC>& likeness = m_staged->likeness;
    if (!likeness || likeness->GetSize() != CSize(w, h)) {
        likeness = std::make_unique<CPatternRenderDC>(nullptr);
        if (!likeness->m_memDC.CreateCompatibleDC(likeness->m_pRefDC) ||
            !likeness->m_bitmap.CreateCompatibleBitmap(likeness->m_pRefDC, w, h)) {
            likeness.reset();
            return false;
        }
        likeness->m_memDC.SelectObject(&likeness->m_bitmap);
        const double sx = static_cast<double>(w) / size.cx, sy = static_cast<double>(h) / size.cy;
        const CRect& r = m_staged->designRect;
        DrawDesignDraft(
            &likeness->m_memDC, m_pattern,
            CRect(RoundToInt(r.left * sx), RoundToInt(r.top * sy), RoundToInt(r.right * sx), RoundToInt(r.bottom * sy)),
            m_pattern.m_backgroundColor);
    }
    dc->BitBlt(drawRect.left, drawRect.top, w, h, &likeness->m_memDC, 0, 0, SRCCOPY);
    return true;
}

bool CTabViewCore::RenderPattern(CDC* refDC, bool fitToWindow, const CString& caption) {
    // A new render paints every bead again.
    DropStagedPicture();
    // The old buffer goes only after a new picture replaced the image view that shows it, so a failed render
    // keeps the previous picture on the screen.
    // A buffer of the same size is rendered into again: only a design that can be rendered gets there, and
    // nothing after that check fails, so the previous picture is never lost half drawn.
    std::unique_ptr<CPatternRenderDC> fresh;
    CPatternRenderDC* buffer = m_pRenderDC.get();
    if (buffer == nullptr || !buffer->HasBitmap() || !IsRenderableDesign(m_pattern) ||
        buffer->GetSize() != GetViewRenderSize(m_pattern)) {
        fresh = std::make_unique<CPatternRenderDC>(refDC);
        buffer = fresh.get();
    }
    const bool rendered = RenderIntoImageView(*buffer, fitToWindow, caption);
    if (rendered && fresh) {
        m_pRenderDC = std::move(fresh);
    }
    if (fitToWindow && m_window != nullptr) {
        m_window->Invalidate(true);
    }
    if (!rendered) {
        return false;
    }
    if (m_window != nullptr && m_window->WantsNavigationNotice()) {
        m_pPatternImage->RequestAfterDrawNotice();
    }
    return true;
}

bool CTabViewCore::RenderIntoImageView(CPatternRenderDC& buffer, bool fitToWindow, const CString& caption) {
    DropStagedPicture();
    if (StagesPicture(caption)) {
        CRenderProgressBar progress;
        CRect designRect;
        if (!BeginViewRender(buffer.m_pRefDC, buffer.m_memDC, buffer.m_bitmap, m_pattern, m_pOriginalImage.get(),
                             caption, nullptr, progress, designRect, false)) {
            return false;
        }
        StagePicture(buffer, designRect);
    } else if (!RenderDesignBitmap(buffer, m_pattern, nullptr, caption)) {
        return false;
    }
    m_pPatternImage = MakePatternImageView(&buffer.m_bitmap, fitToWindow);
    // A picture larger than the window shows shrunk: the room its kept shrink takes is made with the render.
    if (m_window != nullptr) {
        const CRect client = m_window->GetClientRect();
        const CSize size = buffer.GetSize();
        if (size.cx > client.Width() || size.cy > client.Height())
            m_shrinkRoom.MakeFor(CSize(client.Width(), client.Height()));
    }
    m_renderedLookRevision = m_pattern.GetLookRevision();
    m_markOverlay.Forget();
    m_markOverlay.PrepareBands(m_pattern, m_pattern.m_colorGroups);
    RecountColorUsage();
    return true;
}

bool CTabViewCore::RenderDesignBitmap(CPatternRenderDC& buffer, CPattern& design, CSize* beadSize,
                                      const CString& caption) {
    const CImage* picture = &design == &m_pattern ? m_pOriginalImage.get() : nullptr;
    CRenderProgressBar progress;
    CRect designRect;
    if (!BeginViewRender(buffer.m_pRefDC, buffer.m_memDC, buffer.m_bitmap, design, picture, caption, beadSize, progress,
                         designRect)) {
        return false;
    }
    CBeadPassOptions options = GetViewPassOptions(design, m_directBeadFill);
    options.classicMarks = m_window;
    options.progress = &progress;
    PaintDesignBeads(&buffer.m_memDC, design, designRect, options);
    DrawViewOverlays(&buffer.m_memDC, designRect, design);
    return true;
}

void CTabViewCore::DrawViewOverlays(CDC* dc, const CRect& designRect, const CPattern& design) {
    DrawWires(dc, designRect, design);
    if (ShowsTriangleNames(design)) {
        Draw3dBallTriangleNames(dc, designRect, design);
    }
    if (m_window == nullptr) {
        if (design.IsAnyStar() && ShowsStarMarkers(design)) {
            DrawStarMarkers(dc, designRect, design);
        }
        return;
    }
    if (design.IsAnyStar()) {
        if (ShowsStarMarkers(design)) {
            DrawStarMarkers(dc, designRect, design);
        }
        if (m_window->IsWordChartOpen(EWordChart::Star)) {
            m_window->DrawWordChartSelection(EWordChart::Star, dc, designRect);
        }
    }
    if (design.HasWordChartRows()) {
        for (EWordChart chart : {EWordChart::Bell, EWordChart::Pod, EWordChart::Common, EWordChart::DoubleStar}) {
            if (m_window->IsWordChartOpen(chart)) {
                m_window->DrawWordChartSelection(chart, dc, designRect);
                break;
            }
        }
    }
}

void CTabViewCore::RedrawDesign(bool keepView, const CString& caption) {
    const bool keep = keepView && m_pPatternImage != nullptr;
    bool fitted = false;
    int zoom = 0;
    CRect drawRect;
    if (keep) {
        fitted = m_pPatternImage->IsFitToWindow();
        zoom = m_pPatternImage->GetZoomPercent();
        drawRect = m_pPatternImage->GetDrawRect();
    }
    RenderPattern(nullptr, false, caption);
    if (m_pPatternImage) {
        if (!keep) {
            RestoreZoom(true);
        } else {
            if (fitted) {
                m_pPatternImage->SetFitToWindow(true, false);
            } else {
                m_pPatternImage->SetZoomPercent(ClampZoom(zoom), false, false);
            }
            if (m_window != nullptr) {
                m_window->Invalidate(false);
            }
            m_pPatternImage->SetDrawRect(drawRect);
        }
    }
    RecountColorUsage();
}

void CTabViewCore::RerenderKeepingView() {
    if (!HasDesign()) {
        return;
    }
    const bool fitted = m_pPatternImage->IsFitToWindow();
    const int zoom = m_pPatternImage->GetZoomPercent();
    RenderPattern(nullptr, false, CString());
    if (fitted) {
        m_pPatternImage->SetFitToWindow(true, false);
    } else {
        m_pPatternImage->SetZoomPercent(ClampZoom(zoom), false, false);
    }
}

void CTabViewCore::SetZoomRestoreMode(int mode) {
    if (mode == kZoomKeep) {
        if (!m_pPatternImage || m_pPatternImage->IsFitToWindow()) {
            mode = kZoomFit;
        } else {
            m_savedZoom = m_pPatternImage->GetZoomPercent();
        }
    }
    m_zoomRestoreMode = mode;
}

void CTabViewCore::RestoreZoom(bool invalidate) {
    if (!m_pPatternImage) {
        return;
    }
    int zoom = 0;
    if (m_zoomRestoreMode == kZoomFit) {
        m_zoomRestoreMode = kZoomStart;
    } else if (m_zoomRestoreMode == kZoomKeep) {
        zoom = m_savedZoom;
    } else {
        zoom = ComputeStartZoom(*m_pPatternImage);
    }
    if (zoom <= 0) {
        m_pPatternImage->SetFitToWindow(true, invalidate);
    } else {
        m_pPatternImage->SetZoomPercent(ClampZoom(zoom), true, true);
    }
    m_pPatternImage->SetDrawRect(CRect());
}

int CTabViewCore::ComputeStartZoom(const IPatternImageView& image) const {
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        return 0;
    }
    const CRect client = GetClientRect();
    const double r = std::min(static_cast<double>(client.Width()) / w, static_cast<double>(client.Height()) / h);
    if (r > 1.0) {
        return 0;
    }
    if (r >= 0.75) {
        return 100;
    }
    return r >= 0.3 ? 50 : 25;
}

void CTabViewCore::RecountColorUsage() {
    if (m_pattern.HasParts() && !AreOpenCountsCurrent()) {
        m_pattern.UpdateColorCounts(0);
    }
}

void CTabViewCore::UpdatePaletteCounts(bool keepPosition, bool refillList) {
    if (!m_pattern.HasParts()) {
        return;
    }
    int part = m_window != nullptr ? m_window->GetCurPartIndex() : 0;
    if (part < 0 || part >= m_pattern.GetPartCount()) {
        part = 0;
    }
    // Counted as the status bar and the pane count them: a star's side in view, each part in its own palette.
    if (!AreOpenCountsCurrent())
        m_pattern.UpdateColorCounts(part);
    if (m_window != nullptr && refillList) {
        m_window->UpdatePaletteList(keepPosition, part);
    }
}

CPatternRenderDC* CTabViewCore::GetRepaintBuffer(const std::vector<CIntPair>& cells) {
    // Beads are repainted over the whole picture.
    FinishPicture();
    // Beads are repainted because they changed: the marks read those beads' colours again.
    m_markOverlay.ForgetColorsOf(m_pattern, cells);
    if (m_pRenderDC && m_pRenderDC->HasBitmap()) {
        if (m_pPatternImage) {
            // What the beads' repaints may touch: each bead's square with a bead's room around it (its outline,
            // a mark drawn over it), so that a kept shrink is made again there alone.
            for (const CIntPair& cell : cells) {
                const CBeadCell* bead = FindBead(m_pattern, cell);
                if (bead == nullptr)
                    continue;
                CRect square = m_pattern.GetBeadImageRect(*bead, cell.m_first);
                const int grow = std::max(square.Width(), square.Height()) + 1;
                square.InflateRect(grow, grow);
                m_pPatternImage->PictureRepaintedIn(square);
            }
        }
        return m_pRenderDC.get();
    }
    if (!m_pPatternImage || m_pPatternImage->GetBitmap() == nullptr) {
        return nullptr;
    }
    auto buffer = std::make_unique<CPatternRenderDC>(nullptr);
    if (!buffer->CopyBitmap(m_pPatternImage->GetBitmap())) {
        return nullptr;
    }
    m_pRenderDC = std::move(buffer);
    return m_pRenderDC.get();
}

void CTabViewCore::ReplaceImageViewAfterRepaint() {
    bool fitted = false;
    int zoom = 100;
    CRect drawRect;
    if (m_pPatternImage) {
        fitted = m_pPatternImage->IsFitToWindow();
        zoom = m_pPatternImage->GetZoomPercent();
        drawRect = m_pPatternImage->GetDrawRect();
    }
    m_pPatternImage = MakePatternImageView(&m_pRenderDC->m_bitmap, fitted, true);
    if (!fitted) {
        m_pPatternImage->SetZoomPercent(ClampZoom(zoom), false, false);
    }
    m_pPatternImage->SetDrawRect(drawRect);
    // The marks know the repainted beads: this notice and the editor's that follows it tell them nothing more.
    m_toldMarkNotices = 2;
    m_pattern.SetModified(true);
}

CRect CTabViewCore::BitmapToScreen(const CRect& rect) const {
    if (!m_pRenderDC || !m_pPatternImage) {
        return CRect();
    }
    const CRect drawn = m_pPatternImage->GetDrawRect();
    const CSize size = m_pRenderDC->GetSize();
    if (drawn.IsRectEmpty() || size.cx <= 0 || size.cy <= 0) {
        return CRect();
    }
    const double sx = static_cast<double>(drawn.Width()) / size.cx, sy = static_cast<double>(drawn.Height()) / size.cy;
    return CRect(drawn.left + static_cast<int>(std::floor(rect.left * sx)),
                 drawn.top + static_cast<int>(std::floor(rect.top * sy)),
                 drawn.left + static_cast<int>(std::ceil(rect.right * sx)),
                 drawn.top + static_cast<int>(std::ceil(rect.bottom * sy)));
}

bool CTabViewCore::RedrawCells(const std::vector<CIntPair>& cells) {
    CPatternRenderDC* buffer = GetRepaintBuffer(cells);
    if (buffer == nullptr) {
        return false;
    }
    CBeadPassOptions options = GetViewPassOptions(m_pattern, m_directBeadFill);
    options.classicMarks = m_window;
    CBeadRepainter repainter(&buffer->m_memDC, m_pattern, options);
    for (const CIntPair& cell : cells) {
        const CBeadCell* bead = FindBead(m_pattern, cell);
        if (bead == nullptr) {
            continue;
        }
        const CRect rect = m_pattern.GetBeadImageRect(*bead, cell.m_first);
        if (bead->IsShown()) {
            repainter.Paint(cell.m_first, cell.m_second, rect);
        } else {
            FillSolidRectFast(&buffer->m_memDC, rect, GetDesignBackColor());
        }
    }
    if (m_window != nullptr) {
        m_window->Invalidate(false);
    }
    ReplaceImageViewAfterRepaint();
    return true;
}

bool CTabViewCore::RenderChangedCells(const std::vector<CIntPair>& cells, bool invalidateOnly) {
    CPatternRenderDC* buffer = GetRepaintBuffer(cells);
    if (buffer == nullptr) {
        return false;
    }
    CBeadRepainter repainter(&buffer->m_memDC, m_pattern, GetViewPassOptions(m_pattern, m_directBeadFill));
    std::vector<CRect> shown;
    for (const CIntPair& cell : cells) {
        const CBeadCell* bead = FindBead(m_pattern, cell);
        if (bead == nullptr || !bead->IsShown()) {
            continue;
        }
        const CRect rect = m_pattern.GetBeadImageRect(*bead, cell.m_first);
        if (!invalidateOnly) {
            repainter.Paint(cell.m_first, cell.m_second, rect);
        }
        CRect screen = BitmapToScreen(rect);
        if (!screen.IsRectEmpty()) {
            const int grow = std::max(screen.Width(), screen.Height());
            screen.InflateRect(grow, grow);
            shown.push_back(screen);
        }
    }
    // The window repaints a large set by its box anyway, and the exact union of a million beads is not cheap.
    constexpr size_t kExactInvalidation = 4096;
    CRgn region;
    if (shown.size() > kExactInvalidation) {
        CRect box = shown.front();
        for (const CRect& r : shown)
            box |= r;
        region.CreateRectRgnIndirect(&box);
    } else {
        UnionOfRects(shown, region);
    }
    CRect box;
    if (m_window != nullptr && region.GetRgnBox(&box) != NULLREGION) {
        m_window->InvalidateRgn(region, false);
    }
    ReplaceImageViewAfterRepaint();
    return true;
}

void CTabViewCore::RepaintCellsBacking(const std::vector<CIntPair>& cells) {
    CPatternRenderDC* buffer = GetRepaintBuffer(cells);
    if (buffer == nullptr) {
        return;
    }
    std::vector<CRect> squares, shown;
    for (const CIntPair& cell : cells) {
        const CBeadCell* bead = FindBead(m_pattern, cell);
        if (bead == nullptr) {
            continue;
        }
        CRect square = m_pattern.GetBeadImageRect(*bead, cell.m_first);
        ExpandToSquare(square);
        squares.push_back(square);
        const CRect onScreen = BitmapToScreen(square);
        if (!onScreen.IsRectEmpty()) {
            shown.push_back(onScreen);
        }
    }
    CRgn clip, screen;
    UnionOfRects(squares, clip);
    UnionOfRects(shown, screen);
    CDC* dc = &buffer->m_memDC;
    const CPattern& design = m_pattern;
    dc->SaveDC();
    dc->SelectClipRgn(&clip);
    if (design.m_pictureBehind != 0 && design.m_withoutOriginal == 0 && m_pOriginalImage) {
        m_pOriginalImage->DrawFitted(dc, design.m_imageRect, nullptr);
    } else if (design.m_pictureBehindHidden == 0 || design.m_pictureBehindHidden == 1) {
        CBrush brush(design.m_backgroundColor);
        dc->FillRgn(&clip, &brush);
    }
    dc->RestoreDC(-1);
    CRect box;
    if (m_window != nullptr && screen.GetRgnBox(&box) != NULLREGION) {
        m_window->InvalidateRgn(screen, false);
    }
    ReplaceImageViewAfterRepaint();
}

void CTabViewCore::RedrawCellsOfColor(const CString& mfgCode, int part) {
    if (part < 0 || part >= m_pattern.GetPartCount()) {
        return;
    }
    const CDesignPart& p = m_pattern.GetPart(part);
    const int color = p.m_palette.FindColorIndexByMfg(mfgCode);
    if (color < 0) {
        return;
    }
    std::vector<CIntPair> cells;
    for (int b = 0; b < p.GetBeadCount(); ++b) {
        for (const CBeadSubCell& sub : p.GetBead(b).m_subCells) {
            if (sub.m_colorIndex == color) {
                cells.emplace_back(part, b);
                break;
            }
        }
    }
    if (!cells.empty()) {
        RenderChangedCells(cells, false);
    }
}
