#pragma once
// Where tests leave pictures and files for a person to look at: the build's artifacts/ folder.

#include <filesystem>
#include <string>
#include <system_error>

namespace platform::testing {

// The folder, or a sub-folder of it, created when missing.
inline std::filesystem::path ArtifactsFolder(const std::string& subfolder = {}) {
    std::filesystem::path folder(STITCHORA_ARTIFACTS_DIR);
    if (!subfolder.empty())
        folder /= subfolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace platform::testing
