#include "palette_editor/EditorCommands.h"

#include <algorithm>

namespace tintarium {

const std::vector<CEditorCommand>& GetEditorCommands() {
    static const std::vector<CEditorCommand> commands = {
        {22777, EEnable::NotHandedOver}, // new palette
        {22772, EEnable::NotHandedOver}, // open
        {22778, EEnable::NotHandedOver}, // save
        {22779, EEnable::NotHandedOver}, // save as
        {22799, EEnable::NotHandedOver}, // CSV import
        {22803, EEnable::NoFindWindow},  // palette properties
        {22791, EEnable::HasColors},     // PDF of the palette
        {22787, EEnable::SelectedAndOther}, {22788, EEnable::ColorsAndOther},
        {57665, EEnable::Always}, // exit
        {22773, EEnable::RowSelected},      {22774, EEnable::Always},
        {22775, EEnable::RowSelected},      {22804, EEnable::RowsNoGroupWindow}, // group actions
        {22776, EEnable::Always},                                                // capture
        {22792, EEnable::HasColors},        {22797, EEnable::RowsNoFindWindow},  // find
        {22802, EEnable::RowsNoFindWindow},                                      // package data
        {22795, EEnable::Always},           {59392, EEnable::Always},
        {59393, EEnable::Always},           {22805, EEnable::MarksShown},
        {22806, EEnable::MarksShown},       {22807, EEnable::MarksShown},
        {22793, EEnable::HasColors},        {22794, EEnable::HasColors},
        {57643, EEnable::CanUndo},          {57644, EEnable::CanRedo},
        {22780, EEnable::Always},           {22789, EEnable::Always},
        {57664, EEnable::Always},           {22800, EEnable::Always},
        {22790, EEnable::Always},
    };
    return commands;
}

EEnable GetEnableRule(UINT id) {
    const auto& commands = GetEditorCommands();
    const auto it =
        std::find_if(commands.begin(), commands.end(), [id](const CEditorCommand& c) { return c.id == id; });
    return it == commands.end() ? EEnable::Always : it->rule;
}

bool IsEnabled(EEnable rule, const CEditorState& s) {
    switch (rule) {
    case EEnable::Always:
        return true;
    case EEnable::NotHandedOver:
        return !s.handOver;
    case EEnable::RowSelected:
        return s.rowSelected;
    case EEnable::HasColors:
        return s.colorCount > 0;
    case EEnable::MarksShown:
        return s.rowCount > 0 && s.markColumnShown;
    case EEnable::SelectedAndOther:
        return s.rowSelected && s.otherInstance;
    case EEnable::ColorsAndOther:
        return s.colorCount > 0 && s.otherInstance;
    case EEnable::CanUndo:
        return s.canUndo;
    case EEnable::CanRedo:
        return s.canRedo;
    case EEnable::NoFindWindow:
        return !s.findOpen;
    case EEnable::RowsNoFindWindow:
        return s.rowCount > 0 && !s.findOpen;
    case EEnable::RowsNoGroupWindow:
        return s.rowCount > 0 && !s.groupOpen;
    }
    return false;
}

} // namespace tintarium
