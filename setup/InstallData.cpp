/*
 * Holds the table that pairs resource ids with relative paths, and answers which of those ids this
 * build carries. The CInstallData constructor joins four constant arrays into one list, in the
 * order programs, palettes, samples, others; that order is the index GetItem takes and the
 * progress bar follows. LeftOutIds derives its list from the same palette array and IsCarriedId is
 * its complement, so a palette added to the array is left out until its id is excepted there.
 */
#include "setup/InstallData.h"

#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

struct Row {
    int id;
    const char* path; // UTF-8
};

// Id 200 has to stay the first row: InstallPayloadItems calls FindOrgImgFiles for the item at
// index 0 alone.
constexpr Row kPrograms[] = {
    {200, "Stitchora"},
    {221, "libStitchora_RU.so"},
    {222, "libQZ_RU.so"},
    {600, "DOC/stitchora_ru.doc"},
    {601, "DOC/tintarium_ru.doc"},
    {226, "Tintarium"},
    {224, "UnInstall"},
    {400, "libpdflib.so"},
};

// Bare names: the constructor adds folder and extension, so 409 becomes
// "Palettes/Bead/Delica.bpl". Rows need not follow the ids; 418 stands after 501.
constexpr Row kPalettes[] = {
    {409, "Delica"},
    {410, "Miyuki Delica 11"},
    {412, "Miyuki Delica 15"},
    {413, "Preciosa"},
    {414, "Preciosa PM"},
    {415, "Toho"},
    {416, "Toho15"},
    {417, "Zlatka"},
    {420, "Twin"},
    {421, "Twin Crystal - Terra Color Lined and Sfinx"},
    {422, "Twin Crystal - Terra Peal"},
    {423, "Twin Crystal - Terra Peal Lined"},
    {424, "Twin Jet - Iris"},
    {425, "Twin Jet - Terra Pearl"},
    {426, "Twin Jet - Terra Pearl and Matt"},
    {430, "Jablonex natural transparent"},
    {431, "Jablonex transparent - lustered"},
    {432, "Jablonex transparent - matt and rainbow"},
    {433, "Jablonex transparent - matt"},
    {434, "Jablonex transparent - rainbow"},
    {435, "Jablonex transparent - silver lined and matt"},
    {436, "Jablonex transparent - silver lined and rainbow"},
    {437, "Jablonex transparent - silver lined"},
    {438, "Jablonex colour lustered"},
    {439, "Jablonex iris"},
    {440, "Jablonex metalic and iris"},
    {441, "Jablonex natural opaque"},
    {442, "Jablonex opaque - lustered"},
    {443, "Jablonex opaque - matt and rainbow"},
    {444, "Jablonex opaque - matt"},
    {445, "Jablonex opaque - rainbow"},
    {446, "Jablonex shell"},
    {447, "Jablonex travertin"},
    {448, "Jablonex crystal - lustered and terra color lined"},
    {449, "Jablonex crystal - silver lined and dyed"},
    {450, "Jablonex crystal - terra color lined and matt"},
    {451, "Jablonex crystal - terra color lined"},
    {452, "Jablonex solgel dyed crystal"},
    {453, "Jablonex solgel metallic and matt"},
    {454, "Jablonex solgel metallic"},
    {490, "OMED"},
    {500, "Астра"},
    {501, "ВДВ"},
    {418, "Preciosa пришивные стразы"},
    {510, "Colibry"},
    {511, "Mill Hill"},
    {520, "MIYUKI Berry"},
    {521, "MIYUKI Drops"},
    {522, "MIYUKI Round Duracoat Galvanized 11"},
    {523, "MIYUKI TILA"},
    {530, "Matsuno Spiral"},
    {531, "Matsuno round 6"},
    {532, "Matsuno round 8"},
    {533, "Matsuno round 12"},
    {534, "Matsuno round 15"},
    {555, "Miyuki round 6"},
    {556, "Miyuki round 8"},
    {557, "Miyuki round 11"},
    {558, "Miyuki round 15"},
    {559, "Miyuki Long Magatama"},
    {570, "Two birds"},
    {560, "Шарлотта"},
    {561, "Рокайль"},
    {562, "Рокайль Премиум"},
    {563, "Фарфаль"},
};

constexpr Row kSamples[] = {
    {1000, "Треугольник мозаики"},
    {1001, "Снежинки"},
    {1002, "Семиугольник"},
    {1003, "Снежная королева"},
    {1004, "OM"},
    {1006, "Женщина в шляпке"},
    {1007, "Будда"},
    {1008, "Солнце как 6-ти конечная звезда"},
    {1009, "Жучок"},
    {1010, "Новогодний колокольчик от Ортинеллы"},
    {1011, "Звезда с отверстием"},
};

// Unlike the palettes and samples, these rows give the whole relative path.
constexpr Row kOthers[] = {
    {1100, "3dBellTemplate/18_x_24.belltpl"},
    {1101, "3dBellTemplate/23_x_31.belltpl"},
    {kStitchoraIconId, "icons/stitchora.png"},
    {kTintariumIconId, "icons/tintarium.png"},
};

} // namespace

CInstallData::CInstallData() {
    auto add = [this](int id, const std::string& utf8) {
        // Each item is allocated on its own, so its address stays the same while the vector grows.
        // The path is turned from the UTF-8 of the rows into cp1251.
        m_items.push_back(std::make_unique<InstallItem>(InstallItem{id, platform::Utf8ToCp1251(utf8)}));
    };
    for (const auto& row : kPrograms)
        add(row.id, row.path);
    for (const auto& row : kPalettes)
        add(row.id, std::string("Palettes/Bead/") + row.path + ".bpl");
    for (const auto& row : kSamples)
        add(row.id, std::string("Design/Samples/") + row.path + DesignExtension);
    for (const auto& row : kOthers)
        add(row.id, row.path);
}

// The pointer handed out belongs to the table and must not outlive it. For an index past the end
// *item is left untouched.
bool CInstallData::GetItem(const InstallItem** item, unsigned index) const {
    if (index >= m_items.size())
        return false;
    *item = m_items[index].get();
    return true;
}

// A parent comes after its child: "Design" can only be empty once "Design/Samples" is gone.
const std::vector<CString>& InstalledDataFolders() {
    // The table's own spelling "DOC": file names are case-sensitive here, so "Doc" would be another folder.
    static const std::vector<CString> folders{"Design/Samples", "Design", "Palettes", "DOC"};
    return folders;
}

const std::vector<int>& LeftOutIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v{400};
        for (const auto& row : kPalettes)
            if (row.id != 409 && row.id != 410) // the two Delica palettes, made from the bead list
                v.push_back(row.id);
        return v;
    }();
    return ids;
}

// An id that is not in the table counts as carried too, since only the left-out list is searched.
bool IsCarriedId(int id) {
    const auto& ids = LeftOutIds();
    return std::find(ids.begin(), ids.end(), id) == ids.end();
}

// The two programs and the uninstaller; the libraries 221 and 222 are not among them and so get
// 0644.
bool IsProgramId(int id) {
    return id == 200 || id == 226 || id == 224;
}
