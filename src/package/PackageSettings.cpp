/*
 * Reads the package's one-character settings from the block. Each value comes from the last
 * character of its entry's stored text, parsed as a single decimal character.
 */
#include "package/PackageSettings.h"

#include "package/DecimalText.h"

namespace tarvo {

std::int32_t ReadSetting(const PackageBlock& block, const SettingsEntry& entry) {
  std::string_view stored = block.Text(entry.offset, entry.size);
  // An empty string has no last character; its value reads 0 like an empty text.
  if (stored.empty()) return 0;
  // Only this last byte reaches ParseDecimal, so in a stored "12" the 1 is never read.
  const auto* last = reinterpret_cast<const std::uint8_t*>(&stored.back());
  return ParseDecimal(last, 1);
}

PackageSettings ReadSettings(const PackageBlock& block) {
  PackageSettings s;
  // Each field is read on its own by the same rule. None of the reads changes the block, so their
  // order does not matter.
  s.VISUAL_STYLE = ReadSetting(block, kVisualStyleEntry);
  s.LANGUAGE = ReadSetting(block, kLanguageEntry);
  s.N2OMESSAGE = static_cast<std::uint8_t>(ReadSetting(block, kN2oMessageEntry));
  s.CHKDISC = static_cast<std::uint8_t>(ReadSetting(block, kChkDiscEntry));
  s.BOOTCODE = static_cast<std::uint8_t>(ReadSetting(block, kBootCodeEntry));
  s.REBOOT = static_cast<std::uint8_t>(ReadSetting(block, kRebootEntry));
  s.AUTOMODE = static_cast<std::uint8_t>(ReadSetting(block, kAutoModeEntry));
  s.CLOSEAP = static_cast<std::uint8_t>(ReadSetting(block, kCloseApEntry));
  s.NBWARNING = static_cast<std::uint8_t>(ReadSetting(block, kNbWarningEntry));
  s.WARNING = ReadSetting(block, kWarningEntry);
  s.HOW_MANY_BIN = static_cast<std::uint16_t>(ReadSetting(block, kHowManyBinEntry));
  return s;
}

}  // namespace tarvo
