/*
 * Finds package blocks in a file by searching for every copy of the constraint marker. Each hit
 * gives a candidate start at the marker's position minus its fixed offset in a block; the
 * candidate counts only when a whole block fits from there and HasBlockSignature finds the marker
 * and every fixed settings key in place. LocateBlock accepts exactly one such block and refuses
 * none or several.
 */
#include "BlockLocator.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "PackError.h"
#include "package/PackageBlock.h"

namespace tarvo::pack {

namespace {

bool HasText(const std::uint8_t* block, std::size_t offset, std::string_view text) {
  return std::memcmp(block + offset, text.data(), text.size()) == 0;
}

bool HasKey(const std::uint8_t* block, std::size_t offset, std::string_view key) {
  // A key counts only when '=' follows it directly, so e.g. "BIN_SIZE1" does not match the text
  // "BIN_SIZE10=".
  return HasText(block, offset, key) && block[offset + key.size()] == '=';
}

}  // namespace

bool HasBlockSignature(const std::uint8_t* block) {
  // The zero byte after the marker rules out a longer text that merely begins with it.
  if (!HasText(block, kConstraintTableOffset, kConstraintMarker) ||
      block[kConstraintTableOffset + kConstraintMarker.size()] != 0) {
    return false;
  }
  for (const SettingsEntry& e : kOneCharacterSettings) {
    if (!HasKey(block, e.offset, e.key)) return false;
  }
  for (int n = 1; n <= kMaxImages; ++n) {
    // Slot digits give keys such as "BIN_START1" up to the last slot.
    const std::string digit(1, static_cast<char>('0' + n));
    if (!HasKey(block, BinStartEntryOffset(n), "BIN_START" + digit) ||
        !HasKey(block, BinSizeEntryOffset(n), "BIN_SIZE" + digit) ||
        !HasKey(block, NewFwEntryOffset(n), "NEW_FW" + digit)) {
      return false;
    }
  }
  return true;
}

std::vector<std::size_t> FindBlocks(const std::vector<std::uint8_t>& file) {
  std::vector<std::size_t> found;
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(kConstraintMarker.data());
  const std::boyer_moore_horspool_searcher searcher(pattern, pattern + kConstraintMarker.size());
  std::size_t from = 0;
  while (from < file.size()) {
    const auto hit =
        std::search(file.begin() + static_cast<std::ptrdiff_t>(from), file.end(), searcher);
    if (hit == file.end()) break;
    const auto marker = static_cast<std::size_t>(hit - file.begin());
    // Searching again from the next byte still finds a marker that overlaps this one.
    from = marker + 1;
    if (marker < kConstraintTableOffset) continue;
    const std::size_t start = marker - kConstraintTableOffset;
    // With a 2,103,396-byte block, a 3,000,000-byte file can hold a block only at starts up to
    // 896,604.
    if (file.size() - start < kPackageBlockSize) continue;
    if (HasBlockSignature(file.data() + start)) found.push_back(start);
  }
  return found;
}

std::size_t LocateBlock(const std::vector<std::uint8_t>& file, const std::string& name) {
  const std::vector<std::size_t> found = FindBlocks(file);
  if (found.empty()) throw PackError(name + " holds no package block");
  if (found.size() > 1) {
    throw PackError(name + " holds " + std::to_string(found.size()) +
                    " package blocks; exactly one is needed");
  }
  return found.front();
}

}  // namespace tarvo::pack
