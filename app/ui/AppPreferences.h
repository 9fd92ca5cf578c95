#pragma once
// The application preference sheet CCustParamApp with its general, status-bar and bead-size pages; the
// toolbar-buttons and shortcut-keys pages are in ShortcutPages.h, the PDF page size page comes from the output's
// services.

#include "app/PreferenceRules.h"
#include "app/ui/PrefsControls.h"
#include "app/ui/ShortcutPages.h"
#include "platform/ui/PropertySheet.h"
#include "resources/ids/Stitchora_RU.h"

#include <functional>
#include <memory>

class CAppData;
class CBmToolbar;
class CMSOfficeMenu;
class CColorStatic;
class CNumEdit;
class IPreferencePage;
class wxListCtrl;

// What the application sheet reaches beyond its pages: the frame's recent list, status bar, control pane, menu,
// toolbar and shortcut table. Absent parts leave their effects out (and the toolbar page out of the sheet).
struct CAppPrefsContext {
    CAppData* data = nullptr;
    std::function<void(int)> setRecentMax;
    std::function<void()> repaintStatusBar;
    std::function<void()> relayoutPane;
    // The frame's owner-drawn menu: the command icons; null without one.
    CMSOfficeMenu* menu = nullptr;
    CBmToolbar* toolbar = nullptr;
    // Installs the stored shortcuts in the main window and its menu texts.
    std::function<void(const CAcceleratorStore&)> installShortcuts;
};

class CStartupOptPage : public CPropertyPage, private IStartupOptionsTarget {
public:
    enum : UINT {
        IDD = 139,
        IDC_REOPEN = 1317,
        IDC_RECENT = 1318,
        IDC_RECENT_SPIN = 1319,
        IDC_HIDE_MISSING = 1331,
        IDC_ASK_SAVE = 1322,
        IDC_CONFIRM_OVERWRITE = 1325,
        IDC_MAX_BEADS_LABEL = 1307,
        IDC_MAX_BEADS = 1309,
        IDC_SYM_PAINT = 1843,
        IDC_MAX_IMAGE_LABEL = 2002,
        IDC_MAX_IMAGE = 2003,
        IDC_COLOR_CURSOR = 1923,
        IDC_ENLARGE = 1321,
        IDC_ENLARGE_SPIN = 1326,
        IDC_SIMILAR = 1983,
        IDC_HISTORY = 1323,
        IDC_HISTORY_SPIN = 1328,
        IDC_TITLE_LOGICAL = 1914,
        IDC_TITLE_FILE = 1915,
        IDC_SMALL_DIALOGS = 1841,
        IDC_DESELECT = 1844,
        IDC_HIDE_CLICK_HELP = 1982,
        IDC_BACKUPS = 1327,
        IDC_BACKUPS_SPIN = 1330,
    };

    explicit CStartupOptPage(const CAppPrefsContext& context);
    ~CStartupOptPage() override;
    BOOL OnApply() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void SetRecentMaxCount(int count) override;
    void SetMaxImageSize(int size) override;
    void RefreshMaxBeadsLabel();
    CStartupOptions ReadControls() const;

    CAppPrefsContext m_context;
    CStartupOptions m_options;
    CString m_labelTemplate;
    prefs_ui::CSpinEdit m_recent, m_enlarge, m_history, m_backups;
    std::unique_ptr<CColorStatic> m_label;
    std::unique_ptr<CNumEdit> m_maxBeads, m_similar, m_maxImage;
    bool m_ready = false;
};

class CStatusbarInfoPage : public CPropertyPage {
public:
    enum : UINT { IDD = 291, IDC_BEAD_INFO = 1553, IDC_DESIGN_INFO = 1548, IDC_PALETTE_INFO = 1549 };

    explicit CStatusbarInfoPage(const CAppPrefsContext& context);
    BOOL OnApply() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CAppPrefsContext m_context;
};

class CBeadSizePage : public CPropertyPage {
public:
    enum : UINT { IDD = 293, IDC_LIST = 1320, IDC_EDIT = 1550, IDC_ADD = 1552, IDC_DELETE = 1554, IDC_DEFAULT = 1555 };

    explicit CBeadSizePage(const CAppPrefsContext& context);
    BOOL OnApply() override;

    // The rows as they stand.
    std::vector<CBeadSizeRow> GetRows() const;
    int GetSelectedRow() const;
    void SelectRow(int row);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void Fill(int select);
    void WriteRow(int row, const CBeadSize& size);
    void OnEdit();
    void OnAdd();
    void OnDelete();
    void OnDefault();

    CAppPrefsContext m_context;
    wxListCtrl* m_list = nullptr;
};

class CCustParamApp : public CPropertySheet {
public:
    static constexpr UINT IDS_CAPTION = IDS_APP_PREFERENCES_CAPTION;
    static constexpr UINT kIconId = 648;

    CCustParamApp(const CAppPrefsContext& context, wxWindow* parent);
    ~CCustParamApp() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    CAppPrefsContext m_context;
    CStartupOptPage m_startup;
    std::unique_ptr<CCustTbBtnPage> m_toolbarPage;
    CCustShortcutKeyPage m_shortcuts;
    CStatusbarInfoPage m_status;
    CBeadSizePage m_beadSizes;
    std::unique_ptr<IPreferencePage> m_pdfPage;
    std::vector<UINT> m_tabIcons;
};
