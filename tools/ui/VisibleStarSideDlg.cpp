/*
 * Lets the user switch the visible side of a star with two radio buttons and keeps the small
 * window next to the control pane. A click goes through OnCommand to ChooseStarSide, which works
 * on the design and the view. Placement runs once at start, again after a delay, and after main
 * window size changes, through one shared CSettledWork.
 */
#include "tools/ui/VisibleStarSideDlg.h"

#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxWindowHandle.h"

#include <wx/sizer.h>
#include <wx/utils.h>

CVisibleStarSide::CVisibleStarSide(CPattern* design, IStarSideView& view, wxWindow* parent)
    : CDialog(IDD, parent), m_pDesign(design), m_view(view) {}

CVisibleStarSide::~CVisibleStarSide() {
    // The weak reference is null if the main window went first, so Unbind runs on a live window or
    // not at all.
    if (m_mainWindow)
        m_mainWindow->Unbind(wxEVT_SIZE, &CVisibleStarSide::OnMainWindowSize, this);
}

void CVisibleStarSide::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.RadioGroup({IDC_STAR_FRONT_SIDE, IDC_STAR_BACK_SIDE}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CVisibleStarSide::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pDesign != nullptr)
        CheckRadioButton(IDC_STAR_FRONT_SIDE, IDC_STAR_BACK_SIDE, GetStarSideRadio(*m_pDesign));
    SetIcon(IDI_STAR_SIDE);
    EnableCloseCommand(this, false);
    KeepOffTheDesign(this);
    PlaceBesidePane();
    m_placeAgain = std::make_unique<platform::CSettledWork>([this] { PlaceBesidePane(); },
                                                            std::chrono::milliseconds(300));
    m_placeAgain->Schedule();
    if (wxWindow* parent = GetParent(); parent != nullptr && (m_mainWindow = wxGetTopLevelParent(parent)))
        m_mainWindow->Bind(wxEVT_SIZE, &CVisibleStarSide::OnMainWindowSize, this);
    return TRUE;
}

void CVisibleStarSide::OnMainWindowSize(wxSizeEvent& event) {
    // Skip lets the main window's own size handling go on.
    event.Skip();
    if (m_placeAgain)
        m_placeAgain->Schedule();
}

// Beside the control pane, as the other tool windows, and clear of them.
void CVisibleStarSide::PlaceBesidePane() {
    // Without a frame or a control pane the window stays where it is.
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
}

BOOL CVisibleStarSide::OnCommand(UINT id, UINT code) {
    if ((id == IDC_STAR_FRONT_SIDE || id == IDC_STAR_BACK_SIDE) && m_pDesign != nullptr) {
        // Choosing the side already shown is accepted but changes nothing, so the design isn't
        // worked on again.
        const bool changes = GetStarSideRadio(*m_pDesign) != id;
        if (changes) {
            wxBusyCursor wait;
            ChooseStarSide(*m_pDesign, id, m_view);
        }
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}
