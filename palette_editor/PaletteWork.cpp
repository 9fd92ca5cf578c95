/*
 * Keeps the edited palette and the list that shows it in step, and carries out the document
 * commands on them. A palette coming in is read into a separate set, taken over whole, and then
 * shown by RefillList. The way back is CollectPaletteFromList, which rebuilds the palette from the
 * list rows before a save, a hand-over or an undo snapshot. The rows are copies, so a change made
 * to one side must be carried to the other. The window title depends on the path and the modified
 * flag, and SetModified announces both.
 */
#include "palette_editor/PaletteWork.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Shared.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace tintarium {

namespace {

// A buffer of 511 bytes less the terminating zero.
constexpr size_t kCsvLineLength = 510;
// The most of a reader's text a message shows: a few short lines.
constexpr size_t kShownErrorLines = 3;
constexpr size_t kShownLineLength = 80;

// "%d;" at the start of the text: a decimal number in 0..255 directly followed by ';'.
bool ReadCsvChannel(const char*& p, BYTE& value) {
    // Blanks and one plus sign may come before the digits, as with scanf's %d; a minus sign fails
    // at the digit test.
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    int number = 0;
    while (*p >= '0' && *p <= '9') {
        // The cap keeps a long run of digits from overflowing int: 99999 goes 9, 99, 999, 1000,
        // 1000 and is then refused as greater than 255.
        number = std::min(number * 10 + (*p - '0'), 1000);
        ++p;
    }
    if (*p != ';' || number > 255)
        return false;
    ++p;
    value = static_cast<BYTE>(number);
    return true;
}

// Each of the three channels needs its own semicolon: "12;200;7;" is a colour, "12;200;7" is not.
// Anything after the third semicolon is ignored, and the colour is left alone on failure.
bool ParseCsvLine(const CString& line, CRgbColor& color) {
    const char* p = line.c_str();
    BYTE r = 0, g = 0, b = 0;
    if (!ReadCsvChannel(p, r) || !ReadCsvChannel(p, g) || !ReadCsvChannel(p, b))
        return false;
    color = CRgbColor(r, g, b);
    return true;
}

// The lines as a reader with a 511-byte buffer sees them: longer lines come in pieces. The file is read a block at
// a time, so a huge file costs no more memory than a small one.
class CCsvLineReader {
public:
    // Binary mode keeps the carriage return of a CR LF line end in the line, so the callers have
    // to accept it.
    explicit CCsvLineReader(const CString& path) : m_file(std::fopen(platform::ToOsPath(path).c_str(), "rb")) {}
    ~CCsvLineReader() {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    CCsvLineReader(const CCsvLineReader&) = delete;
    CCsvLineReader& operator=(const CCsvLineReader&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Whether reading stopped at an error rather than at the end of the file.
    bool Failed() const { return m_file != nullptr && std::ferror(m_file) != 0; }

    // `continued`: the piece goes on a line of the file that an earlier piece began.
    bool ReadLine(CString& line, bool& continued) {
        // False means that nothing was left to read; a blank line gives true with an empty text. A
        // line of 1200 bytes comes as pieces of 510, 510 and 180, with `continued` false, true and
        // true.
        line.clear();
        continued = m_midLine;
        m_midLine = false;
        int c = Get();
        if (c == EOF)
            return false;
        while (c != EOF && c != '\n') {
            line.push_back(static_cast<char>(c));
            if (line.size() == kCsvLineLength) {
                // A line break right after a full piece ends that piece.
                if (Peek() == '\n')
                    Get();
                else
                    m_midLine = Peek() != EOF;
                return true;
            }
            c = Get();
        }
        return true;
    }

private:
    int Peek() {
        if (m_at == m_size && !Fill())
            return EOF;
        // Without the cast a byte of 255, the cp1251 letter "я", could come out as -1 and be taken
        // for EOF.
        return static_cast<unsigned char>(m_buffer[m_at]);
    }
    int Get() {
        const int c = Peek();
        if (c != EOF)
            ++m_at;
        return c;
    }
    bool Fill() {
        m_at = 0;
        // A count of 0 stands for the end of the file as well as for a read error; Failed tells
        // them apart.
        m_size = m_file != nullptr ? std::fread(m_buffer, 1, sizeof m_buffer, m_file) : 0;
        return m_size > 0;
    }

    std::FILE* m_file;
    char m_buffer[65536];
    size_t m_at = 0;
    size_t m_size = 0;
    bool m_midLine = false;
};

} // namespace

// The reasons are tried in order: an XML file gets a fixed text, then comes a file that cannot be
// read at all, then binary content. The reader's own text is shown only when none of these
// applies.
CString ExplainPaletteReadError(const CString& path, const CString& readerError) {
    if (platform::HasExtension(path, ".xml"))
        return LoadResString(IDS_XML_NOT_READ);
    std::vector<BYTE> head;
    if (!platform::ReadFileBytes(path, head))
        return FormatString(LoadResString(IDS_FILE_NOT_READ).c_str(), path.c_str());
    // A text palette holds no control bytes but line ends and tabs; a binary palette that failed to read is damaged.
    head.resize(std::min<size_t>(head.size(), 4096));
    // Bytes from 128 up pass, so cp1251 letters do not make a text look binary.
    for (BYTE b : head)
        if (b < 0x20 && b != '\n' && b != '\r' && b != '\t')
            return LoadResString(IDS_NOT_A_PALETTE);
    CString shown;
    size_t lines = 0, start = 0;
    // The start may equal the size, which gives one last empty line after a final line break; the
    // next start lies past the end and stops the loop.
    while (start <= readerError.size() && lines < kShownErrorLines) {
        size_t end = readerError.find('\n', start);
        if (end == CString::npos)
            end = readerError.size();
        CString line = readerError.substr(start, end - start);
        if (line.size() > kShownLineLength)
            line = line.substr(0, kShownLineLength) + "...";
        // Empty lines neither count towards the limit nor leave gaps in the message.
        if (!line.empty())
            shown += (lines++ ? "\n" : "") + line;
        start = end + 1;
    }
    return shown.empty() ? LoadResString(IDS_NOT_A_PALETTE) : shown;
}

namespace {
wxWindow* g_editorBoxOwner = nullptr;
} // namespace

void SetEditorBoxOwner(wxWindow* owner) {
    g_editorBoxOwner = owner;
}

void DropEditorBoxOwner(wxWindow* owner) {
    // Only the window that is still the owner clears the pointer, so a window closing late does
    // not take the place from one set after it.
    if (g_editorBoxOwner == owner)
        g_editorBoxOwner = nullptr;
}

int EditorMessageBox(const CString& text, UINT flags) {
    return MessageBox(g_editorBoxOwner, text, LoadResString(IDS_APP_TITLE), flags);
}

int EditorMessageBox(UINT stringId, UINT flags) {
    return EditorMessageBox(LoadResString(stringId), flags);
}

// The sort callback captures this object, so the object must stay at its address while the list
// can sort.
CPaletteWork::CPaletteWork(IPaletteViewHost& host) : m_host(host), m_list(kListValueName) {
    // A sort reorders the palette itself.
    m_list.m_onSorted = [this](const std::vector<CPaletteColor>& rows) { m_palette.m_colors = rows; };
}

void CPaletteWork::SetPath(const CString& path) {
    m_path = path;
    m_host.TitleChanged();
}

CString CPaletteWork::GetDocumentTitle() const {
    CString title = m_path.empty() ? LoadResString(IDS_NEW_PALETTE_TITLE) : platform::GetFileName(m_path);
    if (IsModified())
        title += " ***";
    return title;
}

// The host is told even when the flag keeps its value. Code that assigns m_path directly relies on
// this call after it to bring the new path into the title.
void CPaletteWork::SetModified(bool modified) {
    m_palette.SetModified(modified);
    m_host.TitleChanged();
}

void CPaletteWork::TakePalette(const ::CColorSet& palette) {
    // Only the base class part is assigned; what the editor's own palette class adds stays as it
    // is. The caller still has to refill the list and settle the modified flag.
    static_cast<::CColorSet&>(m_palette) = palette;
}

bool CPaletteWork::OpenPaletteFile(const CString& path) {
    m_handOver = 0;
    // Read into a fresh palette: a failed read leaves the edited one as it was.
    CColorSet read;
    CString error;
    // An empty file reads as a text palette of no colours, but it is no palette: a save cut short leaves one.
    std::error_code ec;
    // If the size cannot be found, the file does not count as empty, and the reader gets to fail
    // and give its reason.
    const bool empty = std::filesystem::file_size(platform::ToOsPath(path), ec) == 0 && !ec;
    if (empty || !read.ReadPaletteFile(path, error)) {
        EditorMessageBox(
            FormatString(LoadResString(IDS_OPEN_FAILED).c_str(), ExplainPaletteReadError(path, error).c_str()),
            MB_ICONSTOP);
        return false;
    }
    TakePalette(read);
    m_host.PaletteReplaced();
    // The path is set only after a successful read, and before SetModified, which puts it into the
    // title.
    m_path = path;
    SetModified(false);
    RefillList();
    // This comes after the flag was cleared, because a Yes to its question changes the palette and
    // sets the flag again.
    MixedMaterialCheck();
    return true;
}

void CPaletteWork::MixedMaterialCheck() {
    int beads = 0, floss = 0;
    m_palette.CountColorsByKind(beads, floss);
    const int kind = m_palette.m_kind;
    // Kind 0 expects beads only and kind 1 floss only; other kinds are not checked. A palette of
    // kind 0 with 40 beads and 3 floss colours asks, and Yes gives all 43 the kind 0.
    if ((kind == 0 && floss == 0) || (kind == 1 && beads == 0) || (kind != 0 && kind != 1))
        return;
    const CString name = GetKindName(kind);
    const CString text =
        FormatString(LoadResString(IDS_MIXED_PALETTE).c_str(), name.c_str(), beads, floss, name.c_str());
    if (EditorMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_palette.SetKindOfAll(kind);
        SetModified(true);
    }
}

bool CPaletteWork::LoadPaletteFromBuffer(const BYTE* bytes, size_t size) {
    CColorSet read;
    CMemoryStream stream(const_cast<BYTE*>(bytes), static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX)));
    // A buffer that does not read leaves the edited palette, its path and the hand-over state as
    // they were.
    if (!read.ReadBinary(stream))
        return false;
    TakePalette(read);
    m_host.PaletteReplaced();
    // From here on SaveModified sends the palette back instead of asking whether to save it.
    m_handOver = 1;
    RefillList();
    m_path = LoadResString(IDS_HAND_OVER_TITLE) + LoadResString(IDS_HAND_OVER_HINT);
    SetModified(false);
    return true;
}

void CPaletteWork::ClearPalette() {
    m_palette.ResetAsNewPalette();
    m_palette.m_paletteText.clear();
    m_palette.SetNameText(CString());
    m_host.PaletteReplaced();
    RefillList();
    SetModified(false);
}

bool CPaletteWork::ImportCsv(const CString& path, CString* failure) {
    const auto fail = [failure](const CString& text) {
        if (failure != nullptr)
            *failure = text;
        return false;
    };
    CCsvLineReader reader(path);
    if (!reader.IsOpen())
        return fail(LoadResString(IDS_CSV_FORMAT_ERROR));
    // The colours are gathered aside, so any failure below leaves the edited palette unchanged.
    CColorSet imported;
    imported.ResetAsNewPalette();
    int n = 0;
    int lineNumber = 0;
    CString line;
    bool continued = false;
    while (reader.ReadLine(line, continued)) {
        // The message names the line of the file, also when a long one is read in pieces.
        if (!continued)
            ++lineNumber;
        // A blank line (the empty one many programs end a file with) holds no colour.
        if (line.find_first_not_of(" \t\r") == CString::npos)
            continue;
        CRgbColor color;
        if (!ParseCsvLine(line, color)) {
            // The rest of a line past the reader's limit is what failed: the length is the reason, not the form.
            const CString where = continued ? FormatString(LoadResString(IDS_CSV_LONG_LINE).c_str(), lineNumber,
                                                           static_cast<int>(kCsvLineLength))
                                            : FormatString(LoadResString(IDS_CSV_BAD_LINE).c_str(), lineNumber);
            return fail(LoadResString(IDS_CSV_FORMAT_ERROR) + "\n" + where);
        }
        // The limit is tested before counting: a file with exactly kMaxCsvColors colours is
        // accepted, and the next colour line fails. Blank lines do not count.
        if (n == kMaxCsvColors)
            return fail(FormatString(LoadResString(IDS_CSV_TOO_MANY_COLORS).c_str(), kMaxCsvColors));
        ++n;
        // The running number serves as both code and index, so the first colour gets code "1" and
        // index 1.
        imported.AddColor(MakeNewColor(color, FormatString("%d", n), n));
    }
    // ReadLine also returns false on a read error; without this test the part read so far would
    // pass for the whole file.
    if (reader.Failed())
        return fail(LoadResString(IDS_CSV_FORMAT_ERROR));
    TakePalette(imported);
    m_host.PaletteReplaced();
    RefillList();
    SetModified(true);
    return true;
}

void CPaletteWork::InsertPaletteFile(const CString& path, int index) {
    CColorSet read;
    CString error;
    if (!read.ReadPaletteFile(path, error)) {
        EditorMessageBox(FormatString(LoadResString(IDS_INSERT_FAILED).c_str(), path.c_str(),
                                      ExplainPaletteReadError(path, error).c_str()),
                         MB_ICONSTOP);
        // The colours read before the damage are still the user's to keep.
        if (read.GetColorCount() == 0)
            return;
    }
    // In a palette of 10 colours an index of 25 becomes 10, the end, and -3 becomes 0. Adding i to
    // the position below keeps the inserted colours in their file order.
    const int at = std::min(m_palette.GetColorCount(), std::max(index, 0));
    for (int i = 0; i < read.GetColorCount(); ++i)
        m_palette.InsertColor(read.m_colors[static_cast<size_t>(i)], at + i);
    RefillList();
    SetModified(true);
}

bool CPaletteWork::IsDroppablePalette(const CString& path) {
    // Only the first four characters are compared, without regard to case, so a longer extension
    // beginning with ".bpl" is accepted too.
    return platform::Cp1251CompareNoCase(platform::GetDottedExtension(path).substr(0, 4), ".bpl") == 0;
}

void CPaletteWork::OnDropFile(const CString& path, int hitItem) {
    std::error_code ec;
    // Folders and paths that no longer exist are passed over without a message.
    if (!std::filesystem::is_regular_file(platform::ToOsPath(path), ec))
        return;
    if (!IsDroppablePalette(path)) {
        EditorMessageBox(IDS_DROP_ONLY_PALETTES, MB_ICONSTOP);
        return;
    }
    // The colours go below the row they were dropped on; a hit of -1 gives index 0, the top of the
    // palette.
    InsertPaletteFile(path, hitItem + 1);
}

// Shows the palette afresh; the argument has no effect. Callers that want to keep the selection
// note it before and select it again afterwards.
void CPaletteWork::RefillList(bool) {
    m_list.SetColorSet(m_palette, false);
    m_host.ListChanged();
}

bool CPaletteWork::CollectPaletteFromList(bool askNames) {
    // All rows are checked before anything changes, so a false result leaves the palette as it
    // was, and the loops below may use the entries without testing them.
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        if (!m_list.GetItemEntry(item)) {
            EditorMessageBox(IDS_ROW_WITHOUT_COLOR, MB_ICONSTOP);
            return false;
        }
    }
    // A palette without a name gives an empty base, and then no row is named and no question
    // asked. SaveTo sets the name from the file path before it comes here.
    const CString base = platform::GetFileTitle(m_palette.GetNameText());
    if (askNames && !base.empty()) {
        // A colour of no palette belongs to this one. Colours of another palette are named after the file only
        // when the user says so: one question for the whole palette, answered for every such row at once.
        const CPaletteColor* first = nullptr;
        for (int item = 0; item < m_list.GetItemCount(); ++item) {
            CPaletteColor& row = *m_list.GetItemEntry(item);
            if (row.m_paletteName.empty())
                row.m_paletteName = base;
            else if (!first && platform::Cp1251CompareNoCase(row.m_paletteName, base) != 0)
                first = &row;
        }
        if (first) {
            const CString text = FormatString(LoadResString(IDS_PALETTE_NAME_DIFFERS).c_str(), first->m_mfgCode.c_str(),
                                              first->m_paletteName.c_str(), base.c_str());
            if (EditorMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
                for (int item = 0; item < m_list.GetItemCount(); ++item)
                    m_list.GetItemEntry(item)->m_paletteName = base;
        }
    }
    // The palette is rebuilt from nothing, so it takes the order of the list and loses colours
    // that have no row. Each colour also takes the palette's kind.
    m_palette.RemoveAllColors();
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        CPaletteColor color = *m_list.GetItemEntry(item);
        color.m_kind = m_palette.m_kind;
        m_palette.AddColor(color);
    }
    return true;
}

bool CPaletteWork::ReplaceSelectedColor(const CPaletteColor& color) {
    // Only the list row changes here; the palette gets the colour when it is next collected from
    // the list.
    if (!m_list.SetSelectedEntry(color))
        return false;
    m_host.ListChanged();
    return true;
}

void CPaletteWork::DeleteColor(const CString& mfgCode, int item) {
    if (m_list.IsItemSelected(item))
        m_list.SelectItem(item, false);
    // The palette's colour is found by code and the row by position, so both arguments must name
    // the same colour.
    m_palette.DeleteColorByMfg(mfgCode);
    m_list.DeleteRow(item);
    m_host.ListChanged();
    SetModified(true);
}

void CPaletteWork::InsertRow(int item, const CPaletteColor& color, int row) {
    m_list.InsertRow(item, color, row);
    m_host.ListChanged();
}

void CPaletteWork::SelectRow(int item) {
    m_list.SelectItem(item);
    m_host.ListChanged();
}

void CPaletteWork::AddColorAfterSelection(const CPaletteColor& color) {
    const int selected = m_list.GetSelectedItem();
    // With row 3 selected the colour goes to position 4; with nothing selected it goes to the top.
    // The limit keeps the position within the palette should the list have more rows.
    const int at = selected >= 0 ? std::min(selected + 1, m_palette.GetColorCount()) : 0;
    m_palette.InsertColor(color, at);
    RefillList();
    SelectRow(at);
    SetModified(true);
}

int CPaletteWork::NextColorIndex() const {
    // Based on the largest index rather than the number of colours, so that deleted colours cause
    // no duplicates: 1, 2 and 7 give 8. An empty palette gives 1.
    int largest = 0;
    for (const CPaletteColor& c : m_palette.m_colors)
        largest = std::max(largest, static_cast<int>(c.m_index));
    return largest + 1;
}

void CPaletteWork::RenumberColors() {
    for (size_t i = 0; i < m_palette.m_colors.size(); ++i)
        m_palette.m_colors[i].m_index = static_cast<int32_t>(i + 1);
    // The selected row is noted before the refill and selected again after it; renumbering does
    // not move rows, so the position still fits.
    const int selected = m_list.GetSelectedItem();
    RefillList();
    if (selected >= 0)
        SelectRow(selected);
}

void CPaletteWork::TakeListOrder() {
    // The rows are first put in the order shown, then copied; the other way round the palette
    // would get the old order.
    m_list.RebuildRowsFromListOrder();
    m_list.CopyRowsToColorSet(m_palette);
    m_host.ListChanged();
    SetModified(true);
}

void CPaletteWork::ApplyPackageChanges(const std::vector<CPackageChange>& changes) {
    bool changed = false;
    for (const CPackageChange& change : changes)
        for (const CString& code : change.codes)
            for (int item = 0; item < m_list.GetItemCount(); ++item)
                if (CPaletteColor* row = m_list.GetItemEntry(item); row != nullptr && row->m_mfgCode == code) {
                    row->SetTubeInfo(change.values);
                    changed = true;
                    // For each code only the first row carrying it takes the values.
                    break;
                }
    if (!changed)
        return;
    // The values were set in the list rows, so the palette is rebuilt from them.
    CollectPaletteFromList();
    m_host.ListChanged();
    SetModified(true);
}

bool CPaletteWork::SetAllMarks(BYTE mark) {
    const bool changed = m_list.SetAllMarks(mark);
    m_host.ListChanged();
    if (changed)
        SetModified(true);
    return changed;
}

void CPaletteWork::ChangeMarks(int how) {
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        // 0 marks every row, 1 clears every mark, and any other value turns each mark over.
        if (CPaletteColor* row = m_list.GetItemEntry(item))
            row->m_enabled = how == 0 ? 1 : how == 1 ? 0 : (row->m_enabled ? 0 : 1);
    }
    m_host.ListChanged();
}

CString CPaletteWork::GetStatusText() const {
    return FormatString(LoadResString(IDS_MARKED_OF_COLORS).c_str(), m_list.CountMarkedRows(), m_list.GetItemCount());
}

bool CPaletteWork::SaveModified() {
    // A palette handed over goes back to its sender, whether it was modified or not; false means
    // that it could not be made ready to send.
    if (m_handOver)
        return SendPaletteToMain();
    return AskSaveChanges();
}

bool CPaletteWork::AskSaveChanges() {
    // True lets the caller go on: nothing to save, saved, or the user chose No. False stops it:
    // the user cancelled or the save failed.
    if (!IsModified())
        return true;
    switch (EditorMessageBox(IDS_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Save();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CPaletteWork::Save() {
    if (!m_path.empty())
        return SaveTo(m_path);
    CString path;
    // An empty path counts as a cancelled dialog.
    if (!m_host.AskSavePath(IDS_SAVE_NEW_PALETTE_AS, path) || path.empty())
        return false;
    return SaveTo(path);
}

bool CPaletteWork::SaveAs(const CString& path) {
    return !path.empty() && SaveTo(path);
}

bool CPaletteWork::SaveTo(CString path) {
    m_palette.SetPaletteExtension(path);
    // The palette is named after the file it is written to; a failed write leaves it with the name it had.
    // So do the colours the user let take the file's name.
    const CString name = m_palette.GetNameText();
    std::vector<CString> rowNames;
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        if (const CPaletteColor* row = m_list.GetItemEntry(item))
            rowNames.push_back(row->m_paletteName);
    // Both ways of failing below go through this, since the palette's name and the names in the
    // rows are changed before the file is written.
    const auto restore = [&] {
        m_palette.SetNameText(name);
        for (int item = 0; item < m_list.GetItemCount() && static_cast<size_t>(item) < rowNames.size(); ++item)
            if (CPaletteColor* row = m_list.GetItemEntry(item))
                row->m_paletteName = rowNames[static_cast<size_t>(item)];
    };
    m_palette.SetNameText(path);
    if (!CollectPaletteFromList(true)) {
        restore();
        return false;
    }
    // Successful calls do not reset errno, so a value left from earlier could otherwise be shown
    // as the reason.
    errno = 0;
    if (!m_palette.SaveFile(path)) {
        restore();
        // The file on disk is the one before this save; the document keeps its path and stays modified.
        CString text = FormatString(LoadResString(IDS_PALETTE_FILE_SAVE_ERROR).c_str(), path.c_str());
        if (CString reason; GetLastErrorText(reason))
            text += "\n" + reason;
        EditorMessageBox(text, MB_ICONSTOP);
        return false;
    }
    m_path = path;
    RefillList(true);
    SetModified(false);
    RenumberColors();
    return true;
}

bool CPaletteWork::SendPaletteToMain() {
    if (!CollectPaletteFromList(true))
        return false;
    if (m_palette.GetEnabledColorCount() == 0) {
        EditorMessageBox(IDS_NO_MARKED_COLOR, MB_ICONSTOP);
        return false;
    }
    // A set m_sendToMain takes the place of the window message. The modified flag is cleared only
    // when the palette was sent.
    const bool sent = m_sendToMain ? m_sendToMain(m_palette) : m_palette.SendToWindow(StitchoraWndClass, 102);
    if (sent)
        SetModified(false);
    return true;
}

const ::CColorSet* CPaletteWork::CollectPaletteForUndo() {
    // The pointer is to the live palette, so its contents must be used before the next edit. Null
    // means that a row had no colour, which the user has already been told.
    return CollectPaletteFromList() ? &m_palette : nullptr;
}

void CPaletteWork::RestoreFromUndo(const ::CColorSet& palette) {
    // The flag is noted before the palette is replaced and set again afterwards, so restoring
    // alone does not change it.
    const bool modified = IsModified();
    const int selected = m_list.GetSelectedItem();
    TakePalette(palette);
    m_palette.SetModified(modified);
    RefillList(true);
    // If row 9 was selected and the restored list has 5 rows, row 4 is selected.
    if (selected >= 0 && m_list.GetItemCount() > 0)
        SelectRow(std::min(selected, m_list.GetItemCount() - 1));
}

} // namespace tintarium
