#include "platform/ui/testing/ChooserDriver.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace platform::uitest {
namespace {

Hook<IChooserAnswers*> g_answers;

// GTK gives a chooser's folder and files a moment after they are asked for: a loaded machine may take a while.
constexpr int kChooserWait = 20000;

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

GtkFileChooser* Gtk(wxDialog& chooser) {
    return GTK_FILE_CHOOSER(chooser.GetHandle());
}

std::string Take(gchar* text) {
    std::string taken = text != nullptr ? text : "";
    g_free(text);
    return taken;
}

std::set<std::string> Chosen(GtkFileChooser* gtk) {
    std::set<std::string> chosen;
    GSList* names = gtk_file_chooser_get_filenames(gtk);
    for (GSList* n = names; n != nullptr; n = n->next)
        chosen.insert(Take(static_cast<gchar*>(n->data)));
    g_slist_free(names);
    return chosen;
}

// The button of the chooser that gives the response, as the person clicks it; without a pointer to click with, the
// button's own click.
void Press(wxDialog& chooser, GtkResponseType response) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser.GetHandle()), response);
    if (button == nullptr) {
        gtk_dialog_response(GTK_DIALOG(chooser.GetHandle()), response);
        return;
    }
    if (HasXInput() && gtk_widget_get_mapped(button)) {
        GdkWindow* window = gtk_widget_get_window(button);
        GtkAllocation place;
        gtk_widget_get_allocation(button, &place);
        int x = 0, y = 0;
        gdk_window_get_origin(window, &x, &y);
        XClickAt(CPoint(x + place.x + place.width / 2, y + place.y + place.height / 2));
        if (PumpUntil([&chooser] { return !chooser.IsModal(); }, kChooserWait))
            return;
    }
    if (chooser.IsModal())
        gtk_button_clicked(GTK_BUTTON(button));
}

// The chooser's list of files: the one tree view in it (its places are a list box).
GtkTreeView* FileList(GtkWidget* widget) {
    if (GTK_IS_TREE_VIEW(widget))
        return GTK_TREE_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkTreeView* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c != nullptr && found == nullptr; c = c->next)
        found = FileList(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// The list's row of the file, null while the list does not show it.
GtkTreePath* RowOf(GtkTreeView* list, const std::string& path) {
    GtkTreeModel* model = gtk_tree_view_get_model(list);
    if (model == nullptr)
        return nullptr;
    int column = -1;
    for (int c = 0; c < gtk_tree_model_get_n_columns(model) && column < 0; ++c)
        if (gtk_tree_model_get_column_type(model, c) == G_TYPE_FILE)
            column = c;
    GtkTreeIter iter;
    for (bool more = column >= 0 && gtk_tree_model_get_iter_first(model, &iter); more;
         more = gtk_tree_model_iter_next(model, &iter)) {
        GFile* file = nullptr;
        gtk_tree_model_get(model, &iter, column, &file, -1);
        const std::string name = file != nullptr ? Take(g_file_get_path(file)) : std::string();
        if (file != nullptr)
            g_object_unref(file);
        if (name == path)
            return gtk_tree_model_get_path(model, &iter);
    }
    return nullptr;
}

// Opens the folder in the chooser and picks the files in its list as a person does with the keys: the cursor to
// the first, the others added to the selection; false (a test failure) when the list does not show them.
bool PickInList(wxFileDialog& chooser, const std::vector<std::string>& paths) {
    GtkFileChooser* gtk = Gtk(chooser);
    const std::string folder = std::filesystem::path(paths.front()).parent_path().string();
    if (Take(gtk_file_chooser_get_current_folder(gtk)) != folder && !gtk_file_chooser_set_current_folder(gtk, folder.c_str())) {
        ADD_FAILURE() << "the chooser cannot open " << folder;
        return false;
    }
    GtkTreeView* list = FileList(chooser.GetHandle());
    if (list == nullptr) {
        ADD_FAILURE() << "the chooser shows no list of files";
        return false;
    }
    std::vector<GtkTreePath*> rows;
    const auto shown = [&] {
        for (GtkTreePath* row : rows)
            gtk_tree_path_free(row);
        rows.clear();
        for (const std::string& path : paths)
            if (GtkTreePath* row = RowOf(list, path))
                rows.push_back(row);
        return rows.size() == paths.size();
    };
    if (!PumpUntil(shown, kChooserWait)) {
        ADD_FAILURE() << "the chooser's list does not show " << paths.front() << " (" << paths.size() << " files)";
        return false;
    }
    gtk_widget_grab_focus(GTK_WIDGET(list));
    gtk_tree_view_set_cursor(list, rows.front(), nullptr, FALSE);
    for (size_t i = 1; i < rows.size(); ++i)
        gtk_tree_selection_select_path(gtk_tree_view_get_selection(list), rows[i]);
    for (GtkTreePath* row : rows)
        gtk_tree_path_free(row);
    return true;
}

// The chooser's own widget inside its dialog.
GtkWidget* ChooserWidget(GtkWidget* widget) {
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c != nullptr && found == nullptr; c = c->next)
        found = ChooserWidget(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// Whether the chooser's filter shows the file in its list.
bool FilterShows(const wxFileDialog& chooser, const std::string& path) {
    const std::vector<FileFilter> filters = ParseFileFilter(Utf8ToCp1251(Utf8(chooser.GetWildcard())));
    const int shown = filters.empty() ? -1 : chooser.GetFilterIndex();
    if (shown < 0 || shown >= int(filters.size()))
        return true;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const CString& pattern : filters[shown].patterns)
        if (g_pattern_match_simple(Cp1251ToUtf8(pattern).c_str(), name.c_str()))
            return true;
    return false;
}

// Types the path into the chooser's location field, as a person does for a file its filter hides.
bool TypeLocation(wxFileDialog& chooser, const std::string& path) {
    GtkWidget* widget = ChooserWidget(chooser.GetHandle());
    if (widget == nullptr) {
        ADD_FAILURE() << "the chooser has no location to type into";
        return false;
    }
    g_signal_emit_by_name(widget, "location-popup", path.c_str());
    return true;
}

std::string Absolute(GtkFileChooser* gtk, const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    return (std::filesystem::path(Take(gtk_file_chooser_get_current_folder(gtk))) / path).string();
}

// wx announces each modal run before its loop starts: the answers' turn comes inside that loop, with the chooser
// on the screen.
class CChooserNotice : public wxModalDialogHook {
protected:
    // wx announces a chooser twice (its own run and the dialog's it calls): it is answered once.
    int Enter(wxDialog* shown) override {
        if (wxTheApp == nullptr || (dynamic_cast<wxFileDialog*>(shown) == nullptr &&
                                    dynamic_cast<wxDirDialog*>(shown) == nullptr) ||
            !m_announced.insert(shown).second)
            return wxID_NONE;
        wxTheApp->CallAfter([self = wxWeakRef<wxDialog>(shown)] {
            if (self && self->IsModal())
                Answer(*self);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* shown) override { m_announced.erase(shown); }

private:
    static void Answer(wxDialog& chooser) {
        if (!PumpUntil([&chooser] { return gtk_widget_get_mapped(chooser.GetHandle()); }, kChooserWait))
            ADD_FAILURE() << "the chooser \"" << Utf8(chooser.GetTitle()) << "\" did not show";
        IChooserAnswers* answers = g_answers.Get();
        if (answers == nullptr)
            ADD_FAILURE() << "a chooser no test answers: " << Utf8(chooser.GetTitle());
        else if (auto* file = dynamic_cast<wxFileDialog*>(&chooser))
            answers->AnswerFile(*file);
        else if (auto* folder = dynamic_cast<wxDirDialog*>(&chooser))
            answers->AnswerFolder(*folder);
        if (chooser.IsModal())
            CancelChooser(chooser);
    }

    std::set<wxDialog*> m_announced;
};

std::vector<FileFilter> FiltersOf(const wxString& wildcard) {
    return ParseFileFilter(Utf8ToCp1251(Utf8(wildcard)));
}

} // namespace

ScopedHook<IChooserAnswers*> AnswerChoosers(IChooserAnswers* answers) {
    // Registered once for the process and never taken back: wx's list of hooks outlives every test.
    static CChooserNotice* const notice = [] {
        auto* hook = new CChooserNotice();
        hook->Register();
        return hook;
    }();
    (void)notice;
    return ScopedHook<IChooserAnswers*>(g_answers, answers);
}

FileDialogRequest RequestOf(const wxFileDialog& chooser) {
    FileDialogRequest request;
    request.open = !chooser.HasFlag(wxFD_SAVE);
    request.multiple = chooser.HasFlag(wxFD_MULTIPLE);
    request.fileMustExist = chooser.HasFlag(wxFD_FILE_MUST_EXIST);
    request.title = Utf8ToCp1251(Utf8(chooser.GetMessage()));
    request.folder = Utf8ToCp1251(Utf8(chooser.GetDirectory()));
    // What the program gave, not what the chooser shows by now.
    if (!request.multiple)
        request.fileName = Utf8ToCp1251(Utf8(chooser.wxFileDialogBase::GetFilename()));
    request.filters = FiltersOf(chooser.GetWildcard());
    if (!request.filters.empty())
        request.filterIndex = chooser.GetFilterIndex() + 1;
    return request;
}

FolderDialogRequest RequestOf(const wxDirDialog& chooser) {
    FolderDialogRequest request;
    GtkFileChooser* gtk = GTK_FILE_CHOOSER(chooser.GetHandle());
    request.title = Utf8ToCp1251(gtk_window_get_title(GTK_WINDOW(chooser.GetHandle())));
    request.folder = Utf8ToCp1251(Take(gtk_file_chooser_get_current_folder(gtk)));
    if (GtkWidget* extra = gtk_file_chooser_get_extra_widget(gtk); extra != nullptr && GTK_IS_LABEL(extra))
        request.message = Utf8ToCp1251(gtk_label_get_text(GTK_LABEL(extra)));
    return request;
}

bool SelectInChooser(wxFileDialog& chooser, const std::string& path) {
    if (!PickInList(chooser, {path}))
        return false;
    if (!PumpUntil([&] { return Utf8(chooser.GetCurrentlySelectedFilename()) == path; }, kChooserWait)) {
        ADD_FAILURE() << "the chooser did not select " << path << " (it shows "
                      << Utf8(chooser.GetCurrentlySelectedFilename()) << ")";
        return false;
    }
    PumpEvents();
    return true;
}

bool AcceptFiles(wxFileDialog& chooser, const std::vector<std::string>& paths, int filterIndex) {
    GtkFileChooser* gtk = Gtk(chooser);
    if (filterIndex > 0)
        chooser.SetFilterIndex(filterIndex - 1);
    std::set<std::string> wanted;
    for (const std::string& path : paths)
        wanted.insert(Absolute(gtk, path));
    if (wanted.empty()) {
        ADD_FAILURE() << "no file to choose";
        return false;
    }
    const std::filesystem::path first(*wanted.begin());
    if (chooser.HasFlag(wxFD_SAVE)) {
        // A person opens the folder and types the name.
        if (!gtk_file_chooser_set_current_folder(gtk, first.parent_path().c_str())) {
            ADD_FAILURE() << "the chooser cannot open " << first.parent_path();
            return false;
        }
        gtk_file_chooser_set_current_name(gtk, first.filename().c_str());
    } else {
        for (const std::string& path : wanted) {
            if (chooser.HasFlag(wxFD_FILE_MUST_EXIST) && !std::filesystem::exists(path)) {
                ADD_FAILURE() << "an open chooser cannot choose " << path << ", which does not exist";
                return false;
            }
        }
        std::vector<std::string> inOrder;
        for (const std::string& path : paths)
            inOrder.push_back(Absolute(gtk, path));
        if (inOrder.size() == 1 && !FilterShows(chooser, inOrder.front())) {
            if (!TypeLocation(chooser, inOrder.front()))
                return false;
        } else if (!PickInList(chooser, inOrder)) {
            return false;
        }
    }
    if (!PumpUntil([&] { return Chosen(gtk) == wanted; }, kChooserWait)) {
        ADD_FAILURE() << "the chooser did not take " << *wanted.begin() << " (" << wanted.size() << " files)";
        return false;
    }
    Press(chooser, GTK_RESPONSE_ACCEPT);
    return true;
}

bool AcceptFolder(wxDirDialog& chooser, const std::string& folder) {
    GtkFileChooser* gtk = Gtk(chooser);
    if (!gtk_file_chooser_set_current_folder(gtk, folder.c_str())) {
        ADD_FAILURE() << "the chooser cannot open " << folder;
        return false;
    }
    const auto plain = [](const std::string& path) {
        std::string normal = std::filesystem::path(path).lexically_normal().string();
        while (normal.size() > 1 && normal.back() == '/')
            normal.pop_back();
        return normal;
    };
    const auto shows = [&] { return plain(Take(gtk_file_chooser_get_filename(gtk))) == plain(folder); };
    if (!PumpUntil(shows, kChooserWait)) {
        ADD_FAILURE() << "the chooser did not open " << folder;
        return false;
    }
    Press(chooser, GTK_RESPONSE_ACCEPT);
    return true;
}

void CChoosersLeftOpen::AnswerFile(wxFileDialog& chooser) {
    if (!PumpUntil([&chooser] { return !chooser.IsModal(); }, 3 * kChooserWait))
        ADD_FAILURE() << "the test left the chooser open";
}

void CChoosersLeftOpen::AnswerFolder(wxDirDialog& chooser) {
    if (!PumpUntil([&chooser] { return !chooser.IsModal(); }, 3 * kChooserWait))
        ADD_FAILURE() << "the test left the chooser open";
}

void CancelChooser(wxDialog& chooser) {
    Press(chooser, GTK_RESPONSE_CANCEL);
}

} // namespace platform::uitest
