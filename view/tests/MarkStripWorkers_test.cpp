// The threads that lay dense marks strip by strip: every task of a run runs once and has run when Run returns,
// however many threads there are, also while more are made between runs, runs follow one another at once or
// after the threads went to sleep or were kept awake; a seat runs one task at a time and no more seats than threads
// are used. Beside the calling thread's own work (RunBeside), that work runs once on the calling thread before
// any task there, and what it throws comes out once every task has returned.

#include "view/PatternImageOverlayWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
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
        workers.Run(3, 3, [&](int, int) {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            met.notify_all();
            if (!met.wait_for(lock, std::chrono::seconds(10), [&] { return started == 3; }))
                ++alone;
        });
        EXPECT_EQ(alone.load(), 0);
    }
    // Runs one after another at once, after a pause long enough for the threads to sleep, and after they were
    // kept awake (-1).
    for (const int pauseMs : {0, 0, 30, 0, 30, -1})
        for (int threads : {1, 3, 2, 6, 8})
            for (int count : {1, 2, 7, 40})
                for (const bool beside : {false, true}) {
                    if (pauseMs > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                    if (pauseMs < 0)
                        workers.Prepare(threads, std::chrono::milliseconds(5));
                    const std::string what = std::to_string(threads) + " threads, " + std::to_string(count) +
                                             " tasks after " + std::to_string(pauseMs) + " ms" +
                                             (beside ? ", beside the caller's own work" : "");
                    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
                    std::atomic<int> unfinished{count};
                    std::vector<std::thread::id> ids(static_cast<size_t>(count));
                    std::vector<std::atomic<int>> onSeat(8);
                    std::atomic<int> sharedSeat{0}, badSeat{0}, ownRuns{0}, beforeOwn{0};
                    std::thread::id ownId;
                    const std::function<void(int, int)> task = [&](int i, int seat) {
                        if (seat == 0 && beside && ownRuns.load() == 0)
                            ++beforeOwn;
                        if (seat < 0 || seat >= std::min(threads, count + (beside ? 1 : 0))) {
                            ++badSeat;
                        } else if (++onSeat[static_cast<size_t>(seat)] > 1) {
                            ++sharedSeat;
                        }
                        ++runs[static_cast<size_t>(i)];
                        ids[static_cast<size_t>(i)] = std::this_thread::get_id();
                        // Long enough for the others to take tasks meanwhile.
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                        if (seat >= 0 && seat < 8)
                            --onSeat[static_cast<size_t>(seat)];
                        --unfinished;
                    };
                    if (beside) {
                        workers.RunBeside(
                            [&] {
                                ++ownRuns;
                                ownId = std::this_thread::get_id();
                                std::this_thread::sleep_for(std::chrono::microseconds(300));
                            },
                            count, threads, task);
                        EXPECT_EQ(ownRuns.load(), 1) << what;
                        EXPECT_EQ(ownId, std::this_thread::get_id()) << what;
                        EXPECT_EQ(beforeOwn.load(), 0) << what;
                    } else {
                        workers.Run(count, threads, task);
                    }
                    EXPECT_EQ(unfinished.load(), 0) << what;
                    EXPECT_EQ(badSeat.load(), 0) << what;
                    EXPECT_EQ(sharedSeat.load(), 0) << what;
                    for (int i = 0; i < count; ++i)
                        EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << what << ", task " << i;
                    if (threads == 1) {
                        for (const std::thread::id& id : ids)
                            EXPECT_EQ(id, std::this_thread::get_id());
                    }
                }
    // The caller's own work throws: every task has run when it comes out.
    for (int threads : {1, 3}) {
        std::atomic<int> runs{0};
        const auto throwing = [&] {
            workers.RunBeside([] { throw std::runtime_error("own work"); }, 12, threads,
                              [&](int, int) {
                                  std::this_thread::sleep_for(std::chrono::microseconds(200));
                                  ++runs;
                              });
        };
        EXPECT_THROW(throwing(), std::runtime_error) << threads << " threads";
        EXPECT_EQ(runs.load(), 12) << threads << " threads";
    }
    EXPECT_GE(CMarkStripWorkers::GetMachineThreads(), 1);
    EXPECT_LE(CMarkStripWorkers::GetMachineThreads(), 8);
}

// A run asked for from within a run (a task's, or the own work beside the tasks, as the picture whose shrink is
// shared drawn beside the marks) and a wish to keep the threads awake from there return at once on the calling
// thread, every task of both runs run once.
TEST(MarkStripWorkers, ARunWithinARunIsDoneByItsCallingThread) {
    CMarkStripWorkers& workers = CMarkStripWorkers::Get();
    std::atomic<int> inner{0}, outer{0};
    std::atomic<bool> elsewhere{false};
    const auto innerRun = [&] {
        const std::thread::id caller = std::this_thread::get_id();
        workers.Run(8, 4, [&](int, int seat) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller || seat != 0;
            ++inner;
        });
        workers.Prepare(4, std::chrono::milliseconds(5));
    };
    workers.RunBeside(innerRun, 6, 4, [&](int, int) {
        ++outer;
        innerRun();
    });
    EXPECT_EQ(outer.load(), 6);
    EXPECT_EQ(inner.load(), 7 * 8);
    EXPECT_FALSE(elsewhere.load());
    // The threads are free for the next run.
    std::atomic<int> after{0};
    workers.Run(16, 4, [&](int, int) { ++after; });
    EXPECT_EQ(after.load(), 16);
}

} // namespace mark_strip_workers_test
