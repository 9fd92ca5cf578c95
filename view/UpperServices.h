#pragma once
// The up-calls from the design view and the frame into the folders above them, one interface per folder; each
// is registered at start-up by the program and absent (null) until then.

#include "view/AppServices.h"
#include "view/OutputServices.h"
#include "view/PanelsServices.h"
#include "view/PictureImportServices.h"
#include "view/ToolsServices.h"
