/*
 * Checks the resource compiler at three levels. Text tables and single files are given to a
 * CResourceCompiler in memory, and its Resources, Names and Errors are read back. Free functions
 * then turn collected names into a header and split the names that several libraries share. Last,
 * the ResourceFolder fixture writes real source folders and compiles them, in the process through
 * AddFolder and outside it by running the resgen tool. A compiler object keeps collecting over its
 * calls, so cases that must not affect one another use an object each.
 */
#include "platform/CodePage.h"
#include "platform/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A minimal valid PNG head: signature and an IHDR with the given size (the compiler reads no further).
std::string PngHead(uint32_t w, uint32_t h) {
    // The eight signature bytes of a PNG file.
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is passed because the text holds zero bytes, at which a plain literal would end.
    // It is the chunk's size, 13, followed by its type.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        // PNG numbers stand with the high byte first: a width of 16 gives 0, 0, 0, 16.
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    }
    // The last five of the 13 bytes: bit depth 8, colour type 6 (RGB with alpha), then
    // compression, filter and interlace, all 0. No checksum follows.
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

} // namespace

// An entry is id, tab, text and, after another tab, a comment. The cases show where the parts end:
// blanks before the second tab belong to the text, a # directly after the first tab does too, and
// a carriage return at the end of the line is dropped.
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
        // The sources are UTF-8, but the compiled text is held in cp1251, so the expected text is
        // converted before comparing.
        EXPECT_EQ(r.bytes, Utf8ToCp1251(c.text)) << c.line;
    }
}

TEST(ResourceCompiler, CommentsAndBlankLinesAreSkipped) {
    CResourceCompiler compiler;
    EXPECT_TRUE(compiler.AddStrings("# head\n\n1\tone\n# 2\tnot an entry\n\n3\tthree\n", "s.txt"));
    ASSERT_EQ(compiler.Resources().size(), 2u);
    // The second entry is 3, so the line starting with "# 2" was taken as a comment in spite of
    // its tab.
    EXPECT_EQ(compiler.Resources()[1].id, 3);
}

// Each bad line must give exactly one error that names its file and line. Ids are 16 bits wide, so
// 65536 is the first one refused, and neither a sign nor a leading blank is accepted.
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
        // rfind with position 0 tests whether the message starts with the place.
        EXPECT_EQ(compiler.Errors()[0].rfind("res/strings.txt:2: ", 0), 0u) << compiler.Errors()[0];
        EXPECT_NE(compiler.Errors()[0].find(c.message), std::string::npos) << compiler.Errors()[0];
    }
}

TEST(ResourceCompiler, DuplicateIdsFail) {
    CResourceCompiler compiler;
    // 0xE000 is 57344, so the duplicate is found by value although it is written differently. The
    // message gives both places.
    EXPECT_FALSE(compiler.AddStrings("57344\tone\n5\tfive\n0xE000\ttwo\n", "s.txt"));
    ASSERT_EQ(compiler.Errors().size(), 1u);
    EXPECT_NE(compiler.Errors()[0].find("s.txt:3: duplicate id 57344 (first at s.txt:1)"), std::string::npos)
        << compiler.Errors()[0];

    // Ids are per kind: a string and an icon may share one; two icons of one id differ by size.
    CResourceCompiler kinds;
    EXPECT_TRUE(kinds.AddStrings("100\ttext", "s.txt"));
    EXPECT_TRUE(kinds.AddFile(ResourceKind::Icon, "100_16.png", PngHead(16, 16)));
    EXPECT_TRUE(kinds.AddFile(ResourceKind::Icon, "100_32.png", PngHead(32, 32)));
    // "0100" reads as 100, so this is the same icon in the same size as the file before it.
    EXPECT_FALSE(kinds.AddFile(ResourceKind::Icon, "0100_32.png", PngHead(32, 32)));
}

// The parts of a file name carry data that is checked against the picture. An icon is id_size and
// must be a square of that size; a cursor is id_x_y, and the hot spot must lie inside, so 32 fails
// in a picture 32 wide.
TEST(ResourceCompiler, FilesAreCheckedByKind) {
    struct Case {
        ResourceKind kind;
        const char* name;
        std::string bytes;
        bool ok;
        // The size for an icon and 0 for the other kinds. This is what lets several icons share an
        // id.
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
    // The hot spot goes in front of the picture as two 16-bit numbers, low byte first: 258 is
    // 0x0102 and gives 02 01, 4 gives 04 00. A value above 255 is used to show the byte order,
    // which needs a picture of 300 pixels.
    CResourceCompiler cursor;
    ASSERT_TRUE(cursor.AddFile(ResourceKind::Cursor, "7_258_4.png", PngHead(300, 300)));
    EXPECT_EQ(cursor.Resources()[0].bytes.substr(0, 4), std::string("\x02\x01\x04\x00", 4));
}

// Compiles one text table; its errors.
std::vector<std::string> TableErrors(bool (CResourceCompiler::*add)(std::string_view, const std::string&),
                                     const std::string& source) {
    CResourceCompiler compiler;
    // Takes the Add method as a pointer to member, so one helper serves the menu, accelerator,
    // toolbar and dialog tables.
    const bool ok = (compiler.*add)(source, "t.txt");
    // The return value and the error list have to agree, for good sources as well as bad ones.
    EXPECT_EQ(ok, compiler.Errors().empty()) << source;
    return compiler.Errors();
}

// Each table has its own line format with tabs between the fields. In menus the leading tabs are
// the nesting: an entry may go one level deeper only under a POPUP. Key combinations must be
// unique within their table, and in dialogs a control or the caption takes one text.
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
        {&C::AddDialogs, "7\t5\tЗнак \u20ac\n", ""},
        {&C::AddDialogs, "7\t5\t中文\n", "not cp1251"},
        {&C::AddDialogs, "7\tCAPTION\t日本\n", "not cp1251"},
        {&C::AddDialogs, "7\t70000\tA\n", "bad id"},
    };
    for (const auto& c : cases) {
        const auto errors = TableErrors(c.add, c.source);
        // An empty expected text marks a source that must compile.
        if (*c.error == 0) {
            EXPECT_TRUE(errors.empty()) << c.source << (errors.empty() ? "" : errors[0]);
        } else {
            ASSERT_FALSE(errors.empty()) << c.source;
            // Just the first message is compared, so a source may lead to further ones.
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

namespace {

// Puts a name into one line, such as "IDC_KEY=1001/<group>/144", so that whole lists can be
// compared and a mismatch is readable.
std::string Describe(const ResourceName& n) {
    return n.name + "=" + std::to_string(n.id) + "/" + std::to_string(static_cast<int>(n.group)) + "/" +
           std::to_string(n.scope);
}

// Keeps the order of the names, which makes that order part of what the tests check.
std::vector<std::string> Described(const std::vector<ResourceName>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(Describe(n));
    return out;
}

// Chooses the Add method from the kind, with a file name of its own for each. A kind that matches
// none of the four tests is read as a dialog table.
bool AddSource(CResourceCompiler& compiler, const std::string& kind, const std::string& source) {
    if (kind == "strings")
        return compiler.AddStrings(source, "s.txt");
    if (kind == "menus")
        return compiler.AddMenus(source, "m.txt");
    if (kind == "accelerators")
        return compiler.AddAccelerators(source, "a.txt");
    if (kind == "toolbars")
        return compiler.AddToolbars(source, "t.txt");
    return compiler.AddDialogs(source, "d.txt");
}

} // namespace

TEST(ResourceCompiler, IdsMayCarryTheirNames) {
    // Writes the group as its number, so the expected texts do not depend on the order of the
    // enumeration.
    const auto g = [](NameGroup group) { return std::to_string(static_cast<int>(group)); };
    // A name follows the id after one blank, inside the same field. Naming an id once is enough;
    // later uses may leave the name out, as the second accelerator line does.
    struct Case {
        std::string kind;
        std::string source;
        // The scope is 0 except for controls, which carry the id of their dialog. Control 1001 can
        // therefore be IDC_KEY in dialog 144 and IDC_OTHER in dialog 145.
        std::vector<std::string> names; // name=id/group/scope
        uint16_t firstId;               // the resource's id is the number alone
    } cases[] = {
        {"strings",
         "57344 IDS_APP_TITLE\ttitle\t# ours",
         {"IDS_APP_TITLE=57344/" + g(NameGroup::String) + "/0"},
         57344},
        {"strings", "0xE001 IDS_X1_2\thex", {"IDS_X1_2=57345/" + g(NameGroup::String) + "/0"}, 0xE001},
        {"strings", "5\tno name", {}, 5},
        {"menus",
         "MENU\t128 IDR_MAINFRAME\n\tPOPUP\tFile\n\t\tITEM\t32001 ID_FILE_OPEN\tOpen\n\t\tITEM\t32002\tOther\n",
         {"IDR_MAINFRAME=128/" + g(NameGroup::Menu) + "/0", "ID_FILE_OPEN=32001/" + g(NameGroup::Command) + "/0"},
         128},
        {"accelerators",
         "5 IDR_KEYS\tCtrl+O\t32001 ID_FILE_OPEN\n5\tCtrl+P\t32001\n",
         {"IDR_KEYS=5/" + g(NameGroup::Accelerator) + "/0", "ID_FILE_OPEN=32001/" + g(NameGroup::Command) + "/0"},
         5},
        {"toolbars", "127 IDR_TOOLS\t16x15\t22777 |", {"IDR_TOOLS=127/" + g(NameGroup::Toolbar) + "/0"}, 127},
        {"dialogs",
         "144 IDD_KEYS\tCAPTION\tKeys\n144\t1001 IDC_KEY\tKey:\n145\t1001 IDC_OTHER\tOther:\n",
         {"IDD_KEYS=144/" + g(NameGroup::Dialog) + "/0", "IDC_KEY=1001/" + g(NameGroup::Control) + "/144",
          "IDC_OTHER=1001/" + g(NameGroup::Control) + "/145"},
         144},
    };
    for (const auto& c : cases) {
        CResourceCompiler compiler;
        // gtest evaluates the streamed part only on failure, so Errors()[0] is not touched when
        // the list is empty.
        EXPECT_TRUE(AddSource(compiler, c.kind, c.source)) << c.source << compiler.Errors()[0];
        EXPECT_EQ(Described(compiler.Names()), c.names) << c.source;
        ASSERT_FALSE(compiler.Resources().empty());
        EXPECT_EQ(compiler.Resources()[0].id, c.firstId) << c.source;
    }

    // A command and its prompt string share one name; the files of one icon name it once.
    CResourceCompiler shared;
    // The same name in two groups is accepted because both uses give it the id 57643. It is then
    // listed once for each group.
    EXPECT_TRUE(shared.AddStrings("57643 ID_EDIT_UNDO\tUndo\n", "s.txt"));
    EXPECT_TRUE(shared.AddMenus("MENU\t1\n\tITEM\t57643 ID_EDIT_UNDO\tUndo\n", "m.txt"));
    // In file names the resource name stands between the numbers and the extension, set off by
    // dots.
    EXPECT_TRUE(shared.AddFile(ResourceKind::Icon, "100_16.IDI_MAIN.png", PngHead(16, 16)));
    EXPECT_TRUE(shared.AddFile(ResourceKind::Icon, "100_32.png", PngHead(32, 32)));
    EXPECT_TRUE(shared.AddFile(ResourceKind::Icon, "100_48.IDI_MAIN.png", PngHead(48, 48)));
    EXPECT_TRUE(shared.AddFile(ResourceKind::Cursor, "300_2_1.IDC_PEN.png", PngHead(4, 4)));
    EXPECT_TRUE(shared.AddFile(ResourceKind::RcData, "400.IDR_DATA.bin", "abc"));
    EXPECT_TRUE(shared.AddFile(ResourceKind::RcData, "401.bin", "abc"));
    EXPECT_EQ(Described(shared.Names()), (std::vector<std::string>{"ID_EDIT_UNDO=57643/" + g(NameGroup::String) + "/0",
                                                                   "ID_EDIT_UNDO=57643/" + g(NameGroup::Command) + "/0",
                                                                   "IDI_MAIN=100/" + g(NameGroup::Icon) + "/0",
                                                                   "IDC_PEN=300/" + g(NameGroup::Cursor) + "/0",
                                                                   "IDR_DATA=400/" + g(NameGroup::Data) + "/0"}));
    // One string, one menu, three icons, one cursor and two data files.
    EXPECT_EQ(shared.Resources().size(), 8u);
}

// Two rules are tested besides the spelling: a name stands for one id throughout, and an id has
// one name within its group and scope. The first holds across dialogs too, so IDC_A cannot be
// control 1 in one and control 2 in another.
TEST(ResourceCompiler, MalformedAndDuplicateNamesFail) {
    struct Case {
        std::string kind;
        std::string source;
        const char* error;
    } cases[] = {
        {"strings", "1 ids_lower\ttext", "1: bad name \"ids_lower\""},
        {"strings", "1 1ABC\ttext", "bad name \"1ABC\""},
        {"strings", "1 A-B\ttext", "bad name \"A-B\""},
        {"strings", "1 _A\ttext", "bad name \"_A\""},
        {"strings", "1  A\ttext", "bad name \" A\""},
        {"strings", "1 A B\ttext", "bad name \"A B\""},
        {"strings", "1 \ttext", "bad name \"\""},
        {"strings", "x A\ttext", "bad id \"x A\""},
        {"strings", "1 IDS_A\ta\n2 IDS_A\tb", "s.txt:2: name IDS_A given to id 2, first given to id 1 at s.txt:1"},
        {"menus", "MENU\t1 IDR_A\n\tITEM\t2 IDR_A\tx\n", "name IDR_A given to id 2, first given to id 1"},
        {"menus", "MENU\t1\n\tITEM\t2 ID_A\tx\nMENU\t3\n\tITEM\t2 ID_B\tx\n",
         "m.txt:4: id 2 named ID_B, first named ID_A at m.txt:2"},
        {"accelerators", "5\tCtrl+O\t7 ID_A\n5\tCtrl+P\t8 ID_A\n", "name ID_A given to id 8"},
        {"dialogs", "100 IDD_A\tCAPTION\tx\n100 IDD_B\t1\ty\n", "d.txt:2: id 100 named IDD_B, first named IDD_A"},
        {"dialogs", "100\t1 IDC_A\tx\n100\t2 IDC_A\ty\n", "name IDC_A given to id 2"},
        {"dialogs", "100\t1 IDC_A\tx\n101\t2 IDC_A\ty\n", "name IDC_A given to id 2"},
    };
    // Exactly one error is expected per source, so a refused name must not set off further
    // messages.
    for (const auto& c : cases) {
        CResourceCompiler compiler;
        EXPECT_FALSE(AddSource(compiler, c.kind, c.source)) << c.source;
        ASSERT_EQ(compiler.Errors().size(), 1u) << c.source;
        EXPECT_NE(compiler.Errors()[0].find(c.error), std::string::npos) << compiler.Errors()[0];
    }

    struct FileCase {
        // Files are added one at a time, so these cases give the conflict as a pair: the first
        // file must pass, and the second is judged against it.
        ResourceKind kind;
        const char* first;
        const char* second;
        // Null means that the second file is accepted as well, as when it has another id and no
        // name.
        const char* error;
    } files[] = {
        {ResourceKind::Icon, "1_16.IDI_A.png", "1_16.IDI_B.png", "1_16.IDI_B.png: id 1 named IDI_B, first named IDI_A"},
        {ResourceKind::Icon, "1_16.IDI_A.png", "2_16.png", nullptr},
        {ResourceKind::Icon, "1_16.png", "2_16.IDI x.png", "bad name \"IDI x\""},
        {ResourceKind::Cursor, "1_0_0.IDC_A.png", "2_0_0.IDC_A.png", "name IDC_A given to id 2"},
        {ResourceKind::Bitmap, "1.png", "2.idb.png", "bad name \"idb\""},
        {ResourceKind::Bitmap, "1.png", "2.IDB_A.B.png", "bad name \"IDB_A.B\""},
    };
    for (const auto& c : files) {
        CResourceCompiler compiler;
        EXPECT_TRUE(compiler.AddFile(c.kind, c.first, PngHead(16, 16))) << c.first;
        // PngHead(16, 16) suits all the kinds used here: it matches the icon size 16 and leaves a
        // hot spot of 0, 0 inside the picture.
        EXPECT_EQ(compiler.AddFile(c.kind, c.second, PngHead(16, 16)), c.error == nullptr) << c.second;
        if (c.error) {
            ASSERT_EQ(compiler.Errors().size(), 1u) << c.second;
            EXPECT_NE(compiler.Errors()[0].find(c.error), std::string::npos) << compiler.Errors()[0];
        }
    }
}

// The header is compared whole, so blank lines and the order of the groups count. Entry 3 has no
// name and leaves no trace in it.
TEST(ResourceCompiler, IdsHeaderHoldsEachNameOnceByGroup) {
    CResourceCompiler compiler;
    ASSERT_TRUE(compiler.AddStrings("130 IDS_DOWNLOAD\tDownload\n57643 ID_EDIT_UNDO\tUndo\n3\tunnamed\n", "s.txt"));
    // ID_EDIT_UNDO is now known as a string and as a command. A second definition of the constant
    // would not compile, so it appears once, under the group that had it first.
    ASSERT_TRUE(compiler.AddMenus("MENU\t128 IDR_MAINFRAME\n\tITEM\t57643 ID_EDIT_UNDO\tUndo\n", "m.txt"));
    const std::string header = EmitIdsHeader("Ids of Test.", compiler.Names(), "res/ids/Shared.h");
    EXPECT_EQ(header, "// Ids of Test.\n"
                      "// Generated by resgen; give names in the resource sources, not here.\n"
                      "#pragma once\n\n"
                      "#include \"platform/WinTypes.h\"\n"
                      "#include \"res/ids/Shared.h\"\n\n"
                      "// Strings\n"
                      "inline constexpr UINT IDS_DOWNLOAD = 130;\n"
                      "inline constexpr UINT ID_EDIT_UNDO = 57643;\n\n"
                      "// Menus\n"
                      "inline constexpr UINT IDR_MAINFRAME = 128;\n");
}

// Names found in more than one library with the same id move to the shared list; the rest stay in
// a list per library, in the order of the input.
TEST(ResourceCompiler, NamesOfSeveralLibrariesAreShared) {
    // Fills in the group and scope these tests do not vary, and a place that error messages can
    // quote.
    const auto name = [](const char* text, uint16_t id) {
        return ResourceName{text, id, NameGroup::String, 0, std::string("lib:") + text};
    };
    std::vector<ResourceName> shared;
    std::vector<std::vector<ResourceName>> own;
    std::vector<std::string> errors;
    ASSERT_TRUE(SplitSharedNames({{name("IDS_APP_TITLE", 57344), name("IDS_A", 1)},
                                  {name("IDS_B", 2), name("IDS_APP_TITLE", 57344)},
                                  {name("IDS_C", 3)}},
                                 shared, own, errors));
    // The group is written here as the plain number 0, so these expected texts depend on String
    // being the first value of NameGroup.
    EXPECT_EQ(Described(shared), std::vector<std::string>{"IDS_APP_TITLE=57344/0/0"});
    // One list for each library given, also for the third, which shares nothing.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(Described(own[0]), std::vector<std::string>{"IDS_A=1/0/0"});
    EXPECT_EQ(Described(own[1]), std::vector<std::string>{"IDS_B=2/0/0"});
    EXPECT_EQ(Described(own[2]), std::vector<std::string>{"IDS_C=3/0/0"});

    // One name for different ids in two libraries could not be included together: refused.
    EXPECT_FALSE(
        SplitSharedNames({{name("IDS_APP_TITLE", 57344)}, {name("IDS_APP_TITLE", 57345)}}, shared, own, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("name IDS_APP_TITLE given to id 57345, but to id 57344 at lib:IDS_APP_TITLE"),
              std::string::npos)
        << errors[0];
}

// Gives each test an empty source folder named res, below a temporary folder that carries the
// process id so that test processes running side by side do not meet. Output goes next to res, not
// into it, since unknown entries in the source folder are errors.
class ResourceFolder : public ::testing::Test {
protected:
    // Clears the folder first, in case an earlier process with the same id ended without TearDown.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("resgen_test_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "res");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Takes a path below res, makes the folders it needs and replaces a file that is already
    // there. The stream is a temporary object and closes at the end of the statement, so the bytes
    // are on disk before a tool is started.
    void Write(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((m_dir / "res" / relative).parent_path());
        std::ofstream(m_dir / "res" / relative, std::ios::binary) << bytes;
    }
    // Runs the resgen tool of this build; its exit code.
    int RunResgen(const fs::path& output) { return RunTool({(m_dir / "res").string(), output.string()}); }
    // Runs the tool in a child process and waits for it. The results can be told apart: the tool's
    // own exit code, 127 when it could not be started, and -1 when a signal ended it. An expected
    // 1 is thus not met by a missing tool or a crash.
    int RunTool(std::vector<std::string> args) {
        const std::string tool = std::string(STITCHORA_BIN_DIR) + "/../tools/resgen";
        // By custom the first argument is the program itself.
        args.insert(args.begin(), tool);
        // The pointers lead into the strings of args, which must not change from here on. execv
        // needs the null pointer at the end.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Done in the child, so the tool's expected error messages are hidden while the test's
            // own output stays.
            freopen("/dev/null", "w", stderr);
            execv(tool.c_str(), argv.data());
            // Reached only if execv fails. _exit ends the child at once, without running the exit
            // handlers or flushing the buffers it has copied from the test program.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty text. A check that something is absent
    // therefore needs one beside it that something is present.
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_dir;
};

// One small source for each place AddFolder looks in, four folders and five text tables, which
// makes nine resources.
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
    // Checks the generated source by two samples: the name of the directory it defines and its
    // first entry.
    const std::string source = compiler.EmitSource();
    EXPECT_NE(source.find("StitchoraResourceDirectory"), std::string::npos);
    EXPECT_NE(source.find("{1, 1, 0, 0, 3},"), std::string::npos) << source; // the string comes first
}

// Small data is written into the generated source itself, while data from kBlobThreshold bytes up
// goes to a separate blob that the source pulls in with .incbin.
TEST_F(ResourceFolder, LinkedLibrariesPutLargeDataIntoABlob) {
    Write("strings.txt", "1\tone\n");
    Write("rcdata/5.bin", std::string(CResourceCompiler::kBlobThreshold, 'a'));
    CResourceCompiler small;
    ASSERT_TRUE(small.AddFile(ResourceKind::RcData, "5.bin", "x"));
    std::string blob;
    // The pair holds the name of the entry function and the path of the blob. The path is given
    // here as well, but with a single byte of data neither a blob nor .incbin may result.
    const std::string inSource = small.EmitLinkedSource({"Entry_small", "/b/x.blob"}, blob);
    EXPECT_TRUE(blob.empty());
    EXPECT_EQ(inSource.find(".incbin"), std::string::npos);
    EXPECT_NE(inSource.find("const platform::ResourceDirectory* Entry_small()"), std::string::npos);
    EXPECT_EQ(inSource.find("visibility"), std::string::npos);

    CResourceCompiler large;
    ASSERT_TRUE(large.AddFolder(m_dir / "res")) << large.Errors()[0];
    const std::string source = large.EmitLinkedSource({"Entry_large", "/b/x \"q\".blob"}, blob);
    // Once a blob is used it takes the short string along: its three bytes come on top of the
    // large block.
    ASSERT_EQ(blob.size(), CResourceCompiler::kBlobThreshold + 3);
    EXPECT_EQ(blob.substr(0, 3), "one"); // the directory's order: strings before rcdata
    // The path is escaped twice, for the assembler and then for the C++ literal around the
    // directive. A quote in the path becomes \" for the first and \\\" in the source text; the
    // quotes around the path need the second step only.
    EXPECT_NE(source.find(".incbin \\\"/b/x \\\\\\\"q\\\\\\\".blob\\\""), std::string::npos) << source.substr(0, 400);
    Write("rcdata/5.bin", std::string(CResourceCompiler::kBlobThreshold, 'b'));
    CResourceCompiler changed;
    ASSERT_TRUE(changed.AddFolder(m_dir / "res"));
    std::string other;
    // Path, names and sizes are the same in both runs; only the letters inside the blob differ.
    // The source must change all the same, or a build that compares sources would keep the old
    // object file.
    EXPECT_NE(changed.EmitLinkedSource({"Entry_large", "/b/x \"q\".blob"}, other), source); // caches see the change
}

// A misspelt file or folder is reported instead of being left out in silence. The correct
// strings.txt adds no error, so the two that remain belong to string.txt and pictures.
TEST_F(ResourceFolder, UnknownEntriesAreErrors) {
    Write("strings.txt", "1\tone\n");
    Write("string.txt", "2\ttwo\n");
    Write("pictures/1.png", PngHead(2, 2));
    CResourceCompiler compiler;
    EXPECT_FALSE(compiler.AddFolder(m_dir / "res"));
    EXPECT_EQ(compiler.Errors().size(), 2u);
}

// A failing run must return 1 and leave the output of the last good run untouched, down to its
// time stamp.
TEST_F(ResourceFolder, TheToolFailsTheBuildAndKeepsItsOutput) {
    const fs::path out = m_dir / "out.cpp";
    Write("strings.txt", "1\tone\n");
    EXPECT_EQ(RunResgen(out), 0);
    ASSERT_TRUE(fs::exists(out));
    // Taken after the good run and compared after all the failing ones, so a write by any of them
    // would show.
    const auto written = fs::last_write_time(out);

    Write("strings.txt", "1\tone\n1\tagain\n");
    EXPECT_EQ(RunResgen(out), 1);
    Write("strings.txt", "1\tкитайский 中\n");
    EXPECT_EQ(RunResgen(out), 1);
    Write("strings.txt", "one\t1\n");
    EXPECT_EQ(RunResgen(out), 1);
    // Makes the strings valid again, so that the next failure can come from the dialog text alone.
    Write("strings.txt", "1\tone\n");
    Write("dialogs.txt", "500\tCAPTION\tДиалог\n500\t1001\tЗнак 中\n");
    EXPECT_EQ(RunResgen(out), 1) << "a dialog text outside cp1251 fails the build";
    EXPECT_EQ(fs::last_write_time(out), written);
    // No half-written file may stay beside the output.
    EXPECT_FALSE(fs::exists(m_dir / "out.cpp.tmp"));
}

// Covers the --ids mode, which writes one header per source folder, named after the folder, and a
// Shared.h for the names they have in common.
TEST_F(ResourceFolder, TheToolWritesTheIdsHeadersOfSeveralLibraries) {
    Write("strings.txt", "57344 IDS_APP_TITLE\tone\n130 IDS_DOWNLOAD\tDownload\n");
    fs::create_directories(m_dir / "Other");
    // Written directly, because Write places its files below res.
    std::ofstream(m_dir / "Other" / "strings.txt") << "57344 IDS_APP_TITLE\ttwo\n127 IDS_OTHER\tother\n";
    const fs::path root = m_dir / "gen";
    // The arguments are the output root, the path below it that is also used in the #include
    // lines, and the source folders.
    EXPECT_EQ(RunTool({"--ids", root.string(), "x/ids", (m_dir / "res").string(), (m_dir / "Other").string()}), 0);
    const std::string shared = ReadText(root / "x/ids/Shared.h");
    const std::string res = ReadText(root / "x/ids/res.h");
    const std::string other = ReadText(root / "x/ids/Other.h");
    EXPECT_NE(shared.find("inline constexpr UINT IDS_APP_TITLE = 57344;"), std::string::npos) << shared;
    EXPECT_NE(res.find("#include \"x/ids/Shared.h\""), std::string::npos) << res;
    EXPECT_NE(res.find("inline constexpr UINT IDS_DOWNLOAD = 130;"), std::string::npos) << res;
    // A shared name must have left the library's own header, or it would be defined twice through
    // the include of Shared.h.
    EXPECT_EQ(res.find("IDS_APP_TITLE"), std::string::npos) << res;
    EXPECT_NE(other.find("inline constexpr UINT IDS_OTHER = 127;"), std::string::npos) << other;

    // A name given to two ids, or to different ids by the two libraries, fails and keeps the headers.
    const auto written = fs::last_write_time(root / "x/ids/res.h");
    // The conflict now lies within one library. The next source moves it between the two, with
    // 57345 against 57344 in the other folder.
    Write("strings.txt", "57344 IDS_APP_TITLE\tone\n130 IDS_APP_TITLE\tDownload\n");
    EXPECT_EQ(RunTool({"--ids", root.string(), "x/ids", (m_dir / "res").string(), (m_dir / "Other").string()}), 1);
    Write("strings.txt", "57345 IDS_APP_TITLE\tone\n");
    EXPECT_EQ(RunTool({"--ids", root.string(), "x/ids", (m_dir / "res").string(), (m_dir / "Other").string()}), 1);
    EXPECT_EQ(fs::last_write_time(root / "x/ids/res.h"), written);

    // One library alone has no shared header.
    EXPECT_EQ(RunTool({"--ids", root.string(), "y", (m_dir / "Other").string()}), 0);
    // With nothing to share it with, the name stays in the library's own header.
    EXPECT_NE(ReadText(root / "y/Other.h").find("inline constexpr UINT IDS_APP_TITLE = 57344;"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "y/Shared.h"));
}

TEST_F(ResourceFolder, EveryCommandOfTheTablesHasANameForTheIdsHeader) {
    // Named where the menu holds it, or in commands.txt for a command only code puts on a toolbar.
    Write("menus.txt", "MENU\t9\n\tITEM\t32001 ID_FILE_OPEN\tOpen\n\tITEM\t32001\tOpen again\n\tITEM\t32047\tB\n");
    // Both commands stand here without names, as a toolbar line has room for numbers only. The
    // names have to come from the menu and from commands.txt.
    Write("toolbars.txt", "11\t16x16\t32001 | 32047\n");
    Write("accelerators.txt", "10\tCtrl+O\t32001\n");
    Write("commands.txt", "# commands only code places\n32047 ID_SYMBOLS_BUTTON\t# the toolbar's second button\n");
    const fs::path root = m_dir / "gen";
    // Runs the header mode on the folder as it is at the moment, so it can be called again after
    // each change.
    const auto ids = [&] { return RunTool({"--ids", root.string(), "ids", (m_dir / "res").string()}); };
    ASSERT_EQ(ids(), 0);
    const std::string header = ReadText(root / "ids/res.h");
    EXPECT_NE(header.find("inline constexpr UINT ID_SYMBOLS_BUTTON = 32047;"), std::string::npos) << header;
    CResourceCompiler named;
    ASSERT_TRUE(named.AddFolder(m_dir / "res"));
    // Command 32001 is named at its first menu entry only and 32047 only in commands.txt; one name
    // anywhere is enough.
    EXPECT_TRUE(named.UnnamedCommands().empty());

    // A command of a menu, a toolbar or a key table without a name anywhere fails the header, each told once.
    struct Case {
        // The third field is the expected message. It gives the place of the first use, so the
        // menu case, which holds 32050 twice, names its third line.
        std::string file, source, told;
    } cases[] = {
        {"menus.txt", "MENU\t9\n\tITEM\t32001 ID_FILE_OPEN\tOpen\n\tITEM\t32050\tX\n\tITEM\t32050\tY\n",
         "menus.txt:3: command 32050 has no name"},
        {"toolbars.txt", "11\t16x16\t32001 32051", "toolbars.txt:1: command 32051 has no name"},
        {"accelerators.txt", "10\tCtrl+O\t32001\n10\tCtrl+P\t32052\n", "accelerators.txt:2: command 32052 has no name"},
    };
    for (const auto& c : cases) {
        // Keeps the good table so that it can be put back, which leaves one fault in the folder
        // per case.
        const std::string kept = ReadText(m_dir / "res" / c.file);
        Write(c.file, c.source);
        CResourceCompiler compiler;
        // A command without a name still compiles as a resource. It is listed by UnnamedCommands,
        // and the header mode is what fails on it.
        ASSERT_TRUE(compiler.AddFolder(m_dir / "res")) << compiler.Errors()[0];
        const auto unnamed = compiler.UnnamedCommands();
        ASSERT_EQ(unnamed.size(), 1u) << c.source;
        EXPECT_NE(unnamed[0].find(c.told), std::string::npos) << unnamed[0];
        EXPECT_EQ(ids(), 1) << c.source;
        Write(c.file, kept);
    }
    // Shows that the folder is whole again, so the failures above came from the replaced tables.
    EXPECT_EQ(ids(), 0);

    // commands.txt holds a number and a name per line, nothing else.
    for (const std::string bad : {"32047\n", "32047 ID_A\tmore\n", "\t32047 ID_A\n", "x ID_A\n", "32047 lower\n"}) {
        // The lines fail for different reasons: no name, a third field that is not a comment, a
        // leading tab, a bad number and a name in small letters.
        CResourceCompiler compiler;
        EXPECT_FALSE(compiler.AddCommands(bad, "commands.txt")) << bad;
    }
}
