/*
 * Remembers accepted passwords by kind and clears each text it gives up. Check consults the list
 * first, prompts only when nothing matches, and stores what the prompt accepted.
 */
#include "design/DesignPasswordList.h"

#include <algorithm>

bool SamePasswordText(const CString& a, const CString& b) {
    const size_t length = std::max(a.size(), b.size());
    // Unequal lengths set a bit at once, yet the loop still runs over the longer text, with zeros
    // standing in past the end of the shorter.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

void WipeText(CString& text) {
    // Through a volatile pointer, so the stores are not dropped as dead.
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

CDesignPasswordList::CDesignPasswordList() {
    // Texts of short strings live inside the entries: growing the vector would leave copies behind.
    m_accepted.reserve(16);
}

CDesignPasswordList::~CDesignPasswordList() {
    Wipe();
}

bool CDesignPasswordList::Check(int kind, const CString& designPassword, const Prompt& prompt) {
    if (designPassword.empty() || IsAccepted(kind, designPassword))
        return true;
    CString typed;
    // A missing prompt counts as Cancel; calling an empty std::function would throw.
    const bool ok = prompt && prompt(typed);
    if (ok)
        Accept(kind, typed);
    WipeText(typed);
    return ok;
}

bool CDesignPasswordList::IsAccepted(int kind, const CString& text) const {
    // No early return on a match, so the time does not show which entry matched.
    bool found = false;
    for (const Entry& entry : m_accepted)
        found |= entry.kind == kind && SamePasswordText(entry.text, text);
    return found;
}

void CDesignPasswordList::Accept(int kind, const CString& text) {
    if (text.empty() || IsAccepted(kind, text))
        return;
    // Growth is done by hand because the vector would free its old block with the texts still in
    // it. The entries are copied, the old ones overwritten, then the blocks swapped; 16 places
    // become 33.
    if (m_accepted.size() == m_accepted.capacity()) {
        std::vector<Entry> larger;
        larger.reserve(m_accepted.capacity() * 2 + 1);
        for (const Entry& entry : m_accepted)
            larger.push_back(entry);
        Wipe();
        m_accepted.swap(larger);
    }
    m_accepted.push_back(Entry{kind, text});
}

void CDesignPasswordList::Wipe() {
    for (Entry& entry : m_accepted)
        WipeText(entry.text);
    m_accepted.clear();
}
