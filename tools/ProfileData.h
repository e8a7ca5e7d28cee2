// Which flash-profile data a program file carries: the placeholder a build
// makes without the drive maker's blob file, the maker's own data, or none at
// all (a bare package block, another file).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvo::pack {

enum class ProfileData { kPlaceholder, kVendor, kNone };

ProfileData FindProfileData(const std::vector<std::uint8_t>& file);

// "placeholder", "vendor", "none".
std::string_view ProfileDataName(ProfileData data);

}  // namespace tarvo::pack
