#include "platform/ui/FileDialog.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/ui/WxCast.h"
#include "platform/ui/WxString.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <gtk/gtk.h>

namespace platform {
namespace {

// Our own texts (UTF-8 here, cp1251 for the message box).
constexpr char kOpenTitle[] = "Открыть";
constexpr char kSaveTitle[] = "Сохранить как";
constexpr char kFolderTitle[] = "Выбор папки";
constexpr char kNameRefused[] =
    "Имя содержит знаки, которых нет в кодировке Windows-1251.\nПрограмма не сможет работать с ним. Выберите "
    "другое имя.";
constexpr char kReplaceQuestion[] = "%s уже существует.\nЗаменить?";

std::string ToUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString Wildcard(const std::vector<FileFilter>& filters) {
    wxString wildcard;
    for (const FileFilter& filter : filters) {
        if (!wildcard.empty())
            wildcard += '|';
        wildcard += ToWx(filter.description) + '|';
        for (size_t i = 0; i < filter.patterns.size(); ++i) {
            if (i > 0)
                wildcard += ';';
            wildcard += ToWx(filter.patterns[i]);
        }
    }
    return wildcard;
}

// The creator wx calls takes no context, and only one file dialog is shown at a time.
CFileDialog* g_showing = nullptr;

wxWindow* MakeExtraPanel(wxWindow* parent) {
    CFileDialog* dialog = g_showing;
    auto* chooser = platform::WxKindOf<wxFileDialog>(parent);
    wxWindow* panel = dialog ? dialog->CreateExtraPanel(parent) : nullptr;
    if (!panel || !chooser)
        return panel;
    // wx lets GTK shrink the panel below what its controls need (its minimum width is 0), and the chooser opens at
    // its own width with the file-type combo beside the panel, over what the panel cannot show. The chooser's box
    // around the panel asks for what the panel's controls need, so the chooser is wide enough and shrinks no
    // further; asked again when their texts grow (wx keeps the chooser's size events from the panel).
    const auto askRoom = [panel] {
        GtkWidget* box = gtk_widget_get_parent(panel->GetHandle());
        wxSizer* sizer = panel->GetSizer();
        if (box == nullptr || sizer == nullptr)
            return;
        const int need = std::max(sizer->GetMinSize().x, panel->GetMinSize().x);
        int asked = -1;
        gtk_widget_get_size_request(box, &asked, nullptr);
        if (need > asked)
            gtk_widget_set_size_request(box, need, -1);
    };
    askRoom();
    panel->Bind(wxEVT_IDLE, [askRoom](wxIdleEvent& event) {
        event.Skip();
        askRoom();
    });
    // wx refreshes the extra panel's update state when the chooser's selection changes.
    auto last = std::make_shared<wxString>();
    panel->Bind(wxEVT_UPDATE_UI, [chooser, dialog, last](wxUpdateUIEvent& event) {
        event.Skip();
        const wxString selected = chooser->GetCurrentlySelectedFilename();
        if (selected == *last)
            return;
        *last = selected;
        dialog->SelectionChanged(ToUtf8(selected));
    });
    return panel;
}

FileDialogAnswer RunFileDialog(wxWindow* owner, const FileDialogRequest& request, CFileDialog& dialog) {
    long style = request.open ? wxFD_OPEN : wxFD_SAVE;
    if (request.multiple)
        style |= wxFD_MULTIPLE;
    if (request.fileMustExist)
        style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog chooser(owner, ToWx(request.title), ToWx(request.folder), ToWx(request.fileName),
                         Wildcard(request.filters), style);
    if (!request.filters.empty())
        chooser.SetFilterIndex(std::clamp(request.filterIndex - 1, 0, int(request.filters.size()) - 1));
    CFileDialog* previous = g_showing;
    g_showing = &dialog;
    if (dialog.HasExtraPanel())
        chooser.SetExtraControlCreator(&MakeExtraPanel);
    const int shown = chooser.ShowModal();
    g_showing = previous;

    FileDialogAnswer answer;
    if (shown != wxID_OK)
        return answer;
    answer.ok = true;
    wxArrayString paths;
    if (request.multiple)
        chooser.GetPaths(paths);
    else
        paths.Add(chooser.GetPath());
    for (const wxString& path : paths)
        answer.paths.push_back(ToUtf8(path));
    answer.filterIndex = request.filters.empty() ? 0 : chooser.GetFilterIndex() + 1;
    return answer;
}

FolderDialogAnswer RunFolderDialog(wxWindow* owner, const FolderDialogRequest& request) {
    // A folder that does not exist yet would open GTK's chooser on its recent files: its nearest existing
    // parent is where the user looks.
    std::string start = ToOsPath(request.folder);
    struct stat info;
    while (!start.empty() && (::stat(start.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        const auto slash = start.rfind('/');
        start = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : start.substr(0, slash);
    }
    wxDirDialog chooser(owner, ToWx(request.title), wxString::FromUTF8(start), wxDD_DEFAULT_STYLE);
    if (!request.message.empty()) {
        // GTK's chooser has no text of its own above the folders: the title stays the title.
        GtkWidget* text = gtk_label_new(Cp1251ToUtf8(request.message).c_str());
        gtk_widget_show(text);
        gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(chooser.GetHandle()), text);
    }
    FolderDialogAnswer answer;
    if (chooser.ShowModal() == wxID_OK) {
        answer.ok = true;
        answer.folder = ToUtf8(chooser.GetPath());
    }
    return answer;
}

bool Exists(const CString& path) {
    struct stat info;
    return ::stat(ToOsPath(path).c_str(), &info) == 0;
}

} // namespace
} // namespace platform

using namespace platform;

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const CString& defaultExtension, const CString& fileName, DWORD flags,
                         const CString& filter, wxWindow* parent)
    : m_defaultExtension(defaultExtension), m_flags(flags), m_parent(parent) {
    m_request.open = bOpenFileDialog != FALSE;
    m_request.multiple = (flags & OFN_ALLOWMULTISELECT) != 0;
    m_request.fileMustExist = (flags & OFN_FILEMUSTEXIST) != 0;
    m_request.filters = ParseFileFilter(filter);
    // A name given with its folder starts the dialog there.
    const size_t slash = fileName.find_last_of('/');
    if (slash != CString::npos) {
        m_request.folder = fileName.substr(0, slash == 0 ? 1 : slash);
        m_request.fileName = fileName.substr(slash + 1);
    } else {
        m_request.fileName = fileName;
    }
}

CString CFileDialog::Title() const {
    if (!m_request.title.empty())
        return m_request.title;
    return Utf8ToCp1251(m_request.open ? kOpenTitle : kSaveTitle);
}

CString CFileDialog::GetPathName() const {
    if (m_showing)
        return m_selection;
    return m_paths.empty() ? CString() : m_paths.front();
}

wxWindow* CFileDialog::CreateExtraPanel(wxWindow*) {
    return nullptr;
}

void CFileDialog::SelectionChanged(const std::string& utf8Path) {
    m_selection = ProgramPath(utf8Path).value_or(CString());
    OnFileNameChange();
}

bool CFileDialog::TakePaths(const FileDialogAnswer& answer, std::vector<CString>& paths) const {
    paths.clear();
    for (const std::string& utf8 : answer.paths) {
        const std::optional<CString> path = ProgramPath(utf8);
        if (!path)
            return false;
        paths.push_back(m_request.open ? *path : AddDefaultExtension(*path, m_defaultExtension));
    }
    return true;
}

bool CFileDialog::MayReplace(const CString& path) const {
    if (m_request.open || !(m_flags & OFN_OVERWRITEPROMPT) || !Exists(path))
        return true;
    CString text = Utf8ToCp1251(kReplaceQuestion);
    text.replace(text.find("%s"), 2, PathFileName(path));
    return MessageBox(m_parent, text, Title(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

int CFileDialog::DoModal() {
    FileDialogRequest request = m_request;
    request.title = Title();
    m_paths.clear();
    while (true) {
        m_showing = true;
        m_selection.clear();
        const FileDialogAnswer answer = RunFileDialog(m_parent, request, *this);
        m_showing = false;
        if (!answer.ok || answer.paths.empty())
            return IDCANCEL;
        if (answer.filterIndex > 0)
            request.filterIndex = answer.filterIndex;
        std::vector<CString> paths;
        if (!TakePaths(answer, paths)) {
            MessageBox(m_parent, Utf8ToCp1251(kNameRefused), request.title, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Shown again, the dialog starts where the user was.
        const size_t slash = paths.front().find_last_of('/');
        if (slash != CString::npos)
            request.folder = paths.front().substr(0, slash == 0 ? 1 : slash);
        request.fileName = PathFileName(paths.front());
        if (!MayReplace(paths.front()))
            continue;
        m_paths = std::move(paths);
        // The check sees the filter the user chose, as it sees the name.
        m_request.filterIndex = request.filterIndex;
        if (OnFileNameOK()) {
            m_paths.clear();
            continue;
        }
        return IDOK;
    }
}

CFolderDialog::CFolderDialog(const CString& title, const CString& folder, wxWindow* parent, const CString& message)
    : m_title(title.empty() ? Utf8ToCp1251(kFolderTitle) : title), m_folder(folder), m_parent(parent),
      m_message(message) {}

int CFolderDialog::DoModal() {
    FolderDialogRequest request{m_title, m_folder, m_message};
    while (true) {
        const FolderDialogAnswer answer = RunFolderDialog(m_parent, request);
        if (!answer.ok || answer.folder.empty())
            return IDCANCEL;
        if (const std::optional<CString> folder = ProgramPath(answer.folder)) {
            m_folder = *folder;
            return IDOK;
        }
        MessageBox(m_parent, Utf8ToCp1251(kNameRefused), m_title, MB_OK | MB_ICONEXCLAMATION);
    }
}
