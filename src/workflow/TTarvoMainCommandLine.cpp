// The update procedure as `tarvo --update` runs it: the window's own
// automatic-mode procedure, without a window. Only what differs lives here:
// the choice of drives, the one question before the update, the disc and
// tray check that tells instead of asking, the progress lines, and the
// completion's report instead of its dialogs.
#include <cstring>
#include <optional>
#include <string>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "platform/PowerStatus.h"
#include "records/DriveRecordText.h"
#include "toolkit/Application.h"
#include "toolkit/MessageDialog.h"
#include "ui/CompositeTexts.h"
#include "workflow/CommandLineUpdate.h"
#include "workflow/DownloadFailure.h"
#include "workflow/Parser.h"
#include "workflow/PowerCheck.h"
#include "workflow/TTarvoMain.h"
#include "workflow/UpdateConfirmation.h"

namespace tarvo {

using namespace toolkit;

namespace {

constexpr int kTrayReadySeconds = 120;

// The drive as the lines name it: its device, or its address.
std::string DriveLabel(const DriveReport& d) {
  if (!d.device.empty()) return d.device;
  return "the drive at " + std::to_string(d.adapter) + ":" + std::to_string(d.path) + ":" +
         std::to_string(d.target) + ":" + std::to_string(d.lun);
}

std::string PhaseText(DownloadPhase phase, bool verified) {
  switch (phase) {
    case DownloadPhase::kNotStarted:
      return "starting";
    case DownloadPhase::kIdentify:
      return "identify";
    case DownloadPhase::kProfile:
      return "profile";
    case DownloadPhase::kWriting:
      return verified ? "writing and verifying" : "writing";
    case DownloadPhase::kCommitting:
      return "committing";
    case DownloadPhase::kWritten:
      return "written";
    case DownloadPhase::kFailed:
      return "download failed";
  }
  return "";
}

}  // namespace

void TTarvoMain::CommandLineLine(const std::string& text) {
  commandLine->messages << "tarvo: " << text << "\n";
  commandLine->messages.flush();
}

// In place of the window's check for a matched drive: the drives to write.
// False when the run ends here: a named drive refused (status 4), nothing to
// do (0), or no drive the package may update (4, with the window's text).
bool TTarvoMain::ChooseCommandLineTargets() {
  CommandLineUpdate& cli = *commandLine;
  const AtapiDevice& master = *devices[0];
  cli.targets =
      ChooseUpdateTargets(master.drives, master.DriveCount(), block, settings, cli.request);
  cli.report.drives = cli.targets.drives;
  for (const DriveReport& d : cli.report.drives) {
    if (d.outcome == DriveOutcome::kRefused)
      CommandLineLine(DriveLabel(d) + " refused: " + d.reason);
    else if (d.outcome == DriveOutcome::kSkipped && !cli.targets.refused)
      CommandLineLine(DriveLabel(d) + " skipped: it already has revision " + d.newRevision +
                      " (--force writes it again)");
  }
  if (cli.targets.refused) {
    CommandLineLine("nothing written to any drive");
    runStatus = ExitStatus::kNoDrive;
    App()->Terminate();
    return false;
  }
  if (cli.targets.count > 0) return PowerAllowsCommandLineUpdate();
  if (!cli.report.drives.empty()) {
    // Every drive the package may update already has its revision.
    runStatus = ExitStatus::kOk;
    App()->Terminate();
    return false;
  }
  // The window's own message, in its long form whatever the visual style:
  // it names the drives found.
  EndWithError(NoMatchText(settings.LANGUAGE, kStyleNotice, block.ModelText(), detectedDrives),
               ExitStatus::kNoDrive);
  return false;
}

// A machine on a low battery, or one whose mains state cannot be told, is
// not written from the command line unless --allow-battery says so: nothing
// is written to any drive, status 1.
bool TTarvoMain::PowerAllowsCommandLineUpdate() {
  CommandLineUpdate& cli = *commandLine;
  const std::optional<std::string> refusal =
      PowerRefusal(platform::ReadPowerStatus(), cli.request.allowBattery);
  if (!refusal) return true;
  CommandLineLine(*refusal);
  for (DriveReport& d : cli.report.drives) {
    if (d.index < 0 || !cli.targets.write[static_cast<std::size_t>(d.index)]) continue;
    d.outcome = DriveOutcome::kFailed;
    d.step = "power check";
    d.reason = *refusal;
  }
  runStatus = ExitStatus::kUpdateFailed;
  App()->Terminate();
  return false;
}

// In place of the start-up warning: one question naming the drives and the
// revisions, with the package's own warning where it has one. --yes answers
// it (the front-end does); declining ends the run with nothing written.
bool TTarvoMain::ConfirmCommandLineUpdate() {
  CommandLineUpdate& cli = *commandLine;
  std::string text = "Firmware will be written into:\n";
  for (const DriveReport& d : cli.report.drives) {
    if (d.index < 0 || !cli.targets.write[static_cast<std::size_t>(d.index)]) continue;
    text += "  " + DriveLabel(d) + "  " + WithoutPadding(d.vendor) + " " +
            WithoutPadding(d.product) + "  " + WithoutPadding(d.revisionBefore) + " -> " +
            d.newRevision + "\n";
  }
  if (settings.VISUAL_STYLE == kStyleNotice &&
      (settings.WARNING == kWarningTwoPoints || settings.WARNING == kWarningThreePoints)) {
    text += "\n" + StartupNoticeShort(settings.LANGUAGE, block.ModelText(), settings.WARNING);
  } else if (settings.VISUAL_STYLE == kStyleChecklist) {
    text += "\n" + StartupNoticeLong(settings.LANGUAGE);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.back() != '?') text += "\n\nUpdate these drives?";
  if (MessageDlg(text, MsgDlgType::kWarning, {MsgDlgButton::kYes, MsgDlgButton::kNo}) ==
      ModalResult::kYes)
    return true;
  CommandLineLine("declined: nothing written to any drive");
  for (DriveReport& d : cli.report.drives) {
    if (d.index < 0 || !cli.targets.write[static_cast<std::size_t>(d.index)]) continue;
    d.outcome = DriveOutcome::kSkipped;
    d.reason = "declined";
  }
  App()->Terminate();
  return false;
}

// The disc and tray check's first pass, which an empty drive with a closed
// tray passes without a tray movement, exactly as in the window. Otherwise
// nobody is there to take a disc out: the drive is not written and the line
// says what to do. Trays move only with --eject: an empty drive's open tray
// is closed and the drive checked again, a disc is handed out (and the drive
// still not written), and a package whose procedure opens the tray before
// the download (visual style 1) has it opened.
TTarvoMain::PreFlightResult TTarvoMain::CommandLinePreFlight(UpdateJob& job) {
  // A request to end the program kept while earlier jobs write: no further
  // write starts.
  if (App()->EndRequestPending() != 0) return PreFlightResult::kStopUpdate;
  const bool eject = commandLine->request.eject;
  AtapiDevice& d = *job.device;
  ShowStatus(Msg(TextId::kCheckDiscTray));
  const bool noMedium = d.WaitReadyNoMedium();
  bool clear = noMedium && !d.IsTrayOpen();
  if (!clear && eject) {
    if (!noMedium) {
      d.EjectTray();
    } else {
      d.LoadTray();
      d.WaitReady(kTrayReadySeconds);
      clear = d.WaitReadyNoMedium() && !d.IsTrayOpen();
    }
  }
  if (!clear) {
    const char* reason =
        noMedium ? "its tray is open" : "a disc is in the drive (or it did not say it has none)";
    CommandLineJobNotStarted(job, "disc and tray check", reason);
    const std::string device =
        job.report >= 0
            ? DriveLabel(commandLine->report.drives[static_cast<std::size_t>(job.report)])
            : "the drive";
    CommandLineLine("remove the disc from " + device + " and close the tray");
    return PreFlightResult::kSkipJob;
  }
  if (settings.VISUAL_STYLE == kStyleChecklist && eject) {
    d.WaitReady(kTrayReadySeconds);
    d.EjectTray();
  }
  return PreFlightResult::kStart;
}

// A job that never reached its download.
void TTarvoMain::CommandLineJobNotStarted(const UpdateJob& job, const char* step,
                                          const char* reason) {
  if (job.report < 0) return;
  DriveReport& r = commandLine->report.drives[static_cast<std::size_t>(job.report)];
  r.step = step;
  r.reason = reason;
}

void TTarvoMain::BeginCommandLineProgress() {
  std::vector<std::string> lines;
  for (int j = 1; j <= jobCount; ++j) {
    UpdateJob& job = jobs[j];
    if (!job.started || job.report < 0) continue;
    job.progressLine = static_cast<int>(lines.size());
    lines.push_back(DriveLabel(commandLine->report.drives[static_cast<std::size_t>(job.report)]));
  }
  commandLine->progress.Begin(lines, PhaseText(DownloadPhase::kNotStarted, false));
}

// On the main thread's timer: where each download stands now. A step
// entered and left between two looks (the identification and the profile
// take a moment) still gets its line, and a block pass that ended between
// two looks its last tenths, in the order of the steps: the lines of a run
// are the same however the looks fall.
void TTarvoMain::ShowCommandLineProgress() {
  for (int j = 1; j <= jobCount; ++j) {
    UpdateJob& job = jobs[j];
    if (job.progressLine < 0 || job.device == nullptr) continue;
    const DownloadProgress& p = job.device->progress;
    const DownloadPhase phase = p.Phase();
    const DownloadPhase reached = phase == DownloadPhase::kFailed ? p.LastStep() : phase;
    const bool verified = block.BinSize(job.image + 1) != Parser::kVendorImageSize;
    const auto line = static_cast<std::size_t>(job.progressLine);
    for (const DownloadPhase step :
         {DownloadPhase::kIdentify, DownloadPhase::kProfile, DownloadPhase::kWriting}) {
      const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(step));
      if (step > reached || (job.stepsShown & bit) != 0 || !p.Entered(step)) continue;
      if (step == DownloadPhase::kWriting) {
        // Only a pass that ended well is shown at its end.
        if (reached == DownloadPhase::kWriting) continue;
        commandLine->progress.Show(line, PhaseText(step, verified), 100);
      } else if (step != reached) {
        commandLine->progress.Show(line, PhaseText(step, verified), -1);
      }
      job.stepsShown |= bit;
    }
    commandLine->progress.Show(line, PhaseText(phase, verified),
                               phase == DownloadPhase::kWriting ? p.Percent() : -1);
  }
}

// Before the completion deletes the job devices: how each download ended,
// and where a failed one stopped.
void TTarvoMain::NoteCommandLineDownloads() {
  ShowCommandLineProgress();
  for (int j = 1; j <= jobCount; ++j) {
    UpdateJob& job = jobs[j];
    if (job.device == nullptr || job.report < 0) continue;
    job.downloadEndNs = job.device->progress.EndNs();
    if (job.progressLine >= 0)
      commandLine->progress.Show(static_cast<std::size_t>(job.progressLine),
                                 job.downloaded ? "re-identifying" : "download failed", -1);
    if (!job.started || job.downloaded) continue;
    DriveReport& r = commandLine->report.drives[static_cast<std::size_t>(job.report)];
    const DownloadFailure f = DescribeDownloadFailure(*job.device);
    r.step = f.step;
    r.hasSense = f.hasSense;
    r.senseKey = f.senseKey;
    r.asc = f.asc;
    r.ascq = f.ascq;
    r.reason = f.detail;
  }
}

// In place of the completion's dialogs, once the drives have been
// re-identified: each job's outcome, as its drive confirms it; the exit
// status; whether the package asks for a restart. Then the run ends.
void TTarvoMain::FinishCommandLineUpdate(const bool answered[]) {
  CommandLineUpdate& cli = *commandLine;
  const AtapiDevice& master = *devices[0];
  const std::int64_t now = platform::NowNs();
  bool anyFailed = false;
  bool anyUpdated = false;
  for (int j = 1; j <= jobCount; ++j) {
    const UpdateJob& job = jobs[j];
    if (job.report < 0) continue;
    DriveReport& d = cli.report.drives[static_cast<std::size_t>(job.report)];
    const DriveRecord* r = master.DriveAt(job.drive);
    const bool answer = r && job.drive >= 0 && job.drive < kMaxDrives && answered[job.drive];
    if (answer) d.revisionAfter = FieldText(r->revision);
    // The download, and the re-identification the drives share.
    const std::int64_t end = job.downloadEndNs > 0 ? job.downloadEndNs : now;
    d.milliseconds = ((end - job.startNs) + (now - reidentifyStartNs)) / 1000000;
    if (!job.downloaded) {
      d.outcome = DriveOutcome::kFailed;
    } else if (job.confirmed) {
      d.outcome = DriveOutcome::kUpdated;
      d.step.clear();
      d.reason.clear();
    } else {
      // The system log's words, without its "failed: ".
      d.outcome = DriveOutcome::kNotConfirmed;
      d.step = "re-identifying";
      d.reason = r ? NotConfirmedResult(*r, job.revisionBefore, d.newRevision, answer)
                   : "failed: the drive does not answer after the download";
      if (d.reason.rfind("failed: ", 0) == 0) d.reason.erase(0, 8);
    }
    anyUpdated = anyUpdated || d.outcome == DriveOutcome::kUpdated;
    anyFailed = anyFailed || d.outcome != DriveOutcome::kUpdated;
    if (job.progressLine >= 0)
      cli.progress.Show(static_cast<std::size_t>(job.progressLine), OutcomeName(d.outcome), -1);
  }
  cli.progress.End();
  cli.report.restartRequired =
      anyUpdated && ((settings.VISUAL_STYLE == kStyleNotice && settings.REBOOT != 0) ||
                     settings.VISUAL_STYLE == kStyleChecklist);
  runStatus = anyFailed ? ExitStatus::kUpdateFailed : ExitStatus::kOk;
  App()->Terminate();
}

}  // namespace tarvo
