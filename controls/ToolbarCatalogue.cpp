/*
 * Maps toolbar commands to icon ids. The constant table is copied into a vector by
 * BuildToolbarCommandTable, and both the lookup and the table getter read that vector, so the
 * build has to run before either is of use. The order of the entries is kept from the constant
 * table through to the callers of the getter.
 */
#include "controls/BmToolbarLayout.h"
#include "resources/ids/Stitchora_RU.h"

namespace {
// Command id -> icon id, in the catalogue's order.
constexpr std::pair<int, int> kCatalogue[] = {
    {ID_FILE_NEW, 594},
    {ID_BALL_3D, 860},
    {ID_CURVED_SQUARE, 864},
    {ID_FILE_OPEN, 568},
    {ID_FILE_SAVE, 570},
    {ID_FILE_SAVE_AS, 571},
    {ID_PICTURE_COLORS, 621},
    {ID_EXPORT_PDF, 622},
    {ID_EXPORT_PICTURE, 624},
    {ID_EXPORT_CLIPBOARD, 783},
    {ID_FILE_PRINT, 572},
    {ID_IMPORT_FLOSS, 573},
    {ID_IMPORT_SATIN, 574},
    {ID_IMPORT_GLASSWRIGHT, 575},
    {ID_DESIGN_PROPERTIES, 625},
    {ID_DESIGN_PROTECTION, 643},
    {ID_APP_EXIT, 576},
    {ID_FILE_CLEAR, 577},
    {ID_EDIT_UNDO, 634},
    {ID_EDIT_REDO, 636},
    {ID_MATCH_COLORS, 669},
    {ID_REPLACE_COLOR, 631},
    {ID_REPLACE_PALETTE, 773},
    {ID_DESIGN_COLORS, 810},
    {ID_REPEAT_DESIGN, 640},
    {ID_REFLECT_ROTATE, 791},
    {ID_SYMMETRIC_DRAWING, 859},
    {ID_ADD_REMOVE_ROWS, 869},
    {ID_COPY_STAR_SIDE, 783},
    {ID_PASTE_STAR_SIDE, 787},
    {ID_DESIGN_WINDOW, 641},
    {ID_SHOWN_COLORS, 677},
    {ID_VIEW_REFRESH, 881},
    {ID_VIEW_BEAD_OUTLINE, 842},
    {ID_VIEW_OUTLINE_SETTINGS, 843},
    {ID_VIEW_TOOLBAR, 820},
    {ID_VIEW_BEAD_RULERS, 676},
    {ID_VIEW_STATUS_BAR, 658},
    {ID_VIEW_NAVIGATOR, 816},
    {ID_ORIGINAL_ON_PANE, 674},
    {ID_VIEW_SHAPE_PANE, 818},
    {ID_SHAPE_BALL, 681},
    {ID_SHAPE_BALL_LEFT, 683},
    {ID_SHAPE_BALL_RIGHT, 685},
    {ID_SHAPE_CIRCLE, 686},
    {ID_SHAPE_SEQUIN, 687},
    {ID_SHAPE_OVAL_LEFT, 690},
    {ID_SHAPE_OVAL_RIGHT, 691},
    {ID_SHAPE_FLAT_OVAL_LEFT, 689},
    {ID_SHAPE_FLAT_OVAL_RIGHT, 694},
    {ID_SHAPE_CYLINDER_HORIZONTAL, 697},
    {ID_SHAPE_CYLINDER_VERTICAL, 698},
    {ID_SHAPE_SQUARE, 700},
    {ID_SHAPE_FLAT_SQUARE, 699},
    {ID_SHAPE_RHOMB, 702},
    {ID_SHAPE_FLAT_RHOMB, 701},
    {ID_SHAPE_TRIANGLE_LEFT, 703},
    {ID_SHAPE_TRIANGLE_RIGHT, 704},
    {ID_SHAPE_TRIANGLE_UP, 705},
    {ID_SHAPE_TRIANGLE_DOWN, 706},
    {ID_SHAPE_STAR_OF_DAVID, 707},
    {ID_SHAPE_HEXAGON, 708},
    {ID_SHAPE_OCTAGON, 709},
    {ID_SHAPE_BY_COLOR_CODE, 735},
    {ID_SHAPE_INDIVIDUAL, 736},
    {ID_COLOR_CODE_SHAPES, 834},
    {ID_SHAPE_PANEL_SETUP, 811},
    {ID_SYMBOLS_SLANTED, 775},
    {ID_WORD_CHART, 823},
    {ID_VIEW_STAR_MARKERS, 824},
    {ID_SYMBOLS_NO_COLOR, 821},
    {ID_SYMBOLS_ONLY_NO_COLOR, 822},
    {ID_SYMBOLS_REVERSE_COLOR, 825},
    {ID_SYMBOLS_USER_COLOR, 826},
    {ID_SYMBOLS_SETUP, 779},
    {ID_COLOR_SYMBOLS_LIST, 807},
    {ID_BEAD_MARK_A, 827},
    {ID_BEAD_MARK_B, 828},
    {ID_BEAD_MARK_CLEAR, 829},
    {ID_MAGNIFIER, 853},
    {ID_COLOR_CURSOR, 854},
    {ID_APP_PREFERENCES, 648},
    {ID_DESIGN_SETTINGS, 649},
    {ID_PACKAGE_VOLUME_PRICE, 790},
    {ID_PALETTE_EDITOR, 650},
    {ID_APP_ABOUT, 615},
    {ID_HELP_DESCRIPTION, 830},
    {ID_HELP_WEBSITE, 831},
    {ID_HELP_VK_PAGE, 619},
};
// Adding or removing a command means changing this count too. Icon ids may repeat, as 783 does, so
// an icon does not identify its command.
static_assert(std::size(kCatalogue) == 89);

// Empty until BuildToolbarCommandTable runs.
std::vector<std::pair<int, int>> g_catalogue;
} // namespace

// The first 22 icons and the last two are those of the ID_SHAPE_ commands from ID_SHAPE_BALL to
// ID_SHAPE_INDIVIDUAL, in the same order; the 15 between, 710 to 729, have no command in the
// catalogue.
const int kBeadAppearanceIcons[39] = {681, 683, 685, 686, 687, 690, 691, 689, 694, 697, 698, 700, 699,
                                      702, 701, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713,
                                      714, 715, 716, 719, 722, 723, 725, 726, 727, 728, 729, 735, 736};

// Replaces the contents, so a second call adds no duplicates, but it invalidates iterators taken
// from GetToolbarCommandTable.
void BuildToolbarCommandTable() {
    g_catalogue.assign(std::begin(kCatalogue), std::end(kCatalogue));
}

// Scans from the front and returns the first match: ID_FILE_OPEN gives 568. An unknown command
// gives -1, and so does each command before the table is built.
int FindToolbarIconId(int command) {
    for (const auto& [id, icon] : g_catalogue)
        if (id == command)
            return icon;
    return -1;
}

const std::vector<std::pair<int, int>>& GetToolbarCommandTable() {
    return g_catalogue;
}
