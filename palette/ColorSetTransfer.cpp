// CColorSet: handing the palette to another program's window.

#include "palette/ColorSet.h"

#include "foundation/MemoryStream.h"
#include "platform/Link.h"

#include <thread>

namespace {

// With no window found, ten tries with a pause after each, the last included, take about 500 ms
// before the call gives up.
constexpr int kAttempts = 10;
constexpr std::chrono::milliseconds kAttemptPause{50};

} // namespace

bool CColorSet::SendToWindow(const CString& className, int code) const {
    return SendToWindow(className, code, [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}

// The pause is delegated to wait, so a caller can replace the sleep. The window is looked up
// afresh on each try.
bool CColorSet::SendToWindow(const CString& className, int code,
                             const std::function<void(std::chrono::milliseconds)>& wait) const {
    if (m_colors.empty())
        return false;
    std::vector<BYTE> image(GetBinarySize());
    CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
    if (!WriteBinary(stream))
        return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const std::optional<platform::Link::Peer> peer = platform::Link::Find(className)) {
            // The structure only points at the image, so the buffer must live until Send returns.
            const COPYDATASTRUCT data{static_cast<ULONG_PTR>(code), static_cast<DWORD>(image.size()), image.data()};
            // The first window found settles the result: a refusal is returned as false and not
            // tried again.
            return platform::Link::Send(*peer, data) != 0;
        }
        wait(kAttemptPause);
    }
    return false;
}
