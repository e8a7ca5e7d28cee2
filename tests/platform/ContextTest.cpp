/*
 * Tests for Context, which bundles what a run may reach: device and power backends, a trace sink,
 * a clock, a system log, a sleep inhibitor, machine facts and a message box handler. ScopedContext
 * puts a context in force until the end of its scope, restoring the one it replaced. Free
 * functions such as Devices(), Power(), Trace() and ReadPowerStatus() answer through the context
 * in force. The tests cover the harmless defaults of a fresh context, nesting and copying, and
 * simulated parts that attach to the context they are made in. They also check that a sleep hold
 * goes back to its own inhibitor, and that trace sinks can change while worker threads record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/DeviceIo.h"
#include "platform/Event.h"
#include "platform/MessageBox.h"
#include "platform/PowerStatus.h"
#include "platform/SleepInhibit.h"
#include "platform/System.h"
#include "platform/SystemLog.h"
#include "platform/Trace.h"
#include "platform/simulated/RecordingSleepInhibitor.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "platform/simulated/SimulatedPowerStatus.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::platform {
namespace {

// A device backend with one CD-ROM drive, whose every operation succeeds.
class OneDrive final : public DeviceBackend {
 public:
  std::uint32_t GetLogicalDriveStrings(std::uint32_t length, char* buffer) override {
    // The list "sr0" ends in two NULs, so it needs 5 bytes. A null or shorter buffer gets that
    // required length back; a copied list returns 4, its length without the final NUL.
    if (!buffer || length < 5) return 5;
    std::copy_n("sr0\0", 5, buffer);
    return 4;
  }
  std::uint32_t GetDriveType(const char*) override { return kDriveCdrom; }
  DeviceHandle OpenDriveDevice(const char*, std::uint32_t*) override { return 1; }
  void CloseDevice(DeviceHandle) override {}
  bool ScsiPassThrough(DeviceHandle, SptdRequest*) override { return true; }
  bool GetScsiAddress(DeviceHandle, ScsiAddress*) override { return true; }
};

// A power backend that accepts every request, so a test can tell which context's power backend
// answered.
class AcceptingPower final : public PowerBackend {
 public:
  bool OpenProcessToken() override { return true; }
  std::uint32_t EnableShutdownPrivilege() override { return kErrorSuccess; }
  bool ExitSystem(std::uint32_t) override { return true; }
};

// What a run without a context of its own gets: nothing that reaches the
// machine, so that no forgotten set-up writes to a drive or restarts.
TEST(Context, AFreshContextReachesNothing) {
  Context context;
  const ScopedContext inForce(context);
  // Without a device backend, no drive is listed, and opening one fails with kInvalidDeviceHandle
  // and kErrorFileNotFound.
  EXPECT_EQ(Devices().GetLogicalDriveStrings(0, nullptr), 0u);
  std::uint32_t error = 0;
  EXPECT_EQ(Devices().OpenDriveDevice("sr0", &error), kInvalidDeviceHandle);
  EXPECT_EQ(error, kErrorFileNotFound);
  EXPECT_FALSE(Power().OpenProcessToken());
  EXPECT_FALSE(Power().ExitSystem(kExitReboot | kExitForce));
  EXPECT_FALSE(TraceEnabled());
  EXPECT_FALSE(IsVirtualTime());
  // Whatever battery the test machine has, and nothing held off.
  EXPECT_EQ(ReadPowerStatus(), (PowerStatus{PowerSource::kNoBattery, -1}));
  // With no sleep inhibitor set, a hold cannot be taken.
  SleepHold hold;
  EXPECT_FALSE(hold.Take("why"));
}

TEST(Context, TheInnerContextIsInForceUntilItsScopeEnds) {
  OneDrive drive;
  AcceptingPower power;
  std::vector<std::string> outerLines;
  std::vector<std::string> innerLines;
  Context outer;
  outer.SetTraceSink([&](const std::string& l) { outerLines.push_back(l); });
  const ScopedContext outerInForce(outer);
  {
    Context inner;
    inner.SetDeviceBackend(&drive);
    inner.SetPowerBackend(&power);
    inner.SetTraceSink([&](const std::string& l) { innerLines.push_back(l); });
    const ScopedContext innerInForce(inner);
    EXPECT_EQ(&CurrentContext(), &inner);
    EXPECT_EQ(&Devices(), &drive);
    EXPECT_TRUE(Power().ExitSystem(kExitReboot));
    Trace("inner");
  }
  EXPECT_EQ(&CurrentContext(), &outer);
  // Once the inner scope ends, the outer context answers again, and it has no drive or power
  // backend of its own.
  EXPECT_NE(&Devices(), &drive);
  EXPECT_FALSE(Power().ExitSystem(kExitReboot));
  Trace("outer");
  EXPECT_EQ(innerLines, std::vector<std::string>{"inner"});
  EXPECT_EQ(outerLines, std::vector<std::string>{"outer"});
}

TEST(Context, ADerivedContextStartsWithTheOuterPartsAndChangesOnlyItsOwn) {
  OneDrive drive;
  AcceptingPower power;
  std::vector<std::string> lines;
  Context outer;
  outer.SetDeviceBackend(&drive);
  outer.SetTraceSink([&](const std::string& l) { lines.push_back(l); });
  outer.SetLibrarySearchPath("/opt/libs");
  outer.SetMachine({.platformId = kPlatformWin32Windows});
  outer.SetMessageBoxHandler(
      [](const std::string&, const std::string&, std::uint32_t) { return 7; });
  SimulatedPowerStatus battery({PowerSource::kBattery, 12});
  outer.SetPowerStatusBackend(&battery);
  RecordingSleepInhibitor inhibitor;
  outer.SetSleepInhibitor(&inhibitor);
  const ScopedContext outerInForce(outer);
  {
    // Copying starts the inner context with every part of the outer. Only the power backend is
    // then replaced, and only in the copy.
    Context inner(outer);
    inner.SetPowerBackend(&power);
    const ScopedContext innerInForce(inner);
    EXPECT_EQ(ReadPowerStatus(), (PowerStatus{PowerSource::kBattery, 12}));
    EXPECT_EQ(&CurrentContext().Inhibitor(), &inhibitor);
    EXPECT_EQ(&Devices(), &drive);
    EXPECT_TRUE(Power().OpenProcessToken());
    EXPECT_EQ(CurrentContext().LibrarySearchPath(), "/opt/libs");
    EXPECT_EQ(GetPlatformId(), kPlatformWin32Windows);
    EXPECT_EQ(ShowMessageBox("text", "caption", kMbOk), 7);
    Trace("through the inner");
  }
  // The outer context's power backend was never set, so it still refuses.
  EXPECT_FALSE(Power().OpenProcessToken());
  // The inner context's trace sink is the one copied from the outer, so the line reaches the
  // outer's list.
  EXPECT_EQ(lines, std::vector<std::string>{"through the inner"});
}

// `counter` and `events` are whether the counter queries and event creation should succeed under
// `facts`.
struct MachineCase {
  const char* name;
  MachineFacts facts;
  bool counter;
  bool events;
};

class ContextMachine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(ContextMachine, TheServicesAnswerAsTheMachineFactsSay) {
  const MachineCase& c = GetParam();
  Context context;
  context.SetMachine(c.facts);
  const ScopedContext inForce(context);
  // The platform id is only compared when the facts give a non-negative value.
  if (c.facts.platformId >= 0) {
    EXPECT_EQ(GetPlatformId(), c.facts.platformId);
  }
  std::int64_t value = 0;
  EXPECT_EQ(QueryCounterFrequency(&value), c.counter);
  EXPECT_EQ(QueryCounter(&value), c.counter);
  const EventHandle event = CreateEvent(true, false);
  EXPECT_EQ(event != nullptr, c.events);
  if (event) CloseEvent(event);
}

INSTANTIATE_TEST_SUITE_P(
    Facts, ContextMachine,
    ::testing::Values(MachineCase{"as_reported", {}, true, true},
                      MachineCase{
                          "older_family", {.platformId = kPlatformWin32Windows}, true, true},
                      MachineCase{"no_counter", {.counterAvailable = false}, false, true},
                      MachineCase{"out_of_handles", {.eventsAvailable = false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Context, ASchedulerIsTheClockOfTheContextItWasMadeIn) {
  Context outer;
  const ScopedContext outerInForce(outer);
  {
    // A scheduler becomes the Clock of the context in force while it exists, and clears it when
    // destroyed.
    VirtualScheduler clock;
    EXPECT_EQ(outer.Clock(), &clock);
    SleepMs(5000);
    // SleepMs advances virtual time without waiting: 5000 ms × 1000000 = 5000000000 ns from a
    // start of 0.
    EXPECT_EQ(NowNs(), 5000LL * 1000000);
  }
  EXPECT_EQ(outer.Clock(), nullptr);
  EXPECT_FALSE(IsVirtualTime());
}

// A hold goes back to the inhibitor it was taken from, once, whatever context
// is in force by then; the end of its scope releases it.
TEST(Context, AHoldIsReleasedOnceWhereItWasTaken) {
  RecordingSleepInhibitor first;
  RecordingSleepInhibitor second;
  std::vector<std::string> lines;
  Context outer;
  outer.SetSleepInhibitor(&first);
  outer.SetTraceSink([&](const std::string& l) { lines.push_back(l); });
  const ScopedContext outerInForce(outer);
  {
    SleepHold hold;
    EXPECT_TRUE(hold.Take("writing"));
    // A second Take on a held hold takes nothing, so the first inhibitor counts one take.
    EXPECT_TRUE(hold.Take("again"));  // held already: not taken twice
    EXPECT_TRUE(hold.Taken());
    Context inner(outer);
    inner.SetSleepInhibitor(&second);
    const ScopedContext innerInForce(inner);
    // The release goes to `first`, where the hold was taken, even though the inner context is in
    // force. The second Release does nothing.
    hold.Release();
    hold.Release();
    EXPECT_FALSE(hold.Taken());
    // The new take goes to `second`, the inhibitor in force now, and the end of the scope releases
    // it.
    EXPECT_TRUE(hold.Take("in the inner context"));
  }
  EXPECT_EQ(first.Takes(), 1);
  EXPECT_EQ(first.Releases(), 1);
  EXPECT_EQ(first.Why(), "writing");
  EXPECT_EQ(second.Takes(), 1);
  EXPECT_FALSE(second.Held()) << "the end of the scope releases it";
  // Four trace lines: take and release through `first`, then take and release through `second`.
  // The inner context shares the outer's sink.
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_NE(lines.at(0).find(R"("ev":"inhibit","held":true,"why":"writing")"), std::string::npos)
      << lines.at(0);
  EXPECT_NE(lines.at(1).find(R"("ev":"inhibit","held":false)"), std::string::npos) << lines.at(1);
}

TEST(Context, ARecordingLogIsTheLogOfTheContextItWasMadeIn) {
  Context context;
  const ScopedContext inForce(context);
  {
    // The recording log attaches to the context in force while it exists.
    RecordingSystemLog log;
    WriteSystemLog(LogSeverity::kInfo, "kept");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "kept");
  }
  WriteSystemLog(LogSeverity::kError, "dropped");  // no log any more: nothing breaks
}

// Workers record while the main thread changes the sink: each line reaches
// the sink in force when it is written, and none reaches a sink once removed.
TEST(Context, SinksChangeSafelyWhileWorkersRecord) {
  Context context;
  const ScopedContext inForce(context);
  std::mutex m;
  int first = 0;
  int second = 0;
  // Each sink counts under the mutex, because the workers call it from their own threads.
  context.SetTraceSink([&](const std::string&) {
    std::lock_guard<std::mutex> lk(m);
    ++first;
  });
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int i = 0; i < 2; ++i)
    workers.emplace_back([&] {
      while (!stop.load()) {
        Trace("line");
        WriteSystemLog(LogSeverity::kInfo, "line");
      }
    });
  RecordingSystemLog log;
  // Replaced while the workers keep writing; the busy loop below waits until the new sink has seen
  // more than 100 lines.
  context.SetTraceSink([&](const std::string&) {
    std::lock_guard<std::mutex> lk(m);
    ++second;
  });
  while (true) {
    std::lock_guard<std::mutex> lk(m);
    if (second > 100) break;
  }
  // Removing the sink is followed by a snapshot of the count. The count after joining must equal
  // it, so no call reached the removed sink after SetTraceSink returned.
  context.SetTraceSink({});
  int secondAfterRemoval;
  {
    std::lock_guard<std::mutex> lk(m);
    secondAfterRemoval = second;
  }
  stop.store(true);
  for (auto& w : workers) w.join();
  std::lock_guard<std::mutex> lk(m);
  EXPECT_EQ(second, secondAfterRemoval);
  // The log made while the workers were already running still received their lines.
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace tarvo::platform
