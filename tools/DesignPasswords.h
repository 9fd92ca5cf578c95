#pragma once
// The design's own passwords: the prompt's check, the accepted passwords of this run, the protection dialog's
// result and the author's mail link.

#include "design/DesignPasswordList.h"
#include "platform/WinTypes.h"

class CPattern;

enum : int { PASSWORD_EDIT = 0, PASSWORD_EXPORT = 1 };
constexpr int kMaxPasswordLength = 32;

// The design's password of the kind (edit or export).
const CString& GetDesignPassword(const CPattern& design, int kind);

// The prompt for a protected design: true when the right password was typed (it is handed back), false on
// Cancel.
class IPasswordPrompt {
public:
    virtual bool Ask(const CPattern& design, int kind, CString& typed) = 0;

protected:
    ~IPasswordPrompt() = default;
};

// Allowed without a password of the kind, with one accepted before, or after the prompt accepted it (and the
// list holds it from then on).
bool CheckDesignPassword(const CPattern& design, int kind, CDesignPasswordList& accepted, IPasswordPrompt& prompt);

// The prompt's OK: the typed text is the design's password of the kind; otherwise string 59109 is shown.
bool AcceptTypedPassword(const CPattern& design, int kind, const CString& typed);

// The protection dialog's OK: when either password changed the design takes both, each that is not empty is
// accepted, and the design is marked modified. Answers whether anything changed.
bool ApplyDesignPasswords(CPattern& design, const CString& editPassword, const CString& exportPassword,
                          CDesignPasswordList& accepted);

// The author's address as a mail link target: "mailto:" in front unless it is there already.
CString MakeMailLinkTarget(const CString& address);

// The prompt's title: string 633 for the edit password, 635 for the export one.
UINT GetPasswordPromptTitleId(int kind);
