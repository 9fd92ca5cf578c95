/*
 * Keeps two newest-first lists of paths and carries each to and from one stored binary value. In
 * CRecentFiles both picture overloads of Add scale the picture and meet in Insert, which drops the
 * path's old entry, makes room and puts the new one in front. Save sizes the payload with SizeOf
 * and has Write fill it, and Read takes the same fields back in the same order. CRecentFileLst
 * does this for bare paths through Serialize and Parse. Changes to CRecentFiles stay in memory
 * until Save is called, whereas CRecentFileLst::Remove stores its list itself.
 */
#include "app/RecentFiles.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/RegistryKey.h"
#include "imaging/EmbeddedBlock.h"
#include "imaging/KitPictures.h"
#include "imaging/Resample.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/imagekit/KitImage.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Both reserved runs are written as zeros and skipped unread, so values already stored can be read
// back only while these sizes stay as they are.
constexpr uint32_t kReservedHead = 128;
constexpr uint32_t kReservedTail = 64;
const CString kThumbnailFormat = ".jpg";
// Small pictures kept in a settings value: a little below the picture files' quality.
constexpr BYTE kThumbnailQuality = 85;

// The size bound keeps the cast to uint32_t in Write lossless. SizeOf and Write each call this for
// the same thumbnail, so one Save encodes a picture twice.
bool EncodeThumbnail(const CImage& thumbnail, std::vector<BYTE>& bytes) {
    std::unique_ptr<platform::KitImage> kit;
    if (!thumbnail.MakeKitImage(kit, platform::KitImage::kDefaultDpi))
        return false;
    kit->SetJpegQuality(kThumbnailQuality);
    return EncodePicture(*kit, kThumbnailFormat, bytes) && bytes.size() <= INT32_MAX;
}

// Both lists match paths through this one test. It compares the text alone, so a relative and an
// absolute path to one file count as two entries.
bool SamePath(const CString& a, const CString& b) {
    return platform::Cp1251CompareNoCase(a, b) == 0;
}

} // namespace

CRecentFiles::CRecentFiles(const CString& valueName, int firstCommandId, int maxCount)
    : m_firstCommandId(firstCommandId), m_maxCount(maxCount), m_valueName(valueName) {}

int CRecentFiles::FindIndex(const CString& path) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SamePath(m_entries[i].m_path, path))
            return static_cast<int>(i);
    return -1;
}

bool CRecentFiles::Add(const CString& path, const CImage& picture, const CString* text) {
    int width = 0, height = 0;
    picture.CalcFitSize(CRect(0, 0, kThumbnailWidth, kThumbnailHeight), width, height);
    // A fit with a zero side still goes to Insert, as a null thumbnail, so the path's old entry is
    // dropped although the call answers false.
    return Insert(path, width > 0 && height > 0 ? picture.CreateScaledCopy(width, height) : nullptr, text);
}

bool CRecentFiles::Add(const CString& path, CBitmap& picture, const CString* text) {
    const CSize size = GetBitmapSize(&picture);
    int width = 0, height = 0;
    CalcFitSize(CRect(0, 0, kThumbnailWidth, kThumbnailHeight), size.cx, size.cy, width, height);
    return Insert(path, width > 0 && height > 0 ? CImage::CreateScaledCopyOf(&picture, width, height) : nullptr, text);
}

// With a limit of 3 and the list A, B, C, adding D cuts the list to A, B and gives D, A, B. Adding
// B again removes it first, leaving A, C, which needs no cut, and gives B, A, C. Cutting before
// removing would lose C.
bool CRecentFiles::Insert(const CString& path, std::unique_ptr<CImage> thumbnail, const CString* text) {
    Remove(path);
    if (m_maxCount >= 1 && static_cast<int>(m_entries.size()) >= m_maxCount)
        m_entries.resize(m_maxCount - 1);
    if (!thumbnail)
        return false;
    CRecentFileEntry entry;
    entry.m_path = path;
    if (text != nullptr)
        entry.m_text = *text;
    entry.m_thumbnail = std::move(thumbnail);
    m_entries.insert(m_entries.begin(), std::move(entry));
    return true;
}

bool CRecentFiles::AddFile(const CString& path, const CImage& picture) {
    // A local will do for the title, since Insert copies the text into the entry before this
    // returns.
    const CString title = platform::GetFileTitle(path);
    return Add(path, picture, &title);
}

void CRecentFiles::Remove(const CString& path) {
    const int index = FindIndex(path);
    if (index >= 0)
        m_entries.erase(m_entries.begin() + index);
}

void CRecentFiles::RemoveMissing() {
    std::erase_if(m_entries, [](const CRecentFileEntry& entry) { return !FileExists(entry.m_path); });
}

void CRecentFiles::SetMaxCount(int count) {
    m_maxCount = count;
    if (count >= 0 && static_cast<int>(m_entries.size()) > count)
        m_entries.resize(count);
}

bool CRecentFiles::GetByCommandId(int commandId, CString& path) const {
    // The subtraction is done in 64 bits so that no pair of ids can overflow it. With a first id
    // of 20000, command 20002 gives index 2, the third entry.
    const int64_t index = static_cast<int64_t>(commandId) - m_firstCommandId;
    if (index < 0 || index >= static_cast<int64_t>(m_entries.size()))
        return false;
    path = m_entries[index].m_path;
    return true;
}

std::vector<CString> CRecentFiles::GetExistingPaths() const {
    std::vector<CString> paths;
    for (const CRecentFileEntry& entry : m_entries)
        if (FileExists(entry.m_path))
            paths.push_back(entry.m_path);
    return paths;
}

uint32_t CRecentFiles::SizeOf() const {
    // The sum starts at 128 + 4 = 132 bytes for an empty list and then follows Write field by
    // field, so a field added there has to be added here and in Read too.
    uint64_t size = kReservedHead + 4;
    for (const CRecentFileEntry& entry : m_entries) {
        std::vector<BYTE> picture;
        if (entry.m_thumbnail)
            EncodeThumbnail(*entry.m_thumbnail, picture);
        size += GetEmbeddedBlockSize(CString(), kThumbnailFormat, picture.size()) +
                CMemoryStream::SizeOfString(entry.m_path) + CMemoryStream::SizeOfString(entry.m_text) + kReservedTail;
    }
    // Zero marks a payload that is too large; it cannot be a real size, which is at least 132, and
    // Save gives up on it.
    return size > UINT32_MAX / 2 ? 0 : static_cast<uint32_t>(size);
}

bool CRecentFiles::Write(CMemoryStream& stream) const {
    if (!stream.WriteZeros(kReservedHead) || !stream.WriteDword(static_cast<int32_t>(m_entries.size())))
        return false;
    for (const CRecentFileEntry& entry : m_entries) {
        std::vector<BYTE> picture;
        // One entry without a thumbnail, or with one that cannot be encoded, fails the whole list.
        // It cannot be skipped, because the count is already in the stream.
        if (!entry.m_thumbnail || !EncodeThumbnail(*entry.m_thumbnail, picture) ||
            !WriteEmbeddedBlock(stream, CString(), kThumbnailFormat, picture.data(),
                                static_cast<uint32_t>(picture.size())) ||
            !stream.WriteString(entry.m_path) || !stream.WriteString(entry.m_text) || !stream.WriteZeros(kReservedTail))
            return false;
    }
    return true;
}

bool CRecentFiles::Read(CMemoryStream& stream) {
    m_entries.clear();
    int32_t count = 0;
    if (!stream.Skip(kReservedHead) || !stream.ReadDword(count) || count < 0)
        return false;
    // No room is reserved from count, so a damaged, huge number merely runs on to the first field
    // that fails, which clears the list. The limit is not applied here.
    for (int32_t i = 0; i < count; ++i) {
        auto thumbnail = std::make_shared<CImage>();
        CRecentFileEntry entry;
        if (!thumbnail->ReadEmbedded(stream) || !stream.ReadString(entry.m_path) || !stream.ReadString(entry.m_text) ||
            !stream.Skip(kReservedTail)) {
            m_entries.clear();
            return false;
        }
        entry.m_thumbnail = std::move(thumbnail);
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool CRecentFiles::Save() const {
    const uint32_t size = SizeOf();
    if (size == 0)
        return false;
    return SaveRecordBlob(m_valueName, EBlobForm::Sealed, size, [this](CMemoryStream& s) { return Write(s); });
}

bool CRecentFiles::Load() {
    return LoadRecordBlob(
        m_valueName, EBlobForm::Sealed, [this](CMemoryStream& s) { return Read(s); }, [this] { m_entries.clear(); });
}

CString GetRecentItemText(const CRecentFileEntry& entry) {
    if (!entry.m_text.empty())
        return entry.m_text;
    return "<" + platform::GetFileTitle(entry.m_path) + ">";
}

CRect PlaceRecentPopup(const CPoint& anchor, const CSize& screen) {
    // The popup is 372 by 264 pixels. On an 800 x 600 screen the anchor (700, 500) gives a bottom
    // of 764 and a right edge of 1072, so it moves up 164 and left 272, to (428, 336, 800, 600).
    CRect rect(anchor.x, anchor.y, anchor.x + 372, anchor.y + 228 + 36);
    if (rect.bottom > screen.cy)
        rect.OffsetRect(0, screen.cy - rect.bottom);
    if (rect.right > screen.cx)
        rect.OffsetRect(screen.cx - rect.right, 0);
    return rect;
}

// The command id is accepted but not kept; entries are reached by position through GetAt.
CRecentFileLst::CRecentFileLst(int, const CString& valueName, int maxCount)
    : m_maxCount(maxCount), m_valueName(valueName) {}

// This changes the list in memory; storing it takes a separate Save. A known path moves to the
// front in its new spelling, and as the size stays the same no cut is needed.
void CRecentFileLst::Add(const CString& path) {
    const auto same = std::find_if(m_paths.begin(), m_paths.end(), [&](const CString& p) { return SamePath(p, path); });
    if (same != m_paths.end()) {
        m_paths.erase(same);
        m_paths.insert(m_paths.begin(), path);
        return;
    }
    m_paths.insert(m_paths.begin(), path);
    if (m_maxCount >= 0 && static_cast<int>(m_paths.size()) >= m_maxCount)
        m_paths.resize(m_maxCount);
}

void CRecentFileLst::Remove(const CString& path) {
    const auto same = std::find_if(m_paths.begin(), m_paths.end(), [&](const CString& p) { return SamePath(p, path); });
    if (same == m_paths.end())
        return;
    m_paths.erase(same);
    Save();
}

// For the single path "a" the value holds the count 1 in four bytes, then the letter and its zero
// byte: at goes from 4 to 6, which equals size, and the value is accepted.
bool CRecentFileLst::Parse(const BYTE* data, size_t size) {
    m_paths.clear();
    if (data == nullptr || size < 4)
        return false;
    int32_t count = 0;
    std::memcpy(&count, data, 4);
    size_t at = 4;
    for (int32_t i = 0; i < count; ++i) {
        // Once at has reached size the search length is 0 and nothing is found, so a count larger
        // than the number of paths present fails here.
        const void* end = std::memchr(data + at, 0, size - at);
        if (end == nullptr) {
            m_paths.clear();
            return false;
        }
        const size_t length = static_cast<const BYTE*>(end) - (data + at);
        m_paths.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length + 1;
    }
    if (at != size) {
        m_paths.clear();
        return false;
    }
    return true;
}

std::vector<BYTE> CRecentFileLst::Serialize() const {
    std::vector<BYTE> bytes(4);
    const int32_t count = static_cast<int32_t>(m_paths.size());
    std::memcpy(bytes.data(), &count, 4);
    for (const CString& path : m_paths) {
        // The length up to the first zero byte is used, so that a path puts exactly one zero into
        // the value, the one Parse takes for its end.
        const size_t length = std::strlen(path.c_str());
        bytes.insert(bytes.end(), path.c_str(), path.c_str() + length);
        bytes.push_back(0);
    }
    return bytes;
}

bool CRecentFileLst::Save() const {
    const std::vector<BYTE> bytes = Serialize();
    CAppRegistryKey key;
    return key.SetBinary(m_valueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void CRecentFileLst::Load() {
    m_paths.clear();
    CAppRegistryKey key;
    DWORD size = 0;
    // The size is checked before it decides how much memory to allocate; above 16 MiB the list
    // stays empty.
    if (!key.GetValueSize(m_valueName, size) || size > 16u * 1024 * 1024)
        return;
    std::vector<BYTE> bytes(size);
    DWORD read = size;
    if (!key.QueryValue(m_valueName, bytes.data(), size, &read) || read != size)
        return;
    // The answer can be ignored, because Parse leaves the list empty whenever it fails.
    Parse(bytes.data(), bytes.size());
}
