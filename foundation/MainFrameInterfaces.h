#pragma once
// The three interfaces through which controls, dialogs and the design model reach the main frame without
// knowing its class. The frame implements them and installs itself while its window exists. They name the
// frame's windows by opaque handles and its design picture by a narrow interface, so nothing here knows a class
// of a higher folder; each folder's window code turns a handle back into its own window class.

#include "platform/Hook.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"
#include "platform/WindowHandle.h"

class IMainFrame {
public:
    // The status bar window, the parent of the progress bars.
    virtual platform::WindowHandle GetStatusBar() = 0;
    virtual void ClearStatusInfo() = 0;
    // The design view and the control pane; null handles while the frame has none.
    virtual platform::WindowHandle GetDesignView() = 0;
    virtual platform::WindowHandle GetControlPane() = 0;
    virtual void EnableClose(bool enable) = 0;

protected:
    ~IMainFrame() = default;
};

// The main frame's progress, begun with a range and a text and shown over the status bar: a face of the one
// progress interface, so it can be handed to any long work.
class IProgress : public platform::IProgressSink {
public:
    virtual void BeginProgress(int range, const CString& text) = 0;
    virtual void EndProgress() = 0;
    virtual void SetProgressPos(int position) = 0;

    void Begin(int range, const CString& caption) final { BeginProgress(range, caption); }
    void SetPos(int position) final { SetProgressPos(position); }
    void End() final { EndProgress(); }

protected:
    ~IProgress() = default;
};

// The design view's rendered design picture, as far as the code below the view uses it.
class IPatternImageLayer {
public:
    // Where the picture is drawn, in the design view's client coordinates (zoom and scroll applied).
    virtual CRect GetDrawRect() const = 0;

protected:
    ~IPatternImageLayer() = default;
};

class IPatternImage {
public:
    virtual bool HasPatternImage() = 0;
    // The design picture; null while there is none.
    virtual IPatternImageLayer* GetPatternImage() = 0;
    // The design's physical size in inches.
    virtual void GetPhysicalSize(double& width, double& height) = 0;
    // The design's size in beads: columns, rows.
    virtual void GetPatternSize(CSize& size) = 0;

protected:
    ~IPatternImage() = default;
};

// Null while no main frame is installed.
IMainFrame* GetMainFrameInterface();
IPatternImage* GetPatternImageInterface();

// The main frame installs its interfaces once its window exists, for as long as it keeps the guards.
platform::HookSet InstallMainFrameInterfaces(IMainFrame* mainFrame, IPatternImage* patternImage);
