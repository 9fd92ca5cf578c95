#pragma once
// "Выбор отображаемых колонок": the shown columns of a colour list and the others, in two lists; the left
// button drags entries between them and within the shown list. The dialog works on its own copy. On its
// second template it chooses the attributes of the tile view's text instead.

#include "panels/ColorListPainting.h"
#include "platform/ui/Dialog.h"

#include <vector>

class wxListCtrl;
class wxListEvent;

class CSelectDisplayingColumnsDlg : public CDialog {
public:
    static constexpr UINT IDD = 135;
    static constexpr UINT IDD_TEXT_ATTRIBUTES = 1267;
    static constexpr UINT IDC_HINT = 1306;
    static constexpr UINT IDC_USED = 1310;
    static constexpr UINT IDC_OTHER = 1311;
    static constexpr UINT IDC_REMEMBER = 1312;

    CSelectDisplayingColumnsDlg(wxWindow* parent, const std::vector<CColumnInfo>& columns, UINT templateId = IDD);

    // After OK: the chosen columns, every width the default one.
    std::vector<CColumnInfo> GetColumns() const { return m_model.GetColumns(); }
    wxListCtrl* GetList(int which) const;

    // A drag of the entry at `index` of a list (CColumnChooserModel::USED or OTHER) starts; it ends at a
    // screen point, dropped on the entry under it, below the last entry of the list under it, or nowhere.
    void BeginDrag(int source, int index);
    void EndDragAt(const wxPoint& screen);
    bool IsDragging() const { return m_dragSource != CColumnChooserModel::NONE; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;

private:
    void FillLists();
    void OnBeginDrag(wxListEvent& event, int source);
    // The list under a screen point and the drop position in it; false outside both.
    bool DropTarget(const wxPoint& screen, int& target, int& position) const;

    UINT m_templateId;
    CColumnChooserModel m_model;
    int m_dragSource = CColumnChooserModel::NONE;
    int m_dragIndex = -1;
};
