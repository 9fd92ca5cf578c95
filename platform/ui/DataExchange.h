#pragma once
// Dialog data exchange: DoDataExchange calls the DDX_ functions for each control; UpdateData(FALSE) shows the
// members in the controls, UpdateData(TRUE) reads and validates. Reading goes into temporaries: the members
// are written only when every value passed, so a refused value leaves all of them as they were. A refused
// value shows its message box, puts the focus on the control and ends the exchange.

#include "platform/DataExchangeRules.h"
#include "platform/WinTypes.h"

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class wxWindow;
class CDataExchange;
namespace platform {
class CDlgHost;
}

class CDataExchange {
public:
    CDataExchange(platform::CDlgHost* dialog, BOOL saveAndValidate);
    CDataExchange(const CDataExchange&) = delete;
    CDataExchange& operator=(const CDataExchange&) = delete;

    BOOL m_bSaveAndValidate;
    platform::CDlgHost* m_pDlgWnd;

    // The control of the id, remembered for the DDV_ checks that follow; null (and the exchange failed) when
    // the window has no such control.
    wxWindow* PrepareCtrl(int nIDC);
    // Shows the message, focuses the last prepared control and fails the exchange.
    void Fail(const CString& message);
    // Ends the exchange as failed without a message (a fault of the dialog's code, already reported).
    void Abandon() { m_failed = true; }
    bool Failed() const { return m_failed; }

    // Saving: a member is written only when the whole exchange succeeds.
    template <class T> void Stage(T& member, T value) {
        m_commits.push_back([&member, value] { member = value; });
    }
    // The value read from the last prepared control, for the DDV_ checks after it.
    using Value = std::variant<std::monostate, long long, unsigned long long, double, CString>;
    void SetLastValue(Value value) { m_lastValue = std::move(value); }
    const Value& LastValue() const { return m_lastValue; }
    wxWindow* LastControl() const { return m_lastControl; }

    // Writes the staged members when nothing failed; the exchange's result.
    BOOL Finish();

private:
    bool m_failed = false;
    wxWindow* m_lastControl = nullptr;
    Value m_lastValue;
    std::vector<std::function<void()>> m_commits;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// Also limits typing in the last exchanged edit to `nChars` characters.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// When saving, the checks look at the value just read from the control (the member is not written yet).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
