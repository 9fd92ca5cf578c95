// Stitchora's main window from its start-up until it settles: the program's real start-up (as the program
// folder's Stitchora runs it, with a fresh user: no settings, no design) in a process of its own, watched by an
// event filter that notes every paint, show and size event; once more with a shipped sample design named on the
// command line, and once with a million-bead design written for the runs. Settled is the last of them before a quiet
// second. The big design is shown at the view's first drawing with the design in it (a large design's picture is
// painted a part at a time after it, a likeness of the design standing for it meanwhile) and drawn whole at the
// view's last drawing; its pane's counts and previews may follow.
// Printed: the time from the start to the last event, the process's processor time up to then (and up to the
// big design's first content, which the machine's load does not stretch as it does the wall time), how often the
// design view drew itself (rather than only put its kept picture back), its paint events (full ones cover its
// whole client area), the paint events over the whole frame, the paint events of every window and the most shows
// any one window had. The yardstick is a bare
// wxWidgets frame with a panel of the same size, started the same way in a process of its own.
// Target: the view drawn once, one full paint of the frame, and settled within 1.5 times the bare frame's time
// (at least 100 ms); the million-bead design shown within 2 times.
// A second yardstick, reported only: a frame of the same size with the main window's furniture made of stock wx
// controls and no program logic, started and settled the same way. A bare frame draws no text and has no menus,
// tool bar, combo boxes, buttons or status bar, so part of the gap to it is what GTK costs any program with that
// furniture. It holds the program's title and a 32-pixel icon; a menu bar with the main menu's six menus and their
// entries (texts as the program shows them to a fresh user, who has no stored shortcuts; the shape menu's
// sub-menu of 30); a tool bar of 24 tool buttons with plain 24-pixel pictures (4 with drop-down arrows), 6
// separators, a read-only picture combo box of 3 entries and an editable one of 15, enabled as the program's are
// with no design; a splitter with the design area (a 16-pixel corner, two rulers, the ruler's 14-pixel button and
// the view, plain windows painted with a fill) and the control pane as it shows at start (a group box with two
// small picture buttons, five picture toggle buttons, a wrapped text, three buttons, a check box, two choices, a
// report list with four columns in a holder with a small picture button); a status bar of three panes.
// The summary gives each case's settled times (fewest, middle, most) and the ratios of the middles.
//
// Run it under a display (scripts/testenv.sh gives a virtual one and a fresh home). `start_settle N` runs each case
// N times (3 when not given).

#include "../LoomDesign.h"
#include "app/ui/MainFrame.h"
#include "design/DesignFile.h"
#include "foundation/ProgramNames.h"
#include "platform/ui/ProgramShell.h"
#include "platform/ui/WindowDC.h"
#include "programs/ProgramRoots.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the whole process (every thread), in milliseconds: on a loaded machine the settled time
// grows with what other processes take, this one with the work the start-up itself does.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr int kQuietMs = 1000;
constexpr int kGiveUpMs = 10000;

struct Settling {
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double cpuStart = ProcessCpuMs();
    double cpuLast = cpuStart;
    int paints = 0;
    int viewPaints = 0;
    int viewFullPaints = 0;
    int viewDraws = 0;       // paints that drew the view (its backing was invalid), not only showed it again
    int frameFullPaints = 0; // paint events over the whole frame
    Clock::time_point lastViewDraw = start; // the view's last drawing: the whole picture is on the screen from then
    Clock::time_point firstDesignDraw = start; // the view's first drawing with a design: shown from then
    double cpuFirstDesignDraw = cpuStart;      // the process's processor time then: the work before it
    bool designDrawn = false;
    CTabView* tabView = nullptr;
    std::map<wxWindow*, int> shows;
    wxWindow* view = nullptr;
    wxWindow* frame = nullptr;
    bool backed = false; // the view paints through a window backing

    double LastMs() const { return std::chrono::duration<double, std::milli>(last - start).count(); }
    double WholeMs() const { return std::chrono::duration<double, std::milli>(lastViewDraw - start).count(); }
    double ShownMs() const {
        return std::chrono::duration<double, std::milli>((designDrawn ? firstDesignDraw : lastViewDraw) - start).count();
    }
    double ShownCpuMs() const { return (designDrawn ? cpuFirstDesignDraw : cpuLast) - cpuStart; }
    int MostShows() const {
        int most = 0;
        for (const auto& [window, count] : shows)
            most = std::max(most, count);
        return most;
    }
};

class SettleWatch : public wxEventFilter {
public:
    explicit SettleWatch(Settling& s) : m_s(s) { wxEvtHandler::AddFilter(this); }
    ~SettleWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (m_log && (type == wxEVT_ACTIVATE || type == wxEVT_SET_FOCUS)) {
            const wxObject* target = event.GetEventObject();
            std::printf("  %6.0f ms %-5s %s\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - m_s.start).count(),
                        type == wxEVT_ACTIVATE ? "activate" : "focus", target != nullptr ? typeid(*target).name() : "");
        }
        if (type != wxEVT_PAINT && type != wxEVT_SHOW && type != wxEVT_SIZE)
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        m_s.last = Clock::now();
        m_s.cpuLast = ProcessCpuMs();
        if (m_log && window != nullptr) {
            const wxRect box = window->GetUpdateRegion().GetBox();
            const platform::WindowBacking* backing = platform::WindowBacking::Find(window);
            const bool drawn = type == wxEVT_PAINT && backing != nullptr && !backing->InvalidRegion().IsEmpty();
            const wxPoint at = window->GetScreenPosition();
            std::printf("  %6.0f ms %-5s %-24s %4dx%-4d at %d,%d update %d,%d %dx%d%s\n", m_s.LastMs(),
                        type == wxEVT_PAINT  ? "paint"
                        : type == wxEVT_SHOW ? "show"
                                             : "size",
                        typeid(*window).name(), window->GetSize().x, window->GetSize().y, at.x, at.y, box.x, box.y, box.width,
                        box.height, drawn ? " drawn" : "");
        }
        if (type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            ++m_s.shows[window];
        if (type != wxEVT_PAINT)
            return Event_Skip;
        ++m_s.paints;
        if (window != nullptr && window == m_s.frame) {
            const wxRect box = window->GetUpdateRegion().GetBox();
            const wxSize client = window->GetClientSize();
            if (box.x <= 0 && box.y <= 0 && box.GetRight() >= client.x - 1 && box.GetBottom() >= client.y - 1)
                ++m_s.frameFullPaints;
        }
        if (window != nullptr && window == m_s.view) {
            ++m_s.viewPaints;
            if (!m_s.backed || !platform::WindowBacking::Of(window).InvalidRegion().IsEmpty()) {
                ++m_s.viewDraws;
                m_s.lastViewDraw = m_s.last;
                if (!m_s.designDrawn && m_s.tabView != nullptr && m_s.tabView->HasDesign()) {
                    m_s.designDrawn = true;
                    m_s.firstDesignDraw = m_s.last;
                    m_s.cpuFirstDesignDraw = m_s.cpuLast;
                }
            }
            const wxRect box = window->GetUpdateRegion().GetBox();
            const wxSize client = window->GetClientSize();
            if (box.x <= 0 && box.y <= 0 && box.GetRight() >= client.x - 1 && box.GetBottom() >= client.y - 1)
                ++m_s.viewFullPaints;
        }
        return Event_Skip;
    }

private:
    Settling& m_s;
    // STITCHORA_SETTLE_LOG=1 lists every event noted.
    const bool m_log = std::getenv("STITCHORA_SETTLE_LOG") != nullptr;
};

// Where a run in a process of its own hands its settled time to the bench (-1: not in one).
int g_resultPipe = -1;

void Report(const char* what, const Settling& s) {
    if (g_resultPipe >= 0) {
        const double ms[4] = {s.LastMs(), s.ShownMs(), s.WholeMs(), s.ShownCpuMs()};
        if (write(g_resultPipe, ms, sizeof ms) != static_cast<ssize_t>(sizeof ms))
            std::perror("start_settle: result pipe");
    }
    std::printf("%-10s settled_ms=%.0f shown_ms=%.0f whole_ms=%.0f settled_cpu_ms=%.0f shown_cpu_ms=%.0f view_draws=%d view_paints=%d view_full_paints=%d frame_full_paints=%d paints=%d "
                "most_shows_of_a_window=%d\n",
                what, s.LastMs(), s.ShownMs(), s.WholeMs(), s.cpuLast - s.cpuStart, s.ShownCpuMs(), s.viewDraws, s.viewPaints, s.viewFullPaints, s.frameFullPaints, s.paints,
                s.MostShows());
    std::fflush(stdout);
}

// An application that starts its window in Start, then runs until nothing was painted, shown or sized for a
// quiet second, and reports.
class WatchedApp : public wxApp {
public:
    bool OnInit() override {
        m_watch = std::make_unique<SettleWatch>(m_settling);
        if (!Start())
            return false;
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = Clock::now();
            if (now - m_settling.last < std::chrono::milliseconds(kQuietMs) &&
                now - m_settling.start < std::chrono::milliseconds(kGiveUpMs))
                return;
            m_timer.Stop();
            m_watch.reset();
            Report(Name(), m_settling);
            if (wxWindow* top = GetTopWindow())
                top->Destroy();
            ExitMainLoop();
        });
        m_timer.Start(20);
        return true;
    }
    int OnExit() override {
        m_hooks.Clear();
        return wxApp::OnExit();
    }

protected:
    virtual bool Start() = 0;
    virtual const char* Name() const = 0;
    Settling m_settling;
    platform::HookSet m_hooks;

private:
    std::unique_ptr<SettleWatch> m_watch;
    wxTimer m_timer;
};

class BareApp : public WatchedApp {
    bool Start() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Bare"));
        m_settling.view = new wxPanel(frame);
        m_settling.frame = frame;
        frame->SetSize(0, 0, 1280, 1000);
        frame->Show();
        return true;
    }
    const char* Name() const override { return "bare"; }
};

wxString U(const char* text) {
    return wxString::FromUTF8(text);
}

wxBitmap Plain(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return wxBitmap(image);
}

// A window that paints its client area with one colour.
class FilledWindow : public wxWindow {
public:
    FilledWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxColour& fill)
        : wxWindow(parent, wxID_ANY, pos, size), m_fill(fill) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBrush(wxBrush(m_fill));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(GetClientRect());
        });
    }

private:
    wxColour m_fill;
};

// The main menu as a fresh user sees it: "-" a separator, a leading ">" the sub-menu that takes the entries up to
// the next "<".
const std::vector<std::pair<const char*, std::vector<const char*>>> kMenus = {
    {"Файл",
     {"Новый...", "Открыть..", "Сохранить", "Сохранить как...", "-", "Очистить", "Glasswright...", "-", "Свойства...",
      "Защита...", "-", "PDF документ...", "Графический файл...", "Буфер обмена...", "Печать...", "-", "Выход"}},
    {"Правка",
     {"Отмена",
      "Повтор",
      "-",
      "3-х мерный шар...",
      "6-ти угольник треугольников",
      "Искривленный квадрат: классический <-> равномерный",
      "Повтор дизайна (звезда, квадрат, треугольник)...",
      "Добавить\\удалить ряды (звезда, треугольник, квадрат)...",
      "Отразить, повернуть (звезда, квадрат, треугольник)...",
      "Копировать сторону звезды",
      "Вставить сторону звезды",
      "Симметричное рисование...",
      "-",
      "Замена выбранного цвета...",
      "Заменить палитру...",
      "Подбор цвета...",
      "Импорт цветов картинки...",
      "Объем и цена упаковки бисера...",
      "Выбор цветов дизайна...",
      "-",
      "Строки словесного писания...",
      "Окно дизайна",
      "Заданные цвета..."}},
    {"Формы",
     {">Форма бусин",
      "Шар",
      "Шар с левым наклоном",
      "Шар с правым наклоном",
      "Круг",
      "Пайетка",
      "-",
      "Овал объемный с левым наклоном",
      "Овал объемный с правым наклоном",
      "Овал плоский с левым наклоном",
      "Овал плоский с правым наклоном",
      "-",
      "Горизонтальный цилиндр",
      "Вертикальный цилиндр",
      "-",
      "Плоский квадрат",
      "Объемный квадрат",
      "Плоский ромб",
      "Объемный ромб",
      "-",
      "Левый треугольник",
      "Правый треугольник",
      "Верхний треугольник",
      "Нижний треугольник",
      "-",
      "Звезда Давида",
      "Шестиугольник",
      "Восьмиугольник",
      "-",
      "По коду цвета",
      "Индивидуально",
      "<"}},
    {"Вид",
     {"Настройка форм кодов цветов...",
      "Доступные формы...",
      "-",
      "Символы наклонно",
      "Символы вертикально",
      "Символы отсутствуют",
      "Символы без цвета",
      "-",
      "Только символы без цвета",
      "Реверсный цвет символа",
      "Пользовательский цвет символа",
      "Настройка символов...",
      "-",
      "Показать контур бусинок",
      "Параметры контура бусинки...",
      "Настройка параметров отображения овала...",
      "Маркеры звезды отобразить",
      "Цвет фона окна...",
      "Обновить окно дизайна",
      "-",
      "Линейки бисера",
      "Окно навигации",
      "Форма бусин(правая панель)",
      "Панель инструментов",
      "Статус-строка"}},
    {"Параметры", {"Параметры приложения...", "Параметры дизайна...", "Редактор палитры..."}},
    {"Справка", {"Описание программы", "Сайт программы", "Страница ВКонтакте...", "-", "О программе..."}},
};

// The tool bar in order: a button, one with a drop-down arrow, a separator, the mode box and the zoom box; with
// its tip and whether it is enabled with no design.
enum class Tool { button, arrow, separator, modeBox, zoomBox };
struct ToolPlace {
    Tool kind;
    const char* tip;
    bool enabled;
};
const ToolPlace kTools[] = {
    {Tool::button, "Новый дизайн", true},
    {Tool::arrow, "Открыть дизайн", true},
    {Tool::button, "Сохранить дизайн", false},
    {Tool::button, "Импорт цветов картинки", true},
    {Tool::separator, "", true},
    {Tool::button, "PDF документ", false},
    {Tool::button, "Экспорт в графический файл", false},
    {Tool::button, "Свойства", false},
    {Tool::separator, "", true},
    {Tool::modeBox, "", false},
    {Tool::button, "Отмена", false},
    {Tool::button, "Повтор", false},
    {Tool::separator, "", true},
    {Tool::button, "Подбор цвета", false},
    {Tool::button, "Замена цвета", false},
    {Tool::button, "Симметричное рисование", false},
    {Tool::button, "Повтор дизайна", false},
    {Tool::button, "Добавить\\удалить ряды", false},
    {Tool::button, "Копировать сторону звезды", false},
    {Tool::button, "Вставить сторону звезды", false},
    {Tool::separator, "", true},
    {Tool::button, "Окно дизайна", false},
    {Tool::button, "Заданные цвета", false},
    {Tool::button, "Строки словесного писания", false},
    {Tool::arrow, "Маркеры звезды", false},
    {Tool::separator, "", true},
    {Tool::zoomBox, "", false},
    {Tool::arrow, "Форма бусин", true},
    {Tool::separator, "", true},
    {Tool::arrow, "Символы наклонно", false},
    {Tool::separator, "", true},
    {Tool::button, "Сайт программы", true},
    {Tool::button, "Страница ВКонтакте", true},
};

// Stock wx controls in the places and sizes of the program's main window at its start with no design.
class FurnitureApp : public WatchedApp {
    bool Start() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, U("Не озаглавленный - Бисероплетение с Kelvra .34"));
        wxIcon icon;
        icon.CopyFromBitmap(Plain(32, 32, 0x30, 0x60, 0xC0));
        frame->SetIcon(icon);
        AddMenus(frame);
        AddToolBar(frame);

        auto* splitter =
            new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
        splitter->SetSashGravity(1.0);
        splitter->SetMinimumPaneSize(1);
        auto* design = new wxPanel(splitter, wxID_ANY);
        auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
        grid->AddGrowableCol(1);
        grid->AddGrowableRow(1);
        auto* corner = new wxPanel(design, wxID_ANY);
        corner->SetMinSize(wxSize(16, 16));
        grid->Add(corner);
        const wxColour rulerFill(240, 240, 240);
        auto* across = new FilledWindow(design, wxDefaultPosition, wxSize(-1, 16), rulerFill);
        new FilledWindow(across, wxPoint(1, 1), wxSize(14, 14), wxColour(200, 200, 200));
        grid->Add(across, 0, wxEXPAND);
        grid->Add(new FilledWindow(design, wxDefaultPosition, wxSize(16, -1), rulerFill), 0, wxEXPAND);
        auto* view = new FilledWindow(design, wxDefaultPosition, wxDefaultSize, wxColour(164, 164, 164));
        grid->Add(view, 1, wxEXPAND);
        design->SetSizer(grid);
        // The pane 338 pixels wide beyond the 5-pixel sash, as the program shows it.
        splitter->SplitVertically(design, AddPane(splitter), -343);

        auto* status = frame->CreateStatusBar(3);
        const int widths[] = {-1, 231, 34};
        status->SetStatusWidths(3, widths);
        status->SetStatusText(U("Палитра не была загружена"), 1);
        status->SetStatusText(U("..."), 2);

        m_settling.view = view;
        m_settling.frame = frame;
        frame->SetSize(0, 0, 1280, 1000);
        frame->Show();
        return true;
    }
    const char* Name() const override { return "furniture"; }

    static void AddMenus(wxFrame* frame) {
        auto* bar = new wxMenuBar();
        for (const auto& [title, entries] : kMenus) {
            auto* menu = new wxMenu();
            wxMenu* into = menu;
            wxString subTitle;
            for (const char* entry : entries) {
                if (entry[0] == '>') {
                    into = new wxMenu();
                    subTitle = U(entry + 1);
                } else if (entry[0] == '<') {
                    menu->AppendSubMenu(into, subTitle);
                    into = menu;
                } else if (entry[0] == '-' && entry[1] == '\0') {
                    into->AppendSeparator();
                } else {
                    into->Append(wxID_ANY, U(entry));
                }
            }
            bar->Append(menu, U(title));
        }
        frame->SetMenuBar(bar);
    }

    static void AddToolBar(wxFrame* frame) {
        wxToolBar* tools = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
        tools->SetToolBitmapSize(wxSize(24, 24));
        int shade = 0;
        for (const ToolPlace& place : kTools) {
            switch (place.kind) {
            case Tool::separator:
                tools->AddSeparator();
                continue;
            case Tool::modeBox: {
                auto* modes = new wxBitmapComboBox(tools, wxID_ANY, wxString(), wxDefaultPosition, wxSize(121, 34), 0,
                                                   nullptr, wxCB_READONLY);
                for (const char* mode : {"Править ", "Удалить ", "Вернуть "})
                    modes->Append(U(mode), Plain(16, 16, 0xE0, 0x80, 0x20));
                modes->SetSelection(0);
                modes->Enable(place.enabled);
                tools->AddControl(modes);
                continue;
            }
            case Tool::zoomBox: {
                auto* zoom = new wxComboBox(tools, wxID_ANY, wxString(), wxDefaultPosition, wxSize(133, 34), 0, nullptr,
                                            wxTE_PROCESS_ENTER);
                for (const char* step : {"10%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "250%", "300%",
                                         "400%", "500%", "800%", "1600%", "Вписать"})
                    zoom->Append(U(step));
                zoom->SetSelection(4);
                zoom->Enable(place.enabled);
                tools->AddControl(zoom);
                continue;
            }
            case Tool::button:
            case Tool::arrow:
                break;
            }
            shade += 9;
            const wxToolBarToolBase* tool = tools->AddTool(
                wxID_ANY, wxString(), Plain(24, 24, 0x40, static_cast<unsigned char>(0x60 + shade), 0xB0), U(place.tip),
                place.kind == Tool::arrow ? wxITEM_DROPDOWN : wxITEM_NORMAL);
            if (!place.enabled)
                tools->EnableTool(tool->GetId(), false);
        }
        tools->Realize();
    }

    // The control pane's windows that show at start, where the program puts them.
    static wxWindow* AddPane(wxWindow* parent) {
        auto* pane = new wxPanel(parent, wxID_ANY);
        auto* group = new wxStaticBox(pane, wxID_ANY, wxString(), wxPoint(1, 0), wxSize(337, 918));
        const wxBitmap small = Plain(12, 11, 0x40, 0xA0, 0xC0);
        auto tip = [](wxWindow* window, const char* text) {
            window->SetToolTip(U(text));
            return window;
        };
        tip(new wxBitmapButton(group, wxID_ANY, small, wxPoint(283, 1), wxSize(16, 15), wxBORDER_NONE),
            "Захватить цвет палитры ближайший к цвету под мышью");
        tip(new wxBitmapButton(group, wxID_ANY, small, wxPoint(319, 1), wxSize(16, 15), wxBORDER_NONE),
            "Панель <форма бисера>");
        const std::pair<int, const char*> drawTools[] = {{5, "Карандаш"},
                                                         {30, "Прямая линия"},
                                                         {55, "Заполненный прямоугольник"},
                                                         {75, "Заполненный круг"},
                                                         {100, "Связанная область"}};
        for (const auto& [x, name] : drawTools) {
            auto* button = new wxBitmapToggleButton(pane, wxID_ANY, Plain(16, 16, 0x50, 0x80, 0xE0), wxPoint(x, 18),
                                                    wxSize(20, 20));
            button->SetValue(x == 5);
            tip(button, name);
        }
        auto* description =
            new wxStaticText(pane, wxID_ANY, U("Наведите мышь на кнопку инструмента, чтобы прочитать, что он делает."),
                             wxPoint(3, 39), wxSize(333, 38), wxST_NO_AUTORESIZE);
        description->Wrap(333);
        auto* clear = new wxButton(pane, wxID_ANY, U("Погасить"), wxPoint(206, 85), wxSize(51, 20));
        // The program's 11- and 14-pixel Arial faces come to 7 and 9 points.
        clear->SetFont(wxFont(wxFontInfo(7).FaceName(wxASCII_STR("Arial")).Bold()));
        tip(clear, "Погасить отметки бусинок");
        auto* rightClick = new wxChoice(pane, wxID_ANY, wxPoint(3, 78), wxSize(154, 34));
        rightClick->Append(U("Меняет отметку бусинки"));
        rightClick->Append(U("Все бусинки ее цвета"));
        rightClick->SetSelection(0);
        tip(rightClick, "Действие правого клика мышью с клавишей Ctrl");
        auto* select = new wxCheckBox(pane, wxID_ANY, U("Выделить"), wxPoint(262, 86), wxSize(74, 20));
        select->SetFont(wxFont(wxFontInfo(7).FaceName(wxASCII_STR("Arial"))));
        select->SetValue(true);
        tip(select, "Выделять в списке цвет бусинки, отмеченной правым кликом с Ctrl");
        auto* holder = new wxWindow(pane, wxID_ANY, wxPoint(3, 114), wxSize(333, 768));
        auto* colours = new wxListCtrl(holder, wxID_ANY, wxPoint(0, 0), wxSize(333, 768), wxLC_REPORT);
        for (const char* heading : {"Символ ID", "Вид цвета", "Mfg код", "Число"})
            colours->AppendColumn(U(heading), wxLIST_FORMAT_LEFT, 45);
        tip(new wxBitmapButton(holder, wxID_ANY, small, wxPoint(314, 1), wxSize(16, 15), wxBORDER_NONE),
            "Вид отображения цветов палитры: табличный, краткий или плиточный");
        auto* shown = new wxChoice(pane, wxID_ANY, wxPoint(3, 883), wxSize(165, 34));
        for (const char* which : {"Все цвета", "Использованные цвета", "Выбранные цвета", "Выбор цветов дизайна..."})
            shown->Append(U(which));
        shown->SetSelection(0);
        tip(shown, "Какие цвета показать в списке");
        const wxFont buttonFont(wxFontInfo(9).FaceName(wxASCII_STR("Arial")));
        auto* search = new wxButton(pane, wxID_ANY, U("Поиск..."), wxPoint(220, 890), wxSize(56, 20));
        search->SetFont(buttonFont);
        tip(search, "Найти цвет палитры по заданному атрибуту");
        auto* columns = new wxButton(pane, wxID_ANY, U("Колонки..."), wxPoint(278, 890), wxSize(58, 20));
        columns->SetFont(buttonFont);
        tip(columns, "Настроить колонки таблицы цветов");
        return pane;
    }
};

// Where the million-bead design is written for the runs that open it (made once, before the first run).
std::string g_bigDesign;

// A 1000 x 1000 loom of a 461-colour palette saved as a design file in a fresh folder, made in a child process so
// that the settings store the maker installs never meets the program's own; its path, or empty on a failure.
std::string MakeBigDesignFile() {
    char folder[] = "/tmp/start-settle-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return {};
    const std::string path = std::string(folder) + "/big" + DesignExtension;
    const pid_t child = fork();
    if (child == 0) {
        CColorSet palette;
        for (int i = 0; i < 461; ++i)
            palette.AddColor(CPaletteColor(CRgbColor(i % 256, 255 - i % 256, i / 2), "M" + std::to_string(i)));
        CPattern design = MakeLoomDesign(1000, palette);
        design.m_withoutOriginal = 1;
        CDesignSaveResult result;
        _exit(WriteDesignFile(design, path, nullptr, result) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return path;
}

// What the program is started with: nothing, the shipped sample OM.wvd, or the million-bead design.
enum class Opened { nothing, sample, big };

// The program's own start-up, as its main() runs it, with the resource library of the build; with a design on
// the command line, as a double click on a design file starts it.
template <Opened opened> class StitchoraApp : public WatchedApp {
    bool Start() override {
        ProgramStartOptions start;
        start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        start.screen = CSize(1280, 1000);
        if (opened == Opened::sample)
            start.arguments.push_back(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd");
        if (opened == Opened::big)
            start.arguments.push_back(g_bigDesign);
        if (!StartStitchoraWith(m_hooks, start))
            return false;
        if (auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow())) {
            m_settling.view = frame->GetTabView();
            m_settling.tabView = frame->GetTabView();
            m_settling.frame = frame;
            m_settling.backed = true;
        }
        return true;
    }
    const char* Name() const override {
        return opened == Opened::sample ? "OM.wvd" : opened == Opened::big ? "1M beads" : "Stitchora";
    }
};

// The settled time and the time the view last drew that the run reported; negative when it reported none.
struct Times {
    double settled = -1;
    double shown = -1;
    double whole = -1;
    double shownCpu = -1;
};

template <class App> Times RunInChild(char* program) {
    std::fflush(stdout);
    int result[2];
    if (pipe(result) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        g_resultPipe = result[1];
        platform::PrepareProgramProcess();
        wxApp::SetInstance(new App());
        int one = 1;
        char* arguments[] = {program, nullptr};
        wxEntry(one, arguments);
        std::fflush(stdout);
        _exit(0);
    }
    close(result[1]);
    double ms[4] = {-1, -1, -1, -1};
    if (child < 0 || read(result[0], ms, sizeof ms) != static_cast<ssize_t>(sizeof ms))
        ms[0] = ms[1] = ms[2] = ms[3] = -1;
    close(result[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return {ms[0], ms[1], ms[2], ms[3]};
}

double Middle(std::vector<double> sorted) {
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n == 0 ? 0 : n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

struct Case {
    const char* name;
    std::vector<double> ms;
    std::vector<double> shown;
    std::vector<double> whole;
    std::vector<double> shownCpu;

    double Middle() const { return ::Middle(ms); }
    double ShownMiddle() const { return ::Middle(shown); }
    double WholeMiddle() const { return ::Middle(whole); }
};

void Summarise(const Case& bare, const Case& furniture, const Case& stitchora, const Case& design, const Case& big) {
    std::printf("settled_ms over the runs (fewest / middle / most):\n");
    for (const Case* c : {&bare, &furniture, &stitchora, &design, &big}) {
        if (c->ms.empty()) {
            std::printf("  %-10s no run reported\n", c->name);
            continue;
        }
        const auto [least, most] = std::minmax_element(c->ms.begin(), c->ms.end());
        std::printf("  %-10s %4.0f / %6.1f / %4.0f  (%zu runs)\n", c->name, *least, c->Middle(), *most, c->ms.size());
    }
    if (bare.ms.empty() || furniture.ms.empty())
        return;
    const double allowed = std::max(1.5 * bare.Middle(), 100.0);
    for (const Case* c : {&stitchora, &design}) {
        if (c->ms.empty())
            continue;
        std::printf("%s / bare %.2f (middles; target 1.5, at least 100 ms: %s); %s / furniture %.2f (reported only)\n",
                    c->name, c->Middle() / bare.Middle(), c->Middle() <= allowed ? "met" : "NOT met", c->name,
                    c->Middle() / furniture.Middle());
    }
    // The big design is on the screen when the view first draws it; its whole picture, the panes' counts and
    // previews may follow.
    if (!big.shown.empty()) {
        const double x = big.ShownMiddle() / bare.Middle();
        std::printf("%s shown at %.1f ms (middle), drawn whole at %.1f ms, settled at %.1f ms: shown / bare %.2f "
                    "(target 2: %s); whole / bare %.2f, settled / bare %.2f (reported only)\n",
                    big.name, big.ShownMiddle(), big.WholeMiddle(), big.Middle(), x, x <= 2 ? "met" : "NOT met",
                    big.WholeMiddle() / bare.Middle(), big.Middle() / bare.Middle());
        // The processor time up to it: the start-up's own work, which the machine's load does not stretch.
        std::printf("%s shown after %.1f ms of processor time (middle; the bare frame settled after %.1f)\n", big.name,
                    ::Middle(big.shownCpu), ::Middle(bare.shownCpu));
    }
    std::printf("furniture / bare %.2f (reported only)\n", furniture.Middle() / bare.Middle());
}

} // namespace

int main(int argc, char** argv) {
    // --bare, --furniture, --stitchora, --design or --big: that one run only, in this process (for a profiler).
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "--big" || (argc > 1 && std::atoi(argv[1]) > 0) || argc == 1) {
        g_bigDesign = MakeBigDesignFile();
        if (g_bigDesign.empty()) {
            std::fprintf(stderr, "start_settle: the million-bead design could not be written\n");
            return 1;
        }
    }
    if (only == "--stitchora" || only == "--bare" || only == "--furniture" || only == "--design" || only == "--big") {
        platform::PrepareProgramProcess();
        wxApp::SetInstance(only == "--bare"        ? static_cast<wxApp*>(new BareApp())
                           : only == "--furniture" ? static_cast<wxApp*>(new FurnitureApp())
                           : only == "--stitchora" ? static_cast<wxApp*>(new StitchoraApp<Opened::nothing>())
                           : only == "--design"    ? static_cast<wxApp*>(new StitchoraApp<Opened::sample>())
                                                   : new StitchoraApp<Opened::big>());
        int one = 1;
        const int code = wxEntry(one, argv);
        if (!g_bigDesign.empty())
            std::filesystem::remove_all(std::filesystem::path(g_bigDesign).parent_path());
        return code;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("target: view_draws=1, frame_full_paints=1, settled_ms <= 1.5 x bare (at least 100); the million-bead "
                "design shown within 2 x bare\n");
    Case bare{"bare", {}, {}, {}, {}}, furniture{"furniture", {}, {}, {}, {}}, stitchora{"Stitchora", {}, {}, {}, {}},
        design{"OM.wvd", {}, {}, {}, {}}, big{"1M beads", {}, {}, {}, {}};
    const auto note = [](Case& c, Times t) {
        if (t.settled >= 0) {
            c.ms.push_back(t.settled);
            c.shown.push_back(t.shown);
            c.whole.push_back(t.whole);
            c.shownCpu.push_back(t.shownCpu);
        }
    };
    for (int run = 0; run < runs; ++run) {
        note(bare, RunInChild<BareApp>(argv[0]));
        note(furniture, RunInChild<FurnitureApp>(argv[0]));
        note(stitchora, RunInChild<StitchoraApp<Opened::nothing>>(argv[0]));
        note(design, RunInChild<StitchoraApp<Opened::sample>>(argv[0]));
        note(big, RunInChild<StitchoraApp<Opened::big>>(argv[0]));
    }
    Summarise(bare, furniture, stitchora, design, big);
    std::filesystem::remove_all(std::filesystem::path(g_bigDesign).parent_path());
    return 0;
}
