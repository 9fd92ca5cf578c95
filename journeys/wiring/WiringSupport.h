#pragma once
// What the wiring tests share: designs of a few kinds written where the started program opens them, and the
// started frame's command states as its menus show them.

#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "platform/CmdUI.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace wiring {

using journey::CJourneyHome;

inline CColorSet FourColours() {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(program_test::kColors[i]), "W" + std::to_string(i)));
    return palette;
}

// The window tests' 4 x 3 loom (one colour per column, no contour), without bead effects.
inline CPattern Loom() {
    CPattern d = program_test::MakeColumnLoom(false);
    d.m_name = "Loom";
    return d;
}

// A geometric design of the kind (a twisted square with its rings half a bead apart).
inline CPattern Geometric(int kind, int rings) {
    CPattern d;
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = 0.1;
    params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_fillColor = RGB(230, 200, 20);
    fill.m_colorIndex = 3;
    fill.m_effect = 1;
    fill.m_side = kind == 22 ? 1 : 0;
    EXPECT_TRUE(d.CreateFromParams(params, FourColours(), fill)) << kind;
    d.m_name = "Round";
    d.m_renderPixelBudget = 400 * 400;
    d.m_withoutOriginal = 1;
    return d;
}

// A 3D ball of 20 faces, made from a triangle as the ball's window makes it.
inline CPattern Ball() {
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CPattern ball;
    EXPECT_TRUE(triangle.Build3dBall(0, 0, 0, ball));
    ball.m_name = "Ball";
    ball.m_renderPixelBudget = 400 * 400;
    ball.m_withoutOriginal = 1;
    return ball;
}

// The design written into the home's files as `name`; the path as the program takes it.
inline CString WriteDesign(const CJourneyHome& home, CPattern design, const std::string& name) {
    const CString file = CJourneyHome::Cp(home.Files() / name);
    CDesignSaveResult result;
    EXPECT_TRUE(WriteDesignFile(design, file, nullptr, result)) << name;
    return file;
}

// What the started frame's update handler shows for the command.
inline CCmdUI State(CMainFrame* frame, UINT id) {
    CCmdUI ui(id);
    frame->Commands().Update(ui);
    return ui;
}

inline bool Enabled(CMainFrame* frame, UINT id) {
    return State(frame, id).Enabled().value_or(frame->Commands().HasCommand(id));
}

inline int Check(CMainFrame* frame, UINT id) {
    return State(frame, id).Check().value_or(-1);
}

// The new-design wizard from its command to its parameters page, of the project type's radio, with the text
// palette at `palette` opened on the palette page; null when the wizard did not open.
inline CWizardSheet* WizardOnParameters(journey::CStitchoraRun& run, const journey::fs::path& palette,
                                        UINT projectType) {
    run.Command(ID_FILE_NEW);
    CWizardSheet* sheet = journey::OpenedWizard(run.View());
    if (sheet == nullptr)
        return nullptr;
    journey::ChooseProjectType(sheet, projectType);
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(palette.string());
        journey::PressOnPage(sheet, journey::IDC_OPEN_PALETTE);
    }
    journey::PressNext(sheet);
    return sheet;
}

// The first window of the type under `root` (itself included), depth first.
template <class T> T* FindChild(wxWindow* root) {
    if (auto* found = dynamic_cast<T*>(root))
        return found;
    for (wxWindow* child : root->GetChildren())
        if (T* found = FindChild<T>(child))
            return found;
    return nullptr;
}

} // namespace wiring
