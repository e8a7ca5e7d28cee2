// The update procedure: one job per drive, each job's pre-flight step, one
// flash worker per job, then the programming state.
#include <cstring>
#include <string>

#include "device/AtapiDevice.h"
#include "toolkit/Application.h"
#include "toolkit/Color.h"
#include "toolkit/MessageDialog.h"
#include "ui/CompositeTexts.h"
#include "workflow/FlashParams.h"
#include "workflow/Parser.h"
#include "workflow/TTarvoMain.h"
#include "workflow/UpdateLog.h"

namespace tarvo {

using namespace toolkit;

namespace {

constexpr int kProgressSteps = 360;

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
      AtapiDevice* d = devices[j];
      const DriveRecord* r = devices[0]->DriveAt(jobDrive[j]);
      // A job whose device could not open its drive fails here: no check
      // could ever pass on it and no command could reach its drive.
      if (!jobOpened[j] || !r) {
        d->downloadResult = Parser::kDownloadFailed;
        if (r) {
          const UpdateLogJob job = DescribeUpdateJob(*r, block, jobImage[j] + 1);
          LogDownloadOutcome(job, "not started: the drive could not be opened", false);
        }
        continue;
      }
      const int k = jobImage[j];
      FlashParams p;
      p.device = d;
      p.image = block.ImageArea() + block.BinStart(k + 1);
      p.imageSize = block.BinSize(k + 1);
      p.bootCode = settings.BOOTCODE != 0 ? 1 : 0;
      p.log = DescribeUpdateJob(*r, block, k + 1);
      if (!PreFlight(j)) {
        // The user declined, or the program is ending: no further job starts.
        for (int rest = j; rest <= jobCount; ++rest)
          devices[rest]->downloadResult = Parser::kDownloadFailed;
        break;
      }
      new Parser(p, [this](Object* sender) { ParserTerminate(sender); });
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
  if (settings.AUTOMODE == 0) {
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
    if (r && r->present == 1 && r->matched == 1) AddJob(i);
  }
  return true;
}

void TTarvoMain::AddJob(int drive) {
  ++jobCount;
  delete devices[jobCount];  // a stale pointer is never left behind, but be sure
  devices[jobCount] = new AtapiDevice(false);
  devices[0]->CopyTo(*devices[jobCount]);
  jobDrive[jobCount] = drive;
  // What the drive must no longer report once it runs the new image.
  const DriveRecord& r = *devices[0]->DriveAt(drive);
  std::memcpy(jobRevisionBefore[jobCount], r.revision, sizeof r.revision);
  jobRevisionBefore[jobCount][sizeof r.revision - 1] = 0;
  jobImage[jobCount] = r.imageIndex;
  jobOpened[jobCount] = devices[jobCount]->OpenDrive(drive);
}

// The pre-flight step of a job by visual style. False when the update ends
// here.
bool TTarvoMain::PreFlight(int job) {
  AtapiDevice& d = *devices[job];
  switch (settings.VISUAL_STYLE) {
    case 0:
      return settings.CHKDISC != 1 || RunDiscTrayCheck(d);
    case 1: {
      if (settings.AUTOMODE == 0) {
        if (!ConfirmUpdate(jobDrive[job], jobImage[job])) {
          App()->Terminate();
          return false;
        }
      }
      d.WaitReady(120);
      d.EjectTray();
      return true;
    }
    default:
      return true;
  }
}

void TTarvoMain::EnterProgrammingState() {
  pbar->SetRange(0, kProgressSteps);
  pbar->SetStep(1);
  tmr->SetEnabled(true);
  cmdUpdate->SetEnabled(false);
  cmdClose->SetEnabled(false);
  lblMsg->SetFontColor(kMaroon);
}

void TTarvoMain::DeleteJobDevices() {
  for (int j = 1; j < kDeviceSlots; ++j) {
    delete devices[j];
    devices[j] = nullptr;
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
