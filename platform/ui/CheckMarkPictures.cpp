#include "platform/ui/CheckMarkPictures.h"

#include <cstring>
#include <gtk/gtk.h>
#include <string>

namespace platform {

namespace {

constexpr char kPicture[] = "/org/gtk/libgtk/theme/Adwaita/assets/check-symbolic.symbolic.png";

Hook<std::shared_ptr<CheckMarkPictures>> g_pictures;

// The theme GTK styles with, as "name" or "name:variant": GTK_THEME over the settings' theme name and dark
// preference.
std::string ThemeInUse(GtkSettings* settings) {
    if (const char* forced = g_getenv("GTK_THEME"); forced != nullptr && *forced != '\0')
        return forced;
    gchar* name = nullptr;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-theme-name", &name, "gtk-application-prefer-dark-theme", &dark, nullptr);
    std::string theme = name != nullptr ? name : "";
    g_free(name);
    return dark ? theme + ":dark" : theme;
}

} // namespace

CheckMarkPictures::CheckMarkPictures() {
    m_screen = gdk_screen_get_default();
    // A GTK without the prerendered mark keeps the theme's own drawing.
    if (m_screen == nullptr ||
        !g_resources_get_info(kPicture, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr))
        return;
    m_css = gtk_css_provider_new();
    // Only where the theme draws the mark opaque white (an enabled check button's box in a window): there the
    // picture recoloured is the SVG's pixels; in other colours (disabled, menus) they differ by a level here and
    // there.
    const std::string css = std::string("checkbutton > check:checked:not(:disabled) { -gtk-icon-source: "
                                        "-gtk-recolor(url(\"resource://") +
                            kPicture + "\")); }";
    if (!gtk_css_provider_load_from_data(m_css, css.c_str(), -1, nullptr)) {
        g_object_unref(m_css);
        m_css = nullptr;
        return;
    }
    m_settings = gtk_settings_get_for_screen(m_screen);
    for (const char* change : {"notify::gtk-theme-name", "notify::gtk-application-prefer-dark-theme"})
        m_themeWatches.push_back(g_signal_connect_swapped(
            m_settings, change, G_CALLBACK(+[](CheckMarkPictures* self) { self->Follow(); }), this));
    Follow();
}

CheckMarkPictures::~CheckMarkPictures() {
    for (const unsigned long watch : m_themeWatches)
        g_signal_handler_disconnect(m_settings, watch);
    if (m_added)
        gtk_style_context_remove_provider_for_screen(m_screen, GTK_STYLE_PROVIDER(m_css));
    if (m_css != nullptr)
        g_object_unref(m_css);
}

void CheckMarkPictures::Hold(bool held) {
    m_held = held;
    Follow();
}

void CheckMarkPictures::Follow() {
    if (m_css == nullptr)
        return;
    // The picture has 14 pixels: at a larger scale the SVG draws a sharper mark than the picture stretched.
    const bool wanted = !m_held && ThemeInUse(m_settings) == "Adwaita" &&
                        gdk_window_get_scale_factor(gdk_screen_get_root_window(m_screen)) == 1;
    if (wanted == m_added)
        return;
    // Just above the theme (GTK adds it at the settings' priority): the program's and the user's own styles still
    // come first.
    if (wanted)
        gtk_style_context_add_provider_for_screen(m_screen, GTK_STYLE_PROVIDER(m_css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
    else
        gtk_style_context_remove_provider_for_screen(m_screen, GTK_STYLE_PROVIDER(m_css));
    m_added = wanted;
}

ScopedHook<std::shared_ptr<CheckMarkPictures>> InstallCheckMarkPictures() {
    return ScopedHook<std::shared_ptr<CheckMarkPictures>>(g_pictures, std::make_shared<CheckMarkPictures>());
}

CheckMarkPictures* InstalledCheckMarkPictures() {
    return g_pictures.Get().get();
}

} // namespace platform
