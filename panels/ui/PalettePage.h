#pragma once
// CPalettePage: "Палитра", the design sheet's page with one part's palette in a colour list, the part and the
// palette view chosen in two combos, the palette's summary, the list's columns and find, and three exports of
// the listed colours (the program's palette file, a spreadsheet and XML).

#include "platform/ui/PropertySheet.h"
#include "view/PreferencePages.h"

#include <memory>
#include <vector>

class CColorListCtrl;
class CColorStatic;
class CPaletteColor;
class CPattern;

// What the page asks of the design view and the control pane.
class IPalettePageHost {
public:
    virtual int GetCurPartIndex() const = 0;
    // The control pane shows the part.
    virtual void SetCurPartIndex(int part) = 0;
    // The colours, in the list's order, as a palette file or as XML (each asks for its path itself).
    virtual bool SavePaletteFile(const std::vector<CPaletteColor>& items) = 0;
    virtual bool SavePaletteAsXml(const std::vector<CPaletteColor>& items) = 0;
    // Opens a written file with the desktop's program for it.
    virtual void OpenFile(const CString& path) = 0;
    virtual ~IPalettePageHost() = default;
};

class CPalettePage : public CPropertyPage, public IPreferencePage {
public:
    enum : UINT {
        IDD = 233,
        IDC_COLORS = 1338,
        IDC_SUMMARY = 1438,
        IDC_PART = 1976,
        IDC_VIEW_MODE = 914,
        IDC_VIEW_MODE_LABEL = 915,
        IDC_FIND = 1385,
        IDC_COLUMNS = 1348,
        IDC_EXPORT_GROUP = 1352,
        IDC_EXPORT_PALETTE = 1353,
        IDC_EXPORT_EXCEL = 1358,
        IDC_EXPORT_XML = 1361,
    };
    static constexpr const char* kListValueName = "PalettePropPage_18_May_2021";

    CPalettePage(CPattern& design, IPalettePageHost& host);
    ~CPalettePage() override;
    // The page keeps the host it was given for as long as it lives.
    void OwnHost(std::unique_ptr<IPalettePageHost> host) { m_ownedHost = std::move(host); }

    // IPreferencePage
    CPropertyPage* GetPage() override { return this; }

    CString GetSummary() const;
    // The colours of the list's rows in its order.
    std::vector<CPaletteColor> GetListedColors() const;

    BOOL OnKillActive() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnPartChanged();
    void RefillList();
    void ExportToExcel();
    int ChosenPart() const;

    CPattern& m_design;
    IPalettePageHost& m_host;
    CColorListCtrl* m_list = nullptr;
    std::unique_ptr<CColorStatic> m_summary;
    std::unique_ptr<IPalettePageHost> m_ownedHost;
};

class CTabViewCore;
class IViewToolHost;
// The host over the design view and the control pane (null: no pane, part 0).
std::unique_ptr<IPalettePageHost> MakeViewPalettePageHost(CTabViewCore& view, IViewToolHost* pane);
