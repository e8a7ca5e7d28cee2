// The situations the update procedure must handle in the user's favour: a
// second click while it runs, a selection while workers run, a job whose
// drive cannot be opened, a worker that ends while later jobs are still
// being prepared, and a download that ends by an error.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/DeviceIo.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "tests/scenarios/ScenarioSupport.h"
#include "tests/support/ForwardingBackend.h"

namespace tarvo::test {
namespace {

using nlohmann::json;

const std::string kSuccess = "Information \"Firmware has been updated successfully !\" -> OK";
const std::string kFailure =
    "Error \"Unable to flash firmware. Please contact with your vendor !\" -> OK";
const std::string kRemoveDisc = "Warning \"Please remove the disc.\" -> OK";
const std::string kCommit = "3B 05 01 00 00 00 00 00 00 80";

std::size_t FirstUserClick(const Transcript& t, const std::string& name) {
  return t.Find([&](const json& e) { return e.at("ev") == "user" && e.value("name", "") == name; });
}

std::size_t FirstText(const Transcript& t, const std::string& text, std::size_t from = 0) {
  return t.Find(
      [&](const json& e) { return e.at("ev") == "control" && e.value("text", "") == text; }, from);
}

// Passes everything through to the machine, after a hook has had its say.
using Between = test::ForwardingBackend;

// Drives that another program holds open exclusively once they are open: a
// second open of the same drive is refused with a sharing violation.
class ExclusiveDrives final : public Between {
 public:
  using Between::Between;
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override {
    std::lock_guard<std::mutex> lk(m_);
    if (openCount_[root] > 0) {
      *error = platform::kErrorSharingViolation;
      return platform::kInvalidDeviceHandle;
    }
    platform::DeviceHandle h = machine_.OpenDriveDevice(root, error);
    if (h != platform::kInvalidDeviceHandle) {
      ++openCount_[root];
      rootOf_[h] = root;
    }
    return h;
  }
  void CloseDevice(platform::DeviceHandle handle) override {
    {
      std::lock_guard<std::mutex> lk(m_);
      auto it = rootOf_.find(handle);
      if (it != rootOf_.end()) {
        --openCount_[it->second];
        rootOf_.erase(it);
      }
    }
    machine_.CloseDevice(handle);
  }

 private:
  std::mutex m_;
  std::map<std::string, int> openCount_;
  std::map<platform::DeviceHandle, std::string> rootOf_;
};

// The first data block of a verified download raises an error in the
// transport instead of reaching the drive.
class ErrorOnWriteBuffer final : public Between {
 public:
  using Between::Between;
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override {
    const std::uint8_t* cdb = request->spt.Cdb;
    if (cdb[0] == 0x3B && cdb[9] == 0x00 && request->spt.DataTransferLength == 2048)
      throw std::runtime_error("transport fault");
    return machine_.ScsiPassThrough(handle, request);
  }
};

template <class Backend>
Interpose With() {
  return [](platform::DeviceBackend& machine) { return std::make_unique<Backend>(machine); };
}

TEST(UpdateProcedure, IsNotEnteredAgainWhileTheDiscCheckWaits) {
  InstallPackage(PackageJson({.CHKDISC = '1'}, '[' + ImageFor() + ']'));
  // The second click comes while the check processes messages ("Tray Out ...").
  const Transcript t =
      RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100", "medium": true}]})",
                  R"({"actions": [{"click": "cmdUpdate"}, {"click": "cmdUpdate", "busy": true},
                      {"answer": "OK", "drive": {"name": "E:", "medium": false}},
                      {"answer": "OK"}]})");
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(),
            (std::vector<std::string>{"click cmdUpdate", "click cmdUpdate", kRemoveDisc, kSuccess,
                                      "click cmdClose", "terminate"}));
  EXPECT_EQ(t.Commands("E:", kCommit), 1) << "one download only";
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{"B1ZZ"});
}

TEST(UpdateProcedure, StopsTheDiscCheckWhenTheProgramIsClosedMeanwhile) {
  InstallPackage(PackageJson({.CHKDISC = '1'}, '[' + ImageFor() + ']'));
  // Close is clicked while the check shows "Tray Out ..."; the disc is never
  // taken out. No dialog follows and the tray is not ejected.
  const Transcript t =
      RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100", "medium": true}]})",
                  R"({"actions": [{"click": "cmdUpdate"}, {"click": "cmdClose", "busy": true}]})");
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(),
            (std::vector<std::string>{"click cmdUpdate", "click cmdClose", "terminate"}));
  EXPECT_EQ(t.Commands("E:", "1B"), 0);
  EXPECT_EQ(t.Commands("E:", "3B"), 0);
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{"B100"});
}

TEST(UpdateProcedure, KeepsUpdateDisabledWhileWorkersRunWhateverIsSelected) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'));
  const Transcript t = RunScenario(
      R"({"drives": [{"root": "E:\\", "revision": "B100"}, {"root": "F:\\", "revision": "B100"}]})",
      R"({"actions": [{"click": "cmdUpdate"}, {"select": 1, "busy": true}, {"answer": "OK"}]})");
  EXPECT_EQ(t.failure, "");
  const std::size_t click = FirstUserClick(t, "cmdUpdate");
  const std::size_t select =
      t.Find([](const json& e) { return e.at("ev") == "user" && e.at("action") == "select"; });
  const std::size_t inquiry = FirstText(t, "Inquiry ...");
  ASSERT_LT(click, select);
  ASSERT_LT(select, inquiry) << "the selection was made while the worker ran";
  // The choice is put back: the drive being updated stays selected, and
  // Update stays off until the completion.
  EXPECT_EQ(
      t.Find([](const json& e) { return e.at("ev") == "list" && e.at("selected") == 1; }, select),
      t.events.size());
  for (std::size_t i = click; i < inquiry; ++i) {
    const json& e = t.events[i];
    if (e.at("ev") == "control" && e.at("name") == "cmdUpdate") {
      EXPECT_FALSE(e.at("enabled").get<bool>()) << e.dump();
    }
  }
  EXPECT_EQ(t.Revisions(), (std::vector<std::string>{"B1ZZ", "B100"}));
}

TEST(UpdateProcedure, FailsAJobWhoseDriveCannotBeOpenedWithoutTouchingTheDrive) {
  // The master device holds the selected drive open, so the job's own open is
  // refused; the disc check would otherwise never pass.
  InstallPackage(PackageJson({.CHKDISC = '1'}, '[' + ImageFor() + ']'));
  const Transcript t = RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
                                   R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})",
                                   With<ExclusiveDrives>());
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{"click cmdUpdate", kFailure, "terminate"}));
  // After the click only the master's re-identification reaches the drive.
  const std::size_t click = FirstUserClick(t, "cmdUpdate");
  EXPECT_EQ(t.Commands("E:", "", click),
            t.Commands("E:", "00", click) + t.Commands("E:", "12", click));
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{"B100"});
}

TEST(UpdateProcedure, AutomaticModeUpdatesTheDrivesThatOpenAndReportsTheOneThatDoesNot) {
  // The first matched drive is held by the master device; the second opens.
  InstallPackage(PackageJson({.CHKDISC = '1', .AUTOMODE = '1'}, '[' + ImageFor() + ']'));
  const Transcript t = RunScenario(
      R"({"drives": [{"root": "E:\\", "revision": "B100"}, {"root": "F:\\", "revision": "B100"}]})",
      R"({"actions": [{"answer": "OK"}]})", With<ExclusiveDrives>());
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{kFailure, "terminate"}));
  EXPECT_EQ(t.Commands("E:", "3B"), 0);
  EXPECT_EQ(t.Commands("E:", "1B"), 0);
  EXPECT_EQ(t.Revisions(), (std::vector<std::string>{"B100", "B1ZZ"}));
}

TEST(UpdateProcedure, AutomaticModeCompletesOnlyAfterEveryJobHasStarted) {
  // The second drive holds a disc and moves its tray slowly: the first
  // worker ends while the second job is still in its disc check.
  InstallPackage(
      PackageJson({.CHKDISC = '1', .AUTOMODE = '1', .CLOSEAP = '1'}, '[' + ImageFor() + ']'));
  const Transcript t = RunScenario(
      R"({"drives": [{"root": "E:\\", "revision": "B100"},
                     {"root": "F:\\", "revision": "B100", "medium": true,
                      "faults": {"slow_command_seconds": 20, "slow_commands": ["1B"]}}]})",
      R"({"actions": [{"answer": "OK", "drive": {"name": "F:", "medium": false}},
                      {"answer": "OK"}]})");
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{kRemoveDisc, kSuccess, "terminate"}));
  EXPECT_EQ(t.Revisions(), (std::vector<std::string>{"B1ZZ", "B1ZZ"}));
  const std::size_t firstDone = t.Find([](const json& e) {
    return e.at("ev") == "cdb" && e.at("drive") == "E:" &&
           e.at("cdb").get<std::string>().rfind(kCommit, 0) == 0;
  });
  const std::size_t secondLoad = t.Find([](const json& e) {
    return e.at("ev") == "cdb" && e.at("drive") == "F:" &&
           e.at("cdb").get<std::string>().rfind("1B 00 00 00 03", 0) == 0;
  });
  ASSERT_LT(firstDone, secondLoad) << "the first worker ended during the second job's check";
  // One completion, after the second drive's download.
  const std::size_t inquiry = FirstText(t, "Inquiry ...");
  EXPECT_EQ(FirstText(t, "Inquiry ...", inquiry + 1), t.events.size());
  EXPECT_EQ(t.Commands("F:", kCommit, inquiry), 0);
  EXPECT_EQ(t.Commands("F:", kCommit), 1);
}

TEST(FlashWorker, ADownloadEndedByAnErrorIsAFailure) {
  InstallPackage(PackageJson({}, '[' + ImageFor() + ']'));
  platform::RecordingSystemLog log;
  const Transcript t = RunScenario(R"({"drives": [{"root": "E:\\", "revision": "B100"}]})",
                                   R"({"actions": [{"click": "cmdUpdate"}, {"answer": "OK"}]})",
                                   With<ErrorOnWriteBuffer>());
  EXPECT_EQ(t.failure, "");
  EXPECT_EQ(t.KeyEvents(), (std::vector<std::string>{"click cmdUpdate", kFailure, "terminate"}));
  EXPECT_EQ(t.Revisions(), std::vector<std::string>{"B100"});
  // The error itself is not lost: the system log says what it was, before
  // the download's outcome.
  const std::vector<platform::RecordingSystemLog::Line> lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].severity, platform::LogSeverity::kError);
  EXPECT_EQ(lines[1].text,
            "error caught in the flash worker: transport fault; the download failed");
  EXPECT_EQ(lines[2].text.rfind("firmware download ended: ", 0), 0u) << lines[2].text;
}

}  // namespace
}  // namespace tarvo::test
