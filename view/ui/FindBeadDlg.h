#pragma once
// The bead finders: a small topmost window that belongs to one colour list and finds a colour in it by the text
// of one of its columns (CFindBeadDlg), or by the manufacturer code of a list-box list (CFindBeadDlgBox). Its
// options and search history are kept under the program key.

#include "platform/ui/Dialog.h"
#include "view/ui/ColorPanels.h"

#include <memory>
#include <vector>

class wxChoice;
class wxComboBox;
class wxStaticText;
class CColorStatic;
template <class T> class CSerializeValue;

class CFindBeadDlg : public CDialog {
public:
    static constexpr UINT IDD = 889;
    enum : UINT {
        IDC_STATUS = 893,
        IDC_ATTRIBUTE = 894,
        IDC_SEARCH_TEXT = 1913,
        IDC_CONTAINS = 1899,
        IDC_EQUALS = 1900,
        IDC_MATCH_CASE = 1901,
        IDC_FROM_CLIPBOARD = 1902,
        IDC_RUN_FROM_CLIPBOARD = 1903,
        IDC_REPOSITION = 1904,
    };

    // The list's window is the parent; the finder tells the list when it closes.
    CFindBeadDlg(IFindBeadList* list, wxWindow* parent, bool box = false);
    ~CFindBeadDlg() override;

    // One search by its command; the result's status is shown.
    CFindBeadResult Search(UINT command);
    void Reposition();

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void FillAttributes();
    void ShowHistory();
    void ShowStatus(const CFindBeadResult& result);
    CFindBeadOptions GetOptions() const;

    IFindBeadList* m_list;
    bool m_box;
    std::unique_ptr<CColorStatic> m_status;
    wxChoice* m_attribute = nullptr;
    wxComboBox* m_search = nullptr;
    bool m_fromClipboard = false;
    bool m_runFromClipboard = true;
    bool m_contains = true;
    bool m_reposition = true;
    bool m_matchCase = false;
    int m_latestId = 0;
    std::vector<std::unique_ptr<CSerializeValue<bool>>> m_flags;
    std::unique_ptr<CSerializeValue<int>> m_latest;
    std::vector<CString> m_history;
    CFindBeadResult m_last;
};

class CFindBeadDlgBox : public CFindBeadDlg {
public:
    CFindBeadDlgBox(IFindBeadList* list, wxWindow* parent) : CFindBeadDlg(list, parent, true) {}
};

// Opens the list's finder, or focuses the open one; the list's window keeps it until it closes.
CFindBeadDlg* ShowFindBeadDialog(IFindBeadList* list, bool box = false);
