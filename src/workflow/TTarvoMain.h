// The main window. Its construction is the whole start-up sequence; its
// handlers are the workflow: the drive list and its selection, the update
// procedure, the progress display and the completion with the restart
// choice. The methods are spread over files by concern: TTarvoMainStartup,
// TTarvoMainDriveList, TTarvoMainUpdate, TTarvoMainDiscCheck,
// TTarvoMainProgress, TTarvoMainCompletion and TTarvoMainEndRequest.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/AtapiDevice.h"
#include "package/PackageBlock.h"
#include "package/PackageSettings.h"
#include "platform/SleepInhibit.h"
#include "records/DriveRecord.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Timer.h"
#include "ui/TextId.h"
#include "workflow/ExitStatus.h"
#include "workflow/UpdateJob.h"

namespace tarvo {

// Element 0 of `devices` is the master device, 1 to 16 the job devices.
inline constexpr int kDeviceSlots = 17;

struct CommandLineUpdate;

class TTarvoMain : public toolkit::Form {
 public:
  // The owner is the application object. Returns normally also after a
  // start-up failure, which only asks the application to terminate.
  // `commandLine`: `tarvo --update` runs the procedure (TTarvoMainCommandLine).
  explicit TTarvoMain(toolkit::Object* owner, CommandLineUpdate* commandLine = nullptr);
  ~TTarvoMain() override;

  // Event handlers; the program also calls cboDrivesChange and cmdUpdateClick
  // itself, with no sender.
  void cboDrivesChange(toolkit::Object* sender);
  void cmdUpdateClick(toolkit::Object* sender);
  void cmdCloseClick(toolkit::Object* sender);
  void tmrTimer(toolkit::Object* sender);
  void FormShow(toolkit::Object* sender);
  void FormDestroy(toolkit::Object* sender);
  // The termination handler of every flash worker, run on the main thread.
  void ParserTerminate(toolkit::Object* sender);

  // Rebuilds the list and detectedDrives, runs the constraint rules and
  // selects the first drive the package may update.
  void FillDriveList();
  // The package's rules on the master device's drive records.
  void CheckFirmwareConstraints();

  // True from the moment the update procedure starts until its completion has
  // put the window back (or the procedure ended without starting a worker).
  bool UpdateBusy() const { return updateBusy; }

  // How the run ends for the program's exit status: kOk until something ends
  // it otherwise (a start-up failure, a failed update).
  ExitStatus RunStatus() const { return runStatus; }

  // The controls, in declared order.
  toolkit::ComboBox* cboDrives;
  toolkit::ProgressBar* pbar;
  toolkit::Bevel* Bevel1;
  toolkit::Label* Label1;
  toolkit::Label* lblMsg;
  toolkit::Label* lblPercent;
  toolkit::Timer* tmr;
  toolkit::Label* lblNewFW;
  toolkit::Label* lblTo;
  toolkit::Label* lblUpdateMsg;
  toolkit::BitBtn* cmdUpdate;
  toolkit::BitBtn* cmdClose;
  toolkit::Label* lblOldFW;

  // Owns the master device (element 0) and the job devices of the current
  // update (elements 1 to jobCount); an empty element holds none.
  std::array<std::unique_ptr<AtapiDevice>, kDeviceSlots> devices;
  std::int32_t jobCount = 0;
  std::int32_t runningWorkers = 0;
  // Every job of the last update succeeded.
  bool updateOk = false;
  std::string detectedDrives;

 private:
  // The start-up sequence after the form is built.
  void StartUp();
  // Start-up steps that end the program on failure; false when they did.
  bool CheckPackageImages();
  bool CreateMasterDevice();
  bool CheckMatchedDrives();
  bool AcceptStartupWarning();
  void RemoveCloseFromWindowMenu();

  // The update procedure's parts.
  bool MakeJobs();
  void AddJob(int drive);
  // What a job's pre-flight step decided: start its worker; leave this job
  // out (it fails, nothing is written to its drive); or start no further job
  // (the user declined, or the program is ending).
  enum class PreFlightResult { kStart, kSkipJob, kStopUpdate };
  PreFlightResult PreFlight(const UpdateJob& job);
  PreFlightResult RunDiscTrayCheck(AtapiDevice& device);
  bool ConfirmUpdate(int drive, int image);
  void EnterProgrammingState();
  void DeleteJobDevices();
  void ShowStatus(std::string_view text);
  void ShowStatusAndPaint(std::string_view text);

  // The completion, once the last worker of an update has ended.
  void CompleteUpdate();
  void Reidentify(bool answered[]);
  // The drive decides: a job whose download succeeded fails unless its own
  // drive answers afterwards with exactly the image's new revision.
  void CheckJobsAgainstTheirDrives(const bool answered[]);
  // Each job's outcome notice says that its drive confirmed the update.
  void NoteConfirmedJobs();
  // Once the drives have answered: a request to end the program held through
  // the write ends the run now, with the confirmed outcome's status and no
  // further dialog. True when it does.
  bool EndOnHeldRequest();
  // Whether the selected drive may be updated (what cboDrivesChange shows).
  bool SelectedDriveMatched() const;
  // Shows the start-up failure's message dialog and ends the program.
  void EndWithError(std::string_view text, ExitStatus status);
  template <class Dialog>
  void ShowRestartDialog();

  // A catalogue text in the package's language.
  std::string_view Msg(TextId id) const;

  // Where `tarvo --update` differs from the window (TTarvoMainCommandLine).
  bool ChooseCommandLineTargets();
  bool PowerAllowsCommandLineUpdate();
  bool ConfirmCommandLineUpdate();
  PreFlightResult CommandLinePreFlight(UpdateJob& job);
  void CommandLineJobNotStarted(const UpdateJob& job, const char* step, const char* reason);
  void BeginCommandLineProgress();
  void ShowCommandLineProgress();
  void NoteCommandLineDownloads();
  void FinishCommandLineUpdate(const bool answered[]);
  void CommandLineLine(const std::string& text);

  // None for the window; `tarvo --update` runs the procedure with it.
  CommandLineUpdate* commandLine = nullptr;
  // When the completion's re-identification began (command line only).
  std::int64_t reidentifyStartNs = 0;

  PackageBlock block;
  PackageSettings settings;

  // jobs[j] is the job of devices[j], j from 1 to jobCount.
  std::array<UpdateJob, kDeviceSlots> jobs{};
  // The list's selection when the update began: a choice made while the update
  // runs is put back to it, so that no other drive becomes the target.
  int updateSelection = -1;
  ExitStatus runStatus = ExitStatus::kOk;
  // Guards against a second run of the update procedure while one runs or its
  // workers are busy; keeps Update disabled meanwhile.
  bool updateBusy = false;
  // True while the procedure is still starting jobs: a worker that ends then
  // must not complete the update, whose later jobs are not started yet.
  bool startingJobs = false;
  // Sleep and shutdown held off from the first worker's start until the
  // completion has re-identified the drives, or until the window goes.
  platform::SleepHold writeHold;
};

}  // namespace tarvo
