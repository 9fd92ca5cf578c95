#include "platform/CodePage.h"
#include "platform/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A minimal valid PNG head: signature and an IHDR with the given size (the compiler reads no further).
std::string PngHead(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    }
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

} // namespace

TEST(ResourceCompiler, StringLinesBecomeCp1251Texts) {
    struct Case {
        const char* line;
        unsigned id;
        std::string text; // UTF-8
    } cases[] = {
        {"57344\tБисероплетение с Kelvra 3.34", 57344, "Бисероплетение с Kelvra 3.34"},
        {"0xE001\thex id", 0xE001, "hex id"},
        {"0\tzero", 0, "zero"},
        {"65535\tlast", 65535, "last"},
        {"7\ta\\nb\\tc\\\\d", 7, "a\nb\tc\\d"},
        {"8\tкомментарий\t# ours", 8, "комментарий"},
        {"9\tblank at the end \t# ours: why", 9, "blank at the end "},
        {"10\t# not a comment", 10, "# not a comment"},
        {"11\tЁё№€\xC2\x98", 11, "Ёё№€\xC2\x98"}, // U+0098 has cp1251 byte 0x98
        {"12\tcr\r", 12, "cr"},
    };
    for (const auto& c : cases) {
        CResourceCompiler compiler;
        EXPECT_TRUE(compiler.AddStrings(c.line, "s.txt")) << c.line;
        ASSERT_EQ(compiler.Resources().size(), 1u) << c.line;
        const auto& r = compiler.Resources()[0];
        EXPECT_EQ(r.kind, ResourceKind::String);
        EXPECT_EQ(r.id, c.id) << c.line;
        EXPECT_EQ(r.bytes, Utf8ToCp1251(c.text)) << c.line;
    }
}

TEST(ResourceCompiler, CommentsAndBlankLinesAreSkipped) {
    CResourceCompiler compiler;
    EXPECT_TRUE(compiler.AddStrings("# head\n\n1\tone\n# 2\tnot an entry\n\n3\tthree\n", "s.txt"));
    ASSERT_EQ(compiler.Resources().size(), 2u);
    EXPECT_EQ(compiler.Resources()[1].id, 3);
}

TEST(ResourceCompiler, BadLinesFailWithTheirPlace) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"1 no tab", "expected id"},
        {"1\ta\tb\t# c", "expected id"},
        {"\ttext", "starts with its id"},
        {"abc\ttext", "bad id"},
        {" 1\ttext", "bad id"},
        {"-1\ttext", "bad id"},
        {"65536\ttext", "bad id"},
        {"0x\ttext", "bad id"},
        {"0x1G\ttext", "bad id"},
        {"1\ttext\tnot a comment", "# comment"},
        {"1\ttext\t", "# comment"},
        {"1\t", "empty text"},
        {"1\ta\\qb", "unknown escape \\q"},
        {"1\tend\\", "backslash ends"},
        {"1\t中文", "not cp1251"},
        {"1\tsmile \xF0\x9F\x98\x80", "not cp1251"},
        {"1\tbroken \xD0", "not cp1251"},
        {"1\tstray \xFF byte", "not cp1251"},
    };
    for (const auto& c : cases) {
        CResourceCompiler compiler;
        EXPECT_FALSE(compiler.AddStrings(std::string("1000\tgood\n") + c.line, "res/strings.txt")) << c.line;
        ASSERT_EQ(compiler.Errors().size(), 1u) << c.line;
        EXPECT_EQ(compiler.Errors()[0].rfind("res/strings.txt:2: ", 0), 0u) << compiler.Errors()[0];
        EXPECT_NE(compiler.Errors()[0].find(c.message), std::string::npos) << compiler.Errors()[0];
    }
}

TEST(ResourceCompiler, DuplicateIdsFail) {
    CResourceCompiler compiler;
    EXPECT_FALSE(compiler.AddStrings("57344\tone\n5\tfive\n0xE000\ttwo\n", "s.txt"));
    ASSERT_EQ(compiler.Errors().size(), 1u);
    EXPECT_NE(compiler.Errors()[0].find("s.txt:3: duplicate id 57344 (first at s.txt:1)"), std::string::npos)
        << compiler.Errors()[0];

    // Ids are per kind: a string and an icon may share one; two icons of one id differ by size.
    CResourceCompiler kinds;
    EXPECT_TRUE(kinds.AddStrings("100\ttext", "s.txt"));
    EXPECT_TRUE(kinds.AddFile(ResourceKind::Icon, "100_16.png", PngHead(16, 16)));
    EXPECT_TRUE(kinds.AddFile(ResourceKind::Icon, "100_32.png", PngHead(32, 32)));
    EXPECT_FALSE(kinds.AddFile(ResourceKind::Icon, "0100_32.png", PngHead(32, 32)));
}

TEST(ResourceCompiler, FilesAreCheckedByKind) {
    struct Case {
        ResourceKind kind;
        const char* name;
        std::string bytes;
        bool ok;
        uint32_t variant;
    } cases[] = {
        {ResourceKind::Icon, "615_16.png", PngHead(16, 16), true, 16},
        {ResourceKind::Icon, "615_24.png", PngHead(16, 16), false, 0},
        {ResourceKind::Icon, "615_16.png", PngHead(16, 17), false, 0},
        {ResourceKind::Icon, "615.png", PngHead(16, 16), false, 0},
        {ResourceKind::Icon, "615_16.ico", PngHead(16, 16), false, 0},
        {ResourceKind::Icon, "615_16.png", "not a png at all, but long enough", false, 0},
        {ResourceKind::Icon, "70000_16.png", PngHead(16, 16), false, 0},
        {ResourceKind::Bitmap, "150.png", PngHead(24, 16), true, 0},
        {ResourceKind::Bitmap, "150.png", PngHead(0, 16), false, 0},
        {ResourceKind::Cursor, "7_3_4.png", PngHead(32, 32), true, 0},
        {ResourceKind::Cursor, "7_32_4.png", PngHead(32, 32), false, 0},
        {ResourceKind::Cursor, "7_3.png", PngHead(32, 32), false, 0},
        {ResourceKind::RcData, "12.bin", "\x01\x02", true, 0},
        {ResourceKind::RcData, "12", "", true, 0},
        {ResourceKind::RcData, "x12.bin", "", false, 0},
        {ResourceKind::String, "1.txt", "x", false, 0},
    };
    for (const auto& c : cases) {
        CResourceCompiler compiler;
        EXPECT_EQ(compiler.AddFile(c.kind, c.name, c.bytes), c.ok) << c.name;
        if (c.ok) {
            ASSERT_EQ(compiler.Resources().size(), 1u);
            EXPECT_EQ(compiler.Resources()[0].variant, c.variant) << c.name;
        } else {
            EXPECT_EQ(compiler.Errors().size(), 1u) << c.name;
        }
    }
    CResourceCompiler cursor;
    ASSERT_TRUE(cursor.AddFile(ResourceKind::Cursor, "7_258_4.png", PngHead(300, 300)));
    EXPECT_EQ(cursor.Resources()[0].bytes.substr(0, 4), std::string("\x02\x01\x04\x00", 4));
}

// Compiles one text table; its errors.
std::vector<std::string> TableErrors(bool (CResourceCompiler::*add)(std::string_view, const std::string&),
                                     const std::string& source) {
    CResourceCompiler compiler;
    const bool ok = (compiler.*add)(source, "t.txt");
    EXPECT_EQ(ok, compiler.Errors().empty()) << source;
    return compiler.Errors();
}

TEST(ResourceCompiler, TextTablesRefuseBadLines) {
    using C = CResourceCompiler;
    struct Case {
        bool (C::*add)(std::string_view, const std::string&);
        const char* source;
        const char* error; // "" = compiles
    } cases[] = {
        {&C::AddMenus, "MENU\t1\n\tPOPUP\tA\n\t\tITEM\t2\tB\tCHECKED\n\tSEPARATOR\n", ""},
        {&C::AddMenus, "MENU\t1\n\t\tITEM\t2\tB\n", "t.txt:2: indented deeper than a pop-up"},
        {&C::AddMenus, "\tITEM\t2\tB\n", "t.txt:1: an item outside a MENU"},
        {&C::AddMenus, "MENUS\t1\n", "t.txt:1: expected MENU"},
        {&C::AddMenus, "MENU\t1\n\tITEM\tx\tB\n", "bad id"},
        {&C::AddMenus, "MENU\t1\n\tITEM\t2\n", "expected POPUP"},
        {&C::AddMenus, "MENU\t1\n\tITEM\t2\tB\tBOLD\n", "unknown flag \"BOLD\""},
        {&C::AddMenus, "MENU\t1\n\tPOPUP\t中\n", "not cp1251"},
        {&C::AddMenus, "MENU\t1\n\tSEPARATOR\nMENU\t1\n", "t.txt:3: duplicate id 1"},
        {&C::AddAccelerators, "1\tCtrl+Shift+Alt+F24\t5\n1\tNum+\t6\n2\tCtrl+Z\t5\n", ""},
        {&C::AddAccelerators, "1\tCtrl+Q\t5\n1\tCtrl+Q\t6\n", "t.txt:2: keys used twice"},
        {&C::AddAccelerators, "1\tHyper+Q\t5\n", "bad keys"},
        {&C::AddAccelerators, "1\tF25\t5\n", "bad keys"},
        {&C::AddAccelerators, "1\tq\t5\n", "bad keys"},
        {&C::AddAccelerators, "1\tQ\n", "expected table id"},
        {&C::AddToolbars, "1\t16x15\t1 2 | 3\n", ""},
        {&C::AddToolbars, "1\t16*15\t1 2\n", "bad button size"},
        {&C::AddToolbars, "1\t0x15\t1 2\n", "bad button size"},
        {&C::AddToolbars, "1\t16x15\t1 0\n", "write |"},
        {&C::AddToolbars, "1\t16x15\t1 two\n", "bad id"},
        {&C::AddToolbars, "1\t16x15\t1\n1\t16x15\t2\n", "duplicate id 1"},
        {&C::AddDialogs, "7\tCAPTION\tИмя\n7\t1001\tТекст\n8\t1\tOK\n", ""},
        {&C::AddDialogs, "7\tCAPTION\tA\n7\tCAPTION\tB\n", "a second text"},
        {&C::AddDialogs, "7\t5\tA\n7\t5\tB\n", "a second text"},
        {&C::AddDialogs, "7\tTITLE\tA\n", "bad id"},
        {&C::AddDialogs, "7\t5\n", "expected dialog id"},
    };
    for (const auto& c : cases) {
        const auto errors = TableErrors(c.add, c.source);
        if (*c.error == 0) {
            EXPECT_TRUE(errors.empty()) << c.source << (errors.empty() ? "" : errors[0]);
        } else {
            ASSERT_FALSE(errors.empty()) << c.source;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("resgen_test_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "res");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void Write(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((m_dir / "res" / relative).parent_path());
        std::ofstream(m_dir / "res" / relative, std::ios::binary) << bytes;
    }
    // Runs the resgen tool of this build; its exit code.
    int RunResgen(const fs::path& output) {
        const std::string tool = std::string(STITCHORA_BIN_DIR) + "/../tools/resgen";
        const pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);
            execl(tool.c_str(), tool.c_str(), (m_dir / "res").c_str(), output.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path m_dir;
};

TEST_F(ResourceFolder, AFolderCompilesEveryKind) {
    Write("strings.txt", "1\tone\n");
    Write("icons/5_16.png", PngHead(16, 16));
    Write("bitmaps/6.png", PngHead(2, 2));
    Write("cursors/7_0_1.png", PngHead(2, 2));
    Write("rcdata/8.dat", "abc");
    Write("menus.txt", "MENU\t9\n\tITEM\t1\tA\n");
    Write("accelerators.txt", "10\tCtrl+A\t1\n");
    Write("toolbars.txt", "11\t16x16\t1\n");
    Write("dialogs.txt", "12\tCAPTION\tA\n");
    CResourceCompiler compiler;
    EXPECT_TRUE(compiler.AddFolder(m_dir / "res")) << compiler.Errors()[0];
    EXPECT_EQ(compiler.Resources().size(), 9u);
    const std::string source = compiler.EmitSource();
    EXPECT_NE(source.find("StitchoraResourceDirectory"), std::string::npos);
    EXPECT_NE(source.find("{1, 1, 0, 0, 3},"), std::string::npos) << source; // the string comes first
}

TEST_F(ResourceFolder, UnknownEntriesAreErrors) {
    Write("strings.txt", "1\tone\n");
    Write("string.txt", "2\ttwo\n");
    Write("pictures/1.png", PngHead(2, 2));
    CResourceCompiler compiler;
    EXPECT_FALSE(compiler.AddFolder(m_dir / "res"));
    EXPECT_EQ(compiler.Errors().size(), 2u);
}

TEST_F(ResourceFolder, TheToolFailsTheBuildAndKeepsItsOutput) {
    const fs::path out = m_dir / "out.cpp";
    Write("strings.txt", "1\tone\n");
    EXPECT_EQ(RunResgen(out), 0);
    ASSERT_TRUE(fs::exists(out));
    const auto written = fs::last_write_time(out);

    Write("strings.txt", "1\tone\n1\tagain\n");
    EXPECT_EQ(RunResgen(out), 1);
    Write("strings.txt", "1\tкитайский 中\n");
    EXPECT_EQ(RunResgen(out), 1);
    Write("strings.txt", "one\t1\n");
    EXPECT_EQ(RunResgen(out), 1);
    EXPECT_EQ(fs::last_write_time(out), written);
    EXPECT_FALSE(fs::exists(m_dir / "out.cpp.tmp"));
}
