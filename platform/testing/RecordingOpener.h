#pragma once
// Test fixture: the desktop's opener (xdg-open) replaced, on PATH, by a script that writes down each target it
// is asked to open, one a line. The programs' own opening code runs unchanged up to the process it starts.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

class RecordingOpener {
public:
    explicit RecordingOpener(const std::filesystem::path& folder) : m_log(folder / "opened.txt") {
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << m_log.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_savedPath = path != nullptr ? path : "";
        setenv("PATH", (folder.string() + ":" + m_savedPath).c_str(), 1);
    }
    ~RecordingOpener() { setenv("PATH", m_savedPath.c_str(), 1); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // Every target opened so far, each followed by a line break.
    std::string Opened() const {
        std::ifstream in(m_log, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_log;
    std::string m_savedPath;
};

} // namespace platform::testing
