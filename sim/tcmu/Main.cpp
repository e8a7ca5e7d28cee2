// tarvo-tcmu-drive: one simulated drive answering the Linux kernel's SCSI
// target through a TCMU ring, so that the kernel's own sr and sg drivers see
// it as /dev/srN (docs/drives.md, "A simulated drive behind the kernel").
//
//   tarvo-tcmu-drive --drives DRIVES.json --drive N [--state FILE] [--log FILE] [--uio /dev/uioN]
//
// Runs until it is stopped; the ring is the one TCMU_UIO names unless --uio
// does.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DrivesFile.h"
#include "OneLineText.h"
#include "command/CliNumbers.h"
#include "tcmu/DriveStateFile.h"
#include "tcmu/RingDrive.h"
#include "tcmu/TcmuRing.h"
#include "tcmu/UioDevice.h"

namespace {

using namespace tarvo::sim;

constexpr const char* kUsage =
    "usage: tarvo-tcmu-drive --drives DRIVES.json --drive N [--state FILE] [--log FILE] "
    "[--uio /dev/uioN]\n"
    "  N counts the CD/DVD drives of the drives file from 0; the ring is the one\n"
    "  TCMU_UIO names unless --uio does.\n";

// Vendor command blocks (C0-FF) reach a backstore as 10 bytes.
constexpr std::uint8_t kVendorCdbBytesBehindTarget = 10;

struct Options {
  std::string drivesFile;
  std::uint64_t drive = 0;
  bool haveDrive = false;
  std::string stateFile;
  std::string logFile;
  std::string uio;
};

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvo-tcmu-drive: %s\n%s", what.c_str(), kUsage);
  return 2;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "tarvo-tcmu-drive: %s\n", tarvo::tool_text::OneLine(what).c_str());
  return 1;
}

// "--opt value" or "--opt=value"; false with a usage message otherwise.
bool ParseOptions(int argc, char** argv, Options* o, int* status) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::string value;
    bool inlineValue = false;
    if (const std::size_t eq = word.find('=');
        word.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = word.substr(eq + 1);
      word.resize(eq);
      inlineValue = true;
    }
    if (word == "--help" || word == "-h") {
      std::fputs(kUsage, stdout);
      *status = 0;
      return false;
    }
    std::string* target = word == "--drives"  ? &o->drivesFile
                          : word == "--state" ? &o->stateFile
                          : word == "--log"   ? &o->logFile
                          : word == "--uio"   ? &o->uio
                                              : nullptr;
    const bool takesValue = target != nullptr || word == "--drive";
    if (!takesValue) {
      *status = UsageError("unexpected argument \"" + word + "\"");
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        *status = UsageError(word + " needs a value");
        return false;
      }
      value = argv[++i];
    }
    if (target != nullptr) {
      *target = value;
    } else if (!cli::ParseUnsigned(value.c_str(), 255, &o->drive)) {
      *status = UsageError("bad --drive");
      return false;
    } else {
      o->haveDrive = true;
    }
  }
  if (o->drivesFile.empty() || !o->haveDrive) {
    *status = UsageError("--drives and --drive are needed");
    return false;
  }
  if (o->uio.empty()) {
    const char* env = std::getenv("TCMU_UIO");
    if (env == nullptr || *env == '\0') {
      *status = UsageError("no ring: set TCMU_UIO or give --uio");
      return false;
    }
    o->uio = env;
  }
  return true;
}

int Serve(const Options& o) {
  BusConfig bus;
  try {
    bus = ReadDrivesFile(o.drivesFile);
  } catch (const DrivesFileError& e) {
    return Fail(e.what());
  }
  // The N-th CD/DVD drive, at the address the simulator gives it.
  DriveConfig config;
  std::array<int, 4> address{};
  std::uint64_t cd = 0;
  bool found = false;
  for (DriveConfig& d : bus.drives) {
    if (d.type != tarvo::platform::kDriveCdrom) continue;
    if (cd == o.drive) {
      address = d.address.value_or(std::array<int, 4>{0, 0, static_cast<int>(cd), 0});
      config = std::move(d);
      found = true;
      break;
    }
    ++cd;
  }
  if (!found) {
    return Fail(o.drivesFile + ": no CD/DVD drive " + std::to_string(o.drive) + " (it has " +
                std::to_string(cd) + ")");
  }
  config.firmware.vendorCdbBytes = kVendorCdbBytesBehindTarget;

  tcmu::RingDriveOptions options;
  options.stateFile = o.stateFile;
  try {
    if (!o.stateFile.empty()) {
      if (auto state = tcmu::ReadDriveState(o.stateFile)) tcmu::ApplyDriveState(*state, &config);
    }
  } catch (const tcmu::DriveStateError& e) {
    return Fail(e.what());
  }
  if (!o.logFile.empty()) {
    options.logFd = ::open(o.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (options.logFd < 0) return Fail(o.logFile + ": " + std::strerror(errno));
  }

  std::string error;
  auto uio = tcmu::UioDevice::Open(o.uio, &error);
  if (!uio) return Fail(error);
  tcmu::TcmuRing ring(uio->Base(), uio->Size());
  if (!ring.Valid()) return Fail(o.uio + ": " + ring.Problem());
  const int timeOut = uio->CommandTimeOutSeconds();
  // Held until the target has answered the command itself: its time-out and
  // a second more; with no time-out for ever, as the target waits for ever.
  options.holdNs = timeOut == 0 ? -1 : (timeOut > 0 ? timeOut + 1 : 31) * 1'000'000'000LL;

  try {
    tcmu::RingDrive drive(std::move(config), address, options);
    VirtualDrive& d = drive.Drive();
    std::fprintf(stderr,
                 "tarvo-tcmu-drive: drive %s (%s %s %s) on %s, ring of %u bytes, read length %s, "
                 "target time-out %d s\n",
                 d.Name().c_str(), d.Config().vendor.c_str(), d.Config().product.c_str(),
                 d.Revision().c_str(), o.uio.c_str(), ring.RingSize(),
                 ring.OffersReadLength() ? "offered" : "not offered", timeOut);
    for (;;) {
      const int passed = drive.ServePending(ring, uio.get());
      if (passed < 0) return Fail(o.uio + ": " + drive.Problem());
      if (passed > 0) uio->Ring();
      if (!uio->Wait()) return Fail(o.uio + ": the device went away");
    }
  } catch (const tcmu::DriveStateError& e) {
    return Fail(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = 0;
  if (!ParseOptions(argc, argv, &o, &status)) return status;
  return Serve(o);
}
