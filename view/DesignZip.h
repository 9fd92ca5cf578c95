#pragma once
// A design kept inside a zip archive is opened from a copy extracted beside the archive. The copy's name comes
// from the item's name cut to its base name and made a valid file name, and never replaces an existing file.

#include "platform/WinTypes.h"

#include <cstdint>

// The largest item taken out of an archive, as declared and as inflated.
inline constexpr uint64_t kMaxZipItemSize = uint64_t(1) << 30;

// Whether the path names a zip archive (by its extension, any letter case).
bool IsZipPath(const CString& path);

// The name under which an item is extracted: its base name without extension, in cp1251 (from UTF-8 when the
// item says so), made valid for a file name; "design" when nothing usable is left.
CString MakeExtractBaseName(const CString& itemName, bool utf8);

// Candidate `index` (0..999) of the extraction name in the folder: name.wvd, then name1.wvd ... name999.wvd.
CString MakeFreeExtractName(const CString& folder, const CString& name, int index);

// Extracts the archive's first design item (extension ".wvd", not a folder) into the archive's folder under the
// first free candidate name, created exclusively. False for a path that is not a zip archive, an archive that
// cannot be read, no design item, an item over the size limit, damaged data or no free name; nothing is left
// behind then.
bool ExtractDesignFromZip(const CString& path, CString& extracted);
