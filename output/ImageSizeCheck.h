#pragma once
// The check every output makes before it renders a large bitmap: a request within the largest allowed side goes
// on silently; a larger one asks the user, who can go on (optionally raising the limit) or go back.

#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/WinTypes.h"

#include <functional>

// The warning window as the window library shows it, modal over `parent`: IDOK to go on, anything else to go
// back. `maximum` comes in as the stored limit and goes out as the one the user left in the window.
using ImageSizeWarningFn = std::function<int(void* parent, const CSize& requested, int& maximum)>;
platform::ScopedHook<ImageSizeWarningFn> RegisterImageSizeWarning(ImageSizeWarningFn warning);

// The warning's text: the template with "W x H" and the limit, every number grouped in threes by blanks.
CString FormatImageSizeWarning(const CString& textTemplate, const CSize& requested, int maximum);

class CImageSizeCheck {
public:
    void SetSize(const CSize* requested) { m_requested = requested; }
    // 0 to go on, 1 when the user chose to go back. Going on stores the limit the user left in the warning.
    // Without a warning window (no display) a large request goes on.
    int CheckSize(void* parent) const;

private:
    const CSize* m_requested = nullptr;
};
