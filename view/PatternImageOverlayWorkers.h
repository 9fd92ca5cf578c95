#pragma once
// A few threads that lay the dense marks of one paint strip by strip. They are made the first time a paint asks
// for them and kept for the program's life; every run is joined before it returns, so the design is read only
// while the paint that owns it waits.

#include <condition_variable>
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
    // Runs task(0) .. task(count - 1) on the calling thread and up to threads - 1 kept ones, and returns when
    // every task has returned.
    void Run(int count, int threads, const std::function<void(int)>& task);

private:
    CMarkStripWorkers() = default;
    void Work(unsigned seen);
    void TakeTasks();

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0, m_next = 0, m_unfinished = 0;
    unsigned m_round = 0;
    bool m_stopping = false;
};
