#pragma once
// Common dialogs answered from a script, for tests: each file or folder dialog shown takes the next answer,
// and one the script does not expect fails the test and is cancelled. Installed for the object's lifetime.

#include "platform/ui/FileDialog.h"

#include <deque>
#include <functional>
#include <optional>

namespace platform::uitest {

class CScriptedCommonDialogs : public ICommonDialogs {
public:
    CScriptedCommonDialogs() : m_guard(InstallCommonDialogs(this)) {}
    ~CScriptedCommonDialogs() override = default;

    // Called after each selection, once the extra panel saw it, with the panel shown.
    using SelectionCheck = std::function<void(wxWindow* panel, const std::string& selection)>;

    // The next file dialog chooses these paths (UTF-8, as typed), with the filter (1-based; 0 keeps the one the
    // dialog showed); before that its selection moves through `selections`, with its extra panel made, and
    // `check`, when given, looks at the panel after each.
    void ChooseFiles(std::vector<std::string> paths, int filterIndex = 0, std::vector<std::string> selections = {},
                     SelectionCheck check = {});
    void ChooseFile(std::string path, int filterIndex = 0) { ChooseFiles({std::move(path)}, filterIndex); }
    void CancelFileDialog() { m_files.push_back({}); }
    void ChooseFolder(std::string folder);
    void CancelFolderDialog() { m_folders.push_back({}); }

    // What each dialog shown asked for, in order.
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::vector<FolderDialogRequest>& FolderRequests() const { return m_folderRequests; }
    // Every scripted answer has been taken.
    bool Done() const { return m_files.empty() && m_folders.empty(); }

    FileDialogAnswer RunFileDialog(wxWindow* owner, const FileDialogRequest& request, CFileDialog& dialog) override;
    FolderDialogAnswer RunFolderDialog(wxWindow* owner, const FolderDialogRequest& request) override;

private:
    struct FileStep {
        FileDialogAnswer answer;
        std::vector<std::string> selections;
        SelectionCheck check;
    };
    void ShowSelections(wxWindow* owner, const FileStep& step, CFileDialog& dialog);

    ScopedHook<ICommonDialogs*> m_guard;
    std::deque<FileStep> m_files;
    std::deque<FolderDialogAnswer> m_folders;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<FolderDialogRequest> m_folderRequests;
};

} // namespace platform::uitest
