#pragma once
// The modal tool windows over their rules: the bead size, repeating a design by sample, turning and reflecting,
// and creating a 3D ball. Each changes the design it is given; `redraw` (when set) asks the design view to show
// the design again.

#include "controls/ui/NumEdits.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tools/BallTools.h"
#include "tools/DesignAttributes.h"
#include "tools/DesignRepeatTools.h"

#include <functional>
#include <optional>

class CBeadParamDlg : public CDialog {
public:
    enum : UINT { IDD = 295, IDC_WIDTH = 1523, IDC_HEIGHT = 1524, IDC_NAME = 1556, IDC_NAME_LABEL = 1787 };
    enum : UINT { IDC_PROPORTION = 1399 };

    CBeadParamDlg(const CBeadSize& entry, wxWindow* parent = nullptr);
    // The entry in inches, after OK.
    void LoadDefaults(CBeadSize& entry) const { m_param.LoadDefaults(entry); }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CBeadParam m_param;
    float m_width = 0;
    float m_height = 0;
    CString m_name;
    bool m_initialised = false;
};

class CDesignBySampleDlg : public CDialog {
public:
    enum : UINT { IDD = 2041, IDC_REPEAT = 1378, IDC_TURN_ACROSS = 1528, IDC_TURN_DOWN = 1531, IDC_TITLE = 1362 };

    // `picture` and `showPicture`: the view's original picture and how another is put in its place (see
    // CDesignBySample).
    CDesignBySampleDlg(CPattern& design, wxWindow* parent = nullptr, const CImage* picture = nullptr,
                       std::function<void(const CImage&)> showPicture = {});
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnRepeat();

    CDesignBySample m_sample;
    UINT m_across = 1;
    UINT m_down = 1;
    // The counts take digits only.
    CNumEdit m_acrossEdit{false, false};
    CNumEdit m_downEdit{false, false};
};

class CRotateReflectDlg : public CDialog {
public:
    enum : UINT { IDD = 2172, IDC_REFLECT = 2175, IDC_CLOCKWISE = 2173, IDC_COUNTER_CLOCKWISE = 2174 };

    CRotateReflectDlg(CPattern& design, wxWindow* parent = nullptr);
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CRotateReflect m_rotate;
};

// "Создать" builds a ball into the design and stays open; "Завершить" ends.
class C3dBallSpacers : public CDialog {
public:
    enum : UINT { IDD = 2037, IDC_EDGE_GAP = 2038, IDC_MIDDLE_GAP = 2039, IDC_COLUMN_GAP = 2040 };
    enum : UINT { IDC_DEFAULT = 1555, IDC_INTRO = 1362 };

    C3dBallSpacers(CPattern& design, wxWindow* parent = nullptr);
    std::function<void()> m_redraw;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CPattern& m_design;
    C3dBallCreation m_creation;
};
