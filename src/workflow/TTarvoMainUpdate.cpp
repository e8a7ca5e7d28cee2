// The update procedure: one job per drive, each job's pre-flight step, one
// flash worker per job, then the programming state.
#include <cstring>
#include <memory>
#include <string>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "toolkit/Application.h"
#include "toolkit/Color.h"
#include "toolkit/MessageDialog.h"
#include "ui/CompositeTexts.h"
#include "workflow/CommandLineUpdate.h"
#include "workflow/FlashParams.h"
#include "workflow/Parser.h"
#include "workflow/TTarvoMain.h"
#include "workflow/UpdateLog.h"
#include "workflow/WriteOutcomeHold.h"

namespace tarvo {

using namespace toolkit;

namespace {

constexpr int kProgressSteps = 360;
constexpr int kEjectReadySeconds = 120;
// What the system shows to whoever tries to sleep or shut down meanwhile.
constexpr const char* kWriteHoldReason = "Firmware is being written to a CD/DVD drive.";

// Clears a flag when the scope ends, whichever way it ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TTarvoMain::cmdUpdateClick(Object*) {
  // The disc and tray check processes messages with Update still enabled;
  // a click then must not start the procedure again.
  if (updateBusy) return;
  updateBusy = true;
  updateSelection = cboDrives->ItemIndex();
  int started = 0;
  {
    FlagScope starting(startingJobs);
    jobCount = 0;
    if (!MakeJobs()) {
      DeleteJobDevices();
      updateBusy = false;
      return;
    }
    runningWorkers = 0;
    for (int j = 1; j <= jobCount; ++j) {
      UpdateJob& job = jobs[j];
      job.startNs = platform::NowNs();
      const DriveRecord* r = devices[0]->DriveAt(job.drive);
      // A job whose device could not open its drive fails here: no check
      // could ever pass on it and no command could reach its drive.
      if (!job.opened || !r) {
        job.device->downloadResult = kDownloadFailed;
        if (r) {
          const UpdateLogJob log = DescribeUpdateJob(*r, block, job.image + 1);
          LogDownloadOutcome(log, "not started: the drive could not be opened", false);
        }
        if (commandLine)
          CommandLineJobNotStarted(job, "opening the drive", "the drive could not be opened");
        continue;
      }
      const int k = job.image;
      FlashParams p;
      p.device = job.device;
      p.image = block.ImageArea() + block.BinStart(k + 1);
      p.imageSize = block.BinSize(k + 1);
      p.bootCode = settings.BOOTCODE != 0;
      p.log = DescribeUpdateJob(*r, block, k + 1);
      const PreFlightResult preFlight = commandLine ? CommandLinePreFlight(job) : PreFlight(job);
      if (preFlight == PreFlightResult::kSkipJob) {
        // This drive is not written; the others go on.
        job.device->downloadResult = kDownloadFailed;
        LogDownloadOutcome(p.log,
                           commandLine ? "not started: a disc is in the drive or its tray is open"
                                       : "not started: the disc and tray check did not pass",
                           false);
        continue;
      }
      if (preFlight == PreFlightResult::kStopUpdate) {
        // The user declined, or the program is ending: no further job starts.
        for (int rest = j; rest <= jobCount; ++rest) {
          jobs[rest].device->downloadResult = kDownloadFailed;
          if (commandLine)
            CommandLineJobNotStarted(jobs[rest], "starting",
                                     "the program was asked to end before its write began");
        }
        break;
      }
      // Before the first write: a machine that sleeps or switches off now
      // leaves a drive with half its firmware.
      if (started == 0) writeHold.Take(kWriteHoldReason);
      // From here until the drives have answered afterwards, a request to
      // end the program waits.
      WriteOutcomeHold::Begin();
      new Parser(p, [this](Object* sender) { ParserTerminate(sender); });
      job.started = true;
      ++runningWorkers;
      ++started;
    }
  }
  if (started > 0) {
    EnterProgrammingState();
    // Every worker may have ended while later jobs were still in their
    // pre-flight step; their completion was held back until now.
    if (runningWorkers == 0) CompleteUpdate();
    return;
  }
  if (jobCount > 0 && !App()->Terminated()) {
    // No worker could start: every job failed on its drive.
    CompleteUpdate();
    return;
  }
  DeleteJobDevices();
  updateBusy = false;
}

// False when the update must not go on (the user declined to update a drive
// that is already current, and the program ends).
bool TTarvoMain::MakeJobs() {
  AtapiDevice& master = *devices[0];
  if (settings.AUTOMODE == 0 && !commandLine) {
    const int s = updateSelection;
    const DriveRecord* r = master.DriveAt(s);
    // Whatever state the button is in, only a drive the package may update
    // becomes a job.
    if (!r || r->present != 1 || r->matched != 1) return false;
    if (r->alreadyCurrent == 1 && settings.N2OMESSAGE != 0) {
      const ModalResult answer =
          MessageDlg(AlreadyCurrentText(settings.LANGUAGE), MsgDlgType::kWarning,
                     {MsgDlgButton::kYes, MsgDlgButton::kNo});
      if (answer != ModalResult::kYes) {
        App()->Terminate();
        return false;
      }
    }
    AddJob(s);
    return true;
  }
  for (int i = 0; i < master.DriveCount() && jobCount < kDeviceSlots - 1; ++i) {
    const DriveRecord* r = master.DriveAt(i);
    if (!r || r->present != 1 || r->matched != 1) continue;
    if (!commandLine) {
      AddJob(i);
      continue;
    }
    // The command line writes the drives it chose, each with its report.
    if (!commandLine->targets.write[static_cast<std::size_t>(i)]) continue;
    AddJob(i);
    const std::vector<DriveReport>& reported = commandLine->report.drives;
    for (std::size_t k = 0; k < reported.size(); ++k)
      if (reported[k].index == i) jobs[jobCount].report = static_cast<int>(k);
  }
  return true;
}

void TTarvoMain::AddJob(int drive) {
  ++jobCount;
  devices[jobCount].reset();  // a stale device is never left behind, but be sure
  devices[jobCount] = std::make_unique<AtapiDevice>(false);
  AtapiDevice& device = *devices[jobCount];
  devices[0]->CopyTo(device);
  UpdateJob& job = jobs[jobCount];
  job = UpdateJob{};
  job.device = &device;
  job.drive = drive;
  // What the drive must no longer report once it runs the new image.
  const DriveRecord& r = *devices[0]->DriveAt(drive);
  std::memcpy(job.revisionBefore, r.revision, sizeof r.revision);
  job.revisionBefore[sizeof r.revision - 1] = 0;
  job.image = r.imageIndex;
  job.opened = device.OpenDrive(drive);
}

// The pre-flight step of a job by visual style.
TTarvoMain::PreFlightResult TTarvoMain::PreFlight(const UpdateJob& job) {
  // A request to end the program kept while earlier jobs write (automatic
  // mode): no further write starts.
  if (App()->EndRequestPending() != 0) return PreFlightResult::kStopUpdate;
  AtapiDevice& d = *job.device;
  switch (settings.VISUAL_STYLE) {
    case kStyleNotice:
      if (settings.CHKDISC != kCheckDiscOn) return PreFlightResult::kStart;
      return RunDiscTrayCheck(d);
    case kStyleChecklist: {
      if (settings.AUTOMODE == 0) {
        if (!ConfirmUpdate(job.drive, job.image)) {
          App()->Terminate();
          return PreFlightResult::kStopUpdate;
        }
      }
      d.WaitReady(kEjectReadySeconds);
      d.EjectTray();
      return PreFlightResult::kStart;
    }
    default:
      return PreFlightResult::kStart;
  }
}

void TTarvoMain::EnterProgrammingState() {
  if (commandLine) BeginCommandLineProgress();
  pbar->SetRange(0, kProgressSteps);
  pbar->SetStep(1);
  tmr->SetEnabled(true);
  cmdUpdate->SetEnabled(false);
  cmdClose->SetEnabled(false);
  lblMsg->SetFontColor(kMaroon);
}

void TTarvoMain::DeleteJobDevices() {
  for (int j = 1; j < kDeviceSlots; ++j) {
    devices[j].reset();
    jobs[j].device = nullptr;
  }
}

void TTarvoMain::ShowStatus(std::string_view text) {
  lblMsg->SetCaption(std::string(text));
}

void TTarvoMain::ShowStatusAndPaint(std::string_view text) {
  ShowStatus(text);
  App()->ProcessMessages();
}

}  // namespace tarvo
