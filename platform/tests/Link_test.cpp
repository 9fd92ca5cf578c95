/*
 * Opens window endpoints in throwaway runtime folders and checks how they are found, how requests
 * and answers pass between them, and who is refused. An endpoint is a Unix socket in
 * Link::Folder(), which depends on XDG_RUNTIME_DIR, the display and the session; Link::Find picks
 * a peer there by class, and Link::Send hands it a block and returns its handler's answer. Forked
 * children play the other programs, and raw connections write hand-built frames. An endpoint
 * answers while its process runs ProcessPending or waits in Send, so the tests open first, then
 * find, then send.
 */
#include "platform/Link.h"
#include "platform/SocketAddress.h"

#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Classes of test windows; the programs' own class names are program names of the suite.
const CString kMainClass = "Link test main window Application Class";
const CString kEditorClass = "Link test editor window Application Class";

// The block points into `bytes` without copying, so the string must outlive it. A temporary passed
// inside the Send call is fine, since it lives until the full expression ends. Empty data becomes
// a null pointer with length 0, which the handlers can tell apart from "a".
COPYDATASTRUCT Block(ULONG_PTR code, const std::string& bytes = {}) {
    return COPYDATASTRUCT{code, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : (void*)bytes.data()};
}

// Serves an endpoint for ever, as a program's event loop would.
[[noreturn]] void ServeForever(Link::Endpoint& endpoint) {
    for (;;) {
        // A timeout of -1 blocks until a connection arrives, so an idle child uses no processor
        // time until it is killed.
        pollfd p{endpoint.Fd(), POLLIN, 0};
        poll(&p, 1, -1);
        endpoint.ProcessPending();
    }
}

// Another process running `body`; the constructor returns once the body calls ready() (or ends).
class Child {
public:
    // Parent and child share a pipe: ready() writes one byte, and the parent's read returns on
    // that byte or on end of file. If the pipe or the fork fails, m_pid stays or becomes -1 and
    // the destructor has nothing to end.
    explicit Child(const std::function<void(const std::function<void()>& ready)>& body) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            body([&] {
                const char c = 1;
                (void)!write(pipeFds[1], &c, 1);
            });
            // Leaves without returning from the constructor; otherwise the forked copy would carry
            // on with the parent's test and run its destructors and exit handlers a second time.
            _exit(0);
        }
        // The parent must drop its own write end before reading, or a body that ends without
        // calling ready() would leave the read waiting for ever.
        close(pipeFds[1]);
        char c;
        (void)!read(pipeFds[0], &c, 1);
        close(pipeFds[0]);
    }
    ~Child() {
        // The test for a positive pid matters: kill with -1 would signal every process this user
        // may signal. SIGKILL is needed because bodies that serve or pause do not return, and
        // waitpid then reaps the child.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // Waits until the body has returned.
    void Join() {
        waitpid(m_pid, nullptr, 0);
        // The pid may be reused once the child is reaped, so it is forgotten here and the
        // destructor signals nobody.
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// Each test gets its own runtime folder, so tests running side by side never find each other's windows.
class LinkTest : public ::testing::Test {
protected:
    // The order of these three members counts: the path is read from the folder, and the variable
    // is set from the path. Destruction runs backwards, so the environment is put back before the
    // folder goes.
    platform::testing::TempFolder m_folder;
    const std::string m_runtime = m_folder.Path();
    platform::testing::ScopedEnv m_env{"XDG_RUNTIME_DIR", m_runtime.c_str()};

    // Counts the sockets of all windows in the folder that holds `socketPath`, whatever their
    // class. The path itself need not exist any more, only its folder.
    static size_t SocketsOf(const std::string& socketPath) {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(fs::path(socketPath).parent_path()))
            n += e.is_socket();
        return n;
    }
};

// Asking for the folder also creates it, on two levels: `stitchora` under the runtime folder, and
// one folder below for the desktop. Both must have mode 0700 exactly and belong to the effective
// user.
TEST_F(LinkTest, FolderIsPrivate) {
    const std::string folder = Link::Folder();
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(m_runtime + "/stitchora"));
    for (const std::string& path : {folder, m_runtime + "/stitchora"}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
        EXPECT_EQ(st.st_uid, geteuid()) << path;
    }
}

TEST_F(LinkTest, PeersAreFoundOnTheirOwnDisplayAndSessionOnly) {
    platform::testing::ScopedEnv display{"DISPLAY", ":5"};
    platform::testing::ScopedEnv session{"XDG_SESSION_ID", "3"};
    Link::Endpoint endpoint;
    ASSERT_TRUE(endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT&) -> LRESULT { return 1; }));
    const std::string here = Link::Folder();
    EXPECT_TRUE(Link::Find(kMainClass));
    // The first row changes just the display, the second just the session, and the third has no
    // display at all, so each part is shown to separate windows by itself.
    const struct {
        const char* display;
        const char* session;
    } elsewhere[] = {{":6", "3"}, {":5", "4"}, {nullptr, "3"}};
    for (const auto& other : elsewhere) {
        platform::testing::ScopedEnv otherDisplay{"DISPLAY", other.display};
        platform::testing::ScopedEnv otherSession{"XDG_SESSION_ID", other.session};
        EXPECT_NE(Link::Folder(), here);
        EXPECT_FALSE(Link::Find(kMainClass)) << (other.display ? other.display : "(no display)") << " " << other.session;
    }
    // With the variables back, the endpoint that stayed open all along is found again: looking
    // from elsewhere did not disturb it.
    EXPECT_EQ(Link::Folder(), here);
    EXPECT_TRUE(Link::Find(kMainClass));
}

TEST_F(LinkTest, FolderThatIsNotPrivateIsRefused) {
    const std::string user = m_runtime + "/stitchora";
    const std::string desktop = Link::Folder();
    ASSERT_EQ(fs::path(desktop).parent_path(), fs::path(user));
    // The user's folder and the desktop's folder in it, each spoiled in turn.
    for (const std::string& folder : {user, desktop}) {
        // Starts from nothing and lets Link::Folder() build both levels afresh. When the desktop's
        // folder is the one spoiled, the user's folder above it is therefore still good, and the
        // refusal can come from the inner level alone.
        fs::remove_all(user);
        ASSERT_EQ(Link::Folder(), desktop);
        // Two folders open to others, a link to a real folder, and a plain file in the folder's
        // place. A umask of 022 turns 0770 into 0750, which still lets the group in.
        const std::function<void()> spoilers[] = {
            [&] { mkdir(folder.c_str(), 0755); },
            [&] { mkdir(folder.c_str(), 0770); },
            [&] { symlink(m_runtime.c_str(), folder.c_str()); },
            [&] { close(open(folder.c_str(), O_CREAT | O_WRONLY, 0600)); },
        };
        for (const auto& spoil : spoilers) {
            fs::remove_all(folder);
            spoil();
            // A spoiled folder is reported as an empty path, not repaired, and neither opening nor
            // finding a window works without it.
            EXPECT_EQ(Link::Folder(), "") << folder;
            Link::Endpoint endpoint;
            EXPECT_FALSE(endpoint.Open(kMainClass, nullptr));
            EXPECT_FALSE(Link::Find(kMainClass));
        }
        // Giving a folder away takes root. The mode is a correct 0700 here, so the owner is the
        // one thing left to refuse.
        if (geteuid() == 0) { // another user's folder
            fs::remove_all(folder);
            mkdir(folder.c_str(), 0700);
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
            EXPECT_EQ(Link::Folder(), "") << folder;
        }
    }
}

TEST_F(LinkTest, FindAndSendBetweenProcesses) {
    Child peer([](const auto& ready) {
        Link::Endpoint endpoint;
        // The request code selects what the child reports about the block it received. The report
        // travels back as the answer, so the checks themselves run in the parent, where the test
        // framework sees them.
        endpoint.Open(kMainClass, [](DWORD sender, const COPYDATASTRUCT& data) -> LRESULT {
            const auto* bytes = static_cast<const unsigned char*>(data.lpData);
            switch (data.dwData) {
            case 1:
                return sender;
            case 2:
                return data.cbData;
            case 3:
                return data.lpData == nullptr;
            case 4:
                // The shift binds tighter than the or: the first byte lands in the low eight bits
                // and the last byte in the next eight.
                return bytes[0] | bytes[data.cbData - 1] << 8;
            default:
                return -1;
            }
        });
        ready();
        ServeForever(endpoint);
    });
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, static_cast<DWORD>(peer.pid()));
    EXPECT_FALSE(Link::Find(kEditorClass));

    // Code 4 sends 3 MiB between the bytes 1 and 2, 3145730 bytes in all; the answer 1 | 2 << 8 =
    // 0x0201 shows that both ends arrived in place. The last row falls to the default branch and
    // shows that a negative answer survives the trip.
    const struct {
        ULONG_PTR code;
        std::string data;
        LRESULT answer;
    } cases[] = {
        {1, "", getpid()},
        {2, "abc", 3},
        {3, "", 1},
        {3, "a", 0},
        {4, "\x01" + std::string(3 << 20, 'x') + "\x02", 0x0201},
        {0xFFFFFFFFull, "", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Link::Send(*found, Block(c.code, c.data)), c.answer) << c.code;
}

TEST_F(LinkTest, RequestArrivingWhileSendWaitsIsServed) {
    // The main program answers the editor's start notice (100) by handing it a palette (101) first.
    Child mainProgram([](const auto& ready) {
        Link::Endpoint endpoint;
        endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT& data) -> LRESULT {
            if (data.dwData != 100)
                return 0;
            const auto editor = Link::Find(kEditorClass);
            const std::string palette = "palette image";
            // The nested Send runs inside the handler, before the start notice is answered. The
            // editor's 7 makes 1 + 10 * 7 = 71; a missing editor, or a nested request that got 0,
            // would make 1.
            return editor ? 1 + 10 * Link::Send(*editor, Block(101, palette)) : 1;
        });
        ready();
        ServeForever(endpoint);
    });

    // Declared before the endpoint whose handler fills it, so it is still there for as long as
    // that handler can be called.
    std::vector<std::string> received;
    Link::Endpoint editor;
    ASSERT_TRUE(editor.Open(kEditorClass, [&](DWORD sender, const COPYDATASTRUCT& data) -> LRESULT {
        received.emplace_back(static_cast<const char*>(data.lpData), data.cbData);
        return data.dwData == 101 && sender == static_cast<DWORD>(mainProgram.pid()) ? 7 : 0;
    }));
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    // Nothing in this process polls the editor's endpoint, so Send has to serve request 101 while
    // it waits for the answer to 100. Without that, both programs would wait for each other until
    // a timeout.
    EXPECT_EQ(Link::Send(*found, Block(100)), 71);
    EXPECT_EQ(received, std::vector<std::string>{"palette image"});
}

TEST_F(LinkTest, SilentPeerAnswersZero) {
    Child silent([](const auto& ready) {
        Link::Endpoint endpoint;
        endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT&) -> LRESULT { return 1; });
        ready();
        pause(); // never serves
    });
    // The child's socket is listening, so it is found and the kernel takes the connection although
    // the child never accepts it. Only the time limit can end the sends below.
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    // Zero stands for no answer, but a handler may return zero too, so a caller can't tell the two
    // apart.
    EXPECT_EQ(Link::Send(*found, Block(100), 200ms), 0);
    // A mebibyte is more than a socket buffer usually holds, so here the writing itself can stall;
    // the limit has to cover that as well as the wait for an answer.
    EXPECT_EQ(Link::Send(*found, Block(7, std::string(1 << 20, 'c')), 200ms), 0);
}

TEST_F(LinkTest, PeerThatKeepsSendingBackIsNotSilent) {
    Child mainProgram([](const auto& ready) {
        Link::Endpoint endpoint;
        endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT&) -> LRESULT {
            const auto editor = Link::Find(kEditorClass);
            // Eight pauses of 60 ms come to at least 480 ms, well over the sender's limit of 250
            // ms, while a single pause stays far below it. The limit therefore has to start again
            // with each request that comes back.
            for (int i = 0; editor && i < 8; ++i) {
                usleep(60000);
                Link::Send(*editor, Block(105));
            }
            return 1;
        });
        ready();
        ServeForever(endpoint);
    });
    int colours = 0;
    Link::Endpoint editor;
    ASSERT_TRUE(editor.Open(kEditorClass, [&](DWORD, const COPYDATASTRUCT&) -> LRESULT { return ++colours; }));
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    // Nearly half a second in all, but never silent for a quarter.
    EXPECT_EQ(Link::Send(*found, Block(100), 250ms), 1);
    EXPECT_EQ(colours, 8);
}

TEST_F(LinkTest, FindTakesTheOldestOtherWindowAndRemovesStaleSockets) {
    Link::Endpoint own;
    ASSERT_TRUE(own.Open(kEditorClass, nullptr));
    // The second argument leaves out the caller's own window; without it, as on the next line, a
    // program finds itself.
    EXPECT_FALSE(Link::Find(kEditorClass, &own));
    EXPECT_EQ(Link::Find(kEditorClass)->socketPath, own.SocketPath());

    // _exit skips the endpoint's destructor, so its socket file stays behind with nobody
    // listening. The body never calls ready(); the constructor returns because the pipe closes.
    Child crashed([](const auto&) {
        Link::Endpoint endpoint; // ends without closing, as a crashed program does
        endpoint.Open(kEditorClass, nullptr);
        _exit(0);
    });
    crashed.Join();
    Child others([](const auto& ready) {
        Link::Endpoint older, newer;
        older.Open(kEditorClass, nullptr);
        newer.Open(kEditorClass, nullptr);
        ready();
        pause();
    });
    // Our own socket, the crashed one, and the older and newer ones of the other process.
    ASSERT_EQ(SocketsOf(own.SocketPath()), 4u);

    const auto found = Link::Find(kEditorClass, &own);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, static_cast<DWORD>(others.pid()));
    EXPECT_EQ(SocketsOf(own.SocketPath()), 3u); // the crashed window's socket is gone
    // Socket names sort by age, so the window found must have the smallest name once ours is set
    // aside. The loop meets the found socket too, hence less or equal.
    const std::string name = fs::path(found->socketPath).filename();
    for (const auto& e : fs::directory_iterator(fs::path(own.SocketPath()).parent_path())) {
        const std::string other = e.path().filename();
        if (e.path() != own.SocketPath()) {
            EXPECT_LE(name, other);
        }
    }

    own.Close();
    EXPECT_FALSE(fs::exists(own.SocketPath()));
    // Closing removed our socket file and no other; the older and newer windows of the other
    // process remain.
    EXPECT_EQ(SocketsOf(found->socketPath), 2u);
}

// Writes raw bytes to an endpoint of this process and tells whether an answer came back.
class RawClient {
public:
    // Connecting succeeds before the endpoint accepts, because the kernel queues the connection.
    // This lets one thread play both sides: connect, write, then ProcessPending.
    explicit RawClient(const std::string& path) {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const platform::SocketAddress addr(path);
        m_connected = addr.ok() && connect(m_fd, addr.get(), addr.size()) == 0;
    }
    ~RawClient() { close(m_fd); }
    // The destructor closes the descriptor, so a copy would close it twice.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    bool connected() const { return m_connected; }
    void Write(const std::string& bytes) {
        // MSG_NOSIGNAL turns a connection the endpoint has already closed into a failed check; a
        // SIGPIPE would end the whole test program.
        ASSERT_EQ(send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Shuts the sending direction only: the endpoint sees the end of the input, and a reply can
    // still be read.
    void EndWriting() { shutdown(m_fd, SHUT_WR); }
    // The bytes the endpoint sent back; closed tells whether it then closed the connection.
    std::string Reply(bool* closed) {
        std::string all;
        char buf[64];
        pollfd p{m_fd, POLLIN, 0};
        *closed = false;
        // Waits up to two seconds for each piece. Running out of time leaves `closed` false, while
        // end of file or a receive error, such as a reset, sets it.
        while (!*closed && poll(&p, 1, 2000) > 0) {
            const ssize_t n = recv(m_fd, buf, sizeof buf, 0);
            if (n > 0)
                all.append(buf, n);
            else
                *closed = true;
        }
        return all;
    }

private:
    int m_fd;
    bool m_connected = false;
};

// Lays out four bytes of length, eight of code, then the data, in the machine's byte order. The
// length counts code and data, so 8 + 3 is right for "abc"; it is passed separately so that a test
// can make it wrong.
std::string Frame(uint32_t length, uint64_t code, const std::string& data) {
    std::string frame(12, '\0');
    std::memcpy(frame.data(), &length, 4);
    std::memcpy(frame.data() + 4, &code, 8);
    return frame + data;
}

TEST_F(LinkTest, MalformedFramesAreRefused) {
    int calls = 0;
    Link::Endpoint endpoint;
    ASSERT_TRUE(endpoint.Open(kMainClass, [&](DWORD, const COPYDATASTRUCT& data) -> LRESULT {
        ++calls;
        return data.cbData;
    }));
    // One byte more than the longest valid frame, whose length is the 8 bytes of code plus
    // kMaxData.
    const uint32_t over = static_cast<uint32_t>(8 + Link::kMaxData + 1);
    // Frames refused on their length are closed at once; the others once the sender stops writing.
    const struct {
        const char* what;
        std::string bytes;
        bool endWriting;
        bool answered;
    } cases[] = {
        {"well formed", Frame(8 + 3, 5, "abc"), false, true},
        {"length only", std::string("\x0b\0\0", 3), true, false},
        {"shorter than a code", Frame(7, 5, "").substr(0, 11), false, false},
        {"zero length", std::string(4, '\0'), false, false},
        {"over the largest block", Frame(over, 5, ""), false, false},
        {"largest length possible", Frame(0xFFFFFFFF, 5, ""), false, false},
        {"ends before its data", Frame(8 + 10, 5, "abc"), true, false},
    };
    for (const auto& c : cases) {
        calls = 0;
        RawClient client(endpoint.SocketPath());
        ASSERT_TRUE(client.connected());
        client.Write(c.bytes);
        if (c.endWriting)
            client.EndWriting();
        // The client's bytes are already queued, so this one call has to accept the connection,
        // read the frame and settle it.
        endpoint.ProcessPending();
        bool closed = false;
        const std::string reply = client.Reply(&closed);
        EXPECT_TRUE(closed) << c.what;
        EXPECT_EQ(calls, c.answered ? 1 : 0) << c.what;
        // An answered frame brings back 12 bytes and a refused one none; the connection is closed
        // in both cases.
        EXPECT_EQ(reply.size(), c.answered ? 12u : 0u) << c.what;
    }
}

TEST_F(LinkTest, LargestBlockPassesAndLargerIsNotSent) {
    int calls = 0;
    Link::Endpoint endpoint;
    ASSERT_TRUE(endpoint.Open(kMainClass, [&](DWORD sender, const COPYDATASTRUCT& data) -> LRESULT {
        ++calls;
        return sender == static_cast<DWORD>(getpid()) ? data.cbData : -1;
    }));
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    // Begins one byte over the limit. Send gives 0 for it and the handler is not called; after
    // pop_back the block is exactly kMaxData long and passes.
    std::string block(Link::kMaxData + 1, 'z');
    EXPECT_EQ(Link::Send(*found, Block(8, block)), 0);
    EXPECT_EQ(calls, 0);
    block.pop_back();
    // Our own window: Send serves it while it waits.
    EXPECT_EQ(Link::Send(*found, Block(8, block)), static_cast<LRESULT>(Link::kMaxData));
    EXPECT_EQ(calls, 1);
}

TEST_F(LinkTest, PeerThatIsGoneAnswersZero) {
    Link::Peer peer;
    {
        Link::Endpoint endpoint;
        ASSERT_TRUE(endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT&) -> LRESULT { return 1; }));
        // The peer is a plain description that outlives the endpoint, so the second Send goes to a
        // window that has closed in the meantime. The last check uses a path where no socket ever
        // was.
        peer = *Link::Find(kMainClass);
        EXPECT_EQ(Link::Send(peer, Block(1)), 1);
    }
    EXPECT_EQ(Link::Send(peer, Block(1)), 0);
    EXPECT_EQ(Link::Send(Link::Peer{m_runtime + "/nothing", 0}, Block(1)), 0);
}

TEST_F(LinkTest, WorksUnderALongRuntimePath) {
    std::string deep = m_runtime + "/" + std::string(100, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    // Replaces the value the fixture set; the fixture's m_env still restores the variable when the
    // test ends.
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    Link::Endpoint endpoint;
    ASSERT_TRUE(endpoint.Open(kMainClass, [](DWORD, const COPYDATASTRUCT& data) -> LRESULT { return data.cbData; }));
    // Confirms the premise: the path doesn't fit the fixed array of a socket address, so copying
    // it there would not do.
    EXPECT_GT(endpoint.SocketPath().size(), sizeof(sockaddr_un::sun_path));
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    EXPECT_EQ(Link::Send(*found, Block(1, "four")), 4);
}

// Another user's socket in our folder, and another user's connection to our window, are both refused.
// Needs root, to act as another user for a moment.
TEST_F(LinkTest, AnotherUsersPeerIsRefusedBothWays) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kOther = 65534;
    int calls = 0;
    Link::Endpoint endpoint;
    ASSERT_TRUE(endpoint.Open(kMainClass, [&](DWORD, const COPYDATASTRUCT&) -> LRESULT { return ++calls; }));

    // A connection made while our effective user is another one carries that user.
    std::string reply;
    {
        ASSERT_EQ(seteuid(kOther), 0);
        // On Linux seteuid moves the file system user along, and the other user can't enter a
        // folder of mode 0700. Setting that one back to root lets the connect reach the socket
        // while the connection still carries the other user.
        setfsuid(0); // still reach our folder
        RawClient client(endpoint.SocketPath());
        // Root returns before the checks that could leave the test early, so a failure doesn't
        // leave the process running as the other user. The connection keeps the user it was made
        // with.
        ASSERT_EQ(seteuid(0), 0);
        ASSERT_TRUE(client.connected());
        // A complete frame with a code and no data, so the sender's user is the only ground for
        // refusing it.
        client.Write(Frame(8, 5, ""));
        client.EndWriting();
        endpoint.ProcessPending();
        bool closed = false;
        reply = client.Reply(&closed);
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(reply, "");

    // A socket that starts listening as another user, made to look like a window that is older than ours.
    const std::string folder = fs::path(endpoint.SocketPath()).parent_path();
    const std::string path = folder + "/0000000000000001-1-1";
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    const platform::SocketAddress addr(path);
    ASSERT_TRUE(addr.ok());
    // Bound as root, so the socket file belongs to us and its owner gives nothing away; the other
    // user shows only in the credentials the kernel records at listen.
    ASSERT_EQ(bind(s, addr.get(), addr.size()), 0);
    ASSERT_EQ(seteuid(kOther), 0);
    // The result is kept and checked after root is back, for the same reason as above.
    const int listened = listen(s, 4);
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(listened, 0);
    const auto found = Link::Find(kMainClass);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->socketPath, endpoint.SocketPath());
    // Goes straight to the path, past the choice Find makes, to show that Send gets no answer from
    // that socket either.
    EXPECT_EQ(Link::Send(Link::Peer{path, 1}, Block(5), 200ms), 0);
    EXPECT_TRUE(fs::exists(path)); // alive, only not ours: left alone
    close(s);
}

} // namespace
