#pragma once
// The editor's small dialogs: start-up options, the About box and the column choice.

#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColumnChoice.h"
#include "platform/ui/Dialog.h"

#include <memory>

class wxListCtrl;

namespace tintarium {

// "Действия при запуске приложения": reopen the last palette, length of the recent list.
class CStartupOpt : public CDialog {
public:
    static constexpr UINT kTemplate = 1008;
    enum : UINT { IDC_REOPEN = 1009, IDC_LENGTH = 1010, IDC_SPIN = 1011, IDC_LENGTH_LABEL = 1012 };
    CStartupOpt(bool reopen, int length, wxWindow* parent);
    int m_reopen;
    int m_length;

protected:
    void CreateControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The About box: title, legal warning, web link and version line over two spirals of fading dots.
class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 100;
    static constexpr UINT kIcon = 127;
    enum : UINT { IDC_TITLE = 234, IDC_WARNING = 240, IDC_LINK = 1019, IDC_VERSION = 1022 };
    explicit CAboutDlg(wxWindow* parent);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;

private:
    void PaintBackground();
};

// "Выбор отображаемых колонок": columns move between the used and the other list by dragging.
class CSelectDisplayingColumnsDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 236;
    enum : UINT { IDC_USED = 238, IDC_OTHER = 239, IDC_HINT = 240, IDC_REMEMBER = 241 };
    CSelectDisplayingColumnsDlg(const std::vector<CColumnInfo>& columns, bool remember, wxWindow* parent);
    std::vector<CColumnInfo> GetChosenColumns() const { return m_choice.GetChosenColumns(); }
    bool GetRememberSelection() const { return m_remember != 0; }
    // A drop as the mouse would make it; the lists are filled again.
    void DropColumn(CColumnChoice::EList source, int index, CColumnChoice::EList target, int targetIndex);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Fill();
    void OnBeginDrag(CColumnChoice::EList source, int index);
    void OnLeftUp(wxMouseEvent& event);
    void EndDrag();
    void MoveDragImage(const wxPoint& screen);

    CColumnChoice m_choice;
    int m_remember;
    wxListCtrl* m_used = nullptr;
    wxListCtrl* m_other = nullptr;
    bool m_dragging = false;
    CColumnChoice::EList m_dragSource = CColumnChoice::NONE;
    int m_dragIndex = -1;
    wxWindow* m_dragRows = nullptr; // the rows that hold the pointer while a drag lasts
    wxWindow* m_dragImage = nullptr;
    // The row the left button went down on, until it comes up.
    CColumnChoice::EList m_pressSource = CColumnChoice::NONE;
    int m_pressIndex = -1;
    wxPoint m_pressAt;
};

} // namespace tintarium
