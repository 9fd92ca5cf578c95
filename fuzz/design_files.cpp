// libFuzzer targets over arbitrary bytes. design_file: the first byte chooses the format version (its value
// modulo 23) and whether the view's load or the preview loader reads; the file is that version's head followed
// by the other bytes. What loads must save and load again. pattern_stream: the first byte chooses the version,
// the rest is the stream; what reads must write at exactly its own size and read back as version 22.

#include "design/DesignFile.h"
#include "design/DesignFileLoader.h"
#include "design/Pattern.h"
#include "design/tests/OldDesignFiles.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "palette/SymbolSet.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kVersions = 23;

// Boxes are answered as closed and forgotten.
class CSilentBoxes : public platform::IMessageBoxHandler {
public:
    int Show(wxWindow*, const CString&, const CString&, UINT flags) override {
        return platform::ClosedMessageBoxResult(flags);
    }
    void Beep(UINT) override {}
};

std::string g_folder;

bool WriteFile(const std::string& path, const uint8_t* data, size_t size, const std::string& head) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                    (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok;
}

std::vector<BYTE> StreamOf(CPattern& design) {
    const uint32_t size = design.GetStreamSize();
    std::vector<BYTE> bytes;
    const bool written = design.WriteStreamInChunks(1u << 16, [&bytes](const BYTE* data, size_t n) {
        bytes.insert(bytes.end(), data, data + n);
        return true;
    });
    if (size == 0 || !written || bytes.size() != size)
        std::abort();
    return bytes;
}

void FuzzDesignFile(const uint8_t* data, size_t size) {
    const int version = data[0] % kVersions;
    const bool preview = data[0] / kVersions % 2 != 0;
    const std::string path = g_folder + "/fuzz" + DesignExtension;
    if (!WriteFile(path, data + 1, size - 1, design_file_test::HeadOf(version)))
        std::abort();
    if (preview) {
        CDesignFileLoader loader;
        loader.Load(path);
        return;
    }
    CPattern design;
    CDesignLoadResult result;
    const CSymbolSet symbols;
    const bool loaded = LoadDesignFromFile(path, design, symbols, result);
    if (!result.m_originalImageFile.empty())
        ForceDeleteFile(result.m_originalImageFile);
    if (!loaded)
        return;
    design.m_withoutOriginal = 1;
    CDesignSaveResult saved;
    const std::string again = g_folder + "/again" + DesignExtension;
    CPattern reread;
    if (!WriteDesignFile(design, again, nullptr, saved) || !LoadDesignFromFile(again, reread, symbols, result))
        std::abort();
}

void FuzzPatternStream(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CPattern design;
    if (!design.ReadStream(stream, data[0] % kVersions))
        return;
    std::vector<BYTE> written = StreamOf(design);
    CMemoryStream again(written.data(), static_cast<uint32_t>(written.size()));
    CPattern reread;
    if (!reread.ReadStream(again, 22))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
    static CSilentBoxes boxes;
    static const auto silent = platform::InstallMessageBoxHandler(&boxes);
    char pattern[] = "/tmp/stitchora-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    // Pictures of the oldest versions go to the design folder below the user's data folder.
    setenv("XDG_DATA_HOME", g_folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
#ifdef FUZZ_DESIGN_FILE
    FuzzDesignFile(data, size);
#else
    FuzzPatternStream(data, size);
#endif
    return 0;
}
