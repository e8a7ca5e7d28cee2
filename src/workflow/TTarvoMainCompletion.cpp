// The completion of an update: results, re-identification, the report and
// the restart choice.
#include <memory>
#include <string>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "toolkit/Application.h"
#include "toolkit/CaughtError.h"
#include "toolkit/Color.h"
#include "toolkit/MessageDialog.h"
#include "ui/CompositeTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "workflow/TTarvoMain.h"
#include "workflow/UpdateConfirmation.h"
#include "workflow/UpdateLog.h"

namespace tarvo {

using namespace toolkit;

namespace {
constexpr int kReidentifyReadySeconds = 30;
}  // namespace

void TTarvoMain::ParserTerminate(Object*) {
  --runningWorkers;
  if (runningWorkers != 0) return;
  // The procedure is still starting later jobs, whose devices are in use; it
  // completes the update itself once they have all been started.
  if (startingJobs) return;
  CompleteUpdate();
}

void TTarvoMain::CompleteUpdate() {
  tmr->SetEnabled(false);
  updateOk = true;
  for (int j = 1; j <= jobCount; ++j) {
    jobs[j].downloaded = devices[j] != nullptr && devices[j]->downloadResult == kDownloadSucceeded;
    if (devices[j] != nullptr && !jobs[j].downloaded) updateOk = false;
  }
  if (commandLine) NoteCommandLineDownloads();
  for (int j = 1; j <= jobCount; ++j) {
    devices[j].reset();
    jobs[j].device = nullptr;
  }
  pbar->SetPosition(pbar->Max());
  lblPercent->SetCaption(PercentText(100));
  ShowStatusAndPaint(Msg(TextId::kInquiry));
  bool answered[kMaxDrives] = {};
  reidentifyStartNs = platform::NowNs();
  Reidentify(answered);
  // The command line reports every job, also beside a failed one.
  if (updateOk || commandLine) CheckJobsAgainstTheirDrives(answered);
  NoteConfirmedJobs();
  // Every write has ended and the drives have been asked what they run now:
  // sleep and shutdown may come again, before any dialog waits for the user
  // (the restart dialog among them).
  writeHold.Release();

  updateBusy = false;
  // Update follows the selected drive, as a choice in the list would set it.
  cmdUpdate->SetEnabled(SelectedDriveMatched());
  cmdClose->SetEnabled(true);
  const bool endRequested = EndOnHeldRequest();
  if (commandLine) {
    // No dialogs: the command line prints the report, also when a request to
    // end came during the writes.
    FinishCommandLineUpdate(answered);
    return;
  }
  if (endRequested) return;

  if (!updateOk) {
    runStatus = ExitStatus::kUpdateFailed;
    MessageDlg(Msg(TextId::kUpdateFailed), MsgDlgType::kError, {MsgDlgButton::kOk});
    App()->Terminate();
    return;
  }
  lblMsg->SetFontColor(kNavy);
  lblMsg->SetCaption(std::string(Msg(TextId::kDone)));
  auto resetProgress = [this] {
    lblMsg->SetCaption("");
    cboDrivesChange(nullptr);
    lblPercent->SetCaption(PercentText(0));
    pbar->SetPosition(0);
  };
  if (settings.VISUAL_STYLE == kStyleNotice) {
    MessageDlg(Msg(TextId::kUpdateSucceeded), MsgDlgType::kInformation, {MsgDlgButton::kOk});
    resetProgress();
    if (settings.REBOOT != 0) {
      ShowRestartDialog<TReboot>();
      App()->Terminate();
      return;
    }
  } else if (settings.VISUAL_STYLE == kStyleChecklist) {
    resetProgress();
    ShowRestartDialog<TRebootZEMO>();
    App()->Terminate();
    return;
  }
  if (settings.CLOSEAP != 0) App()->Terminate();
}

// Refreshes the drive records on the master device so that the list shows
// what the drives report now: in manual mode the drive of each job (the one
// written, whatever the list shows), in automatic mode every drive. Records
// for each drive index whether the drive answered.
void TTarvoMain::Reidentify(bool answered[]) {
  AtapiDevice& master = *devices[0];
  auto ask = [&](int drive) {
    master.OpenDrive(drive);
    master.WaitReady(kReidentifyReadySeconds);
    const bool ok = master.Reidentify();
    if (drive >= 0 && drive < kMaxDrives) answered[drive] = ok;
  };
  if (settings.AUTOMODE == 0 && !commandLine) {
    const int s = cboDrives->ItemIndex();
    for (int j = 1; j <= jobCount; ++j) ask(jobs[j].drive);
    FillDriveList();
    cboDrives->SetItemIndex(s);
    return;
  }
  for (int i = 0; i < master.DriveCount(); ++i) ask(i);
  FillDriveList();
}

// A download the drive accepted is not yet an update: the drive must come
// back running the new image, reporting exactly the revision the image
// carries. Its old revision, its boot code ("BOOT"), a blank or any other
// answer, or no answer at all, is a failed update.
void TTarvoMain::CheckJobsAgainstTheirDrives(const bool answered[]) {
  const AtapiDevice& master = *devices[0];
  for (int j = 1; j <= jobCount; ++j) {
    UpdateJob& job = jobs[j];
    // Only a download that ended well can be confirmed.
    if (!job.downloaded) continue;
    const int drive = job.drive;
    const DriveRecord* r = master.DriveAt(drive);
    if (r == nullptr || drive < 0 || drive >= kMaxDrives || !answered[drive]) {
      updateOk = false;
      if (r) LogUpdateNotConfirmed(*r, block, job.image + 1, job.revisionBefore, false);
      continue;
    }
    if (!ReportsRevision(*r, block.NewFw(job.image + 1))) {
      updateOk = false;
      LogUpdateNotConfirmed(*r, block, job.image + 1, job.revisionBefore, true);
      continue;
    }
    job.confirmed = true;
  }
}

template <class Dialog>
void TTarvoMain::ShowRestartDialog() {
  try {
    auto dialog = std::make_unique<Dialog>(this);
    dialog->Localize(settings.LANGUAGE);
    // Keys typed or held before the dialog appears (an Enter still down from
    // the success box) must not answer it: its default button restarts.
    App()->DiscardPendingInput();
    dialog->ShowModal();
  } catch (const FatalUiError&) {
    throw;  // the front-end cannot go on; not an error of the dialog
  } catch (...) {
    LogCaughtError("the restart dialog", "the program ends all the same");
  }
}

}  // namespace tarvo
