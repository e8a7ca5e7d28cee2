// Readiness waits in virtual time, the tray, and identification.
#include <cstring>

#include "CommandLog.h"
#include "SimulatedMachine.h"

namespace tarvo {
namespace {

constexpr std::int64_t kMs = 1'000'000;

std::string OneDrive(const std::string& extra) {
  // Commands take no time here, so that the polls fall exactly on the 300 ms grid,
  // unless the case gives its own time (a drives file names a key once).
  const bool ownTime = extra.find("\"command_ms\"") != std::string::npos;
  return R"({"drives": [{"root": "E:\\")" + std::string(ownTime ? "" : R"(, "command_ms": 0)") +
         extra + "}]}";
}

class ReadinessTest : public SimulatedMachine {
 protected:
  // A device without a scan, so that the drive's state is as described: the
  // scan's own polls and inquiries would use some of it up.
  AtapiDevice& Open(const std::string& extra, Transport t = Transport::kPassThrough) {
    Machine(OneDrive(extra), t);
    device_ = std::make_unique<AtapiDevice>(false);
    DriveRecord& r = device_->drives[0];
    r.present = 1;
    r.viaAspi = t == Transport::kAspi;
    if (t == Transport::kPassThrough) std::strcpy(r.rootPath, "E:\\");
    r.adapter = r.path = r.target = r.lun = 0;
    device_->driveCount = 1;
    EXPECT_TRUE(device_->OpenDrive(0));
    return *device_;
  }
  std::vector<sim::CommandRecord> Polls() { return Bus().Log().Records(); }

  std::unique_ptr<AtapiDevice> device_;
};

TEST_F(ReadinessTest, LimitRunsOutAfterThirtySecondsOfPollsEvery300Ms) {
  AtapiDevice& d = Open(R"(, "ready_after_polls": -1)");
  std::int64_t start = Now();
  EXPECT_FALSE(d.WaitReady(30));
  EXPECT_EQ(Now() - start, 30'000 * kMs);
  auto polls = Polls();
  // Polls at 0, 0.3, ..., 30.0 s, then the closing poll at 30.0 s.
  ASSERT_EQ(polls.size(), 102u);
  for (std::size_t i = 0; i < 101; ++i)
    EXPECT_EQ(polls[i].startNs - start, static_cast<std::int64_t>(i) * 300 * kMs) << i;
  EXPECT_EQ(polls[101].startNs - start, 30'000 * kMs);
  for (const auto& p : polls) EXPECT_EQ(p.cdb[0], 0x00);
  EXPECT_TRUE(d.SenseIs(0x02, 0x04));
  EXPECT_FALSE(d.waitTimer.Running());
}

TEST_F(ReadinessTest, NoLimitWaitsLongButNotForEver) {
  AtapiDevice& d = Open(R"(, "medium": true, "ready_after_polls": 1000)");
  std::int64_t start = Now();
  EXPECT_TRUE(d.WaitReady(0));
  EXPECT_EQ(Now() - start, 1000 * 300 * kMs);  // far beyond the limits in use
  EXPECT_EQ(Polls().size(), 1002u);
  EXPECT_EQ(d.lastStatus, kStatusSuccess);
  device_.reset();

  // A drive that never becomes ready: the wait ends after ten minutes.
  AtapiDevice& never = Open(R"(, "medium": true, "ready_after_polls": -1)");
  start = Now();
  EXPECT_FALSE(never.WaitReady(0));
  EXPECT_EQ(Now() - start, 600'000 * kMs);
  EXPECT_EQ(Polls().size(), 2002u);  // every 300 ms from 0 to 600 s, and the closing poll
}

TEST_F(ReadinessTest, LimitHoldsWithoutACounter) {
  // Without a high-resolution counter the timer reads 0: the pauses count.
  context_.SetMachine({.counterAvailable = false});
  AtapiDevice& d = Open(R"(, "ready_after_polls": -1)");
  std::int64_t start = Now();
  EXPECT_FALSE(d.WaitReady(3));
  EXPECT_EQ(Now() - start, 3000 * kMs);
  EXPECT_EQ(Polls().size(), 12u);
}

TEST_F(ReadinessTest, OutcomeOfTheWaitByDriveState) {
  struct {
    const char* name;
    const char* drive;
    int limit;
    bool result;
    std::uint8_t sk, asc;
    std::size_t polls;
    std::int64_t ms;
  } const kCases[] = {
      {"EmptyDriveAtOnce", "", 30, true, 0x02, 0x3A, 2, 0},
      {"ReadyAtOnce", R"(, "medium": true)", 30, true, 0, 0, 2, 0},
      {"BecomingReadyForThreePolls", R"(, "medium": true, "ready_after_polls": 3)", 30, true, 0, 0,
       5, 900},
      {"UnitAttentionThenReady", R"(, "medium": true, "unit_attention": true)", 30, true, 0, 0, 3,
       300},
      {"TrayOpen", R"(, "tray": "open")", 30, true, 0x02, 0x3A, 2, 0},
      {"NoAnswer", R"(, "faults": {"transport_failure_on": ["00"]})", 30, true, 0, 0, 2, 0},
      {"ReadyJustBeforeTheLimit", R"(, "medium": true, "ready_after_polls": 10)", 3, true, 0, 0, 12,
       3000},
      // The limit ran out; the closing poll finds the drive ready, and the
      // result still says the wait gave up.
      {"ReadyJustAfterTheLimit", R"(, "medium": true, "ready_after_polls": 11)", 3, false, 0, 0, 12,
       3000},
      {"StillBecomingReadyAfterTheLimit", R"(, "medium": true, "ready_after_polls": 12)", 3, false,
       0x02, 0x04, 12, 3000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AtapiDevice& d = Open(c.drive);
    std::int64_t start = Now();
    EXPECT_EQ(d.WaitReady(c.limit), c.result);
    EXPECT_TRUE(d.SenseIs(c.sk, c.asc));
    EXPECT_EQ(Polls().size(), c.polls);
    EXPECT_EQ(Now() - start, c.ms * kMs);
    device_.reset();
  }
}

TEST_F(ReadinessTest, WaitReadyNoMedium) {
  struct {
    const char* drive;
    bool result;
  } const kCases[] = {
      {"", true},
      {R"(, "tray": "open")", true},
      {R"(, "medium": true)", false},
      {R"(, "medium": true, "ready_after_polls": -1)", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.drive);
    AtapiDevice& d = Open(c.drive);
    EXPECT_EQ(d.WaitReadyNoMedium(), c.result);
    device_.reset();
  }
}

TEST_F(ReadinessTest, WaitReadyOnAspiRunsOnTheSameClock) {
  AtapiDevice& d = Open(R"(, "ready_after_polls": -1)", Transport::kAspi);
  std::int64_t start = Now();
  EXPECT_FALSE(d.WaitReady(3));
  EXPECT_EQ(Now() - start, 3000 * kMs);
  EXPECT_EQ(Polls().size(), 12u);
}

TEST_F(ReadinessTest, ClearUnitAttentionRepeatsWithoutPauseWhileTheKeyIsUnitAttention) {
  struct {
    const char* name;
    const char* drive;
    std::uint32_t timeoutSeconds;
    bool cleared;
    std::size_t polls;
    std::int64_t ms;
    std::uint8_t status, sk, asc;
  } const kCases[] = {
      {"UnitAttentionThenNoMedium", R"(, "unit_attention": true, "command_ms": 1)", 0, true, 2, 2,
       kStatusDriveError, 0x02, 0x3A},
      {"ReadyAtOnce", R"(, "medium": true, "command_ms": 1)", 0, true, 1, 1, kStatusSuccess, 0, 0},
      {"NoAnswer", R"(, "unit_attention": true, "faults": {"transport_failure_on": ["00"]})", 0,
       true, 1, 0, kStatusTransportFailure, 0, 0},
      // Every poll outlasts the time-out; the first still carries the unit
      // attention, so the poll is repeated.
      {"TimedOutUnitAttention",
       R"(, "unit_attention": true, "faults": {"slow_command_seconds": 2, "slow_commands": ["00"]})",
       1, true, 2, 4000, kStatusTransportFailure, 0x02, 0x3A},
      // A unit attention that never clears: sixteen tries, then not ready.
      {"StuckUnitAttention", R"(, "command_ms": 1, "faults": {"unit_attention_stuck": true})", 0,
       false, 16, 16, kStatusDriveError, 0x06, 0x29},
      // ... or ten seconds, when each try takes long.
      {"SlowStuckUnitAttention",
       R"(, "faults": {"unit_attention_stuck": true, "slow_command_seconds": 2})", 0, false, 5,
       10'000, kStatusDriveError, 0x06, 0x29},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AtapiDevice& d = Open(c.drive);
    if (c.timeoutSeconds) d.SetTimeout(c.timeoutSeconds);
    std::int64_t start = Now();
    EXPECT_EQ(d.ClearUnitAttention(), c.cleared);
    EXPECT_EQ(Polls().size(), c.polls);
    EXPECT_EQ(Now() - start, c.ms * kMs);
    EXPECT_EQ(d.lastStatus, c.status);
    EXPECT_TRUE(d.SenseIs(c.sk, c.asc));
    device_.reset();
  }
}

TEST_F(ReadinessTest, ClearUnitAttentionWithNoDriveOpenSendsNothing) {
  AtapiDevice& d = Open("");
  // It must not keep going on the stale sense key.
  d.senseKey = 0x06;
  d.lastStatus = kStatusDriveError;
  d.CloseDrive();
  d.ClearUnitAttention();
  EXPECT_EQ(Polls().size(), 0u);
}

TEST_F(ReadinessTest, TrayOperations) {
  AtapiDevice& d = Open("");
  sim::VirtualDrive& drive = Bus().Drive(0);
  EXPECT_FALSE(d.IsTrayOpen());
  EXPECT_TRUE(d.EjectTray());
  EXPECT_TRUE(drive.TrayOpen());
  EXPECT_TRUE(d.IsTrayOpen());
  EXPECT_TRUE(d.LoadTray());
  EXPECT_FALSE(drive.TrayOpen());
  EXPECT_TRUE(d.StopUnit());

  drive.SetLocked(true);
  EXPECT_FALSE(d.EjectTray());
  EXPECT_TRUE(d.SenseIs(0x05, 0x53));
  EXPECT_FALSE(drive.TrayOpen());
}

TEST_F(ReadinessTest, IsTrayOpenIsFalseWhenTheCommandFails) {
  AtapiDevice& d = Open(R"(, "tray": "open", "faults": {"transport_failure_on": ["4A"]})");
  EXPECT_FALSE(d.IsTrayOpen());
}

TEST_F(ReadinessTest, InquireIdentityWithZeroVendorAndProductCopiesTheTexts) {
  AtapiDevice& d = Open(R"(, "vendor": "", "product": "", "revision": "Z9", "vendor_info": "X")");
  EXPECT_FALSE(d.InquireIdentity());
  EXPECT_EQ(d.lastStatus, kStatusSuccess);
  EXPECT_STREQ(d.vendor, "");
  EXPECT_STREQ(d.revision, "Z9  ");
  EXPECT_STREQ(d.vendorInfo, "X");
}

TEST_F(ReadinessTest, InquireIdentityFailureClearsTheTexts) {
  AtapiDevice& d = Open(R"(, "faults": {"inquiry_failures": 1})");
  std::strcpy(d.vendor, "ORVA");
  EXPECT_FALSE(d.InquireIdentity());
  EXPECT_STREQ(d.vendor, "");
  EXPECT_STREQ(d.product, "");
}

TEST_F(ReadinessTest, ReadFlashIdOfZeroBytesIsNoIdentification) {
  AtapiDevice& d = Open(R"(, "faults": {"zero_flash_id": true})");
  EXPECT_FALSE(d.ReadFlashId());
  EXPECT_EQ(d.lastStatus, kStatusSuccess);
}

TEST_F(ReadinessTest, ReidentifyRefreshesTheRecordButNotTheFlashId) {
  AtapiDevice& d = Open(R"(, "faults": {"inquiry_failures": 999})");
  DriveRecord& r = d.drives[0];
  std::memset(r.displayName, 'x', sizeof r.displayName);
  std::strcpy(r.revision, "OLD");
  r.flashId[0] = 0x11;
  EXPECT_TRUE(d.Reidentify());
  EXPECT_EQ(Polls().size(), 1000u);
  EXPECT_EQ(std::string(r.displayName, 32), "ORVA    CD-RW  QMZ418T  " + std::string(8, '\0'));
  EXPECT_STREQ(r.revision, "B100");
  EXPECT_EQ(r.flashId[0], 0x11);
}

TEST_F(ReadinessTest, ReidentifyGivesUpAfterAThousandAttempts) {
  AtapiDevice& d = Open(R"(, "faults": {"inquiry_failures": 1000})");
  std::strcpy(d.drives[0].revision, "OLD");
  EXPECT_FALSE(d.Reidentify());
  EXPECT_EQ(Polls().size(), 1000u);
  EXPECT_STREQ(d.drives[0].revision, "OLD");
}

TEST_F(ReadinessTest, ReidentifyGivesUpAfterAMinute) {
  // Each failing inquiry takes two seconds: thirty of them fill the minute.
  AtapiDevice& d = Open(R"(, "faults": {"inquiry_failures": 1000, "slow_command_seconds": 2})");
  std::int64_t start = Now();
  EXPECT_FALSE(d.Reidentify());
  EXPECT_EQ(Polls().size(), 30u);
  EXPECT_EQ(Now() - start, 60'000 * kMs);
}

}  // namespace
}  // namespace tarvo
