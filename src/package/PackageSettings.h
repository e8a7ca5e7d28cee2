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

// VISUAL_STYLE: how the program talks to the user. The notice style has the
// short start-up notice (WARNING), the disc and tray check (CHKDISC), the
// success box and the restart warning; the checklist style the long
// checklist, the confirmation dialog, the tray ejected before the download
// and its own restart dialog. Every other value (2 to 9) shows none of them.
enum VisualStyle : std::int32_t { kStyleNotice = 0, kStyleChecklist = 1 };

// WARNING, with the notice style: the notice with two or with three numbered
// points; any other value shows no notice.
inline constexpr std::int32_t kWarningTwoPoints = 1;
inline constexpr std::int32_t kWarningThreePoints = 2;

// CHKDISC: the disc and tray check runs for this value only.
inline constexpr std::uint8_t kCheckDiscOn = 1;

// Each setting is the decimal value of the last character before its entry's
// NUL (a non-digit reads 0). The length is measured on the stored string, but
// never beyond the entry's own bytes.
PackageSettings ReadSettings(const PackageBlock& block);

// The value of one settings entry by the same rule.
std::int32_t ReadSetting(const PackageBlock& block, const SettingsEntry& entry);

}  // namespace tarvo
