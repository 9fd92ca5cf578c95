/*
 * Prints the failed check to stderr, flushes it and aborts, without returning.
 */
#include "design/IndexCheck.h"

#include <cstdio>
#include <cstdlib>

void StopOnBadIndex(const char* what, long long index, size_t count) {
    std::fprintf(stderr, "Stitchora: %s index %lld outside a list of %zu\n", what, index, count);
    std::fflush(stderr);
    std::abort();
}
