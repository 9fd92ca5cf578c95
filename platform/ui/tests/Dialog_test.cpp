// Dialogs through the dialog script: controls by their dialog control ids, data exchange with validation, modal
// results, keys, timers and modeless windows with their owners.
#include "platform/CodePage.h"
#include "platform/DataExchangeRules.h"
#include "platform/Resources.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include "LoopHelpers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

using namespace platform;
using namespace platform::uitest;

namespace {

constexpr UINT IDD_TEST = 500;
constexpr UINT IDC_NAME_LABEL = 1001;
constexpr UINT IDC_NAME = 1002;
constexpr UINT IDC_BOLD = 1003;
constexpr UINT IDC_SHAPE = 1010;
constexpr UINT IDC_ROUND = 1011;
constexpr UINT IDC_SQUARE = 1012;
constexpr UINT IDC_OVAL = 1013;
constexpr UINT IDC_COLOR_LABEL = 1020;
constexpr UINT IDC_COLOR = 1021;
constexpr UINT IDC_COUNT_LABEL = 1030;
constexpr UINT IDC_COUNT = 1031;
constexpr UINT IDC_SEVEN = 1040;
constexpr UINT IDC_ASK = 1050;
constexpr UINT IDC_BIG = 40000; // above what wx takes as a window id

// The literals in this source are UTF-8, while the dialogs hand back cp1251 text. A Russian
// literal compared or typed without this conversion would not match what a control returns.
CString U(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

// The dialog most tests here run, modal on the stack or modeless on the heap. Its members outlive
// a run: the exchange shows them in the controls and writes them back on OK. The vectors record
// what happened while it ran, so that a test can check them after DoModal has returned.
class CTestDialog : public CDialog {
public:
    // The flag behind deleted is written by the destructor, so it has to outlive the dialog. Tests
    // of modeless windows use it to see the deletion without touching the freed object.
    explicit CTestDialog(wxWindow* parent = nullptr, bool* deleted = nullptr)
        : CDialog(IDD_TEST, parent), m_deleted(deleted) {}
    ~CTestDialog() override {
        if (m_deleted != nullptr)
            *m_deleted = true;
    }

    // The starting values of the name, the check and the count differ from what the scripts enter,
    // so a member that still holds its start value proves that nothing was written.
    CString m_name = "old";
    int m_bold = 0;
    int m_count = 5;
    // Counts openings, not objects: two DoModal calls on one dialog make it 2.
    int m_initCount = 0;
    std::vector<UINT> m_timerCalls;
    std::vector<int> m_answers; // of the question IDC_ASK asks
    std::vector<int> m_nested;  // results of the dialogs a Yes opened

    using CDialog::OnTimer;

protected:
    // The order of the calls is a rule here: it sets the order of the dialog's children and with
    // it the Tab order, which a test checks. The group's radio buttons have to be made between
    // BeginGroup and EndGroup.
    void CreateControls() override {
        CDialogLayout layout(*this);
        wxSizer* const name = layout.Row(IDC_NAME_LABEL, layout.Edit(IDC_NAME, 120));
        wxCheckBox* const bold = layout.Check(IDC_BOLD);
        wxStaticBoxSizer* const shape = layout.BeginGroup(IDC_SHAPE);
        shape->Add(layout.RadioGroup({IDC_ROUND, IDC_SQUARE, IDC_OVAL}));
        layout.EndGroup();
        wxSizer* const color = layout.Row(IDC_COLOR_LABEL, layout.DropList(IDC_COLOR, 80));
        wxSizer* const count = layout.Row(IDC_COUNT_LABEL, layout.Edit(IDC_COUNT, 40));
        wxCheckBox* const big = layout.Check(IDC_BIG);
        wxSizer* const buttons = layout.ButtonRow({IDOK, IDCANCEL, IDC_SEVEN, IDC_ASK});
        layout.Finish(layout.Line({name, bold, shape, color, count, big, buttons}, wxVERTICAL));
    }
    // Runs at every opening, and the controls are new each time, so the list has to be filled here
    // and not in the constructor. The test of a second run expects 3 items again, neither 0 nor 6.
    BOOL OnInitDialog() override {
        ++m_initCount;
        for (const char* c : {"Красный", "Зелёный", "Синий"})
            AddListItem(IDC_COLOR, U(c));
        return CDialog::OnInitDialog();
    }
    // One function serves both directions, filling the controls and reading them. Each DDV check
    // stands right after the DDX of its own value, because a refusal sends the focus to the
    // control exchanged last. The count comes after the name and the check, yet its refusal must
    // leave those two members alone as well.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        // The limit also reaches the edit itself: typing 33 characters leaves 32, so no message
        // comes up on OK.
        DDV_MaxChars(pDX, m_name, 32);
        DDX_Check(pDX, IDC_BOLD, m_bold);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
    }
    // TRUE marks a command as handled. Other ids have to go on to the base class, or OK and Cancel
    // would no longer close the dialog.
    BOOL OnCommand(UINT id, UINT code) override {
        if (id == IDC_SEVEN && code == BN_CLICKED) {
            // Ends the run with a result of its own and without an exchange: a typed count is
            // dropped and m_count stays as it was.
            EndDialog(7);
            return TRUE;
        }
        if (id == IDC_ASK && code == BN_CLICKED) {
            // The answer is stored before it is looked at, so No and Cancel are recorded too,
            // though they open nothing.
            m_answers.push_back(MessageBox(this, U("Открыть ещё один?"), "", MB_YESNOCANCEL | MB_ICONQUESTION));
            if (m_answers.back() == IDYES) {
                // The nested dialog has members of its own. Its DoModal returns before this
                // handler does, and its result goes to the outer dialog's m_nested.
                CTestDialog nested(this);
                m_nested.push_back(nested.DoModal());
            }
            return TRUE;
        }
        return CDialog::OnCommand(id, code);
    }
    void OnTimer(UINT id) override { m_timerCalls.push_back(id); }

private:
    bool* m_deleted;
};

class Dialogs : public WithTestResources {};

// The steps are queued first and run inside DoModal, so typed is filled only by the time DoModal
// returns.
TEST_F(Dialogs, OkWritesEveryMemberAndTheEditKeepsItsLimit) {
    CDialogScript script;
    CString typed;
    // One character more than the 32 that DDV_MaxChars allows.
    const CString longName(33, 'a');
    script.When(IDD_TEST)
        .Type(IDC_NAME, longName)
        .Read(IDC_NAME, typed)
        .Tick(IDC_BOLD)
        .Type(IDC_COUNT, "42")
        .Press(IDOK);
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(typed, CString(32, 'a')) << "33 typed characters keep 32";
    EXPECT_EQ(dialog.m_name, CString(32, 'a'));
    EXPECT_EQ(dialog.m_bold, 1);
    EXPECT_EQ(dialog.m_count, 42);
    EXPECT_EQ(dialog.m_initCount, 1);
    // No box means the long name was cut while typing and not refused on OK.
    EXPECT_TRUE(script.Recorder().Boxes().empty());
}

// Four texts the count must refuse. 101 and 0 lie one past either end of 1 to 100 and get the
// range message; "abc" and the empty text are no numbers, so they fail before the range is looked
// at.
TEST_F(Dialogs, RefusedNumbersKeepTheDialogOpenAndWriteNothing) {
    struct Case {
        const char* text;
        CString message;
    } cases[] = {
        {"abc", DdxMessage(AFX_IDP_PARSE_INT)},
        {"101", DdxMessage(AFX_IDP_PARSE_INT_RANGE, "1", "100")},
        {"0", DdxMessage(AFX_IDP_PARSE_INT_RANGE, "1", "100")},
        {"", DdxMessage(AFX_IDP_PARSE_INT)},
    };
    // The expected texts come from DdxMessage, the same source the dialog may draw on. One full
    // sentence spelled out here keeps a wrong or empty text from matching itself.
    ASSERT_EQ(cases[1].message, "Please enter an integer between 1 and 100.");
    for (const auto& c : cases) {
        // A new script and a new dialog for each case, so that exactly one box is counted and the
        // members start from their defaults.
        CDialogScript script;
        CTestDialog dialog;
        // The name and the check get valid new values before the bad count. Had the exchange
        // written them as it went, the name would read "new" after the refusal. The closing Cancel
        // is needed because the refused OK leaves the modal loop running.
        script.When(IDD_TEST)
            .Type(IDC_NAME, "new")
            .Tick(IDC_BOLD)
            .Type(IDC_COUNT, c.text)
            .Press(IDOK)
            .ExpectMessage(c.message)
            .Then([&](IModalWindow& window) {
                EXPECT_TRUE(window.IsModalRunning()) << c.text;
                EXPECT_EQ(wxWindow::FindFocus(), dialog.GetDlgItem(IDC_COUNT)) << c.text;
                EXPECT_EQ(dialog.m_name, "old") << "nothing is written before every value passed";
                EXPECT_EQ(dialog.m_bold, 0);
            })
            .Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.text;
        EXPECT_EQ(dialog.m_name, "old");
        EXPECT_EQ(dialog.m_bold, 0);
        EXPECT_EQ(dialog.m_count, 5);
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u) << c.text;
        // The flags hold the buttons as well as the icon, so the icon bits are masked out before
        // comparing.
        EXPECT_EQ(script.Recorder().Boxes()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

// Every way out of the dialog with its result and whether the count is written. Enter has to
// behave as OK and Esc as Cancel. With 77 typed, m_count ends as 77 after OK or Enter and stays 5
// after the other three.
TEST_F(Dialogs, ButtonsAndKeysGiveTheirResults) {
    struct Case {
        const char* what;
        std::function<void(CDialogScript&)> act;
        int result;
        bool written;
    } cases[] = {
        {"OK", [](CDialogScript& s) { s.Press(IDOK); }, IDOK, true},
        {"Cancel", [](CDialogScript& s) { s.Press(IDCANCEL); }, IDCANCEL, false},
        {"EndDialog(7)", [](CDialogScript& s) { s.Press(IDC_SEVEN); }, 7, false},
        {"Enter", [](CDialogScript& s) { s.Key(WXK_RETURN); }, IDOK, true},
        {"Esc", [](CDialogScript& s) { s.Key(WXK_ESCAPE); }, IDCANCEL, false},
    };
    for (const auto& c : cases) {
        CDialogScript script;
        script.When(IDD_TEST).Type(IDC_COUNT, "77").Tick(IDC_SQUARE);
        // Adds the closing step to the list begun by the When above, so it has to run after that
        // line and before DoModal.
        c.act(script);
        CTestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        EXPECT_EQ(dialog.m_count, c.written ? 77 : 5) << c.what;
    }
}

// The first question gets No. The second gets Yes and opens the nested dialog, which takes the
// second When, types 99 and ends with 7. Back in the outer dialog the third question gets Cancel,
// then 12 is typed and OK pressed. The outer count is therefore 12, and 99 reaches neither object.
TEST_F(Dialogs, ScriptedAnswersAndADialogOpenedFromADialog) {
    CDialogScript script;
    // Answers are used up in the order the questions come, here all three by the outer dialog,
    // since the nested one asks nothing.
    script.Answers({IDNO, IDYES, IDCANCEL});
    script.When(IDD_TEST)
        .Press(IDC_ASK)
        .ExpectMessage(U("Открыть ещё один?"))
        .Press(IDC_ASK) // Yes: the nested dialog runs now, with the steps below
        .Press(IDC_ASK)
        .Type(IDC_COUNT, "12")
        .Press(IDOK);
    script.When(IDD_TEST).Type(IDC_COUNT, "99").Press(IDC_SEVEN);
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_answers, (std::vector<int>{IDNO, IDYES, IDCANCEL}));
    EXPECT_EQ(dialog.m_nested, (std::vector<int>{7}));
    EXPECT_EQ(dialog.m_count, 12);
    // Nothing scripted is left over, so the nested dialog really took its own list of steps.
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(Dialogs, EachRunStartsFromFreshControls) {
    // Where the buttons stand on the screen, from the window's corner: the second run shows them where the first did.
    const auto buttonPlaces = [](IModalWindow& window) {
        // A cast to a reference throws on a wrong type, so a foreign window fails the test at once
        // instead of giving a null pointer.
        auto& dialog = dynamic_cast<CTestDialog&>(*window.GetModalWindow());
        std::vector<CPoint> places;
        for (const UINT id : {UINT(IDOK), UINT(IDCANCEL), IDC_SEVEN}) {
            // Places are read only after the button can be reached, as a window that has just
            // opened may not be laid out yet.
            EXPECT_TRUE(AwaitReachable(dialog.GetDlgItem(id))) << id;
            const CPoint at = ScreenPoint(dialog.GetDlgItem(id)), corner = ScreenPoint(&dialog, CPoint(0, 0));
            // Taken relative to the dialog's corner, so the two runs compare equal even if the
            // window opens elsewhere on the screen.
            places.emplace_back(at.x - corner.x, at.y - corner.y);
        }
        return places;
    };
    // Filled in the first run and compared in the second, so it lives outside both steps.
    std::vector<CPoint> first;
    CDialogScript script;
    script.When(IDD_TEST)
        .Then([&](IModalWindow& window) { first = buttonPlaces(window); })
        .Type(IDC_COUNT, "8")
        .Press(IDOK);
    script.When(IDD_TEST)
        .Then([&](IModalWindow& window) {
            auto& dialog = dynamic_cast<CTestDialog&>(*window.GetModalWindow());
            // The first run's OK stored 8 in m_count, and the second opening fills its new edit
            // from there.
            EXPECT_EQ(dialog.GetDlgItemText(IDC_COUNT), "8") << "the members show again";
            EXPECT_EQ(dialog.GetListCount(IDC_COLOR), 3);
            EXPECT_EQ(buttonPlaces(window), first) << "the controls are laid out again";
        })
        .Press(IDCANCEL);
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_initCount, 2);
    EXPECT_EQ(dialog.m_count, 8);
}

// A script is present but has no When for this dialog. DoModal must come back with IDCANCEL by
// itself; that inner check has to pass, because EXPECT_NONFATAL_FAILURE accepts exactly one
// failure.
void RunUnexpectedDialog() {
    CDialogScript script;
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Here no script object exists at all, which gives a different failure text than a script without
// a matching entry.
void RunWithoutScript() {
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, AnUnexpectedDialogFailsInsteadOfWaiting) {
    EXPECT_NONFATAL_FAILURE(RunUnexpectedDialog(), "did not expect");
    EXPECT_NONFATAL_FAILURE(RunWithoutScript(), "without a dialog script");
}

TEST_F(Dialogs, ControlsFoundByControlIdCarryTheDialogTablesTexts) {
    // A modeless dialog lives on the heap. DestroyWindow starts its end and FlushDeletions
    // completes it, so the pointer must not be used after the flush at the end of the test.
    auto* dialog = new CTestDialog();
    ASSERT_TRUE(dialog->Create(IDD_TEST));
    EXPECT_EQ(dialog->GetWindowText(), U("Тестовый диалог"));
    EXPECT_EQ(dialog->GetDlgItem(9999), nullptr);
    wxWindow* const big = dialog->GetDlgItem(IDC_BIG);
    ASSERT_NE(big, nullptr);
    // 40000 is too large for a wx id, so the window carries another one. GetDlgItem and
    // GetDlgCtrlID translate between the two, and code must not compare GetId with a dialog
    // control id.
    EXPECT_LT(big->GetId(), 32767);
    EXPECT_EQ(dialog->GetDlgCtrlID(big), IDC_BIG);
    EXPECT_EQ(platform::FromWx(big->GetLabel()), U("Большой номер"));
    EXPECT_EQ(platform::FromWx(dialog->GetDlgItem(IDC_SHAPE)->GetLabel()), U("Форма"));
    EXPECT_EQ(platform::FromWx(dialog->GetDlgItem(IDOK)->GetLabel()), U("ОК"));
    // Sizes are in dialog units of the dialog's font.
    EXPECT_EQ(dialog->GetDlgItem(IDC_NAME)->GetMinSize().x, dialog->ConvertDialogToPixels(wxSize(120, 0)).x);
    // A button is never smaller than GTK draws its text.
    wxWindow* const ok = dialog->GetDlgItem(IDOK);
    EXPECT_GE(ok->GetMinSize().y, dialog->ConvertDialogToPixels(wxSize(0, 14)).y);
    EXPECT_GE(ok->GetMinSize().y, ok->GetBestSize().y);
    EXPECT_GE(ok->GetMinSize().x, ok->GetBestSize().x);

    // Texts, checks, radio groups and lists by id.
    dialog->SetDlgItemText(IDC_NAME, U("Имя"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_NAME), U("Имя"));
    // An unknown id gives an empty text here, just as GetDlgItem gives null above.
    EXPECT_EQ(dialog->GetDlgItemText(9999), "");
    dialog->CheckDlgButton(IDC_BIG, BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_BIG), BST_CHECKED);
    // The arguments are the first and last id of the group, then the one to check. The range
    // relies on the three ids being consecutive: 1011 to 1013.
    dialog->CheckRadioButton(IDC_ROUND, IDC_OVAL, IDC_OVAL);
    EXPECT_EQ(dialog->GetCheckedRadioButton(IDC_ROUND, IDC_OVAL), IDC_OVAL);
    dialog->EnableDlgItem(IDC_NAME, FALSE);
    EXPECT_FALSE(dialog->GetDlgItem(IDC_NAME)->IsEnabled());
    EXPECT_EQ(dialog->GetListCount(IDC_COLOR), 3);
    dialog->SetListItemData(IDC_COLOR, 1, 0xABCD);
    EXPECT_EQ(dialog->GetListItemData(IDC_COLOR, 1), 0xABCDu);
    EXPECT_EQ(dialog->FindListItemExact(IDC_COLOR, U("Синий")), 2);
    dialog->SetListCurSel(IDC_COLOR, 1);
    EXPECT_EQ(dialog->GetListCurSel(IDC_COLOR), 1);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_COLOR), U("Зелёный"));
    // Index 7 lies past the three items. The call drops the selection made before, so the list
    // reports CB_ERR and no longer 1.
    dialog->SetListCurSel(IDC_COLOR, 7);
    EXPECT_EQ(dialog->GetListCurSel(IDC_COLOR), CB_ERR);
    EXPECT_TRUE(dialog->SetIcon(100));
    EXPECT_FALSE(dialog->SetIcon(101));

    // Tab follows the layout: the dialog's children stand in the order the layout made them.
    const wxWindowList& children = dialog->GetChildren();
    std::vector<int> order;
    for (UINT id : {IDC_NAME, IDC_BOLD, IDC_SHAPE, IDC_COLOR, IDC_COUNT, IDC_BIG, UINT(IDOK), UINT(IDCANCEL)})
        order.push_back(children.IndexOf(dialog->GetDlgItem(id)));
    // IndexOf gives -1 for a window that is no child of the dialog. In a sorted list such a value
    // would stand first, so the check of the front element covers all eight.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_GE(order.front(), 0);
    dialog->DestroyWindow();
    FlushDeletions();
}

TEST_F(Dialogs, TimersCallOnTimerUntilKilled) {
    auto* dialog = new CTestDialog();
    ASSERT_TRUE(dialog->Create(IDD_TEST));
    EXPECT_EQ(dialog->SetTimer(77, 50), 77u);
    // Timer calls come from the event loop, so the loop has to run until the first one arrives.
    EXPECT_TRUE(RunLoopUntil([&] { return !dialog->m_timerCalls.empty(); }));
    EXPECT_EQ(dialog->m_timerCalls[0], 77u);
    EXPECT_TRUE(dialog->KillTimer(77));
    // The second KillTimer finds no timer 77 any more and says so with FALSE.
    EXPECT_FALSE(dialog->KillTimer(77));
    // More than one tick may have come by now, so the count is taken after the kill and compared
    // with itself, not with 1.
    const size_t calls = dialog->m_timerCalls.size();
    ASSERT_TRUE(RunTimerTicks(50));
    EXPECT_EQ(dialog->m_timerCalls.size(), calls) << "no call after KillTimer";
    dialog->DestroyWindow();
    FlushDeletions();
}

TEST_F(Dialogs, AModelessWindowTellsItsOwnerOnce) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("owner"));
    bool deleted = false;
    auto* dialog = new CTestDialog(owner, &deleted);
    int notices = 0;
    dialog->SetClosedNotice([&] { ++notices; });
    ASSERT_TRUE(dialog->Create(IDD_TEST, owner));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->DestroyWindow());
    // The object still exists at this point, as its deletion waits for FlushDeletions. The
    // repeated call must return FALSE and must not send a second notice.
    EXPECT_FALSE(dialog->DestroyWindow());
    FlushDeletions();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(notices, 1);
    owner->Destroy();
    FlushDeletions();

    // Without an owner, whoever asked is told.
    auto* alone = new CTestDialog();
    alone->SetClosedNotice([&] { ++notices; });
    ASSERT_TRUE(alone->Create(IDD_TEST));
    alone->DestroyWindow();
    FlushDeletions();
    // The counter goes on from the first half: 1 for the owned dialog and 1 for this one.
    EXPECT_EQ(notices, 2);
}

TEST_F(Dialogs, AnOwnerGoingFirstTakesItsModelessWindowsWithoutTellingItself) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("owner"));
    bool deleted = false;
    auto* dialog = new CTestDialog(owner, &deleted);
    int notices = 0;
    dialog->SetClosedNotice([&] { ++notices; });
    ASSERT_TRUE(dialog->Create(IDD_TEST, owner));
    // Left running on purpose, so that a timer is pending when the owner takes the window down.
    dialog->SetTimer(5, 10);
    owner->Destroy();
    FlushDeletions();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(notices, 0) << "the owner is not called while it goes";
    ASSERT_TRUE(RunTimerTicks(10)); // a timer of the gone window would call into freed memory here
}

// A modeless window whose place is not to be had when it is shown comes up once it is, also when nothing it
// follows changes its size meanwhile (the window manager may settle its main window without a new size).
TEST_F(Dialogs, AModelessWindowWaitingForItsPlaceComesUpOnceItIsToBeHad) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("owner"));
    auto* dialog = new CTestDialog(owner);
    bool ready = false;
    // The function both answers whether the place is known and moves the window there, so the move
    // has to happen before it returns true. It keeps a reference to ready, which the test switches
    // later.
    dialog->SetPlacement(
        [&] {
            if (!ready)
                return false;
            dialog->Move(120, 90);
            return true;
        },
        owner);
    // Create succeeds although the window stays hidden: waiting for a place is no failure.
    ASSERT_TRUE(dialog->Create(IDD_TEST, owner));
    EXPECT_FALSE(dialog->IsShown()) << "shown before its place was to be had";
    ready = true;
    // The test sends no size or move event after setting ready. Running the loop has to be enough,
    // so the window must ask for its place again by itself.
    EXPECT_TRUE(RunLoopUntil([&] { return dialog->IsShown(); })) << "the window never came up";
    dialog->DestroyWindow();
    owner->Destroy();
    FlushDeletions();
}

// A one-button window with a long caption and a narrow drop list filled when the window opens.
class CSmallDialog : public CDialog {
public:
    static constexpr UINT IDD = 530;
    CSmallDialog() : CDialog(IDD, nullptr) {}

protected:
    // The list starts at 20 dialog units, far less than its longer item needs, so the later fit
    // has something to widen.
    void CreateControls() override {
        CDialogLayout layout(*this);
        layout.Finish(layout.Line(
            {layout.Row(IDC_COLOR_LABEL, layout.DropList(IDC_COLOR, 20)), layout.ButtonRow({IDOK})}, wxVERTICAL));
    }
    // The order matters: the items must be in the list before FitDropListsToItems can measure
    // them. The longer item is also selected, as it is the one the closed list then has to show
    // whole.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char* c : {"Красный", "Тёмно-зелёный с синим отливом"})
            AddListItem(IDC_COLOR, U(c));
        SetListCurSel(IDC_COLOR, 1);
        FitDropListsToItems(this);
        return TRUE;
    }
};

TEST_F(Dialogs, AWindowShowsItsWholeCaptionAndItsDropListsTheirWholeItems) {
    auto* dialog = new CSmallDialog();
    ASSERT_TRUE(dialog->Create(CSmallDialog::IDD));
    // Lets the pending events run first, so that the sizes read below are those the window has
    // settled on.
    platform::uitest::PumpEvents();
    // The caption is measured in bold, the wider case, because the title bar is not drawn in the
    // dialog's own font.
    const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int caption = 0, height = 0;
    dialog->GetTextExtent(dialog->GetTitle(), &caption, &height, nullptr, nullptr, &bold);
    // Beside the caption the title bar holds the window's icon and three buttons.
    EXPECT_GE(dialog->GetSize().x, caption + 3 * 16);

    auto* list = dynamic_cast<wxChoice*>(dialog->GetDlgItem(IDC_COLOR));
    ASSERT_NE(list, nullptr);
    const int item = list->GetTextExtent(list->GetString(1)).x;
    // The item and GTK's arrow beside it.
    EXPECT_GE(list->GetSize().x, item + 36);
    // Both rectangles are in client coordinates, the first starting at 0,0. Widening the list must
    // therefore have widened the window too, or the list would reach over its edge.
    EXPECT_TRUE(wxRect(dialog->GetClientSize()).Contains(list->GetRect())) << "the grown list lies in the window";
    dialog->DestroyWindow();
    FlushDeletions();
}

// A group whose control takes its whole width: the control keeps a margin from the frame on either side.
class CGroupDialog : public CDialog {
public:
    CGroupDialog() : CDialog(IDD_TEST, nullptr) {}

protected:
    // The edit is made while the group is open, so its parent is the group's box and not the
    // dialog. wxEXPAND stretches it, which puts the margins to the test.
    void CreateControls() override {
        CDialogLayout layout(*this);
        wxStaticBoxSizer* const group = layout.BeginGroup(IDC_SHAPE);
        group->Add(layout.Edit(IDC_NAME, 120), 0, wxEXPAND);
        layout.EndGroup();
        layout.Finish(group);
    }
};

TEST_F(Dialogs, AGroupsControlsKeepClearOfItsFrame) {
    auto* dialog = new CGroupDialog();
    ASSERT_TRUE(dialog->Create(IDD_TEST));
    platform::uitest::PumpEvents();
    wxWindow* edit = dialog->GetDlgItem(IDC_NAME);
    ASSERT_NE(edit, nullptr);
    wxWindow* box = edit->GetParent();
    ASSERT_NE(dynamic_cast<wxStaticBox*>(box), nullptr) << "the control is made inside its group";
    const wxRect r = edit->GetRect();
    EXPECT_GE(r.x, 4) << "room at the left";
    // GetRight is the last column inside the rectangle, hence the further 1. In a box 200 wide, an
    // edit at 4 with width 192 ends in column 195 and leaves 200 - 195 - 1 = 4.
    EXPECT_GE(box->GetSize().x - r.GetRight() - 1, 4) << "room at the right";
    // Keeps the margins from being reached by merely shrinking the edit.
    EXPECT_GE(r.width, 100) << "the control still takes the group's width";
    dialog->DestroyWindow();
    FlushDeletions();
}

// Loads the built libraries themselves instead of using the fixture's resources, so a message
// lacking in either one shows up here.
TEST(DataExchangeStrings, BothProgramLibrariesHoldTheMessages) {
    for (const char* name : {"Stitchora_RU", "QZ_RU"}) {
        std::string error;
        // The name becomes a file in the build's binary folder, "QZ_RU" giving libQZ_RU.so. A
        // failed load leaves its reason in error, which the assertion prints.
        const auto library = CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/lib" + name + ".so", &error);
        ASSERT_TRUE(library) << error;
        for (const UINT id : {AFX_IDP_PARSE_INT, AFX_IDP_PARSE_REAL, AFX_IDP_PARSE_INT_RANGE, AFX_IDP_PARSE_REAL_RANGE,
                              AFX_IDP_PARSE_STRING_SIZE, AFX_IDP_PARSE_UINT})
            EXPECT_TRUE(library->String(id)) << name << " " << id;
        // The stored text still has its placeholders; the dialog test above sees the same sentence
        // with 1 and 100 filled in.
        EXPECT_EQ(*library->String(AFX_IDP_PARSE_INT_RANGE), "Please enter an integer between %1 and %2.");
    }
}

} // namespace
