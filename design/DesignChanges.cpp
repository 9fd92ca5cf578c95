#include "design/DesignChanges.h"

#include <algorithm>

void CDesignChangeNotifier::Add(IDesignChangeListener* listener) {
    if (listener != nullptr && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CDesignChangeNotifier::Remove(IDesignChangeListener* listener) {
    std::erase(m_listeners, listener);
}

void CDesignChangeNotifier::Notify(int changes) {
    if ((changes & (kDesignLook | kDesignReplaced)) != 0)
        ++m_lookRevision;
    // A listener may go while it is told (a window closing itself): the list is walked by a copy.
    const std::vector<IDesignChangeListener*> listeners = m_listeners;
    for (IDesignChangeListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->OnDesignChanged(changes);
}
