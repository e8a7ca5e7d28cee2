// One language's texts: an array indexed by TextId, built at compile time from
// a list of (id, text) pairs that must name every id exactly once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/TextId.h"

namespace tarvo {

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::kCount);

using TextTable = std::array<std::string_view, kTextCount>;

struct TextEntry {
  TextId id;
  std::string_view text;
};

template <std::size_t N>
constexpr TextTable MakeTextTable(const TextEntry (&entries)[N]) {
  TextTable table{};
  std::array<bool, kTextCount> seen{};
  for (const TextEntry& e : entries) {
    auto i = static_cast<std::size_t>(e.id);
    // Reached only in a faulty table, where it stops the compilation.
    if (seen[i]) throw "a text id appears twice";
    seen[i] = true;
    table[i] = e.text;
  }
  for (bool s : seen)
    if (!s) throw "a text id is missing";
  return table;
}

const TextTable& EnglishTexts();
const TextTable& ChineseTexts();
const TextTable& JapaneseTexts();

}  // namespace tarvo
