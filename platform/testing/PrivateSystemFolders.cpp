/*
 * Gives the calling thread its own view of the shared data and configuration folders by stacking
 * overlays on them in a new mount namespace. The constructor runs Mount, which stops at the first
 * failing step and leaves the reason through Fail; the destructor undoes whatever steps were
 * completed.
 */
#include "platform/testing/PrivateSystemFolders.h"

#include "platform/Desktop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::testing {

ScopedPrivateSystemFolders::ScopedPrivateSystemFolders() {
    Mount();
}

bool ScopedPrivateSystemFolders::Mount() {
    // Mounts below stay in this namespace: none propagates back to the machine's.
    if (unshare(CLONE_NEWNS) != 0)
        return Fail("unshare(CLONE_NEWNS)");
    // The new namespace starts with the propagation settings of the old one, so shared mounts must
    // be made private before anything is mounted.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Fail("making private", "/");
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stitchora-system-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return Fail("mkdtemp", pattern);
    m_scratch = pattern;
    if (mount("stitchora-system", m_scratch.c_str(), "tmpfs", 0, "mode=0755") != 0)
        return Fail("mounting a tmpfs on", m_scratch);
    m_mounted.push_back(m_scratch);
    int n = 0;
    for (const std::string& folder : {platform::Desktop::DataRoot(true), platform::Desktop::ConfigRoot(true)}) {
        // An overlay needs its upper and work folders on one file system, so both lie on the
        // tmpfs, numbered per folder: "0-upper", "0-work", then "1-upper", "1-work".
        const std::string upper = m_scratch + "/" + std::to_string(n) + "-upper";
        const std::string work = m_scratch + "/" + std::to_string(n++) + "-work";
        if (mkdir(upper.c_str(), 0755) != 0 || mkdir(work.c_str(), 0755) != 0)
            return Fail("mkdir in", m_scratch);
        const std::string options = "lowerdir=" + folder + ",upperdir=" + upper + ",workdir=" + work;
        if (mount("overlay", folder.c_str(), "overlay", 0, options.c_str()) != 0)
            return Fail("mounting an overlay on", folder);
        m_mounted.push_back(folder);
    }
    return true;
}

ScopedPrivateSystemFolders::~ScopedPrivateSystemFolders() {
    // Goes backwards so the overlays leave before the tmpfs holding their writes; only then can
    // rmdir remove the bare mount point.
    for (auto it = m_mounted.rbegin(); it != m_mounted.rend(); ++it)
        umount2(it->c_str(), MNT_DETACH);
    if (!m_scratch.empty())
        rmdir(m_scratch.c_str());
}

bool ScopedPrivateSystemFolders::Fail(const char* what, const std::string& path) {
    // errno is copied first, as building the message may change it.
    const int error = errno;
    m_why = std::string("cannot make the folders of all users private to this test (") + what +
            (path.empty() ? "" : " " + path) + ": " + std::strerror(error) +
            "); it needs root in a system with mount namespaces and overlayfs";
    return false;
}

} // namespace platform::testing
