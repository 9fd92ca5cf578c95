/*
 * Opens the picture import's windows for a design view and, for two of them, keeps the open window
 * in the view. The import dialog and the colour adjustment sheet stand beside the view, whose
 * pointers to them hold it to one of each. Design windows are not recorded, so there can be
 * several, and cropping blocks until its dialog is answered. The single service object has no
 * state of its own.
 */
#include "picture_import/ui/PictureImportServicesImpl.h"

#include "design/DesignPasswordGate.h"
#include "design/Pattern.h"
#include "design/UndoPattern.h"
#include "foundation/StringResources.h"
#include "picture_import/ui/AdjustSheet.h"
#include "picture_import/ui/CutOriginalDlg.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/PhotoDlg.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

namespace {

CPictureImportServices g_services;

} // namespace

// False means only that the dialog could not be created. A missing design, a declined question and
// the closing of an open dialog all count as dealt with.
bool CPictureImportServices::TogglePictureImport(CTabView& view, wxWindow* frame) {
    if (!view.HasDesign()) {
        MessageBox(frame, LoadResString(IDS_NO_DESIGN_FOR_IMPORT), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
        return true;
    }
    if (view.GetPattern().m_kind == KIND_3D_BALL &&
        MessageBox(frame, LoadResString(IDS_BALL_IMPORT_QUESTION), LoadResString(IDS_APP_TITLE), MB_YESNO) != IDYES)
        return true;
    if (view.m_pImportPhotoDlg != nullptr) {
        view.m_pImportPhotoDlg->CloseToolWindow();
        return true;
    }
    auto* dialog = new CImportPhotoDlg(view, frame);
    if (!dialog->Create(CImportPhotoDlg::IDD, frame))
        return false;
    view.m_pImportPhotoDlg = dialog;
    return true;
}

bool CPictureImportServices::OpenColorAdjustment(CTabView& view, wxWindow* frame) {
    // The password comes last, so it is not asked for when there is no design or a sheet is
    // already open.
    if (!view.HasDesign() || view.m_pAdjustSheet != nullptr || !CheckDesignPassword(kEditPassword))
        return false;
    CPattern& design = view.GetPattern();
    design.RestoreColorGroups();
    if (design.HasColorGroups())
        view.Invalidate(true);
    auto* sheet = new CAdjustSheet(design, frame);
    // Runs after the design was written: the undo step is the difference between the earlier state
    // handed in and the view's present design.
    sheet->m_written = [&view](const CPattern& before) {
        view.RedrawDesign(true, CString());
        view.AddUndoStepByDiff(before, UNDO_RECORDS);
        view.UpdatePaletteCounts(true);
    };
    sheet->m_closed = [&view, sheet] {
        // Only this sheet's own entry is cleared, never that of another sheet.
        if (view.m_pAdjustSheet == sheet)
            view.m_pAdjustSheet = nullptr;
    };
    view.m_pAdjustSheet = sheet;
    if (!sheet->Create(frame)) {
        view.m_pAdjustSheet = nullptr;
        return false;
    }
    return true;
}

bool CPictureImportServices::ShowDesignWindow(const CPattern& design, wxWindow* parent) {
    return OpenDesignWindow(design, parent) != nullptr;
}

wxWindow* CPictureImportServices::OpenDesignWindow(const CPattern& design, wxWindow* parent) {
    auto* window = new CPhotoDlg(design, parent);
    // Owned, so it goes with the window that opened it and with the program.
    return window->Create(CPhotoDlg::IDD, parent) != FALSE ? window : nullptr;
}

// True means OK was pressed, not that there is a picture: cropped is emptied if the dialog has
// none to give. On cancel it keeps what it held.
bool CPictureImportServices::CropPicture(const CImage& picture, std::unique_ptr<CImage>& cropped, wxWindow* parent) {
    CCutOriginalDlg dialog(&picture, CCutOriginalDlg::IDD, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    if (!dialog.GetCroppedImage(cropped))
        cropped.reset();
    return true;
}

platform::ScopedHook<IPictureImportServices*> InstallPictureImportServices() {
    return RegisterPictureImportServices(&g_services);
}
