/*
 * Looks up the main frame's design view and passes it to the free functions that open, close or
 * query the tool windows. Each service answers false when there is no view.
 */
#include "tools/ui/SymPaintServices.h"

#include "foundation/MainFrameInterfaces.h"
#include "platform/ui/WxWindowHandle.h"
#include "tools/ui/BeadSelectorDlg.h"
#include "tools/ui/SymPaintDialogs.h"
#include "view/ui/TabView.h"

#include <wx/toplevel.h>

namespace {

CTabView* DesignView() {
    IMainFrame* frame = GetMainFrameInterface();
    return frame != nullptr ? platform::WindowFromHandle<CTabView>(frame->GetDesignView()) : nullptr;
}

} // namespace

bool CSymPaintToolsServices::ToggleSymmetricPaint() {
    CTabView* view = DesignView();
    // The leading :: is needed: inside the method the plain name finds the member, which takes no
    // arguments.
    return view != nullptr && ::ToggleSymmetricPaint(*view, wxGetTopLevelParent(view));
}

bool CSymPaintToolsServices::CanToggleSymmetricPaint() {
    const CTabView* view = DesignView();
    return view != nullptr && ::CanToggleSymmetricPaint(*view);
}

bool CSymPaintToolsServices::OpenSelectForbidden(CColorGroups& zone, platform::WindowHandle owner) {
    CTabView* view = DesignView();
    return view != nullptr &&
           ::OpenSelectForbidden(*view, zone, platform::ToWxWindow(owner), wxGetTopLevelParent(view));
}
