#pragma once
// Test fixture: the desktop's opener (xdg-open) replaced, on PATH, by a script that writes down each target it
// is asked to open, one a line. The programs' own opening code runs unchanged up to the process it starts.

#include "platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform::testing {

class RecordingOpener {
public:
    // In a folder of its own below the temporary folder, removed again when the opener goes.
    RecordingOpener() : RecordingOpener(OwnFolder()) { m_ownFolder = m_log.parent_path(); }
    explicit RecordingOpener(const std::filesystem::path& folder) : m_log(folder / "opened.txt") {
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << m_log.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_savedPath = path != nullptr ? path : "";
        setenv("PATH", (folder.string() + ":" + m_savedPath).c_str(), 1);
    }
    ~RecordingOpener() {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ignored;
        if (!m_ownFolder.empty())
            std::filesystem::remove_all(m_ownFolder, ignored);
    }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // Every target opened so far, each followed by a line break.
    std::string Opened() const {
        std::ifstream in(m_log, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Every target opened so far, in order, as the program names paths (cp1251).
    std::vector<CString> Targets() const {
        std::istringstream lines(Opened());
        std::vector<CString> targets;
        for (std::string line; std::getline(lines, line);)
            targets.push_back(FromOsPath(line));
        return targets;
    }

private:
    static std::filesystem::path OwnFolder() {
        static int count = 0;
        return std::filesystem::temp_directory_path() /
               ("desktop-opener-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    }

    std::filesystem::path m_log;
    std::string m_savedPath;
    std::filesystem::path m_ownFolder;
};

} // namespace platform::testing
