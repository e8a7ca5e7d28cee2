// Telling well-formed UTF-8 from other bytes, for output that must stay
// valid (JSON transcripts) or readable (one-line messages) whatever bytes a
// drive or a file holds.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvo::platform {

// Length of the well-formed UTF-8 character that begins at text[pos] (1 to
// 4), or 0 when the byte there does not begin one: a stray continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF or a sequence
// cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

}  // namespace tarvo::platform
