#pragma once
// The frame's commands that reach outside the program (the manual, the web pages, the palette editor) and its
// answers to the palette editor's link messages, over a small shell interface that the frame hands the desktop's.

#include "platform/Shell.h"
#include "platform/WinTypes.h"

class IProgramShell {
public:
    virtual bool FileExists(const CString& path) = 0;
    // `late` hears of a failure the opener reports after the wait (platform::Shell::Open).
    virtual platform::Shell::Result Open(const CString& target, platform::Shell::LateVerdict late = {}) = 0;
    virtual bool Start(const CString& program) = 0;

protected:
    ~IProgramShell() = default;
};

// The desktop's own: files checked on the disk, opened with the desktop's opener, programs started.
IProgramShell& GetProgramShell();

// The manual beside the program: opened, or string 609 (no program for it) or 59113 (missing) with its path.
void OpenManual(const CString& programFolder, IProgramShell& shell);
// A web page of the program in the desktop's browser; without one, string 61885 with the page's address.
void OpenWebPage(const CString& address, IProgramShell& shell);
// The palette editor from the program folder, without arguments; string 59113 with its path when it is missing.
void StartPaletteEditor(const CString& programFolder, IProgramShell& shell);

// What the frame answers a link message of the given code: 100 1; 102 1 after raising the window; 1000 0
// after refreshing the open wizard's picture page; others 0. The data block is never read.
class ILinkAnswerHost {
public:
    virtual void RaiseMainWindow() = 0;
    virtual void UpdateWizardImagePage() = 0;

protected:
    ~ILinkAnswerHost() = default;
};
LRESULT AnswerLinkMessage(ULONG_PTR code, ILinkAnswerHost& host);
