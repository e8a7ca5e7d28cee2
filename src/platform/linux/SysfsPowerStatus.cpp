/*
 * Reads the kernel's power-supply folder into one PowerStatus. Read walks each entry, keeps the
 * system batteries as Battery records and notes whether any external supply reads online or
 * offline. It then picks the source from those flags and the batteries' status, and leaves the
 * charge to Percent. Attribute and Number return empty or nullopt for any unreadable file, so a
 * missing file never stops the walk.
 */
#include "platform/linux/SysfsPowerStatus.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Context.h"

namespace tarvo::platform {

namespace {

namespace fs = std::filesystem;

// The first line of an attribute file, without its line feed; empty when the
// file is missing or cannot be read.
std::string Attribute(const fs::path& entry, const char* name) {
  std::ifstream in(entry / name);
  std::string line;
  // getline drops the line feed, and trailing carriage returns and spaces are trimmed next, so
  // "Full \r" compares equal to "Full".
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::optional<std::int64_t> Number(const fs::path& entry, const char* name) {
  const std::string text = Attribute(entry, name);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Only a text that is wholly an integer counts: "85" gives 85, while "", "85%" or "abc" give
  // nullopt.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

struct Battery {
  std::string status;
  std::optional<std::int64_t> capacity;  // per cent
  std::optional<std::int64_t> energyNow, energyFull, chargeNow, chargeFull;
};

// The charge of `now` against `full` in whole per cent, rounded; nullopt when
// any battery lacks either reading or nothing is full.
std::optional<int> Ratio(const std::vector<Battery>& batteries,
                         std::optional<std::int64_t> Battery::*now,
                         std::optional<std::int64_t> Battery::*full) {
  std::int64_t sumNow = 0;
  std::int64_t sumFull = 0;
  for (const Battery& b : batteries) {
    // One battery with a missing or negative reading, or a full reading of zero, makes the whole
    // sum unknown rather than skewed, so Percent falls through to its next measure.
    if (!(b.*now) || !(b.*full) || *(b.*now) < 0 || *(b.*full) <= 0) return std::nullopt;
    sumNow += *(b.*now);
    sumFull += *(b.*full);
  }
  if (sumFull <= 0) return std::nullopt;
  // Adding half of sumFull rounds to nearest: now 2 against full 3 gives (200 + 1) / 3 = 67, and
  // now 1 gives (100 + 1) / 3 = 33. The clamp holds a reading above full at 100.
  return static_cast<int>(std::clamp<std::int64_t>((sumNow * 100 + sumFull / 2) / sumFull, 0, 100));
}

int Percent(const std::vector<Battery>& batteries) {
  // Preference runs from one battery's own capacity, to summed energy, to summed charge, to the
  // truncated mean of capacities (50 and 75 give 62). Read calls this only with at least one
  // battery, so the mean never divides by zero.
  if (batteries.size() == 1 && batteries[0].capacity)
    return static_cast<int>(std::clamp<std::int64_t>(*batteries[0].capacity, 0, 100));
  if (auto p = Ratio(batteries, &Battery::energyNow, &Battery::energyFull)) return *p;
  if (auto p = Ratio(batteries, &Battery::chargeNow, &Battery::chargeFull)) return *p;
  std::int64_t sum = 0;
  for (const Battery& b : batteries) {
    if (!b.capacity) return -1;
    sum += std::clamp<std::int64_t>(*b.capacity, 0, 100);
  }
  return static_cast<int>(sum / static_cast<std::int64_t>(batteries.size()));
}

}  // namespace

SysfsPowerStatus::SysfsPowerStatus(std::string root) : root_(std::move(root)) {}

PowerStatus SysfsPowerStatus::Read() {
  std::vector<Battery> batteries;
  bool supplyOnline = false;
  bool supplyOffline = false;  // some external supply reads offline
  std::error_code ec;
  // With the error_code overloads, a missing or unreadable folder ends the loop quietly, and the
  // machine then reads as having no battery.
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    const std::string type = Attribute(entry, "type");
    if (type.empty() || Attribute(entry, "scope") == "Device") continue;
    if (type == "Battery") {
      if (Attribute(entry, "present") == "0") continue;
      Battery b;
      b.status = Attribute(entry, "status");
      b.capacity = Number(entry, "capacity");
      b.energyNow = Number(entry, "energy_now");
      b.energyFull = Number(entry, "energy_full");
      b.chargeNow = Number(entry, "charge_now");
      b.chargeFull = Number(entry, "charge_full");
      batteries.push_back(b);
    } else if (type != "UPS") {
      // The mains adapter, a USB or wireless charger: a supply of this machine.
      const std::optional<std::int64_t> online = Number(entry, "online");
      if (online && *online != 0) supplyOnline = true;
      if (online && *online == 0) supplyOffline = true;
    }
  }
  if (batteries.empty()) return {PowerSource::kNoBattery, -1};

  auto anyStatus = [&](std::string_view status) {
    return std::any_of(batteries.begin(), batteries.end(),
                       [&](const Battery& b) { return b.status == status; });
  };
  PowerSource source = PowerSource::kUnknown;
  // Evidence of the mains is checked first: one online adapter gives kMains even when a battery
  // reports Discharging.
  if (supplyOnline || anyStatus("Charging"))
    source = PowerSource::kMains;
  else if (supplyOffline || anyStatus("Discharging"))
    source = PowerSource::kBattery;
  else if (anyStatus("Full") || anyStatus("Not charging"))
    source = PowerSource::kMains;
  return {source, Percent(batteries)};
}

void UseSystemPowerStatus(Context& context) {
  // Built on the first call with the default root; every later call hands the same object to the
  // context.
  static SysfsPowerStatus status;
  context.SetPowerStatusBackend(&status);
}

}  // namespace tarvo::platform
