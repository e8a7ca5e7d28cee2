// The toolkit's texts are UTF-8; the window system's wide-character
// interfaces take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::toolkit::win32 {

// Malformed UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace tarvo::toolkit::win32
