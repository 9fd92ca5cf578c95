#!/usr/bin/env bash
# The command-number check finds a command's number in code, in a case label, a table or a comment, and lets pass
# the name, a longer number holding it, a text in quotes and the platform folder below the resources. It finds a
# string's number where a call takes a string id, and lets pass its name and a number no string table gives. It
# finds a string id defined by a number in code (an IDS_ name, or a k constant or table a string call takes) and
# lets pass one defined by its table name, a k constant no string call takes and the platform folder. It follows
# ids to the helpers that hand them on to a lookup (a file's own Format(UINT id, ...), a header's SetListTitle, a
# constructor, a base class keeping the id in a member, a table's column) and through locals, and lets pass the
# numbers at a helper's other places and another file's helper of the same name.
#   check-command-ids_test.sh
scripts=$(cd "$(dirname "$0")/.." && pwd)
. "$scripts/tests/expect-check.sh"

make_tree() {
    rm -rf "$root/tree"
    mkdir -p "$root/tree/resources/Prog_RU" "$root/tree/platform" "$root/tree/app/tests" "$root/tree/journeys"
    echo 'set(STITCHORA_FOLDERS platform resources app)' >"$root/tree/CMakeLists.txt"
    printf 'MENU\t128 IDR_MAIN\n\tPOPUP\tFile\n\t\tITEM\t32133 ID_FILE_CLEAR\tClear\n\t\tITEM\t1283 ID_RAY_COPY\tCopy\n' \
        >"$root/tree/resources/Prog_RU/menus.txt"
    printf '127\t24x24\t22777 | 57643\n' >"$root/tree/resources/Prog_RU/toolbars.txt"
    printf '5\tCtrl+S\t22778\n' >"$root/tree/resources/Prog_RU/accelerators.txt"
    printf '# code only\n32047 ID_SYMBOLS_BUTTON\t# a button\n' >"$root/tree/resources/Prog_RU/commands.txt"
    printf '# id [NAME] <tab> text\n290 IDS_SAVE_QUESTION\tSave?\n516\tNo design\n' >"$root/tree/resources/Prog_RU/strings.txt"
    cat >"$root/tree/app/Frame.cpp" <<'CPP'
#include "resources/ids/Prog_RU.h"
void OnCommand(UINT id) {
    switch (id) {
    case ID_FILE_CLEAR: // clears the design
        break;
    }
    Log("command 32133 on the loom", 320133, 1.32133, x32047, 1283);
    MessageBoxById(IDS_SAVE_QUESTION, MB_YESNO);
    MessageBoxById(1, MB_OK);
    Prompt(290, LoadResString(IDS_SAVE_QUESTION));
    LoadResString(kAsked);
    Log("IDS_NOTE = 290");
}
constexpr UINT kAsked = IDS_SAVE_QUESTION;
constexpr UINT kWidth = 290;
CPP
    printf 'constexpr int kLastDirect = 32133;\nconstexpr UINT IDS_SHEET = 400;\n' >"$root/tree/platform/Ids.cpp"
}
expect() { # expect <pass|fail> <what> [<text the output must hold>]
    expect_check "$scripts/check-command-ids.sh" "$root/tree" "$@"
}

make_tree
expect pass "names, longer numbers, texts, small ids, numbers no string table gives and the platform folder"

for use in 'case 32133:' 'PostCommand(editor, 22777);' '{57643, E::Always},' '// ---- Command 32047' \
           'SendMessage(w, WM_COMMAND, 22778);'; do
    make_tree
    printf '%s\n' "$use" >"$root/tree/app/tests/Frame_test.cpp"
    expect fail "$use" "app/tests/Frame_test.cpp:1: command"
done

make_tree
printf 'run.Command(32047);\n' >"$root/tree/journeys/Walk_test.cpp"
expect fail "a journey's command" "journeys/Walk_test.cpp:1: command 32047"

for use in 'MessageBoxById(290, MB_YESNO);' 'EXPECT_EQ(text, LoadResString( 516));' 'Str(516)' \
           'platform::LoadResourceString(290)'; do
    make_tree
    printf '%s\n' "$use" >"$root/tree/app/tests/Frame_test.cpp"
    expect fail "$use" "app/tests/Frame_test.cpp:1: string"
done

for use in 'EXPECT_EQ(name, Str(static_cast<UINT>(516 + c)));' 'LoadResString(static_cast<UINT>( 290));'; do
    make_tree
    printf '%s\n' "$use" >"$root/tree/app/tests/Frame_test.cpp"
    expect fail "$use" "app/tests/Frame_test.cpp:1: string"
done

# A string id gets its number in its table only; the code names it.
for use in 'constexpr UINT IDS_CAPTION = 599;' 'enum : UINT { IDS_FIND_TOTAL = 1105, IDS_FIND_NO_MORE = 1107 };' \
           '    IDS_BAD_NAME = 522,' '#define IDS_NOTICE 348' 'static constexpr UINT IDS_CAPTION{599};'; do
    make_tree
    printf '%s\n' "$use" >"$root/tree/app/Ids.h"
    expect fail "$use" "app/Ids.h:1: string id IDS_"
done
for use in 'constexpr UINT kNoBrowser = 61885;|MessageBoxById(kNoBrowser, MB_OK);' \
           'constexpr UINT kTexts[] = {258, 261};|AddItem(LoadResString(kTexts[i]));' \
           'const UINT kUnits[3] = {59063, 1717, 1718};|Str(kUnits[u]);'; do
    make_tree
    printf '%s\n' "${use%%|*}" "${use#*|}" >"$root/tree/app/Texts.cpp"
    expect fail "${use%%|*}" "app/Texts.cpp:1: string id k"
done

# Helpers: app/Lists.h shares its helpers; app/Texts.cpp has a Format of its own; platform/Page.h keeps a
# page's caption id in a member that a lookup takes.
helpers() {
    cat >"$root/tree/app/Lists.h" <<'CPP'
inline void SetListTitle(int list, UINT title) { SetText(list, LoadResString(title)); }
class CFontChooser {
public:
    CFontChooser(LOGFONT* font, UINT captionId, CWnd* parent) { m_caption = LoadResString(captionId); }
};
inline void FillChoice(int id, std::initializer_list<std::pair<UINT, int>> items) {
    for (const auto& [text, data] : items)
        AddItem(id, LoadResString(text), data);
}
CPP
    cat >"$root/tree/platform/Page.h" <<'CPP'
class CPage {
public:
    CPage(UINT templateId, UINT captionId) : m_captionId(captionId) {}
    CString Caption() const { return LoadResourceString(m_captionId); }
    UINT m_captionId;
};
CPP
    printf 'CString Format(UINT id, int n) { return FormatText(LoadResString(id), n); }\n' >"$root/tree/app/Texts.cpp"
}
for use in 'constexpr UINT kBeadText = 516;|CString Place() { return Format(kBeadText, 3); }|kBeadText' \
           'constexpr UINT kRowsTitle = 516;|void Fill() { SetListTitle(IDC_ROWS, kRowsTitle); }|kRowsTitle' \
           'constexpr UINT kFontCaption = 290;|void Pick() { CFontChooser chooser(&font, kFontCaption, this); }|kFontCaption' \
           'constexpr UINT kPageCaption = 290;|CSymbolsPage::CSymbolsPage() : CPage(IDD, kPageCaption) {}|kPageCaption' \
           'constexpr UINT kRowText = 516;|void Fill() { FillChoice(IDC_STYLE, {{kRowText, 0}, {IDS_SAVE_QUESTION, 1}}); }|kRowText' \
           'constexpr UINT kWide = 516;|void Fill(bool w) { const UINT text = w ? kWide : IDS_SAVE_QUESTION; Add(LoadResString(text)); }|kWide' \
           'constexpr UINT kScopes[] = {290, 516};|void Fill() { for (UINT id : kScopes) combo.AddString(LoadResString(id)); }|kScopes'; do
    make_tree
    helpers
    printf '%s\n' "$(echo "$use" | cut -d'|' -f1)" "$(echo "$use" | cut -d'|' -f2)" >>"$root/tree/app/Texts.cpp"
    expect fail "$(echo "$use" | cut -d'|' -f2)" "app/Texts.cpp:2: string id $(echo "$use" | cut -d'|' -f3)"
done
for use in 'CString Place() { return Format(516, 3); }' 'void Fill() { SetListTitle(IDC_ROWS, 290); }' \
           'void Pick() { CFontChooser chooser(&font, 290, this); }' 'CSymbolsPage::CSymbolsPage() : CPage(IDD, 516) {}' \
           'void Fill() { FillChoice(IDC_STYLE, {{516, 0}}); }' 'CString Side(int s) { return LoadResString(s < 4 ? kSides[s] : 290); }' \
           'void Tips() { const std::pair<UINT, UINT> tips[] = {{IDC_FONT, 516}}; for (const auto& [control, tip] : tips) Tip(control, LoadResString(tip)); }'; do
    make_tree
    helpers
    printf '%s\n' "$use" >>"$root/tree/app/Texts.cpp"
    expect fail "$use" "app/Texts.cpp:2: string"
done
# A helper's other places, another file's Format, a column no lookup takes and a parameter's callers' locals.
make_tree
helpers
cat >>"$root/tree/app/Texts.cpp" <<'CPP'
constexpr int kWidth = 290;
CString Place() { return Format(IDS_SAVE_QUESTION, kWidth); }
void Fill() { SetListTitle(516, IDS_SAVE_QUESTION); FillChoice(IDC_STYLE, {{IDS_SAVE_QUESTION, 516}}); }
void Tips() { const std::pair<UINT, UINT> tips[] = {{516, IDS_SAVE_QUESTION}}; for (const auto& [control, tip] : tips) Tip(control, LoadResString(tip)); }
CString Name(UINT id) { return LoadResString(id); }
void Icons() { for (UINT id : {290, 516}) SetIcon(id); }
CPP
printf 'CString Format(int width, int n);\nvoid Draw() { Paint(Format(516, 2)); }\n' >"$root/tree/app/Other.cpp"
expect pass "numbers at a helper's other places, another file's helper, a column no lookup takes, a parameter"

[ $failures -eq 0 ]
