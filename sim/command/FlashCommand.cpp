// tarvo-sim flash: writes a firmware image into a simulated drive along the
// path the flash worker takes for its size, printing every command as a JSON
// line, then the result and the drive's end state.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrivesFile.h"
#include "OneLineText.h"
#include "VirtualBus.h"
#include "command/CliNumbers.h"
#include "command/Subcommand.h"
#include "device/AtapiDevice.h"
#include "package/Sha256.h"
#include "platform/Context.h"
#include "platform/Trace.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::sim::cli {

namespace {

constexpr const char* kUsage =
    "tarvo-sim flash --drives DRIVES.json --drive N --image FILE [--bootcode]";
// The worker sends an image of exactly this size through the vendor commands.
constexpr std::int32_t kVendorImageSize = 131072;

// slot is the drive's index in the master's table, 0 to 15. haveSlot tells a given `--drive 0`
// apart from no --drive at all.
struct Options {
  std::string drivesFile;
  std::string imageFile;
  std::uint64_t slot = 0;
  bool haveSlot = false;
  bool bootCode = false;
};

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvo-sim flash: %s\nusage:\n%s\n", what.c_str(), kUsage);
  return 2;
}

// Reads the whole file as raw bytes. It is false only when the file cannot be opened or a read
// fails; an empty file gives true and an empty image.
bool ReadImage(const std::string& path, std::vector<std::uint8_t>* image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// One "drive" trace line with the flash contents' size and SHA-256, so the end states of two runs
// can be compared by hash.
void PrintEndState(VirtualDrive& drive) {
  const DriveFirmware& firmware = drive.Firmware();
  platform::TraceLine("drive")
      .Str("drive", drive.Name())
      .Str("revision", drive.Revision())
      .Int("flash_bytes", static_cast<std::int64_t>(firmware.Flash().size()))
      .Str("flash_sha256", Sha256Hex(firmware.Flash().data(), firmware.Flash().size()))
      .Bool("bricked", firmware.Bricked())
      .Int("commit_control", firmware.LastCommitControl())
      .Emit();
}

int Flash(const Options& o, BusConfig config, const std::vector<std::uint8_t>& image) {
  platform::VirtualScheduler clock;
  VirtualBus bus(std::move(config));
  // The bus is installed before any AtapiDevice is built, so the master's scan finds the simulated
  // drives.
  bus.Install();

  // As the update procedure does: the master scans, a job device gets a copy
  // of the drive table and opens the chosen drive.
  AtapiDevice master;
  // DriveAt gives null for a slot the scan did not fill, which is reported as unreachable.
  const DriveRecord* record = master.DriveAt(static_cast<int>(o.slot));
  // The record's root path leads back to the simulated drive, whose end state is printed
  // afterwards.
  VirtualDrive* drive = record ? bus.FindDrive(record->rootPath) : nullptr;
  if (drive == nullptr) {
    std::fprintf(stderr, "tarvo-sim flash: no drive %llu reachable by pass-through\n",
                 static_cast<unsigned long long>(o.slot));
    return 1;
  }
  AtapiDevice job(false);
  master.CopyTo(job);
  // On failure the job's lastOpenError is printed with the message.
  if (!job.OpenDrive(static_cast<int>(o.slot))) {
    std::fprintf(stderr, "tarvo-sim flash: drive %llu cannot be opened (error %u)\n",
                 static_cast<unsigned long long>(o.slot), job.lastOpenError);
    return 1;
  }

  // RunFlash refused images over 0x7FFFFFFF bytes, so the size fits.
  const auto size = static_cast<std::int32_t>(image.size());
  // Exactly 131072 bytes takes DownloadBlocks. Any other size, for example 131071 or 262144, takes
  // DownloadVerified. --bootcode reaches only DownloadVerified but is traced either way.
  const bool vendorPath = size == kVendorImageSize;
  const bool ok = vendorPath ? job.DownloadBlocks(image.data(), size)
                             : job.DownloadVerified(image.data(), size, o.bootCode);
  platform::TraceLine("download")
      .Str("path", vendorPath ? "DownloadBlocks" : "DownloadVerified")
      .Int("size", size)
      .Bool("bootcode", o.bootCode)
      .Bool("result", ok)
      .Emit();
  // Printed whether or not the download succeeded.
  PrintEndState(*drive);
  job.CloseDrive();
  return ok ? 0 : 1;
}

int RunFlash(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--drives" && i + 1 < argc) {
      o.drivesFile = argv[++i];
    } else if (a == "--drive" && i + 1 < argc) {
      // A maximum of 15: "16", "-1" and "x" are refused, while "0xF" is accepted as 15.
      if (!ParseUnsigned(argv[++i], 15, &o.slot)) return UsageError("bad --drive");
      o.haveSlot = true;
    } else if (a == "--image" && i + 1 < argc) {
      o.imageFile = argv[++i];
    } else if (a == "--bootcode") {
      o.bootCode = true;
    } else {
      return UsageError("unexpected argument \"" + a + "\"");
    }
  }
  if (o.drivesFile.empty() || !o.haveSlot || o.imageFile.empty()) {
    return UsageError("--drives, --drive and --image are needed");
  }

  BusConfig config;
  try {
    config = ReadDrivesFile(o.drivesFile);
  } catch (const std::exception& e) {
    // A refused file, or one too large to hold: one line, never an abort.
    std::fprintf(stderr, "tarvo-sim flash: %s\n", tool_text::ErrorLine(e).c_str());
    return 1;
  }
  std::vector<std::uint8_t> image;
  if (!ReadImage(o.imageFile, &image)) {
    std::fprintf(stderr, "tarvo-sim flash: cannot read %s\n", o.imageFile.c_str());
    return 1;
  }
  // Keeps the int32 size taken in Flash from overflowing.
  if (image.size() > 0x7FFFFFFF) return UsageError("the image is too large");

  // Line buffering makes each JSON line appear as soon as it is emitted.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::Context context;
  context.SetTraceSink([](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  });
  // The context and its stdout sink are in force while Flash runs, so every command traced there
  // is printed.
  const platform::ScopedContext inForce(context);
  return Flash(o, std::move(config), image);
}

const SubcommandRegistration kFlash("flash", kUsage, RunFlash);

}  // namespace

}  // namespace tarvo::sim::cli
