/*
 * Connects the output calls of the view and the frame to the dialogs and writers that carry them
 * out. A single static service object answers them; InstallOutputServices registers it together
 * with the image size warning. Most calls build a dialog or exporter on the stack, run it and hand
 * back its result. The legend is the exception: LayoutColorMap creates it and keeps it in the
 * object until DrawColorMapToBmp has drawn it, so those two calls must come in that order.
 */
#include "output/ui/OutputServicesImpl.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "output/ImageSheetsExport.h"
#include "output/ImageSizeCheck.h"
#include "output/PaletteExcelExport.h"
#include "output/PdfExportCommand.h"
#include "output/PictureExportRules.h"
#include "output/PrintColorMap.h"
#include "output/ui/ExportDialogs.h"
#include "output/ui/MainWindow.h"
#include "output/ui/OpenExportBigBeadImageFileDlg.h"
#include "output/ui/PdfPageSizePage.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/PromptPrintDlg.h"
#include "output/ui/WordChartDialogs.h"
#include "palette/PaletteColor.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace {

constexpr int kExportIcon = 624;

// The preferences sheet's PDF page size page.
class CPdfPageSizePreference : public IPreferencePage {
public:
    // The page is a member of this wrapper, so the pointer is good only as long as the wrapper
    // lives, and the caller must not delete it.
    CPropertyPage* GetPage() override { return &m_page; }

private:
    CPDFPageSizePage m_page;
};

// The control pane's current part in the rows its list shows, the other parts by the list's sort.
CColorMapOrder GetPaneColorOrder() {
    CColorMapOrder order;
    CCtrlPane* pane = GetControlPaneWindow();
    const IPaneColorList* list = pane != nullptr ? pane->GetColorList() : nullptr;
    // Without a control pane or a colour list the default order goes back, with no rows and no
    // part set here.
    if (list == nullptr)
        return order;
    order.m_currentPart = pane->GetCurPartIndex();
    list->GetDisplayedEntries(order.m_currentRows);
    order.m_less = list->GetCompareFunction();
    return order;
}

class COutputServices : public IOutputServices {
public:
    bool RunExportFileDialog(CPattern& design, const CString& title, int filterIndex, CString& path) override {
        // The path works both ways: its file name and folder seed the dialog, and it is
        // overwritten only when the user accepts.
        wxWindow* parent = MainWindow();
        COpenExportBigBeadImageFileDlg dialog(&design, nullptr, LoadResString(IDS_PICTURE_SAVE_FILTER).c_str(), parent,
                                              kExportIcon, platform::PathFileName(path));
        dialog.SetTitle(title);
        const size_t slash = path.find_last_of('/');
        // "/home/a/b.png" opens in "/home/a". For "/b.png" the slash is at 0, so one character is
        // kept and the folder is "/" instead of an empty string. A bare name sets no folder.
        if (slash != CString::npos)
            dialog.SetInitialFolder(path.substr(0, slash == 0 ? 1 : slash));
        dialog.SetFilterIndex(filterIndex);
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return true;
    }
    std::unique_ptr<IColorMap> CreateColorMap(CPattern& design) override {
        auto map = std::make_unique<CPrintColorMap>(design);
        // The pane's order is read at this moment; sorting or selecting in the pane later does not
        // change a map already made.
        map->SetOrder(GetPaneColorOrder());
        return map;
    }
    bool ExportSheets(const CString& picture, const CSize& sheetCount, double widthInches, double heightInches,
                      const CBeadAreaInfo& area, const CImageExportParam& parameters, bool mirror,
                      const CString& target) override {
        CImageSheetsExport sheets(picture.c_str(), sheetCount, widthInches, heightInches, &area, parameters, mirror);
        return sheets.Export(target.c_str());
    }
    void RunExportErrorDialog(CImageExportParam& parameters, bool outOfMemory) override {
        // The dialog gets the caller's own parameters, not a copy.
        CErrorDesignExportDlg dialog(&parameters, MainWindow(), outOfMemory);
        dialog.DoModal();
    }
    int RunClipboardDialog(CPattern& design, const std::function<void(const CSize&, int)>& copy) override {
        CClipboardParamDlg dialog(design, copy, MainWindow());
        return dialog.DoModal();
    }
    bool ExportPaletteToExcel(const std::vector<CPaletteColor>& rows, const std::vector<CColumnInfo>& columns,
                              const CString& path, bool highlightShortage) override {
        // The busy cursor lasts until this object leaves scope, so it covers the whole export.
        wxBusyCursor wait;
        CPaletteExcelExport exporter(&rows, &columns, path.c_str());
        return exporter.Export(highlightShortage);
    }

    // The frame's commands: the print prompt, and the picture export over the windows above.
    bool HasOutput(UINT command) const override {
        return command == ID_FILE_PRINT || command == ID_EXPORT_PICTURE || command == ID_EXPORT_CLIPBOARD ||
               command == ID_EXPORT_PDF || command == ID_WORD_CHART;
    }
    // The leading :: is needed here and in RunPrintPrompt: the plain name would find this member
    // instead of the free function.
    bool ToggleWordChart(CTabView& view, wxWindow* frame) override { return ::ToggleWordChart(view, frame); }
    UINT RunPrintPrompt(platform::WindowHandle parent) override {
        return ::RunPrintPrompt(platform::ToWxWindow(parent));
    }
    bool RunPdfExport(CPattern& design, const CColorSet& palette, platform::WindowHandle parent) override {
        wxWindow* window = platform::ToWxWindow(parent);
        // The lambda holds the palette and the window by reference, so it may run only while this
        // method is running. A null parent falls back to the main window.
        const auto sheet = [&](CPattern& target, std::vector<CPaletteColor>& colors) {
            return RunPdfSheet(target, palette, colors, window != nullptr ? window : MainWindow());
        };
        return RunPdfExportCommand(design, sheet, [](const CString& path) { OpenExportedDocument(path); });
    }
    std::unique_ptr<IPreferencePage> CreatePdfPageSizePage() override {
        return std::make_unique<CPdfPageSizePreference>();
    }
    bool ChooseExportFile(CPattern& design, UINT /*templateId*/, const CString& proposedName, const CString& title,
                          CString& path, platform::WindowHandle /*parent*/) override {
        // The proposal is copied first because RunExportFileDialog seeds itself from the path.
        // After a cancel the result is false and the path still holds the proposed name.
        path = proposedName;
        return RunExportFileDialog(
            design, title, PictureExportRules::FilterFromImageType(design.m_imageExportParam.m_imageType), path);
    }
    bool ShowExportError(const CImageExportParam& settings, platform::WindowHandle /*parent*/) override {
        // The settings are const here while the dialog wants them modifiable, so it works on a
        // copy and the caller's record stays as it was.
        CImageExportParam copy = settings;
        RunExportErrorDialog(copy, false);
        return true;
    }
    // One legend per export: laid out first, then drawn into the picture file, both on memory DCs made like
    // the screen's.
    bool LayoutColorMap(CPattern& design, int width, int height, int /*position*/, CSize& size) override {
        // A legend left over from an earlier layout that was never drawn is replaced here.
        m_map = CreateColorMap(design);
        m_map->Layout(nullptr, design, CSize(width, height), size);
        return true;
    }
    bool DrawColorMapToBmp(CPattern& design, CBmpByRows& file, int /*width*/, int /*height*/,
                           int /*position*/) override {
        // Drawing needs the measurements of a preceding LayoutColorMap; without one the call fails
        // and leaves the file alone.
        if (m_map == nullptr)
            return false;
        const bool ok = m_map->DrawToBmp(nullptr, design, file);
        // The legend is dropped whether drawing succeeded or not, so another drawing needs a new
        // layout first.
        m_map.reset();
        return ok;
    }

private:
    std::unique_ptr<IColorMap> m_map;
};

// Registration takes this object's address, so it has to outlive the hooks; static storage sees to
// that.
COutputServices g_services;

int ShowImageSizeWarning(void* parent, const CSize& requested, int& maximum) {
    // The untyped parent must have been a wxWindow pointer when it was passed in, as it is cast
    // straight back. Null means the main window.
    CWarnImageSizeDlg dialog(requested, maximum, parent != nullptr ? static_cast<wxWindow*>(parent) : MainWindow());
    const int result = dialog.DoModal();
    // The caller's maximum changes only on OK; any other answer leaves it untouched, and the
    // dialog's result is returned either way.
    if (result == IDOK)
        maximum = dialog.GetMaximum();
    return result;
}

} // namespace

platform::HookSet InstallOutputServices() {
    platform::HookSet hooks;
    hooks.Add(RegisterOutputServices(&g_services));
    hooks.Add(RegisterImageSizeWarning(ShowImageSizeWarning));
    return hooks;
}
