/*
 * Runs several dialog pages in one dialog, as tabs or as the steps of a wizard. The sheet keeps
 * plain pointers to its pages, and each page has a slot panel in the book. A page's controls are
 * made hidden so that it can be measured, but it is initialised only when first shown. A page
 * change by tab, button or SetActivePage first asks the page being left, then goes through MoveTo,
 * which keeps the wizard's path, and ActivatePage. OK and Apply go through the shown pages in
 * order and stop at the first refusal.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/Resources.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <algorithm>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

namespace {
// The sheet's own buttons (UTF-8); a sheet whose buttons read otherwise sets its own texts.
constexpr const char* kOkText = "ОК";
constexpr const char* kCancelText = "Отмена";
constexpr const char* kApplyText = "Применить";
constexpr const char* kBackText = "< Назад";
constexpr const char* kNextText = "Далее >";
constexpr const char* kFinishText = "Готово";
} // namespace

// ---- CPropertyPage

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : m_captionId(nIDCaption) {
    SetTemplateId(nIDTemplate);
}

CPropertyPage::~CPropertyPage() {
    if (wxWindow* const window = GetHostWindow()) {
        // Detached first, so that the panel's destroy handler finds the page no longer hosted
        // there and leaves it alone.
        DetachHost();
        window->Destroy();
    }
}

CPropertySheet* CPropertyPage::GetSheet() const {
    return static_cast<CPropertySheet*>(m_sheet.get());
}

CString CPropertyPage::GetTitle() const {
    // A caption given to the constructor wins over the template's; with neither the title is
    // empty.
    if (m_captionId != 0)
        return platform::LoadResourceString(m_captionId);
    return GetDialogCaption().value_or(CString());
}

void CPropertyPage::MakeControls(wxWindow* slot) {
    auto* panel = new wxPanel(slot, wxID_ANY);
    panel->Hide();
    // Destroy events of the controls inside can travel up to the panel, so only the panel's own
    // counts, and only while the page is still hosted by it. The page can then be made again in
    // another showing.
    panel->Bind(wxEVT_DESTROY, [this, panel](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == panel && GetHostWindow() == panel) {
            DetachHost();
            m_initialised = false;
        }
        event.Skip();
    });
    AttachHost(panel);
    m_initialised = false;
    CreateControls();
    // Changes marked while the controls were being made are not the user's.
    m_modified = false;
}

wxSize CPropertyPage::MeasurePage(wxWindow* slot) {
    // The panel made for measuring is kept, and CreatePage shows that same one later.
    if (GetHostWindow() == nullptr)
        MakeControls(slot);
    wxWindow* const panel = GetHostWindow();
    return panel->GetSizer() != nullptr ? panel->GetSizer()->GetMinSize() : panel->GetBestSize();
}

void CPropertyPage::CreatePage(wxWindow* slot) {
    if (GetHostWindow() == nullptr)
        MakeControls(slot);
    wxWindow* const panel = GetHostWindow();
    // The slot must already have its sizer, which AddPage gives it.
    slot->GetSizer()->Add(panel, 1, wxEXPAND);
    panel->Show();
    m_initialised = true;
    m_firstSetActive = true;
    // Cleared before OnInitDialog, so a page that marks itself modified there stays marked.
    m_modified = false;
    OnInitDialog();
    slot->Layout();
}

void CPropertyPage::SetModified(BOOL bChanged) {
    m_modified = bChanged != FALSE;
    // A page not yet in a sheet only keeps the flag.
    if (CPropertySheet* const sheet = GetSheet())
        sheet->UpdateApply();
}

BOOL CPropertyPage::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnSetActive() {
    // OnInitDialog has just filled the controls when the page is first shown. Later showings fill
    // them again from the members, which other pages may have changed meanwhile.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    // A failed transfer answers FALSE, which keeps the user on this page.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

// ---- CPropertySheet

CPropertySheet::CPropertySheet(UINT nIDCaption, wxWindow* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_captionId(nIDCaption) {
    m_caption = nIDCaption != 0 ? platform::LoadResourceString(nIDCaption) : CString();
    m_startPage = static_cast<int>(iSelectPage);
}

CPropertySheet::CPropertySheet(const CString& caption, wxWindow* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_caption(caption) {
    m_startPage = static_cast<int>(iSelectPage);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
    // Null and a page already in the sheet are ignored, so each page has one index.
    if (pPage == nullptr || GetPageIndex(pPage) >= 0)
        return;
    pPage->m_sheet = this;
    m_pages.push_back(pPage);
    // Before the window exists the page is only listed, and CreateControls makes its slot later.
    // The slots keep the order of the pages, so one index serves both.
    if (m_book != nullptr) {
        auto* slot = new wxPanel(m_book, wxID_ANY);
        slot->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_slots.push_back(slot);
        m_book->AddPage(slot, platform::ToWx(pPage->GetTitle()));
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const {
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const {
    return m_book != nullptr ? m_active : m_startPage;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Nothing is shown yet, so no page is asked; the index only decides which page opens first.
    if (m_book == nullptr) {
        m_startPage = nPage;
        return TRUE;
    }
    if (nPage == m_active)
        return TRUE;
    if (!LeaveActivePage())
        return FALSE;
    return MoveTo(nPage) ? TRUE : FALSE;
}

bool CPropertySheet::MoveTo(int index) {
    // The wizard's path: a page already on it cuts the path back to it, any other page is a step forward.
    const auto onPath = std::find(m_path.begin(), m_path.end(), index);
    // With path 0, 1 and page 2 active, going to page 1 leaves the path at 0, while going to page
    // 3 makes it 0, 1, 2.
    if (onPath != m_path.end())
        m_path.erase(onPath, m_path.end());
    else if (m_active >= 0)
        m_path.push_back(m_active);
    return ActivatePage(index);
}

void CPropertySheet::CreateControls() {
    SetWindowText(m_caption);
    // Slots, path and active index belong to one showing of the window, so each showing starts
    // without them.
    m_slots.clear();
    m_path.clear();
    m_active = -1;
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (m_wizard)
        m_book = new wxSimplebook(this, wxID_ANY);
    else
        m_book = new wxNotebook(this, wxID_ANY);
    m_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropertySheet::OnBookChanging, this);
    m_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CPropertySheet::OnBookChanged, this);
    std::vector<CPropertyPage*> pages;
    // The list is emptied before the pages are added again: AddPage would otherwise find each page
    // already there and return without making its slot.
    pages.swap(m_pages);
    for (CPropertyPage* page : pages)
        AddPage(page);

    platform::CDialogLayout layout(*this);
    column->Add(m_book, 1, wxEXPAND | wxALL, layout.DluX(7));
    const auto button = [&](UINT id, const char* text) {
        wxButton* const b = layout.Button(id);
        b->SetLabel(wxString::FromUTF8(text));
        return b;
    };
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    const int gap = layout.DluX(4);
    if (m_wizard) {
        row->Add(button(ID_WIZBACK, kBackText), 0, wxLEFT, gap);
        row->Add(button(ID_WIZNEXT, kNextText), 0, wxLEFT, gap);
        row->Add(button(ID_WIZFINISH, kFinishText), 0, wxLEFT, gap);
        row->Add(button(IDCANCEL, kCancelText), 0, wxLEFT, gap);
    } else {
        button(IDOK, kOkText)->SetDefault();
        row->Add(GetDlgItem(IDOK), 0, wxLEFT, gap);
        row->Add(button(IDCANCEL, kCancelText), 0, wxLEFT, gap);
        row->Add(button(ID_APPLY_NOW, kApplyText), 0, wxLEFT, gap);
        // Nothing is modified yet; UpdateApply turns the button on once a shown page reports a
        // change.
        EnableDlgItem(ID_APPLY_NOW, FALSE);
    }
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, layout.DluX(7));
    SetSizer(column);
    // Flags set before the buttons existed were only stored, and take effect now.
    if (m_wizard)
        SetWizardButtons(m_wizardButtons);
    if (!m_pages.empty()) {
        ReserveLargestPage();
        // A start page out of range is brought inside: 7 in a sheet of three opens page 2. The
        // check for an empty sheet keeps the upper bound from being -1.
        ActivatePage(std::clamp(m_startPage, 0, GetPageCount() - 1));
    }
    // Every tab in sight: GTK hides those that do not fit behind scroll arrows.
    if (!m_wizard)
        m_book->SetMinSize(wxSize(platform::TabsWidth(m_book), -1));
    Fit();
}

// Every page gets the room of the largest from the start, so that paging through does not make the sheet jump.
// The pages not shown yet get their controls now, hidden; they are initialised when first shown.
void CPropertySheet::ReserveLargestPage() {
    wxSize largest;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[i]->IsCreated())
            continue;
        const wxSize size = m_pages[i]->MeasurePage(m_slots[i]);
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
    }
    // The minimum is set on the slots and not on the pages, so a small page has it too.
    for (wxPanel* slot : m_slots)
        slot->GetSizer()->SetMinSize(largest);
    UpdateApply();
}

bool CPropertySheet::ActivatePage(int index) {
    CPropertyPage* const page = GetPage(index);
    if (page == nullptr || m_book == nullptr)
        return false;
    // While this is set the book's handlers ignore its events, so a change made by the code
    // neither asks the page being left again nor touches the path.
    m_switching = true;
    if (!page->IsCreated()) {
        page->CreatePage(m_slots[index]);
        // A page made later may need more room than the sheet has. Measured inside the frame: the window's size
        // counts the window manager's frame, the sizer's does not.
        InvalidateBestSize();
        const wxSize need = GetSizer() != nullptr ? GetSizer()->GetMinSize() : GetBestSize();
        const wxSize now = GetClientSize();
        // The sheet only grows, each direction by itself: a need of 500 by 300 in a client area of
        // 400 by 350 gives 500 by 350.
        if (need.x > now.x || need.y > now.y) {
            SetClientSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
            platform::KeepOnScreen(*this);
        }
    }
    m_book->ChangeSelection(static_cast<size_t>(index));
    m_active = index;
    m_switching = false;
    // Called last, with the index set and the switching flag cleared, so an override sees its page
    // as the active one.
    page->OnSetActive();
    return true;
}

bool CPropertySheet::LeaveActivePage() {
    CPropertyPage* const page = GetActivePage();
    // With no active page, or one not yet created, there is nothing to ask and leaving is allowed.
    return page == nullptr || !page->IsCreated() || page->OnKillActive();
}

// A tab chosen by the user: the page left must agree; the page chosen is made and activated once shown.
void CPropertySheet::OnBookChanging(wxBookCtrlEvent& event) {
    // A book inside a page sends the same events up through its parents; only those of the sheet's
    // own book count.
    if (m_switching || event.GetEventObject() != m_book)
        return;
    if (LeaveActivePage())
        return;
    event.Veto();
    // Some ways of changing the tab do not honour the veto; the active page's tab comes back once the change is
    // done.
    CallAfter([this] {
        // Checked again because this runs later, when the book may be gone or already on the right
        // tab.
        if (m_book != nullptr && m_active >= 0 && m_book->GetSelection() != m_active) {
            m_switching = true;
            m_book->ChangeSelection(static_cast<size_t>(m_active));
            m_switching = false;
        }
    });
}

void CPropertySheet::OnBookChanged(wxBookCtrlEvent& event) {
    if (m_switching || event.GetEventObject() != m_book)
        return;
    const int target = event.GetSelection();
    // The book has already turned to the tab by now; MoveTo makes the page if needed and records
    // the step.
    if (target != m_active)
        MoveTo(target);
}

int CPropertySheet::IndexOfTemplate(LRESULT templateId) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (static_cast<LRESULT>(m_pages[i]->GetTemplateId()) == templateId)
            return i;
    }
    // Callers refuse a negative index, so an unknown template id leaves the wizard where it is.
    return -1;
}

void CPropertySheet::UpdateApply() {
    // Pages may call this while the sheet is still being built, before the button exists.
    if (m_wizard || GetDlgItem(ID_APPLY_NOW) == nullptr)
        return;
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                      [](const CPropertyPage* p) { return p->IsCreated() && p->IsModified(); });
    EnableDlgItem(ID_APPLY_NOW, modified ? TRUE : FALSE);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_wizardButtons = dwFlags;
    if (!m_wizard || m_book == nullptr)
        return;
    // Next and Finish take turns in one place, and either finish flag puts Finish there.
    // PSWIZB_BACK with PSWIZB_DISABLEDFINISH gives Back enabled, Next hidden, and Finish visible
    // but disabled.
    const bool finish = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    // Read before the buttons change, since hiding or disabling the focused one may move the
    // focus.
    wxWindow* const focus = wxWindow::FindFocus();
    EnableDlgItem(ID_WIZBACK, (dwFlags & PSWIZB_BACK) ? TRUE : FALSE);
    EnableDlgItem(ID_WIZNEXT, (dwFlags & PSWIZB_NEXT) ? TRUE : FALSE);
    EnableDlgItem(ID_WIZFINISH, (dwFlags & PSWIZB_FINISH) ? TRUE : FALSE);
    GetDlgItem(ID_WIZNEXT)->Show(!finish);
    GetDlgItem(ID_WIZFINISH)->Show(finish);
    Layout();
    // A button hidden or disabled under the keyboard focus (Next clicked, Finish in its place) would leave the
    // window without a focused control, and Enter would press nothing: the default button takes the focus.
    const bool ownButton = focus != nullptr && (focus == GetDlgItem(ID_WIZBACK) || focus == GetDlgItem(ID_WIZNEXT) ||
                                                focus == GetDlgItem(ID_WIZFINISH));
    wxWindow* const fallback = GetDlgItem(GetDefID());
    if (ownButton && (!focus->IsShown() || !focus->IsEnabled()) && fallback != nullptr && fallback->IsShown() &&
        fallback->IsEnabled())
        fallback->SetFocus();
}

UINT CPropertySheet::GetDefID() const {
    if (!m_wizard)
        return CDialog::GetDefID();
    const wxWindow* const next = GetDlgItem(ID_WIZNEXT);
    // Follows the button on view, so the default changes together with SetWizardButtons.
    return next != nullptr && next->IsShown() ? ID_WIZNEXT : ID_WIZFINISH;
}

BOOL CPropertySheet::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    switch (id) {
    case ID_APPLY_NOW:
        OnApplyNow();
        return TRUE;
    case ID_WIZNEXT:
        OnWizardNext();
        return TRUE;
    case ID_WIZBACK:
        OnWizardBack();
        return TRUE;
    case ID_WIZFINISH:
        OnWizardFinish();
        return TRUE;
    // IDOK and IDCANCEL are left to the base dialog.
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CPropertySheet::Finish(int result) {
    // A modeless sheet has no DoModal waiting for the result, so its window is simply destroyed.
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(result);
}

void CPropertySheet::OnApplyNow() {
    // The active page's controls are checked first; if it refuses, no page is applied.
    if (!LeaveActivePage())
        return;
    // Every page shown so far is told, as the platform's sheets do; a refusal keeps that page in front.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* const page = m_pages[i];
        if (!page->IsCreated())
            continue;
        if (!page->OnApply()) {
            // The page in front has already agreed to be left, so it is not asked again. Pages
            // before the refusing one stay applied: if the second of three refuses, the first is
            // done and the third is not asked.
            if (i != m_active)
                ActivatePage(i);
            return;
        }
        // Cleared page by page, so after a later refusal the pages already applied no longer count
        // as modified.
        page->m_modified = false;
    }
    UpdateApply();
}

void CPropertySheet::OnOK() {
    // A wizard does not end through OK; OnWizardFinish is its way out.
    if (m_wizard || !LeaveActivePage())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* const page = m_pages[i];
        // Pages not shown yet have had no input from the user and are passed over.
        if (page->IsCreated() && !page->OnApply()) {
            if (i != m_active)
                ActivatePage(i);
            return;
        }
    }
    Finish(IDOK);
}

void CPropertySheet::OnCancel() {
    CPropertyPage* const active = GetActivePage();
    // Only the page in front can refuse the cancel; after that every created page is told of it.
    if (active != nullptr && active->IsCreated() && !active->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->IsCreated())
            page->OnCancel();
    }
    Finish(IDCANCEL);
}

void CPropertySheet::OnWizardNext() {
    CPropertyPage* const page = GetActivePage();
    const wxWindow* const button = GetDlgItem(ID_WIZNEXT);
    // The button's state is checked here too, so a call that did not come from a click cannot pass
    // a disabled or hidden Next.
    if (!m_wizard || page == nullptr || button == nullptr || !button->IsEnabled() || !button->IsShown())
        return;
    const LRESULT answer = page->OnWizardNext();
    if (answer == -1)
        return;
    // The page answers 0 for the next page in order, -1 to stay, or the template id of the page to
    // go to. From page 1, 0 leads to page 2, while the id of page 4 skips to that one.
    const int target = answer == 0 ? m_active + 1 : IndexOfTemplate(answer);
    // LeaveActivePage stands last, so the page is asked to give up its values only when there is a
    // page to go to.
    if (target < 0 || target >= GetPageCount() || target == m_active || !LeaveActivePage())
        return;
    MoveTo(target);
}

void CPropertySheet::OnWizardBack() {
    CPropertyPage* const page = GetActivePage();
    const wxWindow* const button = GetDlgItem(ID_WIZBACK);
    if (!m_wizard || page == nullptr || button == nullptr || !button->IsEnabled() || !button->IsShown())
        return;
    const LRESULT answer = page->OnWizardBack();
    if (answer == -1)
        return;
    int target = -1;
    // Back returns along the path actually taken: after a skip from page 0 to 3 it leads to 0 and
    // not to 2. With an empty path it takes the page before, which on page 0 gives -1 and is
    // refused below.
    if (answer == 0)
        target = m_path.empty() ? m_active - 1 : m_path.back();
    else
        target = IndexOfTemplate(answer);
    if (target < 0 || target >= GetPageCount() || target == m_active || !LeaveActivePage())
        return;
    MoveTo(target);
}

void CPropertySheet::OnWizardFinish() {
    CPropertyPage* const page = GetActivePage();
    const wxWindow* const button = GetDlgItem(ID_WIZFINISH);
    if (!m_wizard || page == nullptr || button == nullptr || !button->IsEnabled() || !button->IsShown())
        return;
    // The page is left first, so its OnWizardFinish runs after OnKillActive has accepted the
    // input. A refusal by either keeps the wizard open.
    if (!LeaveActivePage() || !page->OnWizardFinish())
        return;
    // A finished wizard answers ID_WIZFINISH and not IDOK, which callers of DoModal must compare
    // with.
    Finish(ID_WIZFINISH);
}

int CPropertySheet::DoModal() {
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(wxWindow* pParentWnd) {
    // Template 0, as in the constructors: the sheet has no dialog template and builds its contents
    // in CreateControls.
    return CDialog::Create(0, pParentWnd);
}
