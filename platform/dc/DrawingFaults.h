#pragma once
// What a drawing shows wrong, in the words a fault report uses: texts drawn cut or over each other, pictures past
// their room, pictures the resources lack.

#include "platform/ResourceFormat.h"
#include "platform/dc/DC.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// "the text "…" is drawn cut: its ink …, its room …", or for a picture "a … is drawn past its room: …".
std::string CutTextFault(const CutText& cut);
// A picture the resources lack: the window shows it blank.
std::string MissingPictureFault(ResourceKind kind, UINT id);

// What one paint of a window draws, surface by surface: texts drawn over each other, a text starting left of its cell,
// a text under a picture or partly under a fill drawn after it.
class CDrawnMarks {
public:
    // A window's paint begins: what was drawn before it is forgotten.
    void Begin() { m_surfaces.clear(); }
    // The faults the mark makes with what the same paint drew before it.
    std::vector<std::string> Add(const DrawnMark& mark);

private:
    std::map<const void*, std::vector<DrawnMark>> m_surfaces;
};

} // namespace platform
