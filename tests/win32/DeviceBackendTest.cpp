// The Windows drive backend against a stand-in for the system: the device
// names, access and sharing flags, control codes and record sizes it hands
// to the system, and a whole drive scan and commands of the drive-access
// object through it. No device of this machine is opened.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "platform/System.h"
#include "platform/windows/Win32DeviceBackend.h"
#include "tests/support/PlatformSwitches.h"

// The system's record, to read a request as the system would.
#include <ntddscsi.h>
#include <winioctl.h>

namespace tarvo::platform::win32 {
namespace {

// One drive the fake system knows, with the answers the fakes below give for it.
struct FakeDrive {
  std::string root;
  // What FakeGetDriveTypeA returns for this root; the scan test mixes CD and other kinds so that
  // only the CD ones get opened.
  UINT type;
  DWORD openError;    // 0: opens
  bool addressQuery;  // false: IOCTL_SCSI_GET_ADDRESS fails
  // Copied into the SCSI_ADDRESS reply in this order when addressQuery is true.
  UCHAR address[4];   // port, path, target, lun
  // True makes every pass-through call on this drive fail, which the backend must report as a
  // transport failure.
  bool passThroughFails;
};

// Shared state of the fakes: the drives they serve, the error the last failed open left, a text
// log of each open, control and close call, and a copy of each pass-through request with its input
// length.
struct FakeSystem {
  std::vector<FakeDrive> drives;
  DWORD lastError = 0;
  std::vector<std::string> calls;
  std::vector<SCSI_PASS_THROUGH_DIRECT> requests;
  std::vector<DWORD> requestSizes;
};
// The fakes are plain functions in an API table and carry no state, so they reach the fixture's
// FakeSystem through this pointer, set in SetUp and cleared in TearDown.
FakeSystem* g_fake = nullptr;

HANDLE HandleOf(std::size_t index) {
  // Index 0 gives 0x100, index 1 gives 0x104: distinct values that are neither null nor
  // INVALID_HANDLE_VALUE, which DriveOf maps back to their drive.
  return reinterpret_cast<HANDLE>(0x100 + index * 4);
}

const FakeDrive* DriveOf(HANDLE h) {
  for (std::size_t i = 0; i < g_fake->drives.size(); ++i)
    if (HandleOf(i) == h) return &g_fake->drives[i];
  // A handle no drive owns yields null, which the fakes log as "?" and the control fake fails.
  return nullptr;
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

DWORD WINAPI FakeGetLogicalDriveStringsA(DWORD length, LPSTR buffer) {
  std::string list;
  for (const FakeDrive& d : g_fake->drives) list += d.root + '\0';
  if (list.empty()) return 0;
  const DWORD needed = static_cast<DWORD>(list.size() + 1);
  if (!buffer || length < needed) return needed;
  std::memcpy(buffer, list.c_str(), needed);
  return needed - 1;
}

UINT WINAPI FakeGetDriveTypeA(LPCSTR root) {
  for (const FakeDrive& d : g_fake->drives)
    if (d.root == root) return d.type;
  return DRIVE_NO_ROOT_DIR;
}

HANDLE WINAPI FakeCreateFileA(LPCSTR name, DWORD access, DWORD sharing,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                              HANDLE templateFile) {
  // Every argument goes into the log so tests can compare the exact flags the backend passes.
  g_fake->calls.push_back(std::string("CreateFileA ") + name + " " + Hex(access) + " " +
                          Hex(sharing) + (security ? " security " : " - ") + Hex(disposition) +
                          " " + Hex(flags) + (templateFile ? " template" : " -"));
  for (std::size_t i = 0; i < g_fake->drives.size(); ++i) {
    const FakeDrive& d = g_fake->drives[i];
    // A drive answers to the prefix plus the first two characters of its root, so "E:\" opens as
    // "\\.\E:"; the Win32DeviceName test pins the backend to the same rule.
    if ("\\\\.\\" + d.root.substr(0, 2) != name) continue;
    if (d.openError) break;
    return HandleOf(i);
  }
  // A name no drive has fails with file not found; a known drive with an openError fails with that
  // error, which the backend then reports.
  g_fake->lastError = ERROR_FILE_NOT_FOUND;
  for (const FakeDrive& d : g_fake->drives)
    if ("\\\\.\\" + d.root.substr(0, 2) == name) g_fake->lastError = d.openError;
  return INVALID_HANDLE_VALUE;
}

// Turns the request into a check condition: status 2 and fixed-format sense data at the offset the
// request names, key at byte 2, additional length at byte 7, code at byte 12. Clearing the
// transfer length is why the backend then reports 0 bytes moved.
void CheckCondition(SCSI_PASS_THROUGH_DIRECT& s, UCHAR key, UCHAR code) {
  s.ScsiStatus = 2;
  UCHAR* sense = reinterpret_cast<UCHAR*>(&s) + s.SenseInfoOffset;
  std::memset(sense, 0, s.SenseInfoLength);
  sense[0] = 0x70;
  sense[2] = key;
  sense[7] = 10;
  sense[12] = code;
  s.DataTransferLength = 0;
}

void Answer(SCSI_PASS_THROUGH_DIRECT& s) {
  // Test unit ready succeeds without data, inquiry fills the buffer, and every other command gets
  // a check condition, as ReadFlashId does in CommandsTravelInThePublishedRecord.
  if (s.Cdb[0] == 0x00) return;                                // TEST UNIT READY: ready
  if (s.Cdb[0] != 0x12) return CheckCondition(s, 0x05, 0x20);  // ILLEGAL REQUEST
  UCHAR* data = static_cast<UCHAR*>(s.DataBuffer);
  std::memset(data, 0, s.DataTransferLength);
  data[0] = 0x05;
  data[4] = 91;
  // In the standard inquiry layout the 28 bytes from offset 8 are the 8-byte vendor, 16-byte
  // product and 4-byte revision that the scan test reads back.
  std::memcpy(data + 8, "ORVA    CD-RW  QMZ418T  B100", 28);
}

BOOL WINAPI FakeDeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inLength, LPVOID out,
                                DWORD outLength, LPDWORD returned, LPOVERLAPPED overlapped) {
  const FakeDrive* d = DriveOf(device);
  // "same" records whether input and output are one buffer, "count" whether a returned-bytes
  // pointer came; the scan test's address-query check reads these.
  g_fake->calls.push_back("DeviceIoControl " + (d ? d->root.substr(0, 2) : "?") + " " + Hex(code) +
                          " " + std::to_string(inLength) + " " + std::to_string(outLength) +
                          (in == out ? " same" : " apart") + (returned ? " count" : " -") +
                          (overlapped ? " overlapped" : " -"));
  if (!d) return FALSE;
  if (code == IOCTL_SCSI_GET_ADDRESS) {
    // A drive without the address query still answers pass-through, as E: in the scan test does.
    if (!d->addressQuery) return FALSE;
    auto* a = static_cast<SCSI_ADDRESS*>(out);
    a->Length = sizeof *a;
    a->PortNumber = d->address[0];
    a->PathId = d->address[1];
    a->TargetId = d->address[2];
    a->Lun = d->address[3];
    *returned = sizeof *a;
    return TRUE;
  }
  if (code != IOCTL_SCSI_PASS_THROUGH_DIRECT || d->passThroughFails) return FALSE;
  auto& s = *static_cast<SCSI_PASS_THROUGH_DIRECT*>(in);
  // Stored before Answer writes status and sense into it, so tests see the request as the backend
  // sent it.
  g_fake->requests.push_back(s);
  g_fake->requestSizes.push_back(inLength);
  Answer(s);
  *returned = outLength;
  return TRUE;
}

BOOL WINAPI FakeCloseHandle(HANDLE h) {
  const FakeDrive* d = DriveOf(h);
  g_fake->calls.push_back("CloseHandle " + (d ? d->root.substr(0, 2) : "?"));
  return TRUE;
}

DWORD WINAPI FakeGetLastError() {
  return g_fake->lastError;
}

const DeviceIoApi kFakeApi = {FakeGetLogicalDriveStringsA, FakeGetDriveTypeA, FakeCreateFileA,
                              FakeDeviceIoControl,         FakeCloseHandle,   FakeGetLastError};

class Win32DeviceBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    // Every AtapiDevice in these tests then reaches the fake through this backend; the override
    // sets the platform id the code sees, and the scan test expects useAspi to be 0 under it.
    platform::CurrentContext().SetDeviceBackend(&backend_);
    test::SetPlatformIdOverride(kPlatformWin32NT);
  }
  void TearDown() override {
    // Undoes SetUp so no later test sees the override, the backend or a dangling g_fake.
    test::SetPlatformIdOverride(-1);
    platform::CurrentContext().SetDeviceBackend(nullptr);
    g_fake = nullptr;
  }

  FakeSystem fake_;
  Win32DeviceBackend backend_{kFakeApi};
};

// The access, sharing, security, disposition, flags and template text FakeCreateFileA logs; every
// open the backend makes must match it.
const char* const kOpenFlags = " 0xC0000000 0x3 - 0x3 0x0 -";

TEST(Win32DeviceName, IsTheDriveLetterAndColonBehindTheDevicePrefix) {
  struct Case {
    const char* root;
    const char* device;
  } cases[] = {{"E:\\", "\\\\.\\E:"}, {"Z:", "\\\\.\\Z:"}, {"E", "\\\\.\\E"}, {"", "\\\\.\\"}};
  for (const Case& c : cases) EXPECT_EQ(Win32DeviceBackend::DeviceName(c.root), c.device);
}

TEST_F(Win32DeviceBackendTest, OpensReadWriteSharedAndReportsTheSystemError) {
  fake_.drives = {{"E:\\", DRIVE_CDROM, 0, true, {}, false},
                  {"F:\\", DRIVE_CDROM, ERROR_ACCESS_DENIED, true, {}, false},
                  {"G:\\", DRIVE_CDROM, ERROR_SHARING_VIOLATION, true, {}, false}};
  std::uint32_t error = 0;
  DeviceHandle e = backend_.OpenDriveDevice("E:\\", &error);
  EXPECT_EQ(e, reinterpret_cast<DeviceHandle>(HandleOf(0)));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(backend_.OpenDriveDevice("F:\\", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorAccessDenied);
  EXPECT_EQ(backend_.OpenDriveDevice("G:\\", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorSharingViolation);
  backend_.CloseDevice(e);
  // Closing the invalid handle must not reach the system: the expected log holds one close only.
  backend_.CloseDevice(kInvalidDeviceHandle);
  std::vector<std::string> expected = {
      std::string("CreateFileA \\\\.\\E:") + kOpenFlags,
      std::string("CreateFileA \\\\.\\F:") + kOpenFlags,
      std::string("CreateFileA \\\\.\\G:") + kOpenFlags,
      "CloseHandle E:",
  };
  EXPECT_EQ(fake_.calls, expected);
  // The backend's invalid handle is the system's own value, so a failed CreateFileA result needs
  // no translation.
  EXPECT_EQ(reinterpret_cast<DeviceHandle>(INVALID_HANDLE_VALUE), kInvalidDeviceHandle);
}

TEST_F(Win32DeviceBackendTest, ScanFindsTheCdDrivesAmongTheRootsInAddressOrder) {
  // A: and C: are not CD drives and are never opened; D: fails to open and is left out, its error
  // kept in lastOpenError; E: opens but its address query fails; F: answers both.
  fake_.drives = {
      {"A:\\", DRIVE_REMOVABLE, 0, true, {}, false},
      {"C:\\", DRIVE_FIXED, 0, true, {}, false},
      {"D:\\", DRIVE_CDROM, ERROR_ACCESS_DENIED, true, {}, false},
      {"E:\\", DRIVE_CDROM, 0, false, {}, false},
      {"F:\\", DRIVE_CDROM, 0, true, {1, 0, 2, 0}, false},
  };
  AtapiDevice master;
  EXPECT_EQ(master.useAspi, 0);
  ASSERT_EQ(master.DriveCount(), 2);
  EXPECT_EQ(master.lastOpenError, kErrorAccessDenied);
  struct Expected {
    const char* root;
    int adapter, path, target, lun;
  } expected[] = {{"F:\\", 1, 0, 2, 0}, {"E:\\", 2, 0, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    const DriveRecord* r = master.DriveAt(i);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->rootPath, expected[i].root);
    EXPECT_EQ(r->adapter, expected[i].adapter);
    EXPECT_EQ(r->path, expected[i].path);
    EXPECT_EQ(r->target, expected[i].target);
    EXPECT_EQ(r->lun, expected[i].lun);
    EXPECT_STREQ(r->vendor, "ORVA    ");
    EXPECT_STREQ(r->product, "CD-RW  QMZ418T  ");
    EXPECT_STREQ(r->revision, "B100");
  }

  // Every open is the same: read-write, shared, existing; each address query
  // hands the 8-byte record both ways.
  int opens = 0, queries = 0;
  for (const std::string& call : fake_.calls) {
    if (call.rfind("CreateFileA", 0) == 0) {
      ++opens;
      EXPECT_NE(call.find(kOpenFlags), std::string::npos) << call;
    }
    if (call.find(" 0x41018 ") != std::string::npos) {
      ++queries;
      EXPECT_NE(call.find(" 0x41018 8 8 same count -"), std::string::npos) << call;
    }
  }
  EXPECT_EQ(opens, 5);  // D: once, E: and F: for the address and for identification
  EXPECT_EQ(queries, 2);
}

TEST_F(Win32DeviceBackendTest, CommandsTravelInThePublishedRecord) {
  fake_.drives = {{"E:\\", DRIVE_CDROM, 0, true, {3, 1, 4, 0}, false}};
  AtapiDevice master;
  ASSERT_EQ(master.DriveCount(), 1);
  ASSERT_TRUE(master.OpenDrive(0));
  // Clears what the scan's own inquiries left, so index 0 is the inquiry below.
  fake_.requests.clear();
  fake_.requestSizes.clear();

  ASSERT_TRUE(master.Inquiry(0, 0, 0, 96, 0));
  ASSERT_EQ(fake_.requests.size(), 1u);
  const SCSI_PASS_THROUGH_DIRECT& s = fake_.requests[0];
  // The input length is the whole SptdRequest, the system record plus the sense buffer behind it.
  EXPECT_EQ(fake_.requestSizes[0], sizeof(SptdRequest));
  EXPECT_EQ(s.Length, sizeof(SCSI_PASS_THROUGH_DIRECT));
  EXPECT_EQ(s.CdbLength, 12);
  EXPECT_EQ(s.SenseInfoLength, 24);
  // CheckCondition writes sense at this offset, so it must point at the request's own sense field
  // for the key and code to come back.
  EXPECT_EQ(s.SenseInfoOffset, offsetof(SptdRequest, sense));
  EXPECT_EQ(s.DataIn, SCSI_IOCTL_DATA_IN);
  EXPECT_EQ(s.DataTransferLength, 96u);
  EXPECT_EQ(s.DataBuffer, master.inBuffer);
  EXPECT_EQ(s.TimeOutValue, 108000u);
  EXPECT_EQ(s.PathId, 3);  // the port number of the address query
  EXPECT_EQ(s.TargetId, 4);
  EXPECT_EQ(s.Lun, 0);
  EXPECT_EQ(s.Cdb[0], 0x12);
  EXPECT_EQ(master.lastStatus, kStatusSuccess);
  EXPECT_EQ(master.transferred, 96u);

  // A check condition: the sense bytes come back where the request says.
  EXPECT_FALSE(master.ReadFlashId());
  EXPECT_EQ(master.lastStatus, kStatusDriveError);
  EXPECT_EQ(master.senseKey, 0x05);
  EXPECT_EQ(master.asc, 0x20);
  EXPECT_EQ(master.transferred, 0u);

  // No data phase: no buffer.
  EXPECT_TRUE(master.TestUnitReady());
  EXPECT_EQ(fake_.requests.back().DataIn, SCSI_IOCTL_DATA_UNSPECIFIED);
  EXPECT_EQ(fake_.requests.back().DataBuffer, nullptr);
  EXPECT_EQ(fake_.requests.back().DataTransferLength, 0u);
  master.CloseDrive();
  EXPECT_EQ(fake_.calls.back(), "CloseHandle E:");
}

TEST_F(Win32DeviceBackendTest, AFailedCallIsATransportFailure) {
  // The address query works but every pass-through fails, so the scan still counts the drive with
  // no inquiry data.
  fake_.drives = {{"E:\\", DRIVE_CDROM, 0, true, {0, 0, 1, 0}, true}};
  AtapiDevice master;
  ASSERT_EQ(master.DriveCount(), 1);
  EXPECT_STREQ(master.DriveAt(0)->revision, "");  // no inquiry got through
  ASSERT_TRUE(master.OpenDrive(0));
  EXPECT_FALSE(master.TestUnitReady());
  EXPECT_EQ(master.lastStatus, kStatusTransportFailure);
  // Unlike the check condition above, a failed call yields no sense key.
  EXPECT_EQ(master.senseKey, 0);
}

TEST_F(Win32DeviceBackendTest, NoRootsNoDrives) {
  AtapiDevice master;
  EXPECT_EQ(master.DriveCount(), 0);
  // With no roots the scan makes no open, control or close call.
  EXPECT_TRUE(fake_.calls.empty());
}

}  // namespace
}  // namespace tarvo::platform::win32
