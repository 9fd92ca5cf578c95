#pragma once
// CPropertySheet and CPropertyPage on a book control, tabbed or (SetWizardMode) as a wizard.
//
// A page's controls are made, hidden, with the sheet, so that the sheet has the largest page's size from the
// start; the page counts as created when first shown: its OnInitDialog runs then, and a page never shown is
// neither exchanged nor applied. Tabbed: OK, Cancel and Apply; Apply is enabled while a
// page reports itself modified. Wizard: Back, Next, Finish and Cancel; OnWizardNext and OnWizardBack answer 0
// (Next: the next page in order; Back: the page before on the path walked so far), -1 (stay) or a page's
// template id (go there). SetActivePage walks the path as Next and Back do: a page on the path cuts it back
// to that page, any other page is a step forward.

#include "platform/ui/Dialog.h"

#include <vector>

class wxBookCtrlBase;
class wxBookCtrlEvent;
class wxPanel;
class CPropertySheet;

// The wizard's buttons.
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

class CPropertyPage : public platform::CDlgHost {
public:
    // The tab's title is string nIDCaption, or else the template's caption in the dialog table.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The sheet the page was added to; null before, and after the sheet went.
    CPropertySheet* GetSheet() const;
    // The page was shown: its OnInitDialog ran.
    bool IsCreated() const { return m_initialised && GetHostWindow() != nullptr; }
    CString GetTitle() const;

    // Marks the page modified (Apply is enabled while any page is) or unmodified.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_modified ? TRUE : FALSE; }

    // Default: TRUE; from the second activation on, UpdateData(FALSE) first.
    virtual BOOL OnSetActive();
    // Default: UpdateData(TRUE); FALSE keeps the page active.
    virtual BOOL OnKillActive();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // Default: OnOK(), TRUE. FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    virtual BOOL OnQueryCancel() { return TRUE; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual LRESULT OnWizardBack() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }

protected:
    virtual void CreateControls() {}
    // Default: UpdateData(FALSE).
    virtual BOOL OnInitDialog();

private:
    friend class CPropertySheet;
    void CreatePage(wxWindow* slot);
    // The page's controls on a hidden panel of `slot`, not yet initialised.
    void MakeControls(wxWindow* slot);
    // The room the page's controls take; makes them when they are not made yet.
    wxSize MeasurePage(wxWindow* slot);

    wxWeakRef<wxWindow> m_sheet;
    UINT m_captionId;
    bool m_modified = false;
    bool m_firstSetActive = true;
    bool m_initialised = false;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(UINT nIDCaption = 0, wxWindow* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(const CString& caption, wxWindow* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Pages are not owned; add them before DoModal or Create.
    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the window exists: the page it starts on. FALSE when the active page refuses to be left.
    BOOL SetActivePage(int nPage);

    // The tabs (tabbed) or the page stack (wizard); null before the window exists.
    wxBookCtrlBase* GetBookCtrl() const { return m_book; }
    void SetWizardMode() { m_wizard = true; }
    // Back, Next and Finish as the flags say; FINISH or DISABLEDFINISH shows Finish in Next's place.
    void SetWizardButtons(DWORD dwFlags);

    // Tabbed: IDOK or IDCANCEL; wizard: ID_WIZFINISH or IDCANCEL.
    int DoModal() override;
    // Builds and shows the sheet modeless; OK, Cancel and Finish then destroy it (Apply keeps it open).
    BOOL Create(wxWindow* pParentWnd = nullptr);

    // Enables Apply while a created page is modified.
    void UpdateApply();

    // A sheet has no template; the test scripts know it by its caption's string id.
    UINT GetModalTemplateId() const override { return m_captionId; }

protected:
    void CreateControls() override;
    BOOL OnCommand(UINT id, UINT code) override;
    UINT GetDefID() const override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool ActivatePage(int index);
    void ReserveLargestPage();
    bool MoveTo(int index);
    bool LeaveActivePage();
    int IndexOfTemplate(LRESULT templateId) const;
    void OnApplyNow();
    void OnWizardNext();
    void OnWizardBack();
    void OnWizardFinish();
    void Finish(int result);
    void OnBookChanging(wxBookCtrlEvent& event);
    void OnBookChanged(wxBookCtrlEvent& event);

    std::vector<CPropertyPage*> m_pages;
    std::vector<wxPanel*> m_slots;
    wxBookCtrlBase* m_book = nullptr;
    int m_active = -1;
    int m_startPage = 0;
    std::vector<int> m_path; // wizard: pages walked through to the active one
    bool m_wizard = false;
    bool m_switching = false;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    CString m_caption;
    UINT m_captionId = 0;
};
