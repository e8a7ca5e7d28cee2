// The package's one-character settings, read once at start-up.
#pragma once

#include <cstdint>

#include "package/PackageBlock.h"

namespace tarvo {

struct PackageSettings {
  std::int32_t VISUAL_STYLE = 0;
  std::int32_t LANGUAGE = 0;
  std::uint8_t N2OMESSAGE = 0;
  std::uint8_t CHKDISC = 0;
  std::uint8_t BOOTCODE = 0;
  std::uint8_t REBOOT = 0;
  std::uint8_t AUTOMODE = 0;
  std::uint8_t CLOSEAP = 0;
  std::uint8_t NBWARNING = 0;
  std::int32_t WARNING = 0;
  std::uint16_t HOW_MANY_BIN = 0;
};

// Each setting is the decimal value of the last character before its entry's
// NUL (a non-digit reads 0). The length is measured on the stored string, but
// never beyond the entry's own bytes.
PackageSettings ReadSettings(const PackageBlock& block);

// The value of one settings entry by the same rule.
std::int32_t ReadSetting(const PackageBlock& block, const SettingsEntry& entry);

}  // namespace tarvo
