#pragma once
// Encoded picture bytes with the format extension (".jpg") or path they belong to.

#include "platform/WinTypes.h"

#include <cstdlib>

struct CImageMemBlock {
    // How the data was allocated, so it is freed the same way; any other kind is not owned.
    static constexpr int kNew = 0;    // new[]
    static constexpr int kMalloc = 1; // malloc
    static constexpr int kBorrowed = 2;

    explicit CImageMemBlock(int kind) : m_kind(kind) {}
    ~CImageMemBlock() { FreeData(); }
    CImageMemBlock(const CImageMemBlock&) = delete;
    CImageMemBlock& operator=(const CImageMemBlock&) = delete;

    void FreeData() {
        if (m_data != nullptr && m_kind == kNew) {
            delete[] m_data;
        } else if (m_data != nullptr && m_kind == kMalloc) {
            std::free(m_data);
        }
        if (m_kind == kNew || m_kind == kMalloc) {
            m_data = nullptr;
        }
    }

    int m_kind;
    BYTE* m_data = nullptr;
    int m_size = 0;
    char m_name[256] = {};
};
