/*
 * Takes the place of the program behind the controls: constructing it installs it as their host.
 * Requests and notices are written to one list as short texts, in the order they come, while
 * questions are answered from public fields that a test sets and leave no entry.
 */
#pragma once
// A host that records the controls' up-calls.

#include "controls/ControlsHost.h"

#include <map>
#include <string>
#include <vector>

class CFakeHost : public IControlsHost {
public:
    CFakeHost() : m_installed(InstallControlsHost(this)) {}

    bool HasPatternImageView() override { return m_hasView; }
    int GetZoomPercent() override { return m_zoom; }
    bool IsFitToWindow() override { return m_fitted; }
    // With fit set the percent is dropped: (true, 80) is logged as "fit", (false, 80) as "scale
    // 80".
    void RequestScale(bool fit, int percent) override {
        m_calls.push_back(fit ? "fit" : "scale " + std::to_string(percent));
    }
    void NotifyControlPane() override { m_calls.push_back("pane"); }
    void FocusDesignView() override { m_calls.push_back("focus"); }
    void ClearHoverMarkers() override { m_calls.push_back("hover"); }
    void SetBeadViewMode(int mode) override { m_calls.push_back("mode " + std::to_string(mode)); }
    void SetCursorMode(int mode) override { m_calls.push_back("cursor " + std::to_string(mode)); }
    void RefillButtonList(int index) override { m_calls.push_back("refill " + std::to_string(index)); }
    bool GetShortcutText(UINT command, CString& text) override {
        const auto it = m_shortcuts.find(command);
        if (it == m_shortcuts.end())
            return false;
        text = it->second;
        return true;
    }

    bool m_hasView = true;
    int m_zoom = 100;
    bool m_fitted = false;
    std::map<UINT, CString> m_shortcuts;
    std::vector<std::string> m_calls;

private:
    // Declared last, so the host is installed after its answers are initialised.
    platform::ScopedHook<IControlsHost*> m_installed;
};
