#pragma once
// How the windows that show a design learn that it changed. The design itself tells its listeners whenever its own
// change machinery runs (marked modified, replaced by another design through assignment, its look changed), so an
// editing tool cannot forget to bring the counts, the picture and the title up to date. Listeners belong to one
// design object: a copy starts without any, and an assignment keeps the target's and tells them that the design
// was replaced.

#include <cstdint>
#include <vector>

// What changed, as bits.
constexpr int kDesignEdited = 1;   // beads or properties: marked modified
constexpr int kDesignLook = 2;     // drawn differently: bead shape, symbols, contour
constexpr int kDesignReplaced = 4; // another design took its place

class IDesignChangeListener {
public:
    virtual void OnDesignChanged(int changes) = 0;

protected:
    ~IDesignChangeListener() = default;
};

class CDesignChangeNotifier {
public:
    CDesignChangeNotifier() = default;
    // A copy is another design: it starts without listeners.
    CDesignChangeNotifier(const CDesignChangeNotifier&) {}
    // The design holding this one was assigned (this is its last member, so every other member is in place).
    CDesignChangeNotifier& operator=(const CDesignChangeNotifier&) {
        Notify(kDesignReplaced);
        return *this;
    }
    CDesignChangeNotifier& operator=(CDesignChangeNotifier&&) {
        Notify(kDesignReplaced);
        return *this;
    }

    void Add(IDesignChangeListener* listener);
    void Remove(IDesignChangeListener* listener);
    void Notify(int changes);
    // Counts the changes after which a picture drawn before no longer shows the design (look, replacement).
    uint64_t GetLookRevision() const { return m_lookRevision; }

private:
    std::vector<IDesignChangeListener*> m_listeners;
    uint64_t m_lookRevision = 0;
};
