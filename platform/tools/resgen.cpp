// resgen <resource folder> <output.cpp>: compiles a resource folder into the source of its library.
// Any fault in the folder is reported and fails the build; the output is replaced only when it changes.
#include "platform/ResourceCompiler.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen <resource folder> <output.cpp>\n");
        return 2;
    }
    platform::CResourceCompiler compiler;
    if (!compiler.AddFolder(argv[1])) {
        for (const auto& e : compiler.Errors())
            std::fprintf(stderr, "resgen: %s\n", e.c_str());
        return 1;
    }
    const std::string source = compiler.EmitSource();
    {
        std::ifstream old(argv[2], std::ios::binary);
        std::ostringstream s;
        s << old.rdbuf();
        if (old && s.str() == source)
            return 0;
    }
    const std::string temp = std::string(argv[2]) + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out || std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "resgen: cannot write %s\n", argv[2]);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
