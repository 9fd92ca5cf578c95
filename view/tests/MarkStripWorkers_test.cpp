// The threads that lay dense marks strip by strip: every task of a run runs once and has run when Run returns,
// however many threads there are, also while more are made between runs.

#include "view/PatternImageOverlayWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace mark_strip_workers_test {

TEST(MarkStripWorkers, EveryTaskRunsOnceBeforeRunReturns) {
    CMarkStripWorkers& workers = CMarkStripWorkers::Get();
    // Threads made for a run take part in it: three tasks that each wait for the others all meet.
    {
        std::mutex mutex;
        std::condition_variable met;
        int started = 0;
        std::atomic<int> alone{0};
        workers.Run(3, 3, [&](int) {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            met.notify_all();
            if (!met.wait_for(lock, std::chrono::seconds(10), [&] { return started == 3; }))
                ++alone;
        });
        EXPECT_EQ(alone.load(), 0);
    }
    for (int threads : {1, 3, 2, 6})
        for (int count : {1, 2, 7, 40}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::atomic<int> unfinished{count};
            std::vector<std::thread::id> ids(static_cast<size_t>(count));
            workers.Run(count, threads, [&](int i) {
                ++runs[static_cast<size_t>(i)];
                ids[static_cast<size_t>(i)] = std::this_thread::get_id();
                --unfinished;
            });
            EXPECT_EQ(unfinished.load(), 0) << threads << " threads, " << count << " tasks";
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " threads, task " << i;
            if (threads == 1) {
                for (const std::thread::id& id : ids)
                    EXPECT_EQ(id, std::this_thread::get_id());
            }
        }
    EXPECT_GE(CMarkStripWorkers::GetMachineThreads(), 1);
    EXPECT_LE(CMarkStripWorkers::GetMachineThreads(), 8);
}

} // namespace mark_strip_workers_test
