#pragma once
// The modal window that edits a round design ray by ray over CRepeatDesignPart: two rings of ray letters (what
// to repeat, where to repeat it) and the step buttons.

#include "platform/ui/Dialog.h"
#include "tools/DesignRepeatTools.h"

#include <functional>
#include <vector>

class wxRadioButton;
class wxStaticBox;

class CRepeatDesignPartDlg : public CDialog {
public:
    enum : UINT {
        IDD = 2156,
        IDC_WHAT_GROUP = 2158,
        IDC_WHERE_GROUP = 2160,
        IDC_REPEAT_RAY = 10,
        IDC_REFLECT_RAY = 7,
        IDC_FLIP_RAY = 21,
        IDC_CLOCKWISE = 2173,
        IDC_COUNTER_CLOCKWISE = 2174,
        IDC_REFLECT_DESIGN = 13,
        IDC_COPY_TO_BACK = 17,
        IDC_COPY_MIRRORED_TO_BACK = 19,
        IDC_PREVIOUS = 14,
        IDC_STARTING = 15,
    };
    static constexpr int kWhatFirstId = 4000;
    static constexpr int kWhereFirstId = 4100;

    CRepeatDesignPartDlg(CPattern& design, wxWindow* parent = nullptr);
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void CheckSelectors();
    // The design drawn inside the ring of `buttons` around the centre of `frame`, clear of the letters.
    void AddRingPicture(const CRect& frame, const std::vector<wxRadioButton*>& buttons);
    // The view and both pictures show the design again.
    void ShowChangedDesign();

    CRepeatDesignPart m_rules;
    wxStaticBox* m_whatFrame = nullptr;
    wxStaticBox* m_whereFrame = nullptr;
    std::vector<wxRadioButton*> m_whatButtons;
    std::vector<wxRadioButton*> m_whereButtons;
    std::vector<wxWindow*> m_pictures;
};
