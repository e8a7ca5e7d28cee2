// The update package: one fixed-layout block inside the program file that
// holds the package's texts, constraint table, settings, image head slots and
// stored images. Every field keeps a fixed offset; the packaging tool rewrites
// values in place and never moves a field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

inline constexpr std::size_t kPackageBlockSize = 2103396;
inline constexpr int kMaxImages = 4;

// Header texts: NUL-terminated and zero-padded to their width.
inline constexpr std::size_t kProgrammerTagOffset = 0x000;
inline constexpr std::size_t kProgrammerTagWidth = 21;
inline constexpr std::size_t kToolVersionOffset = 0x015;
inline constexpr std::size_t kToolVersionWidth = 13;
inline constexpr std::size_t kPhoneOffset = 0x022;
inline constexpr std::size_t kPhoneWidth = 15;
inline constexpr std::size_t kWindowTitleOffset = 0x031;
inline constexpr std::size_t kWindowTitleWidth = 64;
inline constexpr std::size_t kDateOffset = 0x071;
inline constexpr std::size_t kDateWidth = 12;
inline constexpr std::size_t kReservedTextOffset = 0x07D;
inline constexpr std::size_t kReservedTextWidth = 32;
inline constexpr std::size_t kModelTextOffset = 0x09D;
inline constexpr std::size_t kModelTextWidth = 65;

// Constraint table: marker with its NUL, then four groups of eight rules.
inline constexpr std::size_t kConstraintTableOffset = 0x0DE;
inline constexpr std::size_t kConstraintTableSize = 1552;
inline constexpr std::string_view kConstraintMarker = "FW_CONSTRAINTS=";
inline constexpr std::size_t kConstraintMarkerSize = 16;  // with its NUL
inline constexpr std::size_t kConstraintRulesOffset = 0x0EE;
inline constexpr int kRulesPerGroup = 8;
inline constexpr std::size_t kRuleSize = 48;
inline constexpr std::size_t kConstraintGroupSize = kRulesPerGroup * kRuleSize;  // 384

// One rule: field offset, field width, and how many leading characters the
// check uses.
struct RuleField {
  std::size_t offset;
  std::size_t width;
  std::size_t used;
};
inline constexpr RuleField kRuleRevisionLow{0, 8, 4};
inline constexpr RuleField kRuleRevisionHigh{8, 8, 4};
inline constexpr RuleField kRuleVendor{16, 12, 8};
inline constexpr RuleField kRuleProduct{28, 20, 16};

// Block offset of rule `rule` (1 to 8) of group `group` (1 to 4).
constexpr std::size_t RuleOffset(int group, int rule) {
  return kConstraintRulesOffset + static_cast<std::size_t>(group - 1) * kConstraintGroupSize +
         static_cast<std::size_t>(rule - 1) * kRuleSize;
}

// Settings strings: "KEY=value" with its NUL, each at a fixed offset.
inline constexpr std::size_t kSettingsOffset = 0x6EE;
inline constexpr std::size_t kSettingsSize = 374;

struct SettingsEntry {
  std::string_view key;  // without the equals sign
  std::size_t offset;
  std::size_t size;  // bytes including the NUL
  // The one value character: the last one before the NUL.
  constexpr std::size_t ValueOffset() const { return offset + size - 2; }
};
inline constexpr SettingsEntry kVisualStyleEntry{"VISUAL_STYLE", 0x6EE, 15};
inline constexpr SettingsEntry kLanguageEntry{"LANGUAGE", 0x6FD, 11};
inline constexpr SettingsEntry kReservedEntry{"RESERVED", 0x708, 11};  // never read
inline constexpr SettingsEntry kN2oMessageEntry{"N2OMESSAGE", 0x713, 13};
inline constexpr SettingsEntry kChkDiscEntry{"CHKDISC", 0x720, 10};
inline constexpr SettingsEntry kBootCodeEntry{"BOOTCODE", 0x72A, 11};
inline constexpr SettingsEntry kRebootEntry{"REBOOT", 0x735, 9};
inline constexpr SettingsEntry kAutoModeEntry{"AUTOMODE", 0x73E, 11};
inline constexpr SettingsEntry kCloseApEntry{"CLOSEAP", 0x749, 10};
inline constexpr SettingsEntry kWarningEntry{"WARNING", 0x753, 10};
inline constexpr SettingsEntry kNbWarningEntry{"NBWARNING", 0x75D, 12};
inline constexpr SettingsEntry kHowManyBinEntry{"HOW_MANY_BIN", 0x769, 15};

// The one-character settings in block order (the reserved entry excluded).
inline constexpr SettingsEntry kOneCharacterSettings[] = {
    kVisualStyleEntry, kLanguageEntry,  kN2oMessageEntry, kChkDiscEntry,
    kBootCodeEntry,    kRebootEntry,    kAutoModeEntry,   kCloseApEntry,
    kWarningEntry,     kNbWarningEntry, kHowManyBinEntry,
};

// Per-image entries, n from 1 to 4. BIN_START and BIN_SIZE hold ten decimal
// digits; NEW_FW holds four characters followed by four zero bytes.
inline constexpr std::size_t kNumberDigits = 10;
inline constexpr std::size_t kBinStartEntrySize = 22;
inline constexpr std::size_t kBinSizeEntrySize = 21;
inline constexpr std::size_t kNewFwEntrySize = 16;
inline constexpr std::size_t kNewFwValueWidth = 4;
constexpr std::size_t BinStartEntryOffset(int n) {
  return 0x778 + static_cast<std::size_t>(n - 1) * kBinStartEntrySize;
}
constexpr std::size_t BinStartDigitsOffset(int n) {
  return BinStartEntryOffset(n) + 11;
}
constexpr std::size_t BinSizeEntryOffset(int n) {
  return 0x7D0 + static_cast<std::size_t>(n - 1) * kBinSizeEntrySize;
}
constexpr std::size_t BinSizeDigitsOffset(int n) {
  return BinSizeEntryOffset(n) + 10;
}
constexpr std::size_t NewFwEntryOffset(int n) {
  return 0x824 + static_cast<std::size_t>(n - 1) * kNewFwEntrySize;
}
constexpr std::size_t NewFwValueOffset(int n) {
  return NewFwEntryOffset(n) + 8;
}

// Image head slots (masked first 1024 bytes of each image) and the image area.
inline constexpr std::size_t kHeadSlotsOffset = 0x864;
inline constexpr std::size_t kHeadSlotSize = 1024;
constexpr std::size_t HeadSlotOffset(int n) {
  return kHeadSlotsOffset + static_cast<std::size_t>(n - 1) * kHeadSlotSize;
}
inline constexpr std::size_t kImageAreaOffset = 0x1864;
inline constexpr std::size_t kImageAreaSize = 2097152;

static_assert(kConstraintTableOffset + kConstraintTableSize == kSettingsOffset);
static_assert(kSettingsOffset + kSettingsSize == kHeadSlotsOffset);
static_assert(NewFwEntryOffset(kMaxImages + 1) == kHeadSlotsOffset);
static_assert(HeadSlotOffset(kMaxImages + 1) == kImageAreaOffset);
static_assert(kImageAreaOffset + kImageAreaSize == kPackageBlockSize);

// A view of one block's 2,103,396 bytes. It does not own them: the program
// wraps its embedded block, tests and the packaging tool wrap buffers.
// Image and rule numbers are 1 to 4 and 1 to 8.
class PackageBlock {
 public:
  explicit PackageBlock(std::uint8_t* data) : data_(data) {}

  std::uint8_t* Data() { return data_; }
  const std::uint8_t* Data() const { return data_; }

  // A text field up to its first NUL, never beyond its width.
  std::string_view Text(std::size_t offset, std::size_t width) const;
  std::string_view WindowTitle() const { return Text(kWindowTitleOffset, kWindowTitleWidth); }
  std::string_view ModelText() const { return Text(kModelTextOffset, kModelTextWidth); }

  // The first byte after the marker's NUL: rule 1 of group 1.
  const std::uint8_t* ConstraintTable() const { return data_ + kConstraintRulesOffset; }
  const std::uint8_t* Rule(int group, int rule) const { return data_ + RuleOffset(group, rule); }

  const std::uint8_t* HeadSlot(int n) const { return data_ + HeadSlotOffset(n); }
  std::uint8_t* ImageArea() { return data_ + kImageAreaOffset; }
  const std::uint8_t* ImageArea() const { return data_ + kImageAreaOffset; }

  // Read from the block at each call, by the settings' decimal conversion.
  std::int32_t BinStart(int n) const;
  std::int32_t BinSize(int n) const;
  // The new revision of image n: up to its first NUL, at most four characters.
  std::string_view NewFw(int n) const { return Text(NewFwValueOffset(n), kNewFwValueWidth); }

 private:
  std::uint8_t* data_;
};

}  // namespace tarvo
