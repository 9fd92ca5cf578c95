#pragma once
// CCommonUndo: undo and redo by whole palettes. Before a change the palette is written as a snapshot file; undo
// and redo read snapshots back. Each running editor keeps its snapshots in a sub-folder of its own inside the
// undo folder, locked while it runs, so that one editor never deletes another's history.

#include "platform/WinTypes.h"
#include "resources/ids/QZ_RU.h"

#include <vector>

class CColorSet;

namespace tintarium {

// What the undo store needs of the view.
class IUndoTarget {
public:
    virtual ~IUndoTarget() = default;
    // The palette rebuilt from the list, as it is to be snapshotted; null when it could not be rebuilt.
    virtual const ::CColorSet* CollectPaletteForUndo() = 0;
    // Takes a palette read from a snapshot and shows it; the modified state stays as it is.
    virtual void RestoreFromUndo(const ::CColorSet& palette) = 0;
};

class CCommonUndo {
public:
    // Uses the undo folder below the user's data folder.
    CCommonUndo();
    virtual ~CCommonUndo();
    CCommonUndo(const CCommonUndo&) = delete;
    CCommonUndo& operator=(const CCommonUndo&) = delete;

    // Writes the current palette as the pending snapshot; false when it could not be written (GetLastError).
    // Without an undo folder nothing is written and nothing is reported.
    bool BeginStep(IUndoTarget& target);
    // Turns the pending snapshot into a step at the end of the list; with advance the position moves on. False
    // when the step could not be written.
    bool CommitStep(bool advance);
    // Forgets every step and the pending snapshot: the history of a palette that is no longer shown.
    void Clear();
    // False when the palette shown could not be kept for redo: nothing is undone then.
    bool Undo(IUndoTarget& target);
    void Redo(IUndoTarget& target);
    bool CanUndo() const { return !m_steps.empty() && m_position > 0; }
    bool CanRedo() const { return !m_steps.empty() && m_position < static_cast<int>(m_steps.size()) - 1; }

    // The system's reason of the last snapshot that could not be written.
    int GetLastError() const { return m_error; }

    // A snapshot file: 4-byte length, then the palette image.
    static bool WriteSnapshot(const CString& path, const ::CColorSet& palette);
    static bool ReadSnapshot(const CString& path, ::CColorSet& palette);

private:
    void Open(const CString& base);
    void Restore(IUndoTarget& target);
    CString PendingPath() const;

    std::vector<CString> m_steps;
    int m_position = 0;
    CString m_folder; // this instance's own folder; empty when it could not be made
    int m_error = 0;
    int m_lock = -1;
};

// Tells the user that a snapshot could not be written: `textId` says what that means for the palette, the error
// why.
void TellUndoSnapshotFailed(UINT textId, int error);

// The texts of TellUndoSnapshotFailed: a change made without its undo step, an undo not made.
inline constexpr UINT kUndoStepNotKept = IDS_UNDO_STEP_NOT_KEPT;
inline constexpr UINT kUndoNotMade = IDS_UNDO_NOT_MADE;

} // namespace tintarium
