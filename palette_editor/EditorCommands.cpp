/*
 * Ties each command id to a rule and works out whether a rule holds for a given editor state.
 * Callers read the table from GetEditorCommands and pass each entry's rule to IsEnabled. IsEnabled
 * looks at nothing but its arguments, so its answer is only as fresh as the state the caller
 * filled in.
 */
#include "palette_editor/EditorCommands.h"
#include "resources/ids/QZ_RU.h"

namespace tintarium {

const std::vector<CEditorCommand>& GetEditorCommands() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // entries stay valid.
    static const std::vector<CEditorCommand> commands = {
        {ID_FILE_NEW_PALETTE, EEnable::NotHandedOver},     // new palette
        {ID_FILE_OPEN_PALETTE, EEnable::NotHandedOver},    // open
        {ID_FILE_SAVE_PALETTE, EEnable::NotHandedOver},    // save
        {ID_FILE_SAVE_PALETTE_AS, EEnable::NotHandedOver}, // save as
        {ID_FILE_IMPORT_CSV, EEnable::NotHandedOver},      // CSV import
        {ID_PALETTE_PROPERTIES, EEnable::NoFindWindow},    // palette properties
        {ID_PALETTE_PDF, EEnable::HasColors},              // PDF of the palette
        {ID_COPY_COLOR_TO_INSTANCE, EEnable::SelectedAndOther},
        {ID_COPY_PALETTE_TO_INSTANCE, EEnable::ColorsAndOther},
        {ID_APP_EXIT, EEnable::Always}, // exit
        {ID_EDIT_COLOR, EEnable::RowSelected},
        {ID_ADD_COLOR, EEnable::Always},
        {ID_DELETE_COLOR, EEnable::RowSelected},
        {ID_GROUP_ACTIONS, EEnable::RowsNoGroupWindow}, // group actions
        {ID_CAPTURE_COLOR, EEnable::Always},            // capture
        {ID_NUMBER_COLORS, EEnable::HasColors},
        {ID_FIND_COLOR, EEnable::RowsNoFindWindow},   // find
        {ID_PACKAGE_DATA, EEnable::RowsNoFindWindow}, // package data
        {ID_CHOOSE_COLUMNS, EEnable::Always},
        {ID_VIEW_TOOLBAR, EEnable::Always},
        {ID_VIEW_STATUS_BAR, EEnable::Always},
        {ID_MARK_ALL, EEnable::MarksShown},
        {ID_CLEAR_MARKS, EEnable::MarksShown},
        {ID_INVERT_MARKS, EEnable::MarksShown},
        {ID_SET_ALL_MARKS, EEnable::HasColors},
        {ID_CLEAR_ALL_MARKS, EEnable::HasColors},
        {ID_EDIT_UNDO, EEnable::CanUndo},
        {ID_EDIT_REDO, EEnable::CanRedo},
        {ID_STARTUP_OPTIONS, EEnable::Always},
        {ID_SHORTCUT_KEYS, EEnable::Always},
        {ID_APP_ABOUT, EEnable::Always},
        {ID_HELP_MANUAL, EEnable::Always},
        {ID_PIXEL_VIEWER, EEnable::Always},
    };
    return commands;
}

bool IsEnabled(EEnable rule, const CEditorState& s) {
    switch (rule) {
    case EEnable::Always:
        return true;
    // A handed-over palette blocks the five commands that would replace it from a file or save it
    // to one.
    case EEnable::NotHandedOver:
        return !s.handOver;
    case EEnable::RowSelected:
        return s.rowSelected;
    case EEnable::HasColors:
        return s.colorCount > 0;
    case EEnable::MarksShown:
        // Depends on the rows of the list, not on the colours of the palette: with 10 colours and
        // no rows, HasColors holds and this does not.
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
        // The only rule here that needs neither rows nor colours but still yields to an open
        // window, so the properties of an empty palette can be edited.
        return !s.findOpen;
    case EEnable::RowsNoFindWindow:
        return s.rowCount > 0 && !s.findOpen;
    case EEnable::RowsNoGroupWindow:
        // Only the group window blocks this rule; an open find window does not.
        return s.rowCount > 0 && !s.groupOpen;
    }
    // Reached only by a value outside the enumeration, which counts as disabled. The switch has no
    // default label, so a compiler can warn when a new rule lacks its case.
    return false;
}

} // namespace tintarium
