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
const IDesignAppSettings* g_settings = &g_builtIn;

} // namespace

const IDesignAppSettings& GetDesignAppSettings() {
    return *g_settings;
}

void SetDesignAppSettings(const IDesignAppSettings* settings) {
    g_settings = settings != nullptr ? settings : &g_builtIn;
}
