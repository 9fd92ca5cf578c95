#include "platform/Link.h"

#include "platform/SocketAddress.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::Link {

namespace {

// A frame is a 4-byte length and that many bytes. A request's body is the 8-byte code followed by the data,
// an answer's body the 8-byte result. Host byte order: both ends run on the same machine.
constexpr size_t kLengthSize = 4;
constexpr size_t kCodeSize = 8;
constexpr size_t kHeadSize = kLengthSize + kCodeSize;
constexpr int kBacklog = 16;
// Rounds of one ProcessPending call, so that a flood of requests cannot hold the event loop.
constexpr int kMaxRounds = 64;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The windows of this process, served while Send waits.
std::vector<Endpoint*>& OpenEndpoints() {
    static std::vector<Endpoint*> endpoints;
    return endpoints;
}

bool IsOpenEndpoint(const Endpoint* e) {
    const auto& list = OpenEndpoints();
    return std::find(list.begin(), list.end(), e) != list.end();
}

// A folder only we can enter: created when missing; refused when it is a link, not a folder, another user's
// or open to others.
bool PrivateFolder(const std::string& path, bool create) {
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

uint64_t HashName(const CString& name) {
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string ClassFolder(const CString& className, bool create) {
    const std::string base = Folder();
    if (base.empty())
        return {};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashName(className)));
    std::string path = base + "/" + hex;
    return PrivateFolder(path, create) ? path : std::string();
}

// Socket names sort by age: creation time in nanoseconds as 16 hex digits, then the process and a counter.
std::string NewSocketName() {
    static unsigned sequence = 0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const auto ns = static_cast<unsigned long long>(ts.tv_sec) * 1000000000ull + ts.tv_nsec;
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%d-%u", ns, static_cast<int>(getpid()), ++sequence);
    return name;
}

bool IsSocketName(const char* name) {
    int i = 0;
    for (; i < 16; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    for (int part = 0; part < 2; ++part) {
        if (name[i++] != '-' || !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
        while (std::isdigit(static_cast<unsigned char>(name[i])))
            ++i;
    }
    return name[i] == 0;
}

DWORD PidOfSocketName(const std::string& name) {
    return std::strtoul(name.c_str() + 17, nullptr, 10);
}

// True when the other end of a connected socket runs as our user; gives its process.
bool PeerIsOurs(int fd, DWORD* pid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid())
        return false;
    if (pid)
        *pid = static_cast<DWORD>(cred.pid);
    return true;
}

// Connects a new socket to path. Non-blocking sockets fail with EAGAIN at once when the listener's queue is
// full; blocking ones wait for up to `timeout`.
UniqueFd Connect(const std::string& path, bool nonBlocking, std::chrono::milliseconds timeout, int* error) {
    *error = 0;
    SocketAddress addr(path);
    UniqueFd s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0));
    if (!addr.ok() || !s) {
        *error = addr.ok() ? errno : ENAMETOOLONG;
        return UniqueFd();
    }
    if (!nonBlocking) {
        timeval tv{};
        tv.tv_sec = timeout.count() / 1000;
        tv.tv_usec = (timeout.count() % 1000) * 1000;
        setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    while (connect(s.get(), addr.get(), addr.size()) != 0) {
        if (errno == EINTR)
            continue;
        *error = errno;
        return UniqueFd();
    }
    return s;
}

// One request on its way out and its answer on its way back.
class Exchange {
public:
    Exchange(int fd, const COPYDATASTRUCT& data) : m_fd(fd), m_data(static_cast<const uint8_t*>(data.lpData)) {
        const uint32_t length = static_cast<uint32_t>(kCodeSize + data.cbData);
        const uint64_t code = data.dwData;
        std::memcpy(m_head, &length, kLengthSize);
        std::memcpy(m_head + kLengthSize, &code, kCodeSize);
        m_total = kHeadSize + data.cbData;
    }

    bool Writing() const { return m_sent < m_total; }
    bool Answered() const { return m_got == sizeof m_answer; }

    // Moves the exchange on when its socket is ready; false when the peer closed or broke the connection.
    bool Step() { return Writing() ? Write() : Read(); }

    // 0 unless the peer sent a well-formed answer.
    LRESULT Answer() const {
        uint32_t length = 0;
        int64_t result = 0;
        std::memcpy(&length, m_answer, kLengthSize);
        std::memcpy(&result, m_answer + kLengthSize, sizeof result);
        return length == sizeof result ? static_cast<LRESULT>(result) : 0;
    }

private:
    bool Write() {
        iovec iov[2];
        int count = 0;
        if (m_sent < kHeadSize)
            iov[count++] = {m_head + m_sent, kHeadSize - m_sent};
        const size_t dataSent = m_sent > kHeadSize ? m_sent - kHeadSize : 0;
        if (m_total > kHeadSize + dataSent)
            iov[count++] = {const_cast<uint8_t*>(m_data) + dataSent, m_total - kHeadSize - dataSent};
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = count;
        const ssize_t n = sendmsg(m_fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        m_sent += static_cast<size_t>(n);
        return true;
    }

    bool Read() {
        const ssize_t n = recv(m_fd, m_answer + m_got, sizeof m_answer - m_got, MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        m_got += static_cast<size_t>(n);
        return true;
    }

    int m_fd;
    const uint8_t* m_data;
    uint8_t m_head[kHeadSize];
    size_t m_sent = 0;
    size_t m_total = 0;
    uint8_t m_answer[kLengthSize + sizeof(int64_t)];
    size_t m_got = 0;
};

} // namespace

namespace {

std::string DesktopKey() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    // Programs on another display, or in another session of the same user, are not this desktop's peers.
    const CString desktop = variable("DISPLAY") + "\n" + variable("XDG_SESSION_ID");
    char key[24];
    std::snprintf(key, sizeof key, "desk-%08llx", static_cast<unsigned long long>(HashName(desktop) & 0xffffffffu));
    return key;
}

} // namespace

std::string Folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string user = runtime && runtime[0] == '/' ? std::string(runtime) + "/stitchora"
                                                          : "/tmp/stitchora-" + std::to_string(geteuid());
    if (!PrivateFolder(user, true))
        return {};
    const std::string path = user + "/" + DesktopKey();
    return PrivateFolder(path, true) ? path : std::string();
}

// An accepted connection whose request is arriving.
struct Endpoint::Connection {
    enum class State { More, Complete, Bad };

    Connection(int socket, DWORD sender) : fd(socket), pid(sender) {}

    // Reads what has arrived. The announced length is checked before anything is allocated for the body.
    State Read() {
        for (;;) {
            const size_t target = kLengthSize + length;
            if (bytes.size() == target) {
                if (length)
                    return State::Complete;
                uint32_t announced = 0;
                std::memcpy(&announced, bytes.data(), kLengthSize);
                if (announced < kCodeSize || announced - kCodeSize > kMaxData)
                    return State::Bad;
                length = announced;
                continue;
            }
            const size_t old = bytes.size();
            const size_t chunk = std::min<size_t>(target - old, size_t{1} << 16);
            bytes.resize(old + chunk);
            const ssize_t n = recv(fd.get(), bytes.data() + old, chunk, 0);
            bytes.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
            if (n > 0)
                continue;
            if (n == 0)
                return State::Bad; // closed before the frame was whole
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? State::More : State::Bad;
        }
    }

    UniqueFd fd;
    DWORD pid;
    size_t length = 0; // the announced body length, 0 until the length has arrived
    std::vector<uint8_t> bytes;
};

Endpoint::Endpoint() = default;

Endpoint::~Endpoint() {
    Close();
}

bool Endpoint::Open(const CString& className, Handler handler) {
    Close();
    const std::string folder = ClassFolder(className, true);
    if (folder.empty())
        return false;
    const std::string name = NewSocketName();
    const std::string path = folder + "/" + name;
    const std::string temp = folder + "/." + name;

    SocketAddress addr(temp);
    UniqueFd s(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!addr.ok() || !s || bind(s.get(), addr.get(), addr.size()) != 0)
        return false;
    // The socket listens before it gets its findable name, so no finder takes it for a stale one.
    if (listen(s.get(), kBacklog) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    UniqueFd poller(epoll_create1(EPOLL_CLOEXEC));
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = s.get();
    if (!poller || epoll_ctl(poller.get(), EPOLL_CTL_ADD, s.get(), &ev) != 0) {
        unlink(path.c_str());
        return false;
    }
    m_listen = s.release();
    m_poll = poller.release();
    m_path = path;
    m_handler = std::move(handler);
    OpenEndpoints().push_back(this);
    return true;
}

void Endpoint::Close() {
    if (m_listen < 0)
        return;
    auto& list = OpenEndpoints();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    unlink(m_path.c_str());
    m_connections.clear();
    ::close(m_poll);
    ::close(m_listen);
    m_poll = m_listen = -1;
    m_path.clear();
}

bool Endpoint::ProcessPending() {
    bool worked = false;
    epoll_event events[16];
    for (int round = 0; round < kMaxRounds && m_poll >= 0; ++round) {
        const int n = epoll_wait(m_poll, events, 16, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // A handler may send, and that serves this endpoint again; every step below copes with connections
        // that were finished meanwhile.
        for (int i = 0; i < n && m_poll >= 0; ++i) {
            if (events[i].data.fd == m_listen)
                worked |= Accept();
            else
                worked |= Serve(events[i].data.fd);
        }
    }
    return worked;
}

bool Endpoint::Accept() {
    bool accepted = false;
    for (;;) {
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return accepted;
        }
        accepted = true;
        DWORD pid = 0;
        if (!PeerIsOurs(fd, &pid)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>(fd, pid);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (epoll_ctl(m_poll, EPOLL_CTL_ADD, fd, &ev) == 0)
            m_connections[fd] = std::move(connection);
    }
}

void Endpoint::Drop(int fd) {
    epoll_ctl(m_poll, EPOLL_CTL_DEL, fd, nullptr);
    m_connections.erase(fd);
}

bool Endpoint::Serve(int fd) {
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return false;
    const size_t before = it->second->bytes.size();
    const auto state = it->second->Read();
    if (state == Connection::State::More)
        return it->second->bytes.size() != before;
    // Taken out before the handler runs, so a nested ProcessPending never sees it.
    std::unique_ptr<Connection> request = std::move(it->second);
    Drop(fd);
    if (state == Connection::State::Bad)
        return true;

    uint64_t code = 0;
    std::memcpy(&code, request->bytes.data() + kLengthSize, kCodeSize);
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(code);
    data.cbData = static_cast<DWORD>(request->bytes.size() - kHeadSize);
    data.lpData = data.cbData ? request->bytes.data() + kHeadSize : nullptr;
    const int64_t answer = m_handler ? m_handler(request->pid, data) : 0;

    uint8_t frame[kLengthSize + sizeof answer];
    const uint32_t length = sizeof answer;
    std::memcpy(frame, &length, kLengthSize);
    std::memcpy(frame + kLengthSize, &answer, sizeof answer);
    // The sender waits with an empty queue, so the few bytes go at once; a sender that gave up misses them.
    send(request->fd.get(), frame, sizeof frame, MSG_NOSIGNAL | MSG_DONTWAIT);
    return true;
}

std::optional<Peer> Find(const CString& className, const Endpoint* except) {
    const std::string folder = ClassFolder(className, false);
    if (folder.empty())
        return std::nullopt;
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (IsSocketName(entry->d_name))
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());

    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        if (except && except->SocketPath() == path)
            continue;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        int error = 0;
        const UniqueFd probe = Connect(path, true, {}, &error);
        DWORD pid = 0;
        if (probe) {
            if (PeerIsOurs(probe.get(), &pid))
                return Peer{path, pid};
        } else if (error == ECONNREFUSED) {
            unlink(path.c_str()); // nobody listens: its window is gone
        } else if (error == EAGAIN) {
            return Peer{path, PidOfSocketName(name)}; // alive, its queue is full for now
        }
    }
    return std::nullopt;
}

LRESULT Send(const Peer& peer, const COPYDATASTRUCT& data, std::chrono::milliseconds timeout) {
    if (data.cbData > kMaxData || (data.cbData && !data.lpData))
        return 0;
    int error = 0;
    const UniqueFd s = Connect(peer.socketPath, false, timeout, &error);
    if (!s || !PeerIsOurs(s.get(), nullptr))
        return 0;

    Exchange exchange(s.get(), data);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<pollfd> fds;
    std::vector<Endpoint*> served;
    while (!exchange.Answered()) {
        served = OpenEndpoints();
        fds.assign(1, pollfd{s.get(), static_cast<short>(exchange.Writing() ? POLLOUT : POLLIN), 0});
        for (const Endpoint* e : served)
            fds.push_back(pollfd{e->Fd(), POLLIN, 0});

        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        const int n = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR)
            return 0;
        if (n <= 0)
            continue;

        bool progress = false;
        if (fds[0].revents) {
            if (!exchange.Step())
                return 0;
            progress = true;
        }
        // Requests to our own windows are served while we wait, as SendMessage does.
        for (size_t i = 0; i < served.size(); ++i) {
            if (fds[i + 1].revents && IsOpenEndpoint(served[i]))
                progress |= served[i]->ProcessPending();
        }
        if (progress)
            deadline = std::chrono::steady_clock::now() + timeout;
    }
    return exchange.Answer();
}

} // namespace platform::Link
