#pragma once
// A bench times the input its name says or nothing: an empty design, a blank picture or a short palette would give
// a figure for easier work, so a wrong input stops the program with the reason instead of printing a time.

#include <cstdio>
#include <cstdlib>
#include <string>

inline void RequireInput(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "bench input is not what the bench's name says: %s\n", what.c_str());
        std::exit(2);
    }
}
