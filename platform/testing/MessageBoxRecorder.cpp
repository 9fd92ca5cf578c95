/*
 * Answers each message box with the next scripted result, or as a closed box once the script is
 * empty, and records it with the answer given.
 */
#include "platform/testing/MessageBoxRecorder.h"

namespace platform {

CMessageBoxRecorder::CMessageBoxRecorder() : m_installed(InstallMessageBoxHandler(this)) {}

CMessageBoxRecorder::~CMessageBoxRecorder() = default;

int CMessageBoxRecorder::Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) {
    int result = ClosedMessageBoxResult(flags);
    if (!m_script.empty()) {
        result = m_script.front();
        m_script.pop_front();
    }
    m_boxes.push_back({owner, text, caption, flags, result});
    return result;
}

} // namespace platform
