// Property sheets and wizards through the dialog script: pages made when first shown, Apply, OK and Cancel,
// wizard routing along the visited path, and modeless sheets beside a frame.
#include "platform/CodePage.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/XInput.h"

#include "LoopHelpers.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

using namespace platform;
using namespace platform::uitest;

namespace {

// The caption id is also how the dialog script picks its window: When(IDS_SHEET) waits for the
// sheet built with this id.
constexpr UINT IDS_SHEET = 400;
constexpr UINT IDS_WIZARD = 401;
constexpr UINT IDC_VALUE_LABEL = 1100;
// Every counting page uses this same id, so a scripted Type(IDC_VALUE) goes to whichever page is
// active at that step.
constexpr UINT IDC_VALUE = 1101;

// A page with one number, counting what the sheet calls.
class CCountingPage : public CPropertyPage {
public:
    explicit CCountingPage(UINT templateId) : CPropertyPage(templateId) {}

    int m_value = 0;
    // Nothing resets these counters, so they add up over repeated runs of one sheet: two DoModal
    // calls that each show a page leave m_init at 2.
    int m_init = 0, m_setActive = 0, m_killActive = 0, m_ok = 0, m_apply = 0, m_cancel = 0, m_finish = 0;
    // Wizard answers.
    LRESULT m_next = 0;
    // Stays 0 in these tests, so Back goes where the sheet's own record of visited pages leads.
    LRESULT m_back = 0;
    // The default suits a middle step; CWizard gives its first and last pages other sets.
    DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    bool m_wizardStep = false; // a wizard's page sets the buttons as it comes up

    // The flag keeps tabbed sheets away from the wizard buttons. A wizard's page sets its own each
    // time it comes up, so whatever the page before it had set is replaced.
    BOOL OnSetActive() override {
        ++m_setActive;
        if (m_wizardStep)
            GetSheet()->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    // The attempt is counted before the base class answers, so a refused leave counts too.
    BOOL OnKillActive() override {
        ++m_killActive;
        return CPropertyPage::OnKillActive();
    }
    // Reached from Apply as well as from OK, because the base OnApply leads here: one Apply
    // followed by one OK makes m_ok 2.
    void OnOK() override { ++m_ok; }
    void OnCancel() override { ++m_cancel; }
    BOOL OnApply() override {
        ++m_apply;
        return CPropertyPage::OnApply();
    }
    // The answer steers the wizard: 0 goes to the next page in order, -1 stays, and another number
    // is the template id of the page to jump to.
    LRESULT OnWizardNext() override { return m_next; }
    LRESULT OnWizardBack() override { return m_back; }
    // TRUE lets the wizard close, and DoModal then answers ID_WIZFINISH.
    BOOL OnWizardFinish() override {
        ++m_finish;
        return TRUE;
    }

protected:
    void CreateControls() override {
        CDialogLayout layout(*this);
        layout.Finish(layout.Row(IDC_VALUE_LABEL, layout.Edit(IDC_VALUE, 40)));
    }
    BOOL OnInitDialog() override {
        ++m_init;
        return CPropertyPage::OnInitDialog();
    }
    // The range check must come after DDX_Text, because it judges the number just read. "x"
    // already fails as a number; "500" is read and then fails against 0 to 100.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 0, 100);
    }
};

// Pages held by value, as the programs' sheets hold them.
class CTabbedSheet : public CPropertySheet {
public:
    // The pages are members, so they are already constructed when this body hands their addresses
    // to the sheet. The order of the list gives the page indexes 0, 1 and 2.
    explicit CTabbedSheet(wxWindow* parent = nullptr) : CPropertySheet(IDS_SHEET, parent) {
        for (CCountingPage* page : {&m_one, &m_two, &m_three})
            AddPage(page);
    }
    CCountingPage m_one{510}, m_two{511}, m_three{512};
};

// Four steps that follow m_next and m_back. The first page offers no Back, and only the last
// offers Finish, in place of Next.
class CWizard : public CPropertySheet {
public:
    explicit CWizard(wxWindow* parent = nullptr) : CPropertySheet(IDS_WIZARD, parent) {
        SetWizardMode();
        for (CCountingPage* page : m_step) {
            page->m_wizardStep = true;
            AddPage(page);
        }
        // These two follow the loop only for reading's sake; what matters is that they are set
        // before the pages come up, since OnSetActive reads m_buttons then.
        m_a.m_buttons = PSWIZB_NEXT;
        m_d.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    }
    // The template ids are the jump targets: 522 in m_next leads to m_c at index 2, 523 to m_d at
    // index 3.
    CCountingPage m_a{520}, m_b{521}, m_c{522}, m_d{523};
    // Gives the pages by sheet index. The pointers aim at this object's own members, so a copied
    // wizard would still point at the pages of the first one.
    CCountingPage* m_step[4] = {&m_a, &m_b, &m_c, &m_d};
};

class PropertySheets : public WithTestResources {};

TEST_F(PropertySheets, PagesAreMadeWhenFirstShownAndApplyFollowsSetModified) {
    CDialogScript script;
    CTabbedSheet sheet;
    // Looked up at each call, because the button exists only while the sheet is open. The steps
    // below run inside DoModal, long after this line.
    const auto applyEnabled = [&] { return sheet.GetDlgItem(ID_APPLY_NOW)->IsEnabled(); };
    script.When(IDS_SHEET)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(sheet.GetPageCount(), 3);
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_one);
            EXPECT_EQ(sheet.GetWindowText(), Utf8ToCp1251("Свойства"));
            EXPECT_TRUE(sheet.m_one.IsCreated());
            EXPECT_FALSE(sheet.m_two.IsCreated());
            EXPECT_FALSE(applyEnabled());
        })
        .Type(IDC_VALUE, "11")
        .Then([&](IModalWindow&) {
            // Leaving page 0 reads the typed "11" into m_one before page 1 is made and
            // initialised.
            EXPECT_TRUE(sheet.SetActivePage(1));
            EXPECT_EQ(sheet.m_one.m_value, 11) << "the page left exchanged its data";
            EXPECT_EQ(sheet.m_two.m_init, 1);
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_two);
            // Typing "11" on the first page has not enabled Apply; a page has to call SetModified
            // for that.
            EXPECT_FALSE(applyEnabled());
            sheet.m_two.SetModified(TRUE);
            EXPECT_TRUE(applyEnabled());
        })
        .Type(IDC_VALUE, "22")
        .Press(ID_APPLY_NOW)
        .Then([&](IModalWindow& window) {
            EXPECT_TRUE(window.IsModalRunning()) << "Apply keeps the sheet open";
            EXPECT_EQ(sheet.m_two.m_value, 22);
            // Apply reaches each page made so far, not just the active one, so m_one counts it
            // while m_two is in front.
            EXPECT_EQ(sheet.m_one.m_apply, 1);
            EXPECT_EQ(sheet.m_two.m_apply, 1);
            EXPECT_EQ(sheet.m_three.m_apply, 0);
            EXPECT_FALSE(applyEnabled()) << "nothing is modified after Apply";
            // Returns to the first page so that the "33" typed next replaces its 11.
            sheet.SetActivePage(0);
        })
        .Type(IDC_VALUE, "33")
        .Press(IDOK);
    // The script was only queued until now; its steps run while this call is in its modal loop.
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_one.m_value, 33) << "OK exchanges the active page";
    // One call came from Apply and one from OK, and both went to the two pages made.
    EXPECT_EQ(sheet.m_one.m_ok, 2);
    EXPECT_EQ(sheet.m_two.m_ok, 2);
    EXPECT_EQ(sheet.m_two.m_init, 1) << "OnInitDialog runs once";
    EXPECT_EQ(sheet.m_three.m_init, 0) << "a page never shown is never made";
    // No counter goes below zero, so a sum of 0 means each of them is 0.
    EXPECT_EQ(sheet.m_three.m_ok + sheet.m_three.m_apply + sheet.m_three.m_killActive, 0);
    EXPECT_EQ(sheet.m_three.m_value, 0);
}

// A page much larger than the first: the sheet has its room from the start, yet the page is only initialised
// when shown.
class CTallPage : public CCountingPage {
public:
    CTallPage() : CCountingPage(512) {}

protected:
    // Replaces the one-line field with a tall one under the same id, so the inherited data
    // exchange still finds its control.
    void CreateControls() override {
        CDialogLayout layout(*this);
        wxTextCtrl* edit = layout.Edit(IDC_VALUE, 200, wxTE_MULTILINE);
        edit->SetMinSize(wxSize(layout.DluX(200), layout.DluY(150)));
        layout.Finish(layout.Row(IDC_VALUE_LABEL, edit));
    }
};

// The small page comes first, so the sheet opens without showing the tall one and its opening size
// can be compared with the later ones.
class CUnevenSheet : public CPropertySheet {
public:
    CUnevenSheet() : CPropertySheet(IDS_SHEET) {
        AddPage(&m_small);
        AddPage(&m_tall);
    }
    CCountingPage m_small{510};
    CTallPage m_tall;
};

TEST_F(PropertySheets, TheSheetKeepsTheLargestPagesSizeWhilePaging) {
    CDialogScript script;
    CUnevenSheet sheet;
    wxSize first;
    script.When(IDS_SHEET)
        .Then([&](IModalWindow&) {
            // Taken while only the small page has been shown; paging there and back must not
            // change it.
            first = sheet.GetSize();
            EXPECT_FALSE(sheet.m_tall.IsCreated());
            EXPECT_EQ(sheet.m_tall.m_init, 0) << "the page not shown is not initialised";
            EXPECT_TRUE(sheet.SetActivePage(1));
            EXPECT_EQ(sheet.m_tall.m_init, 1);
            EXPECT_EQ(sheet.GetSize(), first) << "the sheet had the tall page's room already";
            EXPECT_TRUE(sheet.SetActivePage(0));
            EXPECT_EQ(sheet.GetSize(), first);
        })
        .Press(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_GT(first.y, 150) << "the sheet is as tall as the tall page";
}

// A page that needs more room once it has its data than its controls asked for when measured.
class CGrowingPage : public CCountingPage {
public:
    CGrowingPage() : CCountingPage(512) {}

protected:
    // The larger minimum is set here and not in CreateControls, so it is unknown until the page is
    // first shown and the sheet has to grow while open.
    BOOL OnInitDialog() override {
        GetHostWindow()->SetMinSize(wxSize(300, 400));
        return CCountingPage::OnInitDialog();
    }
};

class CGrowingSheet : public CPropertySheet {
public:
    CGrowingSheet() : CPropertySheet(IDS_SHEET) {
        AddPage(&m_small);
        AddPage(&m_growing);
    }
    CCountingPage m_small{510};
    CGrowingPage m_growing;
};

// A sheet the user placed low on the screen grows for a page and stays on the screen whole.
TEST_F(PropertySheets, ASheetThatGrowsForAPageStaysOnTheScreen) {
    CDialogScript script;
    CGrowingSheet sheet;
    wxRect area, before, after;
    script.When(IDS_SHEET)
        .Then([&](IModalWindow&) {
            area = wxDisplay(0u).GetClientArea();
            // GetBottom() is the last row inside the area, hence the + 1. With an area covering
            // rows 0 to 999 and a sheet 300 high, y becomes 700 and the sheet fills rows 700 to
            // 999, leaving no room to grow downwards.
            sheet.Move(area.x + 10, area.GetBottom() + 1 - sheet.GetSize().y);
            // The window manager carries out a move later, so the sheet's rectangle is read only
            // after it has arrived, give or take a pixel.
            PumpUntil([&] { return sheet.GetRect().GetBottom() >= area.GetBottom() - 1; });
            before = sheet.GetRect();
            EXPECT_TRUE(sheet.SetActivePage(1));
            // Growing and moving back also take effect later. The result of the wait is not used;
            // the rectangle read after it is judged once the sheet has closed.
            PumpUntil([&] { return area.Contains(sheet.GetRect()); });
            after = sheet.GetRect();
        })
        .Press(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Without this, a sheet that never grew would pass the check below.
    EXPECT_GT(after.height, before.height) << "the page needed more room";
    EXPECT_TRUE(area.Contains(after)) << "sheet at " << after.x << "," << after.y << " " << after.width << "x"
                                      << after.height << " on a work area ending at " << area.GetBottom();
}

TEST_F(PropertySheets, ARefusedPageKeepsTheSheetOpenAndCancelWritesNothing) {
    CDialogScript script;
    CTabbedSheet sheet;
    sheet.m_two.m_value = 5;
    // Chosen before the sheet is open, this only settles which page comes up first, so page 0 is
    // never made.
    sheet.SetActivePage(1);
    script.When(IDS_SHEET)
        .Type(IDC_VALUE, "500")
        .Press(IDOK)
        .ExpectMessage(DdxMessage(AFX_IDP_PARSE_INT_RANGE, "0", "100"))
        .Then([&](IModalWindow& window) {
            EXPECT_TRUE(window.IsModalRunning());
            EXPECT_FALSE(sheet.SetActivePage(0)) << "the page with a refused value cannot be left";
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_two);
        })
        .Key(WXK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The refused 500 never reaches the member, which keeps the 5 set before the run.
    EXPECT_EQ(sheet.m_two.m_value, 5);
    EXPECT_EQ(sheet.m_two.m_cancel, 1);
    EXPECT_EQ(sheet.m_one.m_cancel, 0) << "a page never made is not told";
    // The check fails before any page is told of OK.
    EXPECT_EQ(sheet.m_two.m_ok, 0);
}

// The pages visited are 0, 2, 3, back to 2, back to 0, then 1, 3, back to 1, and 3 again, where
// Finish ends the run. Answers are changed between presses, since each one is read when its button
// is pressed.
TEST_F(PropertySheets, TheWizardWalksWhereThePagesSay) {
    // Clicks on the wizard's buttons move the keyboard focus, as made-up events do not.
    CDialogScript script;
    CWizard wizard;
    const auto shown = [&](UINT id) { return wizard.GetDlgItem(id)->IsShown(); };
    const auto enabled = [&](UINT id) { return wizard.GetDlgItem(id)->IsEnabled(); };
    const auto active = [&] { return wizard.GetActiveIndex(); };
    script.When(IDS_WIZARD)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 0);
            EXPECT_FALSE(enabled(ID_WIZBACK));
            EXPECT_TRUE(shown(ID_WIZNEXT) && enabled(ID_WIZNEXT));
            EXPECT_FALSE(shown(ID_WIZFINISH)) << "no Finish where the page does not allow it";
            wizard.m_step[0]->m_next = -1;
        })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 0) << "-1 stays";
            // 522 is the template id of m_c, so this Next skips index 1.
            wizard.m_step[0]->m_next = 522;
        })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 2) << "a template id jumps";
            EXPECT_FALSE(wizard.m_step[1]->IsCreated());
            EXPECT_TRUE(enabled(ID_WIZBACK));
        })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 3) << "0 is the next page in order";
            EXPECT_FALSE(shown(ID_WIZNEXT));
            EXPECT_TRUE(shown(ID_WIZFINISH) && enabled(ID_WIZFINISH));
        })
        .Press(ID_WIZBACK)
        .Then([&](IModalWindow&) { EXPECT_EQ(active(), 2); })
        .Press(ID_WIZBACK)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 0) << "Back follows the path walked, not the page order";
            EXPECT_FALSE(wizard.m_step[1]->IsCreated());
            // The 522 from before would otherwise send Next past page 1 again.
            wizard.m_step[0]->m_next = 0;
        })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 1);
            // Jumps from index 1 to m_d at index 3. The answer is left in place, so the later Next
            // from page 1 goes the same way.
            wizard.m_step[1]->m_next = 523;
        })
        .Press(ID_WIZNEXT)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(active(), 3);
            // A disabled Finish is still shown, unlike on the earlier pages, where the button is
            // hidden.
            wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
            EXPECT_TRUE(shown(ID_WIZFINISH));
            EXPECT_FALSE(enabled(ID_WIZFINISH)) << "a disabled Finish";
            wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        })
        .Press(ID_WIZBACK)
        .Then([&](IModalWindow&) { EXPECT_EQ(active(), 1); })
        .Press(ID_WIZNEXT)
        .Key(WXK_RETURN); // Enter is Finish where Finish stands
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(wizard.m_step[3]->m_finish, 1);
    // Page 0 came up twice in this run but was initialised once.
    EXPECT_EQ(wizard.m_step[0]->m_init, 1);
}

TEST_F(PropertySheets, ASecondRunStartsAfresh) {
    CDialogScript script;
    CTabbedSheet sheet;
    // Two entries wait for the same caption; each DoModal uses up one, in the order they were
    // written.
    script.When(IDS_SHEET).Then([&](IModalWindow&) { sheet.SetActivePage(2); }).Press(IDOK);
    script.When(IDS_SHEET)
        .Then([&](IModalWindow&) {
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_one);
            EXPECT_FALSE(sheet.m_three.IsCreated());
        })
        .Type(IDC_VALUE, "9")
        .Press(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Each run makes its pages anew, while the page objects and their counters live on in the
    // sheet. The third page was shown in the first run only, so its count stays 1.
    EXPECT_EQ(sheet.m_one.m_init, 2);
    EXPECT_EQ(sheet.m_one.m_value, 9);
    EXPECT_EQ(sheet.m_three.m_init, 1);
}

// A sheet that routes its own buttons (as the programs' wizards do) leaves Back a path to walk.
TEST_F(PropertySheets, PagesChosenByTheSheetAreOnThePath) {
    CDialogScript script;
    CWizard wizard;
    script.When(IDS_WIZARD)
        .Then([&](IModalWindow&) {
            // With the opening page the path is now 0, 3, 1, so Back gives 3 and then 0.
            EXPECT_TRUE(wizard.SetActivePage(3));
            EXPECT_TRUE(wizard.SetActivePage(1));
        })
        .Press(ID_WIZBACK)
        .Then([&](IModalWindow&) { EXPECT_EQ(wizard.GetActiveIndex(), 3); })
        .Press(ID_WIZBACK)
        .Then([&](IModalWindow&) { EXPECT_EQ(wizard.GetActiveIndex(), 0); })
        .Press(IDCANCEL);
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

TEST_F(PropertySheets, CancellingTheWizardAnswersIdCancel) {
    for (const bool escape : {false, true}) {
        CDialogScript script;
        CWizard wizard;
        // Next first, so that two pages exist: cancelling must tell both of them, and not the two
        // never made.
        script.When(IDS_WIZARD).Press(ID_WIZNEXT);
        if (escape)
            script.Key(WXK_ESCAPE);
        else
            script.Press(IDCANCEL);
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        EXPECT_EQ(wizard.m_step[0]->m_cancel, 1);
        EXPECT_EQ(wizard.m_step[1]->m_cancel, 1);
        EXPECT_EQ(wizard.m_step[2]->m_cancel, 0);
        EXPECT_EQ(wizard.m_step[3]->m_finish, 0);
    }
}

// A frame taking posted commands while a modeless sheet is open.
class CCommandFrame : public wxFrame {
public:
    CCommandFrame() : wxFrame(nullptr, wxID_ANY, wxASCII_STR("frame")) {
        // Bound without an id, so it records every menu command that reaches the frame.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_commands.push_back(event.GetId()); });
    }
    std::vector<int> m_commands;
};

// Runs once with tabs and once as a wizard on the same frame. The sheets come from new and are not
// deleted here, because a modeless sheet deletes itself after closing.
TEST_F(PropertySheets, ModelessSheetsStayOpenBesideTheFrameAndCloseCleanly) {
    auto* frame = new CCommandFrame();
    frame->Show();
    for (const bool wizardMode : {false, true}) {
        bool closed = false;
        CPropertySheet* sheet = nullptr;
        CWizard* wizard = nullptr;
        if (wizardMode)
            sheet = wizard = new CWizard(frame);
        else
            sheet = new CTabbedSheet(frame);
        int notices = 0;
        // The notice refers to locals of this loop pass, so the sheet has to be gone before the
        // pass ends; the wait for the weak reference below sees to that.
        sheet->SetClosedNotice([&] {
            ++notices;
            closed = true;
        });
        ASSERT_TRUE(sheet->Create(frame));
        wxWeakRef<wxWindow> alive(sheet);
        // The frame keeps its commands from the first pass, so the second one starts at 2 and
        // waits for 4.
        const size_t before = frame->m_commands.size();
        PostMessage(frame, WM_COMMAND, 1000);
        PostMessage(frame, WM_COMMAND, 1001);
        EXPECT_TRUE(RunLoopUntil([&] { return frame->m_commands.size() == before + 2; }));
        EXPECT_TRUE(alive && sheet->IsShown()) << "the sheet stays open while the frame works";
        if (wizardMode) {
            ClickButton(sheet->GetDlgItem(ID_WIZNEXT));
            EXPECT_EQ(sheet->GetActiveIndex(), 1);
            // Finish stands on the last page only, so page 1 is told to jump there.
            wizard->m_step[1]->m_next = 523;
            ClickButton(sheet->GetDlgItem(ID_WIZNEXT));
            ClickButton(sheet->GetDlgItem(ID_WIZFINISH));
        } else {
            sheet->SetActivePage(2);
            ClickButton(sheet->GetDlgItem(IDOK));
        }
        // The notice has come by the time the click returns, while the deletion follows later from
        // the event loop.
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(RunLoopUntil([&] { return !alive; })) << "the sheet deletes itself";
        EXPECT_TRUE(closed);
        // Checked again because the deletion must not give a second notice.
        EXPECT_EQ(notices, 1);
    }
    frame->Destroy();
    FlushDeletions();
}

TEST_F(PropertySheets, ATabChosenByTheUserAsksThePageLeft) {
    // Catches the message box for the refused value, which no dialog script is there to answer.
    uitest::CBoxesOnScreen boxes;
    auto* sheet = new CTabbedSheet();
    ASSERT_TRUE(sheet->Create());
    wxBookCtrlBase* const tabs = sheet->GetBookCtrl();
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(2); // as a click on the tab does it, with its events
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_three);
    EXPECT_EQ(sheet->m_three.m_init, 1);
    EXPECT_EQ(sheet->m_one.m_killActive, 1);
    // "x" is not a number, so the page cannot be left.
    sheet->m_three.SetDlgItemText(IDC_VALUE, "x");
    tabs->SetSelection(0);
    // The book control puts its old tab back later, from the event loop, so the test has to wait
    // for it.
    EXPECT_TRUE(RunLoopUntil([&] { return tabs->GetSelection() == 2; })) << "the tab comes back";
    EXPECT_EQ(sheet->GetActivePage(), &sheet->m_three) << "a refused value keeps its page";
    // Exactly one box: moving the tab back must not check the page a second time.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(sheet->m_two.IsCreated());
    sheet->DestroyWindow();
    FlushDeletions();
}

// The sheet is a child of the frame and is destroyed with it. The closed notice belongs to a sheet
// that closes by itself, so it stays silent here, and the raw pointer must not be used after the
// flush.
TEST_F(PropertySheets, AFrameGoingFirstTakesItsModelessSheet) {
    auto* frame = new CCommandFrame();
    auto* sheet = new CTabbedSheet(frame);
    int notices = 0;
    sheet->SetClosedNotice([&] { ++notices; });
    ASSERT_TRUE(sheet->Create(frame));
    sheet->SetActivePage(1);
    wxWeakRef<wxWindow> alive(sheet);
    frame->Destroy();
    FlushDeletions();
    EXPECT_FALSE(alive);
    EXPECT_EQ(notices, 0);
}

} // namespace
