#pragma once
// The programs' own message boxes, shown on the screen and answered there as a person answers them: each box is
// waited for until it stands on the screen, its text read from its label, and the button of the queued answer
// clicked through the X server; a box with no answer queued is closed with Escape. It keeps the same record as
// `platform::CMessageBoxRecorder`, which stays for tests that run with no display, where no box can show.
//
//   platform::uitest::CBoxesOnScreen boxes;
//   boxes.Answer(IDYES);
//   ... the action that asks ...
//   EXPECT_EQ(boxes.Boxes().at(0).text, "...");

#include "platform/testing/MessageBoxRecorder.h"

#include <deque>
#include <vector>

class wxDialog;

namespace platform::uitest {

class CBoxesOnScreen : public IMessageBoxHandler {
public:
    // What the box showed: its owner, the text of its label, its title, its flags and the answer it gave.
    using Box = CMessageBoxRecorder::Box;

    // Installed for its lifetime.
    CBoxesOnScreen();
    ~CBoxesOnScreen() override;
    CBoxesOnScreen(const CBoxesOnScreen&) = delete;
    CBoxesOnScreen& operator=(const CBoxesOnScreen&) = delete;

    // The next box is answered with the button of `result` (IDOK, IDCANCEL, IDYES, IDNO); a box that shows no such
    // button fails the test.
    void Answer(int result) { m_script.push_back(result); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<UINT>& Beeps() const { return m_beeps; }

    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT type) override { m_beeps.push_back(type); }

private:
    void AnswerOnScreen(wxDialog& box, size_t index);

    ScopedHook<IMessageBoxHandler*> m_installed;
    std::deque<int> m_script;
    std::vector<Box> m_boxes;
    std::vector<UINT> m_beeps;
};

} // namespace platform::uitest
