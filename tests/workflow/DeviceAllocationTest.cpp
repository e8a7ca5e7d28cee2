// The start-up's message when the drive-access object cannot be created: the
// only allocation that can make it fail is taken away here.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <ostream>
#include <string>

#include "device/AtapiDevice.h"
#include "tests/scenarios/ScenarioSupport.h"

namespace {
std::atomic<bool> g_refuseDevices{false};
}  // namespace

// Refuses the drive-access object while asked to; everything else is
// allocated as usual (by the throwing form, so that the matching delete fits).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_refuseDevices.load() && size == sizeof(tarvo::AtapiDevice)) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace tarvo::test {
namespace {

struct Case {
  const char* name;
  char language;
  std::string box;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class DeviceAllocation : public ::testing::TestWithParam<Case> {};

TEST_P(DeviceAllocation, FailureIsReportedInABoxAndEndsTheProgram) {
  InstallPackage(PackageJson({.LANGUAGE = GetParam().language}, '[' + ImageFor() + ']'));
  g_refuseDevices = true;
  const Transcript t =
      RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})", R"({"actions": []})");
  g_refuseDevices = false;
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{GetParam().box, "terminate"}));
  EXPECT_EQ(t.Commands("E:"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DeviceAllocation,
    ::testing::Values(Case{"English", '0',
                           "box \"Error ...\" \"Device object initialize failed !\""},
                      Case{"Chinese", '1', "box \"錯誤 ...\" \"初始化裝置物件失敗 !\""},
                      Case{"Japanese", '2', "box \"エラー\" \"装置物件初期化が失敗しました。\""}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::test
