#pragma once
// The file or folder chooser a modal run shows, while it is shown: wx announces it as it runs, and GTK's own
// chooser is no top-level window of wx's list.

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

namespace platform::uitest {

template <class Chooser> class CChooserSpyOf : public wxModalDialogHook {
public:
    CChooserSpyOf() { Register(); }
    ~CChooserSpyOf() override { Unregister(); }
    CChooserSpyOf(const CChooserSpyOf&) = delete;
    CChooserSpyOf& operator=(const CChooserSpyOf&) = delete;
    Chooser* Shown() const { return m_chooser; }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<Chooser*>(dialog))
            m_chooser = chooser;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == m_chooser)
            m_chooser = nullptr;
    }

private:
    Chooser* m_chooser = nullptr;
};

class CChooserSpy : public CChooserSpyOf<wxFileDialog> {
public:
    wxFileDialog* Chooser() const { return Shown(); }
};

class CDirChooserSpy : public CChooserSpyOf<wxDirDialog> {
public:
    wxDirDialog* Chooser() const { return Shown(); }
};

} // namespace platform::uitest
