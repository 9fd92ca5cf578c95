#pragma once
// The resource library (Stitchora_RU, QZ_RU): loaded from the program folder with dlopen, then made the
// program's resource library, from which every text, menu, icon and bitmap is taken. Look-ups answer
// "missing" (nullopt) for an id the library does not hold, and for every id of a kind it has none of.

#include "platform/Hook.h"
#include "platform/ResourceFormat.h"
#include "platform/WinTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A decoded picture: rows top-down, 4 bytes per pixel (red, green, blue, alpha; alpha not premultiplied).
struct ResourceImage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgba;
    CPoint hotSpot; // cursors only
};

struct ResourceMenuItem {
    MenuItemType type = MenuItemType::Item;
    UINT id = 0;
    UINT flags = 0; // kMenuChecked, kMenuGrayed
    CString text;
    std::vector<ResourceMenuItem> items; // a pop-up's items
};
using ResourceMenu = std::vector<ResourceMenuItem>; // the top-level items

struct ResourceToolbar {
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<UINT> commands; // 0 = a separator
};

struct ResourceDialog {
    CString caption; // empty when the dialog has none
    std::map<UINT, CString> controls;
};

class CResourceLibrary {
public:
    // Null when the file (a cp1251 path, as the programs keep them) cannot be loaded or is no resource
    // library; *error then says why.
    static std::unique_ptr<CResourceLibrary> Load(const CString& path, std::string* error = nullptr);
    // A library linked into the program (stitchora_resource_library(... LINKED)), through its entry function;
    // null when the directory is not of this version. The name (the library's, as the build gave it) is not kept.
    static std::unique_ptr<CResourceLibrary> FromLinked(StitchoraResourceEntryFn entry, const CString& name);
    ~CResourceLibrary();
    CResourceLibrary(const CResourceLibrary&) = delete;
    CResourceLibrary& operator=(const CResourceLibrary&) = delete;

    std::optional<CString> String(UINT id) const;
    // The icon at exactly this size, else the nearest larger one (the largest when none is larger) scaled.
    std::optional<ResourceImage> Icon(UINT id, int size) const;
    std::vector<int> IconSizes(UINT id) const;
    std::optional<ResourceImage> Bitmap(UINT id) const;
    std::optional<ResourceImage> Cursor(UINT id) const;
    std::optional<std::span<const BYTE>> RcData(UINT id) const;
    std::optional<ResourceMenu> Menu(UINT id) const;
    std::optional<std::vector<ACCEL>> Accelerators(UINT id) const;
    std::optional<ResourceToolbar> Toolbar(UINT id) const;
    std::optional<ResourceDialog> Dialog(UINT id) const;

    // The raw bytes of one entry.
    std::optional<std::span<const BYTE>> Find(ResourceKind kind, UINT id, uint32_t variant = 0) const;

private:
    CResourceLibrary(void* handle, const ResourceDirectory* directory);
    std::span<const ResourceEntry> Entries(ResourceKind kind, UINT id) const;

    void* m_handle;
    const ResourceDirectory* m_directory;
};

// Told of every icon, bitmap and cursor asked of a library that does not hold it (a blank button, a missing
// cursor), while installed.
using MissingPictureReporter = std::function<void(ResourceKind kind, UINT id)>;
ScopedHook<MissingPictureReporter> InstallMissingPictureReporter(MissingPictureReporter reporter);

// Full path of the resource library `baseName` in the running program's folder: <folder>/lib<baseName>.so.
CString ResourceLibraryPath(const std::string& baseName);

// The program's resource library, installed until the guard goes; look-ups below answer "missing" while none is.
using ScopedResourceLibrary = ScopedHook<std::shared_ptr<const CResourceLibrary>>;
ScopedResourceLibrary InstallResourceLibrary(std::shared_ptr<const CResourceLibrary> library);
const CResourceLibrary* GetResourceLibrary();

// The whole text, empty when the id is unknown.
CString LoadResourceString(UINT id);

// Decodes PNG bytes; false on damaged data.
bool DecodePng(std::span<const BYTE> bytes, ResourceImage& image);
// Area-averaged resampling to a new size (alpha-weighted, so transparent pixels add no colour).
ResourceImage ScaleImage(const ResourceImage& image, int width, int height);

} // namespace platform
