// Builds the data the suite ships beside its programs: the Delica palettes from the bead list, the bell templates
// and the sample designs made with them, the manuals from their text in the source tree. Then it puts every file of the
// installed-file table that it finds there into the set-up's payload, named by the file's id.
//
//   make_content <bead list> <manual folder> <resource library> <content folder> <payload folder>
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "programs/content/ContentDesigns.h"
#include "programs/content/ContentManual.h"
#include "programs/content/ContentPalettes.h"
#include "setup/InstallData.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

int Fail(const CString& error) {
    std::fprintf(stderr, "make_content: %s\n", platform::Cp1251ToUtf8(error).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return Fail("usage: make_content <bead list> <manual folder> <resource library> <content> <payload>");
    const CString list = platform::FromOsPath(argv[1]);
    const fs::path manuals = argv[2];
    const CString content = platform::FromOsPath(argv[4]);
    const fs::path payload = argv[5];

    std::string loadError;
    std::shared_ptr<const platform::CResourceLibrary> library =
        platform::CResourceLibrary::Load(platform::FromOsPath(argv[3]), &loadError);
    if (!library)
        return Fail("cannot load the resource library: " + loadError);
    const platform::ScopedResourceLibrary resources = platform::InstallResourceLibrary(library);

    std::error_code ec;
    fs::remove_all(argv[4], ec);
    CString error;
    if (!WriteDelicaPalettes(list, content + "/Palettes/Bead", error))
        return Fail(error);
    CColorSet delica;
    if (!ReadDelicaList(list, "Delica", delica, error))
        return Fail(error);
    if (!WriteBellTemplates(delica, content + "/3dBellTemplate", error) ||
        !WriteSampleDesigns(delica, content + "/Design/Samples", error))
        return Fail(error);
    fs::create_directories(fs::path(argv[4]) / "DOC", ec);
    for (const char* manual : {"stitchora_ru", "tintarium_ru"}) {
        std::string manualError;
        if (!WriteManual(manuals / (std::string(manual) + ".txt"), fs::path(argv[4]) / "DOC" / (std::string(manual) + ".doc"),
                         manualError))
            return Fail(manualError);
    }

    fs::create_directories(payload, ec);
    CInstallData table;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i))
            continue;
        const fs::path source = fs::path(argv[4]) / platform::ToOsPath(item->path);
        if (fs::is_regular_file(source, ec) &&
            !fs::copy_file(source, payload / std::to_string(item->id), fs::copy_options::overwrite_existing, ec))
            return Fail("cannot copy " + item->path + " into the payload");
    }
    return 0;
}
