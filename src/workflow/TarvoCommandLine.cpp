#include "workflow/TarvoCommandLine.h"

#include "workflow/CommandLine.h"
#include "workflow/DriveListing.h"
#include "workflow/DriveListingReport.h"
#include "workflow/ExitStatus.h"
#include "workflow/ProgramVersion.h"

namespace tarvo {

std::string VersionText(const PackageBlock& block) {
  std::string text = "tarvo " + std::string(kProgramVersion) + "\n";
  text += "package: " + std::string(block.WindowTitle()) + "\n";
  text += "package date: " + std::string(block.Text(kDateOffset, kDateWidth)) + "\n";
  text +=
      "package tool version: " + std::string(block.Text(kToolVersionOffset, kToolVersionWidth)) +
      "\n";
  return text;
}

int RunTarvoCommandLine(int argc, char** argv, const PackageBlock& block,
                        const CommandLineServices& s) {
  const CommandLine c = ParseCommandLine(argc, argv);
  switch (c.action) {
    case CommandLine::Action::kRun:
      return s.runInteractive();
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
    case CommandLine::Action::kUsageError:
      break;
  }
  s.err << "tarvo: " << c.error << "\n" << kTarvoUsage;
  return ToInt(ExitStatus::kUsage);
}

}  // namespace tarvo
