#pragma once
// The program's main window: the owner of the export windows and the target of their commands; null before the
// program has one.

#include <wx/app.h>

inline wxWindow* MainWindow() {
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}
