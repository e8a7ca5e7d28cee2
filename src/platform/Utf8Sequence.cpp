/*
 * Classifies the lead byte, narrows the allowed range of the second byte where the form would
 * otherwise be overlong, a surrogate or above U+10FFFF, then requires every later byte to be a
 * continuation byte, 0x80 to 0xBF.
 */
#include "platform/Utf8Sequence.h"

namespace tarvo::platform {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char c = at(0);
  if (c < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // range of the second byte
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms and 0xF5
    // upward would exceed U+10FFFF.
    return 0;
  }
  if (text.size() - pos < length) return 0;
  // E0 80 80 fails here, since 0x80 is below the 0xA0 that E0 requires.
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return length;
}

}  // namespace tarvo::platform
