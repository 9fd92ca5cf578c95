#pragma once
// The design passwords typed correctly since the program started, so that each is asked for once per run. The
// list lives in memory only: it is never saved, logged or shown, its texts are compared in constant time and
// overwritten before their memory is given back.

#include "platform/WinTypes.h"

#include <functional>
#include <vector>

// Equal texts, in a time that depends on the lengths only.
bool SamePasswordText(const CString& a, const CString& b);
// Overwrites the text's characters, then empties it.
void WipeText(CString& text);

class CDesignPasswordList {
public:
    CDesignPasswordList();
    ~CDesignPasswordList();
    CDesignPasswordList(const CDesignPasswordList&) = delete;
    CDesignPasswordList& operator=(const CDesignPasswordList&) = delete;

    // Asks for the password on OK: true with the typed text, false for Cancel. It checks the text itself.
    using Prompt = std::function<bool(CString& typed)>;

    // The gate for a design's password of the kind (0 edit, 1 export): an empty password passes, an accepted
    // one passes without asking; otherwise the prompt decides and its accepted text is remembered.
    bool Check(int kind, const CString& designPassword, const Prompt& prompt);
    // Adds the pair unless the text is empty or the pair is there already.
    void Accept(int kind, const CString& text);
    bool IsAccepted(int kind, const CString& text) const;
    // Overwrites and forgets every accepted text.
    void Wipe();

private:
    struct Entry {
        int kind;
        CString text;
    };
    std::vector<Entry> m_accepted;
};
