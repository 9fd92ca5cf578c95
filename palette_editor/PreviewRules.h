#pragma once
// The palette open dialog's preview without the window: what each timer tick does with the selected path,
// and the palette line. The list's rows are the controls library's palette rows.

#include "palette_editor/ColorSet.h"
#include "platform/WinTypes.h"

#include <functional>

namespace tintarium {

// "%s, %s. %s, #%d": kind name, colour count (string 340), the head's first line and the loaded version.
CString FormatPreviewLine(const ::CColorSet& palette);

class CPalettePreview {
public:
    enum EState { Start = 0, Empty = 1, Shown = 2 };

    // What a tick asks of the window.
    std::function<void()> m_drawEmpty;
    std::function<void(const CColorSet& palette)> m_show;
    // Whether a file exists there; by default the file system.
    std::function<bool(const CString& path)> m_exists;

    // One timer tick with the current selection's full path.
    void Tick(const CString& path);
    // The empty picture makes the remembered path go.
    void ForgetPath() { m_remembered.clear(); }

private:
    void DrawEmpty();

    CColorSet m_palette;
    CString m_remembered;
    EState m_state = Start;
};

} // namespace tintarium
