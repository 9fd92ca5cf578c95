/*
 * Runs four design tool commands, each as one modal call on the design held by the context. Repeat
 * and rotate/reflect start with the edit password check, and the ball needs a peyote triangle; a
 * command turned away returns 0 before its window is built. Otherwise the caller gets the DoModal
 * result, and the three tool dialogs redraw the view through the context's callback.
 */
#include "tools/ui/ToolsCommands.h"

#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/PropSheet.h"
#include "tools/ui/RepeatDesignPartDlg.h"
#include "tools/ui/ToolDialogs.h"

int RunRepeatDesign(CToolsContext& context) {
    if (!CheckDesignPassword(context.design, PASSWORD_EDIT, context.accepted, context.prompt))
        return 0;
    if (context.design.IsRound()) {
        CRepeatDesignPartDlg dialog(context.design, context.parent);
        dialog.m_redraw = context.redraw;
        return dialog.DoModal();
    }
    CDesignBySampleDlg dialog(context.design, context.parent, context.originalImage, context.replaceOriginalImage);
    dialog.m_redraw = context.redraw;
    return dialog.DoModal();
}

int Run3dBall(CToolsContext& context) {
    if (context.design.m_kind != KIND_PEYOTE_TRIANGLE) {
        MessageBox(nullptr, LoadResString(IDS_ONLY_FOR_TRIANGLES), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
        return 0;
    }
    C3dBallSpacers dialog(context.design, context.parent);
    dialog.m_redraw = context.redraw;
    return dialog.DoModal();
}

int RunRotateReflect(CToolsContext& context) {
    // The password check runs first, so it has already taken place when a pod is turned away with
    // 0 and no message.
    if (!CheckDesignPassword(context.design, PASSWORD_EDIT, context.accepted, context.prompt) ||
        context.design.m_kind == KIND_POD)
        return 0;
    CRotateReflectDlg dialog(context.design, context.parent);
    dialog.m_redraw = context.redraw;
    return dialog.DoModal();
}

int RunDesignProperties(CToolsContext& context, const CColorSet& palette, int currentPart) {
    CPropSheet sheet(context.design, palette, currentPart, context.accepted, context.prompt, context.parent);
    // This pointer owns the palette page while the sheet works with the pointer from GetPage, so
    // it has to stay in scope until DoModal has returned.
    const std::unique_ptr<IPreferencePage> palettePage = context.palettePage ? context.palettePage() : nullptr;
    if (palettePage != nullptr)
        sheet.AddPage(palettePage->GetPage());
    // The sheet opens on the page it was left on.
    CAppData* settings = GetAppData();
    if (settings != nullptr)
        sheet.SetActivePage(settings->nPropertiesPage);
    // The active page is stored whatever the result, so a cancelled sheet is remembered too.
    const int result = sheet.DoModal();
    if (settings != nullptr)
        settings->nPropertiesPage = sheet.GetActiveIndex();
    return result;
}
