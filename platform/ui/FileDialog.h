#pragma once
// The common file and folder dialogs: GTK's choosers, shown through wx. Whatever the user chooses passes the same
// checks: a name outside cp1251 is refused with a message and the dialog shown again, a save dialog adds its
// default extension and asks before replacing a file (through the layer's message box, platform/MessageBox.h).

#include "platform/FileDialogs.h"

#include <string>
#include <vector>

class wxWindow;
class CFileDialog;

namespace platform {

struct FileDialogRequest {
    bool open = true;
    bool multiple = false;
    bool fileMustExist = false;
    CString title;
    CString folder;   // where the dialog starts; empty for the current folder
    CString fileName; // the name it shows at first
    std::vector<FileFilter> filters;
    int filterIndex = 1; // 1-based
};

struct FileDialogAnswer {
    bool ok = false;
    std::vector<std::string> paths; // UTF-8, as the file system names them
    int filterIndex = 0;            // 1-based; 0 keeps the request's
};

struct FolderDialogRequest {
    CString title;
    CString folder;  // where the dialog starts: the nearest folder of this path that exists
    CString message; // shown with the folders; none when empty
};

struct FolderDialogAnswer {
    bool ok = false;
    std::string folder; // UTF-8
};

} // namespace platform

class CFileDialog {
public:
    // The default extension comes with or without its dot; the filter is "Text (*.a;*.b)|*.a;*.b|...||".
    CFileDialog(BOOL bOpenFileDialog, const CString& defaultExtension = {}, const CString& fileName = {},
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const CString& filter = {},
                wxWindow* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with the chosen paths, or IDCANCEL.
    virtual int DoModal();

    void SetTitle(const CString& title) { m_request.title = title; }
    void SetInitialFolder(const CString& folder) { m_request.folder = folder; }
    void SetFilterIndex(int index) { m_request.filterIndex = index; }
    int GetFilterIndex() const { return m_request.filterIndex; }

    // The chosen path (the first of several); while the dialog is shown, the selected one.
    CString GetPathName() const;
    CString GetFileName() const { return platform::PathFileName(GetPathName()); }

    // An extra panel under the file list (a preview). The dialog owns and destroys it; it lives while the
    // dialog is shown.
    virtual bool HasExtraPanel() const { return false; }
    virtual wxWindow* CreateExtraPanel(wxWindow* parent);
    // The selection changed; GetPathName tells the new one (empty for none or a name outside cp1251).
    virtual void OnFileNameChange() {}
    // Called with the chosen paths before the dialog closes with OK; TRUE keeps it open.
    virtual BOOL OnFileNameOK() { return FALSE; }

    // The selection in the shown chooser is now this UTF-8 path.
    void SelectionChanged(const std::string& utf8Path);

private:
    CString Title() const;
    // The answer's paths as the programs keep them; false when one is outside cp1251.
    bool TakePaths(const platform::FileDialogAnswer& answer, std::vector<CString>& paths) const;
    bool MayReplace(const CString& path) const;

    platform::FileDialogRequest m_request;
    CString m_defaultExtension;
    DWORD m_flags;
    wxWindow* m_parent;
    std::vector<CString> m_paths;
    bool m_showing = false;
    CString m_selection;
};

class CFolderDialog {
public:
    CFolderDialog(const CString& title, const CString& folder, wxWindow* parent = nullptr,
                  const CString& message = CString());

    // IDOK with the chosen folder, or IDCANCEL.
    int DoModal();
    const CString& GetFolderPath() const { return m_folder; }

private:
    CString m_title;
    CString m_folder;
    wxWindow* m_parent;
    CString m_message;
};
