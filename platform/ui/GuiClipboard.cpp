/*
 * Moves text and pictures between the programs and the desktop's clipboard through GTK. Text is
 * converted between CP1251 and UTF-8 here; a picture is a GdkPixbuf on GTK's side and a packed DIB
 * on the caller's. The getters write to the caller's argument only once they have a result, so a
 * failed call leaves it as it was. The gtk_clipboard_wait calls run the main loop while they wait
 * for the selection's owner, so other events may be handled before they return.
 */
#include "platform/ui/GuiClipboard.h"

#include "platform/CodePage.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

GtkClipboard* Board() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

// Owns a GObject reference.
template <class T> struct Ref {
    T* p;
    explicit Ref(T* object) : p(object) {}
    ~Ref() {
        if (p)
            g_object_unref(p);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

// Top-down RGB of a pixbuf; transparent pixels are laid over white.
std::vector<BYTE> RgbOf(GdkPixbuf* pixbuf, int width, int height) {
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const size_t rowstride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<BYTE> rgb(static_cast<size_t>(width) * height * 3);
    BYTE* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // A pixbuf row may end in padding, so rows are found by the rowstride and not by width
        // times channels.
        const guchar* p = pixels + y * rowstride;
        for (int x = 0; x < width; ++x, p += channels) {
            const int a = alpha ? p[3] : 255;
            // The 127 rounds to the nearest value: colour 0 at alpha 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127. At alpha 255 the colour comes out unchanged.
            for (int c = 0; c < 3; ++c)
                *out++ = static_cast<BYTE>((p[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return rgb;
}

} // namespace

bool CGuiClipboard::SetText(const CString& text) {
    const std::string utf8 = Cp1251ToUtf8(text);
    gtk_clipboard_set_text(Board(), utf8.data(), static_cast<gint>(utf8.size()));
    return true;
}

bool CGuiClipboard::GetText(CString& text) {
    gchar* utf8 = gtk_clipboard_wait_for_text(Board());
    // Null when the clipboard holds no text or the text could not be converted.
    if (!utf8)
        return false;
    text = Utf8ToCp1251(utf8);
    g_free(utf8);
    return true;
}

bool CGuiClipboard::SetPicture(std::span<const BYTE> dib) {
    int width = 0, height = 0;
    std::vector<BYTE> rgb;
    if (!ReadPackedDib(dib, width, height, rgb))
        return false;
    Ref<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
    if (!pixbuf.p)
        return false;
    const size_t rowstride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf.p));
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.p);
    for (int y = 0; y < height; ++y) {
        // The source rows are packed tightly, the pixbuf's may be padded: at width 5 a row has 15
        // bytes, but may take 16 in the pixbuf.
        std::copy_n(&rgb[static_cast<size_t>(y) * width * 3], static_cast<size_t>(width) * 3, pixels + y * rowstride);
    }
    gtk_clipboard_set_image(Board(), pixbuf.p);
    return true;
}

bool CGuiClipboard::GetPicture(std::vector<BYTE>& dib) {
    Ref<GdkPixbuf> pixbuf(gtk_clipboard_wait_for_image(Board()));
    // RgbOf reads one byte per sample, three samples per pixel and a fourth for alpha; a pixbuf of
    // another shape would be read wrongly or past its pixels.
    if (!pixbuf.p || gdk_pixbuf_get_bits_per_sample(pixbuf.p) != 8 ||
        gdk_pixbuf_get_colorspace(pixbuf.p) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_n_channels(pixbuf.p) < (gdk_pixbuf_get_has_alpha(pixbuf.p) ? 4 : 3)) {
        return false;
    }
    const int width = gdk_pixbuf_get_width(pixbuf.p), height = gdk_pixbuf_get_height(pixbuf.p);
    if (width <= 0 || height <= 0 || width > kMaxDibEdge || height > kMaxDibEdge)
        return false;
    std::vector<BYTE> picture = MakePackedDib(width, height, RgbOf(pixbuf.p, width, height));
    if (picture.empty())
        return false;
    dib = std::move(picture);
    return true;
}

bool CGuiClipboard::HasText() {
    return gtk_clipboard_wait_is_text_available(Board());
}

bool CGuiClipboard::HasPicture() {
    return gtk_clipboard_wait_is_image_available(Board());
}

ScopedHook<IClipboard*> InstallGuiClipboard() {
    // Static, because the hook is given only a pointer and the guard lives on after this function
    // returns.
    static CGuiClipboard clipboard;
    return InstallClipboard(&clipboard);
}

} // namespace platform
