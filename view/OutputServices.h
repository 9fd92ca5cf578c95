#pragma once
// What the view and the frame ask of the output's windows (PDF export, word charts, picture export, colour
// map, sheets, clipboard sizes, export errors).
// A higher folder's window library implements it and the program's start-up registers it; until then it is
// absent and the commands that need it are greyed. Every method has an "absent" default so that an
// implementation takes only what it builds.

#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/WinTypes.h"
#include "platform/WindowHandle.h"
#include "view/PreferencePages.h"

#include <functional>
#include <memory>
#include <vector>

class CBmpByRows;
class CColorSet;
class CColumnInfo;
class CDC;
class CImageExportParam;
class CPaletteColor;
class CPattern;
class CTabView;
class wxWindow;

// The pixel sizes of a rendered bead picture that the sheets of an export are cut from (filled by the view's
// large picture export).
struct CBeadAreaInfo {
    int m_width = 0; // the bead picture without the colour map
    int m_height = 0;
    int m_beadWidth = 0;
    int m_beadHeight = 0;
    BYTE m_valid = 0;
};

// The colour map beside an exported picture, one per export: laid out for the picture's size, then drawn into
// the picture file below or right of the picture.
class IColorMap {
public:
    virtual ~IColorMap() = default;
    virtual void Layout(CDC* dc, CPattern& design, const CSize& picture, CSize& mapSize) = 0;
    virtual bool DrawToBmp(CDC* dc, CPattern& design, CBmpByRows& file) = 0;
};

class IOutputServices {
public:
    virtual ~IOutputServices() = default;

    // Picture export, clipboard sizes and the palette spreadsheet.

    // The picture export's save window over the design's export settings, which it edits in place. `path` comes
    // in as the proposed name and goes out as the chosen one (its extension not yet made to fit the type).
    virtual bool RunExportFileDialog(CPattern& /*design*/, const CString& /*title*/, int /*filterIndex*/,
                                     CString& /*path*/) {
        return false;
    }
    virtual std::unique_ptr<IColorMap> CreateColorMap(CPattern& /*design*/) { return nullptr; }
    // Cuts the whole picture (a 24-bit BMP) into the sheets the settings ask for, written beside `target`.
    virtual bool ExportSheets(const CString& /*picture*/, const CSize& /*sheetCount*/, double /*widthInches*/,
                              double /*heightInches*/, const CBeadAreaInfo& /*area*/,
                              const CImageExportParam& /*parameters*/, bool /*mirror*/, const CString& /*target*/) {
        return false;
    }
    // The export error window over the texts the failed export left in the settings.
    virtual void RunExportErrorDialog(CImageExportParam& /*parameters*/, bool /*outOfMemory*/) {}
    // The clipboard size window; its "copy" hands the chosen size and resolution to `copy`. IDOK or IDCANCEL.
    virtual int RunClipboardDialog(CPattern& /*design*/, const std::function<void(const CSize&, int)>& /*copy*/) {
        return IDCANCEL;
    }
    // The palette page's rows and columns as a workbook; false when nothing was written.
    virtual bool ExportPaletteToExcel(const std::vector<CPaletteColor>& /*rows*/,
                                      const std::vector<CColumnInfo>& /*columns*/, const CString& /*path*/,
                                      bool /*highlightShortage*/) {
        return false;
    }
    // The application sheet's default PDF page size page. Null while absent.
    virtual std::unique_ptr<IPreferencePage> CreatePdfPageSizePage() { return nullptr; }

    // The frame's output commands and the picture export's windows. HasOutput tells whether the window of a
    // command id exists.
    virtual bool HasOutput(UINT /*command*/) const { return false; }
    // The word-chart window of the view design's kind opens beside the frame, or the open one closes; false when
    // the kind has none or the window is absent.
    virtual bool ToggleWordChart(CTabView& /*view*/, wxWindow* /*frame*/) { return false; }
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
