#pragma once
// The output's windows as the frame's commands reach them (registered at start-up).

#include "view/OutputServices.h"

IOutputServices& GetOutputWindowServices();
