#pragma once
// The drawing tools' cursor in the bead colour: an arrow with its tip at the top-left pixel, filled with the
// colour and outlined in its black-or-white contrast, on a background that becomes transparent. Each colour is
// built once per run, failures too.

#include "platform/WinTypes.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

constexpr int kColorCursorSide = 32;

// The 32 x 32 picture, rows top-down, and its background b = (colour + contrast) / 2 per channel.
void BuildColorCursorPicture(COLORREF color, std::vector<COLORREF>& pixels, COLORREF& back);

// Built cursors by (colour, style); a failed build is kept as the empty handle.
template <class Handle> class CColorCursorCache {
public:
    const Handle& Get(COLORREF color, int style, const std::function<Handle(COLORREF, int)>& build) {
        const auto key = std::make_pair(color, style);
        auto found = m_cursors.find(key);
        if (found == m_cursors.end())
            found = m_cursors.emplace(key, build(color, style)).first;
        return found->second;
    }
    size_t Size() const { return m_cursors.size(); }

private:
    std::map<std::pair<COLORREF, int>, Handle> m_cursors;
};
