#pragma once
// A cache of prepared shapes found by key, held within a memory budget: when an insert goes over it, the least
// recently used entries leave (never the one just inserted). An evicted key is simply prepared again.
// A pointer handed out stays valid until the next insert.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>> class CLruCache {
public:
    explicit CLruCache(size_t budgetBytes) : m_budget(budgetBytes) {}

    const Value* Find(const Key& key) {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return nullptr;
        if (it->second != m_entries.begin())
            m_entries.splice(m_entries.begin(), m_entries, it->second);
        return &it->second->value;
    }

    // bytes: what the value holds, as counted against the budget.
    const Value* Insert(const Key& key, Value value, size_t bytes) {
        if (auto it = m_index.find(key); it != m_index.end())
            Erase(it->second);
        m_entries.push_front(Entry{key, std::move(value), bytes});
        m_index.emplace(key, m_entries.begin());
        m_bytes += bytes;
        while (m_bytes > m_budget && m_entries.size() > 1)
            Erase(std::prev(m_entries.end()));
        return &m_entries.front().value;
    }

    // The key's value, made by make() when missing; bytes(value) is what it counts against the budget.
    template <class Make, class Bytes> const Value* FindOrMake(const Key& key, Make make, Bytes bytes) {
        if (const Value* found = Find(key))
            return found;
        Value value = make();
        ++m_made;
        const size_t size = bytes(value);
        return Insert(key, std::move(value), size);
    }
    // Values made by FindOrMake so far.
    size_t MadeCount() const { return m_made; }

    void Clear() {
        m_index.clear();
        m_entries.clear();
        m_bytes = 0;
    }
    size_t Count() const { return m_entries.size(); }
    size_t Bytes() const { return m_bytes; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t bytes;
    };
    using Iterator = typename std::list<Entry>::iterator;

    void Erase(Iterator it) {
        m_bytes -= it->bytes;
        m_index.erase(it->key);
        m_entries.erase(it);
    }

    size_t m_budget;
    size_t m_bytes = 0;
    size_t m_made = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<Key, Iterator, Hash> m_index;
};

// Hash of a few integers, for the cache keys.
inline size_t HashInts(std::initializer_list<long long> values) {
    size_t h = 1469598103934665603ull;
    for (long long v : values)
        h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
    return h;
}
