/*
 * Keeps one process-wide queue in a hook typed with a mutex; posting fetches it into a local and
 * calls that, so the queue decides when work runs.
 */
#include "platform/MainQueue.h"

namespace platform {
namespace {

Hook<MainQueue, std::mutex>& QueueHook() {
    static Hook<MainQueue, std::mutex> queue;
    return queue;
}

} // namespace

ScopedHook<MainQueue, std::mutex> InstallMainQueue(MainQueue queue) {
    return ScopedHook<MainQueue, std::mutex>(QueueHook(), std::move(queue));
}

bool PostToMain(std::function<void()> work) {
    const MainQueue queue = QueueHook().Get();
    if (!queue)
        return false;
    queue(std::move(work));
    return true;
}

} // namespace platform
