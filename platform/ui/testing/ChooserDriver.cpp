#include "platform/ui/testing/ChooserDriver.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/GtkWidgets.h"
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
#include <cstdio>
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


// The centre of a GTK widget on the screen.
CPoint CentreOf(GtkWidget* widget) {
    GtkAllocation place;
    gtk_widget_get_allocation(widget, &place);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, top, place.width / 2, place.height / 2, &x, &y);
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return CPoint(originX + x, originY + y);
}

// The chooser's window gets the keyboard, as a click on its title gives it.
void FocusChooser(wxDialog& chooser) {
    const auto focused = [&chooser] { return gtk_window_has_toplevel_focus(GTK_WINDOW(chooser.GetHandle())); };
    if (focused())
        return;
    XFocus(&chooser);
    PumpUntil(focused, kChooserWait);
}

// The button of the chooser that gives the response, clicked as the person clicks it.
bool Press(wxDialog& chooser, GtkResponseType response) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser.GetHandle()), response);
    if (button == nullptr || !PumpUntil([button] { return gtk_widget_is_sensitive(button) && gtk_widget_get_mapped(button); }, kChooserWait)) {
        ADD_FAILURE() << "the chooser shows no button to press";
        return false;
    }
    XClickAt(CentreOf(button));
    return true;
}

// The widget that has the keyboard in the chooser.
GtkWidget* Focused(wxDialog& chooser) {
    return gtk_window_get_focus(GTK_WINDOW(chooser.GetHandle()));
}

// Whether GTK is done completing what the location shows: it completes a name once it has read the folder the
// text names, and only an open or folder chooser completes at all.
bool CompletionSettled(GtkEntry* field, GtkFileChooserAction action) {
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE || action == GTK_FILE_CHOOSER_ACTION_CREATE_FOLDER)
        return true;
    GtkEntryCompletion* completion = gtk_entry_get_completion(field);
    return completion == nullptr || gtk_entry_completion_get_inline_completion(completion);
}

// The text put on the clipboard and pasted over the whole field with Ctrl+V, as a person pastes a path: one
// insertion, so GTK's completion of a half-typed name cannot land inside it. Once GTK has read the folder, the
// name it completed (selected) is deleted, as a person deletes it. False when the field does not come to show
// the text.
bool PasteInto(GtkEntry* field, GtkFileChooserAction action, const std::string& utf8) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), int(utf8.size()));
    XPressKey('a', KeyState{false, true, false});
    XPressKey('v', KeyState{false, true, false});
    const auto shows = [field, action, &utf8] {
        if (!CompletionSettled(field, action))
            return false;
        if (utf8 == gtk_entry_get_text(field))
            return true;
        int from = 0, to = 0;
        if (gtk_editable_get_selection_bounds(GTK_EDITABLE(field), &from, &to) && from != to &&
            std::string(gtk_entry_get_text(field)).rfind(utf8, 0) == 0)
            XPressKey(WXK_DELETE);
        return false;
    };
    return PumpUntil(shows, kChooserWait / 2);
}

// The chooser's entry for a typed location (its name field in a save chooser): shown with Ctrl+L where the
// chooser has no name field, and `text` pasted over it. Keys sent while the chooser was still settling can be
// lost: a person looks and pastes the text again.
bool TypeLocation(wxDialog& chooser, const std::string& text) {
    GtkEntry* field = nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
        FocusChooser(chooser);
        // A field of the program's panel under the list may have the keyboard: that is not the location.
        const auto entry = [&chooser] {
            GtkWidget* focused = Focused(chooser);
            GtkWidget* panel = gtk_file_chooser_get_extra_widget(Gtk(chooser));
            return GTK_IS_ENTRY(focused) &&
                   (panel == nullptr || (focused != panel && !gtk_widget_is_ancestor(focused, panel)));
        };
        if (!entry())
            XPressKey('l', KeyState{false, true, false});
        if (!PumpUntil(entry, kChooserWait))
            continue;
        field = GTK_ENTRY(Focused(chooser));
        if (PasteInto(field, gtk_file_chooser_get_action(Gtk(chooser)), text))
            return true;
    }
    if (field == nullptr)
        ADD_FAILURE() << "the chooser shows no location to type into";
    else
        ADD_FAILURE() << "the chooser's location shows \"" << gtk_entry_get_text(field) << "\", not \"" << text
                      << "\"";
    return false;
}

// The typed location confirmed with Return, as the chooser's default button takes it: a click on the button
// while GTK's completions are up only closes them.
void ConfirmLocation() {
    XPressKey(WXK_RETURN);
}

// The chooser's list of files: the one tree view in it (its places are a list box).
GtkTreeView* FileList(GtkWidget* widget) {
    GtkWidget* found = FindGtkWidget(widget, [](GtkWidget* w) { return GTK_IS_TREE_VIEW(w); });
    return found != nullptr ? GTK_TREE_VIEW(found) : nullptr;
}

// The typed location confirmed; true once the chooser closed.
// Return with GTK's list of completions up only closes the list: the person presses it again.
bool Accept(wxDialog& chooser) {
    // Only while the chooser itself has the keyboard: a question on top of it is not answered by the repeat.
    for (int press = 0; press < 3 && (press == 0 || gtk_window_is_active(GTK_WINDOW(chooser.GetHandle()))); ++press) {
        ConfirmLocation();
        if (PumpUntil([&chooser] { return !chooser.IsModal(); }, kChooserWait / 3))
            return true;
    }
    return PumpUntil([&chooser] { return !chooser.IsModal(); }, kChooserWait / 3);
}

// The chooser's combo of file types, not one of the program's panel under the list (`extra`).
GtkComboBox* FilterCombo(GtkWidget* widget, GtkWidget* extra) {
    GtkWidget* found = FindGtkWidget(
        widget, [](GtkWidget* w) { return GTK_IS_COMBO_BOX(w) && gtk_widget_get_mapped(w); }, extra);
    return found != nullptr ? GTK_COMBO_BOX(found) : nullptr;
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

// The row's centre on the screen, the row scrolled into the list's view as a person scrolls to it; false while
// the list does not show the row.
bool RowCentre(GtkTreeView* list, GtkTreePath* row, CPoint& centre) {
    GdkRectangle cell;
    gtk_tree_view_scroll_to_cell(list, row, nullptr, FALSE, 0, 0);
    gtk_tree_view_get_cell_area(list, row, gtk_tree_view_get_column(list, 0), &cell);
    GdkWindow* bin = gtk_tree_view_get_bin_window(list);
    if (bin == nullptr || cell.height <= 0)
        return false;
    int x = 0, y = 0;
    gdk_window_get_origin(bin, &x, &y);
    centre = CPoint(x + cell.x + std::min(cell.width / 2, 30), y + cell.y + cell.height / 2);
    return true;
}

// A path as the person types it: a name alone is in the folder the chooser shows.
std::string Absolute(GtkFileChooser* gtk, const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    return (std::filesystem::path(Take(gtk_file_chooser_get_current_folder(gtk))) / path).string();
}

// The chooser opened on the folder (UTF-8), typed into its location as a person does when it shows another.
bool OpenFolder(wxFileDialog& chooser, const std::string& folder) {
    GtkFileChooser* gtk = Gtk(chooser);
    const auto there = [gtk, &folder] { return Take(gtk_file_chooser_get_current_folder(gtk)) == folder; };
    // Where Return did not reach the location (the program's panel took the keyboard), the person clicks Open,
    // once the location still names the folder alone.
    const auto namesFolder = [&chooser, &folder] {
        GtkWidget* focused = Focused(chooser);
        return focused != nullptr && GTK_IS_ENTRY(focused) && folder + "/" == gtk_entry_get_text(GTK_ENTRY(focused));
    };
    // A folder typed and confirmed is opened, not chosen. A save chooser that finishes reading the typed folder
    // only then adds the names they all begin with and lists them, and Return may open nothing: the person looks
    // and types the folder again.
    for (int attempt = 0; attempt < 3 && !there(); ++attempt) {
        if (!TypeLocation(chooser, folder + "/"))
            return false;
        ConfirmLocation();
        if (!PumpUntil(there, kChooserWait / 2) && namesFolder() && Press(chooser, GTK_RESPONSE_ACCEPT))
            PumpUntil(there, kChooserWait);
    }
    if (!there()) {
        GtkWidget* focused = Focused(chooser);
        ADD_FAILURE() << "the chooser did not open " << folder << " (it shows "
                      << Take(gtk_file_chooser_get_current_folder(gtk)) << "; the keyboard is at "
                      << (focused != nullptr ? G_OBJECT_TYPE_NAME(focused) : "nothing") << " showing \""
                      << (focused != nullptr && GTK_IS_ENTRY(focused) ? gtk_entry_get_text(GTK_ENTRY(focused)) : "")
                      << "\"; a pop-up " << (IsPopupMenuShown() ? "is" : "is not") << " up)";
        return false;
    }
    return true;
}

// Clicks the files in the chooser's list, the first alone and the others with Ctrl held, as a person picks
// several; false (a test failure) when the list does not show them.
bool PickInList(wxFileDialog& chooser, const std::vector<std::string>& paths) {
    if (!OpenFolder(chooser, std::filesystem::path(paths.front()).parent_path().string()))
        return false;
    GtkTreeView* list = FileList(chooser.GetHandle());
    if (list == nullptr) {
        ADD_FAILURE() << "the chooser shows no list of files";
        return false;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        CPoint centre;
        const auto shown = [&] {
            GtkTreePath* row = RowOf(list, paths[i]);
            const bool found = row != nullptr && RowCentre(list, row, centre);
            if (row != nullptr)
                gtk_tree_path_free(row);
            return found;
        };
        const auto selected = [&] {
            GtkTreePath* row = RowOf(list, paths[i]);
            const bool is = row != nullptr && gtk_tree_selection_path_is_selected(gtk_tree_view_get_selection(list), row);
            if (row != nullptr)
                gtk_tree_path_free(row);
            return is;
        };
        // A list still filling moves its rows under the pointer: the person looks and clicks the row again.
        bool picked = false;
        for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
            if (!PumpUntil(shown, kChooserWait)) {
                ADD_FAILURE() << "the chooser's list does not show " << paths[i];
                return false;
            }
            XClickAt(centre, 1, KeyState{false, i > 0, false});
            picked = PumpUntil(selected, 2000);
        }
        if (!picked) {
            ADD_FAILURE() << "the chooser's list did not select " << paths[i];
            return false;
        }
    }
    return true;
}

std::vector<FileFilter> FiltersOf(const wxString& wildcard) {
    return ParseFileFilter(Utf8ToCp1251(Utf8(wildcard)));
}

// Whether the chooser's file type shows the file in its list.
bool FilterShows(const wxFileDialog& chooser, const std::string& path) {
    const std::vector<FileFilter> filters = FiltersOf(chooser.GetWildcard());
    const int shown = filters.empty() ? -1 : chooser.GetFilterIndex();
    if (shown < 0 || shown >= int(filters.size()))
        return true;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const CString& pattern : filters[shown].patterns)
        if (g_pattern_match_simple(Cp1251ToUtf8(pattern).c_str(), name.c_str()))
            return true;
    return false;
}

// Whether GTK takes the typed path as the file chosen: a folder's name is opened, and a folder that is not there
// stops the chooser with GTK's own error window (so does a file in the folder's place), which no test answers.
// False (a test failure) for those.
bool Typeable(const std::string& path) {
    const std::filesystem::path typed(path);
    if (std::filesystem::is_directory(typed)) {
        ADD_FAILURE() << "a chooser opens the folder " << path << " rather than choosing it as a file";
        return false;
    }
    if (!std::filesystem::is_directory(typed.parent_path())) {
        ADD_FAILURE() << "no chooser chooses " << path << ": its folder is not there";
        return false;
    }
    return true;
}

// Picks the file type of the chooser's combo by the mouse: the combo clicked, the type clicked in its list.
bool PickFilter(wxFileDialog& chooser, int filterIndex) {
    const std::vector<FileFilter> filters = FiltersOf(chooser.GetWildcard());
    GtkComboBox* combo = FilterCombo(chooser.GetHandle(), gtk_file_chooser_get_extra_widget(Gtk(chooser)));
    if (filterIndex < 1 || filterIndex > int(filters.size()) || combo == nullptr) {
        ADD_FAILURE() << "the chooser has no file type " << filterIndex;
        return false;
    }
    if (gtk_combo_box_get_active(combo) == filterIndex - 1)
        return true;
    FocusChooser(chooser);
    XClickAt(CentreOf(GTK_WIDGET(combo)));
    if (!PumpUntil([] { return IsPopupMenuShown(); }, kChooserWait)) {
        ADD_FAILURE() << "the chooser's file types did not open";
        return false;
    }
    // The list shows each type in a cell, in the order of the filter.
    const std::vector<MenuItemOnScreen> items = ShownPopupMenuItems();
    if (items.size() != filters.size()) {
        CancelShownPopupMenu();
        ADD_FAILURE() << "the chooser's file types show " << items.size() << " types, not " << filters.size();
        return false;
    }
    XClickAt(items[filterIndex - 1].centre);
    return PumpUntil([&] { return gtk_combo_box_get_active(combo) == filterIndex - 1; }, kChooserWait);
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
        const unsigned show = ++m_shows;
        // The test's own timers run in the chooser's loop: waiting there for them to close it would stop them.
        if (IChooserAnswers* answers = g_answers.Get(); answers != nullptr && answers->LeavesOpen()) {
            g_timeout_add_full(G_PRIORITY_DEFAULT, 3 * kChooserWait, &CloseLeftOpen, new Shown{shown, show},
                               [](gpointer data) { delete static_cast<Shown*>(data); });
            return wxID_NONE;
        }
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

    struct Shown {
        wxWeakRef<wxDialog> chooser;
        unsigned show;
    };
    static gboolean CloseLeftOpen(gpointer data) {
        const auto* shown = static_cast<const Shown*>(data);
        if (shown->chooser && shown->chooser->IsModal() && shown->show == m_shows) {
            ADD_FAILURE() << "the test left the chooser open";
            shown->chooser->EndModal(wxID_CANCEL);
        }
        return G_SOURCE_REMOVE;
    }

    static inline unsigned m_shows = 0;
    std::set<wxDialog*> m_announced;
};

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
    // A name the list cannot show (a file still to be made, one the chosen type hides, any file in a save
    // chooser) is typed, as a person does; GTK tells an open chooser's panel the typed name after a pause.
    const bool inList = std::filesystem::is_directory(path) ||
                        (!chooser.HasFlag(wxFD_SAVE) && std::filesystem::is_regular_file(path) && FilterShows(chooser, path));
    if (!inList) {
        if (!Typeable(path) || !TypeLocation(chooser, path))
            return false;
        if (!chooser.HasFlag(wxFD_SAVE) &&
            !PumpUntil([&] { return Utf8(chooser.GetCurrentlySelectedFilename()) == path; }, kChooserWait)) {
            ADD_FAILURE() << "the chooser did not take the typed " << path << " (it shows "
                          << Utf8(chooser.GetCurrentlySelectedFilename()) << ")";
            return false;
        }
        PumpEvents();
        return true;
    }
    if (!PickInList(chooser, {path}))
        return false;
    // A folder's row is highlighted in the list; the chooser names no file for it.
    const auto selected = [&] {
        if (!std::filesystem::is_directory(path))
            return Utf8(chooser.GetCurrentlySelectedFilename()) == path;
        GtkTreeView* list = FileList(chooser.GetHandle());
        GtkTreePath* row = list != nullptr ? RowOf(list, path) : nullptr;
        const bool highlighted =
            row != nullptr && gtk_tree_selection_path_is_selected(gtk_tree_view_get_selection(list), row);
        if (row != nullptr)
            gtk_tree_path_free(row);
        return highlighted;
    };
    if (!PumpUntil(selected, kChooserWait)) {
        ADD_FAILURE() << "the chooser did not select " << path << " (it shows "
                      << Utf8(chooser.GetCurrentlySelectedFilename()) << ")";
        return false;
    }
    PumpEvents();
    return true;
}

bool AcceptFiles(wxFileDialog& chooser, const std::vector<std::string>& paths, int filterIndex) {
    GtkFileChooser* gtk = Gtk(chooser);
    if (paths.empty()) {
        ADD_FAILURE() << "no file to choose";
        return false;
    }
    if (filterIndex > 0 && !PickFilter(chooser, filterIndex))
        return false;
    std::vector<std::string> inOrder;
    for (const std::string& path : paths)
        inOrder.push_back(Absolute(gtk, path));
    // A file the list shows is clicked, as a person opening what the preview showed does; other names are typed.
    const bool inList = !chooser.HasFlag(wxFD_SAVE) && std::filesystem::is_regular_file(inOrder.front()) &&
                        FilterShows(chooser, inOrder.front());
    if (inOrder.size() > 1 || inList) {
        if (!PickInList(chooser, inOrder) || !Press(chooser, GTK_RESPONSE_ACCEPT))
            return false;
    } else if (!Typeable(inOrder.front()) || !TypeLocation(chooser, inOrder.front()) || !Accept(chooser)) {
        if (chooser.IsModal())
            ADD_FAILURE() << "the chooser did not take " << inOrder.front();
        return false;
    }
    if (!PumpUntil([&chooser] { return !chooser.IsModal(); }, kChooserWait)) {
        ADD_FAILURE() << "the chooser did not take " << inOrder.front() << " (" << inOrder.size() << " files)";
        return false;
    }
    return true;
}

bool AcceptFolder(wxDirDialog& chooser, const std::string& folder) {
    if (!TypeLocation(chooser, folder))
        return false;
    if (!Accept(chooser)) {
        ADD_FAILURE() << "the chooser did not take " << folder;
        return false;
    }
    return true;
}

bool TypeIntoChooser(wxDialog& chooser, const std::string& text) {
    return TypeLocation(chooser, text);
}

void CancelChooser(wxDialog& chooser) {
    // Escape first closes GTK's completions when they are up: the person presses it again.
    for (int press = 0; press < 3 && chooser.IsModal(); ++press) {
        FocusChooser(chooser);
        XPressKey(WXK_ESCAPE);
        PumpUntil([&chooser] { return !chooser.IsModal(); }, kChooserWait / 2);
    }
    if (chooser.IsModal())
        ADD_FAILURE() << "the chooser did not close on Escape";
}

} // namespace platform::uitest
