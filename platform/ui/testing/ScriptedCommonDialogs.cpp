#include "platform/ui/testing/ScriptedCommonDialogs.h"

#include "platform/CodePage.h"

#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

namespace platform::uitest {

void CScriptedCommonDialogs::ChooseFiles(std::vector<std::string> paths, int filterIndex,
                                         std::vector<std::string> selections, SelectionCheck check) {
    FileStep step;
    step.answer.ok = true;
    step.answer.paths = std::move(paths);
    step.answer.filterIndex = filterIndex;
    step.selections = std::move(selections);
    step.check = std::move(check);
    m_files.push_back(std::move(step));
}

void CScriptedCommonDialogs::ChooseFolder(std::string folder) {
    m_folders.push_back({true, std::move(folder)});
}

void CScriptedCommonDialogs::ShowSelections(wxWindow* owner, const FileStep& step, CFileDialog& dialog) {
    if (!dialog.HasExtraPanel())
        return;
    // The panel lives in a stand-in of the chooser for as long as the dialog would be shown.
    auto* host = new wxDialog(owner, wxID_ANY, wxASCII_STR("file dialog"));
    wxWindow* panel = dialog.CreateExtraPanel(host);
    EXPECT_NE(panel, nullptr) << "a file dialog with an extra panel made none";
    if (step.check && panel) {
        // Shown, so that the panel paints as the chooser would show it.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        host->SetSizerAndFit(sizer);
        host->Show();
        PumpEvents();
    }
    for (const std::string& selection : step.selections) {
        dialog.SelectionChanged(selection);
        if (step.check && panel) {
            PumpEvents();
            step.check(panel, selection);
        }
    }
    host->Destroy();
}

FileDialogAnswer CScriptedCommonDialogs::RunFileDialog(wxWindow* owner, const FileDialogRequest& request,
                                                       CFileDialog& dialog) {
    m_fileRequests.push_back(request);
    if (m_files.empty()) {
        ADD_FAILURE() << "a file dialog the script does not expect: " << Cp1251ToUtf8(request.title);
        return {};
    }
    FileStep step = std::move(m_files.front());
    m_files.pop_front();
    ShowSelections(owner, step, dialog);
    return step.answer;
}

FolderDialogAnswer CScriptedCommonDialogs::RunFolderDialog(wxWindow*, const FolderDialogRequest& request) {
    m_folderRequests.push_back(request);
    if (m_folders.empty()) {
        ADD_FAILURE() << "a folder dialog the script does not expect: " << Cp1251ToUtf8(request.title);
        return {};
    }
    FolderDialogAnswer answer = std::move(m_folders.front());
    m_folders.pop_front();
    return answer;
}

} // namespace platform::uitest
