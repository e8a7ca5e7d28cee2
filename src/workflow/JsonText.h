// JSON string literals for the program's machine-readable output, without a
// JSON library: the system's own code depends on the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// `text` as a quoted JSON string. Valid UTF-8 passes through; quotes,
// backslashes and control characters are escaped, and every byte that is not
// part of a valid UTF-8 sequence (the drives' and the package's texts are
// single-byte code-page strings) is written as the Latin-1 character of its
// value, so that the output is always valid JSON.
std::string JsonString(std::string_view text);

}  // namespace tarvo
