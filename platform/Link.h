#pragma once
// Finding the suite's other running windows by class name and sending them a block of bytes, in place of
// FindWindow and WM_COPYDATA.
//
// Every findable window listens on a Unix-domain socket in a folder of its class under the user's own link
// folder. A request is one connection: the sender writes a frame (code and bytes), the receiver runs its
// handler and writes back the answer. Both ends check that the other runs as the same user.
//
// Everything runs on the GUI thread. A window's requests are served from its event loop: its Fd() becomes
// readable, the loop calls ProcessPending(). While Send waits for an answer it serves the requests that reach
// this process's windows, as SendMessage does, so a receiver may send back to us before it answers.

#include "platform/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::Link {

// Largest block a request may carry.
constexpr size_t kMaxData = size_t{64} << 20;
// A peer that neither answers nor sends anything for this long gets the answer 0.
constexpr std::chrono::milliseconds kTimeout{10000};

// A window found by Find.
struct Peer {
    std::string socketPath;
    DWORD pid = 0;
};

// The receiving side of one window.
class Endpoint {
public:
    // senderPid stands where the sender's window would be; the data's bytes live until the handler returns.
    using Handler = std::function<LRESULT(DWORD senderPid, const COPYDATASTRUCT& data)>;

    Endpoint();
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // Makes the window findable under its class name (cp1251). False when the link folder is not usable.
    bool Open(const CString& className, Handler handler);
    void Close();

    // Readable whenever a request is waiting: hook it into the event loop.
    int Fd() const { return m_poll; }
    // Serves every request that has fully arrived, without waiting for more; true when anything arrived. A
    // handler must not destroy the endpoint that runs it.
    bool ProcessPending();

    const std::string& SocketPath() const { return m_path; }

private:
    struct Connection;

    bool Accept();
    bool Serve(int fd);
    void Drop(int fd);

    int m_listen = -1;
    int m_poll = -1;
    std::string m_path;
    Handler m_handler;
    std::map<int, std::unique_ptr<Connection>> m_connections;
};

// The oldest window of the class (cp1251) that answers, other than `except`. Sockets of windows that are gone
// are removed on the way.
std::optional<Peer> Find(const CString& className, const Endpoint* except = nullptr);

// Sends the code (dwData) and bytes to the peer and returns its handler's answer. 0 when the peer is gone, is
// not ours, refuses the request or stays silent for `timeout`, and for a block over kMaxData.
LRESULT Send(const Peer& peer, const COPYDATASTRUCT& data, std::chrono::milliseconds timeout = kTimeout);

// The folder that holds this desktop's class folders: one per display and session under
// $XDG_RUNTIME_DIR/stitchora, else under /tmp/stitchora-<uid>. Created with mode 0700; empty when one of them
// exists but is not a private folder of ours.
std::string Folder();

} // namespace platform::Link
