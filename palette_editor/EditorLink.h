#pragma once
// The editor's side of the window-message link: what it answers to Stitchora and to other editors, and what it
// sends them. The frame owns the endpoint; these rules work on the view's palette.

#include "palette_editor/PaletteWork.h"
#include "platform/Link.h"

#include <functional>
#include <optional>

namespace tintarium {

enum ELinkCode : ULONG_PTR {
    LINK_COLOR = 7,
    LINK_PALETTE_FILE = 8,
    LINK_START_NOTICE = 100,
    LINK_HAND_OVER = 101,
    LINK_HAND_BACK = 102,
    LINK_CAPTURED_COLOR = 105,
    LINK_NEAREST_COLOR = 106,
};

class CEditorLink {
public:
    explicit CEditorLink(CPaletteWork& work) : m_work(work) {}

    // The answer to one message.
    LRESULT OnCopyData(const COPYDATASTRUCT& data);

    // Told of a palette handed over (code 101) and of a colour to add as captured (code 105).
    std::function<void()> m_onHandOver;
    std::function<void(COLORREF)> m_onCapturedColor;

    // Senders. Each finds the other editor (not `own`) and answers whether the message was delivered.
    static std::optional<platform::Link::Peer> FindOtherInstance(const platform::Link::Endpoint* own);
    bool SendSelectedColor(const platform::Link::Peer& peer);
    // The temporary file never outlives the sending: the receiver has read it once the send returns. A palette
    // the receiver could not take is told.
    bool SendPaletteFile(const platform::Link::Peer& peer);
    // The start notice to Stitchora, when it runs.
    static bool SendStartNotice();

    // A path code 8 may name: a palette an editor wrote for another, a UUID-named ".bpl" file of this user (not a
    // link) directly in a suite's data folder, this editor's or another one's (their data folders may differ).
    static bool IsTemporaryPalettePath(const CString& path);

private:
    CPaletteWork& m_work;
};

// One colour in the form it travels between two editors.
bool WriteColorToBuffer(const CPaletteColor& color, std::vector<BYTE>& buffer);
bool ReadColorFromBuffer(const BYTE* bytes, size_t size, CPaletteColor& color);

} // namespace tintarium
