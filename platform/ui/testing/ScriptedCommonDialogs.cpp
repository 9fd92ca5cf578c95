/*
 * Queues scripted answers and spends one on each chooser shown, first in, first out, with files
 * and folders in separate queues. A chooser's request is recorded before its queue is looked at,
 * so an unexpected chooser is listed too. For files the selections and panel checks come first and
 * the acceptance last; returning without accepting leaves the chooser unanswered.
 */
#include "platform/ui/testing/ScriptedCommonDialogs.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace platform::uitest {

void CScriptedCommonDialogs::ChooseFiles(std::vector<std::string> paths, int filterIndex,
                                         std::vector<std::string> selections, SelectionCheck check) {
    FileStep step;
    step.ok = true;
    step.paths = std::move(paths);
    step.filterIndex = filterIndex;
    step.selections = std::move(selections);
    step.check = std::move(check);
    m_files.push_back(std::move(step));
}

void CScriptedCommonDialogs::ChooseFolder(std::string folder) {
    m_folders.push_back({true, std::move(folder)});
}

void CScriptedCommonDialogs::AnswerFile(wxFileDialog& chooser) {
    const FileDialogRequest request = RequestOf(chooser);
    m_fileRequests.push_back(request);
    if (m_files.empty()) {
        ADD_FAILURE() << "a file dialog the script does not expect: " << Cp1251ToUtf8(request.title);
        return;
    }
    // The step leaves the queue before the chooser is touched, so a selection that fails still
    // uses up its answer and the next chooser gets the next one.
    FileStep step = std::move(m_files.front());
    m_files.pop_front();
    for (const std::string& selection : step.selections) {
        if (!SelectInChooser(chooser, selection))
            return;
        if (step.check) {
            wxWindow* panel = chooser.GetExtraControl();
            EXPECT_NE(panel, nullptr) << "a file dialog with an extra panel made none";
            // EXPECT_NE records the failure but does not leave the function, so null is tested
            // again.
            if (panel != nullptr)
                step.check(panel, selection);
        }
    }
    // A file still to be made cannot be selected: the panel is looked at as the chooser opened.
    if (step.selections.empty() && step.check) {
        if (wxWindow* panel = chooser.GetExtraControl())
            step.check(panel, std::string());
        else
            ADD_FAILURE() << "a file dialog with an extra panel made none";
    }
    // A cancelling step is a default FileStep: no selections, no check and ok false, so it passes
    // through here without touching the chooser.
    if (step.ok)
        AcceptFiles(chooser, step.paths, step.filterIndex);
}

void CScriptedCommonDialogs::AnswerFolder(wxDirDialog& chooser) {
    const FolderDialogRequest request = RequestOf(chooser);
    m_folderRequests.push_back(request);
    if (m_folders.empty()) {
        ADD_FAILURE() << "a folder dialog the script does not expect: " << Cp1251ToUtf8(request.title);
        return;
    }
    FolderStep step = std::move(m_folders.front());
    m_folders.pop_front();
    if (step.ok)
        AcceptFolder(chooser, step.folder);
}

} // namespace platform::uitest
