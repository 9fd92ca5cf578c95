#pragma once
// The design tools' services for symmetric drawing and bead selection, over the main frame's design view.

#include "view/ToolsServices.h"

class CSymPaintToolsServices : public IToolsServices {
public:
    bool ToggleSymmetricPaint() override;
    bool CanToggleSymmetricPaint() override;
    bool OpenSelectForbidden(CColorGroups& zone, platform::WindowHandle owner) override;
};
