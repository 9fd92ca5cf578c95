/*
 * Copies the first design item of a zip archive into a new file in the archive's folder.
 * ExtractDesignFromZip walks the items in stored order, and at the first one IsDesignItem accepts
 * it derives a file name, creates the file and inflates into it. The position in the archive is
 * shared state: ReadItemInfo and CopyCurrentItem both act on the item where the walk stands. That
 * first design item settles the result, so a failure with it ends the extraction instead of trying
 * a later one.
 */
#include "view/DesignZip.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"

#include <minizip/unzip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExtractCandidates = 1000;
// Bit 11 of an item's flags: its name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct ItemInfo {
    CString name;
    bool utf8 = false;
    uint64_t size = 0;
};

// The first call asks only for the item's sizes, so that the second can be given a buffer that
// fits the name.
bool ReadItemInfo(unzFile zip, ItemInfo& item) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return false;
    item.name.assign(name.data(), info.size_filename);
    item.utf8 = (info.flag & kUtf8NameFlag) != 0;
    item.size = info.uncompressed_size;
    return true;
}

bool IsDesignItem(const ItemInfo& item) {
    if (item.name.empty() || item.name.back() == '/' || item.name.back() == '\\')
        return false;
    return platform::HasExtension(item.name, DesignExtension);
}

// Creates the first free candidate exclusively; -1 when all are taken or creation fails otherwise.
int CreateExtractFile(const CString& folder, const CString& name, CString& path) {
    for (int i = 0; i < kExtractCandidates; ++i) {
        path = MakeFreeExtractName(folder, name, i);
        // O_EXCL makes finding a free name and taking it one step, so an existing file is never
        // opened. Only EEXIST moves on to the next number; any other error ends the search.
        const int fd = open(platform::ToOsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Inflates the current item into the descriptor, refusing more than its declared size; the item's checksum
// is checked when it is closed.
bool CopyCurrentItem(unzFile zip, int fd, uint64_t declared) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    std::vector<char> buffer(1 << 16);
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += static_cast<uint64_t>(n);
        // Tested before the write, so the file never grows past the declared size, whatever the
        // data inflates to.
        if (total > declared || total > kMaxZipItemSize || !WriteFileExact(fd, buffer.data(), n)) {
            ok = false;
            break;
        }
    }
    // Closed after a failed read as well. minizip reports a checksum mismatch here, once the whole
    // item has been read.
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    return ok && closed && total == declared;
}

} // namespace

bool IsZipPath(const CString& path) {
    return platform::HasExtension(path, ".zip");
}

// For example, "roses/Tulip.wvd" becomes "Tulip": the folders go first, then the extension, which
// MakeFreeExtractName puts back after the number.
CString MakeExtractBaseName(const CString& itemName, bool utf8) {
    // A zero byte would end the name where the system reads it.
    CString name = itemName.c_str();
    const size_t slash = name.find_last_of("/\\");
    if (slash != CString::npos)
        name.erase(0, slash + 1);
    if (utf8)
        name = platform::Utf8ToCp1251(name);
    const size_t dot = platform::FindExtensionDot(name);
    if (dot != CString::npos && platform::HasExtension(name, DesignExtension))
        name.erase(dot);
    MakeValidFileName(name);
    if (name.empty() || name == "." || name == "..")
        name = "design";
    return name;
}

CString MakeFreeExtractName(const CString& folder, const CString& name, int index) {
    CString path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    if (index > 0)
        path += std::to_string(index);
    return path + DesignExtension;
}

bool ExtractDesignFromZip(const CString& path, CString& extracted) {
    extracted.clear();
    if (!IsZipPath(path))
        return false;
    ZipHandle zip(unzOpen64(platform::ToOsPath(path).c_str()));
    if (!zip)
        return false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return false;
    int status = unzGoToFirstFile(zip.get());
    for (uint64_t i = 0; i < global.number_entry && status == UNZ_OK; ++i, status = unzGoToNextFile(zip.get())) {
        ItemInfo item;
        if (!ReadItemInfo(zip.get(), item))
            return false;
        if (!IsDesignItem(item))
            continue;
        if (item.size > kMaxZipItemSize)
            return false;
        const CString folder = path.substr(0, platform::FileNameStart(path));
        CString target;
        const int fd = CreateExtractFile(folder, MakeExtractBaseName(item.name, item.utf8), target);
        if (fd < 0)
            return false;
        const bool copied = CopyCurrentItem(zip.get(), fd, item.size);
        // Closed whether or not the copy worked, and before the file is deleted; a failed close
        // counts as a failed copy, since written data may be lost with it.
        const bool closed = close(fd) == 0;
        if (!copied || !closed) {
            ForceDeleteFile(target);
            return false;
        }
        extracted = target;
        return true;
    }
    return false;
}
