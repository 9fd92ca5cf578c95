#pragma once
// CPaletteWork: the palette view's and the document's work without windows. It owns the one palette and the
// colour list's model, and is the only way by which the palette changes: opening, inserting another palette
// file, CSV import, adding, replacing and deleting colours, marks, and rebuilding the palette from the list
// before a save, an undo snapshot or a hand-over. The document's questions (save prompt, save, hand-back)
// live here too; the windows only show the result.

#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/CommonUndo.h"
#include "palette_editor/PropertyRules.h"
#include "resources/ids/QZ_RU.h"

#include <functional>

class wxWindow;

namespace tintarium {

// What the work asks of the windows around it.
// What the user is told when a palette file cannot be read: the reader's own text for a text palette, cut to a
// readable size; a plain reason for a format the editor does not read, a file it cannot open, and bytes that are
// no palette (a damaged binary palette, any other file).
CString ExplainPaletteReadError(const CString& path, const CString& readerError);

class IPaletteViewHost {
public:
    virtual ~IPaletteViewHost() = default;
    // The list's items, texts or selection changed.
    virtual void ListChanged() {}
    // The modified state or the document path changed: the title is rebuilt.
    virtual void TitleChanged() {}
    // The save dialog; false when cancelled.
    virtual bool AskSavePath(UINT titleId, CString& path) = 0;
    // Another palette took the place of the edited one (opened, new, imported, handed over): steps of the one
    // before must not be undone into it.
    virtual void PaletteReplaced() {}
};

class CPaletteWork : public IUndoTarget {
public:
    static constexpr char kListValueName[] = "TintariumMainWnd_25Jule2013";

    explicit CPaletteWork(IPaletteViewHost& host);

    CColorSet& GetPalette() { return m_palette; }
    CColorListModel& GetList() { return m_list; }

    // Document.
    const CString& GetPath() const { return m_path; }
    void SetPath(const CString& path);
    // The file name of the path, "Новая палитра" for none, with " ***" while modified.
    CString GetDocumentTitle() const;
    bool IsHandOver() const { return m_handOver != 0; }

    void SetModified(bool modified);
    bool IsModified() const { return m_palette.IsModified(); }

    // Palettes entering the view.
    bool OpenPaletteFile(const CString& path);
    bool LoadPaletteFromBuffer(const BYTE* bytes, size_t size);
    void ClearPalette();
    // The most colours a CSV import makes: ten times the largest bead maker's palette.
    static constexpr int kMaxCsvColors = 10000;
    // False with no change when the file cannot be opened, a line breaks the "red;green;blue;" form or there are
    // more than kMaxCsvColors lines; *failure then gets the message to show.
    bool ImportCsv(const CString& path, CString* failure = nullptr);
    void InsertPaletteFile(const CString& path, int index);
    // A file dropped on the list at the hit item (-1 for none): a palette is inserted after it.
    void OnDropFile(const CString& path, int hitItem);
    // Only the first four characters of the extension count: ".bplx" is taken too.
    static bool IsDroppablePalette(const CString& path);

    // The list from the palette.
    void RefillList(bool refreshImages = false);
    // The palette from the list's rows; false when a row has no colour. With askNames (a save or a hand-back) the
    // rows whose palette name is not the file's are offered the file's name, once.
    bool CollectPaletteFromList(bool askNames = false);

    // Colours.
    int GetSelectedIndex() const { return m_list.GetSelectedItem(); }
    bool GetSelectedColor(CPaletteColor& color, int& row) const { return m_list.CopySelectedEntry(color, &row); }
    bool ReplaceSelectedColor(const CPaletteColor& color);
    void DeleteColor(const CString& mfgCode, int item);
    void InsertRow(int item, const CPaletteColor& color, int row);
    void SelectRow(int item);
    void AddColorAfterSelection(const CPaletteColor& color);
    int NextColorIndex() const;
    void RenumberColors();
    void TakeListOrder();
    // OK of the package dialog: each change's values go to the first row of each of its codes in the list's order
    // (the order the dialog was given), the rest of the list as the user left it; modified when a row changed.
    void ApplyPackageChanges(const std::vector<CPackageChange>& changes);
    bool SetAllMarks(BYTE mark);
    // 0 marks all, 1 clears all, 2 inverts; the modified state stays.
    void ChangeMarks(int how);
    CString GetStatusText() const;

    // The document's questions.
    bool SaveModified();
    bool AskSaveChanges();
    // A failed write shows its message and keeps the old file and the modified state.
    bool Save();
    // Saves under another path; the document takes the path only when the write succeeded.
    bool SaveAs(const CString& path);
    // Hands the palette back to the main program through `send` (the palette and the code); false keeps the
    // window open.
    bool SendPaletteToMain();
    std::function<bool(const CColorSet&)> m_sendToMain;

    // IUndoTarget
    const ::CColorSet* CollectPaletteForUndo() override;
    void RestoreFromUndo(const ::CColorSet& palette) override;

private:
    void MixedMaterialCheck();
    bool SaveTo(CString path);
    void TakePalette(const ::CColorSet& palette);

    IPaletteViewHost& m_host;
    CColorSet m_palette;
    CColorListModel m_list;
    BYTE m_handOver = 0;
    CString m_path;
};

// "The settings cannot be kept", said once a run when the settings store refuses a write.
constexpr UINT kSettingsNotKept = IDS_EDITOR_SETTINGS_NOT_KEPT;
// The settings found at the start were set aside: where they went and how many values were taken over.

// Message boxes of the editor: its title as caption, owned by the editor's main window while it exists, so a
// box stays above that window (a box without an owner can open behind a window just maximised).
int EditorMessageBox(const CString& text, UINT flags);
int EditorMessageBox(UINT stringId, UINT flags);
// The owner of the boxes above; a window that goes gives up only its own ownership.
void SetEditorBoxOwner(wxWindow* owner);
void DropEditorBoxOwner(wxWindow* owner);

} // namespace tintarium
