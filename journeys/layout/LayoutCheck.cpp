#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/LayoutRules.h"

#include "journeys/JourneySupport.h"

#include "foundation/MainFrameInterfaces.h"
#include "foundation/Placement.h"
#include "platform/CodePage.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "platform/ui/WxWindowHandle.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/OwnerDrawList.h"
#include "view/ToolWindows.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/dataview.h>
#include <wx/treelist.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace layoutcheck {

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;

// --- the managed display ------------------------------------------------------------------------------------

namespace {

pid_t g_layoutServer = 0;
pid_t g_layoutManager = 0;

void StopLayoutDisplay() {
    for (pid_t* pid : {&g_layoutManager, &g_layoutServer}) {
        if (*pid > 0) {
            kill(*pid, SIGTERM);
            int status = 0;
            waitpid(*pid, &status, 0);
            *pid = 0;
        }
    }
}

// A helper of the display that goes with the test process, however that ends.
pid_t SpawnLayoutTool(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid > 0 ? pid : 0;
}

// Whether a window manager has announced itself on the display's root window.
bool LayoutManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &rest, &data) == Success &&
                       items == 1;
    if (data != nullptr)
        XFree(data);
    return found;
}

} // namespace

GLogWriterOutput KeepLayoutLogMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data);

bool StartManagedDisplay() {
    // The display number Xvfb picks is written to the pipe once it accepts clients.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const std::string size = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    g_layoutServer = SpawnLayoutTool(
        {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", size, "-nolisten", "tcp"});
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (g_layoutServer > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    if (number.empty()) {
        StopLayoutDisplay();
        return false;
    }
    std::atexit(StopLayoutDisplay);
    g_log_set_writer_func(KeepLayoutLogMessage, nullptr, nullptr);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // GTK keeps its settings (the file chooser's) in memory: no session bus here.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    g_layoutManager = SpawnLayoutTool({"openbox", "--sm-disable"});
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || g_layoutManager <= 0)
        return false;
    // The manager is ready once it has set its check window on the root.
    bool runs = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !(runs = LayoutManagerRuns(display)) && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(display);
    return runs;
}

// --- the rules ----------------------------------------------------------------------------------------------

namespace {

std::string Utf8(const wxString& s) {
    return s.utf8_string();
}

std::string RectText(const wxRect& r) {
    std::ostringstream out;
    out << r.width << "x" << r.height << " at (" << r.x << "," << r.y << ")";
    return out.str();
}

} // namespace

// A control's class and text (or id), as a finding names it.
std::string ControlName(wxWindow* w) {
    // Our painted lists have no class of wx's own: named by their first heading.
    if (auto* painted = dynamic_cast<COwnerDrawList*>(w))
        return std::string("painted list") + (w->GetId() > 0 ? " #" + std::to_string(w->GetId()) : std::string()) +
               (painted->GetColumnCount() > 0
                    ? " \"" + platform::Cp1251ToUtf8(painted->GetColumnHeading(0)).substr(0, 60) + "\""
                    : std::string());
    std::string name = Utf8(w->GetClassInfo()->GetClassName());
    const wxString label = w->GetLabel();
    if (!label.empty() && !dynamic_cast<wxTextCtrl*>(w) && !dynamic_cast<wxComboBox*>(w))
        name += " \"" + Utf8(wxControl::RemoveMnemonics(label)).substr(0, 60) + "\"";
    else
        name += " #" + std::to_string(w->GetId());
    return name;
}

namespace {

bool IsGroupBox(wxWindow* w) {
    return dynamic_cast<wxStaticBox*>(w) != nullptr;
}

// A window of the program's own painting: a frame drawn behind controls (a group box of its own) may hold them.
bool IsBackdrop(wxWindow* w) {
    return dynamic_cast<wxControl*>(w) == nullptr;
}

// Windows whose children are placed in a virtual area larger than the window (scrolled, a book's pages).
bool ScrollsItsChildren(wxWindow* w) {
    // A book places its pages in its own widget, around its tabs.
    return dynamic_cast<wxScrollHelperBase*>(w) != nullptr || dynamic_cast<wxBookCtrlBase*>(w) != nullptr;
}

// Controls whose whole text must show: buttons, check and radio boxes, labels, group boxes.
bool ShowsItsText(wxWindow* w) {
    if (w->GetLabel().empty())
        return false;
    if (auto* text = dynamic_cast<wxStaticText*>(w))
        return !text->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return (dynamic_cast<wxButton*>(w) && !dynamic_cast<wxBitmapButton*>(w)) || dynamic_cast<wxCheckBox*>(w) ||
           dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxToggleButton*>(w) || dynamic_cast<wxStaticBox*>(w);
}

// The room a control's text needs in its control: the text's lines (a label wraps them at its width) and what
// the control draws beside them (a button's frame, a check box's box, a group box's corner).
wxSize TextRoom(wxWindow* w, int width) {
    int extraX = 0, extraY = 0;
    if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxToggleButton*>(w)) {
        extraX = 2;
    } else if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w)) {
        extraX = 20;
    } else if (dynamic_cast<wxStaticBox*>(w)) {
        extraX = 16;
    }
    const bool wraps = dynamic_cast<wxStaticText*>(w) != nullptr;
    const int lineHeight = w->GetCharHeight();
    int widest = 0, lines = 0;
    wxString rest = wxControl::RemoveMnemonics(w->GetLabel());
    for (;;) {
        const wxString line = rest.BeforeFirst('\n');
        const int lineWidth = w->GetTextExtent(line).x;
        widest = std::max(widest, lineWidth);
        // GTK's measure and ours may differ by a pixel or two.
        lines += wraps && width > 0 ? std::max(1, (lineWidth - 2 + width - 1) / width) : 1;
        if (!rest.Contains('\n'))
            break;
        rest = rest.AfterFirst('\n');
    }
    if (dynamic_cast<wxStaticBox*>(w))
        return wxSize(widest + extraX, lineHeight);
    if (wraps)
        return wxSize(std::min(widest, width), lines * lineHeight);
    return wxSize(widest + extraX, lines * lineHeight + extraY);
}

// One-line fields whose text is cut when they are lower than GTK draws them.
bool IsOneLineField(wxWindow* w) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(w))
        return !text->IsMultiLine();
    return dynamic_cast<wxChoice*>(w) || dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxSpinCtrl*>(w) ||
           dynamic_cast<wxSpinCtrlDouble*>(w);
}

bool IsDropDown(wxWindow* w) {
    return dynamic_cast<wxChoice*>(w) || dynamic_cast<wxComboBox*>(w);
}

// A drop list shows its chosen item whole, and is as wide as GTK needs for its widest item, so that none is cut when
// it is chosen.
void CheckDropList(wxWindow* w, std::vector<std::string>& findings) {
    auto* items = dynamic_cast<wxItemContainerImmutable*>(w);
    if (items == nullptr || items->GetCount() == 0)
        return;
    const wxRect r = w->GetRect();
    // Room for GTK's arrow button and the padding around the item.
    constexpr int kArrowRoom = 36;
    // A combo with pictures shows the picture before the item's text.
    const auto* pictures = dynamic_cast<wxBitmapComboBox*>(w);
    const int pictureRoom = pictures != nullptr ? pictures->GetBitmapSize().x + 4 : 0;
    wxString widest;
    int widestWidth = 0;
    for (unsigned i = 0; i < items->GetCount(); ++i) {
        const int width = w->GetTextExtent(items->GetString(i)).x + pictureRoom;
        if (width > widestWidth)
            widestWidth = width, widest = items->GetString(i);
    }
    const wxString shown = items->GetStringSelection();
    const int shownWidth = shown.empty() ? 0 : w->GetTextExtent(shown).x + pictureRoom;
    if (shownWidth + kArrowRoom > r.width + 2)
        findings.push_back(ControlName(w) + " (" + std::to_string(r.width) + " px) cuts its shown item \"" +
                           Utf8(shown) + "\" (" + std::to_string(shownWidth) + " px)");
    else if (widestWidth + kArrowRoom > r.width + 2)
        findings.push_back(ControlName(w) + " (" + std::to_string(r.width) + " px) cuts its item \"" + Utf8(widest) +
                           "\" (" + std::to_string(widestWidth) + " px)");
}

// A report list's column headers and cells show their whole texts.
void CheckListColumns(wxListCtrl* list, std::vector<std::string>& findings) {
    if (!list->InReportView())
        return;
    // The padding GTK and wx's list draw around a header's and a cell's text.
    constexpr int kHeaderPadding = 12, kCellPadding = 8;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, column);
        const int room = list->GetColumnWidth(c);
        if (room <= 0)
            continue;
        const int width = list->GetTextExtent(column.GetText()).x;
        if (!column.GetText().empty() && width + kHeaderPadding > room + 2)
            findings.push_back(ControlName(list) + " column " + std::to_string(c) + " (" + std::to_string(room) +
                               " px) cuts its header \"" + Utf8(column.GetText()) + "\" (" + std::to_string(width) +
                               " px)");
        const int rows = std::min(list->GetItemCount(), 500);
        for (int row = 0; row < rows; ++row) {
            const wxString text = list->GetItemText(row, c);
            int need = list->GetTextExtent(text).x + kCellPadding;
            if (c == 0 && list->GetImageList(wxIMAGE_LIST_SMALL) != nullptr) {
                int iw = 0, ih = 0;
                list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, iw, ih);
                need += iw + 4;
            }
            // A check box before the first column's text takes its room too.
            if (c == 0 && list->HasCheckBoxes())
                need += wxRendererNative::Get().GetCheckBoxSize(list).x + 4;
            if (!text.empty() && need > room + 2) {
                findings.push_back(ControlName(list) + " column " + std::to_string(c) + " (" + std::to_string(room) +
                                   " px) cuts \"" + Utf8(text) + "\" (" + std::to_string(need) + " px)");
                break;
            }
        }
    }
}

// A tree list's entries show their whole texts in the room GTK gives their cells (its indent of a level left out),
// beside their icons.
void CheckTreeListColumns(wxTreeListCtrl* tree, std::vector<std::string>& findings) {
    constexpr int kCellPadding = 8;
    wxDataViewCtrl* view = tree->GetDataView();
    if (view == nullptr)
        return;
    int iconWidth = 0, iconHeight = 0;
    if (wxImageList* images = tree->GetImageList(); images != nullptr && images->GetImageCount() > 0)
        images->GetSize(0, iconWidth, iconHeight);
    for (unsigned c = 0; c < tree->GetColumnCount() && c < view->GetColumnCount(); ++c) {
        int rows = 0;
        for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk() && rows < 500;
             item = tree->GetNextItem(item), ++rows) {
            const wxString text = tree->GetItemText(item, c);
            const wxRect cell = view->GetItemRect(wxDataViewItem(item.GetID()), view->GetColumn(c));
            if (text.empty() || cell.width <= 0)
                continue;
            const int need = tree->GetTextExtent(text).x + kCellPadding + (c == 0 && iconWidth > 0 ? iconWidth + 4 : 0);
            if (need > cell.width + 2) {
                findings.push_back(ControlName(tree) + " column " + std::to_string(c) + " (" +
                                   std::to_string(cell.width) + " px) cuts \"" + Utf8(text) + "\" (" +
                                   std::to_string(need) + " px)");
                break;
            }
        }
    }
}

// The width a list fills with what it draws: its columns' when it has them, else its own; -1 for a control that is
// no list.
int ListWidthUsed(wxWindow* w) {
    const int own = w->GetSize().x;
    int columns = 0;
    if (auto* painted = dynamic_cast<COwnerDrawList*>(w)) {
        for (int c = 0; c < painted->GetColumnCount(); ++c)
            columns += painted->GetColumnWidth(c);
        return painted->GetColumnCount() == 0 ? own : std::min(columns, own);
    }
    if (auto* list = dynamic_cast<wxListCtrl*>(w)) {
        if (!list->InReportView() || list->GetColumnCount() == 0)
            return own;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            columns += list->GetColumnWidth(c);
        return std::min(columns, own);
    }
    return dynamic_cast<wxListBox*>(w) != nullptr ? own : -1;
}

// A list alone in a group box is given the frame's room to show its rows: what it draws covers most of the frame's
// inside, not a strip at its left with the rest of the frame empty. Its controls are the box's children, or its
// siblings that lie on it (painted controls, which GTK does not show inside a frame).
void CheckListInFrame(wxStaticBox* box, const std::vector<wxWindow*>& siblings, std::vector<std::string>& findings) {
    std::vector<wxWindow*> inside;
    for (wxWindow* child : box->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            inside.push_back(child);
    const wxRect frame = box->GetRect();
    for (wxWindow* sibling : siblings)
        if (sibling != box && !IsGroupBox(sibling) && frame.Contains(sibling->GetRect()))
            inside.push_back(sibling);
    if (inside.size() != 1)
        return;
    const int used = ListWidthUsed(inside.front());
    int top = 0, other = 0;
    box->GetBordersForSizer(&top, &other);
    const int room = frame.width - 2 * other;
    constexpr int kLeastShare = 60; // per cent of the inside
    if (used >= 0 && room > 0 && used * 100 < room * kLeastShare)
        findings.push_back(ControlName(inside.front()) + " fills " + std::to_string(used) + " px of the " +
                           std::to_string(room) + " px inside its frame " + ControlName(box) +
                           ", the rest left empty");
}

// GTK's group frame line and the margin inside it, and the padding a push button keeps around its caption.
constexpr int kFrameLine = 2;
constexpr int kButtonPadding = 10;

// The height of a group box's caption, above the room its controls are placed in.
int CaptionRoom(wxWindow* group) {
    int top = 0, other = 0;
    static_cast<wxStaticBox*>(group)->GetBordersForSizer(&top, &other);
    return top;
}

// A tabbed book shows every tab: GTK hides the tabs that do not fit behind scroll arrows.
void CheckTabs(wxNotebook* book, std::vector<std::string>& findings) {
    const int need = book->GetPageCount() > 1 ? platform::TabsWidth(book) : 0;
    const int width = book->GetSize().x;
    if (need > width + 2)
        findings.push_back(ControlName(book) + " (" + std::to_string(width) + " px) hides some of its " +
                           std::to_string(book->GetPageCount()) + " tabs, which need " + std::to_string(need) + " px");
}

void CheckChildren(wxWindow* parent, std::vector<std::string>& findings) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);
    const wxSize client = parent->GetClientSize();
    const wxRect area(wxPoint(0, 0), client);
    for (wxWindow* child : shown) {
        const wxRect r = child->GetRect();
        if (r.width <= 0 || r.height <= 0) {
            findings.push_back(ControlName(child) + " has no room: " + RectText(r));
            continue;
        }
        // A frame's bars lie outside its client area.
        const bool bar = dynamic_cast<wxStatusBar*>(child) || dynamic_cast<wxToolBar*>(child);
        if (!ScrollsItsChildren(parent) && !bar && !area.Contains(r))
            findings.push_back(ControlName(child) + " " + RectText(r) + " lies outside its parent " +
                               ControlName(parent) + "'s client area " + RectText(area));
        const wxSize best = child->GetBestSize();
        // A push button, radio or check box of GTK with neither text nor picture tells the person nothing: its text
        // was not found (a string missing from the program's table).
        auto* button = dynamic_cast<wxButton*>(child);
        const bool blank = child->GetLabel().empty() &&
                           ((button != nullptr && !dynamic_cast<wxBitmapButton*>(child) && !button->GetBitmap().IsOk()) ||
                            dynamic_cast<wxRadioButton*>(child) != nullptr);
        if (blank)
            findings.push_back(ControlName(child) + " " + RectText(r) + " shows no text");
        const wxSize room = ShowsItsText(child) ? TextRoom(child, r.width) : wxSize();
        if (ShowsItsText(child) && (r.width + 2 < room.x || r.height + 2 < room.y))
            findings.push_back(ControlName(child) + " cuts its text: " + std::to_string(r.width) + "x" +
                               std::to_string(r.height) + " for " + std::to_string(room.x) + "x" +
                               std::to_string(room.y));
        else if (IsOneLineField(child) && r.height + 2 < best.y)
            findings.push_back(ControlName(child) + " is " + std::to_string(r.height) + " px high, its text needs " +
                               std::to_string(best.y));
        if (IsDropDown(child) && r.height > best.y * 3 / 2 + 4)
            findings.push_back(ControlName(child) + " is " + std::to_string(r.height) + " px high, as tall as a list");
        if (IsDropDown(child))
            CheckDropList(child, findings);
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            CheckListColumns(list, findings);
        if (auto* book = dynamic_cast<wxNotebook*>(child))
            CheckTabs(book, findings);
        if (auto* tree = dynamic_cast<wxTreeListCtrl*>(child))
            CheckTreeListColumns(tree, findings);
        // GTK draws a group box's frame line at the edge of the room it gives its controls: a text that runs to
        // that edge has its last letter under the line.
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr;
        if (IsGroupBox(parent) && text && r.x + std::min(r.width, best.x) > client.x - 2)
            findings.push_back(ControlName(child) + " " + RectText(r) + " runs its text under the frame of the group " +
                               ControlName(parent) + " (" + std::to_string(client.x) + " px wide)");
        // A control that reaches the group's bottom or right edge has the frame line drawn through it. GTK places a
        // group's controls below its caption: their positions start there.
        else if (IsGroupBox(parent) && (r.GetBottom() > client.y - CaptionRoom(parent) - kFrameLine ||
                                        r.GetRight() > client.x - kFrameLine))
            findings.push_back(ControlName(child) + " " + RectText(r) + " lies on the frame line of the group " +
                               ControlName(parent) + " (" + std::to_string(client.x) + "x" +
                               std::to_string(client.y - CaptionRoom(parent)) + " below its caption)");
        // A push button's caption needs GTK's padding on both sides, or its letters touch the button's edges.
        if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && ShowsItsText(child)) {
            const int width = child->GetTextExtent(wxControl::RemoveMnemonics(button->GetLabel())).x;
            if (r.width < width + kButtonPadding)
                findings.push_back(ControlName(child) + " (" + std::to_string(r.width) +
                                   " px) leaves its caption no padding (" + std::to_string(width) + " px)");
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        if (IsGroupBox(shown[i])) {
            // A control beside a group box stays clear of its frame: one partly inside has the line drawn over it
            // (a larger group around the box holds it whole).
            const wxRect box = shown[i]->GetRect();
            for (wxWindow* other : shown) {
                const wxRect r = other->GetRect();
                const wxRect both = box.Intersect(r);
                if (other != shown[i] && both.width > 1 && both.height > 1 && !box.Contains(r) &&
                    !(IsGroupBox(other) && r.Contains(box)))
                    findings.push_back(ControlName(other) + " " + RectText(r) +
                                       " lies across the frame of the group " + ControlName(shown[i]) + " " +
                                       RectText(box));
            }
            continue;
        }
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (IsGroupBox(shown[j]))
                continue;
            const wxRect a = shown[i]->GetRect(), b = shown[j]->GetRect();
            // A painted frame or backdrop behind controls (a group box of its own drawing) holds them whole.
            if ((IsBackdrop(shown[i]) && a.Contains(b)) || (IsBackdrop(shown[j]) && b.Contains(a)))
                continue;
            const wxRect both = a.Intersect(b);
            // A pixel's touch is not an overlap.
            if (both.width > 1 && both.height > 1)
                findings.push_back(ControlName(shown[i]) + " " + RectText(a) + " overlaps " + ControlName(shown[j]) +
                                   " " + RectText(b));
        }
    }
    for (wxWindow* child : shown)
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            CheckListInFrame(box, shown, findings);
    // A status bar's panes show their whole texts.
    if (auto* bar = dynamic_cast<wxStatusBar*>(parent)) {
        for (int i = 0; i < bar->GetFieldsCount(); ++i) {
            wxRect field;
            const wxString text = bar->GetStatusText(i);
            if (text.empty() || !bar->GetFieldRect(i, field))
                continue;
            const int width = bar->GetTextExtent(text).x;
            if (width + 4 > field.width)
                findings.push_back("status pane " + std::to_string(i) + " (" + std::to_string(field.width) +
                                   " px) cuts \"" + Utf8(text) + "\" (" + std::to_string(width) + " px)");
        }
    }
    for (wxWindow* child : shown)
        CheckChildren(child, findings);
}

wxWindow* RootOwnerOf(wxWindow* window) {
    while (window->GetParent() != nullptr)
        window = window->GetParent();
    return window;
}

CRect ScreenRectOf(const wxRect& r) {
    return CRect(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1);
}

// More than a pixel's touch.
bool Hides(const CRect& a, const CRect& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 1 &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1;
}

// The windows a person keeps open beside the design while working on it: the star's side and word chart, the
// ball's window, and the design's sheet on a ball (its page of the ball's sides).
bool KeptBesideTheDesign(wxWindow* top) {
    static const std::set<std::string> captions = {"Сторона звезды", "Легенда звезды", "Создать 3d шар"};
    const std::string caption = top->GetLabel().utf8_string();
    if (captions.count(caption) != 0)
        return true;
    if (caption != "Параметры дизайна")
        return false;
    for (wxWindow* child : top->GetChildren())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                if (book->GetPageText(i).utf8_string() == "3d шар")
                    return true;
    return false;
}

// Such a window stands clear of the design the view shows, and then of the control pane's controls (its tools,
// lists and buttons), wherever the work area below its main window's menus had room for it clear of them and of
// the program's other open windows.
void CheckBesideTheDesign(wxWindow* top, std::vector<std::string>& findings) {
    IMainFrame* frame = GetMainFrameInterface();
    IPatternImage* images = GetPatternImageInterface();
    wxWindow* view = frame != nullptr ? platform::ToWxWindow(frame->GetDesignView()) : nullptr;
    wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
    if (!KeptBesideTheDesign(top) || view == nullptr || pane == nullptr || images == nullptr ||
        images->GetPatternImage() == nullptr || RootOwnerOf(view) != RootOwnerOf(top))
        return;
    const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
    CRect design = images->GetPatternImage()->GetDrawRect();
    design.OffsetRect(origin.x, origin.y);
    design.IntersectRect(design, CRect(CPoint(origin.x, origin.y), CSize(view->GetClientSize().x,
                                                                         view->GetClientSize().y)));
    std::vector<CRect> controls;
    std::vector<wxWindow*> parents{pane};
    while (!parents.empty()) {
        wxWindow* parent = parents.back();
        parents.pop_back();
        std::vector<wxWindow*> shown;
        for (wxWindow* child : parent->GetChildren())
            if (!child->IsTopLevel() && child->IsShown())
                shown.push_back(child);
        for (wxWindow* child : shown) {
            const wxRect r = child->GetScreenRect();
            // A frame drawn round others counts by what it holds.
            const bool frames = std::any_of(shown.begin(), shown.end(), [&](wxWindow* other) {
                return other != child && r.Contains(other->GetScreenRect());
            });
            if (!child->GetChildren().empty())
                parents.push_back(child);
            else if (!frames && !r.IsEmpty())
                controls.push_back(ScreenRectOf(r));
        }
    }
    // The status bar describes the bead under the pointer.
    if (auto* main = dynamic_cast<wxFrame*>(wxGetTopLevelParent(pane)))
        if (wxStatusBar* bar = main->GetStatusBar(); bar != nullptr && bar->IsShownOnScreen())
            controls.push_back(ScreenRectOf(bar->GetScreenRect()));
    std::vector<CRect> others;
    for (wxWindow* other : wxTopLevelWindows) {
        bool owner = false;
        for (wxWindow* w = top->GetParent(); w != nullptr; w = w->GetParent())
            owner = owner || w == other;
        auto* dialog = dynamic_cast<wxDialog*>(other);
        if (other != top && !owner && other->IsShown() && RootOwnerOf(other) == RootOwnerOf(top) &&
            other != RootOwnerOf(top) && (dialog == nullptr || !dialog->IsModal()))
            others.push_back(ScreenRectOf(other->GetScreenRect()));
    }
    const CRect placed = ScreenRectOf(top->GetScreenRect());
    const wxRect work = platform::WorkAreaAt(top->GetScreenRect().GetPosition());
    // Below the menus and tool bar, where the view and the pane begin, in its main window.
    CRect area(work.x, std::max({work.y, platform::RowBelowOwnersBars(top), pane->GetScreenRect().y}),
               work.GetRight() + 1, work.GetBottom() + 1);
    wxWindow* main = wxGetTopLevelParent(pane);
    const wxPoint corner = main->ClientToScreen(wxPoint(0, 0));
    CRect inMain;
    if (inMain.IntersectRect(area, CRect(CPoint(corner.x, corner.y),
                                         CSize(main->GetClientSize().x, main->GetClientSize().y))) &&
        inMain.Width() >= placed.Width() && inMain.Height() >= placed.Height())
        area = inMain;
    const auto clearOf = [&](const std::vector<CRect>& kept) -> std::optional<CRect> {
        const CRect room = PlaceClearOf(placed, kept, area);
        if (std::any_of(kept.begin(), kept.end(), [&](const CRect& k) { return Hides(room, k); }))
            return std::nullopt;
        return room;
    };
    std::vector<CRect> kept = others;
    if (!design.IsRectEmpty()) {
        kept.push_back(design);
        if (Hides(placed, design))
            if (const std::optional<CRect> room = clearOf(kept))
                findings.push_back("the window " + RectText(wxRect(placed.left, placed.top, placed.Width(), placed.Height())) +
                                   " covers the design " +
                                   RectText(wxRect(design.left, design.top, design.Width(), design.Height())) +
                                   " while the screen had room clear of it at " +
                                   RectText(wxRect(room->left, room->top, room->Width(), room->Height())));
    }
    const auto covered = std::find_if(controls.begin(), controls.end(), [&](const CRect& c) { return Hides(placed, c); });
    if (covered == controls.end())
        return;
    kept.insert(kept.end(), controls.begin(), controls.end());
    if (const std::optional<CRect> room = clearOf(kept))
        findings.push_back("the window " + RectText(wxRect(placed.left, placed.top, placed.Width(), placed.Height())) +
                           " covers the control pane's control or the status bar " +
                           RectText(wxRect(covered->left, covered->top, covered->Width(), covered->Height())) +
                           " while the screen had room clear of the design and the pane at " +
                           RectText(wxRect(room->left, room->top, room->Width(), room->Height())));
}

} // namespace

std::vector<std::string> CheckWindow(wxWindow* top) {
    std::vector<std::string> findings;
    const wxRect r = top->GetScreenRect();
    // A maximised window is the window manager's to fit to the screen.
    auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
    if (frame != nullptr && frame->IsMaximized()) {
    } else if (r.width > kScreenWidth || r.height > kScreenHeight)
        findings.push_back("the window is " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                           ", larger than the screen");
    // The window manager may hide a screen-wide window's border just off the edges.
    else if (!wxRect(-2, -2, kScreenWidth + 4, kScreenHeight + 4).Contains(r))
        findings.push_back("the window " + RectText(r) + " leaves the screen");
    // A window another owns stands inside the work area, and below its main window's menu and tool bars where its
    // height lets it, but for a place of its own beside what it serves.
    if (frame != nullptr && !frame->IsMaximized() && top->GetParent() != nullptr) {
        const wxRect area = platform::WorkAreaAt(r.GetPosition() + r.GetSize() / 2);
        const int below = platform::RowBelowOwnersBars(top);
        auto* dialog = dynamic_cast<CDialog*>(top);
        if (!wxRect(area.x - 2, area.y - 2, area.width + 4, area.height + 4).Contains(r))
            findings.push_back("the window " + RectText(r) + " leaves the work area");
        else if ((dialog == nullptr || !dialog->HasOwnPlace()) && r.y < below &&
                 r.height <= area.GetBottom() + 1 - below)
            findings.push_back("the window " + RectText(r) + " stands over its main window's menus (they end at " +
                               std::to_string(below) + ")");
    }
    // The window manager's title bar shows the whole caption beside its icon and buttons (openbox's own title font,
    // a bold sans of 8 points).
    if (frame != nullptr && !frame->GetTitle().empty() && !frame->IsMaximized()) {
        constexpr int kTitleBarButtons = 90;
        wxClientDC measure(top);
        measure.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold()));
        const int width = measure.GetTextExtent(frame->GetTitle()).x;
        if (width + kTitleBarButtons > r.width)
            findings.push_back("the title bar (" + std::to_string(r.width) + " px) cuts the caption \"" +
                               Utf8(frame->GetTitle()) + "\" (" + std::to_string(width) + " px)");
    }
    CheckBesideTheDesign(top, findings);
    CheckChildren(top, findings);
    CheckCoveredControls(top, findings);
    CheckPictureCombos(top, findings);
    CheckMarksShow(top, findings);
    return findings;
}

// --- the check ----------------------------------------------------------------------------------------------

namespace {

CLayoutCheck* g_layoutCheck = nullptr;
std::vector<std::string>* g_layoutGtkMessages = nullptr;

} // namespace

// GTK's warnings while a window opens belong to that window's findings.
GLogWriterOutput KeepLayoutLogMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (g_layoutGtkMessages != nullptr && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        std::string domain, message;
        for (gsize i = 0; i < count; ++i) {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
                domain = static_cast<const char*>(fields[i].value);
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                message = static_cast<const char*>(fields[i].value);
        }
        if (domain == "Gtk" || domain == "Gdk")
            g_layoutGtkMessages->push_back(domain + ": " + message);
    }
    return g_log_writer_default(level, fields, count, data);
}

namespace {

// Runs the loop until what was shown has been painted.
void SettleWindows(int milliseconds) {
    PumpEvents();
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
    PumpEvents();
}

// What `read` gives once it has stopped changing (within `most`): on a busy machine the window manager's answer to a
// new size, and the layout that follows it, may come after the first paint.
template <class Read> auto SettledValue(Read read, std::chrono::milliseconds most) {
    auto value = read();
    for (auto until = std::chrono::steady_clock::now() + most; std::chrono::steady_clock::now() < until;) {
        SettleWindows(50);
        auto now = read();
        if (now == value)
            break;
        value = std::move(now);
    }
    return value;
}

wxSize SettledSize(wxWindow* window) {
    return SettledValue([window] { return window->GetSize(); }, std::chrono::seconds(1));
}

// Where the window and every window in it lie, to see a layout still under way.
void AddLayoutOf(wxWindow* window, std::vector<wxRect>& rects) {
    rects.push_back(window->GetScreenRect());
    for (wxWindow* child : window->GetChildren())
        AddLayoutOf(child, rects);
}

// Waits until the window's layout has stopped changing (a frame's status bar is put at its foot only once its size
// has come).
void SettleLayout(wxWindow* window) {
    SettledValue(
        [window] {
            std::vector<wxRect> rects;
            AddLayoutOf(window, rects);
            return rects;
        },
        std::chrono::seconds(2));
}

// Mapped on the screen: the window manager has let the server map it.
bool LayoutWindowMapped(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    GdkWindow* gdk = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_WITHDRAWN) == 0 &&
           gdk_window_is_viewable(gdk);
}

// A file name of the window's name: no folder separators.
std::string FileNameOf(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    return name;
}

} // namespace

CLayoutCheck::CLayoutCheck(std::string program)
    : m_program(std::move(program)),
      m_driver(platform::uitest::InstallModalDriver(this)),
      m_boxes(platform::InstallMessageBoxHandler(this)),
      m_dialogs(platform::uitest::AnswerChoosers(this)),
      m_trace(platform::InstallLayoutTrace(this)) {
    m_folder = (fs::path(STITCHORA_ARTIFACTS_DIR) / "windows" / m_program).string();
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    g_layoutCheck = this;
    // wx's own error boxes would wait for a person: its log goes to the test's output.
    m_previousLog = wxLog::SetActiveTarget(new wxLogStderr);
    // The system's own dialogs (font, colour, folder choosers) wait for a person: one still open at the
    // watchdog's next round is cancelled.
    m_watchdog = std::make_unique<wxTimer>();
    m_watchdog->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The program's own pop-up menu: looked at when first seen, closed with Escape at the next round.
        COfficeMenuTracker* menu = COfficeMenuTracker::GetActive();
        COfficeMenuPopup* shown = menu != nullptr ? menu->GetLevelWindow(0) : nullptr;
        if (shown == nullptr || !shown->IsShown()) {
            m_openMenu = nullptr;
        } else {
            if (m_openMenu != menu) {
                m_openMenu = menu;
                if (COfficeMenuPopup* popup = menu->GetLevelWindow(0))
                    InspectOne(popup, popup, m_opening + " - menu");
            } else {
                std::cout << "[ menu    ] closed with Escape" << std::endl;
                menu->OnKey(WXK_ESCAPE);
            }
        }
        // GTK's own font chooser, which wx runs outside its list of windows: cancelled the same way.
        GList* tops = gtk_window_list_toplevels();
        GtkWidget* chooser = nullptr;
        for (GList* item = tops; item != nullptr; item = item->next)
            if (GTK_IS_FONT_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                chooser = GTK_WIDGET(item->data);
        g_list_free(tops);
        if (chooser != nullptr && chooser == m_foreignChooser) {
            std::cout << "[ system  ] font chooser cancelled" << std::endl;
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            chooser = nullptr;
        }
        m_foreignChooser = chooser;
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            // The file and folder choosers are answered as they show.
            if (dialog == nullptr || dynamic_cast<CDialog*>(w) != nullptr || !dialog->IsModal() ||
                dynamic_cast<wxFileDialog*>(w) != nullptr || dynamic_cast<wxDirDialog*>(w) != nullptr)
                continue;
            if (m_foreignModal == w) {
                std::cout << "[ system  ] \"" << Utf8(dialog->GetTitle()) << "\" cancelled" << std::endl;
                dialog->EndModal(wxID_CANCEL);
                m_foreignModal = nullptr;
            } else {
                m_foreignModal = w;
            }
        }
    });
    m_watchdog->Start(1500);
    g_layoutGtkMessages = &m_gtkMessages;
}

CLayoutCheck::~CLayoutCheck() {
    g_layoutGtkMessages = nullptr;
    g_layoutCheck = nullptr;
    m_watchdog.reset();
    delete wxLog::SetActiveTarget(m_previousLog);
}

void CLayoutCheck::Known(const std::string& window, const std::string& why) {
    m_known[window] = why;
}

void CLayoutCheck::Add(const std::string& window, const std::string& finding) {
    std::vector<std::string>& findings = m_findings[window];
    // A text cut at each repaint is one finding.
    if (std::find(findings.begin(), findings.end(), finding) == findings.end())
        findings.push_back(finding);
}

void CLayoutCheck::Drawn(wxWindow* top, const std::string& fault) {
    if (auto as = m_lookedAtAs.find(top); as != m_lookedAtAs.end()) {
        Add(as->second, fault);
        return;
    }
    std::vector<std::string>& pending = m_drawnCuts[top];
    if (std::find(pending.begin(), pending.end(), fault) == pending.end())
        pending.push_back(fault);
}

void CLayoutCheck::Missing(const std::string& fault) {
    if (std::find(m_missing.begin(), m_missing.end(), fault) == m_missing.end())
        m_missing.push_back(fault);
}

void CLayoutCheck::Gone(wxWindow* top) {
    Forget(top);
}

void CLayoutCheck::Forget(wxWindow* window) {
    m_lookedAtAs.erase(window);
    m_drawnCuts.erase(window);
}

void CLayoutCheck::TakeDrawnFindings(wxWindow* top, const std::string& name) {
    m_lookedAtAs[top] = name;
    if (auto pending = m_drawnCuts.find(top); pending != m_drawnCuts.end()) {
        for (const std::string& finding : pending->second)
            Add(name, finding);
        m_drawnCuts.erase(pending);
    }
    for (const std::string& finding : m_missing)
        Add(name, finding);
    m_missing.clear();
}

void CLayoutCheck::NoteTemplate(unsigned id) {
    if (id != 0 && m_templates.insert(id).second)
        std::cout << "[ template ] " << id << " opened by " << m_route
                  << (m_depth > 0 ? " - " + m_opening : std::string()) << std::endl;
}

namespace {

// A group caption as a person reads it: no mnemonic, no spaces at its ends.
std::string BareCaption(const wxString& text) {
    return Utf8(wxControl::RemoveMnemonics(text).Strip(wxString::both));
}

void CollectGroupCaptions(wxWindow* window, std::set<std::string>& captions) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (IsGroupBox(child) && child->IsShown())
            captions.insert(BareCaption(child->GetLabel()));
        CollectGroupCaptions(child, captions);
    }
}

// The texts the window and the controls inside it show, without mnemonics and edge spaces.
void CollectTexts(wxWindow* window, std::set<std::string>& texts) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (const std::string text = BareCaption(child->GetLabel()); !text.empty())
            texts.insert(text);
        CollectTexts(child, texts);
    }
}

} // namespace

void CLayoutCheck::NoteTemplates(wxWindow* window) {
    if (auto* host = dynamic_cast<platform::CDlgHost*>(window); host != nullptr) {
        NoteTemplate(host->GetTemplateId());
        if (host->GetTemplateId() != 0)
            CollectGroupCaptions(window, m_groupCaptions[host->GetTemplateId()]);
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            NoteTemplates(child);
}

void CLayoutCheck::CheckTemplates(const std::string& resourceFolder, const std::vector<TemplateRoute>& table) {
    std::ifstream in(fs::path(STITCHORA_SOURCE_DIR) / "resources" / resourceFolder / "dialogs.txt");
    EXPECT_TRUE(in.good()) << resourceFolder;
    std::map<unsigned, std::string> captions;
    // The texts of each template's controls, as a person reads them.
    std::map<unsigned, std::set<std::string>> texts;
    // The group boxes each template names (those without an id of their own say so in their line's note).
    std::vector<std::pair<unsigned, std::string>> groups;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        const unsigned id = static_cast<unsigned>(std::stoul(line));
        if (line.find("# ours: the group box has no id") != std::string::npos) {
            const size_t text = line.find('\t', line.find('\t') + 1) + 1;
            groups.emplace_back(id, BareCaption(wxString::FromUTF8(line.substr(text, line.find('\t', text) - text))));
        }
        std::string& caption = captions[id];
        const size_t at = line.find("\tCAPTION\t");
        if (at != std::string::npos)
            caption = line.substr(at + 9, line.find('\t', at + 9) - (at + 9));
        else if (const size_t control = line.find('\t'); control != std::string::npos) {
            const size_t text = line.find('\t', control + 1);
            if (text != std::string::npos) {
                wxString shown = wxString::FromUTF8(line.substr(text + 1, line.find('\t', text + 1) - text - 1));
                shown.Replace(wxASCII_STR("\\n"), wxASCII_STR("\n"));
                texts[id].insert(BareCaption(shown));
            }
        }
    }
    // A chooser's extra panel keeps no template id: it is the template that holds most of the texts it showed,
    // two at least, or the one whose every text it showed (a panel of one caption whose line starts empty).
    for (const ShownPanel& panel : m_panels) {
        unsigned best = 0;
        size_t bestCount = 0;
        bool bestWhole = false;
        for (const auto& [id, known] : texts) {
            size_t count = 0;
            for (const std::string& text : panel.texts)
                count += known.count(text);
            const size_t written = known.size() - known.count(std::string());
            const bool whole = count > 0 && count == written;
            if ((count >= 2 || whole) && (count > bestCount || (count == bestCount && whole && !bestWhole))) {
                best = id;
                bestCount = count;
                bestWhole = whole;
            }
        }
        if (best != 0 && m_templates.insert(best).second)
            std::cout << "[ template ] " << best << " opened by " << panel.route << std::endl;
        if (best != 0)
            m_groupCaptions[best].insert(panel.groups.begin(), panel.groups.end());
    }
    std::map<unsigned, const TemplateRoute*> routes;
    for (const TemplateRoute& route : table) {
        EXPECT_TRUE(routes.emplace(route.id, &route).second) << m_program << ": template " << route.id << " twice";
        EXPECT_TRUE(captions.count(route.id)) << m_program << ": the table names template " << route.id
                                              << ", which dialogs.txt does not hold";
        EXPECT_TRUE(route.opens != nullptr || (route.why != nullptr && *route.why != 0))
            << m_program << ": template " << route.id << " has neither a command nor a reason";
    }
    // A window that keeps no template id (a panel of its own making) is known by its caption, when no other
    // template has that caption.
    std::map<std::string, int> captionCount;
    for (const auto& [id, caption] : captions)
        ++captionCount[caption];
    const auto seenByCaption = [&](const std::string& caption) {
        std::string bare = caption;
        while (!bare.empty() && (bare.back() == '.' || bare.back() == ' '))
            bare.pop_back();
        if (bare.empty() || captionCount[caption] != 1)
            return false;
        for (const std::string& name : m_seen)
            if (name == bare || (name.size() > bare.size() + 1 &&
                                 name.compare(name.size() - bare.size() - 1, bare.size() + 1, " " + bare) == 0))
                return true;
        return false;
    };
    int opened = 0, unopenable = 0, notReached = 0;
    for (const auto& [id, caption] : captions) {
        const auto route = routes.find(id);
        const bool seen = m_templates.count(id) != 0 || seenByCaption(caption);
        opened += seen;
        if (route == routes.end()) {
            ADD_FAILURE() << m_program << ": template " << id << " \"" << caption
                          << "\" has no line in the table: the command that opens it, or why no person can";
            continue;
        }
        const TemplateRoute& r = *route->second;
        if (r.opens != nullptr && r.why == nullptr && !seen) {
            ADD_FAILURE() << m_program << ": template " << id << " \"" << caption << "\", opened by " << r.opens
                          << ", was not opened";
        } else if (r.opens != nullptr && r.why != nullptr) {
            ++notReached;
            if (seen)
                ADD_FAILURE() << m_program << ": template " << id << " \"" << caption
                              << "\" is opened now: take the reason off its line";
            else
                std::cout << "[ not yet ] template " << id << " \"" << caption << "\", opened by " << r.opens
                          << ": " << r.why << "\n";
        } else if (r.opens == nullptr) {
            ++unopenable;
            EXPECT_FALSE(seen) << m_program << ": template " << id << " \"" << caption
                               << "\" was opened, though the table says no person can (" << r.why << ")";
        }
    }
    for (const auto& [id, group] : groups) {
        const auto shown = m_groupCaptions.find(id);
        if (shown != m_groupCaptions.end() && !group.empty())
            EXPECT_TRUE(shown->second.count(group) != 0)
                << m_program << ": template " << id << " \"" << captions[id] << "\" names the group \"" << group
                << "\", which its window does not show";
    }
    std::cout << "[ templates ] " << m_program << ": " << opened << " of " << captions.size()
              << " dialog templates opened, " << unopenable << " with a reason no person can open them, "
              << notReached << " not reached by the walk yet\n";
}

std::string CLayoutCheck::NameOf(wxWindow* window, unsigned templateId) const {
    std::string title = Utf8(window->GetLabel());
    // GTK's chooser shows the title the program gave it: each chooser's panel is its own window to look at.
    if (auto* chooser = dynamic_cast<wxFileDialog*>(window))
        title = Utf8(chooser->GetMessage());
    while (!title.empty() && (title.back() == '.' || title.back() == ' '))
        title.pop_back();
    std::string name = templateId != 0 ? std::to_string(templateId) : std::string();
    if (!title.empty())
        name += (name.empty() ? "" : " ") + title;
    if (name.empty())
        name = Utf8(window->GetClassInfo()->GetClassName());
    return m_design.empty() ? name : m_design + " - " + name;
}

void CLayoutCheck::Screenshot(wxWindow* window, const std::string& name) {
    const wxRect screen(0, 0, kScreenWidth, kScreenHeight);
    wxRect r = window->GetScreenRect();
    // The frame the window manager draws around it is part of the picture.
    r.Inflate(6, 6);
    r.y -= 24;
    r.height += 24;
    // GTK sizes its own chooser, not wx: the window manager tells where its frame is.
    if (GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
        gdk != nullptr && dynamic_cast<wxFileDialog*>(window) != nullptr) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdk, &frame);
        r = wxRect(frame.x, frame.y, frame.width, frame.height);
    }
    r.Intersect(screen);
    if (r.IsEmpty())
        return;
    // The server's own picture of the screen: what a person sees, the window manager's frame included.
    const fs::path dump = fs::path(m_folder) / "screen.xwd";
    std::string why;
    wxImage screenPicture = journey::DumpWindow("root", dump, &why);
    if (!screenPicture.IsOk()) {
        ADD_FAILURE() << "no screenshot of " << name << ": " << why;
        return;
    }
    // Xvfb leaves a window drawn after its mapping black in the root's picture; its own picture, read by id, is
    // whole and goes over it.
    if (GdkWindow* gdk = gtk_widget_get_window(window->GetHandle()); gdk != nullptr && GDK_IS_X11_WINDOW(gdk)) {
        Display* display = GDK_WINDOW_XDISPLAY(gdk);
        const Window id = GDK_WINDOW_XID(gdk);
        int x = 0, y = 0;
        Window child = 0;
        if (XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
            const wxImage own = journey::DumpWindow(std::to_string(id), dump);
            if (own.IsOk())
                screenPicture.Paste(own, x, y);
        }
    }
    const wxImage picture = screenPicture.GetSubImage(r);
    const fs::path file = fs::path(m_folder) / (FileNameOf(name) + ".png");
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) << file;
}

void CLayoutCheck::InspectOne(wxWindow* window, wxWindow* shot, const std::string& name) {
    // A window opened again from elsewhere was looked at already.
    if (!m_seen.insert(name).second)
        return;
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(shot))
        top->Raise();
    // Mapped by the window manager, sized, then painted.
    PumpEvents();
    SettleLayout(shot);
    for (const std::string& finding : CheckWindow(window))
        Add(name, finding);
    NoteTemplates(window);
    TakeDrawnFindings(wxGetTopLevelParent(shot), name);
    for (const std::string& message : m_gtkMessages)
        Add(name, "GTK said " + message);
    m_gtkMessages.clear();
    Screenshot(shot, name);
}

void CLayoutCheck::InspectSheet(CPropertySheet* sheet, const std::string& name) {
    wxSize first;
    ControlPlaces firstPlaces;
    wxWeakRef<wxWindow> alive(sheet);
    // Measured as mapped, also when its pages were looked at before (a sheet opened again).
    platform::uitest::PumpUntil([&alive] { return !alive || !alive->IsShown() || LayoutWindowMapped(alive); });
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        // A page's button may close the sheet (and open it again anew, looked at on its own): a closed sheet
        // has no pages to show, and hidden it has no frame to measure.
        if (!alive || !sheet->IsShown())
            break;
        sheet->SetActivePage(i);
        PumpEvents();
        NoteTemplate(sheet->GetPage(i)->GetTemplateId());
        const std::string page = name + " - " + std::to_string(i + 1) + " " +
                                 platform::Cp1251ToUtf8(sheet->GetPage(i)->GetTitle());
        InspectOne(sheet, sheet, page);
        // A person paging through sees one window, not one that jumps.
        const wxSize size = SettledSize(sheet);
        if (i == 0) {
            first = size;
            firstPlaces = PlacesOf(sheet);
        }
        else if (size != first)
            Add(page, "the sheet changes its size from " + std::to_string(first.x) + "x" + std::to_string(first.y) +
                          " to " + std::to_string(size.x) + "x" + std::to_string(size.y));
        if (m_depth == 0)
            if (wxWindow* host = sheet->GetPage(i)->GetHostWindow())
                OpenSubWindows(host, page);
    }
    // Its first page shown again after the others is laid out as it was at first.
    if (alive && sheet->IsShown() && sheet->GetPageCount() > 1) {
        const std::string page = name + " - 1 " + platform::Cp1251ToUtf8(sheet->GetPage(0)->GetTitle());
        sheet->SetActivePage(0);
        PumpEvents();
        SettleLayout(sheet);
        std::vector<std::string> again = CheckWindow(sheet);
        CheckNoneMoved(firstPlaces, sheet, "showing the other pages", again);
        const auto& seen = m_findings[page];
        for (const std::string& finding : again)
            if (std::find(seen.begin(), seen.end(), finding) == seen.end())
                Add(page, "shown again after the other pages: " + finding);
        if (m_findings[page].empty())
            m_findings.erase(page);
    }
}

void CLayoutCheck::Inspect(wxWindow* window, const std::string& name) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(window))
        InspectSheet(sheet, name);
    else
        InspectOne(window, window, name);
}

void CLayoutCheck::OpenSubWindows(wxWindow* host, const std::string& name) {
    const std::string prefix = m_design.empty() ? std::string() : m_design + " - ";
    const std::string bare = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    if (auto step = m_beforeButtons.find(bare); step != m_beforeButtons.end() && step->second) {
        std::set<wxWindow*> before;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown())
                before.insert(w);
        step->second(host);
        PumpEvents();
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && before.count(w) == 0)
                Inspect(w, NameOf(w, 0));
        // The window itself as the step left it (its buttons enabled).
        if (wxWindow* top = wxGetTopLevelParent(host))
            InspectOne(top, top, name + " - ready");
    }
    // Push buttons: GTK's own and the program's painted ones.
    std::vector<wxWeakRef<wxWindow>> buttons;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            if (wxWindow* button = dynamic_cast<wxButton*>(child) != nullptr ||
                                           dynamic_cast<CButtonWindow*>(child) != nullptr
                                       ? child
                                       : nullptr) {
                const std::string text = Utf8(wxControl::RemoveMnemonics(button->GetLabel()));
                const bool more = (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0) ||
                                  (text.size() > 3 && text.compare(text.size() - 3, 3, "\xE2\x80\xA6") == 0);
                if (more && m_skipButtons.count(text) == 0)
                    buttons.emplace_back(button);
            }
            collect(child);
        }
    };
    collect(host);
    for (const wxWeakRef<wxWindow>& button : buttons) {
        if (!button || !button->IsShown() || !button->IsEnabled())
            continue;
        const std::string label = Utf8(wxControl::RemoveMnemonics(button->GetLabel()));
        ++m_depth;
        wxWindow* pressed = button.get();
        std::cout << "[ opens   ] " << name << " - " << label << std::endl;
        m_opening = name + " - " + label;
        // A window that opens another keeps its own controls where they were.
        wxWeakRef<wxWindow> top(wxGetTopLevelParent(host));
        const ControlPlaces before = PlacesOf(top.get());
        OpenAndInspect([pressed] {
            if (wxWindow* window = wxGetTopLevelParent(pressed); window != nullptr && window->IsShown()) {
                platform::uitest::ClickButton(pressed);
                return;
            }
            // A made-up click: an earlier button of the page closed its window (the PDF sheet's symbols set-up
            // closes the sheet, which the symbols sheet opens again once it closes), and no pointer reaches a
            // button of a closed window; the walk still opens what the button opens.
            wxCommandEvent click(wxEVT_BUTTON, pressed->GetId());
            click.SetEventObject(pressed);
            pressed->GetEventHandler()->ProcessEvent(click);
        });
        if (top && top->IsShown()) {
            std::vector<std::string> moved;
            CheckNoneMoved(before, top.get(), "\"" + label + "\"", moved);
            for (const std::string& finding : moved)
                Add(name, finding);
        }
        --m_depth;
    }
}

void CLayoutCheck::OpenAndInspect(const std::function<void()>& open) {
    std::set<wxWindow*> before;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown())
            before.insert(w);
    m_gtkMessages.clear();
    open();
    PumpEvents();
    std::vector<wxWindow*> opened;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown() && before.count(w) == 0)
            opened.push_back(w);
    for (wxWindow* w : opened) {
        const std::string windowName = NameOf(w, 0);
        Inspect(w, windowName);
        if (m_depth == 0 && dynamic_cast<CPropertySheet*>(w) == nullptr)
            OpenSubWindows(w, windowName);
        CloseModeless(w);
    }
}

void CLayoutCheck::CloseModeless(wxWindow* window) {
    wxWeakRef<wxWindow> alive(window);
    // Its texts and its place in the map go with it: another window may come at its address.
    const auto forget = [this, window] { Forget(window); };
    auto* dialog = dynamic_cast<CDialog*>(window);
    // A tool window of the design closes its own way, telling the view.
    if (auto* tool = dynamic_cast<CToolWindow*>(window)) {
        tool->CloseToolWindow();
    } else if (dialog != nullptr && dynamic_cast<CPropertySheet*>(window) == nullptr) {
        // Its close box, as a person closes it: the window lets go of what it opened and tells its owner.
        dialog->Close();
        PumpEvents();
        if (alive)
            dialog->DestroyWindow();
    } else if (dialog != nullptr) {
        dialog->DestroyWindow();
    } else {
        window->Close(true);
    }
    PumpEvents();
    if (alive && alive->IsShown())
        alive->Destroy();
    PumpEvents();
    forget();
}

void CLayoutCheck::Drive(platform::uitest::IModalWindow& window) {
    wxWindow* shown = window.GetModalWindow();
    if (shown == nullptr)
        return;
    const std::string name = NameOf(shown, window.GetModalTemplateId());
    Inspect(shown, name);
    if (m_depth == 0 && dynamic_cast<CPropertySheet*>(shown) == nullptr && window.IsModalRunning())
        OpenSubWindows(shown, name);
}

int CLayoutCheck::Show(wxWindow*, const CString& text, const CString& caption, UINT flags) {
    std::cout << "[ message ] " << platform::Cp1251ToUtf8(caption) << ": " << platform::Cp1251ToUtf8(text) << "\n";
    return platform::ClosedMessageBoxResult(flags);
}

void CLayoutCheck::AnswerFile(wxFileDialog& chooser) {
    const std::string chosen = std::exchange(m_nextFile, std::string());
    const std::function<void(wxWindow*)> fill = std::exchange(m_fillPanel, nullptr);
    const std::string picked = std::exchange(m_pickedFile, std::string());
    if (wxWindow* panel = chooser.GetExtraControl(); panel != nullptr) {
        ShownPanel shown;
        CollectTexts(panel, shown.texts);
        CollectGroupCaptions(panel, shown.groups);
        shown.route = m_route + (m_depth > 0 ? " - " + m_opening : std::string());
        m_panels.push_back(std::move(shown));
        for (const auto& [id, is] : m_textless)
            if (is(panel))
                NoteTemplate(id);
        // The file the person is about to choose is the chooser's selection: the panel shows it.
        if (!chosen.empty() || !picked.empty())
            platform::uitest::SelectInChooser(chooser, chosen.empty() ? picked : chosen);
        InspectOne(panel, &chooser, NameOf(&chooser, 0) + " - panel");
        if (fill)
            fill(panel);
    }
    if (!chosen.empty())
        platform::uitest::AcceptFiles(chooser, {chosen});
}

void CLayoutCheck::Report() {
    for (const std::string& finding : m_missing)
        ADD_FAILURE() << m_program << ", outside the windows looked at: " << finding;
    // A mark covers the window and what is named under it (a sheet's pages, whose painting may come after the next
    // page is shown).
    const auto under = [](const std::string& name, const std::string& mark) {
        return name == mark || name.rfind(mark + " - ", 0) == 0;
    };
    const auto markOf = [&](const std::string& window) {
        auto best = m_known.end();
        for (auto k = m_known.begin(); k != m_known.end(); ++k)
            if (under(window, k->first) && (best == m_known.end() || k->first.size() > best->first.size()))
                best = k;
        return best;
    };
    std::set<std::string> usedMarks;
    for (const auto& [window, findings] : m_findings) {
        std::string all;
        for (const std::string& f : findings)
            all += "\n    " + f;
        auto known = markOf(window);
        if (known != m_known.end()) {
            usedMarks.insert(known->first);
            std::cout << "[ known   ] " << window << " (" << known->second << "):" << all << "\n";
        } else {
            ADD_FAILURE() << m_program << ": \"" << window << "\":" << all;
        }
    }
    for (const auto& [mark, why] : m_known) {
        const bool opened = std::any_of(m_seen.begin(), m_seen.end(),
                                        [&](const std::string& name) { return under(name, mark); });
        if (!opened)
            ADD_FAILURE() << m_program << ": the marked window \"" << mark << "\" was never opened";
        else if (usedMarks.count(mark) == 0)
            ADD_FAILURE() << m_program << ": the marked window \"" << mark << "\" passes now: take its mark off";
    }
    std::cout << "[ windows ] " << m_seen.size() << " windows of " << m_program << " looked at, "
              << m_findings.size() << " with findings\n";
}

} // namespace layoutcheck
