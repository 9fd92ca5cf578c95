#pragma once
// The editor's commands as data: every command id of the main frame with the rule that enables it.

#include "platform/WinTypes.h"

#include <vector>

namespace tintarium {

enum class EEnable {
    Always,
    NotHandedOver,    // New, Open, Save, Save As, CSV import
    RowSelected,      // edit, delete
    HasColors,        // numbering, marks of all colours
    MarksShown,       // the mark commands: rows and the mark column
    SelectedAndOther, // copy the selected colour to another editor
    ColorsAndOther,   // copy the palette to another editor
    CanUndo,
    CanRedo,
    NoFindWindow,      // palette properties: not while the find window works on the list
    RowsNoFindWindow,  // find, package data
    RowsNoGroupWindow, // group actions
};

// What the rules look at.
struct CEditorState {
    bool handOver = false;
    bool rowSelected = false;
    int colorCount = 0;
    int rowCount = 0;
    bool markColumnShown = false;
    bool otherInstance = false;
    bool canUndo = false;
    bool canRedo = false;
    bool findOpen = false;
    bool groupOpen = false;
};

struct CEditorCommand {
    UINT id;
    EEnable rule;
};

const std::vector<CEditorCommand>& GetEditorCommands();
bool IsEnabled(EEnable rule, const CEditorState& state);

} // namespace tintarium
