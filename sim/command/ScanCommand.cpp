// tarvo-sim scan: a master drive-access object scans the drives (simulated
// ones described in a drives file, or the machine's own) and every drive
// record is printed; with --log every command as a JSON line first.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "AspiLibraryPaths.h"
#include "DriveReportLine.h"
#include "DrivesFile.h"
#include "OneLineText.h"
#include "TracingBackend.h"
#include "VirtualBus.h"
#include "command/Subcommand.h"
#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "platform/Library.h"
#include "platform/System.h"
#include "platform/SystemDrives.h"
#include "platform/Trace.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::sim::cli {

namespace {

// --transport applies only to simulated drives; real drives are scanned by pass-through alone.
constexpr const char* kUsage =
    "tarvo-sim scan --drives DRIVES.json [--transport passthrough|aspi] [--log]\n"
    "tarvo-sim scan --system-drives [--log]";

struct Options {
  std::string drivesFile;
  bool systemDrives = false;
  bool aspi = false;
  bool log = false;
};

// Takes a C string; the message built for an unexpected argument is a temporary that lives until
// this call returns.
int UsageError(const char* what) {
  std::fprintf(stderr, "tarvo-sim scan: %s\nusage:\n%s\n", what, kUsage);
  return 2;
}

// One report line per record, skipping indexes for which DriveAt gives null, then a summary.
// Access denied adds the system-drives hint on standard error.
void PrintDrives(const AtapiDevice& device, const char* transport) {
  for (int i = 0; i < device.DriveCount(); ++i)
    if (const DriveRecord* r = device.DriveAt(i)) std::printf("%s\n", DriveReportLine(*r).c_str());
  std::printf("drives %d  transport %s  last open error %u\n", device.DriveCount(), transport,
              device.lastOpenError);
  if (device.lastOpenError == platform::kErrorAccessDenied)
    std::fprintf(stderr, "Access denied: %s\n", platform::kSystemDrivesAccessHint);
}

int ScanSystemDrives(const Options& o) {
  platform::SystemDeviceBackend drives;
  // With --log, the tracing wrapper stands between the master and the real drives, so each command
  // is traced.
  TracingBackend tracing(drives);
  platform::CurrentContext().SetDeviceBackend(
      o.log ? static_cast<platform::DeviceBackend*>(&tracing) : &drives);
  {
    AtapiDevice master;
    PrintDrives(master, "passthrough");
  }
  platform::CurrentContext().SetDeviceBackend(nullptr);
  return 0;
}

int ScanSimulatedDrives(const Options& o) {
  BusConfig config;
  try {
    config = ReadDrivesFile(o.drivesFile);
  } catch (const std::exception& e) {
    // A refused file, or one too large to hold: one line, never an abort.
    std::fprintf(stderr, "tarvo-sim scan: %s\n", tool_text::ErrorLine(e).c_str());
    return 1;
  }
  platform::VirtualScheduler clock;
  VirtualBus bus(std::move(config));
  bus.Install();
  if (o.aspi) {
    // The ASPI manager serves systems outside the NT family.
    platform::Context& context = platform::CurrentContext();
    // The platform id makes the machine look like one outside the NT family. The search path is
    // set only when the manager library exists in its folder.
    context.SetMachine({.platformId = platform::kPlatformWin32Windows});
    if (std::filesystem::exists(AspiLibraryFolder() + "/" + platform::LibraryFileName("WNASPI32")))
      context.SetLibrarySearchPath(AspiLibraryFolder());
  }
  {
    AtapiDevice master;
    PrintDrives(master, o.aspi ? "aspi" : "passthrough");
  }
  // Waits for the bus to go idle before the bus and the clock go out of scope.
  bus.WaitIdle();
  return 0;
}

int RunScan(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--drives" && i + 1 < argc) {
      o.drivesFile = argv[++i];
    } else if (a == "--system-drives") {
      o.systemDrives = true;
    } else if (a == "--transport" && i + 1 < argc) {
      std::string t = argv[++i];
      if (t != "passthrough" && t != "aspi") return UsageError("unknown transport");
      o.aspi = t == "aspi";
    } else if (a == "--log") {
      o.log = true;
    } else {
      return UsageError(("unexpected argument \"" + a + "\"").c_str());
    }
  }
  // Exactly one drive source is allowed: both, or neither, is refused.
  if (o.systemDrives == !o.drivesFile.empty())
    return UsageError("give either --drives FILE or --system-drives");
  if (o.systemDrives && o.aspi) return UsageError("real drives are reached by pass-through only");

  // Without --log the context gets no trace sink, so only the drive report is printed.
  platform::Context context;
  if (o.log)
    context.SetTraceSink([](const std::string& line) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
    });
  const platform::ScopedContext inForce(context);
  // Line buffering keeps trace lines and report lines in the order they were produced.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return o.systemDrives ? ScanSystemDrives(o) : ScanSimulatedDrives(o);
}

// Registered at static initialisation, so the dispatcher finds "scan".
const SubcommandRegistration kScan("scan", kUsage, RunScan);

}  // namespace

}  // namespace tarvo::sim::cli
