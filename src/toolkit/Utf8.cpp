/*
 * Decodes UTF-8 one code point at a time. A bad lead byte, a missing continuation byte or a
 * truncated sequence yields U+FFFD and moves ahead one byte, so decoding picks up again at the
 * next byte. DisplayCells counts grid cells with IsWide. SplitLines returns views into the
 * caller's text, and they are valid only while that text lives.
 */
#include "toolkit/Utf8.h"

namespace tarvo::toolkit {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(pos);
  int extra = 0;
  char32_t c = 0;
  // The high bits of the lead byte give the count of continuation bytes and its payload bits. For
  // example, 0xE4 gives 2 extra bytes and a starting value of 4.
  if (b < 0x80) {
    ++pos;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++pos;
    return U'\uFFFD';
  }
  // The bytes at pos+1 through pos+extra must all lie inside the text.
  if (pos + extra >= text.size()) {  // truncated at the end
    ++pos;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char n = byte(pos + i);
    if ((n & 0xC0) != 0x80) {
      ++pos;
      return U'\uFFFD';
    }
    // Each continuation byte adds six bits. For "é" (C3 A9) this gives (3 << 6) | 0x29 = 0xE9.
    c = (c << 6) | (n & 0x3F);
  }
  pos += extra + 1;
  return c;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||  // Hangul Jamo
         (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, punctuation, ideographic space
         (c >= 0x3041 && c <= 0x33FF) ||  // kana, CJK compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
         (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

int DisplayCells(std::string_view text) {
  int cells = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = NextCodePoint(text, pos);
    // A line feed takes no cell, so a multi-line text counts only its characters.
    if (c == U'\n') continue;
    cells += IsWide(c) ? 2 : 1;
  }
  return cells;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    // The remainder is pushed even when it is empty, so an empty text gives one empty line.
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

}  // namespace tarvo::toolkit
