#pragma once
// The system font dialog on the caller's font description, with a caption of its own. GTK's dialog offers no
// effects, so underline, strike-out and colour stay as the caller gave them.

#include "platform/WinTypes.h"

class wxWindow;

class CFontChooser {
public:
    // The caption is the string-table text of the id; an empty text leaves the dialog's own caption.
    CFontChooser(LOGFONT* font, UINT captionId, wxWindow* parent = nullptr);
    // True when OK was pressed; the caller's font then holds the chosen one.
    bool DoModal();
    int GetPointSize() const { return m_pointSize / 10; }

    // Takes the dialog's choice: face, height, weight and italic from it, the rest as the caller's.
    void TakeChoice(const LOGFONT& chosen, int pointTenths);

private:
    LOGFONT* m_font;
    int m_pointSize = 1;
    wxWindow* m_parent;
};
