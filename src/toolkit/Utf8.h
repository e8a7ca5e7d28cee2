// Reading UTF-8 text one character at a time and how many terminal cells a
// character takes. Every text of the toolkit is UTF-8.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarvo::toolkit {

// Decodes the character at text[pos] and moves pos past it. A malformed byte
// decodes as U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// True for East Asian wide and full-width characters (CJK ideographs, kana,
// Hangul, full-width forms, the ideographic space): they take two cells.
bool IsWide(char32_t c);

// Cells on a character grid: wide characters count 2, others 1, line feeds 0.
int DisplayCells(std::string_view text);

// Splits at line feeds; "a\n" gives {"a", ""}.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace tarvo::toolkit
