#pragma once
// The three interfaces through which controls, dialogs and the design model reach the main frame without
// knowing its class. The frame implements them and registers itself while its window exists.

#include "platform/WinTypes.h"

class wxWindow;
class CTabView;
class CCtrlPane;
class CPatternImageView;

class IMainFrame {
public:
    virtual wxWindow* GetStatusBar() = 0;
    virtual void ClearStatusInfo() = 0;
    virtual CTabView* GetDesignView() = 0;
    virtual CCtrlPane* GetControlPane() = 0;
    virtual void EnableClose(bool enable) = 0;

protected:
    ~IMainFrame() = default;
};

class IProgress {
public:
    virtual void BeginProgress(int range, const CString& text) = 0;
    virtual void EndProgress() = 0;
    virtual void SetProgressPos(int position) = 0;

protected:
    ~IProgress() = default;
};

class IPatternImage {
public:
    virtual bool HasPatternImage() = 0;
    virtual CPatternImageView* GetPatternImage() = 0;
    // The design's physical size in inches.
    virtual void GetPhysicalSize(double& width, double& height) = 0;
    // The design's size in beads: columns, rows.
    virtual void GetPatternSize(CSize& size) = 0;

protected:
    ~IPatternImage() = default;
};

// Null while no main frame is registered.
IMainFrame* GetMainFrameInterface();
IPatternImage* GetPatternImageInterface();

// The main frame registers its interfaces once its window exists and clears them (nulls) before it goes.
void RegisterMainFrameInterfaces(IMainFrame* mainFrame, IPatternImage* patternImage);
