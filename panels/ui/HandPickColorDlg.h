#pragma once
// CHandPickColorDlg: "Выбор цветов дизайна", the modal dialog in which the user chooses a part's selected
// colours by dragging palette colours between the used list and the rest of the palette, or by capturing the
// colour under the pointer with the eyedropper's hot key.

#include "panels/HandPickModel.h"
#include "platform/ui/Dialog.h"

#include <memory>

#include <wx/dragimag.h>

class CColorListCtrl;
class CColorStatic;
class CPattern;
class wxChoice;
class wxMouseEvent;

class CHandPickColorDlg : public CDialog, public IEyeDropperOwner {
public:
    static constexpr UINT IDD = 925;
    static constexpr UINT IDC_INSTRUCTIONS = 1362;
    static constexpr UINT IDC_OTHER_LABEL = 929;
    static constexpr UINT IDC_USED_LABEL = 1691;
    static constexpr UINT IDC_USED = 1310;
    static constexpr UINT IDC_OTHER = 1311;
    static constexpr UINT IDC_USED_COLUMNS = 930;
    static constexpr UINT IDC_USED_FIND = 931;
    static constexpr UINT IDC_OTHER_COLUMNS = 932;
    static constexpr UINT IDC_OTHER_FIND = 933;
    static constexpr UINT IDC_EYEDROPPER = 935;
    static constexpr UINT IDC_PART = 1976;

    // `part`: the control pane's current part.
    CHandPickColorDlg(CPattern& design, int part, wxWindow* parent);
    ~CHandPickColorDlg() override;

    // After IDOK: the used list's palette indices in list order.
    const std::vector<int>& GetResult() const { return m_model.GetResult(); }
    // A drag from a list's item dropped on a list (HANDPICK_NONE outside both) at an item (-1 past the last).
    void DropItem(int source, int item, int target, int targetItem);

    // IEyeDropperOwner
    int ClassifyColor(const CPaletteColor& color) override;
    int OnNeedCaptureColor() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    class CHost;
    void FillLists();
    void ShowSelection();
    void OnListMotion(wxMouseEvent& event, int source);
    void OnListLeftUp(wxMouseEvent& event, int source);
    void EndDrag(const wxPoint& screen);
    void CloseEyeDropper();

    std::unique_ptr<CHost> m_host;
    CHandPickModel m_model;
    CColorListCtrl* m_used = nullptr;
    CColorListCtrl* m_other = nullptr;
    wxChoice* m_part = nullptr;
    std::unique_ptr<CColorStatic> m_instructions, m_otherLabel, m_usedLabel;
    bool m_dragging = false;
    int m_dragSource = HANDPICK_NONE;
    int m_dragItem = -1;
    // The dragged row's picture, at the pointer plus (-12, 15).
    std::unique_ptr<wxDragImage> m_dragImage;
    wxWindow* m_mainWindow = nullptr;
};
