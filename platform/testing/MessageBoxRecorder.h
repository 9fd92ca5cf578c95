#pragma once
// The message box handler of tests: records every box and beep and answers boxes from a script.

#include "platform/MessageBox.h"

#include <deque>
#include <vector>

namespace platform {

// Records every box and beep and answers boxes from a script; installed for its lifetime.
class CMessageBoxRecorder : public IMessageBoxHandler {
public:
    struct Box {
        wxWindow* owner;
        CString text;
        CString caption;
        UINT flags;
        int result;
    };

    CMessageBoxRecorder();
    ~CMessageBoxRecorder() override;
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    // The next box is answered with `result`; when the script is empty a box is closed without a button.
    void Answer(int result) { m_script.push_back(result); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<UINT>& Beeps() const { return m_beeps; }

    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT type) override { m_beeps.push_back(type); }

private:
    ScopedHook<IMessageBoxHandler*> m_installed;
    std::deque<int> m_script;
    std::vector<Box> m_boxes;
    std::vector<UINT> m_beeps;
};

} // namespace platform
