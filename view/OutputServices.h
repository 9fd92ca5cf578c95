#pragma once
// What the view and the frame ask of the output's windows (PDF export, word charts, picture export, colour
// map, sheets, clipboard sizes, export errors).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/WinTypes.h"
#include "platform/WindowHandle.h"

class CBmpByRows;
class CColorSet;
class CImageExportParam;
class CPattern;

class IOutputServices {
public:
    virtual ~IOutputServices() = default;

    // The frame's output commands and the picture export's windows. HasOutput tells whether the window of a
    // command id exists.
    virtual bool HasOutput(UINT /*command*/) const { return false; }
    // The print prompt: the export command to post, 0 when cancelled or absent.
    virtual UINT RunPrintPrompt(platform::WindowHandle /*parent*/) { return 0; }
    // The PDF settings sheet and the export; true when a document was written (and opened).
    virtual bool RunPdfExport(CPattern& /*design*/, const CColorSet& /*palette*/, platform::WindowHandle /*parent*/) {
        return false;
    }
    // The picture export's file dialog of the template: true with the path chosen; the dialog keeps the
    // design's export settings (type, resolution, legend).
    virtual bool ChooseExportFile(CPattern& /*design*/, UINT /*templateId*/, const CString& /*proposedName*/,
                                  const CString& /*title*/, CString& /*path*/, platform::WindowHandle /*parent*/) {
        return false;
    }
    // The export error dialog with the texts the settings hold; false when absent.
    virtual bool ShowExportError(const CImageExportParam& /*settings*/, platform::WindowHandle /*parent*/) {
        return false;
    }
    // The colour legend of a picture export: its size for a design picture of width x height laid out at the
    // position (0 below, 1 right), and drawing it into the file. Absent: no legend.
    virtual bool LayoutColorMap(CPattern& /*design*/, int /*width*/, int /*height*/, int /*position*/,
                                CSize& /*size*/) {
        return false;
    }
    virtual bool DrawColorMapToBmp(CPattern& /*design*/, CBmpByRows& /*file*/, int /*width*/, int /*height*/,
                                   int /*position*/) {
        return false;
    }
};

// The registered implementation, or null while absent.
IOutputServices* GetOutputServices();
platform::ScopedHook<IOutputServices*> RegisterOutputServices(IOutputServices* services);
