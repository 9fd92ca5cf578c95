// What the started Stitchora shows about a design is what the design is, after every painting tool, edit command
// and design tool on every topology: the bead counts of the control pane, the status bar and the properties agree
// with a count taken from the design, the view shows the change, the design keeps its name and the author's
// settings, and undo and redo give back the counts and the picture of before and after.
#include "journeys/wiring/WiringSupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/AppStatusBar.h"
#include "controls/ui/BmToolbar.h"
#include "design/FlatLayout.h"
#include "design/PatternKind.h"
#include "design/tests/SavedParts.h"
#include "foundation/DoublePoint.h"
#include "foundation/Texts.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/MultiColorList.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/DesignRepeatTools.h"
#include "tools/ui/AddRemoveGeomDlg.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/ToolDialogs.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <wx/bmpcbox.h>
#include <wx/listctrl.h>

#include <cctype>
#include <functional>
#include <map>

namespace wiring_design_state_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// What the author gave the design, which no tool may take away.
constexpr char kName[] = "Wired";
constexpr char kAuthor[] = "Ann Weaver";
constexpr char kNotes[] = "for the spring fair";
constexpr char kExportPassword[] = "pw";
constexpr char kPdfFile[] = "/tmp/Wired.pdf";

CPattern Dressed(CPattern design) {
    design.m_name = kName;
    design.m_attr.m_author = kAuthor;
    design.m_attr.m_comments = kNotes;
    design.m_exportPassword = kExportPassword;
    design.m_pdfData.targetFile = kPdfFile;
    // Symbols as a new design gets them, so that showing them shows something.
    CColorSet& palette = design.GetPart(0).m_palette;
    palette.AssignSymbolsByUsage(design, 0);
    return design;
}

void ExpectOwnPropertiesKept(const CPattern& design, const std::string& step) {
    EXPECT_NE(design.m_name.find(kName), CString::npos) << step << ": the name went (" << design.m_name << ")";
    // A design the wizard made has only its name.
    if (step.rfind("wizard", 0) == 0)
        return;
    EXPECT_EQ(design.m_attr.m_author, kAuthor) << step;
    EXPECT_EQ(design.m_attr.m_comments, kNotes) << step;
    EXPECT_EQ(design.m_exportPassword, kExportPassword) << step;
    EXPECT_EQ(design.m_pdfData.targetFile, kPdfFile) << step;
}

// The counts taken from the design itself: per colour code as the colour lists count (a star's beads of the side
// in view, otherwise the shown ones), in all as the properties count (a star's beads of either side, otherwise the
// shown ones), and the shown beads of part 0 as the status bar counts them.
struct DesignCounts {
    std::map<CString, int> byCode;
    int total = 0;
    int shownOfPart = 0;
};

DesignCounts CountDesign(const CPattern& design) {
    DesignCounts counts;
    const bool star = design.IsAnyStar();
    const int inView =
        design.IsStar() ? (design.m_visibleSide >= 0 && design.m_visibleSide <= 2 ? design.m_visibleSide + 1 : 1) : 0;
    const CColorSet& palette = design.GetPart(0).m_palette;
    for (int k = 0; k < design.GetPartCount(); ++k) {
        for (const CBeadCell& bead : design.GetPart(k).m_beads) {
            for (const CBeadSubCell& sub : bead.m_subCells) {
                if (k == 0 && sub.m_shown != 0)
                    ++counts.shownOfPart;
                if (sub.m_colorIndex < 0 || sub.m_colorIndex >= palette.GetColorCount())
                    continue;
                if (inView != 0 ? (bead.m_side & inView) != 0 : sub.m_shown != 0)
                    ++counts.byCode[palette.GetColor(sub.m_colorIndex)->m_mfgCode];
                if (star ? (bead.m_side & 3) != 0 : sub.m_shown != 0)
                    ++counts.total;
            }
        }
    }
    return counts;
}

// A number written with blanks between digit groups, from the position on.
int ReadGroupedNumber(const std::string& text, size_t from) {
    std::string digits;
    for (size_t i = from; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digits += text[i];
        else if (text[i] != ' ' || digits.empty())
            break;
    }
    return digits.empty() ? -1 : std::stoi(digits);
}

std::map<CString, int> PaneCounts(CMainFrame* frame) {
    std::vector<CPaletteColor> rows;
    frame->GetCtrlPane()->GetColorList()->GetDisplayedEntries(rows);
    std::map<CString, int> counts;
    for (const CPaletteColor& row : rows)
        if (row.m_count != 0)
            counts[row.m_mfgCode] += static_cast<int>(row.m_count);
    return counts;
}

// "Реальный размер ... см, <count> бусинок".
int StatusBarCount(CMainFrame* frame) {
    const std::string text = platform::Cp1251ToUtf8(frame->GetAppStatusBar()->FormatStatusText(1));
    const size_t comma = text.rfind(", ");
    return comma == std::string::npos ? -1 : ReadGroupedNumber(text, comma + 2);
}

// The "Число бусинок" row of the properties' statistics, the sheet opened by its command and cancelled.
int PropertiesCount(CStitchoraRun& stitchora) {
    int count = -2;
    platform::uitest::CDialogScript script;
    script.When(IDS_DESIGN_PROPERTIES_CAPTION)
        .Then([&count](platform::uitest::IModalWindow& window) {
            auto* list = dynamic_cast<wxListCtrl*>(platform::uitest::ScriptControl(window, 1591));
            if (list == nullptr)
                return;
            for (long row = 0; row < list->GetItemCount(); ++row)
                if (list->GetItemText(row, 0).utf8_string() == "Число бусинок")
                    count = ReadGroupedNumber(list->GetItemText(row, 1).utf8_string(), 0);
        })
        .Press(IDCANCEL);
    stitchora.Command(ID_DESIGN_PROPERTIES);
    return count;
}

struct Shown {
    std::map<CString, int> pane;
    int status = -1;
    int properties = -1;
    wxImage picture;
};

Shown WhatIsShown(CStitchoraRun& stitchora) {
    PumpEvents();
    Shown shown;
    shown.pane = PaneCounts(stitchora.Frame());
    shown.status = StatusBarCount(stitchora.Frame());
    shown.properties = PropertiesCount(stitchora);
    shown.picture = platform::uitest::WindowPixels(stitchora.View());
    return shown;
}

// A bead repainted on its own over its neighbours may leave a few pixels where beads overlap otherwise than a full
// render draws them; a bead that was not repainted at all differs by its whole area.
constexpr size_t kOverlapPixels = 64;

size_t DifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return static_cast<size_t>(-1);
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    size_t count = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2])
            ++count;
    return count;
}

// Every window agrees with the design.
void ExpectTrueToDesign(CStitchoraRun& stitchora, const Shown& shown, const std::string& step) {
    const CPattern& design = stitchora.View()->m_pattern;
    const DesignCounts counts = CountDesign(design);
    EXPECT_EQ(shown.pane, counts.byCode) << step << ": the control pane's counts";
    EXPECT_EQ(shown.status, counts.shownOfPart) << step << ": the status bar's count";
    EXPECT_EQ(shown.properties, counts.total) << step << ": the properties' count";
    ExpectOwnPropertiesKept(design, step);
    EXPECT_NE(stitchora.Frame()->GetTitle().utf8_string().find(kName), std::string::npos)
        << step << ": the title " << stitchora.Frame()->GetTitle().utf8_string();
}

// The shown beads of part 0, in index order.
std::vector<int> ShownBeads(const CPattern& design) {
    std::vector<int> beads;
    const CDesignPart& part = design.GetPart(0);
    for (int i = 0; i < part.GetBeadCount(); ++i)
        if (part.GetBead(i).IsShown())
            beads.push_back(i);
    return beads;
}

// Selects in the pane a colour the bead does not have.
void ChooseOtherColour(CMainFrame* frame, const CPattern& design, int bead) {
    const CBeadCell& cell = design.GetPart(0).GetBead(bead);
    const int current = cell.m_subCells.empty() ? 0 : cell.m_subCells[0].m_colorIndex;
    const CColorSet& palette = design.GetPart(0).m_palette;
    const CPaletteColor* other = palette.GetColor((current + 1) % palette.GetColorCount());
    ASSERT_NE(other, nullptr);
    // The pane lists the colours in use; a new one is added to it as the colour of a bead would be.
    frame->AddPartColorToList(0, *other, (current + 1) % palette.GetColorCount());
    PumpEvents();
}

// One step as a person takes it; `beadsChange` says that a bead's colour changes where it was painted.
struct Step {
    const char* name;
    std::function<bool(CStitchoraRun&)> applies;
    std::function<void(CStitchoraRun&)> run;
    bool beadsChange = false;
    // The step shows something new; one that ends as it began (a cancelled window) shows the design as it was.
    bool showsChange = true;
};

bool Always(CStitchoraRun&) {
    return true;
}

bool Enabled(CStitchoraRun& stitchora, UINT id) {
    stitchora.Frame()->UpdateCommandUI();
    return stitchora.IsEnabled(id);
}

int Kind(CStitchoraRun& stitchora) {
    return stitchora.View()->m_pattern.m_kind;
}

// The shown bead of part 0 nearest to a place of the design (0..1 across and down).
int ShownBeadNear(const CPattern& design, double x, double y) {
    int best = -1;
    double bestDistance = 0;
    for (int bead : ShownBeads(design)) {
        const CBeadCell& cell = design.GetPart(0).GetBead(bead);
        const double d = (cell.m_x - x) * (cell.m_x - x) + (cell.m_y - y) * (cell.m_y - y);
        if (best < 0 || d < bestDistance) {
            best = bead;
            bestDistance = d;
        }
    }
    return best;
}

// A painting tool from the bead nearest one place to the bead nearest another.
Step PaintStep(const char* name, UINT tool, CDoublePoint from, CDoublePoint to) {
    return {name, Always,
            [tool, from, to](CStitchoraRun& stitchora) {
                CTabView* view = stitchora.View();
                const int a = ShownBeadNear(view->m_pattern, from.x, from.y);
                const int b = ShownBeadNear(view->m_pattern, to.x, to.y);
                ASSERT_GE(a, 0);
                ChooseTool(stitchora.Frame(), tool);
                ChooseOtherColour(stitchora.Frame(), view->m_pattern, a);
                if (a == b)
                    ClickBead(view, a);
                else
                    DragBeads(view, a, b);
            },
            true};
}

Step CommandStep(const char* name, UINT id) {
    return {name, [id](CStitchoraRun& stitchora) { return Enabled(stitchora, id); },
            [id](CStitchoraRun& stitchora) { stitchora.Command(id); }};
}

// A modal tool window driven by its buttons, then OK.
Step ModalStep(const char* name, UINT id, UINT templateId, std::vector<UINT> buttons) {
    return {name, [id](CStitchoraRun& stitchora) { return Enabled(stitchora, id); },
            [id, templateId, buttons](CStitchoraRun& stitchora) {
                platform::uitest::CDialogScript script;
                auto& when = script.When(templateId);
                for (UINT button : buttons)
                    when.Press(button);
                stitchora.Command(id);
                EXPECT_EQ(script.Pending(), 0u);
            }};
}

// Add/remove rows: one row more, new beads in the pane's colour, then OK.
Step RowsStep() {
    return {"rows",
            [](CStitchoraRun& stitchora) {
                const int kind = Kind(stitchora);
                return (IsAnyStarKind(kind) || kind == KIND_PEYOTE_TRIANGLE || kind == KIND_TWISTED_SQUARE) &&
                       Enabled(stitchora, ID_ADD_REMOVE_ROWS);
            },
            [](CStitchoraRun& stitchora) {
                CTabView* view = stitchora.View();
                const CPattern& design = view->m_pattern;
                const int rows = (IsStarKind(design.m_kind) ? design.GetMiddleRing() : design.m_ringCount) + 1;
                stitchora.Command(ID_ADD_REMOVE_ROWS);
                ASSERT_NE(view->m_pAddRemoveGeomDlg, nullptr);
                CAddRemoveGeomDlg* dialog = nullptr;
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* rows = dynamic_cast<CAddRemoveGeomDlg*>(window))
                        dialog = rows;
                ASSERT_NE(dialog, nullptr);
                dialog->SetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS, FormatString("%d", rows));
                platform::uitest::ClickButton(dialog->GetDlgItem(CAddRemoveGeomDlg::IDC_APPLY));
                PumpEvents();
                platform::uitest::ClickButton(dialog->GetDlgItem(IDOK));
                PumpEvents();
                EXPECT_EQ(view->m_pAddRemoveGeomDlg, nullptr);
            }};
}

// The toolbar's bead view mode, as a person picks it: 0 paint, 1 remove beads, 2 restore them.
void ChooseBeadViewMode(CMainFrame* frame, int mode) {
    wxBitmapComboBox* box = platform::uitest::ByCommand<wxBitmapComboBox>(frame->GetToolbar(), CBmToolbar::kModeBoxId);
    ASSERT_NE(box, nullptr);
    box->SetSelection(mode);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(mode);
    box->GetEventHandler()->ProcessEvent(event);
    PumpEvents();
}

// Beads removed or restored with the pencil in a bead view mode, the mode put back to painting after.
Step BeadViewStep(const char* name, int mode) {
    return {name, [](CStitchoraRun& s) { return Kind(s) >= 1 && Kind(s) <= 10; },
            [mode](CStitchoraRun& stitchora) {
                CTabView* view = stitchora.View();
                const int bead = ShownBeadNear(view->m_pattern, 0.5, 0.5);
                ASSERT_GE(bead, 0);
                ChooseTool(stitchora.Frame(), IDC_PANE_TOOL_PENCIL);
                ChooseBeadViewMode(stitchora.Frame(), mode);
                ClickBead(view, bead);
                ChooseBeadViewMode(stitchora.Frame(), 0);
            }};
}

std::vector<Step> Steps() {
    return {
        PaintStep("pencil", IDC_PANE_TOOL_PENCIL, {0.35, 0.4}, {0.35, 0.4}),
        PaintStep("line", IDC_PANE_TOOL_LINE, {0.15, 0.5}, {0.85, 0.5}),
        PaintStep("rectangle", IDC_PANE_TOOL_RECTANGLE, {0.3, 0.3}, {0.7, 0.7}),
        PaintStep("circle", IDC_PANE_TOOL_CIRCLE, {0.5, 0.5}, {0.5, 0.25}),
        PaintStep("fill", IDC_PANE_TOOL_REGION, {0.5, 0.5}, {0.5, 0.5}),
        BeadViewStep("bead removed", 1),
        BeadViewStep("bead restored", 2),
        CommandStep("bead shape", ID_SHAPE_CIRCLE),
        CommandStep("symbols", ID_SYMBOLS_UPRIGHT),
        CommandStep("no symbols", ID_SYMBOLS_NONE),
        CommandStep("contour", ID_VIEW_BEAD_OUTLINE),
        CommandStep("twisted square spacing", ID_CURVED_SQUARE),
        RowsStep(),
        ModalStep("rotate and reflect", ID_REFLECT_ROTATE, 2172, {2173, 2175, IDOK}),
        {"repeat a ray", [](CStitchoraRun& s) { return IsRoundKind(Kind(s)) && Enabled(s, ID_REPEAT_DESIGN); },
         ModalStep("", ID_REPEAT_DESIGN, 2156, {10, 2173, IDOK}).run},
        {"repeat by sample", [](CStitchoraRun& s) { return !IsRoundKind(Kind(s)) && Enabled(s, ID_REPEAT_DESIGN); },
         [](CStitchoraRun& s) {
             platform::uitest::CDialogScript script;
             script.When(CDesignBySampleDlg::IDD)
                 .Type(CDesignBySample::IDC_ACROSS, "2")
                 .Type(CDesignBySample::IDC_DOWN, "1")
                 .Press(CDesignBySampleDlg::IDC_REPEAT)
                 .Press(IDOK);
             s.Command(ID_REPEAT_DESIGN);
             EXPECT_EQ(script.Pending(), 0u);
         }},
        CommandStep("star markers", ID_VIEW_STAR_MARKERS),
        CommandStep("symbols in reverse colour", ID_SYMBOLS_REVERSE_COLOR),
        {"rotations cancelled", [](CStitchoraRun& s) { return Enabled(s, ID_REFLECT_ROTATE); },
         [](CStitchoraRun& s) {
             platform::uitest::CDialogScript script;
             script.When(2172).Press(2173).Press(2173).Key(WXK_ESCAPE);
             s.Command(ID_REFLECT_ROTATE);
             EXPECT_EQ(script.Pending(), 0u);
         },
         false, false},
        {"hexagon", [](CStitchoraRun& s) { return Kind(s) == KIND_PEYOTE_TRIANGLE && Enabled(s, ID_TRIANGLE_HEXAGON); },
         [](CStitchoraRun& s) { s.Command(ID_TRIANGLE_HEXAGON); }},
    };
}

struct Topology {
    const char* name;
    std::function<CPattern()> make;
    bool foldBall = false;
};

void PrintTo(const Topology& t, std::ostream* os) {
    *os << t.name;
}

const Topology kTopologies[] = {
    {"Loom",
     [] {
         // The area a loom is fitted into, as the wizard gives it.
         CPattern loom = Loom();
         loom.m_areaWidth = loom.m_physicalWidth;
         loom.m_areaHeight = loom.m_physicalHeight;
         return loom;
     }},
    {"Peyote",
     [] {
         CFlatDesignSize size;
         size.m_kind = 1;
         size.m_columns = 8;
         size.m_rows = 10;
         size.m_beadWidth = size.m_beadHeight = 0.1;
         size.ComputeSize();
         CPattern peyote;
         EXPECT_TRUE(peyote.CreatePeyote(size, FourColours(), RGB(230, 200, 20), 3, 1));
         peyote.m_renderPixelBudget = 400 * 400;
         peyote.m_withoutOriginal = 1;
         return peyote;
     }},
    {"Triangle", [] { return Geometric(KIND_PEYOTE_TRIANGLE, 4); }},
    {"Square", [] { return Geometric(KIND_TWISTED_SQUARE, 4); }},
    {"Pentagon", [] { return Geometric(23, 4); }},
    {"Honeycomb", [] { return Geometric(KIND_HONEYCOMB, 3); }},
    {"Star", [] { return Geometric(40, 5); }},
    {"DoubleStar", [] { return Geometric(112, 4); }},
    {"Ball", [] { return Geometric(KIND_PEYOTE_TRIANGLE, 3); }, true},
};

class DesignState : public ::testing::TestWithParam<Topology> {};

TEST_P(DesignState, EveryStepLeavesTheWindowsTrueToTheDesign) {
    const Topology& t = GetParam();
    CJourneyHome home(std::string("w-state-") + t.name);
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    const CString file = WriteDesign(home, Dressed(t.make()), std::string(t.name) + ".wvd");
    ASSERT_TRUE(stitchora.Start({file}));
    stitchora.Frame()->SetSize(wxRect(0, 0, 1000, 760));
    PumpEvents();
    CTabView* view = stitchora.View();
    ASSERT_TRUE(view->HasDesign());
    ExpectTrueToDesign(stitchora, WhatIsShown(stitchora), "opened");
    // A few steps of the star for a look by eye.
    CScreenshots shots(std::string("w-state-") + t.name);
    const bool looked = std::string(t.name) == "Star";
    if (looked)
        shots.Take("opened");

    if (t.foldBall) {
        const Shown before = WhatIsShown(stitchora);
        platform::uitest::CDialogScript script;
        script.When(C3dBallSpacers::IDD).Press(IDOK).Press(IDCANCEL);
        stitchora.Command(ID_BALL_3D);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(view->m_pattern.m_kind, KIND_3D_BALL);
        const Shown after = WhatIsShown(stitchora);
        ExpectTrueToDesign(stitchora, after, "3D ball");
        EXPECT_GT(after.properties, before.properties * 10) << "the ball's twenty faces are counted";
        EXPECT_GT(DifferentPixels(before.picture, after.picture), 0u) << "the ball is shown";
    }

    std::string ran;
    for (const Step& step : Steps()) {
        if (!step.applies(stitchora))
            continue;
        SCOPED_TRACE(step.name);
        const Shown before = WhatIsShown(stitchora);
        const CPattern designBefore = view->m_pattern;
        const int undoBefore = view->GetUndo().GetPosition();
        step.run(stitchora);
        const Shown after = WhatIsShown(stitchora);
        ExpectTrueToDesign(stitchora, after, step.name);
        if (step.showsChange)
            EXPECT_GT(DifferentPixels(before.picture, after.picture), 0u) << step.name << ": the view shows the change";
        else
            EXPECT_LE(DifferentPixels(before.picture, after.picture), kOverlapPixels) << step.name << ": as it was";
        // A design made from this one (a hexagon, a ball) has a name of its own; this one keeps its file.
        if (view->m_pattern.m_name == kName) {
            EXPECT_EQ(view->m_pattern.m_filePath, file) << step.name << ": the design's file";
        }
        ran += std::string(" ") + step.name + ",";
        if (looked && (std::string(step.name) == "bead shape" || std::string(step.name) == "rows" ||
                       std::string(step.name) == "fill"))
            shots.Take(step.name);
        if (step.beadsChange) {
            EXPECT_FALSE(design_test::SavedParts(view->m_pattern) == design_test::SavedParts(designBefore))
                << step.name << " painted nothing";
        }
        if (step.beadsChange && view->m_pattern.GetPart(0).GetBeadCount() == designBefore.GetPart(0).GetBeadCount()) {
            // Where a bead took another colour, the view's picture changed.
            const CDesignPart& now = view->m_pattern.GetPart(0);
            for (int bead = 0; bead < now.GetBeadCount(); ++bead) {
                const CBeadCell& was = designBefore.GetPart(0).GetBead(bead);
                if (!now.GetBead(bead).IsShown() || now.GetBead(bead).HasSameSubCells(was))
                    continue;
                const CPoint c = BeadCentre(view, bead);
                EXPECT_NE(after.picture.GetRed(c.x, c.y) + 256 * after.picture.GetGreen(c.x, c.y),
                          before.picture.GetRed(c.x, c.y) + 256 * before.picture.GetGreen(c.x, c.y))
                    << step.name << ": bead " << bead << " was repainted";
                break;
            }
        }
        // Undo gives back what was shown before, redo what was shown after.
        const int steps = view->GetUndo().GetPosition() - undoBefore;
        if (steps > 0) {
            for (int i = 0; i < steps; ++i)
                stitchora.Command(ID_EDIT_UNDO);
            const Shown undone = WhatIsShown(stitchora);
            ExpectTrueToDesign(stitchora, undone, std::string(step.name) + " undone");
            EXPECT_EQ(undone.pane, before.pane) << step.name << " undone";
            EXPECT_EQ(undone.status, before.status) << step.name << " undone";
            EXPECT_LE(DifferentPixels(undone.picture, before.picture), kOverlapPixels) << step.name << " undone";
            for (int i = 0; i < steps; ++i)
                stitchora.Command(ID_EDIT_REDO);
            const Shown redone = WhatIsShown(stitchora);
            ExpectTrueToDesign(stitchora, redone, std::string(step.name) + " redone");
            EXPECT_EQ(redone.pane, after.pane) << step.name << " redone";
            EXPECT_LE(DifferentPixels(redone.picture, after.picture), kOverlapPixels) << step.name << " redone";
        }
    }
    EXPECT_TRUE(boxes.Shown().empty());
    RecordProperty("steps", ran);
    view->m_pattern.SetModified(false);
}

// While a tool window is open the properties wait; the pane and the status bar follow at once.
void ExpectPaneAndStatusTrue(CStitchoraRun& stitchora, const std::string& step) {
    PumpEvents();
    const DesignCounts counts = CountDesign(stitchora.View()->m_pattern);
    EXPECT_EQ(PaneCounts(stitchora.Frame()), counts.byCode) << step << ": the control pane's counts";
    EXPECT_EQ(StatusBarCount(stitchora.Frame()), counts.shownOfPart) << step << ": the status bar's count";
}

// A pod's sides share the beads of their seams: the status bar counts each bead once, as the pane does.
TEST(Wiring, APodsStatusBarCountsTheBeadsThePaneCounts) {
    CJourneyHome home("w-state-pod");
    CStrictBoxes boxes;
    CPattern pod;
    CDesignParams params;
    params.m_kind = KIND_POD;
    params.m_ringCount = 5;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_colorIndex = 3;
    fill.m_fillColor = RGB(230, 200, 20);
    fill.m_effect = 1;
    fill.m_pod = 3;
    ASSERT_TRUE(pod.CreateFromParams(params, FourColours(), fill));
    pod.m_name = "Pod";
    pod.m_renderPixelBudget = 400 * 400;
    pod.m_withoutOriginal = 1;
    int records = 0, woven = 0;
    for (int b = 0; b < pod.GetPart(0).GetBeadCount(); ++b) {
        records += pod.GetPart(0).GetBead(b).IsShown() ? 1 : 0;
        woven += pod.GetPart(0).GetBead(b).IsShown() && pod.IsCellWoven(0, b) ? 1 : 0;
    }
    ASSERT_LT(woven, records) << "the seams' second records";
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, pod, "Pod.wvd")}));
    PumpEvents();
    int paneTotal = 0;
    for (const auto& [code, count] : PaneCounts(stitchora.Frame()))
        paneTotal += count;
    EXPECT_EQ(paneTotal, woven);
    EXPECT_EQ(StatusBarCount(stitchora.Frame()), woven);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(Wiring, TheWizardsApplyAndTheBellWindowLeaveTheCountsTrue) {
    CJourneyHome home("w-state-wizard");
    CStrictBoxes boxes;
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start());
    CTabView* view = stitchora.View();

    // A loom applied, then applied again four times the size, then finished.
    stitchora.Command(ID_FILE_NEW);
    CWizardSheet* sheet = OpenedWizard(view);
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
    auto* palettes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    ASSERT_NE(palettes, nullptr);
    palettes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
    PressNext(sheet);
    FillClassicPage(sheet, kName, 1, 12, 14, 4);
    ExpectPaneAndStatusTrue(stitchora, "wizard applied");
    const int small = CountDesign(view->m_pattern).total;
    FillClassicPage(sheet, kName, 1, 24, 28, 2);
    ExpectPaneAndStatusTrue(stitchora, "wizard applied again");
    EXPECT_GT(CountDesign(view->m_pattern).total, 3 * small);
    PressNext(sheet);
    ASSERT_EQ(OpenedWizard(view), nullptr);
    ExpectTrueToDesign(stitchora, WhatIsShown(stitchora), "wizard finished");

    // The colour replacement's lists count as the pane does, before and after a replacement.
    stitchora.Command(ID_REPLACE_COLOR);
    auto* replace = dynamic_cast<CEditColorGroup*>(view->m_pColorGroupDlg);
    ASSERT_NE(replace, nullptr);
    const auto listed = [replace] {
        std::map<CString, int> counts;
        CMultiColorList* upper = platform::uitest::DlgItem<CMultiColorList>(*replace, CEditColorGroup::IDC_UPPER);
        for (int item = 0; item < upper->GetItemCount(); ++item)
            if (const CPaletteColor* row = upper->GetColorOfItem(item); row != nullptr && row->m_count != 0)
                counts[row->m_mfgCode] += static_cast<int>(row->m_count);
        return counts;
    };
    EXPECT_EQ(listed(), CountDesign(view->m_pattern).byCode) << "the replacement window's counts";
    // The first listed colour other than the target's goes over to the target colour.
    CMultiColorList* upper = platform::uitest::DlgItem<CMultiColorList>(*replace, CEditColorGroup::IDC_UPPER);
    int source = -1;
    for (int item = 0; item < upper->GetItemCount() && source < 0; ++item)
        if (upper->GetIndexOfItem(item) != 0)
            source = upper->GetIndexOfItem(item);
    ASSERT_GE(source, 0);
    ASSERT_TRUE(upper->SelectIndex(source, false));
    ASSERT_TRUE(replace->SelectTarget(0));
    platform::uitest::ClickButton(replace->GetDlgItem(CEditColorGroup::IDC_APPLY));
    PumpEvents();
    EXPECT_EQ(listed(), CountDesign(view->m_pattern).byCode) << "the replacement window's counts after it replaced";
    ExpectPaneAndStatusTrue(stitchora, "colours replaced");
    platform::uitest::ClickButton(replace->GetDlgItem(IDOK));
    PumpEvents();
    ASSERT_EQ(view->m_pColorGroupDlg, nullptr);
    ExpectTrueToDesign(stitchora, WhatIsShown(stitchora), "wizard loom, colours replaced");

    // A bell: its template shaped in the bell window, the bell made from it.
    boxes.Expect("Текущий дизайн был изменен", IDNO);
    stitchora.Command(ID_FILE_NEW);
    sheet = OpenedWizard(view);
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    palettes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    ASSERT_NE(palettes, nullptr);
    palettes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
    PressNext(sheet);
    FillGeometricPage(sheet, KIND_BELL, "6", "", kName, 4);
    if (OpenedWizard(view) != nullptr)
        PressNext(sheet);
    PumpEvents();
    auto* bell = dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg);
    ASSERT_NE(bell, nullptr);
    MakeBellTemplate(bell);
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL_TEMPLATE);
    ExpectPaneAndStatusTrue(stitchora, "bell template");
    ClickBead(view, 2 * 5 + 1);
    ExpectPaneAndStatusTrue(stitchora, "bell template shaped");
    platform::uitest::ClickButton(bell->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    PumpEvents();
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL);
    ExpectPaneAndStatusTrue(stitchora, "bell");
    platform::uitest::ClickButton(bell->GetDlgItem(IDCANCEL));
    PumpEvents();
    ASSERT_EQ(view->m_pBellDlg, nullptr);
    ExpectTrueToDesign(stitchora, WhatIsShown(stitchora), "wizard bell");
    EXPECT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Shown().size(), 1u);
    view->m_pattern.SetModified(false);
}

INSTANTIATE_TEST_SUITE_P(Wiring, DesignState, ::testing::ValuesIn(kTopologies),
                         [](const ::testing::TestParamInfo<Topology>& info) { return std::string(info.param.name); });

} // namespace wiring_design_state_test
