// The file dialogs with previews under the X server, driven by the scripted common dialogs: what the panel
// shows for each selection, what OK takes and what it refuses.

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/dc/System.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using platform::Utf8ToCp1251;
using platform::testing::TempFolder;
using platform::testing::WriteAll;
using platform::uitest::CScriptedCommonDialogs;
using platform::uitest::PumpEvents;
using platform::uitest::PumpUntil;
using platform::uitest::WindowPixel;

namespace {

// Three different channel values, so a mix-up of red and blue would be seen.
constexpr COLORREF kRed = RGB(200, 30, 40);

// A 24-bit uncompressed TGA, top row first: only the picture loader reads it, not the picture object.
std::string Tga(int width, int height, COLORREF color) {
    // The 18 bytes of the header, zero unless set below.
    std::string bytes(18, '\0');
    // Type 2 is uncompressed true colour.
    bytes[2] = 2;
    // Sizes are stored low byte first: a width of 40 becomes 40 and 0.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    // The bit for a top-left origin.
    bytes[17] = 0x20;
    for (int i = 0; i < width * height; ++i) {
        // TGA pixels are stored blue, green, red.
        bytes += static_cast<char>(GetBValue(color));
        bytes += static_cast<char>(GetGValue(color));
        bytes += static_cast<char>(GetRValue(color));
    }
    return bytes;
}

// Keeps the test's files in a temporary folder and lets a script stand in for the person at the
// file dialog. ChooseFiles names the files OK will take, then the selections to make before it,
// and a function called after each selection while the dialog is up. What the panel shows must
// therefore be checked inside that function; the result is read after DoModal has returned.
class PreviewDialogs : public WithProgramStrings {
protected:
    std::string Picture(const std::string& name, int width, int height) {
        bool ok = false;
        CImage image(width, height, &ok, kRed);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(image.SaveAs(m_folder / name));
        return m_folder / name;
    }
    std::string Damaged(const std::string& name) {
        // The contents fit no picture format, so only the name can tell one damaged file from
        // another.
        WriteAll(m_folder / name, std::string(100, 'z'));
        return m_folder / name;
    }
    // The client area's pixel of the preview's backing.
    static COLORREF At(wxWindow* preview, int x, int y) { return WindowPixel(preview, x, y); }
    // A window shown again after it was hidden is exposed only after GTK's next layout pass.
    static void WaitPainted(wxWindow* window) {
        // Waits until no part of the window's backing is marked for repainting; pixels read
        // earlier could be old ones.
        EXPECT_TRUE(PumpUntil([window] { return platform::WindowBacking::Of(window).InvalidRegion().IsEmpty(); },
                              20000))
            << "the window was not painted";
    }

    TempFolder m_folder;
    CScriptedCommonDialogs m_files;
};

} // namespace

TEST_F(PreviewDialogs, PictureOpenPreviewsAndShowsTheSize) {
    const std::string png = Picture("wide.png", 40, 20);
    WriteAll(m_folder / "wide.tga", Tga(40, 20, kRed));
    const std::string tif = Damaged("broken.tif");
    const std::string jpg = Damaged("broken.jpg");
    const std::string clc = Damaged("layers.clc");
    CPreViewImageFileDlg dialog(TRUE);
    std::vector<std::string> seen;
    // The selections go from a good picture through failures to a good one again, so the last one
    // also shows that a picture replaces a cross.
    m_files.ChooseFiles(
        {png}, 0, {png, tif, jpg, m_folder.Path(), clc, m_folder / "wide.tga"},
        [&](wxWindow*, const std::string& selection) {
            CPreviewArea* preview = dialog.GetPreviewControl();
            ASSERT_NE(preview, nullptr);
            // Without a value a picture is shown. An empty string stands for the plain cross, and
            // a text is the message shown, looked for among those passed in.
            const std::optional<CString> frame =
                controls_uitest::ShownPreviewFrame(preview, {LoadResString(IDS_PREVIEW_NOT_AVAILABLE)});
            const CRect client = preview->GetClientCRect();
            if (!frame) {
                // A 2:1 picture over the full width, centred vertically.
                const int height = client.Width() / 2;
                const int top = (client.Height() - height) / 2;
                EXPECT_EQ(At(preview, 1, client.Height() / 2), kRed) << selection;
                EXPECT_EQ(At(preview, client.Width() - 2, client.Height() / 2), kRed) << selection;
                EXPECT_EQ(At(preview, client.Width() / 2, top - 2), GetSysColor(COLOR_BTNFACE));
                EXPECT_EQ(At(preview, client.Width() / 2, top + height + 2), GetSysColor(COLOR_BTNFACE));
                // Field 907 holds the width and 908 the height.
                EXPECT_EQ(dialog.GetDlgItemText(907), "40");
                EXPECT_EQ(dialog.GetDlgItemText(908), "20");
                seen.push_back("picture");
            } else {
                seen.push_back(frame->empty() ? "cross" : "text");
                if (!frame->empty()) {
                    EXPECT_EQ(*frame, LoadResString(IDS_PREVIEW_NOT_AVAILABLE));
                }
            }
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The same damaged bytes give the text under .tif and the cross under .jpg and .clc. A folder
    // gives the cross as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"picture", "text", "cross", "cross", "cross", "picture"}));
    // The path is the file taken by OK, not the one selected last.
    EXPECT_EQ(dialog.GetPathName(), png);
}

namespace {

// The save dialog, counting the ticks at which it couples the two sides.
class CTickedSaveDlg : public CPreViewImageFileDlg {
public:
    using CPreViewImageFileDlg::CPreViewImageFileDlg;
    int Ticks() const { return m_ticks; }

protected:
    // Counts after the base class has done its work, so a higher count means that a whole tick has
    // passed.
    void OnTimer(UINT id) override {
        CPreViewImageFileDlg::OnTimer(id);
        ++m_ticks;
    }

private:
    int m_ticks = 0;
};

} // namespace

// Width and height start at 400 by 300, and the height has to follow a typed width at a timer
// tick.
TEST_F(PreviewDialogs, PictureSaveKeepsTheProportion) {
    const std::string png = Picture("out.png", 4, 3);
    CTickedSaveDlg dialog(FALSE, "png");
    dialog.SetPixelSize(400, 300);
    // The selected picture is only 4 by 3, but the fields show the size that was set on the
    // dialog.
    m_files.ChooseFiles({m_folder / "saved.png"}, 0, {png}, [&](wxWindow* panel, const std::string&) {
        EXPECT_EQ(dialog.GetDlgItemText(907), "400");
        EXPECT_EQ(dialog.GetDlgItemText(908), "300");
        EXPECT_EQ(dialog.GetDlgItemText(1424), Utf8ToCp1251("Размер оригинала: 400 x 300"));
        // Typing 0 changes nothing at the tick that reads it; 800 gives 600 at the next tick.
        dialog.SetDlgItemText(907, "0");
        // Noted after the 0 was typed, so the tick waited for is one that can have read it.
        const int typed = dialog.Ticks();
        EXPECT_TRUE(PumpUntil([&] { return dialog.Ticks() > typed; }, 20000)) << "no tick came";
        EXPECT_EQ(dialog.GetDlgItemText(908), "300");
        dialog.SetDlgItemText(907, "800");
        // 800 * 300 / 400 = 600.
        EXPECT_TRUE(PumpUntil([&] { return dialog.GetDlgItemText(908) == "600"; }, 20000));
        EXPECT_EQ(dialog.GetDlgItemText(908), "600");
        (void)panel;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    int width = 0, height = 0;
    // The dialog's windows may be gone by now; the size is read from the dialog object.
    dialog.GetPixelSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// A character offered to a field: true when the field lets it into the text.
static bool FieldTakes(wxWindow* field, int ch) {
    // The event is made by hand and given straight to the field's handlers, so no focus or
    // keyboard is needed.
    wxKeyEvent event(wxEVT_CHAR);
    event.SetEventObject(field);
    // The character is set both as key code and as Unicode value, so a handler may read either.
    event.m_keyCode = ch;
    event.m_uniChar = static_cast<wxChar>(ch);
    // A handler that swallows the character makes ProcessEvent return true. False means it was
    // passed on, which is how it would reach the text.
    return !field->GetEventHandler()->ProcessEvent(event);
}

TEST_F(PreviewDialogs, PictureSaveSizeFieldsTakeOnlyNumbers) {
    CPreViewImageFileDlg dialog(FALSE, "png");
    dialog.SetPixelSize(400, 300);
    // Selecting the folder serves only to get a moment with the dialog's fields on screen.
    m_files.ChooseFiles({m_folder / "saved.png"}, 0, {m_folder.Path()}, [&](wxWindow*, const std::string&) {
        for (const UINT id : {907u, 908u}) {
            wxWindow* field = dialog.GetDlgItem(id);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(FieldTakes(field, '7')) << id;
            EXPECT_FALSE(FieldTakes(field, 'x')) << id;
            EXPECT_FALSE(FieldTakes(field, '-')) << id;
        }
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(PreviewDialogs, PictureSaveWithoutRatioTakesTheTypedValues) {
    CPreViewImageFileDlg dialog(FALSE, "png");
    // A height of 0 gives no ratio to keep, so neither field may change the other.
    dialog.SetPixelSize(400, 0);
    m_files.ChooseFiles({m_folder / "saved.png"}, 0, {m_folder.Path()}, [&](wxWindow*, const std::string&) {
        dialog.SetDlgItemText(907, "123");
        dialog.SetDlgItemText(908, "45");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    int width = 0, height = 0;
    dialog.GetPixelSize(width, height);
    // Had 400 stayed coupled to something, one of the two typed values would have been replaced.
    EXPECT_EQ(width, 123);
    EXPECT_EQ(height, 45);
}

// A readable palette shows its list; a damaged one hides the list and shows the cross in its
// place.
TEST_F(PreviewDialogs, PaletteShowsItsSwatchesAndLine) {
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(RGB(250, 10, 10)), "A1"));
    palette.AddColor(CPaletteColor(CRgbColor(RGB(10, 250, 10)), "A2"));
    palette.AddColor(CPaletteColor(CRgbColor(RGB(10, 10, 250)), "A3"));
    const std::string path = m_folder / "three.pal";
    ASSERT_TRUE(palette.CreateBinaryFile(path));
    // A palette file whose enciphered body was damaged.
    std::string bytes = platform::testing::ReadAll(path);
    // The exclusive or changes the byte whatever it was, and the file keeps its length.
    bytes[bytes.size() - 10] ^= 0x55;
    const std::string junk = m_folder / "damaged.pal";
    WriteAll(junk, bytes);
    CPreViewPaletteFileDlg dialog(TRUE, "pal", "", OFN_HIDEREADONLY, "", nullptr);
    std::vector<std::string> seen;
    m_files.ChooseFiles({path}, 0, {path, junk}, [&](wxWindow*, const std::string& selection) {
        auto* list = dynamic_cast<CListPal*>(dialog.GetDlgItem(1320));
        ASSERT_NE(list, nullptr);
        // The good file comes first, so the damaged one also has to remove a list already on
        // screen.
        if (selection == path) {
            EXPECT_TRUE(list->IsShown());
            ASSERT_EQ(list->GetItemCount(), 3);
            // The second row's item data is the second colour added: the rows keep the palette's
            // order.
            EXPECT_EQ(list->GetItemData(1), RGB(10, 250, 10));
            // The line wraps where the panel ends: its words as they are, whatever the breaks.
            CString line = dialog.GetDlgItemText(1426);
            std::replace(line.begin(), line.end(), '\n', ' ');
            EXPECT_EQ(line, Utf8ToCp1251("Бисер, 3 цветов. Mireli and spool palette. 5.01. 22 Jule 2012, #12"));
            CRect row;
            list->GetItemRect(0, &row);
            // The list has just been shown again, so its pixels are read only after it has been
            // painted.
            WaitPainted(list);
            EXPECT_EQ(WindowPixel(list, 3, row.top + 2), RGB(250, 10, 10));
            seen.push_back("list");
        } else {
            EXPECT_FALSE(list->IsShown());
            auto* preview = dynamic_cast<CPreviewArea*>(dialog.GetDlgItem(909));
            ASSERT_NE(preview, nullptr);
            // An empty string is the cross without any text.
            EXPECT_EQ(controls_uitest::ShownPreviewFrame(preview), CString());
            seen.push_back("cross");
        }
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"list", "cross"}));
}

// The swatches run across the list, however wide the chooser makes its panel: when the palette's line widens the
// panel and when the person widens the chooser.
TEST_F(PreviewDialogs, PaletteSwatchesRunAcrossTheListAsTheChooserGrows) {
    // Two colours are enough: the second row is measured at its right end, at the first width and
    // again after widening.
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(RGB(250, 10, 10)), "A1"));
    palette.AddColor(CPaletteColor(CRgbColor(RGB(10, 250, 10)), "A2"));
    const std::string path = m_folder / "two.pal";
    ASSERT_TRUE(palette.CreateBinaryFile(path));
    CPreViewPaletteFileDlg dialog(TRUE, "pal", "", OFN_HIDEREADONLY, "", nullptr);
    int looked = 0;
    m_files.ChooseFiles({path}, 0, {path}, [&](wxWindow* panel, const std::string&) {
        auto* list = dynamic_cast<CListPal*>(dialog.GetDlgItem(1320));
        ASSERT_NE(list, nullptr);
        wxWindow* chooser = wxGetTopLevelParent(panel);
        // The first pass, widened by 0, checks the width the chooser took by itself; the second
        // makes it 300 pixels wider.
        for (const int wider : {0, 300}) {
            chooser->SetSize(chooser->GetSize() + wxSize(wider, 0));
            PumpEvents();
            const int client = list->GetClientSize().x;
            // The column leaves 12 pixels free. In a client area of 200 it is 188 wide, and pixel
            // 186, tested below, is the last of the swatch.
            EXPECT_EQ(list->GetColumnWidth(0), client - 12) << "widened by " << wider;
            CRect row;
            list->GetItemRect(1, &row);
            WaitPainted(list);
            // The swatch ends one pixel short of the column's edge, then the row's grey.
            EXPECT_EQ(WindowPixel(list, client - 14, row.top + 2), RGB(10, 250, 10)) << "widened by " << wider;
            // With the same 200 this is pixel 196, to the right of the column.
            EXPECT_EQ(WindowPixel(list, client - 4, row.top + 2), RGB(192, 192, 192)) << "widened by " << wider;
            ++looked;
        }
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Shows that both widths were looked at; without it the test would pass even if the function
    // had not run.
    EXPECT_EQ(looked, 2);
}

namespace {

// A design preview that loads every ".wvd" file whose first byte is 'D' and paints it green.
class CFakeDesign : public IDesignPreview {
public:
    // Decides by the first byte alone: 'D' loads, 'E' fails with a reason, and anything else fails
    // without one. A file that cannot be opened leaves no bytes and fails without a reason too.
    bool Load(const CString& path, CString& error) override {
        std::string bytes;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f) {
            bytes.resize(4);
            // Shrinks the buffer to what was read, so an empty file is not taken for one of zero
            // bytes.
            bytes.resize(std::fread(bytes.data(), 1, 4, f));
            std::fclose(f);
        }
        m_loaded = !bytes.empty() && bytes[0] == 'D';
        error = m_loaded || bytes.empty() || bytes[0] != 'E' ? CString() : CString("reader says no");
        return m_loaded;
    }
    bool HasLoadedParts() const override { return m_loaded; }
    // A plain green face, which the tests recognise by a single pixel.
    void Paint(CDC* dc, const CRect& rect) override { dc->FillSolidRect(&rect, RGB(0, 160, 0)); }
    CString GetAuthor() const override { return "Ann"; }
    CString GetEmail() const override { return ""; }
    bool HasEditPassword() const override { return false; }
    // With no edit password and this one set, the author's row names only the export.
    bool HasExportPassword() const override { return true; }
    std::vector<std::pair<CString, CString>> GetInfoRows(const CString&) const override { return {{"Rows", "12"}}; }

private:
    bool m_loaded = false;
};

} // namespace

// Goes through three rounds of one dialog: two answers that OK refuses and one that it takes.
TEST_F(PreviewDialogs, DesignOpenPreviewsAndRefusesWhatDidNotLoad) {
    const auto fake = InstallDesignPreviewFactory([] { return std::make_unique<CFakeDesign>(); });
    // The capital extension has to be accepted like the small one.
    WriteAll(m_folder / "good.WVD", "DESIGN");
    WriteAll(m_folder / "bad.wvd", "E...");
    WriteAll(m_folder / "silent.wvd", "X...");
    // Its contents would load as a design, so only its name can keep it out.
    WriteAll(m_folder / "notes.txt", "DESIGN");
    CPreViewDesignFileDlg dialog(TRUE);
    std::vector<std::string> seen;
    // Shared by the three rounds, so what is seen adds up over all of them.
    auto look = [&](wxWindow*, const std::string& selection) {
        CPreViewDesign* preview = dialog.GetPreviewControl();
        ASSERT_NE(preview, nullptr);
        const std::string name = selection.substr(selection.find_last_of('/') + 1);
        // A message is recognised only if it is one of these two: the reader's own reason, or the
        // general one for a failure without a reason.
        const std::optional<CString> message = controls_uitest::ShownPreviewFrame(
            preview, {"reader says no", Utf8ToCp1251("Ошибка загрузки дизайна")});
        // The fake design paints its face green.
        const bool design = !message && WindowPixel(preview, 10, 10) == RGB(0, 160, 0);
        // Each entry is the file's name and what the panel showed for it, so the comparison at the
        // end covers the order too.
        seen.push_back(name + (design ? " design" : "") +
                       (message ? " message " + platform::Cp1251ToUtf8(*message) : ""));
        if (design) {
            COwnerDrawList* list = dialog.GetInfoList();
            // One row for the author and one from the design itself; the empty mail address gets
            // no row.
            ASSERT_EQ(list->GetItemCount(), 2);
            EXPECT_EQ(list->GetItemText(0, 0), Utf8ToCp1251("Автор"));
            EXPECT_EQ(list->GetItemText(0, 1), Utf8ToCp1251("Ann, экспорт"));
            EXPECT_EQ(list->GetItemText(1, 0), "Rows");
        }
    };
    // OK on a file that failed is refused with the load error, its path and the reader's reason: the dialog shows
    // again and the next answer is taken. A file that is no design is refused too, though the last design's
    // preview stays up while it is chosen.
    platform::uitest::CBoxesOnScreen boxes;
    // The three answers are queued before the dialog opens. A refused one makes the dialog come
    // back and take the next.
    m_files.ChooseFiles(
        {m_folder / "bad.wvd"}, 0,
        {m_folder / "good.WVD", m_folder / "notes.txt", m_folder / "bad.wvd", m_folder.Path(), m_folder / "silent.wvd"},
        look);
    m_files.ChooseFiles({m_folder / "notes.txt"}, 0, {m_folder / "good.WVD", m_folder / "notes.txt"}, look);
    m_files.ChooseFiles({m_folder / "good.WVD"}, 0, {m_folder / "good.WVD"}, look);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // A folder keeps the last preview.
    const std::string folder = m_folder.Path().substr(m_folder.Path().find_last_of('/') + 1);
    // The text file follows a good design and shows that design's face, and the folder follows a
    // failure and shows its message: neither replaces the preview. The silent file gets the
    // general message because its reader gave no reason.
    EXPECT_EQ(seen, (std::vector<std::string>{"good.WVD design", "notes.txt design", "bad.wvd message reader says no",
                                              folder + " message reader says no",
                                              "silent.wvd message Ошибка загрузки дизайна", "good.WVD design",
                                              "notes.txt design", "good.WVD design"}));
    EXPECT_EQ(dialog.GetPathName(), m_folder / "good.WVD");
    // Two refusals and one acceptance make three showings.
    ASSERT_EQ(m_files.FileRequests().size(), 3u);
    EXPECT_EQ(m_files.FileRequests()[0].title, LoadResString(IDS_OPEN_DESIGN_TITLE));
    // The script has no answer left over.
    EXPECT_TRUE(m_files.Done());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes.Boxes()[0].text),
              "Ошибка загрузки дизайна\n" + (m_folder / "bad.wvd") + "\nreader says no");
    EXPECT_EQ(boxes.Boxes()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    // There is no third line here, since no reader gave a reason for the text file.
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes.Boxes()[1].text), "Ошибка загрузки дизайна\n" + (m_folder / "notes.txt"));
}

// No selection is made, so no preview has tried the file by the time OK is pressed. The load error
// has to come all the same, with the reader's reason.
TEST_F(PreviewDialogs, DesignOpenRefusesAFileChosenWithoutASelection) {
    const auto fake = InstallDesignPreviewFactory([] { return std::make_unique<CFakeDesign>(); });
    WriteAll(m_folder / "bad.wvd", "E...");
    CPreViewDesignFileDlg dialog(TRUE);
    platform::uitest::CBoxesOnScreen boxes;
    m_files.ChooseFiles({m_folder / "bad.wvd"});
    // The answer for the dialog when it comes back after the refusal.
    m_files.CancelFileDialog();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The refused showing and the cancelled one.
    EXPECT_EQ(m_files.FileRequests().size(), 2u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes.Boxes()[0].text),
              "Ошибка загрузки дизайна\n" + (m_folder / "bad.wvd") + "\nreader says no");
}

TEST_F(PreviewDialogs, DesignOpenTakesAnArchiveWithoutAPreview) {
    const auto fake = InstallDesignPreviewFactory([] { return std::make_unique<CFakeDesign>(); });
    // The capital extension counts here too. The fake reader would not load these bytes, yet OK
    // takes the file.
    WriteAll(m_folder / "designs.ZIP", "PK");
    CPreViewDesignFileDlg dialog(TRUE);
    bool looked = false;
    m_files.ChooseFiles({m_folder / "designs.ZIP"}, 0, {m_folder / "designs.ZIP"}, [&](wxWindow*, const std::string&) {
        looked = true;
        // Nothing is previewed: no design's face, no information.
        ASSERT_NE(dialog.GetPreviewControl(), nullptr);
        // Green would mean that a design had been painted.
        EXPECT_NE(WindowPixel(dialog.GetPreviewControl(), 10, 10), RGB(0, 160, 0));
        EXPECT_EQ(dialog.GetInfoList()->GetItemCount(), 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The checks above count only if the function was called.
    EXPECT_TRUE(looked);
    EXPECT_EQ(dialog.GetPathName(), m_folder / "designs.ZIP");
    // A single showing: the archive was not refused.
    EXPECT_EQ(m_files.FileRequests().size(), 1u);
}

// The name belongs to no existing file, and saving does not ask for one. The default extension is
// added to the bare name.
TEST_F(PreviewDialogs, DesignSaveAsTakesAnyName) {
    CPreViewDesignFileDlg dialog(FALSE, "wvd");
    m_files.ChooseFiles({m_folder / "new"});
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_folder / "new.wvd");
    ASSERT_EQ(m_files.FileRequests().size(), 1u);
    EXPECT_EQ(m_files.FileRequests()[0].title, LoadResString(IDS_SAVE_DESIGN_AS_TITLE));
}

// Uses the preview control on a frame of its own, without a file dialog.
TEST_F(PreviewDialogs, OriginalPreviewFitsItsPicture) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("original"), wxDefaultPosition, wxSize(300, 300));
    auto* original = new CPreviewOriginal(frame, 1000, wxPoint(0, 0), wxSize(100, 100));
    frame->Show();
    PumpEvents();
    // Starting from -1 shows that the zeros for an empty control were really written.
    int width = -1, height = -1;
    original->GetImageSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(original->SetImage(Picture("tall.png", 10, 20)));
    original->GetImageSize(width, height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 20);
    // A 10 by 20 picture fitted into 100 by 100 becomes 50 wide and 100 high, from 25 to 75
    // across. The middle is therefore red, and x 2 is still the face colour.
    const CRect client = original->GetClientCRect();
    EXPECT_EQ(WindowPixel(original, client.Width() / 2, client.Height() / 2), kRed);
    EXPECT_EQ(WindowPixel(original, 2, client.Height() / 2), GetSysColor(COLOR_BTNFACE));
    original->ClearImage();
    // The place that was red shows the face again once the picture is cleared.
    EXPECT_EQ(WindowPixel(original, client.Width() / 2, client.Height() / 2), GetSysColor(COLOR_BTNFACE));
    // A file that does not exist is reported by the return value.
    EXPECT_FALSE(original->SetImage(m_folder / "missing.png"));
    frame->Destroy();
    PumpEvents();
}
