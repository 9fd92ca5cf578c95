// The layout check itself: windows made with one fault each (a narrowed column, a text under its group's frame,
// texts drawn over each other, a covered control...) fail it, and the same windows given room pass.
#include "journeys/layout/LayoutTestSupport.h"

#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/WalkDeepButtons.h"
#include "journeys/layout/WalkStates.h"
#include "journeys/layout/WindowOrder.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "controls/ui/BmToolbar.h"
#include "foundation/AppData.h"
#include "foundation/LogFont.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/TabView.h"

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/StyleButtonWindows.h"
#include "platform/dc/Icon.h"
#include "platform/ui/WindowDC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/treelist.h>
#include <wx/sizer.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>


namespace {

using journey::CJourneyHome;
using layoutcheck::CLayoutCheck;
using platform::uitest::PumpEvents;

// A list whose column is narrowed below its texts, a button narrowed below its caption and GTK's padding, or a combo
// with pictures narrowed below its picture and item, fails the check, whether our DC paints it or GTK does; the same
// control with room passes.
TEST(Layout, ANarrowedListColumnOrButtonFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    enum class Kind { PaintedList, GtkList, TreeList, PaintedButton, GtkButton, PictureCombo };
    struct Case {
        const char* name;
        Kind kind;
        int width;
        bool fails;
    };
    const Case cases[] = {
        {"painted list, narrowed", Kind::PaintedList, 40, true},
        {"painted list, with room", Kind::PaintedList, 260, false},
        {"GTK list, narrowed", Kind::GtkList, 40, true},
        {"GTK list, with room", Kind::GtkList, 260, false},
        {"tree list, narrowed", Kind::TreeList, 80, true},
        {"tree list, with room", Kind::TreeList, 260, false},
        {"painted button, narrowed", Kind::PaintedButton, 60, true},
        {"painted button, with room", Kind::PaintedButton, 160, false},
        {"GTK button, narrowed to its caption", Kind::GtkButton, 46, true},
        {"GTK button, with room", Kind::GtkButton, 90, false},
        // Room for the item's text and the arrow, but not for the picture too; then room for all.
        {"combo with pictures, narrowed", Kind::PictureCombo, 40, true},
        {"combo with pictures, with room", Kind::PictureCombo, 100, false},
    };
    for (const Case& k : cases) {
        CLayoutCheck check("narrowed column");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Список"));
        const CString heading = platform::Utf8ToCp1251("Использованные цвета");
        const CString code = platform::Utf8ToCp1251("DB0001 Цилиндр");
        wxWindow* control = nullptr;
        switch (k.kind) {
        case Kind::PaintedList: {
            auto* painted = new COwnerDrawList(dialog, 1000, wxDefaultPosition, wxSize(300, 120), true);
            painted->InsertColumn(0, heading, LVCFMT_LEFT, k.width);
            painted->InsertItem(0, code);
            control = painted;
            break;
        }
        case Kind::GtkList: {
            auto* gtk = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(300, 120), wxLC_REPORT);
            gtk->InsertColumn(0, wxString::FromUTF8(platform::Cp1251ToUtf8(heading)), wxLIST_FORMAT_LEFT, k.width);
            gtk->InsertItem(0, wxString::FromUTF8(platform::Cp1251ToUtf8(code)));
            control = gtk;
            break;
        }
        case Kind::TreeList: {
            auto* tree = new wxTreeListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(400, 120), wxTL_SINGLE);
            tree->AppendColumn(wxString::FromUTF8(platform::Cp1251ToUtf8(heading)), k.width);
            // GTK gives the last column the rest of the list.
            tree->AppendColumn(wxString::FromUTF8("Клавиша"), 100);
            tree->AppendItem(tree->GetRootItem(), wxString::FromUTF8(platform::Cp1251ToUtf8(code)));
            control = tree;
            break;
        }
        case Kind::PaintedButton: {
            // The control pane's search button: a picture beside its caption.
            auto* button = new CIButton(dialog, 1001, platform::Utf8ToCp1251("Поиск..."), wxDefaultPosition,
                                        wxSize(k.width, 24));
            const std::vector<uint32_t> picture(16 * 16, 0xFF2060A0);
            button->TakeIcon(CreateIconFromArgb(16, 16, picture.data()), 16, 16);
            control = button;
            break;
        }
        case Kind::GtkButton: {
            const wxString caption = wxString::FromUTF8("Cancel");
            auto* button = new wxButton(dialog, wxID_ANY, caption, wxDefaultPosition, wxSize(k.width, 28));
            // Its caption's own width: a narrowed button is as wide as its letters.
            if (k.fails)
                button->SetMinSize(wxSize(button->GetTextExtent(caption).x + 2, 28));
            control = button;
            break;
        }
        case Kind::PictureCombo: {
            const wxString item = wxString::FromUTF8("Использованные цвета");
            auto* combo = new wxBitmapComboBox(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                               nullptr, wxCB_READONLY);
            wxImage swatch(16, 16);
            swatch.SetRGB(wxRect(0, 0, 16, 16), 0x20, 0x60, 0xA0);
            combo->Append(item, wxBitmap(swatch));
            combo->SetSelection(0);
            combo->SetMinSize(wxSize(combo->GetTextExtent(item).x + k.width, -1));
            control = combo;
            break;
        }
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        const bool keepsWidth = k.kind == Kind::PaintedButton || k.kind == Kind::GtkButton || k.kind == Kind::PictureCombo;
        sizer->Add(control, keepsWidth ? 0 : 1, keepsWidth ? wxALL : wxEXPAND | wxALL, 10);
        // Wide enough for its title.
        sizer->SetMinSize(wxSize(240, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        check.Inspect(dialog, k.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.Report();
        }
        EXPECT_EQ(failures.size() != 0, k.fails) << k.name;
        const auto found = check.Findings().find(k.name);
        std::string all;
        if (found != check.Findings().end())
            for (const std::string& finding : found->second)
                all += finding + "\n";
        const char* expected = k.kind == Kind::GtkList || k.kind == Kind::TreeList ? "column 0"
                               : k.kind == Kind::GtkButton    ? "no padding"
                               : k.kind == Kind::PictureCombo ? "cuts its shown item"
                                                              : "drawn cut";
        if (k.fails)
            EXPECT_NE(all.find(expected), std::string::npos)
                << k.name << ":\n"
                << all;
        else
            EXPECT_EQ(all, "") << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A bead sample painted taller than the pane its window cut the clip to fails the check, named as a picture; the
// same sample inside the pane passes.
TEST(Layout, ABeadPicturePastItsPaneFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    const CPattern design = wiring::Loom();
    for (const bool fits : {true, false}) {
        const std::string name = fits ? "sample in its pane" : "sample taller than its pane";
        CLayoutCheck check("bead picture");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Образец бусинки"));
        auto* pane = new wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 40));
        pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
        platform::WindowBacking::Of(pane).SetPainter([pane, &design, fits] {
            CPaintDC dc(pane);
            dc.FillSolidRect(0, 0, 200, 40, RGB(240, 240, 240));
            const CRect room(10, 10, 190, 30);
            dc.IntersectClipRect(&room);
            const CRect sample(20, fits ? 11 : 2, 44, fits ? 29 : 38);
            const CDesignPart& part = design.GetPart(0);
            const CPaletteColor& colour = *part.m_palette.GetColor(0);
            CBeadPaintContext context(&dc, &design, part, design.m_beadEffect, 0, 1, 0);
            context.m_rect = sample;
            DrawBeadEffect(context, sample, colour.GetColorRef(), 1, colour);
        });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        check.Inspect(dialog, name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.Report();
        }
        EXPECT_EQ(failures.size() != 0, !fits) << name;
        std::string all;
        if (const auto found = check.Findings().find(name); found != check.Findings().end())
            for (const std::string& finding : found->second)
                all += finding + "\n";
        if (fits)
            EXPECT_EQ(all, "") << name;
        else
            EXPECT_NE(all.find("bead picture is drawn past its room"), std::string::npos) << name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
}

// Shows `dialog`, tells whether one of the check's findings in it holds `words`, and closes it.
bool CheckFindsIn(wxDialog* dialog, const char* words) {
    dialog->Show();
    PumpEvents();
    const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
    dialog->Destroy();
    PumpEvents();
    return std::any_of(findings.begin(), findings.end(),
                       [words](const std::string& f) { return f.find(words) != std::string::npos; });
}

// A text that runs to the frame of its group box has its last letter under the frame line, a field at the group's
// foot lies on its bottom line, and a control beside a group that reaches into it has the line drawn across it: the
// check fails each, and passes them given room.
TEST(Layout, ATextUnderItsGroupFrameFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool checkBox;
        int room;
        bool fails;
    };
    const Case cases[] = {
        {"label at the frame", false, 0, true},
        {"label with room", false, 6, false},
        {"check box at the frame", true, 0, true},
        {"check box with room", true, 6, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("По горизонтали"));
        const wxString text = wxString::FromUTF8("Выполнить поворот через раз");
        wxWindow* control = k.checkBox ? static_cast<wxWindow*>(new wxCheckBox(group->GetStaticBox(), wxID_ANY, text))
                                       : new wxStaticText(group->GetStaticBox(), wxID_ANY, text);
        group->Add(control, 0, wxRIGHT, k.room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool under = CheckFindsIn(dialog, "under the frame");
        EXPECT_EQ(under, k.fails) << k.name;
    }
    // A field at the foot of its group lies on the frame's bottom line; with room below it, it passes.
    for (const int room : {0, 6}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("Зазоры"));
        group->Add(new wxTextCtrl(group->GetStaticBox(), wxID_ANY, wxString::FromUTF8("1.0")), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM, room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool onLine = CheckFindsIn(dialog, "on the frame line");
        EXPECT_EQ(onLine, room == 0) << "a field " << room << " px above the frame's foot";
    }
    // A field beside the group that reaches into it has the frame line drawn across it; clear of it, it passes.
    for (const int gap : {-12, 6}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBox(dialog, wxID_ANY, wxString::FromUTF8("Запретная зона"), wxPoint(10, 10),
                                      wxSize(200, 60));
        auto* field = new wxTextCtrl(dialog, wxID_ANY, wxString(), wxPoint(group->GetRect().GetRight() + 1 + gap, 30),
                                     wxSize(100, -1));
        dialog->SetClientSize(wxSize(field->GetRect().GetRight() + 20, 90));
        const bool across = CheckFindsIn(dialog, "across the frame");
        EXPECT_EQ(across, gap < 0) << "a field " << gap << " px from the group";
    }
}

// A tabbed book too narrow for its tabs hides some behind GTK's scroll arrows: the check fails it, and passes the
// same book given the room its tabs need.
TEST(Layout, ABookHidingTabsFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool room : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Параметры"));
        auto* book = new wxNotebook(dialog, wxID_ANY);
        for (const char* tab : {"Отображение", "Маркеры звезды", "Глубина эффектов", "Контур", "Фон окна"})
            book->AddPage(new wxPanel(book, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), wxString::FromUTF8(tab));
        book->SetMinSize(wxSize(room ? platform::TabsWidth(book) : 200, 60));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(book, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool hides = CheckFindsIn(dialog, "hides some of its");
        EXPECT_EQ(hides, !room) << (room ? "with room" : "narrowed");
    }
}

// GTK lets a group's last control reach the group's bottom line, which then runs through the control's edge.
TEST(Layout, AControlOnItsGroupBottomLineFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool field;
        int room;
        bool fails;
    };
    const Case cases[] = {
        {"field on the line", true, 0, true},
        {"field with room", true, 4, false},
        {"button on the line", false, 0, true},
        {"button with room", false, 4, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("Свойства документа"));
        const wxString text = wxString::FromUTF8("Создатель");
        wxWindow* control = k.field ? static_cast<wxWindow*>(new wxTextCtrl(group->GetStaticBox(), wxID_ANY, text))
                                    : new wxButton(group->GetStaticBox(), wxID_ANY, text);
        group->Add(control, 0, wxLEFT | wxRIGHT | wxBOTTOM, k.room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        const bool onLine = std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
            return f.find("lies on the frame line") != std::string::npos;
        });
        EXPECT_EQ(onLine, k.fails) << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A window that lacks a group box its template names (the pod's word-chart window, whose help text asks for the
// side, the direction and the row by their groups' names) fails the check; the window with all three passes.
class CGroupsWindow : public CDialog {
public:
    explicit CGroupsWindow(std::vector<const char*> groups) : CDialog(2178), m_groups(std::move(groups)) {}

protected:
    void CreateControls() override {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (const char* group : m_groups) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, GetHostWindow(), wxString::FromUTF8(group));
            box->Add(new wxRadioButton(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8("1")), 0, wxALL, 4);
            sizer->Add(box, 0, wxEXPAND | wxALL, 6);
        }
        GetHostWindow()->SetSizerAndFit(sizer);
    }

private:
    std::vector<const char*> m_groups;
};

TEST(Layout, AWindowWithoutAGroupItsTemplateNamesFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        std::vector<const char*> groups;
        bool fails;
    };
    const Case cases[] = {
        {"all three groups", {" Сторона ", " Направление ", " Строка "}, false},
        {"the row group missing", {" Сторона ", " Направление "}, true},
    };
    for (const Case& k : cases) {
        CLayoutCheck check("groups");
        auto* window = new CGroupsWindow(k.groups);
        ASSERT_TRUE(window->Create(2178, nullptr)) << k.name;
        window->Show();
        check.Inspect(window, k.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.CheckTemplates("Stitchora_RU", {});
        }
        bool missing = false;
        for (int i = 0; i < failures.size(); ++i)
            missing = missing || std::string(failures.GetTestPartResult(i).message()).find("names the group") !=
                                     std::string::npos;
        EXPECT_EQ(missing, k.fails) << k.name;
        window->DestroyWindow();
        PumpEvents();
    }
}

// A push button or radio button whose text was not found shows a blank face: the check fails it, and passes the
// same control with its text.
TEST(Layout, AButtonOrRadioWithoutTextFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool radio;
        const char* text;
        bool fails;
    };
    const Case cases[] = {
        {"blank button", false, "", true},
        {"button with its text", false, "Добавить", false},
        {"blank radio", true, "", true},
        {"radio with its text", true, "Ваши цвета", false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Выбор цвета"));
        const wxString text = wxString::FromUTF8(k.text);
        wxWindow* control = k.radio ? static_cast<wxWindow*>(new wxRadioButton(dialog, wxID_ANY, text))
                                    : new wxButton(dialog, wxID_ANY, text, wxDefaultPosition, wxSize(100, -1));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 0, wxALL, 10);
        sizer->SetMinSize(wxSize(240, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        const bool blank = std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
            return f.find("shows no text") != std::string::npos;
        });
        EXPECT_EQ(blank, k.fails) << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A list alone in a group box whose rows fill only a strip of the frame fails the check; the same list drawing
// across its frame passes, and so does a frame that holds more than the list.
TEST(Layout, AListLeavingMostOfItsFrameEmptyFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    enum class Kind { PaintedOnTheFrame, GtkInTheFrame, PaintedBesideAPicture };
    struct Case {
        const char* name;
        Kind kind;
        int column; // the list's column, or for a GTK list box its own width
        bool fails;
    };
    const Case cases[] = {
        {"painted swatches, column at the left", Kind::PaintedOnTheFrame, 150, true},
        {"painted swatches, column across", Kind::PaintedOnTheFrame, 370, false},
        {"GTK list box at the left", Kind::GtkInTheFrame, 120, true},
        {"GTK list box across", Kind::GtkInTheFrame, 380, false},
        {"painted swatches beside a picture", Kind::PaintedBesideAPicture, 150, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Просмотр палитры"));
        auto* group = new wxStaticBoxSizer(wxHORIZONTAL, dialog, wxString::FromUTF8(" Просмотр "));
        if (k.kind == Kind::GtkInTheFrame) {
            const wxString rows[] = {wxString::FromUTF8("DB0001 Цилиндр"), wxString::FromUTF8("DB0002")};
            auto* list = new wxListBox(group->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(k.column, 120), 2,
                                       rows);
            group->Add(list, 0, wxFIXED_MINSIZE);
            group->AddSpacer(400 - k.column);
        } else {
            // As the palette chooser's panel places it: on the frame, a sibling of the box.
            auto* list = new COwnerDrawList(dialog, 1320, wxDefaultPosition, wxSize(300, 120), true);
            list->InsertColumn(0, platform::Utf8ToCp1251("Цвет"), LVCFMT_LEFT, k.column);
            list->InsertItem(0, CString());
            group->Add(list, 1, wxEXPAND);
            if (k.kind == Kind::PaintedBesideAPicture)
                group->Add(new wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(60, 120)), 0, wxLEFT, 4);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 1, wxEXPAND | wxALL, 10);
        sizer->SetMinSize(wxSize(420, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        std::string all;
        for (const std::string& f : findings)
            all += f + "\n";
        EXPECT_EQ(all.find("inside its frame") != std::string::npos, k.fails) << k.name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
}
} // namespace

namespace {

// The findings the check keeps for the window looked at as `name`, one a line.
std::string FindingsOf(const CLayoutCheck& check, const std::string& name) {
    std::string all;
    if (const auto found = check.Findings().find(name); found != check.Findings().end())
        for (const std::string& finding : found->second)
            all += finding + "\n";
    return all;
}

// A window whose one pane our DC paints with `paint`, looked at by `check` as `name`: its findings.
// `program` names the folder of its screenshots.
std::string PaintedPaneFindings(const std::string& program, const std::string& name,
                                const std::function<void(CDC&)>& paint) {
    CLayoutCheck check(program);
    auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Упаковка"));
    auto* pane = new wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxSize(240, 60));
    pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(pane).SetPainter([pane, paint] {
        CPaintDC dc(pane);
        dc.FillSolidRect(0, 0, 240, 60, RGB(255, 255, 255));
        CFont font;
        CLogFont face("Arial", 16);
        font.CreateFontIndirect(&face);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        paint(dc);
        dc.SelectObject(old);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 0, wxALL, 10);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    check.Inspect(dialog, name);
    const std::string all = FindingsOf(check, name);
    dialog->Destroy();
    PumpEvents();
    return all;
}

} // namespace

// Two texts of one row drawn into each other's room (a code run into the count beside it) fail the check; the same
// texts side by side pass, and so does one text drawn twice in its place.
TEST(Layout, TextsDrawnOverEachOtherFailTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        int countX;
        const char* count;
        bool fails;
    };
    const Case cases[] = {
        {"count over the code", 40, "726", true},
        {"count beside the code", 120, "726", false},
        {"the code drawn twice", 10, "DB2126", false},
    };
    for (const Case& k : cases) {
        const std::string all = PaintedPaneFindings("texts over texts", k.name, [&k](CDC& dc) {
            dc.TextOut(10, 20, CString("DB2126"));
            dc.TextOut(k.countX, 20, CString(k.count));
        });
        EXPECT_EQ(all.find("drawn over each other") != std::string::npos, k.fails) << k.name << ":\n" << all;
    }
}

// A text whose first letters lie left of its cell (right-aligned and wider than the cell), or that a swatch, a
// check box or an icon drawn after it covers, fails the check; the same text with room, the box beside it, or a
// row painted anew over the whole text, passes.
TEST(Layout, ATextLeftOfItsCellOrUnderAPictureFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    const std::vector<uint32_t> picture(16 * 16, 0xFF2060A0);
    struct Case {
        const char* name;
        std::function<void(CDC&)> paint;
        const char* finding; // null when it passes
    };
    const CString kind = platform::Utf8ToCp1251("Специальный Цилиндр");
    const Case cases[] = {
        {"right-aligned, wider than its cell",
         [&](CDC& dc) {
             CRect cell(60, 20, 140, 40);
             dc.DrawText(kind, &cell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
         },
         "starts left of its cell"},
        {"right-aligned, with room",
         [&](CDC& dc) {
             CRect cell(10, 20, 230, 40);
             dc.DrawText(kind, &cell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
         },
         nullptr},
        {"check box drawn over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             dc.FillSolidRect(8, 22, 13, 13, RGB(255, 255, 255));
         },
         "lies under a filled box"},
        {"check box beside the code",
         [&](CDC& dc) {
             dc.TextOut(30, 20, CString("DB0201"));
             dc.FillSolidRect(8, 22, 13, 13, RGB(255, 255, 255));
         },
         nullptr},
        {"row painted anew over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             dc.FillSolidRect(0, 15, 240, 30, RGB(255, 255, 255));
             dc.TextOut(10, 20, CString("DB0202"));
         },
         nullptr},
        {"icon drawn over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             HICON icon = CreateIconFromArgb(16, 16, picture.data());
             dc.DrawState(CPoint(12, 20), CSize(0, 0), icon, DSS_NORMAL);
             DestroyIcon(icon);
         },
         "lies under a picture"},
    };
    for (const Case& k : cases) {
        const std::string all = PaintedPaneFindings("text under a picture", k.name, k.paint);
        if (k.finding != nullptr)
            EXPECT_NE(all.find(k.finding), std::string::npos) << k.name << ":\n" << all;
        else
            EXPECT_EQ(all, "") << k.name;
    }
}

// A control covered by a control of another parent, or crossed by the frame of a group box it is not in, fails the
// check; the same controls apart pass.
TEST(Layout, AControlCoveredByAnotherOrCrossedByAFrameFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool frame; // the cover is a group box's frame, else a field of another panel
        int shift;  // how far the covered field lies from the cover's right edge (negative: under it)
        const char* finding;
    };
    const Case cases[] = {
        {"field under another panel's field", false, -30, "lie on each other"},
        {"field beside another panel's field", false, 10, nullptr},
        {"field crossed by a group's frame", true, -30, "crossed by the frame"},
        {"field beside a group", true, 10, nullptr},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Экспорт картинки"));
        dialog->SetClientSize(420, 120);
        wxRect cover;
        if (k.frame) {
            auto* group = new wxStaticBox(dialog, wxID_ANY, wxString::FromUTF8("Размер"), wxPoint(10, 10),
                                          wxSize(180, 80));
            cover = group->GetRect();
        } else {
            auto* left = new wxPanel(dialog, wxID_ANY, wxPoint(10, 10), wxSize(180, 80));
            auto* field = new wxTextCtrl(left, wxID_ANY, wxString::FromUTF8("100"), wxPoint(0, 20), wxSize(180, -1));
            cover = wxRect(left->GetPosition() + field->GetPosition(), field->GetSize());
        }
        // The covered field in a panel of its own, as a chooser's panel holds its fields.
        auto* right = new wxPanel(dialog, wxID_ANY, wxPoint(cover.GetRight() + 1 + k.shift, 10), wxSize(150, 80));
        new wxTextCtrl(right, wxID_ANY, wxString::FromUTF8("по высоте"), wxPoint(0, 20), wxSize(140, -1));
        CLayoutCheck check("covered control");
        dialog->Show();
        check.Inspect(dialog, k.name);
        const std::string all = FindingsOf(check, k.name);
        if (k.finding != nullptr)
            EXPECT_NE(all.find(k.finding), std::string::npos) << k.name << ":\n" << all;
        else
            EXPECT_EQ(all.find("lie on each other") == std::string::npos &&
                          all.find("crossed by the frame") == std::string::npos,
                      true)
                << k.name << ":\n"
                << all;
        dialog->Destroy();
        PumpEvents();
    }
}

// A check box or radio button whose set state a style has taken out of its pixels (its mark painted in its
// background's colour) fails the check; the same controls as GTK draws them pass, and are left as they were.
TEST(Layout, ACheckMarkThatDoesNotShowFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool hidden : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Установка"));
        auto* box = new wxCheckBox(dialog, wxID_ANY, wxString::FromUTF8("Ярлык на рабочем столе"));
        box->SetValue(true);
        auto* agree = new wxRadioButton(dialog, wxID_ANY, wxString::FromUTF8("Я принимаю"), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
        auto* refuse = new wxRadioButton(dialog, wxID_ANY, wxString::FromUTF8("Я не принимаю"));
        refuse->SetValue(true);
        if (hidden) {
            // The marks drawn white on white.
            GtkCssProvider* css = gtk_css_provider_new();
            gtk_css_provider_load_from_data(
                css, "check, radio { -gtk-icon-source: none; background: white; border-color: white; color: white; }",
                -1, nullptr);
            gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(box->GetHandle()), GTK_STYLE_PROVIDER(css),
                                                      GTK_STYLE_PROVIDER_PRIORITY_USER);
            g_object_unref(css);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* w : {static_cast<wxWindow*>(box), static_cast<wxWindow*>(agree), static_cast<wxWindow*>(refuse)})
            sizer->Add(w, 0, wxALL, 6);
        dialog->SetSizerAndFit(sizer);
        CLayoutCheck check("check marks");
        const std::string name = hidden ? "marks hidden" : "GTK's marks";
        dialog->Show();
        check.Inspect(dialog, name);
        const std::string all = FindingsOf(check, name);
        int count = 0;
        for (size_t at = all.find("looks the same set and cleared"); at != std::string::npos;
             at = all.find("looks the same set and cleared", at + 1))
            ++count;
        EXPECT_EQ(count, hidden ? 3 : 0) << name << ":\n" << all;
        EXPECT_TRUE(box->GetValue()) << "the check box is left set";
        EXPECT_TRUE(refuse->GetValue()) << "the radio set is left set";
        EXPECT_FALSE(agree->GetValue());
        dialog->Destroy();
        PumpEvents();
    }
}

// A picture combo with an item that lacks its picture fails the check; with every picture it passes.
TEST(Layout, APictureComboItemWithoutItsPictureFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool lacking : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Палитра"));
        auto* combo = new wxBitmapComboBox(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1), 0,
                                           nullptr, wxCB_READONLY);
        wxImage swatch(16, 16);
        swatch.SetRGB(wxRect(0, 0, 16, 16), 0x20, 0x60, 0xA0);
        combo->Append(wxString::FromUTF8("Все цвета"), wxBitmap(swatch));
        combo->Append(wxString::FromUTF8("Использованные цвета"), lacking ? wxNullBitmap : wxBitmap(swatch));
        combo->SetSelection(0);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(combo, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        EXPECT_EQ(CheckFindsIn(dialog, "without a picture"), lacking) << (lacking ? "a picture lacking" : "all");
    }
}

// A window whose "..." button moves one of its controls though the window keeps its size and its controls (a row
// jumping up after the first click) fails the check; a button that leaves the window as it was passes.
TEST(Layout, AControlMovingAfterACommandFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool jumps : {false, true}) {
        const std::string name = jumps ? "the row jumps" : "the row stays";
        CLayoutCheck check("moving control");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(jumps ? "Прыжок" : "Покой"));
        auto* button = new wxButton(dialog, wxID_ANY, wxString::FromUTF8("Применить..."), wxPoint(10, 10));
        auto* row = new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8("Название"), wxPoint(10, 80));
        dialog->SetClientSize(300, 140);
        button->Bind(wxEVT_BUTTON, [row, jumps](wxCommandEvent&) {
            if (jumps)
                row->Move(10, 40);
        });
        check.OpenAndInspect([dialog] { dialog->Show(); });
        const std::string all = FindingsOf(check, jumps ? "Прыжок" : "Покой");
        EXPECT_EQ(all.find("moves from") != std::string::npos, jumps) << name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
}
