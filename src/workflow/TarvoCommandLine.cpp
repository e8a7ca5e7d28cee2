/*
 * Sends the parsed command line to the usage text, the version, the drive listing, a command-line
 * update or the interactive run, and returns the exit status as an int. For an update, RunUpdate
 * builds a console front-end that writes its questions and messages to standard error. It runs the
 * update either through the services' runUpdate or through RunTarvo. The CommandLineUpdate's
 * report is filled during that run and read afterwards to print the text or JSON result on
 * standard output. A restart may be asked for only after that output is flushed.
 */
#include "workflow/TarvoCommandLine.h"

#include "system/OSInfo.h"
#include "toolkit/headless/CommandLineBackend.h"
#include "workflow/CommandLine.h"
#include "workflow/CommandLineUpdate.h"
#include "workflow/DriveListing.h"
#include "workflow/DriveListingReport.h"
#include "workflow/ExitStatus.h"
#include "workflow/ProgramVersion.h"
#include "workflow/RunTarvo.h"
#include "workflow/UpdateReportFormat.h"

namespace tarvo {

const char* const kNeedsDisplayOrTerminal =
    "tarvo: needs a display or a terminal to ask its questions; without them, "
    "\"tarvo --update --yes\" updates the drives and \"tarvo --list\" shows them\n";

std::string VersionText(const PackageBlock& block) {
  std::string text = "tarvo " + std::string(kProgramVersion) + "\n";
  text += "package: " + std::string(block.WindowTitle()) + "\n";
  text += "package date: " + std::string(block.Text(kDateOffset, kDateWidth)) + "\n";
  text +=
      "package tool version: " + std::string(block.Text(kToolVersionOffset, kToolVersionWidth)) +
      "\n";
  return text;
}

namespace {

// True only when at least one drive was not skipped and every drive that was not skipped was
// updated. Example: skipped, updated gives true; updated, failed gives false; an empty report or
// one of skipped drives only gives false, so no restart follows.
bool AllUpdated(const UpdateReport& report) {
  bool any = false;
  for (const DriveReport& d : report.drives) {
    if (d.outcome == DriveOutcome::kSkipped) continue;
    if (d.outcome != DriveOutcome::kUpdated) return false;
    any = true;
  }
  return any;
}

int RunUpdate(const UpdateRequest& request, const PackageBlock& block,
              const CommandLineServices& s) {
  // Checked before any drive is scanned: nothing reaches a drive.
  if (!request.yes && !s.terminal.canAsk) {
    s.err << "tarvo: --update needs --yes when no terminal can answer its question\n";
    return ToInt(ExitStatus::kUsage);
  }
  // Described before the run restores the carried images in place.
  const ListedPackage package = DescribeCarriedPackage(block);
  CommandLineUpdate update(request, s.err, s.terminal.liveProgress);
  toolkit::CommandLineConsole console;
  console.out = &s.err;
  console.prefix = "tarvo: ";
  console.assumeYes = request.yes;
  // Without a terminal the console gets no reader; assumeYes, which the check above requires then,
  // answers its questions.
  if (s.terminal.canAsk) console.readAnswer = s.terminal.readAnswer;
  toolkit::CommandLineBackend frontEnd(console);
  // A set runUpdate replaces the program's own run, so the front-end and the report handling stay
  // the same either way.
  const ExitStatus status =
      s.runUpdate ? s.runUpdate(frontEnd, update) : RunTarvo(frontEnd, &update);
  if (frontEnd.Failed()) s.err << "tarvo: " << frontEnd.Failure() << "\n";
  if (status == ExitStatus::kAccessDenied)
    s.err << "tarvo: access denied: " << s.accessHint << "\n";

  // Once every target is updated, and only then, the restart the package
  // asks for; the result is on its way out first.
  UpdateReport& report = update.report;
  const bool restart =
      request.restart && report.restartRequired && status == ExitStatus::kOk && AllUpdated(report);
  // Recorded in the report so the printed result says whether a restart follows.
  report.restartRequested = restart;
  UpdateReportContext context;
  context.package = &package;
  context.status = ToInt(status);
  if (status == ExitStatus::kAccessDenied) context.accessDenied = s.accessHint;
  s.out << (request.json ? FormatUpdateReportJson(report, context)
                         : FormatUpdateReportText(report));
  s.out.flush();
  if (restart) {
    OSInfo os;
    if (!os.RebootSystem()) s.err << "tarvo: the system refused the restart\n";
  }
  return ToInt(status);
}

}  // namespace

int RunTarvoCommandLine(int argc, char** argv, const PackageBlock& block,
                        const CommandLineServices& s) {
  const CommandLine c = ParseCommandLine(argc, argv);
  switch (c.action) {
    case CommandLine::Action::kRun: {
      // An empty result means nothing was run or scanned, so the run ends with the usage status
      // and the one-line hint.
      const std::optional<int> status = s.runInteractive();
      if (status) return *status;
      s.err << kNeedsDisplayOrTerminal;
      return ToInt(ExitStatus::kUsage);
    }
    case CommandLine::Action::kHelp:
      s.out << kTarvoUsage;
      return ToInt(ExitStatus::kOk);
    case CommandLine::Action::kVersion:
      s.out << VersionText(block);
      return ToInt(ExitStatus::kOk);
    case CommandLine::Action::kList: {
      const DriveListing listing = ListDrives(block);
      s.out << (c.json ? FormatListingJson(listing, s.accessHint)
                       : FormatListingText(listing, s.accessHint));
      if (listing.accessDenied) s.err << "tarvo: access denied: " << s.accessHint << "\n";
      s.out.flush();
      return ToInt(ListingStatus(listing));
    }
    case CommandLine::Action::kUpdate:
      return RunUpdate(c.update, block, s);
    case CommandLine::Action::kUsageError:
      break;
  }
  // Reached by kUsageError through its break; the parser's error is printed before the usage text.
  s.err << "tarvo: " << c.error << "\n" << kTarvoUsage;
  return ToInt(ExitStatus::kUsage);
}

}  // namespace tarvo
