#pragma once
// A design read for a preview (the open dialog's preview pane, the wizard's page for an existing design): the
// pattern and its palette only, never the original picture, the view, the recent lists or the settings.

#include "design/Pattern.h"
#include "design/RecentUserData.h"
#include "platform/WinTypes.h"

class CDesignFileLoader : public CPattern {
public:
    CDesignFileLoader();

    // LoadDesignFile into this holder; the result becomes the loaded flag. The head text, when asked for,
    // receives the recognised head.
    bool Load(const CString& path, CString* headText = nullptr);
    bool IsLoaded() const { return m_loaded != 0; }

    CRecentUserData m_userData;
    BYTE m_loaded = 0;
    // Versions 0 to 5: where the palette file's bytes lie in the design file; 0 otherwise.
    int32_t m_palettePosition = 0;
    int32_t m_paletteLength = 0;
};

// Reads the design and, for versions 0 to 5, the user-state record and the palette's place. A damaged trailer
// shows string 311 and fails; an unknown head leaves string 487 in the last-error text. The design is replaced
// only when the whole load succeeded.
bool LoadDesignFile(CPattern& design, CRecentUserData& userData, const CString& path, int32_t& palettePosition,
                    int32_t& paletteLength, CString* headText = nullptr);
// The detail of the last failed load; empty after a success.
CString GetDesignFileLoaderError();
