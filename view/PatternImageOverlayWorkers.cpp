#include "view/PatternImageOverlayWorkers.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>

namespace {

// How long a thread stays awake after a run for the next one, and how long the caller waits awake for the
// last task before it sleeps.
constexpr auto kAwakeAfterRun = std::chrono::microseconds(500);
constexpr auto kCallerAwake = std::chrono::milliseconds(5);
constexpr int kMostTasks = 0xFFFF;

void Futex(std::atomic<uint32_t>& word, int op, uint32_t value) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), op | FUTEX_PRIVATE_FLAG, value, nullptr, nullptr, 0);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins while `busy` holds, up to `most`; whether it ended.
template <class Busy> bool SpinWhile(Busy&& busy, std::chrono::steady_clock::duration most) {
    const auto start = std::chrono::steady_clock::now();
    for (int spins = 1;; ++spins) {
        if (!busy())
            return true;
        Pause();
        if (spins % 128 == 0 && std::chrono::steady_clock::now() - start > most)
            return !busy();
    }
}

// The cores this process may run on.
int MachineCores() {
    static const int machine = [] {
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        // A process held to a few cores (taskset, a container) gains nothing from more threads than those.
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0)
            cores = cores > 0 ? std::min(cores, CPU_COUNT(&set)) : CPU_COUNT(&set);
        return std::max(cores, 1);
    }();
    return machine;
}

// Whether this thread is inside a run (a task, or the caller's own work), where a run of its own would wait for
// the run it is part of.
thread_local bool t_inRun = false;

} // namespace

CMarkStripWorkers& CMarkStripWorkers::Get() {
    static CMarkStripWorkers workers;
    return workers;
}

CMarkStripWorkers::~CMarkStripWorkers() {
    m_stopping.store(true);
    m_round.fetch_add(1);
    Futex(m_round, FUTEX_WAKE, INT_MAX);
    for (std::thread& thread : m_threads)
        thread.join();
}

int CMarkStripWorkers::GetMachineThreads() {
    const int cores = MachineCores();
    return cores <= 2 ? 1 : std::min(cores, 8);
}

int CMarkStripWorkers::GetShrinkThreads() {
    // A shrink's bands are summed from memory and written once, each a fair share: a thread slow to wake takes
    // the last few, so two cores share them as well.
    return std::min(MachineCores(), 4);
}

void CMarkStripWorkers::TakeTasks(uint32_t round, int seat) {
    uint64_t take = m_take.load(std::memory_order_acquire);
    for (;;) {
        const uint32_t count = static_cast<uint32_t>(take >> 16) & 0xFFFF, next = static_cast<uint32_t>(take) & 0xFFFF;
        if (static_cast<uint32_t>(take >> 32) != round || next >= count)
            return;
        if (!m_take.compare_exchange_weak(take, take + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        // The round cannot end while this task is unfinished, so its function is still there.
        (*m_task.load(std::memory_order_relaxed))(static_cast<int>(next), seat);
        if (m_left.fetch_sub(1) == 1 && m_callerSleeps.load())
            Futex(m_left, FUTEX_WAKE, 1);
        take = m_take.load(std::memory_order_acquire);
    }
}

void CMarkStripWorkers::Work(uint32_t seen) {
    for (;;) {
        // Awake a moment after a run (or until the time Prepare asked for), then asleep until the next.
        const auto now = std::chrono::steady_clock::now();
        const auto until = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_awakeUntil.load(std::memory_order_relaxed)));
        if (!SpinWhile([&] { return m_round.load(std::memory_order_acquire) == seen && !m_stopping.load(); },
                       std::max<std::chrono::steady_clock::duration>(kAwakeAfterRun, until - now))) {
            m_sleeping.fetch_add(1);
            while (m_round.load() == seen && !m_stopping.load())
                Futex(m_round, FUTEX_WAIT, seen);
            m_sleeping.fetch_sub(1);
        }
        if (m_stopping.load())
            return;
        seen = m_round.load(std::memory_order_acquire);
        const int seat = m_seats.fetch_add(1) + 1;
        t_inRun = true;
        if (seat <= m_seatLimit.load())
            TakeTasks(seen, seat);
    }
}

void CMarkStripWorkers::MakeThreads(int threads) {
    try {
        while (static_cast<int>(m_threads.size()) < std::min(threads, kMostTasks) - 1)
            m_threads.emplace_back([this, seen = m_lastRound] { Work(seen); });
    } catch (...) {
    }
}

void CMarkStripWorkers::Prepare(int threads, std::chrono::milliseconds awake) {
    // Within a run the threads are awake already, and the run holds them.
    if (t_inRun)
        return;
    std::lock_guard<std::mutex> lock(m_runMutex);
    MakeThreads(threads);
    if (awake.count() <= 0 || m_threads.empty())
        return;
    m_awakeUntil.store((std::chrono::steady_clock::now() + awake).time_since_epoch().count(),
                       std::memory_order_relaxed);
    // Those asleep wake to a round of no tasks, and stay awake from there.
    const uint32_t round = ++m_lastRound;
    m_seatLimit.store(0, std::memory_order_relaxed);
    m_take.store(static_cast<uint64_t>(round) << 32, std::memory_order_release);
    m_round.store(round);
    if (m_sleeping.load() > 0)
        Futex(m_round, FUTEX_WAKE, INT_MAX);
}

void CMarkStripWorkers::Run(int count, int threads, const std::function<void(int, int)>& task) {
    RunTasks(count, threads, task, nullptr);
}

void CMarkStripWorkers::RunBeside(const std::function<void()>& own, int count, int threads,
                                  const std::function<void(int, int)>& task) {
    RunTasks(count, threads, task, &own);
}

void CMarkStripWorkers::RunTasks(int count, int threads, const std::function<void(int, int)>& task,
                                 const std::function<void()>* own) {
    std::exception_ptr thrown;
    // The tasks may use what `own` is given: they are all joined before its exception leaves.
    const auto ownWork = [&] {
        if (own == nullptr)
            return;
        try {
            (*own)();
        } catch (...) {
            thrown = std::current_exception();
        }
        own = nullptr;
    };
    // A thread a task at most, and one more for the calling thread's own work.
    threads = std::clamp(threads, 1, std::max(1, std::min(count, kMostTasks) + (own != nullptr ? 1 : 0)));
    if (count <= 0 || threads == 1 || t_inRun) {
        ownWork();
        for (int i = 0; i < count; ++i)
            task(i, 0);
        if (thrown != nullptr)
            std::rethrow_exception(thrown);
        return;
    }
    std::lock_guard<std::mutex> lock(m_runMutex);
    struct InRun {
        InRun() { t_inRun = true; }
        ~InRun() { t_inRun = false; }
    } inRun;
    // A thread made now takes part in this run: it has seen only the runs before it. Where no more can be made,
    // those there are do the work.
    MakeThreads(threads);
    for (int first = 0; first < count; first += kMostTasks) {
        const int n = std::min(count - first, kMostTasks);
        const std::function<void(int, int)> part = [&](int i, int seat) { task(first + i, seat); };
        const std::function<void(int, int)>& run = first == 0 && n == count ? task : part;
        const uint32_t round = ++m_lastRound;
        m_task.store(&run, std::memory_order_relaxed);
        m_seats.store(0, std::memory_order_relaxed);
        m_seatLimit.store(std::min(threads - 1, static_cast<int>(m_threads.size())), std::memory_order_relaxed);
        m_left.store(static_cast<uint32_t>(n), std::memory_order_relaxed);
        m_take.store(static_cast<uint64_t>(round) << 32 | static_cast<uint64_t>(n) << 16, std::memory_order_release);
        m_round.store(round);
        // Those asleep are woken in one call: a thread woken by another comes a wake-up later.
        if (m_sleeping.load() > 0)
            Futex(m_round, FUTEX_WAKE, static_cast<uint32_t>(m_seatLimit.load(std::memory_order_relaxed)));
        ownWork();
        TakeTasks(round, 0);
        if (!SpinWhile([&] { return m_left.load(std::memory_order_acquire) != 0; }, kCallerAwake)) {
            for (uint32_t left; (left = m_left.load()) != 0;) {
                m_callerSleeps.store(true);
                if (m_left.load() == left)
                    Futex(m_left, FUTEX_WAIT, left);
            }
            m_callerSleeps.store(false);
        }
    }
    if (thrown != nullptr)
        std::rethrow_exception(thrown);
}
