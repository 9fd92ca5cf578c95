// The main frame's commands that open the palette dialogs, the find, group and capture windows and the PDF
// export, and the capture window's calls back into the frame.

#include "foundation/ClipboardText.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/CaptureRules.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/EyeDropperDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/PaletteDialogs.h"
#include "palette_editor/ui/PdfLayoutDlg.h"

#include "platform/ui/WxString.h"
#include "resources/ids/QZ_RU.h"

#include <wx/statusbr.h>
#include <wx/utils.h>

namespace tintarium {

namespace {
constexpr UINT kAddIcon = 158;
} // namespace

void CMainFrame::RegisterDialogCommands() {
    platform::CCommandTable& t = Commands();
    t.OnCommand(ID_PALETTE_PROPERTIES, [this](UINT) { OnPaletteProperties(); });
    t.OnCommand(ID_PACKAGE_DATA, [this](UINT) { OnPackageData(); });
    t.OnCommand(ID_FIND_COLOR, [this](UINT) { OnFindColor(); });
    t.OnCommand(ID_GROUP_ACTIONS, [this](UINT) { OnGroupActions(); });
    t.OnCommand(ID_PALETTE_PDF, [this](UINT) { ExportPalettePdf(m_work, *m_list, this); });
    t.OnCommand(ID_CAPTURE_COLOR, [this](UINT) { OnToggleCapture(); });
    t.OnUpdate(ID_CAPTURE_COLOR, [this](CCmdUI* ui) { ui->SetCheck(m_eyeDropper != nullptr); });
}

void CMainFrame::OnPaletteProperties() {
    CPalettePropDlg dialog(m_work.GetPalette(), this);
    if (dialog.DoModal() != IDOK)
        return;
    if (const int shape = dialog.GetChosenShape(); shape >= 0) {
        CColorListModel& list = m_work.GetList();
        for (int item = 0; item < list.GetItemCount(); ++item)
            if (CPaletteColor* row = list.GetItemEntry(item))
                row->m_beadShape = static_cast<BYTE>(shape);
    }
    // A change must not be lost at close without the question.
    if (dialog.IsModified())
        m_work.SetModified(true);
    ListChanged();
}

void CMainFrame::OnPackageData() {
    // The dialog starts from the colours as the list holds them, unsaved edits and marks included.
    if (!m_work.CollectPaletteFromList())
        return;
    CCustomizePaletteAttrDlg dialog(m_work.GetPalette(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Only the package values reach the list: its order, marks and selection stay as the user left them.
    m_work.ApplyPackageChanges(dialog.GetChanges());
}

void CMainFrame::OnFindColor() {
    if (m_find) {
        m_find->SetFocus();
        return;
    }
    m_find = new CFindBeadDlg(m_work.GetList(), m_list, this, this);
    m_find->m_groupOpen = [this] { return m_group != nullptr; };
    m_find->m_marksChanged = [this] { ListChanged(); };
    m_find->SetClosedNotice([this] { m_find = nullptr; });
    m_find->Create(CFindBeadDlg::kTemplate, this);
    m_find->Show();
}

void CMainFrame::OnGroupActions() {
    if (m_group)
        return;
    m_list->SetMultipleSelection(true);
    m_group = new CGroupActionDlg(m_work, m_undo, m_list, this);
    m_list->m_onSelectionChanged = [this] {
        if (m_group)
            m_group->OnSelectionChanged();
    };
    m_group->SetClosedNotice([this] { CallAfter([this] { OnGroupClosed(); }); });
    m_group->Create(CGroupActionDlg::kTemplate, this);
    m_group->Show();
}

void CMainFrame::OnGroupClosed() {
    m_group = nullptr;
    m_list->m_onSelectionChanged = nullptr;
    const int first = m_work.GetList().GetSelectedItem();
    m_list->SetMultipleSelection(false);
    m_work.GetList().ClearSelection();
    if (first >= 0)
        SelectRow(first);
    ListChanged();
    m_list->SetFocus();
}

std::shared_ptr<void> CMainFrame::ShowListItem(int item) {
    // The guard brings a selected row back; a list with none selected gets none again, or the colour being added
    // would land after the row only shown.
    const bool noneSelected = m_work.GetList().GetSelectedItem() < 0;
    auto position = std::make_shared<CListPositionGuard>(*m_list);
    m_work.GetList().SelectItem(item);
    ListChanged();
    m_list->ScrollToItem(item);
    return std::shared_ptr<void>(nullptr, [this, position, noneSelected](void*) mutable {
        position.reset();
        if (noneSelected)
            m_work.GetList().ClearSelection();
        ListChanged();
    });
}

void CMainFrame::OnToggleCapture() {
    if (m_eyeDropper) {
        m_eyeDropper->DestroyWindow();
        return;
    }
    CEyeDropperAreaDlg::Host host;
    host.palette = [this]() -> const ::CColorSet& { return ListedPalette(); };
    host.colorUnderPointer = [this](COLORREF color) { OnCaptureReadout(color, false); };
    host.addColor = [this] { AddLastCapturedColor(); };
    host.view = m_list;
    m_eyeDropper = new CEyeDropperAreaDlg(m_settings, std::move(host), this);
    m_eyeDropper->SetClosedNotice([this] {
        m_eyeDropper = nullptr;
        // The readout of the capture goes with it.
        ClearCaptureReadout();
    });
    m_eyeDropper->Create(CEyeDropperAreaDlg::kTemplate, this);
    m_eyeDropper->Show();
    ClearCaptureReadout();
}

const ::CColorSet& CMainFrame::ListedPalette() {
    // Marks clicked and colours edited live in the list's rows until the palette is next rebuilt from them.
    m_work.CollectPaletteFromList();
    return m_work.GetPalette();
}

void CMainFrame::ClearCaptureReadout() {
    // A toolbar button under the pointer (the capture's own) noted the pane's text when the pointer came onto it
    // and puts it back when the pointer leaves: it forgets that text first.
    DoGiveHelp(wxString(), false);
    if (wxStatusBar* status = GetStatusBar())
        status->SetStatusText(wxString(), 0);
}

void CMainFrame::OnCaptureReadout(COLORREF color, bool buttonHeld) {
    if (color == CLR_INVALID)
        return;
    m_lastCaptured = color;
    if (!m_settings.m_searchInPalette)
        return;
    int distance = 0;
    const ::CColorSet& palette = ListedPalette();
    const int nearest = palette.FindNearestColor(GetRValue(color), GetGValue(color), GetBValue(color), distance);
    // With no marked colour there is nothing to select, but the hint how to add the colour still shows.
    const CPaletteColor* found = nearest >= 0 ? palette.GetColor(nearest) : nullptr;
    if (found && m_work.GetList().SelectItemByMfgCode(found->m_mfgCode)) {
        ListChanged();
        // Over the list itself a scroll would slide other rows under the pointer, and the capture would take
        // their colours: there the list stays where the user holds it.
        if (!m_list->GetScreenRect().Contains(wxGetMousePosition()))
            m_list->ScrollToItem(m_work.GetList().GetSelectedItem());
    }
    CString text =
        FormatString(LoadResString(IDS_CAPTURED_COLOR).c_str(), GetRValue(color), GetGValue(color), GetBValue(color));
    if (nearest < 0 || distance != 0)
        text += LoadResString(IDS_NOT_IN_PALETTE);
    text += " ";
    if (buttonHeld)
        text += LoadResString(IDS_RELEASE_BUTTON);
    else
        text += LoadResString(IDS_PRESS_HOT_KEY) + " " +
                GetHotKeyName(static_cast<UINT>(m_settings.m_captureHotKey),
                              static_cast<UINT>(m_settings.m_captureHotKeyModifiers));
    if (wxStatusBar* status = GetStatusBar())
        status->SetStatusText(platform::ToWx(text), 0);
}

void CMainFrame::AddLastCapturedColor() {
    if (m_lastCaptured == CLR_INVALID)
        return;
    AddColorShared(
        MakeNewColor(CRgbColor(GetRValue(m_lastCaptured), GetGValue(m_lastCaptured), GetBValue(m_lastCaptured))),
        LoadResString(IDS_ADD_SELECTED_COLOR));
}

void CMainFrame::AddColorShared(CPaletteColor color, const CString& title) {
    color.m_index = m_work.NextColorIndex();
    bool skipDialog = false;
    if (m_eyeDropper) {
        CString clip;
        if (m_settings.m_clipboardAsCode && GetClipboardText(clip, this) && !clip.empty())
            color.m_mfgCode = clip;
        if (m_settings.m_addWithoutDialog) {
            if (color.m_mfgCode.empty())
                color.m_mfgCode = FormatString("%d - %d - %d", color.m_color.GetRedChannel(),
                                               color.m_color.GetGreenChannel(), color.m_color.GetBlueChannel());
            skipDialog = true;
        }
        m_eyeDropper->Hide();
    }
    bool accepted = skipDialog;
    if (!skipDialog) {
        CColorDlg dialog(color, -1, kAddIcon, title, this, true, true, m_work.GetList(),
                         m_work.GetPalette().GetNameText());
        dialog.m_showItem = [this](int shown) { return ShowListItem(shown); };
        if (dialog.DoModal() == IDOK) {
            color = dialog.GetResultColor();
            accepted = true;
        }
    }
    if (accepted) {
        BeginUndoStep();
        CommitUndoStep();
        const int selected = m_work.GetSelectedIndex();
        const int at = selected >= 0 ? selected + 1 : m_work.GetList().GetItemCount();
        const int row = m_work.GetPalette().GetColorCount();
        m_work.GetPalette().InsertColor(color, std::min(at, row));
        m_work.InsertRow(at, color, row);
        SelectRow(at);
        m_work.SetModified(true);
        ListChanged();
    }
    if (m_eyeDropper)
        m_eyeDropper->Show();
}

} // namespace tintarium
