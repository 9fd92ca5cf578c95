#pragma once
// The edge between the programs' cp1251 texts and wx's Unicode strings; both directions go through
// platform/CodePage, the one converter.

#include "platform/WinTypes.h"

#include <wx/string.h>

namespace platform {

wxString ToWx(const CString& text);
// Characters cp1251 lacks become '?'.
CString FromWx(const wxString& text);

} // namespace platform
