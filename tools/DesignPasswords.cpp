#include "tools/DesignPasswords.h"

#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

constexpr UINT kWrongPassword = 59109;
constexpr char kMailScheme[] = "mailto:";

} // namespace

bool PasswordsEqual(const CString& a, const CString& b) {
    const size_t length = a.size() > b.size() ? a.size() : b.size();
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

const CString& GetDesignPassword(const CPattern& design, int kind) {
    return kind == PASSWORD_EDIT ? design.m_editPassword : design.m_exportPassword;
}

void CAcceptedPasswords::Add(int kind, const CString& password) {
    if (!Contains(kind, password))
        m_pairs.emplace_back(kind, password);
}

bool CAcceptedPasswords::Contains(int kind, const CString& password) const {
    bool found = false;
    for (const auto& [k, text] : m_pairs)
        found |= k == kind && PasswordsEqual(text, password);
    return found;
}

bool CheckDesignPassword(const CPattern& design, int kind, CAcceptedPasswords& accepted, IPasswordPrompt& prompt) {
    const CString& password = GetDesignPassword(design, kind);
    if (password.empty() || accepted.Contains(kind, password))
        return true;
    CString typed;
    if (!prompt.Ask(design, kind, typed))
        return false;
    accepted.Add(kind, typed);
    return true;
}

bool AcceptTypedPassword(const CPattern& design, int kind, const CString& typed) {
    if (PasswordsEqual(typed, GetDesignPassword(design, kind)))
        return true;
    MessageBox(nullptr, LoadResString(kWrongPassword), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
    return false;
}

bool ApplyDesignPasswords(CPattern& design, const CString& editPassword, const CString& exportPassword,
                          CAcceptedPasswords& accepted) {
    if (editPassword == design.m_editPassword && exportPassword == design.m_exportPassword)
        return false;
    design.m_editPassword = editPassword;
    design.m_exportPassword = exportPassword;
    if (!editPassword.empty())
        accepted.Add(PASSWORD_EDIT, editPassword);
    if (!exportPassword.empty())
        accepted.Add(PASSWORD_EXPORT, exportPassword);
    design.SetModified(true);
    return true;
}

CString MakeMailLinkTarget(const CString& address) {
    if (address.rfind(kMailScheme, 0) == 0)
        return address;
    return kMailScheme + address;
}

UINT GetPasswordPromptTitleId(int kind) {
    return kind == PASSWORD_EDIT ? 633 : 635;
}
