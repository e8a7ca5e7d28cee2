#include "ProfileData.h"

#include <algorithm>
#include <functional>

#include "blobgen/PlaceholderBlobRule.h"
#include "device/FlashProfileTable.h"

namespace tarvo::pack {

namespace {

bool Contains(const std::vector<std::uint8_t>& file, const std::uint8_t* first,
              const std::uint8_t* last) {
  const std::boyer_moore_horspool_searcher searcher(first, last);
  return std::search(file.begin(), file.end(), searcher) != file.end();
}

}  // namespace

ProfileData FindProfileData(const std::vector<std::uint8_t>& file) {
  // The placeholder's bytes follow from its rule; a program built with it
  // holds the whole area in one piece.
  std::vector<std::uint8_t> placeholder(kProfileBlobAreaSize);
  blobgen::PlaceholderBlobRule rule;
  for (std::uint8_t& b : placeholder) b = rule.Next();
  if (Contains(file, placeholder.data(), placeholder.data() + placeholder.size()))
    return ProfileData::kPlaceholder;
  // Without the placeholder, a program that carries the profile table carries
  // the maker's blobs with it.
  const auto* table = &kFlashProfileTable[0][0];
  if (Contains(file, table, table + sizeof kFlashProfileTable)) return ProfileData::kVendor;
  return ProfileData::kNone;
}

std::string_view ProfileDataName(ProfileData data) {
  switch (data) {
    case ProfileData::kPlaceholder:
      return "placeholder";
    case ProfileData::kVendor:
      return "vendor";
    case ProfileData::kNone:
      return "none";
  }
  return "none";
}

}  // namespace tarvo::pack
