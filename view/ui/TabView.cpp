#include "view/ui/TabView.h"

#include "design/DesignAppSettings.h"
#include "design/DesignFile.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/SymbolSet.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"

#include <cstdio>

namespace {

constexpr UINT kDesignLoadError = 59001;
constexpr UINT kUnsupportedVersion = 487;
constexpr UINT kBeadsRemoved = 1204;

CString FormatDetail(const CDesignLoadResult& result) {
    if (result.m_detailId == 0)
        return CString();
    const CString text = LoadResString(result.m_detailId);
    if (result.m_detailId != kUnsupportedVersion)
        return text;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, text.c_str(), result.m_detailText.c_str());
    return buffer;
}

} // namespace

CTabView::CTabView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), CTabViewCore(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_SIZE, &CTabView::OnSize, this);
    kMsgNewScaleRequest.SetHandler(this, [this](WPARAM fit, LPARAM percent) -> LRESULT {
        if (IPatternImageView* image = GetPatternImageView()) {
            if (fit != 0)
                image->SetFitToWindow(true, true);
            else
                image->SetZoomPercent(ClampZoom(static_cast<int>(percent)), true, true);
        }
        return 0;
    });
    kMsgNextAfterDrawCompleted.SetHandler(this, [](WPARAM, LPARAM) -> LRESULT { return 0; });
    // The wizard's finishing steps come with the new-design wizard; a load only posts it.
    kMsgNewDesignWizardFinished.SetHandler(this, [](WPARAM, LPARAM) -> LRESULT { return 1; });
}

CTabView::~CTabView() = default;

void CTabView::Paint() {
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    dc.FillSolidRect(&client, GetDesignBackColor());
    OnDraw(&dc);
}

void CTabView::OnSize(wxSizeEvent& event) {
    Invalidate(true);
    event.Skip();
}

CRect CTabView::GetClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

void CTabView::Invalidate(bool) {
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CTabView::InvalidateRect(const CRect& rect, bool) {
    platform::WindowBacking::Of(this).Invalidate(rect);
    Refresh(false, nullptr);
}

void CTabView::InvalidateRgn(const CRgn& region, bool erase) {
    InvalidateRect(region.GetRegion()->Box(), erase);
}

void CTabView::PostAfterDrawCompleted() {
    kMsgNextAfterDrawCompleted.Post(this);
}

bool CTabView::LoadDesignFromFile(const CString& path, CString& detail) {
    detail.clear();
    m_pattern.ClearColorGroups();
    m_pattern.m_savedColorGroups.clear();
    CSymbolSet symbols;
    GetDesignAppSettings().GetDefaultSymbolSet(symbols);
    CDesignLoadResult result;
    const bool loaded = ::LoadDesignFromFile(path, m_pattern, symbols, result);
    CAppData* settings = GetAppData();
    if (loaded) {
        if (result.m_messageId != 0)
            MessageBoxText(LoadResString(result.m_messageId) + result.m_messagePath, MB_ICONHAND);
        if (result.m_removedBeads != 0) {
            char text[256];
            std::snprintf(text, sizeof text, LoadResString(kBeadsRemoved).c_str(), result.m_removedBeads);
            MessageBoxText(text, 0);
        }
        m_pOriginalImage = std::move(result.m_originalImage);
        RecountColorUsage();
        if (settings != nullptr)
            settings->strLastDesign = path;
        SetZoomRestoreMode(kZoomFit);
        RenderPattern(nullptr, true, CString());
        RequestViewStateApply();
        kMsgNewDesignWizardFinished.Post(this);
    } else {
        detail = FormatDetail(result);
        m_pattern.RemoveAllParts();
        // The previous design's picture must not stay on the screen over an empty design.
        m_pPatternImage.reset();
        m_pRenderDC.reset();
        if (settings != nullptr && settings->strLastDesign == path)
            settings->strLastDesign.clear();
        Invalidate(true);
    }
    if (m_onDesignLoaded)
        m_onDesignLoaded();
    return loaded;
}

bool CTabView::OpenDesignFile(const CString& path) {
    CString detail;
    if (LoadDesignFromFile(path, detail))
        return true;
    CString text = LoadResString(kDesignLoadError) + "\n" + path;
    if (!detail.empty())
        text += "\n" + detail;
    MessageBoxText(text, MB_ICONHAND);
    return false;
}
