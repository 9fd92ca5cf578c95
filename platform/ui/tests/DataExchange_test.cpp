// Data exchange of every kind both ways, the refusals with the program's own messages, a gone control leaving
// the id map, and control notifications with the dialog's control ids.
#include "platform/CodePage.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/testing/DialogScript.h"

#include "LoopHelpers.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

using namespace platform;
using namespace platform::uitest;

namespace {

constexpr UINT IDC_DOUBLE = 2001;
constexpr UINT IDC_UINT = 2002;
constexpr UINT IDC_INT = 2003;
constexpr UINT IDC_COMBO = 2004;
constexpr UINT IDC_DROP = 2005;
constexpr UINT IDC_LIST = 2006;
constexpr UINT IDC_THREE = 2007;
constexpr UINT IDC_LEFT = 2008;
constexpr UINT IDC_RIGHT = 2009;
constexpr UINT IDC_SWATCH = 2010;
constexpr UINT IDC_SHORT = 2011;
constexpr UINT IDC_OTHER = 2012; // a radio button of a group of its own
constexpr UINT IDC_FLOAT = 2013;

class CExchangeDialog : public CDialog {
public:
    CExchangeDialog() : CDialog(600) {}
    double m_double = 2.5;
    float m_float = 1.25f;
    UINT m_uint = 7;
    int m_int = -3;
    // 2 is the third state of the check box, BST_INDETERMINATE, which is why the box is created
    // with three states.
    int m_three = 2;
    CString m_short = "abc";
    // Each command as (control id, notification code), in order of arrival.
    std::vector<std::pair<UINT, UINT>> m_notes;

protected:
    void CreateControls() override {
        CDialogLayout layout(*this);
        wxWindow* const controls[] = {
            layout.Edit(IDC_DOUBLE),       layout.Edit(IDC_UINT),        layout.Edit(IDC_INT),
            layout.Combo(IDC_COMBO),       layout.DropList(IDC_DROP),    layout.List(IDC_LIST, 40, 40),
            layout.Check(IDC_THREE, true), layout.Radio(IDC_LEFT, true), layout.Radio(IDC_RIGHT, false),
            layout.Radio(IDC_OTHER, true), layout.Edit(IDC_SHORT),       layout.Edit(IDC_FLOAT)};
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* control : controls)
            column->Add(control);
        // A plain panel with no data to exchange, entered in the id map by hand; a test destroys
        // it to see its entry go.
        column->Add(AddDlgItem(IDC_SWATCH, new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(20, 20))));
        layout.Finish(column);
        for (const char* item : {"a", "b", "c"}) {
            AddListItem(IDC_COMBO, item);
            AddListItem(IDC_DROP, item);
            AddListItem(IDC_LIST, item);
        }
    }
    // The same calls serve both directions: UpdateData(FALSE) fills the controls, UpdateData(TRUE)
    // reads them. Each DDV check stands right after the DDX call of its control, since a failing
    // check puts the focus on the control exchanged last. The float comes after m_short on purpose
    // of the refusal test: when it is refused, m_short has already had its turn.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_DOUBLE, m_double);
        DDX_Text(pDX, IDC_UINT, m_uint);
        DDV_MinMaxUInt(pDX, m_uint, 1, 9);
        DDX_Text(pDX, IDC_INT, m_int);
        DDX_Check(pDX, IDC_THREE, m_three);
        DDX_Text(pDX, IDC_SHORT, m_short);
        DDV_MaxChars(pDX, m_short, 5);
        DDX_Text(pDX, IDC_FLOAT, m_float);
    }
    BOOL OnCommand(UINT id, UINT code) override {
        // Noted before the base class handles it, so the record does not depend on what the
        // handling does.
        m_notes.emplace_back(id, code);
        return CDialog::OnCommand(id, code);
    }
};

class DataExchange : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        // Set before the assertion, because TearDown also runs after a failed SetUp and needs the
        // dialog to destroy.
        m_dialog = new CExchangeDialog();
        ASSERT_TRUE(m_dialog->Create(600));
    }
    void TearDown() override {
        m_dialog->DestroyWindow();
        FlushDeletions();
        WithProgramStrings::TearDown();
    }
    CExchangeDialog* m_dialog = nullptr;
};

// No UpdateData call is made here: creating the dialog must already have carried the members into
// the controls.
TEST_F(DataExchange, MembersShowInTheControls) {
    CExchangeDialog& d = *m_dialog;
    EXPECT_EQ(d.GetDlgItemText(IDC_DOUBLE), "2.5");
    EXPECT_EQ(d.GetDlgItemText(IDC_UINT), "7");
    EXPECT_EQ(d.GetDlgItemText(IDC_INT), "-3");
    EXPECT_EQ(d.GetDlgItemText(IDC_FLOAT), "1.25");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), BST_INDETERMINATE);
}

TEST_F(DataExchange, ControlsAreReadBack) {
    CExchangeDialog& d = *m_dialog;
    // Spaces around the number and a decimal comma are accepted, so this reads as 7.75.
    d.SetDlgItemText(IDC_DOUBLE, " 7,75 ");
    // 9 is the upper limit of the range check, and the five characters given to IDC_SHORT below
    // are just as many as its limit allows; both limits are inclusive.
    d.SetDlgItemText(IDC_UINT, "9");
    d.SetDlgItemText(IDC_INT, "-123456");
    d.CheckDlgButton(IDC_THREE, BST_CHECKED);
    d.SetDlgItemText(IDC_SHORT, "12345");
    d.SetDlgItemText(IDC_FLOAT, "4,5");
    ASSERT_TRUE(d.UpdateData(TRUE));
    EXPECT_EQ(d.m_float, 4.5f);
    EXPECT_EQ(d.m_double, 7.75);
    EXPECT_EQ(d.m_uint, 9u);
    EXPECT_EQ(d.m_int, -123456);
    EXPECT_EQ(d.m_three, 1);
    EXPECT_EQ(d.m_short, "12345");
}

// Each case fails at a different point: "-1" is no unsigned number and is refused while being
// read, "0" reads well but falls below the minimum of 1, and 1e40 would fit a double but exceeds
// the largest float, about 3.4e38.
TEST_F(DataExchange, RefusalsShowTheirMessageAndFocusTheControl) {
    struct Case {
        UINT id;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_DOUBLE, "x", "Please enter a number."},
        {IDC_UINT, "-1", "Please enter a positive integer."},
        {IDC_UINT, "0", "Please enter an integer between 1 and 9."},
        {IDC_INT, "1.5", "Please enter an integer."},
        {IDC_FLOAT, "1e40", "Please enter a number."},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the count of one below covers this refusal alone.
        uitest::CBoxesOnScreen boxes;
        // Puts the members' values back into the controls. Without it the "x" of the first case
        // would still stand in IDC_DOUBLE and be refused first in every later case.
        m_dialog->UpdateData(FALSE);
        const double before = m_dialog->m_double;
        m_dialog->SetDlgItemText(c.id, c.text);
        // A valid text that differs from the member's "abc", so that a write despite the refusal
        // would show. In the IDC_FLOAT case this field is exchanged before the refusal, and the
        // member must still keep its old value.
        m_dialog->SetDlgItemText(IDC_SHORT, "new");
        EXPECT_FALSE(m_dialog->UpdateData(TRUE)) << c.text;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(wxWindow::FindFocus(), m_dialog->GetDlgItem(c.id)) << c.text;
        EXPECT_EQ(m_dialog->m_short, "abc") << "nothing written";
        EXPECT_EQ(m_dialog->m_double, before);
    }
}

TEST_F(DataExchange, NotificationsCarryTheDialogControlIds) {
    // Drops whatever notes creating and filling the controls may have left.
    m_dialog->m_notes.clear();
    m_dialog->SetDlgItemText(IDC_SHORT, "x");
    ClickButton(m_dialog->GetDlgItem(IDC_THREE)); // a check box's click is a button click too
    // The selection event is built by hand and sent through the control's own handler, with the
    // control as its object, so it takes the path of a real one without a list being opened.
    wxCommandEvent select(wxEVT_CHOICE, m_dialog->GetDlgItem(IDC_DROP)->GetId());
    select.SetEventObject(m_dialog->GetDlgItem(IDC_DROP));
    m_dialog->GetDlgItem(IDC_DROP)->GetEventHandler()->ProcessEvent(select);
    const std::vector<std::pair<UINT, UINT>> expected = {
        {IDC_SHORT, EN_CHANGE}, {IDC_THREE, BN_CLICKED}, {IDC_DROP, CBN_SELCHANGE}};
    // The whole list is compared, so an extra notification, a missing one or another order fails
    // too.
    EXPECT_EQ(m_dialog->m_notes, expected);
}

TEST_F(DataExchange, AGoneControlLeavesTheIdMap) {
    wxWindow* const window = m_dialog->GetDlgItem(IDC_SWATCH);
    ASSERT_NE(window, nullptr);
    // A child window is deleted at once by Destroy, so the pointer must not be used after this;
    // the check looks the id up afresh.
    window->Destroy();
    EXPECT_EQ(m_dialog->GetDlgItem(IDC_SWATCH), nullptr) << "the id map forgets a gone control";
}

} // namespace
