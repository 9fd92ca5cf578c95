#pragma once
// The design tools' windows as the frame's commands reach them, symmetric drawing and bead selection with them
// (registered at start-up).

#include "view/ToolsServices.h"

IToolsServices& GetToolsWindowServices();
