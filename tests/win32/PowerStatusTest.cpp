// What powers the machine on Windows: a table of GetSystemPowerStatus records
// as laptops, desktops, a UPS and a failing call report them.
#include <gtest/gtest.h>

#include "platform/windows/SystemPowerStatus.h"

namespace tarvo::platform::win32 {
namespace {

// The three raw SYSTEM_POWER_STATUS fields the test sets, with the expected result; the record's
// other fields stay zero.
struct Case {
  const char* name;
  BYTE acLine;
  BYTE batteryFlag;
  BYTE percent;
  PowerStatus expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"LaptopOnMainsCharging", 1, 8, 64, {PowerSource::kMains, 64}},
    {"LaptopOnMainsFull", 1, 1, 100, {PowerSource::kMains, 100}},
    {"LaptopOnBattery", 0, 1, 80, {PowerSource::kBattery, 80}},
    {"LaptopOnBatteryLow", 0, 2, 20, {PowerSource::kBattery, 20}},
    {"LaptopOnBatteryCritical", 0, 4, 3, {PowerSource::kBattery, 3}},
    {"LaptopOnBatteryChargeUnknown", 0, 1, 255, {PowerSource::kBattery, -1}},
    {"LaptopMainsUnknown", 255, 1, 70, {PowerSource::kUnknown, 70}},
    {"Desktop", 1, 128, 255, {PowerSource::kNoBattery, -1}},
    {"DesktopMainsUnknown", 255, 128, 255, {PowerSource::kNoBattery, -1}},
    {"BatteryStatusUnknownOnMains", 1, 255, 255, {PowerSource::kMains, -1}},
    {"NothingKnown", 255, 255, 255, {PowerSource::kUnknown, -1}},
    {"UpsOnItsBattery", 0, 2, 15, {PowerSource::kBattery, 15}},
};

class PowerStatusTest : public ::testing::TestWithParam<Case> {};

TEST_P(PowerStatusTest, DecodesTheRecord) {
  const Case& c = GetParam();
  SYSTEM_POWER_STATUS status = {};
  status.ACLineStatus = c.acLine;
  status.BatteryFlag = c.batteryFlag;
  status.BatteryLifePercent = c.percent;
  EXPECT_EQ(DecodeSystemPowerStatus(&status), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Records, PowerStatusTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hold the answer and the outcome for the fake below; the test sets them before each read.
SYSTEM_POWER_STATUS g_answer = {};
bool g_succeeds = true;

// On failure the fake leaves the record untouched and returns FALSE.
BOOL WINAPI FakeGetSystemPowerStatus(LPSYSTEM_POWER_STATUS status) {
  if (!g_succeeds) return FALSE;
  *status = g_answer;
  return TRUE;
}

TEST(PowerStatus, AFailedCallCannotTellTheMainsState) {
  Win32PowerStatus reading(FakeGetSystemPowerStatus);
  g_answer.ACLineStatus = 0;
  g_answer.BatteryFlag = 2;
  g_answer.BatteryLifePercent = 12;
  g_succeeds = true;
  EXPECT_EQ(reading.Read(), (PowerStatus{PowerSource::kBattery, 12}));
  g_succeeds = false;
  // The same reader succeeds and then fails; the failure yields unknown and -1, not the earlier
  // reading.
  EXPECT_EQ(reading.Read(), (PowerStatus{PowerSource::kUnknown, -1}));
}

// The machine this runs on answers something sensible (under wine: what the
// host's power supplies say).
TEST(PowerStatus, TheSystemAnswers) {
  // Only the range is checked, from -1 for unknown up to 100, since the real machine's answer
  // varies.
  Win32PowerStatus reading(::GetSystemPowerStatus);
  const PowerStatus status = reading.Read();
  EXPECT_GE(status.batteryPercent, -1);
  EXPECT_LE(status.batteryPercent, 100);
}

}  // namespace
}  // namespace tarvo::platform::win32
