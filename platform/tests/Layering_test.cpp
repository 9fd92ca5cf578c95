// The include check of scripts/check-layering.sh, run on small trees written by the test: each case is one
// include in one file, which the check lets pass or names by file and line. The same script keeps test doubles and
// hooks only tests install out of the product's folders.
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

constexpr const char* kFolders = "set(STITCHORA_FOLDERS\n"
                                 "    platform resources foundation palette imaging design view\n"
                                 "    programs)\n";

struct CheckResult {
    int status = -1;
    std::string output;
};

// Runs the check on a tree and collects what it prints on either stream.
CheckResult RunCheck(const std::string& tree) {
    CheckResult result;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    const std::string script = std::string(STITCHORA_SOURCE_DIR) + "/scripts/check-layering.sh";
    std::vector<std::string> args = {"bash", script, tree};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "bash", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipe[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

// A tree of the given files, with the folder list above unless a list of its own is given.
void WriteTree(const TempFolder& tree, const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& cmakeLists = kFolders) {
    WriteAll(tree / "CMakeLists.txt", "project(Tree)\n" + cmakeLists + "enable_testing()\n");
    for (const auto& [path, text] : files) {
        fs::create_directories(fs::path(tree / path).parent_path());
        WriteAll(tree / path, text);
    }
}

// Writes one file into a tree of its own and checks the verdict: nothing said, or one line naming the file and
// the line `faultLine`.
void ExpectVerdict(const std::string& file, const std::string& text, bool passes, int faultLine) {
    TempFolder tree;
    WriteTree(tree, {{file, text}});
    const CheckResult result = RunCheck(tree.Path());
    if (passes) {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output.rfind(file + ":" + std::to_string(faultLine) + ": ", 0), 0u) << result.output;
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << "one fault, one line";
    }
}

struct Case {
    const char* file;
    const char* include; // the whole include line, written as the file's third line
    bool passes;
};

const Case kCases[] = {
    // Down the folder order and within a folder.
    {"design/Pattern.cpp", "#include \"palette/ColorSet.h\"", true},
    {"design/Pattern.cpp", "#include \"design/PatternMaps.h\"", true},
    {"design/Pattern.cpp", "#include \"Helper.h\"", true},
    {"platform/dc/DC.cpp", "#include \"platform/dc/Raster.h\"", true},
    // Up the order, also through a relative name.
    {"palette/ColorSet.cpp", "#include \"design/Pattern.h\"", false},
    {"foundation/Texts.h", "#include \"view/DesignRenderer.h\"", false},
    {"design/tests/Pattern_test.cpp", "#include \"../../view/TabViewCore.h\"", false},
    {"design/Pattern.cpp", "#include \"../../outside/Secret.h\"", false},
    // ui/ halves: below and beside only, never from headless code.
    {"foundation/ui/DialogTexts.cpp", "#include \"platform/ui/Messages.h\"", true},
    {"foundation/ui/DialogTexts.cpp", "#include \"foundation/Texts.h\"", true},
    {"foundation/ui/DialogTexts.cpp", "#include \"view/ui/DesignWindow.h\"", false},
    {"foundation/Texts.cpp", "#include \"foundation/ui/DialogTexts.h\"", false},
    {"design/Pattern.h", "#include \"platform/ui/WindowDC.h\"", false},
    {"design/Pattern.cpp", "#include \"ui/PatternWindow.h\"", false},
    {"programs/Stitchora.cpp", "#include \"view/ui/DesignWindow.h\"", true},
    // Window-system headers.
    {"platform/ui/WindowDC.cpp", "#include <wx/dcclient.h>", true},
    {"programs/Stitchora.cpp", "#include <gtk/gtk.h>", true},
    {"imaging/Image.cpp", "#include <wx/image.h>", false},
    {"platform/Clipboard.cpp", "#include <gtk/gtk.h>", false},
    {"platform/dc/System.cpp", "#include <gdk/gdkx.h>", false},
    {"view/tests/Render_test.cpp", "#include <X11/Xlib.h>", false},
    {"view/ui/tests/Window_test.cpp", "#include <X11/Xlib.h>", true},
    // Tests follow their folder; test support only in test code.
    {"design/tests/Pattern_test.cpp", "#include \"platform/testing/ProgramStrings.h\"", true},
    {"design/tests/Pattern_test.cpp", "#include \"palette/tests/PaletteTestSupport.h\"", true},
    {"design/tests/Pattern_test.cpp", "#include \"view/tests/RenderTestSupport.h\"", false},
    {"design/tests/Pattern_test.cpp", "#include \"platform/ui/WindowDC.h\"", false},
    {"design/ui/tests/Dialog_test.cpp", "#include \"platform/ui/testing/DialogDriver.h\"", true},
    {"design/Pattern.cpp", "#include \"platform/testing/ProgramStrings.h\"", false},
    {"design/Pattern.cpp", "#include \"design/tests/DesignTestSupport.h\"", false},
    // Benchmarks and fuzz targets: any headless code, nothing of windows, their own files for themselves.
    {"bench/view_render.cpp", "#include \"view/DesignRenderer.h\"", true},
    {"bench/view_render.cpp", "#include \"bench/LoomDesign.h\"", true},
    {"fuzz/design_files.cpp", "#include \"design/tests/DesignTestSupport.h\"", true},
    {"bench/view_render.cpp", "#include \"platform/ui/WindowDC.h\"", false},
    {"fuzz/pictures.cpp", "#include <wx/image.h>", false},
    {"view/DesignRenderer.cpp", "#include \"bench/LoomDesign.h\"", false},
};

TEST(LayeringCheckTest, PassesAllowedIncludesAndNamesTheFileAndLineOfAWrongOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        const std::string text = std::string("// A file of the tree.\n#include <vector>\n") + c.include + "\n";
        ExpectVerdict(c.file, text, c.passes, 3);
    }
}

TEST(LayeringCheckTest, NamesEveryWrongIncludeOfTheTree) {
    TempFolder tree;
    WriteTree(tree, {{"palette/A.cpp", "#include \"design/Pattern.h\"\n#include \"palette/B.h\"\n"},
                     {"palette/B.h", "#pragma once\n"},
                     {"imaging/C.cpp", "#include \"platform/Files.h\"\n\n#include <wx/image.h>\n"}});
    const CheckResult result = RunCheck(tree.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("palette/A.cpp:1: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("imaging/C.cpp:3: "), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("palette/B.h"), std::string::npos) << result.output;
}

TEST(LayeringCheckTest, ReadsTheOrderFromTheTreesCMakeLists) {
    const std::pair<std::string, std::string> file = {"palette/A.cpp", "#include \"design/Pattern.h\"\n"};
    {
        TempFolder tree;
        WriteTree(tree, {file}, "set(STITCHORA_FOLDERS platform design # the model first here\n palette)\n");
        EXPECT_EQ(RunCheck(tree.Path()).status, 0);
    }
    {
        TempFolder tree;
        WriteTree(tree, {file}, "set(STITCHORA_FOLDERS platform palette design)\n");
        EXPECT_EQ(RunCheck(tree.Path()).status, 1);
    }
    {
        TempFolder tree;
        WriteTree(tree, {file}, "set(OTHER_FOLDERS platform palette design)\n");
        const CheckResult result = RunCheck(tree.Path());
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.output.find("STITCHORA_FOLDERS"), std::string::npos) << result.output;
    }
}

struct NameCase {
    const char* file;
    const char* line; // written as the file's second line
    bool passes;
};

const NameCase kNameCases[] = {
    // Doubles and test-only hooks in a product library.
    {"platform/pdf/PdfRecorder.h", "class PdfRecorder final : public IPdfLib {};", false},
    {"platform/MessageBox.h", "class CMessageBoxRecorder : public IMessageBoxHandler {", false},
    {"view/ViewExport.cpp", "struct CFakeOpener {};", false},
    {"palette/ColorSet.h", "using MockStore = int;", false},
    {"design/ui/Dialog.cpp", "static int g_stub_Answer = 0; int* StubAnswer();", false},
    {"imaging/Image.h", "void SetClockForTest(int now);", false},
    {"foundation/Texts.h", "void ResetForTesting();", false},
    // The same in test code, and what only looks like one.
    {"platform/testing/PdfRecorder.h", "class PdfRecorder final : public IPdfLib {};", true},
    {"platform/ui/testing/DialogScript.h", "CMessageBoxRecorder m_recorder;", true},
    {"view/tests/ViewTestWindow.h", "class CFakeOpener {};", true},
    {"design/ui/tests/Dialog_test.cpp", "void SetClockForTest(int now);", true},
    {"bench/view_render.cpp", "struct StubHost {};", true},
    {"platform/MessageBox.h", "// tests install a recorder (platform/testing/MessageBoxRecorder.h)", true},
    {"platform/MessageBox.cpp", "const char* kName = \"CMessageBoxRecorder\"; /* MockStore */", true},
    {"design/UndoRecorder.h", "class CUndoRecorder { void Keep(); };", true},
    {"view/ViewEditing.cpp", "#include \"design/UndoRecorder.h\"", true},
    {"design/Pattern.h", "bool Stubborn(); int Mockup; void TestForTheme(); int RecorderCount;", true},
};

TEST(LayeringCheckTest, KeepsTestDoublesAndTestOnlyHooksOutOfTheProduct) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        ExpectVerdict(c.file, std::string("#pragma once\n") + c.line + "\n", c.passes, 2);
    }
}

} // namespace
