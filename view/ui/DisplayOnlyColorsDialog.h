#pragma once
// "Показать только заданные цвета": the colours chosen in a list of a part's used colours stay, every other colour
// of the part is washed out towards white in the design view, and the chosen colours' beads may be marked. It
// works on the view's design and gives the design back as it found it when it closes.

#include "platform/ui/Dialog.h"
#include "view/DisplayOnlyColors.h"
#include "view/ToolWindows.h"

#include <memory>

class wxChoice;
class wxCheckBox;
class wxSlider;
class CColorStatic;
class IPaneColorList;
class CTabView;

class CDisplayOnlyColorsDialog : public CDialog, public CToolWindow {
public:
    static constexpr UINT kSmallIcon = 677;
    enum : UINT {
        IDC_HINT = 1315,
        IDC_COLORS = 1320,
        IDC_STRENGTH = 1613,
        IDC_SAVE = 1614,
        IDC_MARK = 1615,
        IDC_PART = 1976,
        IDC_SEARCH = 1385,
        IDC_RCLICK_HINT = 1921,
    };

    CDisplayOnlyColorsDialog(CTabView* view, wxWindow* parent);
    ~CDisplayOnlyColorsDialog() override;

    // The view's right click on a bead: its part, and its colour selected alone in the list.
    void SelectBeadColor(int part, int colorIndex);
    // The wash-out of the chosen colours now.
    void Refresh();
    void CloseToolWindow() override { OnCancel(); }

protected:
    long GetDialogStyle() const override;
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

private:
    void Close();
    void FillList();
    int GetPart() const;
    void PlaceCornerButton();

    CTabView* m_view;
    CDisplayOnlyColorsCore m_core;
    std::unique_ptr<IPaneColorList> m_list;
    std::unique_ptr<CColorStatic> m_hint;
    std::unique_ptr<CColorStatic> m_rclickHint;
    wxSlider* m_strength = nullptr;
    wxChoice* m_part = nullptr;
    wxWindow* m_cornerButton = nullptr;
    bool m_refreshEnabled = false;
    bool m_closing = false;
};

// The frame's command: the dialog on the view's design, remembered by the view; the open one is kept.
CDisplayOnlyColorsDialog* OpenDisplayOnlyColorsDialog(CTabView* view, wxWindow* frame);
