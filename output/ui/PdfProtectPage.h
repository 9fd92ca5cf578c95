#pragma once
// CPdfProtectPage: the PDF export sheet's protection page. It edits, in the design's PDF settings, the
// document's restrictions, its two passwords (masked on request) and its five document properties; a
// restriction needs a master password that differs from the user password.

#include "platform/ui/PropertySheet.h"

class CPdfData;

class CPdfProtectPage : public CPropertyPage {
public:
    static constexpr UINT IDD = 250;
    static constexpr UINT IDD_COMPACT = 251;
    static constexpr UINT IDC_NO_PRINT = 1486;
    static constexpr UINT IDC_NO_MODIFY = 1487;
    static constexpr UINT IDC_NO_COPY = 1488;
    static constexpr UINT IDC_MASTER_LABEL = 1492;
    static constexpr UINT IDC_MASTER = 1493;
    static constexpr UINT IDC_USER_LABEL = 1490;
    static constexpr UINT IDC_USER = 1491;
    static constexpr UINT IDC_MASK = 1494;
    static constexpr UINT IDC_TITLE = 1495;
    static constexpr UINT IDC_AUTHOR = 1404;
    static constexpr UINT IDC_SUBJECT = 1496;
    static constexpr UINT IDC_KEYWORDS = 1497;
    static constexpr UINT IDC_CREATOR = 1498;

    CPdfProtectPage(CPdfData* data, bool compact = false);

    // The controls into the record when the page exists, then the rule; with messages the refusal is shown and
    // its field takes the focus.
    bool Validate(bool showMessages);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id, UINT code) override;
    // The sheet's OK: refused while the rule fails.
    BOOL OnApply() override;

private:
    void ApplyMask();

    CPdfData* m_data;
    bool m_compact;
};
