/*
 * Keeps one process-wide slot for the settings the design model reads and falls back to constant
 * answers while the slot is empty.
 */
#include "design/DesignAppSettings.h"

#include "palette/SymbolSet.h"

namespace {

class CBuiltInSettings : public IDesignAppSettings {
public:
    int GetBeadPaintMode() const override { return 0; }
    void GetDefaultSymbolSet(CSymbolSet& set) const override { set = CSymbolSet(); }
    int FindNearestBeadSize(float, float) const override { return -1; }
};

const CBuiltInSettings g_builtIn;

platform::Hook<const IDesignAppSettings*>& Installed() {
    // Built on first use, so an install made during static initialisation finds it ready.
    static platform::Hook<const IDesignAppSettings*> settings;
    return settings;
}

} // namespace

const IDesignAppSettings& GetDesignAppSettings() {
    // Read anew on each call: a reference kept by a caller does not follow a later install.
    const IDesignAppSettings* const settings = Installed().Get();
    return settings != nullptr ? *settings : g_builtIn;
}

platform::ScopedHook<const IDesignAppSettings*> InstallDesignAppSettings(const IDesignAppSettings* settings) {
    return {Installed(), settings};
}
