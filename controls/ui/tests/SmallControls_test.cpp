// The small controls under the X server: style buttons and their lists, the numeric edits by simulated keys,
// coloured statics and links, and the file-name list.

#include "controls/ColorStaticRules.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/NumEdits.h"
#include "controls/ui/StyleButtonWindows.h"
#include "controls/ui/testing/StyleButtonLook.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/Clipboard.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace platform::uitest;

namespace {

// Gives each test its own shown frame with a panel to put controls on. The controls made with new
// belong to the panel and go down with the frame. The edit and label objects that tests attach to
// them are locals of the test body, so they are gone before TearDown destroys the windows.
class SmallControls : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HasXInput());
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("small"), wxDefaultPosition, wxSize(400, 300));
        panel = new wxPanel(top);
        top->Show();
        PumpEvents();
    }
    void TearDown() override {
        // wxWidgets only queues a top-level window for deletion here, so events are pumped
        // afterwards to let it go before the next test builds its own.
        top->Destroy();
        PumpEvents();
    }
    wxFrame* top = nullptr;
    wxPanel* panel = nullptr;
};

// An owner list for the style button that counts how often it is asked to cycle. Its colour
// lookups find nothing.
struct FakeList : IColorListAccess {
    bool GetItemMfgCode(int, CString&) const override { return false; }
    int FindItemByMfgCode(const CString&) const override { return -1; }
    void CycleViewMode() override { ++cycles; }
    void ToggleSwatchStyle() override {}
    IPaletteViewHost* GetPaletteHost() override { return hosted ? reinterpret_cast<IPaletteViewHost*>(this) : nullptr; }
    int cycles = 0;
    // Switches GetPaletteHost between null, for a list standing alone, and non-null, for a hosted
    // one.
    bool hosted = false;
};

bool SameImage(const wxImage& a, const wxImage& b) {
    // The sizes are compared first, so memcmp never reads past the smaller image. wxImage keeps
    // three bytes per pixel: 16 by 16 pixels make 768 bytes. Alpha is not compared.
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// A click of the left button through the X server near the window's top left corner.
void Click(wxWindow* window) {
    XClickAt(ScreenPoint(window, CPoint(3, 3)));
    // Away again, so the next click is a fresh press and not taken as a double click.
    XMoveTo(ScreenPoint(wxGetTopLevelParent(window), CPoint(390, 290)));
}

// Keys typed into the edit through the X server; the edit's filter and GTK decide what lands in the text.
void TypeText(wxTextCtrl* edit, const char* text) {
    XFocus(edit);
    // With the caret behind the existing text, successive calls append: "25" and then "3" make
    // "253".
    edit->SetInsertionPointEnd();
    XType(text);
}

// Leaves the caret alone, unlike TypeText, so Backspace works from where the last typing ended.
void TypeKey(wxTextCtrl* edit, int key) {
    XFocus(edit);
    XPressKey(key);
}

// Ctrl+V in the edit with the text on the clipboard; true when it went in.
bool Paste(wxTextCtrl* edit, const CString& text) {
    const auto clipboard = platform::InstallGuiClipboard();
    EXPECT_TRUE(platform::Clipboard().SetText(text));
    const wxString before = edit->GetValue();
    XFocus(edit);
    edit->SetInsertionPointEnd();
    XPressKey('v', {.control = true});
    // Success is judged by a change of the text, not by what was pasted. "999" that ends up as
    // "255" counts as true, while a refused paste waits out the limit and gives false. A paste
    // that leaves the same text would also give false.
    return PumpUntil([&] { return edit->GetValue() != before; }, 1000);
}

// Records the targets instead of opening them, which lets a test tell a followed link from a
// refused one without starting a browser.
class CRecordingLink : public CHyperLink {
public:
    using CHyperLink::CHyperLink;
    std::vector<CString> opened;

protected:
    void OpenTarget(const CString& target) override { opened.push_back(target); }
};

} // namespace

TEST_F(SmallControls, StyleButtonCyclesItsListAndFollowsAHostedOne) {
    FakeList list;
    auto* button = new CStyleButton(panel, 7, wxPoint(2, 2), wxSize(16, 16));
    // The pictogram it paints: columns, dot grid, tiles, and none for another value.
    const auto shows = [button](int style) { return controls_uitest::ShowsStyle(button, style); };
    int clicks = 0;
    // Command events travel up from a child to its parent, so the panel hears the button.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    // Without an owner list it only repaints.
    Click(button);
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(clicks, 1);
    button->SetOwnerList(&list);
    Click(button);
    EXPECT_EQ(list.cycles, 1);
    EXPECT_TRUE(shows(0)); // a list standing alone sets the style itself
    list.hosted = true;
    // Starting from 0, three clicks go once round the cycle and wrap from 2 back to 0.
    for (const int expected : {1, 2, 0}) {
        Click(button);
        EXPECT_TRUE(shows(expected)) << expected;
    }
    // 5 lies outside the cycle of 0 to 2. A click must not pull it back in, so the button still
    // shows no pictogram.
    button->SetStyle(5);
    Click(button);
    EXPECT_TRUE(shows(5));
}

TEST_F(SmallControls, AsStyleButtonOnlyClicks) {
    auto* as = new CAsStyleButton(panel, 9, wxPoint(30, 2), wxSize(16, 16));
    const wxImage before = WindowPixels(as).Copy();
    int clicks = 0;
    // The event's int carries the button's id, so only clicks from button 9 add to the count.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetInt() == 9; });
    Click(as);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SameImage(WindowPixels(as), before)) << "the click changed the button's pictogram";
}

TEST_F(SmallControls, ExpandCloseIconAndAdjustButtonsKeepTheirStateAndClick) {
    auto* expand = new CExpandButton(panel, 10, 0, wxPoint(2, 2), wxSize(16, 16));
    PumpEvents();
    const wxImage open = WindowPixels(expand);
    expand->SetState(1);
    const wxImage folded = WindowPixels(expand);
    // Must stop the test on a mismatch, because the memcmp below takes its length from the first
    // image alone.
    ASSERT_EQ(open.GetSize(), folded.GetSize());
    EXPECT_NE(0, memcmp(open.GetData(), folded.GetData(), static_cast<size_t>(open.GetWidth()) * open.GetHeight() * 3))
        << "the folded button shows the same picture as the open one";
    auto* close = new CCloseButton(panel, 11, wxPoint(30, 2), wxSize(16, 16));
    int closes = 0;
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { closes += e.GetInt() == 11; });
    Click(close);
    EXPECT_EQ(closes, 1);
    auto* ibutton = new CIButton(panel, 12, "OK", wxPoint(60, 2), wxSize(60, 24));
    // A negative spacing is answered with 8, and automatic layout is on afterwards.
    EXPECT_EQ(ibutton->SetSpacing(-4), 8);
    EXPECT_TRUE(ibutton->CIButtonFace::m_autoLayout);
    auto* adjust = new CAdjustButton(panel, 13, 771, 8, 13, wxPoint(130, 2), wxSize(12, 17));
    int adjusts = 0;
    // Handlers bound later run first, and this one does not call Skip. From here on a click on the
    // close button would no longer reach the handler that counts closes.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { adjusts += e.GetInt() == 13; });
    Click(adjust);
    EXPECT_EQ(adjusts, 1);
}

TEST_F(SmallControls, NumEditFiltersAndClampsWhileTyping) {
    auto* box = new wxTextCtrl(panel, wxID_ANY);
    // The first flag admits a decimal point, the second reports Enter to the parent. Both are off
    // here.
    CNumEdit edit(false, false);
    edit.SubclassWindow(box, 1500);
    edit.SetRange(0, 255);
    EXPECT_EQ(edit.GetMax(), 255);
    TypeText(box, "25");
    TypeText(box, "3");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("253"));
    box->Clear();
    TypeText(box, "25");
    // 259 would exceed the maximum, so the text becomes the maximum itself, 255. The 253 above was
    // within range and stayed as typed.
    TypeText(box, "9");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("255"));
    TypeText(box, "a-.");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("255"));
    TypeKey(box, WXK_BACK);
    TypeKey(box, WXK_BACK);
    TypeKey(box, WXK_BACK);
    PumpEvents();
    // An emptied edit stays empty; it is not filled with the lower bound 0.
    EXPECT_EQ(box->GetValue(), wxString());
    // A paste passes the same filter and the check.
    EXPECT_FALSE(Paste(box, "12a"));
    // One bad character refuses the whole paste; the leading "12" is not kept.
    EXPECT_EQ(box->GetValue(), wxString());
    EXPECT_TRUE(Paste(box, "999"));
    EXPECT_EQ(box->GetValue(), wxASCII_STR("255"));
}

TEST_F(SmallControls, NumEditDecimalPointAndEnter) {
    auto* box = new wxTextCtrl(panel, wxID_ANY);
    std::vector<WPARAM> enters;
    kMsgEnterPushed.SetHandler(panel, [&](WPARAM w, LPARAM) -> LRESULT {
        enters.push_back(w);
        return 0;
    });
    {
        // Lives in its own block so that it is gone before a second edit attaches to the same box.
        CNumEdit quiet(true, false);
        quiet.SubclassWindow(box, 1501);
        // Only the second point is dropped. The 5 after it still goes in, giving "1.25".
        TypeText(box, "1.2.5");
        EXPECT_EQ(box->GetValue(), wxASCII_STR("1.25"));
        TypeKey(box, WXK_RETURN);
        PumpEvents();
        EXPECT_TRUE(enters.empty());
    }
    CNumEdit notifying(false, true);
    notifying.SubclassWindow(box, 1502);
    TypeKey(box, WXK_RETURN);
    PumpEvents();
    // The message's WPARAM is the id given to SubclassWindow.
    EXPECT_EQ(enters, (std::vector<WPARAM>{1502}));
}

TEST_F(SmallControls, KillFocusTellsTheParent) {
    auto* box = new wxTextCtrl(panel, wxID_ANY);
    int notices = 0;
    kMsgKillFocus.SetHandler(panel, [&](WPARAM, LPARAM) -> LRESULT {
        ++notices;
        return 0;
    });
    CNumEditNotifyKillFocus edit(false, false);
    edit.SubclassWindow(box, 1503);
    auto* other = new wxTextCtrl(panel, wxID_ANY, wxString(), wxPoint(0, 60));
    PumpEvents();
    XClickAt(ScreenPoint(box));
    // The edit must really hold the focus first, or the click on the other field would take
    // nothing away from it.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box; }));
    EXPECT_EQ(notices, 0);
    // The click on the other field takes the focus from the edit.
    XClickAt(ScreenPoint(other));
    EXPECT_TRUE(PumpUntil([&] { return notices == 1; }));
    EXPECT_EQ(notices, 1);
}

TEST_F(SmallControls, FloatEditRestoresTooManyDecimalsAndTooLargeNumbers) {
    auto* box = new wxTextCtrl(panel, wxID_ANY);
    CFloatEdit edit(2, 100);
    edit.SubclassWindow(box, 1504);
    TypeText(box, "1.25");
    // 1.253 would have three decimals where two are allowed, so the text before the key comes
    // back.
    TypeText(box, "3");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("1.25"));
    box->Clear();
    // Accepted although the limit is 100: a fraction above it passes, while 101 below does not.
    TypeText(box, "100.5");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("100.5"));
    box->Clear();
    TypeText(box, "10");
    TypeText(box, "1");
    // The previous text is restored, not the limit: 101 falls back to 10, where CNumEdit would
    // have put in its maximum.
    EXPECT_EQ(box->GetValue(), wxASCII_STR("10"));
    TypeText(box, "x");
    EXPECT_EQ(box->GetValue(), wxASCII_STR("10"));
}

TEST_F(SmallControls, ColorStaticColoursFontsAndLinks) {
    auto* label = new wxStaticText(panel, wxID_ANY, wxASCII_STR("text"));
    CColorStatic plain(0x0000FF, "", 14, false, false);
    plain.SetText("before"); // no window yet: nothing
    EXPECT_EQ(label->GetLabel(), wxASCII_STR("text"));
    const wxFont dialogFont = label->GetFont();
    plain.SubclassWindow(label);
    EXPECT_EQ(label->GetFont(), dialogFont) << "no face name keeps the dialog's font";
    // The colour value keeps red in its lowest byte, so 0x0000FF is red, not blue.
    EXPECT_EQ(label->GetForegroundColour(), wxColour(255, 0, 0));
    plain.SetText("after");
    EXPECT_EQ(label->GetLabel(), wxASCII_STR("after"));
    EXPECT_TRUE(label->IsShown());
    plain.SetTextColor(0x00FF00);
    EXPECT_EQ(label->GetForegroundColour(), wxColour(0, 255, 0));
    plain.SetLogFont(MakeColorStaticFont("Arial", 12, false, true));
    EXPECT_TRUE(label->GetFont().GetUnderlined());

    auto* own = new wxStaticText(panel, wxID_ANY, wxASCII_STR("own"));
    CColorStatic bold(0, "Arial", 16, true, false);
    bold.SubclassWindow(own);
    // The bold flag gives the heavy weight, which is stronger than wxFONTWEIGHT_BOLD.
    EXPECT_EQ(own->GetFont().GetWeight(), wxFONTWEIGHT_HEAVY);
}

TEST_F(SmallControls, HyperLinkOpensWebAndMailTargetsOnlyAfterNotifyIsOn) {
    auto* label = new wxStaticText(panel, wxID_ANY, wxASCII_STR("link"));
    CRecordingLink link("http://example.org");
    link.SubclassWindow(label);
    EXPECT_EQ(label->GetForegroundColour(), wxColour(0, 0, 0xC0));
    Click(label);
    EXPECT_TRUE(link.opened.empty());
    link.EnableNotify();
    Click(label);
    EXPECT_EQ(link.opened, (std::vector<CString>{"http://example.org"}));
    // Neither the click nor the direct FollowLink may open a file target, so the count stays at 1.
    link.SetLink("file:///etc/passwd");
    Click(label);
    EXPECT_FALSE(link.FollowLink());
    EXPECT_EQ(link.opened.size(), 1u);
    // The doubled colon is still taken as a mail target, and FollowLink works without a click.
    link.SetLink("mailto::someone@example.org");
    EXPECT_TRUE(link.FollowLink());
    EXPECT_EQ(link.opened.size(), 2u);
}

TEST_F(SmallControls, InnerLinkPostsItsMessageToTheParent) {
    auto* label = new wxStaticText(panel, wxID_ANY, wxASCII_STR("inner"));
    int posts = 0;
    kMsgLinkGridFont.SetHandler(panel, [&](WPARAM w, LPARAM l) -> LRESULT {
        // Counts only messages whose two parameters are both zero.
        posts += w == 0 && l == 0;
        return 0;
    });
    CInnerLink link(kMsgLinkGridFont.Id());
    link.SubclassWindow(label);
    Click(label);
    EXPECT_EQ(posts, 0);
    link.EnableNotify();
    Click(label);
    EXPECT_EQ(posts, 1);
}

TEST_F(SmallControls, CheckBoxListShowsBareNames) {
    auto* list = new CCheckBoxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
    // Folder and extension are removed for display. The first two paths then read the same but
    // keep separate rows, and "Toho", having neither, stays as it is.
    list->SetItems({"/p/Czech.bpl", "/q/Czech.bpl", "Toho"});
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "Czech");
    EXPECT_EQ(list->GetItemText(1, 0), "Czech");
    EXPECT_EQ(list->GetItemText(2, 0), "Toho");
    EXPECT_EQ(list->GetItemData(0), 0u) << "unchecked";
    // Inserts at row 1 and returns that row. The item data holds the check mark, 1 for checked and
    // 0 for unchecked.
    EXPECT_EQ(list->AddItem(1, "Mid", true), 1);
    EXPECT_EQ(list->GetItemData(1), 1u) << "checked";
    list->SetItems({});
    EXPECT_EQ(list->GetItemCount(), 0);
}
