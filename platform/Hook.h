#pragma once
// Program-wide hooks: the points where code of a lower folder reaches something that a higher folder, the
// program's start-up or a test provides (the clipboard, the message box, the main frame, the progress bar...).
// Each hook holds one value. Installing a value gives a guard that puts the previous value back when it goes,
// so a test's fake never outlives the test, and a program's real hooks live exactly as long as the guards its
// start-up keeps. Guards of one hook end in the reverse order of their installing.
//
// Hooks are installed and read on the main thread; a hook that other threads read takes a mutex as its lock.

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

struct NoHookLock {
    void lock() {}
    void unlock() {}
};

template <class T, class Lock = NoHookLock> class Hook {
    static constexpr bool kLocked = !std::is_same_v<Lock, NoHookLock>;

public:
    Hook() = default;
    explicit Hook(T initial) : m_value(std::move(initial)) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    const T& Get() const requires(!kLocked) { return m_value; }
    T Get() const requires(kLocked) {
        std::lock_guard hold(m_lock);
        return m_value;
    }

    // Puts the value in and hands back the one it replaces; the guard below does this for installers.
    T Exchange(T value) {
        std::lock_guard hold(m_lock);
        return std::exchange(m_value, std::move(value));
    }

private:
    T m_value{};
    mutable Lock m_lock;
};

// The value installed into one hook, for the guard's lifetime.
template <class T, class Lock = NoHookLock> class [[nodiscard]] ScopedHook {
public:
    ScopedHook(Hook<T, Lock>& hook, T value) : m_hook(&hook), m_previous(hook.Exchange(std::move(value))) {}
    ScopedHook(ScopedHook&& other) noexcept
        : m_hook(std::exchange(other.m_hook, nullptr)), m_previous(std::move(other.m_previous)) {}
    // No assignment: a guard replacing another of the same hook would restore in the wrong order.
    ScopedHook& operator=(ScopedHook&&) = delete;
    ~ScopedHook() { Restore(); }

    // Puts the previous value back now; the guard then does nothing more.
    void Restore() {
        if (m_hook != nullptr) {
            m_hook->Exchange(std::move(m_previous));
            m_hook = nullptr;
        }
    }

private:
    Hook<T, Lock>* m_hook;
    T m_previous;
};

// Guards of several hooks held together (a program's start-up, a window that installs more than one), ended in
// the reverse order of their adding.
class [[nodiscard]] HookSet {
public:
    HookSet() = default;
    HookSet(HookSet&&) noexcept = default;
    HookSet& operator=(HookSet&&) = delete; // as for a single guard
    ~HookSet() { Clear(); }

    template <class T, class Lock> HookSet& Add(ScopedHook<T, Lock> guard) {
        m_guards.push_back(std::make_shared<ScopedHook<T, Lock>>(std::move(guard)));
        return *this;
    }
    // Something the hooks added after it call into: it goes after them, as the set ends in reverse order.
    HookSet& Keep(std::shared_ptr<void> held) {
        m_guards.push_back(std::move(held));
        return *this;
    }
    HookSet& Add(HookSet set) {
        for (auto& guard : set.m_guards)
            m_guards.push_back(std::move(guard));
        set.m_guards.clear();
        return *this;
    }

    void Clear() {
        while (!m_guards.empty())
            m_guards.pop_back();
    }
    bool IsEmpty() const { return m_guards.empty(); }

private:
    std::vector<std::shared_ptr<void>> m_guards;
};

} // namespace platform
