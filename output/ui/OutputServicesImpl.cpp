#include "output/ui/OutputServicesImpl.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "output/ImageSheetsExport.h"
#include "output/ImageSizeCheck.h"
#include "output/PaletteExcelExport.h"
#include "output/PrinerOrWndDeviceContext.h"
#include "output/PrintColorMap.h"
#include "output/ui/ExportDialogs.h"
#include "output/ui/OpenExportBigBeadImageFileDlg.h"
#include "foundation/StringResources.h"
#include "output/PictureExportRules.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace {

constexpr UINT kExportFilter = 59008;
constexpr int kExportIcon = 624;

wxWindow* MainWindow() {
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

class COutputServices : public IOutputServices {
public:
    bool RunExportFileDialog(CPattern& design, const CString& title, int filterIndex, CString& path) override {
        wxWindow* parent = MainWindow();
        COpenExportBigBeadImageFileDlg dialog(&design, nullptr, LoadResString(kExportFilter).c_str(), parent,
                                              kExportIcon, platform::PathFileName(path));
        dialog.SetTitle(title);
        const size_t slash = path.find_last_of('/');
        if (slash != CString::npos)
            dialog.SetInitialFolder(path.substr(0, slash == 0 ? 1 : slash));
        dialog.SetFilterIndex(filterIndex);
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return true;
    }
    std::unique_ptr<IColorMap> CreateColorMap(CPattern& design) override {
        // The pane's own order reaches here once the control pane offers it; until then palette order.
        auto map = std::make_unique<CPrintColorMap>(design);
        return map;
    }
    std::unique_ptr<IReferenceDC> CreateReferenceDC() override {
        return std::make_unique<CPrinerOrWndDeviceContext>();
    }
    bool ExportSheets(const CString& picture, const CSize& sheetCount, double widthInches, double heightInches,
                      const CBeadAreaInfo& area, const CImageExportParam& parameters, bool mirror,
                      const CString& target) override {
        CImageSheetsExport sheets(picture.c_str(), sheetCount, widthInches, heightInches, &area, parameters, mirror);
        return sheets.Export(target.c_str());
    }
    void RunExportErrorDialog(CImageExportParam& parameters, bool outOfMemory) override {
        CErrorDesignExportDlg dialog(&parameters, MainWindow(), outOfMemory);
        dialog.DoModal();
    }
    int RunClipboardDialog(CPattern& design, const std::function<void(const CSize&, int)>& copy) override {
        CClipboardParamDlg dialog(design, copy, MainWindow());
        return dialog.DoModal();
    }
    bool ExportPaletteToExcel(const std::vector<CPaletteColor>& rows, const std::vector<CColumnInfo>& columns,
                              const CString& path, bool highlightShortage) override {
        wxBusyCursor wait;
        CPaletteExcelExport exporter(&rows, &columns, path.c_str());
        return exporter.Export(highlightShortage);
    }
};

COutputServices g_services;

int ShowImageSizeWarning(void* parent, const CSize& requested, int& maximum) {
    CWarnImageSizeDlg dialog(requested, maximum, parent != nullptr ? static_cast<wxWindow*>(parent) : MainWindow());
    const int result = dialog.DoModal();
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
