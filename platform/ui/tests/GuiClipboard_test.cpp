/*
 * Checks the installed clipboard against GTK's own from both sides: what is set through
 * Clipboard() is read back there and through GTK, and what GTK sets is read through Clipboard().
 * Text passes through Clipboard() in code page 1251 and pictures as packed DIBs, while GTK's side
 * deals in UTF-8 and images. The fixture installs m_clipboard before each test and clears the hook
 * after it.
 */
#include "platform/CodePage.h"
#include "platform/ui/GuiClipboard.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

using namespace platform;

namespace {

class GuiClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { m_installed.Add(InstallClipboard(&m_clipboard)); }
    void TearDown() override { m_installed.Clear(); }

    // The formats another program is offered.
    static std::vector<std::string> Targets() {
        GdkAtom* atoms = nullptr;
        gint count = 0;
        std::vector<std::string> names;
        // When nothing is offered the call returns false and the list stays empty. GTK allocates
        // both the array and each atom's name, and the caller frees them.
        if (gtk_clipboard_wait_for_targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), &atoms, &count)) {
            for (gint i = 0; i < count; ++i) {
                gchar* name = gdk_atom_name(atoms[i]);
                names.emplace_back(name);
                g_free(name);
            }
            g_free(atoms);
        }
        return names;
    }

    CGuiClipboard m_clipboard;
    // Declared after m_clipboard, whose address the hook was given, so it is destroyed first.
    HookSet m_installed;
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST_F(GuiClipboardTest, CyrillicTextRoundTrips) {
    // Every character here exists in code page 1251, so the round trip can be exact.
    const CString text = Utf8ToCp1251("Ранее произошла ошибка\nЁё № «бисер»");
    ASSERT_TRUE(Clipboard().SetText(text));
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_FALSE(Clipboard().HasPicture());
    CString back;
    ASSERT_TRUE(Clipboard().GetText(back));
    EXPECT_EQ(back, text);

    // Other programs read UTF-8.
    gchar* utf8 = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "Ранее произошла ошибка\nЁё № «бисер»");
    g_free(utf8);
}

TEST_F(GuiClipboardTest, TextFromAnotherProgramComesInCp1251) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "Привет 中", -1);
    CString text;
    ASSERT_TRUE(Clipboard().GetText(text));
    // The Chinese character has no place in code page 1251 and becomes a single question mark,
    // though it takes three bytes in UTF-8.
    EXPECT_EQ(text, Utf8ToCp1251("Привет ?"));
}

TEST_F(GuiClipboardTest, APictureRoundTripsAndIsOfferedAsAnImage) {
    // Two rows of three pixels, no two alike, so rows, columns or channels swapped on the way
    // through the clipboard would show in the comparison.
    const std::vector<BYTE> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 255, 255, 255};
    const std::vector<BYTE> dib = MakePackedDib(3, 2, rgb);
    ASSERT_TRUE(Clipboard().SetPicture(dib));
    EXPECT_TRUE(Clipboard().HasPicture());
    EXPECT_FALSE(Clipboard().HasText());
    const auto targets = Targets();
    EXPECT_TRUE(Has(targets, "image/png"));
    EXPECT_TRUE(Has(targets, "image/bmp"));

    std::vector<BYTE> back;
    ASSERT_TRUE(Clipboard().GetPicture(back));
    EXPECT_EQ(back, dib);
}

TEST_F(GuiClipboardTest, APictureFromAnotherProgramBecomesADib) {
    // Two pixels, opaque red and fully transparent: transparency is laid over white.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 1);
    guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    const guchar pixels[] = {255, 0, 0, 255, 0, 0, 0, 0};
    // With alpha a pixel takes four bytes, so the eight bytes fill the only row and row padding
    // does not matter.
    std::copy(std::begin(pixels), std::end(pixels), p);
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pixbuf);
    // The clipboard holds its own reference to the picture, so this one can go.
    g_object_unref(pixbuf);

    std::vector<BYTE> dib;
    ASSERT_TRUE(Clipboard().GetPicture(dib));
    int width = 0, height = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(ReadPackedDib(dib, width, height, rgb));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    // The second pixel is black with alpha 0, so nothing of it remains over the white: 0, 0, 0
    // becomes 255, 255, 255.
    EXPECT_EQ(rgb, (std::vector<BYTE>{255, 0, 0, 255, 255, 255}));
}

TEST_F(GuiClipboardTest, ADamagedDibIsRefused) {
    ASSERT_TRUE(Clipboard().SetText("before"));
    // Twenty bytes are fewer than the 40 of a BITMAPINFOHEADER. The refusal must leave the
    // clipboard untouched, which the earlier text shows by surviving.
    EXPECT_FALSE(Clipboard().SetPicture(std::vector<BYTE>(20, 0)));
    CString text;
    EXPECT_TRUE(Clipboard().GetText(text));
    EXPECT_EQ(text, "before");
}
