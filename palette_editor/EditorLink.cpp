/*
 * Exchanges colours and palettes with other running programs through small messages. OnCopyData
 * takes incoming messages, tells them apart by dwData and applies them to the palette work object,
 * and the Send functions build the outgoing ones. A single colour travels inside the message,
 * whereas a whole palette sent by SendPaletteFile travels as a temporary file of which only the
 * path is sent. The reply value matters: senders of colours and palettes read 0 as not delivered.
 */
#include "palette_editor/EditorLink.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/QZ_RU.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace tintarium {

namespace {

// Accepts lower-case digits only, in groups of 8, 4, 4, 4 and 12 with dashes between them.
bool IsUuidText(const CString& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

DWORD ReadColorValue(const COPYDATASTRUCT& data) {
    DWORD value = 0;
    // Copied byte by byte because the message data need not be aligned for a DWORD. Callers check
    // first that at least 4 bytes are there.
    std::memcpy(&value, data.lpData, 4);
    return value;
}

} // namespace

bool WriteColorToBuffer(const CPaletteColor& color, std::vector<BYTE>& buffer) {
    buffer.assign(::CColorSet::GetColorRecordSize(color), 0);
    CMemoryStream stream(buffer.data(), static_cast<uint32_t>(buffer.size()));
    return ::CColorSet::WriteColorRecordTo(stream, color);
}

bool ReadColorFromBuffer(const BYTE* bytes, size_t size, CPaletteColor& color) {
    ::CColorSet reader;
    // The stream counts in 32 bits; limiting the size first keeps a larger one from wrapping to a
    // small number.
    CMemoryStream stream(const_cast<BYTE*>(bytes), static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX)));
    return reader.ReadColorRecordFrom(stream, 12, color);
}

bool CEditorLink::IsTemporaryPalettePath(const CString& path) {
    const CString own = platform::GetUserDataFolder();
    const size_t slash = path.find_last_of('/'), ownSlash = own.find_last_of('/');
    // Needs an absolute path with a folder in front of the name: "/x.bpl" has its last slash at 0
    // and is refused.
    if (own.empty() || ownSlash == CString::npos || path.empty() || path[0] != '/' || slash == 0 ||
        slash == CString::npos)
        return false;
    const CString folder = path.substr(0, slash), name = path.substr(slash + 1);
    // 40 characters are the 36 of the UUID and the 4 of ".bpl".
    if (name.size() != 40 || name.compare(36, 4, ".bpl") != 0 || !IsUuidText(name.substr(0, 36)))
        return false;
    // The folder is a data folder of the suite by its name, reached without "." or ".." steps.
    const size_t folderSlash = folder.find_last_of('/');
    // The added slash lets the search also find a "." or ".." that ends the folder, as in "/a/..".
    if (folder.substr(folderSlash + 1) != own.substr(ownSlash + 1) || (folder + "/").find("/./") != CString::npos ||
        (folder + "/").find("/../") != CString::npos)
        return false;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link with a fitting name is refused. The file
    // must also belong to the user this editor runs as, because the receiver deletes it after
    // reading.
    return lstat(platform::ToOsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

LRESULT CEditorLink::OnCopyData(const COPYDATASTRUCT& data) {
    const auto* bytes = static_cast<const BYTE*>(data.lpData);
    switch (data.dwData) {
    case LINK_COLOR: {
        CPaletteColor color(CRgbColor(0, 0, 0), CString());
        if (bytes && ReadColorFromBuffer(bytes, data.cbData, color))
            m_work.AddColorAfterSelection(color);
        return TRUE;
    }
    case LINK_PALETTE_FILE: {
        // The terminating zero must lie within the received bytes, or building the string below
        // would read past their end.
        if (!bytes || data.cbData == 0 || std::memchr(bytes, 0, data.cbData) == nullptr)
            return 0;
        const CString path(reinterpret_cast<const char*>(bytes));
        // Only a palette another editor wrote for us: any other path is left alone, never deleted. 0 tells the
        // sender that nothing arrived.
        if (!IsTemporaryPalettePath(path))
            return 0;
        const int before = m_work.GetPalette().GetColorCount();
        m_work.InsertPaletteFile(path, m_work.GetSelectedIndex() + 1);
        ForceDeleteFile(path);
        // The colour count is the test of success: a file that added no colour is answered with 0,
        // although it has been deleted by then.
        return m_work.GetPalette().GetColorCount() > before ? TRUE : 0;
    }
    case LINK_HAND_OVER:
        // The callback runs before the palette is loaded, and also when the message brings no
        // palette.
        if (m_onHandOver)
            m_onHandOver();
        if (bytes)
            m_work.LoadPaletteFromBuffer(bytes, data.cbData);
        return TRUE;
    case LINK_CAPTURED_COLOR:
        if (!data.lpData || data.cbData < 4)
            return 0;
        if (m_onCapturedColor)
            m_onCapturedColor(ReadColorValue(data) & 0xFFFFFF);
        return TRUE;
    case LINK_NEAREST_COLOR: {
        if (!data.lpData || data.cbData < 4 || m_work.GetPalette().GetColorCount() == 0)
            return -1;
        const int index = m_work.GetPalette().FindNearestColorRef(ReadColorValue(data));
        if (index < 0)
            return -1;
        // The reply is the colour itself, not its index, which would mean nothing in another
        // program's palette.
        return static_cast<LRESULT>(m_work.GetPalette().m_colors[static_cast<size_t>(index)].GetColorRef());
    }
    default:
        return 0;
    }
}

std::optional<platform::Link::Peer> CEditorLink::FindOtherInstance(const platform::Link::Endpoint* own) {
    return platform::Link::Find(TintariumWndClass, own);
}

bool CEditorLink::SendSelectedColor(const platform::Link::Peer& peer) {
    CPaletteColor color(CRgbColor(0, 0, 0), CString());
    int row = -1;
    if (!m_work.GetSelectedColor(color, row)) {
        EditorMessageBox(IDS_SELECT_COLOR, MB_ICONINFORMATION);
        return false;
    }
    std::vector<BYTE> buffer;
    if (!WriteColorToBuffer(color, buffer))
        return false;
    // The message only points into the buffer, which therefore has to outlive the Send call.
    const COPYDATASTRUCT data{LINK_COLOR, static_cast<DWORD>(buffer.size()), buffer.data()};
    return platform::Link::Send(peer, data) != 0;
}

bool CEditorLink::SendPaletteFile(const platform::Link::Peer& peer) {
    CColorSet& palette = m_work.GetPalette();
    CString path;
    if (palette.GetColorCount() == 0 || !MakeUuidFileName(".bpl", path))
        return false;
    // Saving the temporary copy is not a save by the user, so the modified state is noted here and
    // put back at the end, whatever SaveFile does to it.
    const bool modified = palette.IsModified();
    bool sent = false;
    if (palette.SaveFile(path)) {
        // The length includes the terminating zero, without which the receiver in OnCopyData
        // refuses the path.
        const COPYDATASTRUCT data{LINK_PALETTE_FILE, static_cast<DWORD>(path.size() + 1),
                                  const_cast<char*>(path.c_str())};
        sent = platform::Link::Send(peer, data) != 0;
        if (!sent)
            EditorMessageBox(IDS_PALETTE_NOT_DELIVERED, MB_ICONEXCLAMATION);
    }
    // The receiver has read the file by now (or never will): a copy left behind would only pile up.
    ForceDeleteFile(path);
    palette.SetModified(modified);
    return sent;
}

bool CEditorLink::SendStartNotice() {
    const std::optional<platform::Link::Peer> main = platform::Link::Find(StitchoraWndClass);
    if (!main)
        return false;
    const COPYDATASTRUCT data{LINK_START_NOTICE, 0, nullptr};
    // The answer is ignored: true from this method means that the other program was found, not
    // that it acted on the notice.
    platform::Link::Send(*main, data);
    return true;
}

} // namespace tintarium
