/*
 * Moves values between a dialog's controls and its members, in the direction m_bSaveAndValidate
 * gives. A DDX_ function prepares its control, then either shows the member in it or reads the
 * control and stages the result; text and numbers are also kept as the last value. A DDV_ check
 * works on that last value, so it has to follow its own DDX_ call before another control is
 * prepared. The first failure turns the later exchanges and checks into no-ops and makes Finish
 * refuse; otherwise Finish writes the staged members.
 */
#include "platform/ui/DataExchange.h"

#include "platform/MessageBox.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/WxString.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>

using platform::FromWx;
using platform::ToWx;

CDataExchange::CDataExchange(platform::CDlgHost* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

wxWindow* CDataExchange::PrepareCtrl(int nIDC) {
    if (m_failed)
        return nullptr;
    // Cleared before the lookup, so a check after this control cannot pick up the value read from
    // the previous one.
    m_lastValue = std::monostate();
    m_lastControl = m_pDlgWnd->GetDlgItem(static_cast<UINT>(nIDC));
    if (m_lastControl == nullptr) {
        // A fault of the dialog's code: the exchange cannot be trusted.
        wxFAIL_MSG(
            wxString::Format(wxASCII_STR("data exchange with control %d, which the window does not have"), nIDC));
        m_failed = true;
    }
    return m_lastControl;
}

void CDataExchange::Fail(const CString& message) {
    if (m_failed)
        return;
    // Set before the message box opens: a further Fail on this exchange returns at once, and one
    // exchange shows at most one message.
    m_failed = true;
    wxWindow* const owner = m_pDlgWnd->GetHostWindow();
    const CString caption = wxTheApp != nullptr ? FromWx(wxTheApp->GetAppDisplayName()) : CString();
    MessageBox(owner != nullptr ? wxGetTopLevelParent(owner) : nullptr, message, caption, MB_OK | MB_ICONEXCLAMATION);
    if (m_lastControl != nullptr) {
        m_lastControl->SetFocus();
        // Selecting the refused text lets the next typing replace it.
        if (auto* entry = dynamic_cast<wxTextEntry*>(m_lastControl))
            entry->SelectAll();
    }
}

BOOL CDataExchange::Finish() {
    if (m_failed)
        return FALSE;
    // The commits hold references to the members, which must still exist here. They run in the
    // order they were staged, and clearing them keeps a second Finish from writing again.
    for (const auto& commit : m_commits)
        commit();
    m_commits.clear();
    return TRUE;
}

namespace {

CString ControlText(wxWindow* control) {
    // wxTextEntry is a base apart from wxWindow, so the cast tells at run time whether the control
    // has editable text; others answer with their label.
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(control))
        return FromWx(entry->GetValue());
    return FromWx(control->GetLabel());
}

void SetControlText(wxWindow* control, const CString& text) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        entry->SetValue(ToWx(text));
    else
        control->SetLabel(ToWx(text));
}

// Reads the control's text as a number with `parse`, or refuses it with message `messageId`.
template <class T, class Parse>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, Parse parse, UINT messageId, CString (*format)(T)) {
    wxWindow* const control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(control, format(value));
        return;
    }
    const std::optional<T> parsed = parse(ControlText(control));
    // A refused text leaves neither a last value nor a staged write behind.
    if (!parsed) {
        pDX->Fail(platform::DdxMessage(messageId));
        return;
    }
    // Floating point is tested first because is_signed_v holds for double too. An int is kept as
    // long long, a UINT as unsigned long long and a float as double, the alternatives CheckedValue
    // looks for.
    if constexpr (std::is_floating_point_v<T>)
        pDX->SetLastValue(static_cast<double>(*parsed));
    else if constexpr (std::is_signed_v<T>)
        pDX->SetLastValue(static_cast<long long>(*parsed));
    else
        pDX->SetLastValue(static_cast<unsigned long long>(*parsed));
    pDX->Stage(value, *parsed);
}

template <class T> CString FormatInteger(T value) {
    // Widening first keeps large unsigned values positive: a UINT of 4000000000 is formatted as
    // that number.
    return platform::FormatDdxInt(static_cast<long long>(value));
}

CString FormatDouble(double value) {
    return platform::FormatDdxDouble(value);
}

CString FormatFloat(float value) {
    return platform::FormatDdxFloat(value);
}

// The value a check looks at: when saving, the one just read from the control.
template <class T> T CheckedValue(CDataExchange* pDX, T member) {
    // Without a number from the last control, as after a text or check box exchange, the member
    // passed in is checked instead.
    const auto& last = pDX->LastValue();
    if (const auto* v = std::get_if<long long>(&last))
        return static_cast<T>(*v);
    if (const auto* v = std::get_if<unsigned long long>(&last))
        return static_cast<T>(*v);
    if (const auto* v = std::get_if<double>(&last))
        return static_cast<T>(*v);
    return member;
}

template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, UINT messageId, CString (*format)(T)) {
    if (!pDX->m_bSaveAndValidate || pDX->Failed())
        return;
    const T v = CheckedValue(pDX, value);
    // Both bounds are allowed: with 1 and 10, a value of 10 passes and 11 is refused with both
    // bounds in the message.
    if (v < minVal || v > maxVal)
        pDX->Fail(platform::DdxMessage(messageId, format(minVal), format(maxVal)));
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    wxWindow* const control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(control, value);
        return;
    }
    CString text = ControlText(control);
    // The last value takes its copy before the text is moved into the staged write.
    pDX->SetLastValue(text);
    pDX->Stage(value, std::move(text));
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeNumber<int>(pDX, nIDC, value, platform::ParseDdxInt, AFX_IDP_PARSE_INT, FormatInteger<int>);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeNumber<UINT>(pDX, nIDC, value, platform::ParseDdxUInt, AFX_IDP_PARSE_UINT, FormatInteger<UINT>);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    ExchangeNumber<double>(pDX, nIDC, value, platform::ParseDdxDouble, AFX_IDP_PARSE_REAL, FormatDouble);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    ExchangeNumber<float>(pDX, nIDC, value, platform::ParseDdxFloat, AFX_IDP_PARSE_REAL, FormatFloat);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->Failed() || pDX->LastControl() == nullptr)
        return;
    auto* entry = dynamic_cast<wxTextEntry*>(pDX->LastControl());
    if (!pDX->m_bSaveAndValidate) {
        // wx takes a maximum length of 0 as no limit, so the limit is set for positive counts
        // only.
        if (entry != nullptr && nChars > 0)
            entry->SetMaxLength(static_cast<unsigned long>(nChars));
        return;
    }
    const auto* text = std::get_if<CString>(&pDX->LastValue());
    const size_t length = (text != nullptr ? *text : value).size();
    // With nChars 5, a text of 6 is refused. A count of 0 accepts just the empty text, and a
    // negative one turns the check off.
    if (nChars >= 0 && length > static_cast<size_t>(nChars))
        pDX->Fail(platform::DdxMessage(AFX_IDP_PARSE_STRING_SIZE, platform::FormatDdxInt(nChars)));
    else if (entry != nullptr && nChars > 0)
        entry->SetMaxLength(static_cast<unsigned long>(nChars));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange<int>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, FormatInteger<int>);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    CheckRange<UINT>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, FormatInteger<UINT>);
}

namespace {

// The prepared control as the kind an exchange needs; a control of another kind is a fault of the dialog.
template <class T> T* Prepared(CDataExchange* pDX, int nIDC) {
    wxWindow* const control = pDX->PrepareCtrl(nIDC);
    T* const typed = dynamic_cast<T*>(control);
    // A null control has already failed in PrepareCtrl. For a wrong kind, Abandon ends the
    // exchange even where wxFAIL_MSG is compiled out.
    if (control != nullptr && typed == nullptr) {
        wxFAIL_MSG(wxString::Format(wxASCII_STR("control %d is not of the kind its data exchange needs"), nIDC));
        pDX->Abandon();
    }
    return typed;
}

} // namespace

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    auto* box = Prepared<wxCheckBox>(pDX, nIDC);
    if (box == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // The undetermined state is valid only on a three-state box; on a two-state one a value of
        // 2 shows as unchecked.
        if (value == BST_INDETERMINATE && box->Is3State())
            box->Set3StateValue(wxCHK_UNDETERMINED);
        else if (box->Is3State())
            box->Set3StateValue(value == BST_CHECKED ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        else
            box->SetValue(value == BST_CHECKED);
        return;
    }
    // This also works for a two-state box, which answers checked or unchecked. No last value is
    // set here.
    const wxCheckBoxState state = box->Get3StateValue();
    pDX->Stage(value, state == wxCHK_CHECKED ? 1 : state == wxCHK_UNDETERMINED ? 2 : 0);
}
