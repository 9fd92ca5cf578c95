#pragma once
// A few threads that share one paint's work on the marks strip by strip: reading every bead again after a change
// nobody told of, and laying dense marks where strips are asked for. They are made the first time they are needed
// (or ahead, with the bands of a design of many marks) and kept for the program's life; every run is joined
// before it returns, so the design is read only while the paint that owns it waits.
// A run's tasks are taken one at a time by whichever thread is free, the calling one first, so a thread slow to
// wake (an idle core can take a millisecond) finds the tasks done rather than holding the paint up. After a run
// the threads stay awake a moment for the next run of the same paint, and the caller waits for the last task awake.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CMarkStripWorkers {
public:
    static CMarkStripWorkers& Get();
    ~CMarkStripWorkers();

    // The threads a paint may use on this machine, the calling one included: the cores this process may run on
    // (at most 8); 1 where there are only one or two.
    static int GetMachineThreads();
    // The threads a paint's picture shrink may share its bands among: two or more wherever the process may run on
    // two cores (at most 4), the calling one included.
    static int GetShrinkThreads();
    // Runs task(i, seat) for i in 0 .. count - 1 on the calling thread (seat 0) and up to threads - 1 kept ones
    // (seats 1 .. threads - 1), and returns when every task has returned. A seat runs one task at a time, so a
    // task may use what belongs to its seat. Called from within a run's task or own work (the picture drawn
    // beside the marks), the calling thread runs every task itself.
    void Run(int count, int threads, const std::function<void(int, int)>& task);
    // Run, where the calling thread first does its own work (`own`, as the painting thread draws the picture the
    // tasks' marks go over) while the kept threads take the tasks, then takes those left. With one thread, `own`
    // and then every task on the calling thread. What `own` throws is thrown once every task has returned.
    void RunBeside(const std::function<void()>& own, int count, int threads, const std::function<void(int, int)>& task);
    // Makes the threads a run of `threads` needs now (a thread takes a millisecond or more to make), where
    // they can be, and keeps them awake for `awake` (a thread woken from its sleep took up to a few milliseconds
    // to come on a virtual machine, past the picture the first paint after a render draws meanwhile). Nothing
    // from within a run.
    void Prepare(int threads, std::chrono::milliseconds awake = std::chrono::milliseconds(0));
    // Whether the threads are kept awake now (Prepare's `awake` not over), so that a run finds them at once.
    bool AreKeptAwake() const {
        return !m_threads.empty() &&
               std::chrono::steady_clock::now().time_since_epoch().count() < m_awakeUntil.load(std::memory_order_relaxed);
    }

private:
    CMarkStripWorkers() = default;
    void Work(uint32_t seen);
    // Under m_runMutex.
    void MakeThreads(int threads);
    // Takes the tasks of the round while there are any left.
    void TakeTasks(uint32_t round, int seat);
    void RunTasks(int count, int threads, const std::function<void(int, int)>& task, const std::function<void()>* own);

    std::mutex m_runMutex; // one run at a time
    std::vector<std::thread> m_threads;
    uint32_t m_lastRound = 0; // the caller's, under m_runMutex
    // The round, its count of tasks and the next task to take: round << 32 | count << 16 | next.
    std::atomic<uint64_t> m_take{0};
    // The round the threads wait for (a futex word), how many sleep on it, the seats taken in the round and how
    // many may be.
    std::atomic<uint32_t> m_round{0};
    std::atomic<int> m_sleeping{0}, m_seats{0}, m_seatLimit{0};
    // The round's tasks not finished (a futex word the caller may sleep on), and whether it does.
    std::atomic<uint32_t> m_left{0};
    std::atomic<bool> m_callerSleeps{false};
    std::atomic<const std::function<void(int, int)>*> m_task{nullptr};
    std::atomic<bool> m_stopping{false};
    // Until when (steady clock ticks) the threads stay awake after Prepare.
    std::atomic<int64_t> m_awakeUntil{0};
};
