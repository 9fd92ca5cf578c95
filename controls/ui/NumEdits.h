#pragma once
// Numeric edit boxes: bound to a dialog's edit control, they let only digits (and one '.') through, post
// "MsgCheckFloat" to the box so that the check runs once the character is in the text, and tell the parent
// of Enter ("MsgEnterPushed") and of a lost focus ("MsgKillFocus"). Pastes pass the same filter and check.

#include "platform/WinTypes.h"

#include <wx/weakref.h>

class wxTextCtrl;
class wxKeyEvent;
class wxClipboardTextEvent;
class wxFocusEvent;
namespace platform {
class CDlgHost;
}

class CEditFilterBase {
public:
    CEditFilterBase() = default;
    virtual ~CEditFilterBase();
    CEditFilterBase(const CEditFilterBase&) = delete;
    CEditFilterBase& operator=(const CEditFilterBase&) = delete;

    // Binds to the edit; `controlId` is its id in the dialog.
    void SubclassWindow(wxTextCtrl* edit, UINT controlId);
    // The dialog's edit of that id; false when it has none.
    bool SubclassDlgItem(UINT id, platform::CDlgHost& host);
    wxTextCtrl* GetEdit() const { return m_edit.get(); }
    UINT GetDlgCtrlID() const { return m_controlId; }

protected:
    CString GetText() const;
    void SetText(const CString& text);
    // A typed character (or a pasted text, each of its characters) let through: what the class does then.
    virtual bool Accepts(const CString& text, int ch) const = 0;
    virtual void OnAccepted() = 0;
    virtual void OnCheck() = 0;
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnKillFocus(wxFocusEvent& event);

private:
    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    void Unbind();

    wxWeakRef<wxTextCtrl> m_edit;
    UINT m_controlId = 0;
};

class CNumEdit : public CEditFilterBase {
public:
    CNumEdit(bool allowDecimalPoint, bool notifyOnEnter)
        : m_allowDecimalPoint(allowDecimalPoint), m_notifyOnEnter(notifyOnEnter) {}

    void SetRange(int minimum, int maximum);
    int GetMax() const { return m_maximum; }

protected:
    bool Accepts(const CString& text, int ch) const override;
    void OnAccepted() override;
    void OnCheck() override;
    void OnKeyDown(wxKeyEvent& event) override;

private:
    bool m_allowDecimalPoint;
    bool m_notifyOnEnter;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_rangeCheck = false;
};

class CNumEditNotifyKillFocus : public CNumEdit {
public:
    using CNumEdit::CNumEdit;

protected:
    void OnKillFocus(wxFocusEvent& event) override;
};

class CFloatEdit : public CEditFilterBase {
public:
    CFloatEdit(int maxDecimals, unsigned int maxValue) : m_maxDecimals(maxDecimals), m_maxValue(maxValue) {}

protected:
    bool Accepts(const CString& text, int ch) const override;
    void OnAccepted() override;
    void OnCheck() override;

private:
    int m_maxDecimals;
    unsigned int m_maxValue;
    CString m_lastValid;
};
