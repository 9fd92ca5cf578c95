// Long tasks as the user waits for them: each run through the started program's window (Stitchora's own start-up
// with the design on its command line, the main frame with its status bar and the progress bars over it), beside
// the same task without any window (the same design opened by the same view code in a process with no frame, so no
// bar is made). Each run is a process of its own; the two take turns, round by round, the order swapped every
// round. Timed is the task alone, from its call to its return, in wall time and in the process's processor time.
//
// The tasks:
//   import-bug     the picture import's colour reduction onto the shipped sample "Жучок" (40 x 48 peyote, 7
//                  colours): a photo-like picture of 400 x 300 laid over the whole design, 20 colours, as the import
//                  dialog's Import runs it (its session opened first, as the dialog opens it)
//   import-200     the same onto a 200 x 200 loom of 60 colours
//   import-1000    the same onto a 1000 x 1000 loom of 60 colours
//   pdf-loom       the design PDF of a 200 x 200 loom of 60 colours: picture, colour list, word chart and the colour
//                  map (a page a colour)
//   pdf-star       the design PDF of the shipped star sample "Звезда с отверстием", every section
//   picture-6000   the picture export of the 200 x 200 loom at 300 dpi (6000 x 6000 pixels) as a bitmap with its
//                  colour map below, as Export writes it once the file is chosen
//   sheets         the same at 150 dpi cut into 3 x 3 sheets beside the whole picture
//   labels         a text label 400 pixels high with an 8-layer shadow drawn into a 3000 x 800 picture, its
//                  rasterising, shadow and painting each stepping a bar once an ink pixel
// Target: through the window within 1.2 times the task without one for the imports, 1.1 times for the others.
//
//   long_tasks [rounds] [task...]     every task (or the ones named), `rounds` rounds (5 when not given); prints
//                                      each run, then one line a task:
//                                      "task <name>: window <ms> ms (cpu <ms>), bare <ms> ms (cpu <ms>), ratio
//                                      <wall> (cpu <cpu>), target <t>: met|NOT met"
//   long_tasks count [task...]        each task once through the window and once without under callgrind (the
//                                      task alone counted, the bar's repaints left out: they come by the clock,
//                                      which callgrind slows), a second witness whatever the load; prints "task
//                                      <name>: instructions window <n>, bare <n>, ratio <r>"
//   long_tasks looms <folder>         writes the looms the tasks open into the folder (for the runs below)
//   long_tasks one <task> window|bare <folder>   one run in this process, the looms in the folder (for a
//                                      profiler); prints "RESULT <wall ms> <cpu ms> <page faults> <user ms>
//                                      <system ms>", the last two the task's thread's own
// Needs a display (scripts/testenv.sh gives a virtual one); keep it on cores of its own (taskset).

#include "../LoomDesign.h"
#include "app/ui/MainFrame.h"
#include "controls/ColorFilterData.h"
#include "design/DesignFile.h"
#include "design/ImageExportParam.h"
#include "design/PdfData.h"
#include "design/TextLabels.h"
#include "foundation/LogFont.h"
#include "foundation/ProgramNames.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "output/PdfExport.h"
#include "output/ui/OutputServicesImpl.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "picture_import/PictureImportSession.h"
#include "picture_import/tests/PhotoPicture.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/ui/ProgramShell.h"
#include "programs/ProgramRoots.h"
#include "view/TabViewCore.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The calling thread's own processor time in user code and in the kernel, ms.
std::pair<double, double> ThreadMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A shipped sample's path as the program names files (its own code page).
CString Sample(const char* name) {
    return platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/" + name + DesignExtension);
}

CColorSet Palette(int colours) {
    CColorSet palette;
    for (int i = 0; i < colours; ++i) {
        CPaletteColor colour(CRgbColor(static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i * 11), static_cast<BYTE>(i * 3)),
                             "DB-" + std::to_string(1000 + i), 0, i);
        colour.m_symbolCode = 'A' + i % 26;
        palette.AddColor(colour);
    }
    return palette;
}

// The looms the tasks open, written once by the parent into its folder.
CString LoomPath(const std::string& folder, int side) {
    return folder + "/loom" + std::to_string(side) + DesignExtension;
}

bool WriteLooms(const std::string& folder) {
    for (int side : {200, 1000}) {
        CPattern loom = MakeLoomDesign(side, Palette(60));
        loom.m_name = "Loom";
        loom.m_withoutOriginal = 1;
        loom.UpdateColorCounts(0);
        CDesignSaveResult result;
        if (!WriteDesignFile(loom, LoomPath(folder, side), nullptr, result))
            return false;
    }
    return true;
}

// A task: made ready on the opened view (outside the timing), then run once.
using Run = std::function<bool()>;
struct Task {
    const char* name;
    double target;
    std::function<CString(const std::string& folder)> design;
    std::function<Run(CTabViewCore& view, const std::string& scratch)> prepare;
};

Run ImportTask(CTabViewCore& view) {
    auto picture = std::shared_ptr<CImage>(import_photo::PhotoLikePicture(400, 300, 12345));
    auto session = std::make_shared<CPictureImportSession>(&view.m_pattern);
    return [picture, session] {
        CPictureImportSession::Request request;
        request.picture = picture.get();
        request.designRect = CRect(0, 0, 400, 300);
        request.pictureRect = CRect(0, 0, 400, 300);
        request.colorCountText = "20";
        CColorFilterData filter;
        filter.m_on = false;
        CString status;
        return session->Import(request, filter, nullptr, status) == CPictureImportSession::Result::Imported;
    };
}

// The colours the design uses, in palette order, as the PDF sheet lists them.
std::vector<CPaletteColor> UsedColours(CPattern& design) {
    design.UpdateColorCounts(0);
    std::vector<CPaletteColor> used;
    const CColorSet& palette = design.GetPart(0).m_palette;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        if (palette.GetColor(i)->m_count > 0)
            used.push_back(*palette.GetColor(i));
    return used;
}

Run PdfTask(CTabViewCore& view, const std::string& scratch, bool properties) {
    auto data = std::make_shared<CPdfData>(view.m_pattern.m_pdfData);
    data->exportProperties = properties ? 1 : 0;
    data->exportDesignImage = data->exportColorList = data->exportWordChart = data->exportColorMap = 1;
    auto colours = std::make_shared<std::vector<CPaletteColor>>(UsedColours(view.m_pattern));
    CPattern* design = &view.m_pattern;
    const std::string target = scratch + "/design-" + std::to_string(getpid()) + ".pdf";
    return [=] {
        CPdfExport document(design, data.get(), colours.get());
        const bool written = document.Export(target);
        std::remove(target.c_str());
        return written;
    };
}

Run PictureTask(CTabViewCore& view, const std::string& scratch, int dpi, int sheets) {
    CImageExportParam& settings = view.m_pattern.m_imageExportParam;
    settings.SetResolution(dpi);
    settings.m_colorMapPosition = 0;
    settings.m_imageType = ImageTypeCode::Bmp;
    settings.m_splitIntoSheets = sheets > 1 ? 1 : 0;
    settings.m_sheetCount = CSize(sheets, sheets);
    const std::string folder = scratch + "/picture-" + std::to_string(getpid());
    fs::create_directories(folder);
    return [&view, folder] {
        const bool written = !view.WriteExportedImage(folder + "/loom.bmp").empty();
        fs::remove_all(folder);
        return written;
    };
}

// A large text label with a shadow of 8 layers drawn into a 3000 x 800 picture: its rasterising, shadow and
// painting each show a bar, stepped once an ink pixel.
Run LabelTask() {
    auto label = std::make_shared<CTextLabel>();
    label->m_text = "Stitchora";
    label->m_font = CLogFont("Arial", 400);
    label->m_shadowDepth = 8;
    label->m_fillMode = 1;
    return [label] {
        CDC dc;
        CBitmap picture;
        if (!dc.CreateCompatibleDC(nullptr) || !picture.CreateCompatibleBitmap(&dc, 3000, 800))
            return false;
        CBitmap* old = dc.SelectObject(&picture);
        label->Draw(dc, CRect(0, 0, 3000, 800), 1.0);
        dc.SelectObject(old);
        return true;
    };
}

const std::vector<Task>& Tasks() {
    static const std::vector<Task> tasks = {
        {"import-bug", 1.2, [](const std::string&) { return Sample("Жучок"); },
         [](CTabViewCore& view, const std::string&) { return ImportTask(view); }},
        {"import-200", 1.2, [](const std::string& folder) { return LoomPath(folder, 200); },
         [](CTabViewCore& view, const std::string&) { return ImportTask(view); }},
        {"import-1000", 1.2, [](const std::string& folder) { return LoomPath(folder, 1000); },
         [](CTabViewCore& view, const std::string&) { return ImportTask(view); }},
        {"pdf-loom", 1.1, [](const std::string& folder) { return LoomPath(folder, 200); },
         [](CTabViewCore& view, const std::string& scratch) { return PdfTask(view, scratch, false); }},
        {"pdf-star", 1.1, [](const std::string&) { return Sample("Звезда с отверстием"); },
         [](CTabViewCore& view, const std::string& scratch) { return PdfTask(view, scratch, true); }},
        {"picture-6000", 1.1, [](const std::string& folder) { return LoomPath(folder, 200); },
         [](CTabViewCore& view, const std::string& scratch) { return PictureTask(view, scratch, 300, 1); }},
        {"sheets", 1.1, [](const std::string& folder) { return LoomPath(folder, 200); },
         [](CTabViewCore& view, const std::string& scratch) { return PictureTask(view, scratch, 150, 3); }},
        {"labels", 1.1, [](const std::string&) { return Sample("Жучок"); },
         [](CTabViewCore&, const std::string&) { return LabelTask(); }},
    };
    return tasks;
}

// The task's own call, by a name callgrind counts the instructions under (the thread's own, whatever else runs).
[[gnu::noinline]] bool RunCountedTask(const Run& run) {
    return run();
}

const Task* FindTask(const std::string& name) {
    for (const Task& task : Tasks())
        if (name == task.name)
            return &task;
    return nullptr;
}

// Times the prepared task and prints its figures for the parent.
int TimeAndReport(const Run& run) {
    const double cpu = CpuMs();
    const auto thread = ThreadMs();
    const long faults = MinorFaults();
    const auto start = Clock::now();
    const bool done = RunCountedTask(run);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double used = CpuMs() - cpu;
    const long faulted = MinorFaults() - faults;
    const auto threadAfter = ThreadMs();
    if (!done) {
        std::fprintf(stderr, "long_tasks: the task failed\n");
        return 1;
    }
    std::printf("RESULT %.1f %.1f %ld %.1f %.1f\n", wall, used, faulted, threadAfter.first - thread.first,
                threadAfter.second - thread.second);
    std::fflush(stdout);
    return 0;
}

// The task without a window: the program's resources, settings and output services, the design opened by the
// view's own code, and no frame, so no progress bar.
int RunBare(const Task& task, const std::string& folder) {
    platform::HookSet hooks;
    hooks.Add(platform::testing::SettingsInATemporaryFolder());
    auto library = platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so");
    if (!library) {
        std::fprintf(stderr, "long_tasks: no resource library\n");
        return 1;
    }
    const auto resources = platform::InstallResourceLibrary(std::move(library));
    hooks.Add(InstallOutputServices());
    CTabViewCore view;
    if (!view.OpenDesignFile(task.design(folder)) || !view.HasDesign()) {
        std::fprintf(stderr, "long_tasks: the design did not open\n");
        return 1;
    }
    return TimeAndReport(task.prepare(view, folder));
}

// The task in the started program, once its window is up, its design drawn, and nothing painted for a while.
class WindowApp : public wxApp {
public:
    WindowApp(const Task& task, std::string folder) : m_task(task), m_folder(std::move(folder)) {}

    bool OnInit() override {
        ProgramStartOptions start;
        start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        start.screen = CSize(1280, 1000);
        start.arguments.push_back(m_task.design(m_folder));
        if (!StartStitchoraWith(m_hooks, start))
            return false;
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_timer.Start(20);
        return true;
    }
    // The application sees every event first: the paints tell when the window has settled.
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            m_lastPaint = Clock::now();
            m_viewPainted = m_viewPainted || dynamic_cast<CTabView*>(event.GetEventObject()) != nullptr;
        }
        return Event_Skip;
    }

private:
    void Poll() {
        auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow());
        const auto now = Clock::now();
        if (now - m_started > std::chrono::seconds(120)) {
            std::fprintf(stderr, "long_tasks: the window did not settle\n");
            _exit(1);
        }
        if (frame == nullptr || !frame->IsShownOnScreen() || frame->GetTabView() == nullptr ||
            !frame->GetTabView()->HasDesign() || !m_viewPainted || now - m_lastPaint < std::chrono::milliseconds(500))
            return;
        m_timer.Stop();
        const int code = TimeAndReport(m_task.prepare(*frame->GetTabView(), m_folder));
        // The imported design is not saved and no question is asked: the process ends here.
        _exit(code);
    }

    const Task& m_task;
    std::string m_folder;
    platform::HookSet m_hooks;
    wxTimer m_timer;
    Clock::time_point m_started = Clock::now();
    Clock::time_point m_lastPaint = Clock::now();
    bool m_viewPainted = false;
};

int RunWindow(const Task& task, const std::string& folder, char* program) {
    platform::PrepareProgramProcess();
    wxApp::SetInstance(new WindowApp(task, folder));
    int one = 1;
    char* arguments[] = {program, nullptr};
    return wxEntry(one, arguments);
}

struct Figures {
    double wall = -1;
    double cpu = -1;
    double faults = -1;
    double user = -1;
    double system = -1;
};

Figures RunChild(const char* self, const Task& task, bool window, const std::string& folder) {
    const std::string command = std::string("'") + self + "' one " + task.name + (window ? " window '" : " bare '") +
                                folder + "' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    Figures figures;
    if (child == nullptr)
        return figures;
    char line[4096];
    while (std::fgets(line, sizeof line, child) != nullptr)
        if (std::sscanf(line, "RESULT %lf %lf %lf %lf %lf", &figures.wall, &figures.cpu, &figures.faults,
                        &figures.user, &figures.system) != 5 &&
            std::string(line).find("long_tasks") == 0)
            std::fputs(line, stderr);
    if (pclose(child) != 0)
        figures = Figures();
    return figures;
}

// The instructions of one run of the task under callgrind, -1 when it did not run.
double CountChild(const char* self, const Task& task, bool window, const std::string& folder) {
    // The bar's repaints come at most 30 times a second of wall time, which callgrind stretches fifty times:
    // they are left out of the count (its second toggle switches it off inside them).
    const std::string command = std::string("valgrind --tool=callgrind --toggle-collect='*RunCountedTask*' "
                                            "--toggle-collect='wxWindow::Update()' --callgrind-out-file=/dev/null '") +
                                self + "' one " + task.name + (window ? " window '" : " bare '") + folder + "' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return -1;
    double instructions = -1;
    char line[4096];
    while (std::fgets(line, sizeof line, child) != nullptr)
        if (const char* at = std::strstr(line, "Collected : "))
            instructions = std::atof(at + 12);
    return pclose(child) == 0 ? instructions : -1;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Load() {
    double one = 0, five = 0, fifteen = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3)
            one = five = fifteen = 0;
        std::fclose(f);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", one);
    return text;
}

int RunAll(const char* self, int rounds, const std::vector<std::string>& names, bool count) {
    char folderName[] = "/tmp/long-tasks-XXXXXX";
    if (mkdtemp(folderName) == nullptr)
        return 1;
    const std::string folder = folderName;
    // The looms are written in a process of their own, so that its settings store never meets the runs'.
    const pid_t writer = fork();
    if (writer == 0) {
        static const auto store = platform::testing::SettingsInATemporaryFolder();
        _exit(WriteLooms(folder) ? 0 : 1);
    }
    int status = 0;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "long_tasks: the looms were not written\n");
        return 1;
    }
    bool all = true;
    for (const Task& task : Tasks()) {
        if (!names.empty() && std::find(names.begin(), names.end(), task.name) == names.end())
            continue;
        if (count) {
            const double window = CountChild(self, task, true, folder), bare = CountChild(self, task, false, folder);
            all = all && window > 0 && bare > 0;
            std::printf("task %s: instructions window %.0f, bare %.0f, ratio %.3f\n", task.name, window, bare,
                        window / bare);
            std::fflush(stdout);
            continue;
        }
        std::vector<double> windowWall, windowCpu, bareWall, bareCpu, windowFaults, bareFaults;
        std::vector<double> windowUser, bareUser, windowSystem, bareSystem;
        const std::string loadBefore = Load();
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool window = (round + turn) % 2 == 0;
                const Figures f = RunChild(self, task, window, folder);
                if (f.wall < 0) {
                    std::printf("%s, %s: the run failed\n", task.name, window ? "window" : "bare");
                    continue;
                }
                (window ? windowWall : bareWall).push_back(f.wall);
                (window ? windowCpu : bareCpu).push_back(f.cpu);
                (window ? windowFaults : bareFaults).push_back(f.faults);
                (window ? windowUser : bareUser).push_back(f.user);
                (window ? windowSystem : bareSystem).push_back(f.system);
                std::printf("%s round %d %s: %.1f ms (cpu %.1f ms, %.0f page faults)\n", task.name, round + 1,
                            window ? "window" : "bare", f.wall, f.cpu, f.faults);
                std::fflush(stdout);
            }
        }
        if (windowWall.empty() || bareWall.empty()) {
            all = false;
            continue;
        }
        const double ratio = Median(windowWall) / Median(bareWall);
        const bool met = ratio <= task.target;
        all = all && met;
        std::printf("task %s: window %.1f ms (cpu %.1f), bare %.1f ms (cpu %.1f), ratio %.2f (cpu %.2f), target "
                    "%.2f: %s; load %s-%s; runs %zu+%zu; page faults %.0f and %.0f; task thread user %.1f and %.1f ms, "
                    "system %.1f and %.1f ms\n",
                    task.name, Median(windowWall), Median(windowCpu), Median(bareWall), Median(bareCpu), ratio,
                    Median(windowCpu) / Median(bareCpu), task.target, met ? "met" : "NOT met", loadBefore.c_str(),
                    Load().c_str(), windowWall.size(), bareWall.size(), Median(windowFaults), Median(bareFaults),
                    Median(windowUser), Median(bareUser), Median(windowSystem), Median(bareSystem));
        std::fflush(stdout);
    }
    fs::remove_all(folder);
    return all ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "looms" && argc >= 3) {
        static const auto store = platform::testing::SettingsInATemporaryFolder();
        return WriteLooms(argv[2]) ? 0 : 1;
    }
    if (mode == "one" && argc >= 5) {
        const Task* task = FindTask(argv[2]);
        if (task == nullptr)
            return 1;
        return std::string(argv[3]) == "window" ? RunWindow(*task, argv[4], argv[0]) : RunBare(*task, argv[4]);
    }
    int rounds = 5;
    bool count = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "count")
            count = true;
        else if (std::atoi(argv[i]) > 0)
            rounds = std::atoi(argv[i]);
        else if (FindTask(argv[i]) != nullptr)
            names.emplace_back(argv[i]);
        else {
            std::fprintf(stderr, "long_tasks: no task %s\n", argv[i]);
            return 1;
        }
    }
    return RunAll(argv[0], rounds, names, count);
}
