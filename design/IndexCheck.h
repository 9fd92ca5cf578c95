#pragma once
// Index checks of the design model, kept in every build: an index outside its list is a programming error, and
// the program stops with a message rather than read or write outside the list.

#include <cstddef>

[[noreturn]] void StopOnBadIndex(const char* what, long long index, size_t count);

inline void CheckIndex(const char* what, long long index, size_t count) {
    if (index < 0 || static_cast<unsigned long long>(index) >= count)
        StopOnBadIndex(what, index, count);
}
