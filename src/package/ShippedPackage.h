// The contents of the package block as the program is built, before a vendor
// packs a firmware release into it: the default texts and settings, no image
// (HOW_MANY_BIN 0, every image entry empty) and a constraint table of
// placeholders only. Such a program says it carries no firmware and ends:
// only the packaging tool puts images in.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

inline constexpr std::string_view kShippedProgrammerTag = "[Tarvo]";
inline constexpr std::string_view kShippedToolVersion = "v2.1.0";
inline constexpr std::string_view kShippedPhone = "";
inline constexpr std::string_view kShippedWindowTitle = "Flash Program for ORVA CD-RW  QMZ418T";
inline constexpr std::string_view kShippedDate = "2004/06/18";
inline constexpr std::string_view kShippedReservedText = "N/A";
inline constexpr std::string_view kShippedModelText = "ORVA CD-RW  QMZ418T";
inline constexpr std::string_view kAbsentRevision = "N/A ";

// Fills all 2,103,396 bytes of `block` with the shipped contents.
void WriteShippedPackage(std::uint8_t* block);

// Writes the placeholder of rule `rule` (1 to 8) of group `group` (1 to 4):
// "#FLSH" with the two numbers, and "#" in the other three fields.
void WritePlaceholderRule(std::uint8_t* block, int group, int rule);

// Writes `value` as the ten decimal digits of a BIN_START or BIN_SIZE entry.
void WriteTenDigits(std::uint8_t* digits, std::uint32_t value);

}  // namespace tarvo
