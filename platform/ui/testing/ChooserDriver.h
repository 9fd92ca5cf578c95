#pragma once
// GTK's file and folder choosers, as the programs show them, answered the way a person would: once a chooser is on
// the screen it is handed to the answers installed, which select files in it and press its buttons. With no
// answers installed a chooser fails the test and is cancelled, so no test waits for a person.

#include "platform/Hook.h"
#include "platform/ui/FileDialog.h"

#include <string>
#include <vector>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace platform::uitest {

class IChooserAnswers {
public:
    virtual ~IChooserAnswers() = default;
    // The chooser is shown; a chooser still shown when these return is cancelled.
    virtual void AnswerFile(wxFileDialog& chooser) = 0;
    virtual void AnswerFolder(wxDirDialog& chooser) = 0;
    // True where the test's own hands close the chooser: nothing answers or cancels it then.
    virtual bool LeavesOpen() const { return false; }
};

// Makes `answers` (not owned; null for none) the one that answers until the guard goes.
ScopedHook<IChooserAnswers*> AnswerChoosers(IChooserAnswers* answers);

// What the program asked the chooser for: its title (cp1251), the folder and name it starts with, its filters.
FileDialogRequest RequestOf(const wxFileDialog& chooser);
FolderDialogRequest RequestOf(const wxDirDialog& chooser);

// Moves the chooser's selection to the file (UTF-8) and waits until the chooser and its extra panel saw it; false
// (with the reason as a test failure) when the chooser cannot show it.
bool SelectInChooser(wxFileDialog& chooser, const std::string& path);
// Chooses the files (UTF-8; one folder) with the filter (1-based; 0 keeps the chooser's) and presses the chooser's
// accept button. A name without a folder is typed in the folder the chooser shows.
bool AcceptFiles(wxFileDialog& chooser, const std::vector<std::string>& paths, int filterIndex = 0);
// Opens the folder (UTF-8) in the chooser and presses its accept button.
bool AcceptFolder(wxDirDialog& chooser, const std::string& folder);
// Types the text (UTF-8) into the chooser's location, or its name field in a save chooser, and waits until the
// field shows it; false (with the reason as a test failure) when it does not.
bool TypeIntoChooser(wxDialog& chooser, const std::string& text);
// Presses the chooser's cancel button.
void CancelChooser(wxDialog& chooser);

// Leaves each chooser shown to the test's own hands (its timers, its pointer) until it closes; one still shown a
// minute later fails the test and is closed.
class CChoosersLeftOpen : public IChooserAnswers {
public:
    CChoosersLeftOpen() : m_guard(AnswerChoosers(this)) {}
    void AnswerFile(wxFileDialog&) override {}
    void AnswerFolder(wxDirDialog&) override {}
    bool LeavesOpen() const override { return true; }

private:
    ScopedHook<IChooserAnswers*> m_guard;
};

} // namespace platform::uitest
