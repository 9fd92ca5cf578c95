#pragma once
// Text placed into XML element content or a double-quoted attribute.

#include <string>

namespace platform {

// '&', '<', '>' and '"' as entities; every other byte as it is (the caller chooses the encoding).
std::string XmlEscape(const std::string& text);

} // namespace platform
