// What powers the machine, from folders laid out as the kernel's power-supply
// class lays them out: one case per kind of machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/SysfsPowerStatus.h"

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;

// One power-supply folder to lay out: the folder's name, and each attribute becomes a file of that
// name holding the value and a newline.
struct Entry {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// One machine: the supplies it has and what SysfsPowerStatus::Read must report for them; `name`
// also names the generated test.
struct Case {
  const char* name;
  std::vector<Entry> entries;
  PowerStatus expected;
};

// Lets gtest print a failing case by its name rather than as the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// A mains adapter whose `online` file holds the given text, e.g. "1" or "0".
Entry Ac(const char* online) {
  return {"AC", {{"type", "Mains"}, {"online", online}}};
}
// A machine battery with the given status and capacity text; the capacity is read as text, so a
// case can pass something unreadable such as "lots".
Entry Bat(const char* name, const char* status, const char* capacity) {
  return {name, {{"type", "Battery"}, {"status", status}, {"capacity", capacity}}};
}

// The expectations pin these rules. An online mains adapter means mains, whatever the battery
// says. With the adapter offline, Charging still means mains, but Full means battery. With no
// adapter listed, Charging or Full means mains, Discharging means battery and Unknown stays
// unknown. Two batteries with energies combine by energy: (10000000 + 24000000) / (50000000 +
// 30000000) = 42.5%, reported as 43. Without energies the percentages are averaged: (20 + 60) / 2
// = 40. One unreadable battery makes the whole percentage -1. Batteries with scope Device, an
// absent battery and a UPS are not counted as the machine's battery.
const Case kCases[] = {
    {"NoEntriesIsADesktop", {}, {PowerSource::kNoBattery, -1}},
    {"MainsAdapterAloneIsADesktop", {Ac("1")}, {PowerSource::kNoBattery, -1}},
    {"OnMains", {Ac("1"), Bat("BAT0", "Charging", "80")}, {PowerSource::kMains, 80}},
    {"OnMainsWhileDischargingUnderLoad",
     {Ac("1"), Bat("BAT0", "Discharging", "70")},
     {PowerSource::kMains, 70}},
    {"OnBattery", {Ac("0"), Bat("BAT0", "Discharging", "20")}, {PowerSource::kBattery, 20}},
    {"OnBatteryWhateverTheBatterySays",
     {Ac("0"), Bat("BAT0", "Full", "100")},
     {PowerSource::kBattery, 100}},
    {"ChargingWithTheAdapterOfflineMeansAnotherCharger",
     {Ac("0"), Bat("BAT0", "Charging", "40")},
     {PowerSource::kMains, 40}},
    {"UsbCChargerOnline",
     {Ac("0"),
      {"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}},
      Bat("BAT0", "Not charging", "60")},
     {PowerSource::kMains, 60}},
    {"NoAdapterListedCharging", {Bat("BAT0", "Charging", "50")}, {PowerSource::kMains, 50}},
    {"NoAdapterListedDischarging", {Bat("BAT0", "Discharging", "30")}, {PowerSource::kBattery, 30}},
    {"NoAdapterListedFull", {Bat("BAT0", "Full", "100")}, {PowerSource::kMains, 100}},
    {"NoAdapterListedStatusUnknown", {Bat("BAT0", "Unknown", "60")}, {PowerSource::kUnknown, 60}},
    {"AdapterWithoutOnlineCannotTell",
     {{"ADP1", {{"type", "Mains"}}}, Bat("BAT0", "Unknown", "90")},
     {PowerSource::kUnknown, 90}},
    {"TwoBatteriesByEnergy",
     {Ac("0"),
      {"BAT0",
       {{"type", "Battery"},
        {"status", "Discharging"},
        {"capacity", "20"},
        {"energy_now", "10000000"},
        {"energy_full", "50000000"}}},
      {"BAT1",
       {{"type", "Battery"},
        {"status", "Discharging"},
        {"capacity", "80"},
        {"energy_now", "24000000"},
        {"energy_full", "30000000"}}}},
     {PowerSource::kBattery, 43}},
    {"TwoBatteriesByPercentages",
     {Ac("0"), Bat("BAT0", "Discharging", "20"), Bat("BAT1", "Discharging", "60")},
     {PowerSource::kBattery, 40}},
    {"TwoBatteriesOneUnreadable",
     {Ac("0"), Bat("BAT0", "Discharging", "90"), {"BAT1", {{"type", "Battery"}}}},
     {PowerSource::kBattery, -1}},
    {"ChargeWithoutCapacity",
     {Ac("0"),
      {"BAT0",
       {{"type", "Battery"},
        {"status", "Discharging"},
        {"charge_now", "1500000"},
        {"charge_full", "6000000"}}}},
     {PowerSource::kBattery, 25}},
    {"GarbledCapacity", {Ac("0"), Bat("BAT0", "Discharging", "lots")}, {PowerSource::kBattery, -1}},
    {"APeripheralsBatteryIsNotTheMachines",
     {{"hid-mouse-battery",
       {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"capacity", "5"}}},
      Ac("1")},
     {PowerSource::kNoBattery, -1}},
    {"APeripheralBesideTheMachinesBattery",
     {{"hid-mouse-battery", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}}},
      Ac("0"),
      Bat("BAT0", "Discharging", "77")},
     {PowerSource::kBattery, 77}},
    {"AnEmptyBatteryBay",
     {Ac("1"), {"BAT0", {{"type", "Battery"}, {"present", "0"}}}},
     {PowerSource::kNoBattery, -1}},
    {"AUpsIsNotTheMachinesBattery",
     {{"ups", {{"type", "UPS"}, {"online", "0"}, {"status", "Discharging"}, {"capacity", "10"}}}},
     {PowerSource::kNoBattery, -1}},
};

// Each case gets a fresh folder tree: root_/devices holds the supply folders, and root_/class
// holds links to them.
class SysfsPowerStatusTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and the static counter keeps successive
    // cases in one process apart.
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("tarvo-power-supply-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier run, so the case sees only what Lay
    // writes.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // As the kernel does: the class folder holds links to each supply's folder.
  void Lay(const std::vector<Entry>& entries) {
    // The class folder is created even when a case lists no supplies, although the test only calls
    // Lay for non-empty cases.
    fs::create_directories(root_ / "class");
    for (const Entry& e : entries) {
      const fs::path device = root_ / "devices" / e.name;
      fs::create_directories(device);
      for (const auto& [attribute, value] : e.attributes)
        std::ofstream(device / attribute) << value << "\n";
      // Read is pointed at the class folder, so it must follow these links to reach the attribute
      // files, as it would for the kernel's own links.
      fs::create_symlink(device, root_ / "class" / e.name);
    }
  }

  fs::path root_;
};

TEST_P(SysfsPowerStatusTest, ReadsWhatPowersTheMachine) {
  const Case& c = GetParam();
  // With no entries nothing is created, so NoEntriesIsADesktop checks that a missing class folder
  // reads as a desktop.
  if (!c.entries.empty()) Lay(c.entries);
  SysfsPowerStatus status((root_ / "class").string());
  // Read is called again to build the message, so a failure shows what was actually read next to
  // the expectation.
  EXPECT_EQ(status.Read(), c.expected)
      << "read " << PowerSourceName(status.Read().source) << " " << status.Read().batteryPercent;
}

// Names each instantiated test after its case, so the names must stay unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Machines, SysfsPowerStatusTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::platform
