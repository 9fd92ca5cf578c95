#pragma once
// Coloured static texts bound to a dialog's label: a chosen colour, optionally their own font, and text and
// colour changes that let the parent repaint the background first. The links add the hand cursor and a click:
// CHyperLink opens its web or mail target with the shell, CInnerLink posts a message to the parent.

#include "platform/WinTypes.h"

#include <memory>

#include <wx/weakref.h>

class wxWindow;
class wxMouseEvent;
class wxCursor;
namespace platform {
class CDlgHost;
}

class CColorStatic {
public:
    CColorStatic(COLORREF textColor, const CString& faceName, int height, bool bold, bool underline);
    virtual ~CColorStatic();
    CColorStatic(const CColorStatic&) = delete;
    CColorStatic& operator=(const CColorStatic&) = delete;

    // Binds to the label: its colour, and its own font when a face name was given.
    void SubclassWindow(wxWindow* label);
    bool SubclassDlgItem(UINT id, platform::CDlgHost& host);
    wxWindow* GetWindow() const { return m_window.get(); }

    void SetText(const CString& text);
    void SetTextById(UINT stringId);
    void SetTextColor(COLORREF color);
    void SetLogFont(const LOGFONT& font);

protected:
    virtual void OnAttached(wxWindow* label) { (void)label; }
    // Hides and shows the label so that the parent repaints under the transparent text.
    void RepaintThroughParent();

private:
    COLORREF m_textColor;
    CString m_faceName;
    int m_height;
    bool m_bold;
    bool m_underline;
    bool m_hasOwnFont = false;
    LOGFONT m_font{};
    wxWeakRef<wxWindow> m_window;
};

// The behaviour the two links share: blue text, the hand cursor, clicks once notify is on.
class CLinkStatic : public CColorStatic {
public:
    CLinkStatic();
    ~CLinkStatic() override;
    void EnableNotify();

protected:
    void OnAttached(wxWindow* label) override;
    virtual void OnClicked() = 0;

private:
    void OnLeftUp(wxMouseEvent& event);
    std::unique_ptr<wxCursor> m_cursor;
    bool m_notify = false;
};

class CHyperLink : public CLinkStatic {
public:
    explicit CHyperLink(const char* link = nullptr);
    void SetLink(const CString& link) { m_link = link; }
    // Opens web and mail targets only; true when the target went to the shell.
    virtual bool FollowLink();

protected:
    void OnClicked() override { FollowLink(); }
    virtual void OpenTarget(const CString& target);

private:
    CString m_link;
};

class CInnerLink : public CLinkStatic {
public:
    explicit CInnerLink(UINT message) : m_message(message) {}
    // Posts the message to the parent.
    virtual void FollowLink();

protected:
    void OnClicked() override { FollowLink(); }

private:
    UINT m_message;
};
