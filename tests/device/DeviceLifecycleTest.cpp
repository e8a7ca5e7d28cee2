// Construction, OpenDrive, CloseDrive, CopyTo and who owns which handle.
#include <cstring>

#include "SimulatedMachine.h"

namespace tarvo {
namespace {

// Two drives, both ORVA: E: at target 0 with a medium, F: at target 1 without one.
constexpr const char* kTwoDrives = R"({"drives": [
  {"root": "E:\\", "address": [0, 0, 0, 0], "vendor": "ORVA", "product": "FIRST", "medium": true},
  {"root": "F:\\", "address": [0, 0, 1, 0], "vendor": "ORVA", "product": "SECOND"}]})";

class DeviceLifecycleTest : public SimulatedMachine {};

// With false the constructor skips the scan: no drive is counted and no root is opened,
// currentDrive starts at 127, the timeout is 108000 seconds (thirty hours), and both buffers are
// still allocated.
TEST_F(DeviceLifecycleTest, ConstructionWithoutScan) {
  Machine(kTwoDrives);
  AtapiDevice device(false);
  EXPECT_EQ(device.DriveCount(), 0);
  EXPECT_EQ(Bus().OpenAttempts().size(), 0u);
  EXPECT_EQ(device.currentDrive, 127);
  EXPECT_EQ(device.adapter, -1);
  EXPECT_EQ(device.path, -1);
  EXPECT_EQ(device.timeoutSeconds, 108000u);
  EXPECT_EQ(device.driveHandle, platform::kInvalidDeviceHandle);
  EXPECT_EQ(device.useAspi, 0);
  EXPECT_EQ(device.aspiModule, nullptr);
  EXPECT_NE(device.inBuffer, nullptr);
  EXPECT_NE(device.outBuffer, nullptr);
}

// The scan opens roots but closes all of them; only OpenDrive keeps a handle, and the destructor
// closes that one, with no bad close counted.
TEST_F(DeviceLifecycleTest, ScanLeavesNoHandleOpenAndDestructionClosesTheCurrentOne) {
  Machine(kTwoDrives);
  {
    AtapiDevice device;
    EXPECT_EQ(device.DriveCount(), 2);
    EXPECT_EQ(Bus().OpenHandleCount(), 0);
    EXPECT_EQ(device.currentDrive, 127);
    ASSERT_TRUE(device.OpenDrive(1));
    EXPECT_EQ(Bus().OpenHandleCount(), 1);
  }
  EXPECT_EQ(Bus().OpenHandleCount(), 0);
  EXPECT_EQ(Bus().BadCloses(), 0);
}

// OpenDrive copies the slot's address and identity into the device; the product is padded to 16
// characters and the vendor to 8.
TEST_F(DeviceLifecycleTest, OpenDriveSelectsTheSlot) {
  Machine(kTwoDrives);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(1));
  EXPECT_EQ(device.currentDrive, 1);
  EXPECT_EQ(device.target, 1);
  EXPECT_EQ(device.adapter, 0);
  EXPECT_STREQ(device.product, "SECOND          ");
  EXPECT_STREQ(device.vendor, "ORVA    ");
  EXPECT_STREQ(device.revision, "B100");
  EXPECT_TRUE(Bus().IsOpenHandle(device.driveHandle));
}

// Slots 2, 15, 16 and -1 are refused, and the drive already open stays selected, keeps its handle
// and still answers.
TEST_F(DeviceLifecycleTest, OpenDriveOnEmptySlotChangesNothing) {
  Machine(kTwoDrives);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  platform::DeviceHandle h = device.driveHandle;
  for (int slot : {2, 15, 16, -1}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(device.OpenDrive(slot));
    EXPECT_EQ(device.currentDrive, 0);
    EXPECT_EQ(device.driveHandle, h);
    EXPECT_TRUE(Bus().IsOpenHandle(h));
  }
  EXPECT_TRUE(device.TestUnitReady());
}

// Switching drives closes the old handle, so only one remains open, and the last root opened is
// F:.
TEST_F(DeviceLifecycleTest, OpenDriveOnASecondDriveClosesTheFirst) {
  Machine(kTwoDrives);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  platform::DeviceHandle first = device.driveHandle;
  ASSERT_TRUE(device.OpenDrive(1));
  EXPECT_FALSE(Bus().IsOpenHandle(first));
  EXPECT_EQ(Bus().OpenHandleCount(), 1);
  // The first close happened before the second open.
  auto attempts = Bus().OpenAttempts();
  EXPECT_EQ(attempts.back(), "F:\\");
}

// The slot's root is pointed at Z:, which does not open; the device then has no drive at all, with
// every address field at -1, the error kept, and no command sent afterwards.
TEST_F(DeviceLifecycleTest, FailedOpenLeavesNoDriveOpen) {
  Machine(kTwoDrives);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  // A slot whose root no longer opens.
  DriveRecord& gone = device.drives[1];
  std::strcpy(gone.rootPath, "Z:\\");
  EXPECT_FALSE(device.OpenDrive(1));
  EXPECT_EQ(device.currentDrive, -1);
  EXPECT_EQ(device.adapter, -1);
  EXPECT_EQ(device.target, -1);
  EXPECT_EQ(device.lun, -1);
  EXPECT_EQ(device.path, -1);
  EXPECT_EQ(device.driveHandle, platform::kInvalidDeviceHandle);
  EXPECT_EQ(device.lastOpenError, platform::kErrorFileNotFound);
  EXPECT_EQ(Bus().OpenHandleCount(), 0);
  Bus().Log().Clear();
  EXPECT_FALSE(device.TestUnitReady());
  EXPECT_EQ(Bus().Log().Size(), 0u);
}

// CloseDrive resets the selection to 127 and the address to -1; a second call has nothing to close
// and closes nothing wrongly.
TEST_F(DeviceLifecycleTest, CloseDriveForgetsTheAddress) {
  Machine(kTwoDrives);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(1));
  device.CloseDrive();
  EXPECT_EQ(device.currentDrive, 127);
  EXPECT_EQ(device.adapter, -1);
  EXPECT_EQ(device.target, -1);
  EXPECT_EQ(device.driveHandle, platform::kInvalidDeviceHandle);
  EXPECT_EQ(Bus().OpenHandleCount(), 0);
  device.CloseDrive();  // nothing left to close
  EXPECT_EQ(Bus().BadCloses(), 0);
}

// CopyTo passes on the timeout, the drive table, the selection and the identity, but not the
// handle or lastOpenError, so the job has to open the drive itself.
TEST_F(DeviceLifecycleTest, CopyToCopiesTheTableButNotTheHandle) {
  Machine(kTwoDrives);
  AtapiDevice master;
  master.SetTimeout(555);
  ASSERT_TRUE(master.OpenDrive(1));
  master.lastOpenError = 5;
  platform::DeviceHandle masterHandle = master.driveHandle;

  {
    AtapiDevice job(false);
    master.CopyTo(job);
    EXPECT_EQ(job.timeoutSeconds, 555u);
    EXPECT_EQ(job.driveCount, 2);
    EXPECT_EQ(job.currentDrive, 1);
    EXPECT_EQ(job.target, 1);
    EXPECT_EQ(job.useAspi, 0);
    EXPECT_STREQ(job.product, master.product);
    EXPECT_EQ(0, std::memcmp(job.drives, master.drives, sizeof job.drives));
    EXPECT_EQ(job.driveHandle, platform::kInvalidDeviceHandle);
    EXPECT_EQ(job.lastOpenError, 0u);

    ASSERT_TRUE(job.OpenDrive(1));
    EXPECT_NE(job.driveHandle, masterHandle);
    EXPECT_EQ(Bus().OpenHandleCount(), 2);
    // F: has no medium, so the job's TestUnitReady fails with sense 02/3A.
    EXPECT_FALSE(job.TestUnitReady());
    EXPECT_TRUE(job.SenseIs(0x02, 0x3A));
  }
  // The job closed its own handle only.
  EXPECT_TRUE(Bus().IsOpenHandle(masterHandle));
  // Only the master's handle is still open, and it still works after the master reopens E:.
  EXPECT_EQ(Bus().OpenHandleCount(), 1);
  EXPECT_EQ(Bus().BadCloses(), 0);
  EXPECT_TRUE(master.OpenDrive(0));
  EXPECT_TRUE(master.TestUnitReady());
}

// On ASPI the copy gets its own entry point for sending commands; OpenDrive then opens neither a
// handle nor a root, and commands still reach the drive.
TEST_F(DeviceLifecycleTest, AspiCopyLoadsItsOwnManagerAndOpensNoHandle) {
  Machine(kTwoDrives, Transport::kAspi);
  AtapiDevice master;
  ASSERT_NE(master.aspiModule, nullptr);
  ASSERT_EQ(master.DriveCount(), 2);
  AtapiDevice job(false);
  master.CopyTo(job);
  EXPECT_NE(job.sendAspiCommand, nullptr);
  ASSERT_TRUE(job.OpenDrive(0));
  EXPECT_EQ(job.driveHandle, platform::kInvalidDeviceHandle);
  EXPECT_EQ(Bus().OpenAttempts().size(), 0u);
  EXPECT_TRUE(job.TestUnitReady());
}

}  // namespace
}  // namespace tarvo
