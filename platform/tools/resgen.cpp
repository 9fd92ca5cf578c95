// resgen <resource folder> <output.cpp>: compiles a resource folder into the source of its library.
// resgen --linked <entry> <resource folder> <output.cpp>: the same for a library linked into a program, found
// through the entry function <entry>; large data goes to <output.cpp>.blob beside it.
// resgen --ids <include root> <subfolder> <resource folder>...: writes <include root>/<subfolder>/<folder name>.h
// with the names each folder gives its ids; with several folders the names more than one of them gives go to
// <subfolder>/Shared.h, which the others include.
// Any fault in a folder is reported and fails the build; an output is replaced only when it changes.
#include "platform/ResourceCompiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

bool WriteIfChanged(const fs::path& path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        std::ostringstream s;
        s << old.rdbuf();
        if (old && s.str() == text)
            return true;
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const std::string temp = path.string() + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool Compile(const char* folder, platform::CResourceCompiler& compiler) {
    if (compiler.AddFolder(folder))
        return true;
    for (const auto& e : compiler.Errors())
        std::fprintf(stderr, "resgen: %s\n", e.c_str());
    return false;
}

int WriteIds(const fs::path& root, const std::string& subfolder, const std::vector<const char*>& folders) {
    std::vector<std::vector<platform::ResourceName>> names;
    std::vector<std::string> libraries;
    bool ok = true;
    for (const char* folder : folders) {
        platform::CResourceCompiler compiler;
        ok = Compile(folder, compiler) && ok;
        // Code names every command it handles; one a table holds without a name would come back as a number.
        for (const auto& e : compiler.UnnamedCommands()) {
            std::fprintf(stderr, "resgen: %s\n", e.c_str());
            ok = false;
        }
        names.push_back(compiler.Names());
        libraries.push_back(fs::path(folder).filename().string());
    }
    if (!ok)
        return 1;
    if (folders.size() == 1) {
        return WriteIfChanged(root / subfolder / (libraries[0] + ".h"),
                              platform::EmitIdsHeader("Ids of the resource library " + libraries[0] + ".", names[0]))
                   ? 0
                   : 1;
    }
    std::vector<platform::ResourceName> shared;
    std::vector<std::vector<platform::ResourceName>> own;
    std::vector<std::string> errors;
    if (!platform::SplitSharedNames(names, shared, own, errors)) {
        for (const auto& e : errors)
            std::fprintf(stderr, "resgen: %s\n", e.c_str());
        return 1;
    }
    const std::string sharedHeader = subfolder + "/Shared.h";
    ok = WriteIfChanged(root / sharedHeader,
                        platform::EmitIdsHeader("Ids that several resource libraries give the same names.", shared));
    for (size_t i = 0; i < libraries.size(); ++i) {
        ok = WriteIfChanged(
                 root / subfolder / (libraries[i] + ".h"),
                 platform::EmitIdsHeader("Ids of the resource library " + libraries[i] + ".", own[i], sharedHeader)) &&
             ok;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--ids")
        return WriteIds(argv[2], argv[3], std::vector<const char*>(argv + 4, argv + argc));
    if (argc == 5 && std::string(argv[1]) == "--linked") {
        platform::CResourceCompiler compiler;
        if (!Compile(argv[3], compiler))
            return 1;
        const std::string output = argv[4];
        const std::string blobPath = fs::absolute(output + ".blob").string();
        std::string blob;
        const std::string source = compiler.EmitLinkedSource({argv[2], blobPath}, blob);
        // Always written, so the build's dependency on it holds also when the data stays in the source.
        if (!WriteIfChanged(blobPath, blob))
            return 1;
        return WriteIfChanged(output, source) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen <resource folder> <output.cpp>\n"
                             "       resgen --linked <entry> <resource folder> <output.cpp>\n"
                             "       resgen --ids <include root> <subfolder> <resource folder>...\n");
        return 2;
    }
    platform::CResourceCompiler compiler;
    if (!Compile(argv[1], compiler))
        return 1;
    return WriteIfChanged(argv[2], compiler.EmitSource()) ? 0 : 1;
}
