// A fuzz target's own folder for the files it writes, one per process, removed when the process ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::filesystem::path& ProcessFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Makes ProcessFolder() as <temp>/<prefix>-<pid>. libFuzzer ends a run with exit(), so the folder goes with the
// process (a crash leaves it for a look).
inline void MakeProcessFolder(const std::string& prefix) {
    ProcessFolder() = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(ProcessFolder());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ProcessFolder(), ignored);
    });
}
