#pragma once
// A checked box of GTK's built-in Adwaita theme draws its mark from the theme's SVG, and the first one drawn loads
// librsvg and its XML reader into the process (about a twentieth of the start-up of a window with a checked box).
// The theme ships the same mark prerendered as a 14-pixel symbolic picture, recoloured as the SVG is: at scale 1
// and in white, the mark of an enabled box, the same pixels. Enabled checked boxes take that one while the theme
// in use is the built-in light Adwaita and the screen's scale is 1.

#include "platform/Hook.h"

#include <memory>
#include <vector>

typedef struct _GtkCssProvider GtkCssProvider;
typedef struct _GtkSettings GtkSettings;
typedef struct _GdkScreen GdkScreen;

namespace platform {

class CheckMarkPictures {
public:
    CheckMarkPictures();
    ~CheckMarkPictures();
    CheckMarkPictures(const CheckMarkPictures&) = delete;
    CheckMarkPictures& operator=(const CheckMarkPictures&) = delete;

    // Checked boxes take the prerendered mark now.
    bool InUse() const { return m_added; }
    // Held, the boxes draw the theme's SVG again (a test compares the two); released, the pictures follow the
    // theme as before.
    void Hold(bool held);

private:
    void Follow();

    GdkScreen* m_screen = nullptr;
    GtkSettings* m_settings = nullptr;
    GtkCssProvider* m_css = nullptr;
    std::vector<unsigned long> m_themeWatches;
    bool m_added = false;
    bool m_held = false;
};

// The pictures for as long as the guard lives (the program's start-up keeps it); the theme changing to another
// (or to its dark variant) takes them off, and back to Adwaita puts them on again.
ScopedHook<std::shared_ptr<CheckMarkPictures>> InstallCheckMarkPictures();
// The installed pictures; null when none are.
CheckMarkPictures* InstalledCheckMarkPictures();

} // namespace platform
