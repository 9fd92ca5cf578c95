/*
 * Supplies the wizard's first pages with lists, texts and record changes, leaving the windows to
 * the caller. On the palette page a preselected name becomes a list index, and the chosen index
 * goes to AcceptPalette, which fills the record. On the picture page the author folders feed both
 * the finder's items and the typed search, and a picked file reaches the record through
 * TakePicturePath. Failures come back as -1, an empty result or a message number.
 */
#include "tools/WizardSourceRules.h"

#include "design/Pattern.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "tools/WizardData.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr char kDefaultPalette[] = "Preciosa";

// Both sides are lowered in cp1251, so Cyrillic letters match in either case too, which AsciiLower
// does not offer.
bool EqualNoCase(const CString& a, const CString& b) {
    return platform::Cp1251ToLower(a) == platform::Cp1251ToLower(b);
}

// 'A' (65) becomes 'a' (97); bytes from 128 up, where cp1251 keeps its Cyrillic letters, pass
// unchanged.
unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace

// Ids other than the two named cases, IDC_WIZ_TYPE_PICTURE among them, count as type 1.
int GetProjectTypeOfRadio(UINT id) {
    switch (id) {
    case IDC_WIZ_TYPE_CLASSIC:
        return 0;
    case IDC_WIZ_TYPE_EXISTING:
        return 2;
    default:
        return 1;
    }
}

// Reverses GetProjectTypeOfRadio for types 0, 1 and 2. The picture radio does not survive the
// round trip: it reads as type 1, which selects the geometric radio.
UINT GetRadioOfProjectType(int type) {
    return type == 0 ? IDC_WIZ_TYPE_CLASSIC : type == 2 ? IDC_WIZ_TYPE_EXISTING : IDC_WIZ_TYPE_GEOMETRIC;
}

void ChangeProjectType(CWizardData& record, int type) {
    // The reset comes before the type is written, so the new type stands whatever SetDefaults puts
    // there.
    if (type != record.m_projectType)
        record.SetDefaults();
    record.m_projectType = type;
}

CString GetPalettePreselectName(CPattern& designCopy) {
    // Part 0 must exist before its palette is read. Ensuring that can change the copy, hence the
    // non-const parameter.
    designCopy.EnsurePart();
    CString name;
    designCopy.GetPart(0).m_palette.GetPaletteName(name);
    name = platform::GetFileTitle(name);
    return name.empty() ? CString(kDefaultPalette) : name;
}

int FindPaletteItem(const std::vector<CString>& paths, const CString& name) {
    if (paths.empty())
        return -1;
    for (size_t i = 0; i < paths.size(); ++i)
        if (EqualNoCase(platform::GetFileTitle(paths[i]), name))
            return static_cast<int>(i);
    return 0;
}

int AddPalettePath(std::vector<CString>& paths, const CString& path, bool& listed) {
    // Paths are compared exactly here, while FindPaletteItem ignores case: a path that differs in
    // case alone is appended as a second entry.
    const auto found = std::find(paths.begin(), paths.end(), path);
    listed = found != paths.end();
    if (listed)
        return static_cast<int>(found - paths.begin());
    paths.push_back(path);
    return static_cast<int>(paths.size() - 1);
}

// Both refusals return before the record is touched, so a bad selection or an unreadable file
// leaves the stored choice as it was. The reader's own error text is dropped; the caller gets just
// the message id.
UINT AcceptPalette(const std::vector<CString>& paths, int selected, CColorSet& palette, CWizardData& record) {
    if (selected < 0 || selected >= static_cast<int>(paths.size()))
        return IDS_CHOOSE_PALETTE;
    const CString& path = paths[selected];
    CString error;
    if (!palette.ReadPaletteFile(path, error))
        return IDS_PALETTE_LOAD_FAILED;
    int shape = 0;
    if (!palette.GetCommonBeadShape(shape))
        shape = 0; // the default of bead palettes
    // Type 1, the geometric project, keeps the bead shape already in its record.
    if (record.m_projectType != 1)
        record.m_beadShape = static_cast<BYTE>(shape);
    record.m_palettePath = path;
    record.Save();
    return 0;
}

std::vector<CString> ListExistingFiles(const std::vector<CString>& recent) {
    std::vector<CString> files;
    for (const CString& path : recent)
        if (FileExists(path))
            files.push_back(path);
    return files;
}

// `otherwise` is returned without a check against the list's size; an empty list gives -1 whatever
// the caller passed.
int FindPathNoCase(const std::vector<CString>& paths, const CString& path, int otherwise) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (EqualNoCase(paths[i], path))
            return static_cast<int>(i);
    return paths.empty() ? -1 : otherwise;
}

CString FormatFileDate(time_t time) {
    struct tm parts {};
    // The weekday and month index the name tables below, so values outside 0..6 and 0..11 end in
    // an empty text.
    if (localtime_r(&time, &parts) == nullptr || parts.tm_wday < 0 || parts.tm_wday > 6 || parts.tm_mon < 0 ||
        parts.tm_mon > 11)
        return {};
    // The day and month names of the interface's language, whatever locale the process runs in.
    static constexpr const char* kDays[] = {"воскресенье", "понедельник", "вторник", "среда",
                                            "четверг",     "пятница",     "суббота"};
    static constexpr const char* kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                              "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    char numbers[32];
    // tm_mon counts from 0 and tm_year from 1900: 1 March 2024 has month 2 and year 124 and reads
    // "пятница, март 01, 2024".
    std::snprintf(numbers, sizeof numbers, " %02d, %d", parts.tm_mday, parts.tm_year + 1900);
    return platform::Utf8ToCp1251(std::string(kDays[parts.tm_wday]) + ", " + kMonths[parts.tm_mon] + numbers);
}

CString GetFileDateText(const CString& path) {
    struct stat info {};
    if (::stat(platform::ToOsPath(path).c_str(), &info) != 0)
        return {};
    return FormatFileDate(info.st_mtime);
}

CString FormatExistingDesignInfo(const CString& path, const CPattern& design, const CString& date) {
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    // The arguments must keep the order and types of the placeholders in the resource string,
    // because nothing checks a string loaded at run time against them.
    return FormatString(LoadResString(IDS_EXISTING_DESIGN_INFO).c_str(), path.c_str(), width, height,
                        static_cast<unsigned>(design.GetColumnCount()), static_cast<unsigned>(design.GetRowCount()),
                        date.c_str());
}

std::vector<CString> ListAuthorFolders() {
    CString folder;
    if (!GetDownloadFolder(folder))
        return {};
    return ListAuthorFolders(folder);
}

std::vector<CString> ListAuthorFolders(const CString& downloadFolder) {
    std::vector<CString> folders;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(platform::ToOsPath(downloadFolder), error))
        if (entry.is_directory(error))
            folders.push_back(platform::FromOsPath(entry.path().string()));
    SortFileNames(folders);
    return folders;
}

std::vector<CString> ListAuthorPictures(const CString& folder) {
    std::vector<CString> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ToOsPath(folder), error)) {
        // A sub-folder named like a picture, such as "old.jpg", is left out here before its
        // extension is looked at.
        if (!entry.is_regular_file(error))
            continue;
        const CString path = platform::FromOsPath(entry.path().string());
        for (const char* extension : {".jpg", ".png", ".bmp"})
            if (EqualNoCase(platform::GetDottedExtension(path), extension)) {
                files.push_back(path);
                break;
            }
    }
    SortFileNames(files);
    return files;
}

int FindAuthor(const std::vector<CString>& folders, const CString& typed) {
    if (typed.empty())
        return -1;
    for (size_t i = 0; i < folders.size(); ++i) {
        const CString title = platform::GetFileTitle(folders[i]);
        // Comparing over the shorter length lets either text be the prefix: "an" finds "Anna", and
        // "Anna K" finds "Anna" as well. The first folder that fits wins, so the list's order
        // matters.
        const size_t length = std::min(title.size(), typed.size());
        bool same = length > 0;
        for (size_t k = 0; k < length && same; ++k)
            same = AsciiLower(title[k]) == AsciiLower(typed[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<CString> GetAuthorFinderItems(const std::vector<CString>& folders) {
    // The heading takes item 0, so folder i, as FindAuthor returns it, is item i + 1.
    std::vector<CString> items{"[" + LoadResString(IDS_RECENT_PICTURES) + "]"};
    for (const CString& folder : folders)
        items.push_back(platform::GetFileTitle(folder));
    return items;
}

CString FormatPictureInfo(const CString& path, int width, int height, const CString& date) {
    return FormatString(LoadResString(IDS_PICTURE_INFO).c_str(), path.c_str(), width, height, date.c_str());
}

CString FormatBadPictureInfo(const CString& path) {
    return LoadResString(IDS_PICTURE_FILE_LOAD_FAILED) + "\n" + path;
}

void TakePicturePath(CWizardData& record, const CString& path) {
    if (path == record.m_picturePath)
        return;
    // SetDefaults may overwrite the type, so it is saved first and put back after the reset.
    const int type = record.m_projectType;
    record.SetDefaults();
    record.m_projectType = type;
    record.m_picturePath = path;
}

UINT StartImageDownloader() {
    CString folder;
    if (!GetDownloadFolder(folder) || !FolderExists(folder))
        return 192;
    // The folder is stored before the program starts, so it stays stored even when the start fails
    // with 179.
    CDownloadedImagesKey key(DownloadedImagesKeyPath, HKEY_CURRENT_USER);
    if (!key.SetPath(folder))
        return 183;
    // Only the installed program: never one from a folder the user can write to.
    CString program = platform::GetProgramFolder();
    if (!program.empty() && program.back() != '/')
        program += '/';
    program += kImageDownloaderName;
    if (!FileExists(program) || !platform::Shell::Start(program))
        return 179;
    return 0;
}
