#pragma once
// The design tools' windows as the frame's commands reach them (registered at start-up).

#include "view/ToolsServices.h"

IToolsServices& GetToolsWindowServices();
