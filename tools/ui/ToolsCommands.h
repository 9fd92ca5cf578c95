#pragma once
// The frame's tool commands as one call each, for whatever serves the design view's tool requests: every call
// checks what its command checks (the edit password, the design's kind) and runs its window on the given design.

#include "platform/WinTypes.h"
#include "tools/DesignPasswords.h"

#include "view/PreferencePages.h"

#include <functional>
#include <memory>

class CColorSet;
class CImage;
class CPattern;
class wxWindow;

struct CToolsContext {
    CPattern& design;
    CDesignPasswordList& accepted;
    IPasswordPrompt& prompt;
    wxWindow* parent = nullptr;
    // The view shows the design again.
    std::function<void()> redraw;
    // The properties sheet's palette page; empty or null: the sheet goes without it.
    std::function<std::unique_ptr<IPreferencePage>()> palettePage{};
    // The view's original picture (null without one) and how a tool puts another in its place.
    const CImage* originalImage = nullptr;
    std::function<void(const CImage&)> replaceOriginalImage{};
};

// "Повтор дизайна": ray by ray for round designs, by sample for the others; IDOK, IDCANCEL, or 0 when the
// password was refused.
int RunRepeatDesign(CToolsContext& context);
// "3-х мерный шар": only a peyote triangle makes a ball (string 174 otherwise).
int Run3dBall(CToolsContext& context);
// "Отразить, повернуть": nothing for a pod.
int RunRotateReflect(CToolsContext& context);
// "Свойства": the properties sheet with the palette of the view's current part.
int RunDesignProperties(CToolsContext& context, const CColorSet& palette, int currentPart);
