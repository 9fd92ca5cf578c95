#pragma once
// The recent-file lists of the main frame. CRecentFiles: recent designs with a thumbnail each, kept as one sealed
// binary value; the frame's popup lists them and posts the chosen entry's command id. CRecentFileLst: bare paths
// of recent original pictures, kept as one plain binary value. Paths compare without regard to letter case.

#include "imaging/Image.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CMemoryStream;

// The command ids of the two lists' entries: the recent designs' popup posts ID_RECENT_DESIGN_FIRST + n for its
// entry n, the recent original pictures answer to ID_RECENT_PICTURE_FIRST + n.
inline constexpr UINT ID_RECENT_DESIGN_FIRST = 20000;
inline constexpr UINT ID_RECENT_DESIGN_LAST = 20024;
inline constexpr UINT ID_RECENT_PICTURE_FIRST = 20100;

struct CRecentFileEntry {
    CString m_path;
    // The display name; empty shows the file's base name in angle brackets.
    CString m_text;
    // The picture fitted into 200 x 150 pixels.
    std::shared_ptr<const CImage> m_thumbnail;
};

class CRecentFiles {
public:
    static constexpr int kThumbnailWidth = 200;
    static constexpr int kThumbnailHeight = 150;

    CRecentFiles(const CString& valueName, int firstCommandId, int maxCount);

    // Reads the registry value; any failure leaves the list empty and answers false.
    bool Load();
    // Stores the list; false when it could not be written or stored.
    bool Save() const;

    // Puts the path first (one entry per path) with a thumbnail of the picture; false when no thumbnail could be
    // made, the older entries removed to make room staying removed.
    bool Add(const CString& path, const CImage& picture, const CString* text);
    // The same for a picture held by a bitmap, scaled from its pixels as they are.
    bool Add(const CString& path, CBitmap& picture, const CString* text);
    // The same with the file's base name as the text.
    bool AddFile(const CString& path, const CImage& picture);
    void Remove(const CString& path);
    // Removes the entries whose files no longer exist.
    void RemoveMissing();
    void SetMaxCount(int count);

    // The path of the entry that answers to the command id.
    bool GetByCommandId(int commandId, CString& path) const;
    int GetFirstCommandId() const { return m_firstCommandId; }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CRecentFileEntry& GetEntry(int index) const { return m_entries[index]; }
    // The paths of the entries whose files exist, in list order.
    std::vector<CString> GetExistingPaths() const;

    // The stored payload: 128 reserved bytes, the count, the entries.
    uint32_t SizeOf() const;
    bool Write(CMemoryStream& stream) const;
    // Clears the list first; false at the first field that does not fit.
    bool Read(CMemoryStream& stream);

private:
    int FindIndex(const CString& path) const;
    bool Insert(const CString& path, std::unique_ptr<CImage> thumbnail, const CString* text);

    std::vector<CRecentFileEntry> m_entries;
    int m_firstCommandId;
    int m_maxCount;
    CString m_valueName;
};

// What the popup shows for an entry: its text, or "<name>" with the file's base name.
CString GetRecentItemText(const CRecentFileEntry& entry);

// The popup's window at the anchor (a list 144 and a picture 228 pixels wide, a path line below), moved up and
// left by what would lie beyond the screen.
CRect PlaceRecentPopup(const CPoint& anchor, const CSize& screen);

class CRecentFileLst {
public:
    CRecentFileLst(int firstCommandId, const CString& valueName, int maxCount);

    // Clears the list and reads the value; a missing or damaged value leaves it empty.
    void Load();
    bool Save() const;
    void Add(const CString& path);
    // Removes the path and saves at once; nothing happens when it is not there.
    void Remove(const CString& path);
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    const CString& GetAt(int index) const { return m_paths[index]; }

    // The stored value: int32 count, then each path with its zero byte, nothing after the last one. A text
    // without its zero byte, a missing path or a byte left over fails the whole value.
    bool Parse(const BYTE* data, size_t size);
    std::vector<BYTE> Serialize() const;

private:
    std::vector<CString> m_paths;
    int m_maxCount;
    CString m_valueName;
};
