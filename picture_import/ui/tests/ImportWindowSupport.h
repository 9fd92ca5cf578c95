#pragma once
// Lays the import dialog's picture window exactly over the design's picture in the view, in screen coordinates.

#include "picture_import/ui/ImportPhotoDlg.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <cstdlib>

namespace import_test {

// The import's picture window while it is up: a top-level window of its own.
inline CSelectImportAreaDlg* ShownPictureWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<CSelectImportAreaDlg*>(window); found != nullptr && !window->IsBeingDeleted())
            return found;
    return nullptr;
}

inline void LayPictureWindowOver(CImportPhotoDlg&, CTabView& view) {
    CSelectImportAreaDlg* window = ShownPictureWindow();
    ASSERT_NE(window, nullptr);
    // The view took the control pane's width when the picture window opened: its picture is laid out anew
    // first, in the X server's time.
    CRect drawn = view.GetDrawRect();
    // The same over a repaint of the settled windows.
    ASSERT_TRUE(platform::uitest::PumpUntil(
        [&] {
            view.Refresh();
            view.Update();
            platform::uitest::PumpEvents();
            const CRect now = view.GetDrawRect();
            const bool same = now == drawn;
            drawn = now;
            return same;
        },
        20000))
        << "the view's picture keeps moving";
    const wxPoint origin = view.ClientToScreen(wxPoint(drawn.left, drawn.top));
    window->SetClientSize(drawn.Width(), drawn.Height());
    window->Move(origin - window->GetClientAreaOrigin());
    const CRect wanted(origin.x, origin.y, origin.x + drawn.Width(), origin.y + drawn.Height());
    const auto near = [&] {
        const CRect r = window->GetPictureScreenRect();
        return std::abs(r.left - wanted.left) <= 2 && std::abs(r.top - wanted.top) <= 2 &&
               std::abs(r.right - wanted.right) <= 2 && std::abs(r.bottom - wanted.bottom) <= 2;
    };
    // The X server places and sizes the window in its own time.
    platform::uitest::PumpUntil(
        [&] {
            window->Refresh();
            window->Update();
            platform::uitest::PumpEvents();
            return near();
        },
        20000);
    const CRect r = window->GetPictureScreenRect();
    ASSERT_TRUE(near()) << r.left << "," << r.top << "," << r.right << "," << r.bottom << " wanted " << wanted.left
                        << "," << wanted.top << "," << wanted.right << "," << wanted.bottom;
}

} // namespace import_test
