#include "view/PatternImageOverlayWorkers.h"

#include <sched.h>

#include <algorithm>

CMarkStripWorkers& CMarkStripWorkers::Get() {
    static CMarkStripWorkers workers;
    return workers;
}

CMarkStripWorkers::~CMarkStripWorkers() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int CMarkStripWorkers::GetMachineThreads() {
    static const int threads = [] {
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        // A process held to a few cores (taskset, a container) gains nothing from more threads than those.
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0)
            cores = cores > 0 ? std::min(cores, CPU_COUNT(&set)) : CPU_COUNT(&set);
        return cores <= 2 ? 1 : std::min(cores, 8);
    }();
    return threads;
}

void CMarkStripWorkers::TakeTasks() {
    // Called with the mutex held; runs tasks without it.
    std::unique_lock<std::mutex> lock(m_mutex, std::adopt_lock);
    while (m_next < m_count) {
        const int index = m_next++;
        const std::function<void(int)>& task = *m_task;
        lock.unlock();
        task(index);
        lock.lock();
        if (--m_unfinished == 0)
            m_done.notify_all();
    }
    lock.release();
}

void CMarkStripWorkers::Work(unsigned seen) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping)
            return;
        seen = m_round;
        TakeTasks();
    }
}

void CMarkStripWorkers::Run(int count, int threads, const std::function<void(int)>& task) {
    if (count <= 0)
        return;
    threads = std::clamp(threads, 1, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // A thread made now takes part in this run: it has seen only the runs before it. Where no more can be made,
    // those there are do the work.
    try {
        while (static_cast<int>(m_threads.size()) < threads - 1)
            m_threads.emplace_back([this, seen = m_round] { Work(seen); });
    } catch (...) {
    }
    m_task = &task;
    m_count = count, m_next = 0, m_unfinished = count;
    ++m_round;
    m_wake.notify_all();
    TakeTasks();
    m_done.wait(lock, [&] { return m_unfinished == 0; });
    m_task = nullptr;
    m_count = 0;
}
