#pragma once
// The set-up's wizard: the sheet and its five pages over the headless rules of setup/.

#include "controls/ui/ColorStatic.h"
#include "platform/ui/PropertySheet.h"
#include "setup/FinishSteps.h"
#include "setup/ProgramGroup.h"

#include <memory>
#include <optional>
#include <vector>

class wxListCtrl;
class wxIdleEvent;
class wxShowEvent;

// The sheet's id for the test scripts: its icon's.
constexpr UINT kSetupSheetId = 128;

class CSetupPropertySheet : public CPropertySheet {
public:
    CSetupPropertySheet();
    UINT GetModalTemplateId() const override { return kSetupSheetId; }
    // The Finish button's text.
    void SetFinishText(const CString& text);

protected:
    BOOL OnInitDialog() override;

private:
    void OnFirstShow(wxShowEvent& event);
    void OnPlaceIdle(wxIdleEvent& event);
    int m_placeChecks = 0;
};

// What every page shares: the Back, Next and Cancel texts, the title with the version, the page icon and the
// painted waves.
class CBasePage : public CPropertyPage {
public:
    explicit CBasePage(UINT templateId) : CPropertyPage(templateId) {}
    BOOL OnSetActive() override;

protected:
    BOOL OnInitDialog() override;
    void OnResetCaption();
    // The caption the title is made from: the page's own.
    virtual CString TitleCaption() const;
    CSetupPropertySheet* Sheet() const { return static_cast<CSetupPropertySheet*>(GetSheet()); }
};

class CWelcomePage_1 : public CBasePage {
public:
    CWelcomePage_1() : CBasePage(103) {}

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;

private:
    CHyperLink m_webLink;
};

class CLicenseAgrPage_2 : public CBasePage {
public:
    CLicenseAgrPage_2() : CBasePage(105) {}
    BOOL OnSetActive() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void UpdateNext();
};

class CFolderPage_4 : public CBasePage {
public:
    CFolderPage_4() : CBasePage(109) {}
    LRESULT OnWizardNext() override;
    const CString& GetFolder() const { return m_folder; }
    // The carried files the user chose to keep as they are in the folder.
    const std::vector<CString>& KeptFiles() const { return m_kept; }
    // Takes back the folders this page made, as far as they are empty: the set-up ended without installing.
    void RemoveCreatedFolders();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CString m_folder;
    std::vector<CString> m_kept;
    // Each folder the page made and the outermost folder that made it: {folder, created}.
    std::vector<std::pair<CString, CString>> m_created;
};

class CGroupPage_5 : public CBasePage {
public:
    CGroupPage_5() : CBasePage(111) {}
    bool GetGroupFolder(bool allUsers, CString& path) const;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_group;
    std::vector<ProgramGroupRecord> m_rows;
    wxListCtrl* m_list = nullptr;
};

class CFinishPage_6 : public CBasePage {
public:
    CFinishPage_6(const CFolderPage_4& folder, const CGroupPage_5& group)
        : CBasePage(114), m_folderPage(folder), m_groupPage(group) {}
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    bool IsAllUsers() const;
    bool Installed() const { return m_steps.Installed(); }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    // Done only once it is: while installing, and after a failure, the title says so instead.
    CString TitleCaption() const override;

private:
    const CFolderPage_4& m_folderPage;
    const CGroupPage_5& m_groupPage;
    CFinishSteps m_steps;
    CHyperLink m_webLink;
    bool m_refused = false;
    bool m_installStarted = false;
    std::optional<bool> m_outcome; // whether it installed, once the installation has run

    // Installs with the page shown and a progress bar below it; Finish waits for the outcome.
    void Install();
    // The page says how the installation ended.
    void ShowOutcome(bool installed);
};

// The set-up's application part: the wizard, run modally. Its result (ID_WIZFINISH or IDCANCEL).
int RunSetupWizard();
