// LoadAspi against the simulated ASPI manager: each way loading can fail,
// with its message, and the library released.
#include <dlfcn.h>

#include <filesystem>

#include "SimulatedMachine.h"
#include "platform/Context.h"

namespace tarvo {
namespace {

// True when the library file is loaded in this process.
bool Loaded(const std::string& folder) {
  // RTLD_NOLOAD returns a handle only for a library already loaded, and never loads it; the extra
  // reference is dropped at once.
  std::string file = folder + "/libwnaspi32.so";
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

// supportStatus goes into the simulated machine; text null means loading succeeds;
// loadedDuringMessage says whether the library is still loaded while the box is shown.
struct LoadCase {
  const char* name;
  std::string folder;
  int supportStatus;
  const char* text;  // null: loads
  const char* caption;
  bool loadedDuringMessage;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

// Used as a search path where the library file is expected to be missing.
const std::string kMissing = std::filesystem::temp_directory_path() / "tarvo-no-aspi-here";

// The first three failures happen before the manager is asked, so the library is already released
// by the time the box is shown. The status codes fail after loading, so the box is shown while the
// library is still loaded. 0x00 gets the same text as 0xE4.
const LoadCase kLoads[] = {
    {"Loads", sim::AspiLibraryFolder(), 0x01, nullptr, nullptr, false},
    {"LibraryMissing", kMissing, 0x01, "LoadLibrary:\nWNASPI32.DLL not found.", "Error FS 002",
     false},
    {"NoSupportInfoEntry", sim::AspiVariantFolder("no-support-info"), 0x01,
     "GetProcAddress:\nGetASPI32SupportInfo not fount.", "Error FS 003", false},
    {"NoSendCommandEntry", sim::AspiVariantFolder("no-send-command"), 0x01,
     "GetProcAddress:\npfnSendASPI32Command not found.", "Error FS 004", false},
    {"OldManager", sim::AspiLibraryFolder(), 0xE1, "Old ASPI manager.",
     "GetASPISupportInfo:", true},
    {"RealMode", sim::AspiLibraryFolder(), 0xE2, "ASPI for Windows does not support real mode.",
     "GetASPISupportInfo:", true},
    {"NoManager", sim::AspiLibraryFolder(), 0xE3, "Could not find the ASPI manager.",
     "GetASPISupportInfo:", true},
    {"FailedInit", sim::AspiLibraryFolder(), 0xE4, "Error initializing ASPI.",
     "GetASPISupportInfo:", true},
    {"Pending", sim::AspiLibraryFolder(), 0x00, "Error initializing ASPI.",
     "GetASPISupportInfo:", true},
};

class AspiLoaderTest : public SimulatedMachine, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AspiLoaderTest, LoadOrExplain) {
  const LoadCase& c = GetParam();
  // One drive at address 0,0,1,0 over the ASPI transport; the status is spliced in as decimal, so
  // 0xE1 becomes 225.
  Machine(R"({"aspi": {"support_status": )" + std::to_string(c.supportStatus) +
              R"(}, "drives": [{"address": [0, 0, 1, 0]}]})",
          Transport::kAspi);
  context_.SetLibrarySearchPath(c.folder);
  bool loadedDuringMessage = false;
  // Records every box and whether the library was loaded at that moment, then returns 1.
  context_.SetMessageBoxHandler(
      [&](const std::string& text, const std::string& caption, std::uint32_t flags) {
        boxes_.push_back({text, caption, flags});
        loadedDuringMessage = Loaded(c.folder);
        return 1;
      });

  {
    // Scoped, so the device's destructor runs before the final check that the library was
    // released.
    AtapiDevice device;
    // useAspi is 1 even when loading fails.
    EXPECT_EQ(device.useAspi, 1);
    if (!c.text) {
      EXPECT_TRUE(boxes_.empty());
      EXPECT_NE(device.aspiModule, nullptr);
      EXPECT_EQ(device.DriveCount(), 1);
      EXPECT_TRUE(Loaded(c.folder));
    } else {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text, c.text);
      EXPECT_EQ(boxes_[0].caption, c.caption);
      EXPECT_EQ(boxes_[0].flags, platform::kMbIconError);
      EXPECT_EQ(loadedDuringMessage, c.loadedDuringMessage);
      EXPECT_EQ(device.aspiModule, nullptr);
      EXPECT_EQ(device.getSupportInfo, nullptr);
      EXPECT_EQ(device.sendAspiCommand, nullptr);
      EXPECT_EQ(device.DriveCount(), 0);
      // Every command fails, even with an address set by hand.
      device.adapter = 0;
      device.target = 1;
      // Must fail because no command entry point is left.
      EXPECT_FALSE(device.TestUnitReady());
    }
  }
  EXPECT_FALSE(Loaded(c.folder));  // released by the destructor or at the failure
}

INSTANTIATE_TEST_SUITE_P(Cases, AspiLoaderTest, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return info.param.name; });

// Runs without the SimulatedMachine fixture: only the platform and the search path are set, no
// machine description is given, and exactly the no-manager message is expected.
TEST(AspiLoaderWithoutHost, ManagerWithoutABusReportsNoManager) {
  platform::Context context;
  // Puts this context in force until the end of the test.
  const platform::ScopedContext inForce(context);
  platform::VirtualScheduler clock;
  context.SetMachine({.platformId = platform::kPlatformWin32Windows});
  context.SetLibrarySearchPath(sim::AspiLibraryFolder());
  std::vector<std::string> texts;
  context.SetMessageBoxHandler([&](const std::string& text, const std::string&, std::uint32_t) {
    texts.push_back(text);
    return 1;
  });
  {
    AtapiDevice device;
    EXPECT_EQ(device.DriveCount(), 0);
  }
  EXPECT_EQ(texts, std::vector<std::string>{"Could not find the ASPI manager."});
}

}  // namespace
}  // namespace tarvo
