/*
 * Connects the controls of four dialogs to the rule object each one holds as a member: the dialogs
 * lay out and read the controls, while checking values and changing the design are left to those
 * members. CreateControls builds the rows, OnInitDialog sets the opening state and the place, and
 * the button handlers then call the rule object. The three dialogs that work on a design run
 * m_redraw only after that object returns true. The bead size dialog touches no design: its result
 * waits in m_param until the caller fetches it with LoadDefaults.
 */
#include "tools/ui/ToolDialogs.h"

#include "controls/ResourceIcons.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"

#include <algorithm>
#include <cstdlib>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// The program's picture of the repeat windows, in the title bar.
constexpr UINT kBySampleIcon = 640;

// Labels without ids of their own.
enum : UINT {
    IDC_WIDTH_LABEL = 1790,
    IDC_HEIGHT_LABEL = 1791,
    IDC_ACROSS_GROUP = 1792,
    IDC_DOWN_GROUP = 1793,
    IDC_EDGE_LABEL = 1794,
    IDC_MIDDLE_LABEL = 1795,
    IDC_COLUMN_LABEL = 1796,
};

// The callback is optional, and calling an empty std::function throws, so it is tested here once
// for all the dialogs.
void Redraw(const std::function<void()>& redraw) {
    if (redraw)
        redraw();
}

// An id without a control is ignored, so a rule object may name a box the dialog does not have.
void Focus(platform::CDlgHost& host, UINT id) {
    if (wxWindow* control = host.GetDlgItem(id))
        control->SetFocus();
}

void MakeTitleBold(wxWindow* label, const char* face) {
    if (label == nullptr)
        return;
    wxFont font(wxFontInfo().FaceName(wxString::FromAscii(face)).Bold());
    // A width of 0 leaves the character width to the font; only the height of 14 pixels is fixed.
    font.SetPixelSize(wxSize(0, 14));
    label->SetFont(font);
}

} // namespace

// The opening values are read back from m_param, not from `entry`, so the boxes show exactly what
// the rule object holds.
CBeadParamDlg::CBeadParamDlg(const CBeadSize& entry, wxWindow* parent) : CDialog(IDD, parent), m_param(entry) {
    m_width = m_param.GetEntry().m_width;
    m_height = m_param.GetEntry().m_height;
    m_name = m_param.GetEntry().m_name;
}

void CBeadParamDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The caption has an id because OnInitDialog hides it together with its box.
    content->Add(layout.Row(IDC_NAME_LABEL, layout.Edit(IDC_NAME, 100)), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Row(IDC_WIDTH_LABEL, layout.Edit(IDC_WIDTH, 60)), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_HEIGHT_LABEL, layout.Edit(IDC_HEIGHT, 60)), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_PROPORTION), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

// Serves to fill the boxes; OnOK takes their texts directly instead of going through these
// members.
void CBeadParamDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDX_Text(pDX, IDC_HEIGHT, m_height);
}

BOOL CBeadParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_param.Initialise();
    // With kept proportions only the width can be typed: the name row disappears and the height
    // box is locked, its value coming from OnCommand. The check box merely shows which mode
    // applies, so it is disabled in both.
    const bool proportional = m_param.KeepsProportion();
    if (proportional) {
        GetDlgItem(IDC_NAME_LABEL)->Hide();
        GetDlgItem(IDC_NAME)->Hide();
        EnableDlgItem(IDC_HEIGHT, FALSE);
    }
    CheckDlgButton(IDC_PROPORTION, proportional ? BST_CHECKED : BST_UNCHECKED);
    EnableDlgItem(IDC_PROPORTION, FALSE);
    // Set last, so that EN_CHANGE raised while the boxes are being filled is not taken for typing
    // and does not recompute the height.
    m_initialised = true;
    return TRUE;
}

BOOL CBeadParamDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_WIDTH && code == EN_CHANGE && m_initialised) {
        // An empty answer means there is no height to show, and the box keeps its text. Writing
        // the height cannot start a loop, because only changes of IDC_WIDTH are handled here.
        const CString height = m_param.OnWidthChanged(GetDlgItemText(IDC_WIDTH));
        if (!height.empty())
            SetDlgItemText(IDC_HEIGHT, height);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CBeadParamDlg::OnOK() {
    // atof gives 0 for text that does not start with a number, so "abc" reaches Validate as 0 and
    // not as a separate error.
    const float width = static_cast<float>(std::atof(GetDlgItemText(IDC_WIDTH).c_str()));
    const float height = static_cast<float>(std::atof(GetDlgItemText(IDC_HEIGHT).c_str()));
    const CString name = GetDlgItemText(IDC_NAME);
    UINT focus = 0;
    // On refusal the dialog stays open with the focus on the control Validate named, and m_param
    // does not receive the new values.
    if (!m_param.Validate(width, height, name, focus)) {
        Focus(*this, focus);
        return;
    }
    // Stored before the dialog ends, since the caller reads the result from m_param afterwards.
    m_param.SetValues(width, height, name);
    EndDialog(IDOK);
}

CDesignBySampleDlg::CDesignBySampleDlg(CPattern& design, wxWindow* parent, const CImage* picture,
                                       std::function<void(const CImage&)> showPicture)
    : CDialog(IDD, parent), m_sample(design, picture, std::move(showPicture)) {}

void CDesignBySampleDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* title = layout.Label(IDC_TITLE);
    MakeTitleBold(title, "Tahoma");
    content->Add(title, 0, wxBOTTOM, layout.DluY(6));
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    auto* across = layout.BeginGroup(IDC_ACROSS_GROUP);
    across->Add(layout.Edit(CDesignBySample::IDC_ACROSS, 40), 0, wxBOTTOM, layout.DluY(2));
    // The boxes' texts are kept off the groups' frame lines, which GTK draws at the edge of their room.
    across->Add(layout.Check(IDC_TURN_ACROSS), 0, wxRIGHT, layout.DluX(2));
    layout.EndGroup();
    auto* down = layout.BeginGroup(IDC_DOWN_GROUP);
    down->Add(layout.Edit(CDesignBySample::IDC_DOWN, 40), 0, wxBOTTOM, layout.DluY(2));
    down->Add(layout.Check(IDC_TURN_DOWN), 0, wxRIGHT, layout.DluX(2));
    layout.EndGroup();
    groups->Add(across, 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    groups->Add(down, 1, wxEXPAND);
    content->Add(groups, 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    // "Повторить" with the apply picture beside its caption, then OK and Cancel.
    auto* repeat = new CApplyBtn(this, IDC_REPEAT, GetDialogText(IDC_REPEAT).value_or(CString()), -4);
    // The width is the larger of 60 dialog units and the caption plus 40 pixels, so a long caption
    // still fits: one of 80 pixels asks for 80 + 16 + 24 = 120.
    repeat->SetMinSize(wxSize(std::max(layout.DluX(60), repeat->GetTextExtent(repeat->GetLabel()).x + 16 + 24),
                              layout.DluY(14)));
    // The button is created directly and not through the layout helper, so it has to be registered
    // under its id by hand.
    AddDlgItem(IDC_REPEAT, repeat);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(repeat, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, layout.DluX(4));
    // The stretching gap keeps the repeat button at the left and pushes OK and Cancel to the right
    // edge.
    buttons->AddStretchSpacer();
    buttons->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_CENTER_VERTICAL);
    content->Add(buttons, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CDesignBySampleDlg::OnInitDialog() {
    m_acrossEdit.SubclassDlgItem(CDesignBySample::IDC_ACROSS, *this);
    m_downEdit.SubclassDlgItem(CDesignBySample::IDC_DOWN, *this);
    const BOOL result = CDialog::OnInitDialog();
    SetIcon(kBySampleIcon);
    // Beside the pane, clear of the design it repeats.
    PositionWindowBesidePane(this);
    return result;
}

// The counts belong to this dialog and start at 1 each time, while the two turn flags are static
// in CDesignBySample and so carry over to the next dialog. The flags pass through int copies for
// DDX_Check and are written back only when the boxes are being read.
void CDesignBySampleDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, CDesignBySample::IDC_ACROSS, m_across);
    DDX_Text(pDX, CDesignBySample::IDC_DOWN, m_down);
    int across = CDesignBySample::s_turnAcross ? 1 : 0;
    int down = CDesignBySample::s_turnDown ? 1 : 0;
    DDX_Check(pDX, IDC_TURN_ACROSS, across);
    DDX_Check(pDX, IDC_TURN_DOWN, down);
    if (pDX->m_bSaveAndValidate) {
        CDesignBySample::s_turnAcross = across != 0;
        CDesignBySample::s_turnDown = down != 0;
    }
}

void CDesignBySampleDlg::OnRepeat() {
    if (!UpdateData(TRUE))
        return;
    wxBusyCursor wait;
    // Focus 0 stands for "no control to go to". It is handled apart from the result, so a box can
    // receive the focus whether or not the design was repeated.
    UINT focus = 0;
    const bool repeated = m_sample.Repeat(m_across, m_down, focus);
    if (focus != 0)
        Focus(*this, focus);
    if (repeated)
        Redraw(m_redraw);
}

BOOL CDesignBySampleDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_REPEAT && code == BN_CLICKED) {
        OnRepeat();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

// OK does not repeat anything itself, so counts typed since the last repeat are not applied. The
// caller gets IDCANCEL when the rule object says so, but m_sample.Cancel() is not called on this
// path.
void CDesignBySampleDlg::OnOK() {
    EndDialog(m_sample.EndsWithOk() ? IDOK : IDCANCEL);
}

void CDesignBySampleDlg::OnCancel() {
    // True means the design has to be shown again; otherwise the window closes without a redraw.
    if (m_sample.Cancel()) {
        wxBusyCursor wait;
        Redraw(m_redraw);
    }
    EndDialog(IDCANCEL);
}

namespace {
// The strip of 16-pixel pictures the dialog takes its reflect picture from.
constexpr UINT kToolStrip = 210;
constexpr int kReflectPicture = 14;
// Taken from the same strip, for the dialog's title bar.
constexpr int kRotatePicture = 16;
} // namespace

CRotateReflectDlg::CRotateReflectDlg(CPattern& design, wxWindow* parent) : CDialog(IDD, parent), m_rotate(design) {}

void CRotateReflectDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The reflect button carries its picture (the mirrored square of the tool strip) before its caption.
    auto* reflect = new CSoftButton(GetHostWindow(), static_cast<int>(IDC_REFLECT),
                                    GetDialogText(IDC_REFLECT).value_or(CString()), wxDefaultPosition,
                                    wxSize(layout.DluX(110), layout.DluY(14)));
    reflect->SetIconHandle(LoadStripIcon(kToolStrip, kReflectPicture, 16, RGB(0xC0, 0xC0, 0xC0)), 16, 16, 4, 4);
    AddDlgItem(IDC_REFLECT, reflect);
    content->Add(reflect, 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Button(IDC_CLOCKWISE, 110), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Button(IDC_COUNTER_CLOCKWISE, 110), 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    // OK is the only button in the row, and it is not overridden here: each turn was already
    // applied when its button was clicked.
    content->Add(layout.ButtonRow({IDOK}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CRotateReflectDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    if (HICON icon = LoadStripIcon(kToolStrip, kRotatePicture, 16, RGB(0xC0, 0xC0, 0xC0))) {
        // The handle is converted through an image and a bitmap into a wxIcon with its own pixels,
        // so it can be destroyed once the icon is set. Without a handle the title bar is left as
        // it was.
        wxIcon small;
        small.CopyFromBitmap(wxBitmap(platform::IconToWxImage(icon)));
        SetIcon(small);
        DestroyIcon(icon);
    }
    // Beside the pane, clear of the design it turns.
    PositionWindowBesidePane(this);
    return result;
}

BOOL CRotateReflectDlg::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && (id == IDC_REFLECT || id == IDC_CLOCKWISE || id == IDC_COUNTER_CLOCKWISE)) {
        wxBusyCursor wait;
        // Each click acts on the design at once and the dialog stays open, so turns add up: two
        // clockwise clicks call Rotate(true) twice. The click counts as handled even when nothing
        // changed.
        const bool changed = id == IDC_REFLECT ? m_rotate.Reflect() : m_rotate.Rotate(id == IDC_CLOCKWISE);
        if (changed)
            Redraw(m_redraw);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CRotateReflectDlg::OnCancel() {
    // Cancelling goes through the rule object first, and the view is redrawn before the dialog
    // ends if that reports a change.
    if (m_rotate.Cancel()) {
        wxBusyCursor wait;
        Redraw(m_redraw);
    }
    EndDialog(IDCANCEL);
}

C3dBallSpacers::C3dBallSpacers(CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_creation(design) {}

void C3dBallSpacers::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* intro = layout.Label(IDC_INTRO);
    MakeTitleBold(intro, "Tahoma");
    content->Add(intro, 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.Row(IDC_EDGE_LABEL, layout.Edit(IDC_EDGE_GAP, 50)), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_MIDDLE_LABEL, layout.Edit(IDC_MIDDLE_GAP, 50)), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_COLUMN_LABEL, layout.Edit(IDC_COLUMN_GAP, 50)), 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDC_DEFAULT, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL C3dBallSpacers::OnInitDialog() {
    CDialog::OnInitDialog();
    // The user builds ball after ball and watches each: the window stands clear of the design where there is room.
    KeepOffTheDesign(this);
    PositionWindowBesidePane(this);
    return TRUE;
}

// The boxes are bound straight to the fields of m_creation, with no copies in the dialog, so Build
// works with the gaps last read here.
void C3dBallSpacers::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_EDGE_GAP, m_creation.m_edgeGap);
    DDX_Text(pDX, IDC_MIDDLE_GAP, m_creation.m_middleGap);
    DDX_Text(pDX, IDC_COLUMN_GAP, m_creation.m_columnGap);
}

// There is no EndDialog on this path: every press reads the gaps again and builds again.
// Unreadable input stops before Build, and a failed build causes no redraw.
void C3dBallSpacers::OnOK() {
    if (!UpdateData(TRUE))
        return;
    wxBusyCursor wait;
    if (m_creation.Build(m_design))
        Redraw(m_redraw);
}

BOOL C3dBallSpacers::OnCommand(UINT id, UINT code) {
    if (id == IDC_DEFAULT && code == BN_CLICKED) {
        m_creation.SetDefaults();
        // SetDefaults changes only the fields. Without this the boxes would keep the old numbers,
        // and the next OK would read them back over the defaults.
        UpdateData(FALSE);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}
