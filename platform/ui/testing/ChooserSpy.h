#pragma once
// The file chooser a modal run shows, while it is shown: wx announces it as it runs, and GTK's own chooser is no
// top-level window of wx's list.

#include <wx/filedlg.h>
#include <wx/modalhook.h>

namespace platform::uitest {

class CChooserSpy : public wxModalDialogHook {
public:
    CChooserSpy() { Register(); }
    ~CChooserSpy() override { Unregister(); }
    CChooserSpy(const CChooserSpy&) = delete;
    CChooserSpy& operator=(const CChooserSpy&) = delete;
    wxFileDialog* Chooser() const { return m_chooser; }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            m_chooser = chooser;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == m_chooser)
            m_chooser = nullptr;
    }

private:
    wxFileDialog* m_chooser = nullptr;
};

} // namespace platform::uitest
