// The Linux backend against a made-up sysfs and /dev: which roots it lists,
// in what order, how it opens, and the addresses it reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "platform/linux/LinuxDeviceBackend.h"

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;

// Builds a tree shaped like sysfs and /dev under a temporary folder named by process id and points
// the backend at it, so no real device is touched.
class LinuxDeviceBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tarvo-linux-" + std::to_string(::getpid()));
    // Clears whatever an earlier run with the same process id left behind.
    fs::remove_all(root_);
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "sys/class/block");
    // A hard disk and CD/DVD drives, listed by the kernel in no useful order.
    Block("sda", "0:0:0:0", "0");
    Block("sr10", "7:0:3:0", "5");
    Block("sr2", "2:0:1:0", "5");
    Block("sr0", "0:0:1:0", "5");
    Block("sr1", "1:0:0:0", "5");
    Block("sr3", "3:0:0:0", "0");  // answers as another peripheral type
    Block("sr4", "garbled", "5");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Each block device gets a folder holding a "type" file, a class entry whose "device" link leads
  // to that folder, and an empty regular file of its name under dev.
  void Block(const std::string& name, const std::string& address, const std::string& type) {
    fs::path device = root_ / "sys/devices/host" / address;
    fs::create_directories(device);
    std::ofstream(device / "type") << type << "\n";
    fs::create_directories(root_ / "sys/class/block" / name);
    // Seen from sys/class/block/<name>, three steps up reach sys, so the link resolves to
    // sys/devices/host/<address>, whose last part is the kernel address.
    fs::create_symlink("../../../devices/host/" + address,
                       root_ / "sys/class/block" / name / "device");
    std::ofstream(root_ / "dev" / name);
  }

  // The lambda's answer decides whether opening is permitted; with false, OpenDriveDevice reports
  // kErrorAccessDenied, as OpenFailures checks.
  LinuxDeviceBackend Backend(bool rawIo = true) {
    return LinuxDeviceBackend((root_ / "sys").string(), (root_ / "dev").string(),
                              [rawIo] { return rawIo; });
  }

  fs::path root_;
};

// Only sr entries whose type file reads 5 are listed, sorted by number, so 10 comes after 4; sr4
// is listed although its address is garbled, and drive 10's root is "s10".
TEST_F(LinuxDeviceBackendTest, ListsCdDrivesInNumberOrder) {
  LinuxDeviceBackend b = Backend();
  EXPECT_EQ(b.DriveNumbers(), (std::vector<int>{0, 1, 2, 4, 10}));
  const char kList[] = "sr0\0sr1\0sr2\0sr4\0s10\0";  // and the closing zero
  // With no room GetLogicalDriveStrings returns the size needed including the final extra zero,
  // sizeof kList here, and the same when the buffer is too small; when it fits it returns the
  // characters written without that final zero.
  std::uint32_t needed = b.GetLogicalDriveStrings(0, nullptr);
  ASSERT_EQ(needed, sizeof kList);
  char small[4];
  EXPECT_EQ(b.GetLogicalDriveStrings(sizeof small, small), sizeof kList);
  std::vector<char> buffer(needed, 'x');
  EXPECT_EQ(b.GetLogicalDriveStrings(needed, buffer.data()), needed - 1);
  EXPECT_EQ(0, std::memcmp(buffer.data(), kList, sizeof kList));
}

// Only listed drives count as CD roots: sr3 parses to number 3 but reports no root because its
// type is not 5, and sr9 has no entry at all. NumberOf also rejects "s1" and "sr".
TEST_F(LinuxDeviceBackendTest, RootsAndDriveTypes) {
  LinuxDeviceBackend b = Backend();
  struct {
    const char* root;
    std::uint32_t type;
    int number;
  } const kRoots[] = {
      {"sr0", kDriveCdrom, 0},      {"s10", kDriveCdrom, 10},    {"sr3", kDriveNoRootDir, 3},
      {"sda", kDriveNoRootDir, -1}, {"sr9", kDriveNoRootDir, 9}, {"E:\\", kDriveNoRootDir, -1},
      {"s1", kDriveNoRootDir, -1},  {"sr", kDriveNoRootDir, -1},
  };
  for (const auto& r : kRoots) {
    SCOPED_TRACE(r.root);
    EXPECT_EQ(b.GetDriveType(r.root), r.type);
    EXPECT_EQ(LinuxDeviceBackend::NumberOf(r.root), r.number);
  }
  // One digit follows "sr" and two follow "s", so both roots shown are three characters long.
  EXPECT_EQ(LinuxDeviceBackend::RootOf(3), "sr3");
  EXPECT_EQ(LinuxDeviceBackend::RootOf(42), "s42");
}

TEST_F(LinuxDeviceBackendTest, OpensAndReportsTheKernelAddress) {
  LinuxDeviceBackend b = Backend();
  struct {
    const char* root;
    bool addressed;
    ScsiAddress address;
  } const kDrives[] = {
      {"sr0", true, {8, 0, 0, 1, 0}},
      {"sr2", true, {8, 2, 0, 1, 0}},
      {"s10", true, {8, 7, 0, 3, 0}},
      {"sr4", false, {}},
  };
  for (const auto& d : kDrives) {
    SCOPED_TRACE(d.root);
    // Starting from 99 shows that a successful open writes kErrorSuccess rather than leaving the
    // value as it was.
    std::uint32_t error = 99;
    DeviceHandle h = b.OpenDriveDevice(d.root, &error);
    ASSERT_NE(h, kInvalidDeviceHandle);
    EXPECT_EQ(error, kErrorSuccess);
    ScsiAddress a{};
    EXPECT_EQ(b.GetScsiAddress(h, &a), d.addressed);
    if (d.addressed) {
      // The kernel address's four parts appear in order after a leading field that is 8 in every
      // case; a starts zeroed so memcmp over the whole struct compares like with like.
      EXPECT_EQ(0, std::memcmp(&a, &d.address, sizeof a));
    }
    // Not a SCSI device: the command fails in the transport.
    SptdRequest request{};
    EXPECT_FALSE(b.ScsiPassThrough(h, &request));
    b.CloseDevice(h);
    // After CloseDevice the handle is no longer recognised.
    EXPECT_FALSE(b.GetScsiAddress(h, &a));
  }
}

TEST_F(LinuxDeviceBackendTest, OpenFailures) {
  std::uint32_t error = 0;
  // Each failure uses a fresh backend; sda is refused as not found, the same as a removed node,
  // because it is not a listed CD drive.
  EXPECT_EQ(Backend(false).OpenDriveDevice("sr0", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorAccessDenied);
  fs::remove(root_ / "dev/sr1");
  EXPECT_EQ(Backend().OpenDriveDevice("sr1", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorFileNotFound);
  EXPECT_EQ(Backend().OpenDriveDevice("sda", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorFileNotFound);
}

TEST(LinuxOpenErrors, SystemErrorCodes) {
  struct {
    int error;
    std::uint32_t code;
  } const kCodes[] = {
      {EACCES, kErrorAccessDenied}, {EPERM, kErrorAccessDenied},     {EROFS, kErrorAccessDenied},
      {ENOENT, kErrorFileNotFound}, {ENXIO, kErrorFileNotFound},     {ENODEV, kErrorFileNotFound},
      {ENOMEDIUM, kErrorNotReady},  {EBUSY, kErrorSharingViolation}, {EIO, kErrorGenFailure},
  };
  // Permission errors map to access denied, missing-device errors to file not found, no medium to
  // not ready, busy to sharing violation and EIO to a general failure.
  for (const auto& c : kCodes) EXPECT_EQ(LinuxDeviceBackend::OpenErrorCode(c.error), c.code);
}

TEST_F(LinuxDeviceBackendTest, ScanThroughTheBackendListsDrivesByKernelAddress) {
  LinuxDeviceBackend b = Backend();
  // The global context keeps a pointer to b, so it is cleared before b leaves scope; the inner
  // block ends the AtapiDevice before that.
  platform::CurrentContext().SetDeviceBackend(&b);
  {
    AtapiDevice device;
    // sr4 has no address: it is put on adapter 2, target 0, ahead of sr2
    // at host 2, target 1.
    ASSERT_EQ(device.DriveCount(), 5);
    // Drives come in order of adapter, then target: 0, 1, 2 (sr4, target 0), 2 (sr2, target 1), 7.
    const char* kOrder[] = {"sr0", "sr1", "sr4", "sr2", "s10"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(device.DriveAt(i)->rootPath, kOrder[i]) << i;
    EXPECT_EQ(device.DriveAt(2)->adapter, 2);
    EXPECT_EQ(device.DriveAt(2)->target, 0);
    EXPECT_EQ(device.DriveAt(4)->adapter, 7);
    EXPECT_EQ(device.DriveAt(4)->target, 3);
    // No drive answers here: texts stay empty.
    EXPECT_EQ(device.DriveAt(0)->displayName[0], '\0');
  }
  platform::CurrentContext().SetDeviceBackend(nullptr);
}

}  // namespace
}  // namespace tarvo::platform
