#pragma once
// Work that another thread hands to the main thread: the program's start-up provides the queue (the window
// system's event loop), so code below the windows can report what a background wait found out.

#include "platform/Hook.h"

#include <functional>
#include <mutex>

namespace platform {

using MainQueue = std::function<void(std::function<void()>)>;
ScopedHook<MainQueue, std::mutex> InstallMainQueue(MainQueue queue);

// Runs `work` on the main thread soon; false, and nothing runs, without a queue.
bool PostToMain(std::function<void()> work);

} // namespace platform
