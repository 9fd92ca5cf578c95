#pragma once
// The rules of the wizard's first pages without their windows: the project type, the palette list, the
// existing-design list, the original-image lists and the author finder.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <ctime>
#include <vector>

class CColorSet;
class CPattern;
class CWizardData;

enum : UINT {
    IDC_WIZ_TYPE_PICTURE = 1363,
    IDC_WIZ_TYPE_GEOMETRIC = 1367,
    IDC_WIZ_TYPE_CLASSIC = 1368,
    IDC_WIZ_TYPE_EXISTING = 1369,
};

// The radio buttons of the project-type page.
int GetProjectTypeOfRadio(UINT id);
UINT GetRadioOfProjectType(int type);
// Another type resets the record (the type kept); the same type changes nothing else.
void ChangeProjectType(CWizardData& record, int type);

// Palette page: the name to preselect (the open design's palette title, "Preciosa" without one), the item whose
// title equals it in any case, else 0 (-1 for an empty list).
CString GetPalettePreselectName(CPattern& designCopy);
int FindPaletteItem(const std::vector<CString>& paths, const CString& name);
// An opened palette: the index of the same path (case-sensitive) when listed, `listed` set; else appended.
int AddPalettePath(std::vector<CString>& paths, const CString& path, bool& listed);
// Next: the palette read, the record's bead shape (not for geometric designs) and path, the record stored.
// A refusal names its message (620 or 314).
UINT AcceptPalette(const std::vector<CString>& paths, int selected, CColorSet& palette, CWizardData& record);

// Existing-design page: the recent files that exist, and the item of the record's path in any case (else 0,
// -1 for none).
std::vector<CString> ListExistingFiles(const std::vector<CString>& recent);
int FindPathNoCase(const std::vector<CString>& paths, const CString& path, int otherwise);
// "%A, %B %d, %Y" in the user's time locale, in cp1251.
CString FormatFileDate(time_t time);
// The file's creation date as the pages show it (its change time where none is kept); empty when unreadable.
CString GetFileDateText(const CString& path);
CString FormatExistingDesignInfo(const CString& path, const CPattern& design, const CString& date);

// Original-image page.
// The sub-folders of the download folder, sorted by title; none when it cannot be made.
std::vector<CString> ListAuthorFolders();
std::vector<CString> ListAuthorFolders(const CString& downloadFolder);
// The .jpg, .png and .bmp files of a folder (any case), sorted by title.
std::vector<CString> ListAuthorPictures(const CString& folder);
// The first author whose title and the typed text agree, ASCII case aside, over the shorter length; -1 for none.
int FindAuthor(const std::vector<CString>& folders, const CString& typed);
// The author finder's list: "[Последние использованные файлы]", then the folders' titles.
std::vector<CString> GetAuthorFinderItems(const std::vector<CString>& folders);
CString FormatPictureInfo(const CString& path, int width, int height, const CString& date);
CString FormatBadPictureInfo(const CString& path);
// The downloader of the picture collection: the download folder stored for it, then `Fetchwell` from the program
// folder started without arguments. 0 when started, else the message: 192 no download folder, 183 the folder
// not stored, 179 no downloader.
UINT StartImageDownloader();
inline constexpr char kImageDownloaderName[] = "Fetchwell";

// Next with a picture: another path than the record's resets the record (the type kept).
void TakePicturePath(CWizardData& record, const CString& path);
