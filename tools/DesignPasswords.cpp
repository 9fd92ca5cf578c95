/*
 * Compares, remembers and replaces the two passwords a design can carry, one for editing and one
 * for export. A check hands the design's password to the list of accepted ones together with a
 * callback that opens the prompt, so the list decides whether the user is asked.
 */
#include "tools/DesignPasswords.h"

#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

constexpr char kMailScheme[] = "mailto:";

} // namespace

// Any kind other than PASSWORD_EDIT selects the export password. The reference points into the
// design and follows later changes to it.
const CString& GetDesignPassword(const CPattern& design, int kind) {
    return kind == PASSWORD_EDIT ? design.m_editPassword : design.m_exportPassword;
}

bool CheckDesignPassword(const CPattern& design, int kind, CDesignPasswordList& accepted, IPasswordPrompt& prompt) {
    return accepted.Check(kind, GetDesignPassword(design, kind),
                          [&](CString& typed) { return prompt.Ask(design, kind, typed); });
}

bool AcceptTypedPassword(const CPattern& design, int kind, const CString& typed) {
    if (SamePasswordText(typed, GetDesignPassword(design, kind)))
        return true;
    MessageBox(nullptr, LoadResString(IDS_WRONG_PASSWORD), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
    return false;
}

bool ApplyDesignPasswords(CPattern& design, const CString& editPassword, const CString& exportPassword,
                          CDesignPasswordList& accepted) {
    if (editPassword == design.m_editPassword && exportPassword == design.m_exportPassword)
        return false;
    design.m_editPassword = editPassword;
    design.m_exportPassword = exportPassword;
    // Accepting a password just set spares its author the prompt for the rest of the run.
    if (!editPassword.empty())
        accepted.Accept(PASSWORD_EDIT, editPassword);
    if (!exportPassword.empty())
        accepted.Accept(PASSWORD_EXPORT, exportPassword);
    design.SetModified(true);
    return true;
}

CString MakeMailLinkTarget(const CString& address) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (address.rfind(kMailScheme, 0) == 0)
        return address;
    return kMailScheme + address;
}

UINT GetPasswordPromptTitleId(int kind) {
    return kind == PASSWORD_EDIT ? 633 : 635;
}
