// The picture import's windows under the X server: the crop dialog, the current-design window, the colour
// adjustment sheet and the import dialog over a design view.

#include "controls/ColorFilterData.h"
#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "imaging/tests/MetafileFixtures.h"
#include "picture_import/tests/PictureImportTestSupport.h"
#include "picture_import/ui/AdjustSheet.h"
#include "picture_import/ui/CutOriginalDlg.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/PhotoDlg.h"
#include "picture_import/ui/PictureImportServicesImpl.h"
#include "picture_import/ui/tests/ImportWindowSupport.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "imaging/ui/DlgImageScrollView.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace import_test;
using platform::uitest::XClickButton;
using platform::uitest::PumpEvents;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A page of this many shapes makes a drawing of more than 16 MB, more than the picture reading draws.
constexpr int kTooManyShapes = 90000;

// A loom of side x side beads, all white, in a red, blue and white palette.
CPattern Loom(int side) {
    CPattern design;
    design.Clear(PaletteOf({kRed, kBlue, kWhite}), true);
    design.m_kind = 0;
    design.m_physicalWidth = design.m_physicalHeight = side * 0.1;
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            CBeadCell bead((column + 0.5) / side, (row + 0.5) / side);
            CBeadSubCell subCell;
            subCell.m_colorIndex = 2;
            subCell.m_shown = 1;
            subCell.m_effect = 1;
            bead.m_subCells.push_back(subCell);
            part.m_beads.push_back(bead);
        }
    }
    return design;
}

class PictureImportWindows : public WithStore {
protected:
    void TearDown() override {
        PumpEvents();
        WithStore::TearDown();
    }
};

TEST_F(PictureImportWindows, CropDialogHandsBackTheMiddleOfThePicture) {
    bool ok = false;
    CImage picture(1000, 500, &ok, kBlue);
    ASSERT_TRUE(ok);
    CCutOriginalDlg dialog(&picture);
    platform::uitest::CDialogScript script;
    CString caption;
    script.When(CCutOriginalDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& window) {
            // The first change notice shows the hint and the size in the caption.
            kMsgSelectionChanged.Send(window.GetModalWindow());
            caption = dynamic_cast<CDialog&>(*window.GetModalWindow()).GetWindowText();
        })
        .Press(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, Cp("Обрезать изображение - выделено 800 x 400 из 1000 x 500"));
    std::unique_ptr<CImage> cropped;
    ASSERT_TRUE(dialog.GetCroppedImage(cropped));
    EXPECT_EQ(cropped->GetWidth(), 800);
    EXPECT_EQ(cropped->GetHeight(), 400);
}

TEST_F(PictureImportWindows, DesignWindowZoomsAndEscapeDestroysIt) {
    const CPattern design = Loom(20);
    auto* window = new CPhotoDlg(design);
    bool closed = false;
    window->SetClosedNotice([&] { closed = true; });
    ASSERT_TRUE(window->Create(CPhotoDlg::IDD));
    PumpEvents();
    // Fitted, the whole design is in sight: the view has nothing to scroll.
    auto* view = platform::uitest::ChildOf<CDlgImageScrollView>(window);
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->GetScrollRange(wxHORIZONTAL), view->GetScrollThumb(wxHORIZONTAL));
    EXPECT_LE(view->GetScrollRange(wxVERTICAL), view->GetScrollThumb(wxVERTICAL));
    // A zoom the combo asks for: twice the zoom makes the picture the view scrolls over twice as wide.
    kMsgNewScaleAsked.Send(window, 0, 200);
    PumpEvents();
    const int at200 = view->GetScrollRange(wxHORIZONTAL);
    EXPECT_GT(at200, view->GetScrollThumb(wxHORIZONTAL));
    kMsgNewScaleAsked.Send(window, 0, 400);
    PumpEvents();
    EXPECT_NEAR(view->GetScrollRange(wxHORIZONTAL), 2 * at200, 4);
    ASSERT_TRUE(platform::uitest::HasXInput());
    platform::uitest::XFocus(window);
    platform::uitest::XPressKey(WXK_ESCAPE);
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return closed; }));
}

TEST_F(PictureImportWindows, AdjustSheetWritesOnlyAChangedCopy) {
    const struct {
        bool change;
        bool written;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        CPattern design = Loom(10);
        design.SetModified(false);
        auto* sheet = new CAdjustSheet(design, nullptr);
        int writes = 0;
        sheet->m_written = [&](const CPattern&) { ++writes; };
        bool closed = false;
        sheet->m_closed = [&] { closed = true; };
        ASSERT_TRUE(sheet->Create(nullptr));
        PumpEvents();
        if (c.change) {
            sheet->SetActivePage(0);
            auto* slider = dynamic_cast<wxSlider*>(sheet->GetPage(0)->GetDlgItem(1581));
            ASSERT_NE(slider, nullptr);
            // The slider taken to its end with the keyboard.
            platform::uitest::XFocus(slider);
            platform::uitest::XPressKey(WXK_END);
            EXPECT_TRUE(platform::uitest::PumpUntil(
                [&] { return sheet->GetPage(0)->GetDlgItemText(1583) == Cp("Яркость 255"); }))
                << platform::Cp1251ToUtf8(sheet->GetPage(0)->GetDlgItemText(1583));
            EXPECT_EQ(slider->GetValue(), 102);
            EXPECT_TRUE(sheet->GetDlgItem(CAdjustSheet::IDC_UNDO)->IsEnabled());
        }
        XClickButton(sheet->GetDlgItem(IDOK));
        PumpEvents();
        EXPECT_EQ(writes, c.written ? 1 : 0);
        EXPECT_EQ(design.IsModified(), c.written);
        EXPECT_TRUE(closed);
        if (c.written) {
            EXPECT_EQ(IndicesOf(design), std::vector<int>(100, 2)); // every bead white
        }
    }
}

class ImportOverView : public PictureImportWindows {
protected:
    void SetUp() override {
        PictureImportWindows::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("import"), wxPoint(0, 0), wxSize(500, 500));
        m_frame->CreateStatusBar(); // where the import tells its mode and bead count
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_view = new CTabView(m_frame);
        sizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        PumpEvents();
        m_view->m_pattern = Loom(40);
        ASSERT_TRUE(m_view->RenderPattern(nullptr, true, CString()));
        for (int i = 0; i < 2; ++i) {
            m_view->Invalidate(false);
            m_view->Update();
            PumpEvents();
        }
        // Left half red, right half blue.
        m_path = CString(::testing::TempDir()) + "import_" + std::to_string(getpid()) + ".png";
        ASSERT_TRUE(SplitPicture(200, 200, kRed, kBlue)->SaveAs(m_path));
    }
    void TearDown() override {
        m_frame->Destroy();
        PumpEvents();
        std::remove(m_path.c_str());
        PictureImportWindows::TearDown();
    }
    void LayOver(CImportPhotoDlg& dialog) { LayPictureWindowOver(dialog, *m_view); }

    wxFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
    CString m_path;
};

// A GIF of a header alone reads as ok without a picture: the window takes it as a file it cannot open.
TEST_F(ImportOverView, AGifWithoutAPictureIsNotTaken) {
    const CString gif = CString(::testing::TempDir()) + "header_" + std::to_string(getpid()) + ".gif";
    const BYTE header[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'};
    std::FILE* file = std::fopen(gif.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    CPictureImportServices services;
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->LoadPicture(gif));
    EXPECT_EQ(dialog->GetPicture(), nullptr);
    EXPECT_EQ(ShownPictureWindow(), nullptr);
    // Chosen with the Open button, the file is refused with the message that names it.
    {
        platform::uitest::CDialogScript script;
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(gif);
        XClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text),
                  "Не могу открыть графический файл\n" + platform::Cp1251ToUtf8(gif));
        EXPECT_EQ(dialog->GetPicture(), nullptr);
    }
    EXPECT_TRUE(dialog->LoadPicture(m_path));
    EXPECT_NE(dialog->GetPicture(), nullptr);
    XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    std::remove(gif.c_str());
}

// An enhanced metafile of more shapes than can be drawn, chosen with the Open button, is refused with the message
// that says it is too complex, not as a file that cannot be opened.
TEST_F(ImportOverView, AMetafileOfTooManyShapesIsToldTooComplex) {
    const CString emf = CString(::testing::TempDir()) + "shapes_" + std::to_string(getpid()) + ".emf";
    const std::vector<BYTE> bytes = imaging_test::CEmfWriter::ShapesWithText(800, 600, kTooManyShapes);
    std::FILE* file = std::fopen(emf.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    CPictureImportServices services;
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_NE(dialog, nullptr);
    {
        platform::uitest::CDialogScript script;
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(emf);
        XClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text).rfind(
                      "Рисунок в файле\n" + platform::Cp1251ToUtf8(emf) + "\nслишком сложен", 0),
                  0u)
            << platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text);
        EXPECT_EQ(dialog->GetPicture(), nullptr);
    }
    // A damaged file after it is told as before.
    const CString damaged = emf + ".gif";
    file = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite("GIF89a", 1, 6, file), 6u);
    std::fclose(file);
    {
        platform::uitest::CDialogScript script;
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(damaged);
        XClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
        PumpEvents();
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text),
                  "Не могу открыть графический файл\n" + platform::Cp1251ToUtf8(damaged));
    }
    XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    std::remove(emf.c_str());
    std::remove(damaged.c_str());
}

// The picture window laid over the view stands over the import window's buttons on a display without a window
// manager: the import window is brought to the front before its button is clicked, as a person brings it.
void PressInFront(wxWindow* button) {
    ASSERT_TRUE(platform::uitest::XFocusTopLevel(button));
    XClickButton(button);
    PumpEvents();
}

TEST_F(ImportOverView, ImportThenCancelThenOk) {
    const auto leftAndRight = [this] {
        const CDesignPart& part = m_view->m_pattern.GetPart(0);
        return std::make_pair(part.m_beads[40 * 20 + 2].GetColorIndex(), part.m_beads[40 * 20 + 37].GetColorIndex());
    };
    CPictureImportServices services;
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->LoadPicture(m_path));
    LayOver(*dialog);
    PressInFront(dialog->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
    EXPECT_EQ(leftAndRight(), std::make_pair(0, 1));
    EXPECT_EQ(platform::FromWx(m_frame->GetStatusBar()->GetStatusText(0))
                  .rfind(Cp("Режим видимая сторона, бусинок всего"), 0),
              0u);
    PressInFront(dialog->GetDlgItem(IDCANCEL));
    EXPECT_EQ(m_view->m_pImportPhotoDlg, nullptr);
    EXPECT_EQ(leftAndRight(), std::make_pair(2, 2));

    // Again with OK: the colours stay and part 0 gets symbols by usage.
    m_view->m_pattern.SetModified(false);
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_TRUE(dialog->LoadPicture(m_path));
    LayOver(*dialog);
    PressInFront(dialog->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
    PressInFront(dialog->GetDlgItem(IDOK));
    EXPECT_EQ(leftAndRight(), std::make_pair(0, 1));
    EXPECT_TRUE(m_view->m_pattern.IsModified());
}

TEST_F(ImportOverView, CommandWhileOpenClosesWithoutOkProcessing) {
    CPictureImportServices services;
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_TRUE(dialog->LoadPicture(m_path));
    LayOver(*dialog);
    dialog->OnImport();
    const std::vector<int> imported = IndicesOf(m_view->m_pattern);
    ASSERT_TRUE(services.TogglePictureImport(*m_view, m_frame));
    PumpEvents();
    EXPECT_EQ(m_view->m_pImportPhotoDlg, nullptr);
    EXPECT_EQ(IndicesOf(m_view->m_pattern), imported);
}

} // namespace
