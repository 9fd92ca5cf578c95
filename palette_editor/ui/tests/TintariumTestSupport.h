#pragma once
// Shared pieces of the editor's window tests: the user's folders and settings in a temporary place, a palette
// file written by the test, the start-up options with the editor's resource library, and commands chosen with the
// mouse.

#include "controls/ui/testing/ChooseMenuCommand.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/ui/App.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Hook.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace tintarium_test {

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor Color(BYTE r, BYTE g, BYTE b, const char* code, BYTE mark = 1) {
    CPaletteColor c = tintarium::MakeNewColor(CRgbColor(r, g, b), code);
    c.m_enabled = mark;
    c.m_paletteName = "t";
    return c;
}

class TintariumTest : public ::testing::Test {
protected:
    // A folder of its own per fixture name; the palette file "t.bpl" of the colours in it.
    void SetUpFolders(const std::string& name, std::initializer_list<CPaletteColor> colors) {
        m_dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        m_hooks.Add(platform::testing::OwnSettingsStore());
        ASSERT_NO_FATAL_FAILURE(BeforeTheFirstSettings());
        tintarium::CColorSet palette;
        for (const CPaletteColor& c : colors)
            palette.AddColor(c);
        m_palette = platform::FromOsPath((m_dir / "t.bpl").string());
        ASSERT_TRUE(palette.SaveFile(m_palette));
    }
    // What earlier runs left in the settings, made before anything of this process opens them.
    virtual void BeforeTheFirstSettings() {}
    void TearDown() override {
        m_hooks.Clear();
        std::filesystem::remove_all(m_dir);
    }
    static tintarium::CApp::Options Options(std::vector<CString> arguments = {}) {
        tintarium::CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libQZ_RU.so";
        options.arguments = std::move(arguments);
        options.screen = CSize(1280, 1024);
        return options;
    }

    std::filesystem::path m_dir;
    CString m_palette;
    platform::HookSet m_hooks;
};

// The centre of a tool of the frame's toolbar on the screen; (-1, -1) when the bar has no such tool.
inline CPoint ToolCentre(tintarium::CMainFrame* frame, UINT id) {
    auto* tools = platform::uitest::ChildOf<wxToolBar>(frame);
    const int pos = tools != nullptr ? tools->GetToolPos(platform::WxCommandId(id)) : wxNOT_FOUND;
    GtkWidget* widget = tools != nullptr ? tools->GetHandle() : nullptr;
    if (widget != nullptr && !GTK_IS_TOOLBAR(widget) && GTK_IS_BIN(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (pos == wxNOT_FOUND || widget == nullptr || !GTK_IS_TOOLBAR(widget))
        return CPoint(-1, -1);
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(widget), pos);
    if (item == nullptr)
        return CPoint(-1, -1);
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(item), &a);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(item));
    int x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(item), top, a.width / 2, a.height / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    return CPoint(ox + x, oy + y);
}

// A command chosen from the frame's menu bar with the mouse, or clicked on the toolbar when the menu has none. Where
// the command stands is read from the menu the editor loads (its resource), as a person knows the menus.
inline void Menu(tintarium::CMainFrame* frame, UINT id) {
    ASSERT_TRUE(platform::uitest::HasXInput());
    auto* bar = platform::uitest::ChildOf<COfficeMenuBar>(frame);
    CMSOfficeMenu menus;
    ASSERT_TRUE(bar != nullptr && menus.LoadMenuById(tintarium::CMainFrame::kMainMenu));
    if (controls_uitest::FindMenuPlace(menus, id).title >= 0) {
        EXPECT_TRUE(controls_uitest::ChooseMenuCommand(bar, menus, id)) << id;
    } else {
        const CPoint tool = ToolCentre(frame, id);
        ASSERT_GE(tool.x, 0) << "command " << id << " is neither in the menu nor on the toolbar";
        platform::uitest::XClickAt(tool);
        // Away again, so the next click on the tool is a press of its own and not a double click.
        platform::uitest::XMoveTo(platform::uitest::ScreenPoint(frame, CPoint(2, 2)));
    }
    platform::uitest::PumpEvents();
}

} // namespace tintarium_test
