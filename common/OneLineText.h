// Refusal messages of the tools are one line each: texts taken from the
// files they read (descriptions, keys, names) may hold line feeds, escape
// sequences, other control characters or bytes that are not UTF-8, which are
// shown escaped (\n, \x1B) instead.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/Utf8Sequence.h"

namespace tarvo::tool_text {

inline std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&](unsigned char c) {
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02X", c);
    out += b;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = platform::Utf8SequenceLength(text, i);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || n == 0) {
      escape(c);
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080 to U+009F: the terminal's other control characters.
      escape(c);
      escape(static_cast<unsigned char>(text[i + 1]));
      i += 2;
      continue;
    } else {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    ++i;
  }
  return out;
}

// Why a command ended, as one line: the exception's message, or for memory
// exhausted (a file too large to read) those words rather than the
// library's "std::bad_alloc".
inline std::string ErrorLine(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "not enough memory";
  return OneLine(e.what());
}

}  // namespace tarvo::tool_text
