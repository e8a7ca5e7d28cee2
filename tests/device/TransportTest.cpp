// The CommandStatus rules of both transports, the request records they
// fill, and commands that must not reach the drive.
#include <cstring>
#include <functional>

#include "CommandLog.h"
#include "SimulatedMachine.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "tests/support/ForwardingBackend.h"
#include "tests/support/PlatformSwitches.h"

namespace tarvo {
namespace {

std::string Drives(const std::string& extra) {
  // The drive sits at 1, 0, 2, 0 unless the case places it (a drives file
  // names a key once).
  const bool ownAddress = extra.find("\"address\"") != std::string::npos;
  return R"({"drives": [{"root": "E:\\")" +
         std::string(ownAddress ? "" : R"(, "address": [1, 0, 2, 0])") + extra + "}]}";
}

struct StatusCase {
  const char* name;
  std::string drive;  // extra keys of the drive
  bool noEvent;       // ASPI: event creation fails, completion is polled
  std::uint32_t timeout;
  std::function<bool(AtapiDevice&)> send;
  bool result;
  std::uint8_t lastStatus;
  std::uint8_t timedOut;
  std::uint8_t sk, asc, ascq;
  std::uint32_t transferred;
  double elapsed;  // seconds of virtual time the command took
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

bool Inquiry(AtapiDevice& d) {
  return d.InquireIdentity();
}
bool Tur(AtapiDevice& d) {
  return d.TestUnitReady();
}
bool UnpolledEventStatus(AtapiDevice& d) {
  return d.GetEventStatus(0, 0x10, 8, 0);
}

const StatusCase kPassThrough[] = {
    {"Success", "", false, 10, Inquiry, true, kStatusSuccess, 0, 0, 0, 0, 96, 0.001},
    {"CheckCondition", "", false, 10, Tur, false, kStatusDriveError, 0, 2, 0x3A, 1, 0, 0.001},
    {"CheckConditionOnDataIn", "", false, 10, UnpolledEventStatus, false, kStatusDriveError, 0, 5,
     0x24, 0, 0, 0.001},
    {"TransportFailure", R"(, "faults": {"transport_failure_on": ["12"]})", false, 10, Inquiry,
     false, kStatusTransportFailure, 0, 0, 0, 0, 0, 0.001},
    {"SlowerThanTimeout", R"(, "faults": {"slow_command_seconds": 2})", false, 1, Inquiry, false,
     kStatusTransportFailure, 1, 0, 0, 0, 0, 2.001},
    {"CheckConditionSlowerThanTimeout", R"(, "faults": {"slow_command_seconds": 2})", false, 1, Tur,
     false, kStatusTransportFailure, 1, 2, 0x3A, 1, 0, 2.001},
};

const StatusCase kAspi[] = {
    {"Success", "", false, 10, Inquiry, true, kStatusSuccess, 0, 0, 0, 0, 96, 0.001},
    {"CheckCondition", "", false, 10, Tur, false, kStatusDriveError, 0, 2, 0x3A, 1, 0, 0.001},
    {"CheckConditionOnDataIn", "", false, 10, UnpolledEventStatus, false, kStatusDriveError, 0, 5,
     0x24, 0, 0, 0.001},
    {"TransportFailure", R"(, "faults": {"transport_failure_on": ["12"]})", false, 10, Inquiry,
     false, kStatusTransportFailure, 0, 0, 0, 0, 0, 0.001},
    // The wait for the event ends after the time-out while the drive works on.
    {"PendingWhenTheWaitEnds", R"(, "faults": {"slow_command_seconds": 5})", false, 1, Inquiry,
     false, kStatusTransportFailure, 0, 0, 0, 0, 0, 1.0},
    // Without an event the completion is seen at the next look, a millisecond on.
    {"PolledSuccess", "", true, 10, Inquiry, true, kStatusSuccess, 0, 0, 0, 0, 96, 0.002},
    // Looking ends at the time-out too, as the wait for the event does: a
    // drive that never answers does not hold the program.
    {"PolledSlowerThanTimeout", R"(, "faults": {"slow_command_seconds": 2})", true, 1, Inquiry,
     false, kStatusTransportFailure, 0, 0, 0, 0, 0, 1.0},
    {"PolledCheckConditionSlowerThanTimeout", R"(, "faults": {"slow_command_seconds": 2})", true, 1,
     Tur, false, kStatusTransportFailure, 0, 0, 0, 0, 0, 1.0},
    {"PolledNeverAnswered", R"(, "faults": {"slow_command_seconds": 100000})", true, 3, Tur, false,
     kStatusTransportFailure, 0, 0, 0, 0, 0, 3.0},
};

class StatusRuleTest : public SimulatedMachine,
                       public ::testing::WithParamInterface<std::tuple<StatusCase, Transport>> {};

TEST_P(StatusRuleTest, LastCommandFields) {
  const auto& [c, transport] = GetParam();
  Machine(Drives(c.drive), transport);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  device.SetTimeout(c.timeout);
  test::SetEventCreationFails(c.noEvent);

  EXPECT_EQ(c.send(device), c.result);
  EXPECT_EQ(device.lastStatus, c.lastStatus);
  EXPECT_EQ(device.timedOut, c.timedOut);
  EXPECT_EQ(device.senseKey, c.sk);
  EXPECT_EQ(device.asc, c.asc);
  EXPECT_EQ(device.ascq, c.ascq);
  EXPECT_EQ(device.transferred, c.transferred);
  EXPECT_NEAR(device.elapsedSeconds, c.elapsed, 1e-9);
  // A request still pending writes into the device when it completes.
  Bus().WaitIdle();
}

INSTANTIATE_TEST_SUITE_P(PassThrough, StatusRuleTest,
                         ::testing::Combine(::testing::ValuesIn(kPassThrough),
                                            ::testing::Values(Transport::kPassThrough)),
                         [](const auto& info) { return std::get<0>(info.param).name; });
INSTANTIATE_TEST_SUITE_P(Aspi, StatusRuleTest,
                         ::testing::Combine(::testing::ValuesIn(kAspi),
                                            ::testing::Values(Transport::kAspi)),
                         [](const auto& info) { return std::get<0>(info.param).name; });

class AspiPendingTest : public SimulatedMachine {};

TEST_F(AspiPendingTest, RequestCompletesLaterAndTheNextCommandIsNotDisturbed) {
  Machine(Drives(R"(, "faults": {"slow_command_seconds": 5, "slow_commands": ["12"]})"),
          Transport::kAspi);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  device.SetTimeout(1);
  Bus().Log().Clear();
  std::int64_t start = Now();
  EXPECT_FALSE(device.InquireIdentity());
  EXPECT_EQ(Now() - start, 1'000'000'000);
  EXPECT_EQ(device.aspiRequest.SRB_Status, platform::kSsPending);

  // The drive still finishes the inquiry; its late completion must not count
  // for the next request, whose own completion is awaited.
  Bus().WaitIdle();
  EXPECT_EQ(Bus().Log().Count(0x12), 1);
  device.SetTimeout(10);
  EXPECT_FALSE(device.TestUnitReady());
  EXPECT_EQ(device.lastStatus, kStatusDriveError);
  EXPECT_TRUE(device.SenseIs(0x02, 0x3A));
}

// The request records each transport fills.
class RecordingBackend final : public test::ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  bool ScsiPassThrough(platform::DeviceHandle h, platform::SptdRequest* r) override {
    sent = *r;
    return machine_.ScsiPassThrough(h, r);
  }
  platform::SptdRequest sent{};
};

struct BufferCase {
  const char* name;
  Direction direction;
  std::uint32_t length;
  int buffer;  // 0 none, 1 inBuffer, 2 outBuffer
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const BufferCase& c, std::ostream* os) {
  *os << c.name;
}

const BufferCase kBuffers[] = {
    {"In", kDirIn, 96, 1},
    {"Out", kDirOut, 16, 2},
    {"NoneWithLength", kDirNone, 16, 0},
    {"InWithoutLength", kDirIn, 0, 0},
    {"OutWithoutLength", kDirOut, 0, 0},
};

class RequestRecordTest : public SimulatedMachine,
                          public ::testing::WithParamInterface<BufferCase> {};

TEST_P(RequestRecordTest, PassThroughRequest) {
  const BufferCase& c = GetParam();
  Machine(Drives(""));
  RecordingBackend recorder(Bus());
  platform::CurrentContext().SetDeviceBackend(&recorder);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  device.SetTimeout(77);
  const std::uint8_t cdb[12] = {0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  device.ExecuteCommand(cdb, c.direction, c.length);

  const platform::ScsiPassThroughDirect& s = recorder.sent.spt;
  EXPECT_EQ(s.Length, sizeof(platform::ScsiPassThroughDirect));
  EXPECT_EQ(s.CdbLength, 12);
  EXPECT_EQ(s.SenseInfoLength, 24);
  EXPECT_EQ(s.SenseInfoOffset, offsetof(platform::SptdRequest, sense));
  EXPECT_EQ(s.PathId, 1);  // the adapter's low byte
  EXPECT_EQ(s.TargetId, 2);
  EXPECT_EQ(s.Lun, 0);
  EXPECT_EQ(s.DataIn, c.direction);
  EXPECT_EQ(s.DataTransferLength, c.length);
  EXPECT_EQ(s.TimeOutValue, 77u);
  EXPECT_EQ(0, std::memcmp(s.Cdb, cdb, 12));
  void* expected = c.buffer == 1 ? device.inBuffer : c.buffer == 2 ? device.outBuffer : nullptr;
  EXPECT_EQ(s.DataBuffer, expected);
  platform::CurrentContext().SetDeviceBackend(&Bus());
}

TEST_P(RequestRecordTest, AspiRequest) {
  const BufferCase& c = GetParam();
  Machine(Drives(R"(, "address": [1, 0, 2, 3])"), Transport::kAspi);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  const std::uint8_t cdb[12] = {0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  device.ExecuteCommand(cdb, c.direction, c.length);

  const platform::SrbExecScsiCmd& r = device.aspiRequest;
  EXPECT_EQ(r.SRB_Cmd, platform::kScExecScsiCmd);
  EXPECT_EQ(r.SRB_HaId, 1);
  EXPECT_EQ(r.SRB_Target, 2);
  EXPECT_EQ(r.SRB_Lun, 3);
  std::uint8_t dir = c.direction == kDirIn ? 0x08 : c.direction == kDirOut ? 0x10 : 0;
  EXPECT_EQ(r.SRB_Flags, dir | platform::kSrbEventNotify);
  EXPECT_EQ(r.SRB_BufLen, c.length);
  EXPECT_EQ(r.SRB_SenseLen, 14);
  EXPECT_EQ(r.SRB_CDBLen, 12);
  EXPECT_EQ(0, std::memcmp(r.CDBByte, cdb, 12));
  std::uint8_t* expected = c.buffer == 1   ? device.inBuffer
                           : c.buffer == 2 ? device.outBuffer
                                           : nullptr;
  EXPECT_EQ(r.SRB_BufPointer, expected);
}

INSTANTIATE_TEST_SUITE_P(DataPhases, RequestRecordTest, ::testing::ValuesIn(kBuffers),
                         [](const auto& info) { return info.param.name; });

// A data phase that would overrun a buffer, or a buffer that is missing,
// ends the command before it reaches the drive.
struct RefusedCase {
  const char* name;
  Direction direction;
  std::uint32_t length;
  bool dropInBuffer;
  bool reachesDrive;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

const RefusedCase kRefused[] = {
    {"InAboveBuffer", kDirIn, kBufferSize + 1, false, false},
    {"OutFarAboveBuffer", kDirOut, 0x00FFFFFF, false, false},
    {"InExactlyBuffer", kDirIn, kBufferSize, false, true},
    {"NoneAboveBufferStillRefused", kDirNone, kBufferSize + 1, false, false},
    {"InWithoutBuffer", kDirIn, 8, true, false},
    {"NoDataWithoutBuffer", kDirNone, 0, true, true},
};

class RefusedCommandTest
    : public SimulatedMachine,
      public ::testing::WithParamInterface<std::tuple<RefusedCase, Transport>> {};

TEST_P(RefusedCommandTest, FailsAtOnceAsTransportFailure) {
  const auto& [c, transport] = GetParam();
  Machine(Drives(R"(, "medium": true)"), transport);
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  // State of an earlier command, to see that it is overwritten.
  device.lastStatus = kStatusDriveError;
  device.senseKey = 6;
  if (c.dropInBuffer) {
    delete[] device.inBuffer;
    device.inBuffer = nullptr;
  }
  Bus().Log().Clear();
  const std::uint8_t cdb[12] = {0x00};

  bool ok = device.ExecuteCommand(cdb, c.direction, c.length);

  EXPECT_EQ(Bus().Log().Size(), c.reachesDrive ? 1u : 0u);
  if (!c.reachesDrive) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(device.lastStatus, kStatusTransportFailure);
    EXPECT_EQ(device.senseKey, 0);
    EXPECT_EQ(device.transferred, 0u);
    EXPECT_EQ(device.timedOut, 0);
  }
  // Without an inBuffer an inquiry cannot read its reply either.
  if (c.dropInBuffer) {
    EXPECT_FALSE(device.InquireIdentity());
  }
}

INSTANTIATE_TEST_SUITE_P(Both, RefusedCommandTest,
                         ::testing::Combine(::testing::ValuesIn(kRefused),
                                            ::testing::Values(Transport::kPassThrough,
                                                              Transport::kAspi)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  TransportName(std::get<1>(info.param));
                         });

class NoDriveOpenTest : public SimulatedMachine, public ::testing::WithParamInterface<Transport> {};

TEST_P(NoDriveOpenTest, CommandFailsAndKeepsTheLastCommandFields) {
  Machine(Drives(""), GetParam());
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  EXPECT_FALSE(device.TestUnitReady());  // NOT READY, medium not present
  device.CloseDrive();
  Bus().Log().Clear();

  EXPECT_FALSE(device.InquireIdentity());
  EXPECT_EQ(Bus().Log().Size(), 0u);
  EXPECT_EQ(device.lastStatus, kStatusDriveError);
  EXPECT_TRUE(device.SenseIs(0x02, 0x3A));
  EXPECT_EQ(device.lastCdb[0], 0x00);
  EXPECT_FALSE(device.IsTrayOpen());
  EXPECT_FALSE(device.Reidentify());
  EXPECT_FALSE(device.WaitReady(0));  // would otherwise poll for ever on the stale sense
  EXPECT_EQ(Bus().Log().Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, NoDriveOpenTest,
                         ::testing::Values(Transport::kPassThrough, Transport::kAspi),
                         [](const auto& info) { return TransportName(info.param); });

}  // namespace
}  // namespace tarvo
