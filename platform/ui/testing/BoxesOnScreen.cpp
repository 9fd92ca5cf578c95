/*
 * Shows real message boxes in a test and answers them through X input while their modal loop runs.
 * Show records the box, queues AnswerOnScreen and enters the loop; the queued call waits for the
 * box, reads what it displays, and clicks the scripted button or presses Escape. Answers are used
 * up in the order they were queued, one per box.
 */
#include "platform/ui/testing/BoxesOnScreen.h"

#include "platform/CodePage.h"
#include "platform/ui/WxMessageBox.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace platform::uitest {
namespace {

int WxIdOf(int result) {
    switch (result) {
    case IDOK:
        return wxID_OK;
    case IDYES:
        return wxID_YES;
    case IDNO:
        return wxID_NO;
    case IDCANCEL:
        return wxID_CANCEL;
    default:
        return wxID_NONE;
    }
}

CString ShownText(wxDialog& box) {
    CString said;
    for (wxWindow* child : box.GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            said = FromWx(label->GetLabel());
    return said;
}

} // namespace

CBoxesOnScreen::CBoxesOnScreen() : m_installed(InstallMessageBoxHandler(this)) {}

CBoxesOnScreen::~CBoxesOnScreen() = default;

int CBoxesOnScreen::Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) {
    CMessageDialog box(owner, text, caption, flags);
    const size_t index = m_boxes.size();
    m_boxes.push_back({owner, text, caption, flags, 0});
    // Queued before Run because Run blocks: the call is handled inside the modal loop. The weak
    // reference turns null if the box is gone by then.
    wxTheApp->CallAfter([this, shown = wxWeakRef<wxDialog>(&box), index] {
        if (shown)
            AnswerOnScreen(*shown, index);
    });
    const int result = box.Run();
    // Reached by index, not by a kept reference: a box shown meanwhile may grow the vector and
    // move its elements.
    m_boxes[index].result = result;
    return result;
}

void CBoxesOnScreen::AnswerOnScreen(wxDialog& box, size_t index) {
    if (!PumpUntil([&] { return box.IsModal() && IsOnScreen(&box); })) {
        ADD_FAILURE() << "the message box \"" << Cp1251ToUtf8(m_boxes[index].text) << "\" did not come on the screen";
        // Ends the loop after the failure is recorded, so the test goes on instead of hanging in
        // Run.
        box.EndModal(wxID_CANCEL);
        return;
    }
    // What the person reads.
    m_boxes[index].text = ShownText(box);
    // From here the record holds what the dialog displays, in place of the arguments Show stored.
    m_boxes[index].caption = FromWx(box.GetTitle());
    wxButton* button = nullptr;
    if (!m_script.empty()) {
        const int answer = m_script.front();
        m_script.pop_front();
        button = dynamic_cast<wxButton*>(box.FindWindow(WxIdOf(answer)));
        EXPECT_NE(button, nullptr) << "the box \"" << Cp1251ToUtf8(m_boxes[index].text) << "\" shows no button for the answer "
                                   << answer;
    }
    // A button that is missing or cannot be reached falls through to Escape, so the box still gets
    // closed.
    if (button != nullptr && AwaitReachable(button))
        XClickButton(button);
    else if (XFocusTopLevel(&box))
        XPressKey(WXK_ESCAPE);
    if (!PumpUntil([&] { return !box.IsModal(); })) {
        ADD_FAILURE() << "the message box \"" << Cp1251ToUtf8(m_boxes[index].text) << "\" was not closed by its answer";
        box.EndModal(wxID_CANCEL);
    }
}

} // namespace platform::uitest
