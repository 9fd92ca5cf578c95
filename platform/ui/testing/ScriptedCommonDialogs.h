#pragma once
// GTK's file and folder choosers answered from a script, for tests: each chooser the program shows takes the next
// answer, chosen in the chooser itself (platform/ui/testing/ChooserDriver.h), and one the script does not expect
// fails the test and is cancelled. Answers for the object's lifetime.

#include "platform/ui/testing/ChooserDriver.h"

#include <deque>
#include <functional>
#include <optional>

namespace platform::uitest {

class CScriptedCommonDialogs : public IChooserAnswers {
public:
    CScriptedCommonDialogs() : m_guard(AnswerChoosers(this)) {}
    ~CScriptedCommonDialogs() override = default;

    // Called after each selection, once the extra panel saw it, with the panel shown.
    using SelectionCheck = std::function<void(wxWindow* panel, const std::string& selection)>;

    // The next file chooser chooses these paths (UTF-8; a name alone is typed in the folder the chooser shows),
    // with the filter (1-based; 0 keeps the one the chooser showed); before that its selection moves through
    // `selections`, and `check`, when given, looks at the extra panel after each (once, at the start, without any).
    void ChooseFiles(std::vector<std::string> paths, int filterIndex = 0, std::vector<std::string> selections = {},
                     SelectionCheck check = {});
    void ChooseFile(std::string path, int filterIndex = 0) { ChooseFiles({std::move(path)}, filterIndex); }
    void CancelFileDialog() { m_files.push_back({}); }
    void ChooseFolder(std::string folder);
    void CancelFolderDialog() { m_folders.push_back({}); }

    // What each chooser shown asked for, in order.
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::vector<FolderDialogRequest>& FolderRequests() const { return m_folderRequests; }
    // Every scripted answer has been taken.
    bool Done() const { return m_files.empty() && m_folders.empty(); }

    void AnswerFile(wxFileDialog& chooser) override;
    void AnswerFolder(wxDirDialog& chooser) override;

private:
    struct FileStep {
        bool ok = false;
        std::vector<std::string> paths;
        int filterIndex = 0;
        std::vector<std::string> selections;
        SelectionCheck check;
    };
    struct FolderStep {
        bool ok = false;
        std::string folder;
    };

    ScopedHook<IChooserAnswers*> m_guard;
    std::deque<FileStep> m_files;
    std::deque<FolderStep> m_folders;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<FolderDialogRequest> m_folderRequests;
};

} // namespace platform::uitest
