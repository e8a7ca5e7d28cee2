/*
 * Builds the package block as shipped. The whole block is zeroed, then the default texts, the
 * constraint marker and placeholder rules, the settings entries and the empty per-image entries
 * are written at their fixed offsets. Put and PutEntry copy text without a terminator, so the zero
 * fill supplies every NUL.
 */
#include "package/ShippedPackage.h"

#include <cstring>
#include <string>

#include "package/PackageBlock.h"

namespace tarvo {

namespace {

void Put(std::uint8_t* block, std::size_t offset, std::string_view text) {
  std::memcpy(block + offset, text.data(), text.size());
}

void PutEntry(std::uint8_t* block, const SettingsEntry& entry, char value) {
  Put(block, entry.offset, entry.key);
  block[entry.offset + entry.key.size()] = '=';
  block[entry.ValueOffset()] = static_cast<std::uint8_t>(value);
}

}  // namespace

void WritePlaceholderRule(std::uint8_t* block, int group, int rule) {
  std::uint8_t* r = block + RuleOffset(group, rule);
  // The rule is cleared first, so every byte outside the four fields written below is zero.
  std::memset(r, 0, kRuleSize);
  // For example, group 2 and rule 3 give "#FLSH23". Adding n to '0' yields a single digit only for
  // n up to 9.
  const char low[] = {
      '#', 'F', 'L', 'S', 'H', static_cast<char>('0' + group), static_cast<char>('0' + rule)};
  std::memcpy(r + kRuleRevisionLow.offset, low, sizeof low);
  r[kRuleRevisionHigh.offset] = '#';
  r[kRuleVendor.offset] = '#';
  r[kRuleProduct.offset] = '#';
}

void WriteTenDigits(std::uint8_t* digits, std::uint32_t value) {
  // Fills from the last digit backwards and pads with leading zeros, so 4096 becomes "0000004096".
  // Ten digits hold any uint32_t, since its largest value, 4294967295, has ten digits.
  for (std::size_t i = kNumberDigits; i-- > 0;) {
    digits[i] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
  }
}

void WriteShippedPackage(std::uint8_t* block) {
  std::memset(block, 0, kPackageBlockSize);
  Put(block, kProgrammerTagOffset, kShippedProgrammerTag);
  Put(block, kToolVersionOffset, kShippedToolVersion);
  Put(block, kPhoneOffset, kShippedPhone);
  Put(block, kWindowTitleOffset, kShippedWindowTitle);
  Put(block, kDateOffset, kShippedDate);
  Put(block, kReservedTextOffset, kShippedReservedText);
  Put(block, kModelTextOffset, kShippedModelText);

  Put(block, kConstraintTableOffset, kConstraintMarker);
  for (int g = 1; g <= kMaxImages; ++g) {
    for (int k = 1; k <= kRulesPerGroup; ++k) WritePlaceholderRule(block, g, k);
  }

  PutEntry(block, kVisualStyleEntry, '0');
  PutEntry(block, kLanguageEntry, '0');
  PutEntry(block, kReservedEntry, '0');
  PutEntry(block, kN2oMessageEntry, '1');
  PutEntry(block, kChkDiscEntry, '1');
  PutEntry(block, kBootCodeEntry, '0');
  PutEntry(block, kRebootEntry, '1');
  PutEntry(block, kAutoModeEntry, '0');
  PutEntry(block, kCloseApEntry, '0');
  PutEntry(block, kWarningEntry, '1');
  PutEntry(block, kNbWarningEntry, '0');
  PutEntry(block, kHowManyBinEntry, '0');

  for (int n = 1; n <= kMaxImages; ++n) {
    const std::string digit(1, static_cast<char>('0' + n));
    Put(block, BinStartEntryOffset(n), "BIN_START" + digit + "=");
    // A zero start and size, together with HOW_MANY_BIN 0, leave every image entry empty.
    WriteTenDigits(block + BinStartDigitsOffset(n), 0);
    Put(block, BinSizeEntryOffset(n), "BIN_SIZE" + digit + "=");
    WriteTenDigits(block + BinSizeDigitsOffset(n), 0);
    Put(block, NewFwEntryOffset(n), "NEW_FW" + digit + "=");
    Put(block, NewFwValueOffset(n), kAbsentRevision);
  }
}

}  // namespace tarvo
