#pragma once
// A checked downcast of a wx object. wxDynamicCast casts before it checks, which is undefined behaviour when the
// object is of another class.

#include <wx/object.h>

namespace platform {

template <typename T> T* WxKindOf(wxObject* object) {
    return object != nullptr && object->IsKindOf(wxCLASSINFO(T)) ? static_cast<T*>(object) : nullptr;
}

} // namespace platform
