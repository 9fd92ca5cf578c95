#pragma once
// CRecentFileDlg: the recent-designs popup under the toolbar's Open button. A menu-like list of the entries
// (the one under the mouse is selected) beside the thumbnail of the selected one, its full path below. A click opens
// the entry (the command firstCommandId + index goes to the owner); Esc, or the popup losing activation (an outside
// click), closes it. An outside click on another window of the program reaches that window once the popup is gone.

#include "controls/ui/ColorStatic.h"
#include "platform/dc/GdiObjects.h"
#include "platform/ui/Dialog.h"

typedef union _GdkEvent GdkEvent;
class CRecentFiles;
class CListCtrlMenu;
class wxPanel;

class CRecentFileDlg : public CDialog {
public:
    static constexpr UINT IDD = 161;
    static constexpr UINT IDC_LIST = 1320;
    static constexpr UINT IDC_PATH = 880;

    // The anchor is in screen coordinates; the owner receives the chosen command.
    CRecentFileDlg(CRecentFiles& files, const CPoint& anchor, wxWindow* parent);
    ~CRecentFileDlg() override;

    int DoModal() override;

    void RemoveMissingFiles();
    // The entry under the mouse or chosen with the keys; -1 for none.
    int GetSelectedIndex() const;
    void SelectIndex(int index);
    // What a click on the selected item does: the command is queued for the owner and the popup closes.
    void ChooseSelected();
    // A press outside the pop-up closes it as Esc does; made on another window of the program, it is handed to
    // that window when the pop-up has gone, with its release when that came first (true: kept).
    void ClosedByOutsideClick(GdkEvent* press = nullptr);
    bool KeepOutsideRelease(GdkEvent* release);

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowSelected();
    void PaintPicture();

    CRecentFiles& m_files;
    CPoint m_anchor;
    wxWindow* m_owner;
    CListCtrlMenu* m_list = nullptr;
    wxPanel* m_picture = nullptr;
    CColorStatic m_path;
    CFont m_listFont;
    bool m_activated = false;
    bool m_grabbed = false;

    void GrabPointer(bool grab);
    void DropOutsideClick();

    GdkEvent* m_outsidePress = nullptr;
    GdkEvent* m_outsideRelease = nullptr;
};
