// The verified download through a real kernel, per 2 KB block, next to the
// floor of the same path: AtapiDevice::WriteAndVerify over the Linux SG_IO
// backend on /dev/srN, and a bare loop of the same WRITE BUFFER and READ
// BUFFER ioctls on the same device. The arms take turns in short rounds (in
// an order that turns with the rounds), so that both meet the same moments of
// a busy machine; the ratio is the median of the rounds' ratios, the
// per-block figures the medians of the rounds' times. A third arm runs the
// floor once more: its ratio to the floor is what two runs of one loop differ
// by here, the noise the first ratio is to be read against.
//
//   tarvo-bench-kernel-download /dev/srN [--blocks N] [--rounds R]
//
// The drive is opened without a scan (the other drives hear nothing). Exit
// status 1 when a command or a read-back fails, 2 for a wrong command line.
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "platform/SystemDrives.h"
#include "platform/linux/SgIoTranslation.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kBlock = 2048;

struct Options {
  std::string device;
  int blocks = 16;  // per arm and round: 32 KB
  int rounds = 32;
};

bool ParseCount(const char* text, int max, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < 1 || v > max) return false;
  *value = static_cast<int>(v);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Quartile(std::vector<double> v, int q) {
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) * static_cast<std::size_t>(q) / 4];
}

double MicrosecondsPerBlock(Clock::duration d, int blocks) {
  return std::chrono::duration<double, std::micro>(d).count() / blocks;
}

// The floor: one SG_IO per command, as the backend sends it (12-byte block,
// the download's time-out), and nothing else.
class BareLoop {
 public:
  explicit BareLoop(const std::string& device)
      : fd_(::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
  ~BareLoop() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Open() const { return fd_ >= 0; }

  bool Run(const std::uint8_t* image, int blocks, std::uint8_t* in) {
    for (int b = 0; b < blocks; ++b) {
      const std::uint32_t offset = static_cast<std::uint32_t>(b) * kBlock;
      std::uint8_t write[12] = {
          0x3B, 0x05, 0x01, Byte(offset, 16), Byte(offset, 8), Byte(offset, 0), 0x00,
          0x08, 0x00, 0x00};
      std::uint8_t read[12] = {0x3C, 0x01, 0x01, Byte(offset, 16), Byte(offset, 8), Byte(offset, 0),
                               0x00, 0x08, 0x00};
      if (!Send(write, SG_DXFER_TO_DEV, const_cast<std::uint8_t*>(image + offset))) return false;
      if (!Send(read, SG_DXFER_FROM_DEV, in)) return false;
    }
    return true;
  }

 private:
  static std::uint8_t Byte(std::uint32_t v, int shift) {
    return static_cast<std::uint8_t>(v >> shift);
  }

  bool Send(std::uint8_t* cdb, int direction, std::uint8_t* data) {
    sg_io_hdr_t io{};
    std::uint8_t sense[32];
    io.interface_id = 'S';
    io.cmd_len = 12;
    io.cmdp = cdb;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = tarvo::platform::SgTimeoutMs(tarvo::kDefaultTimeoutSeconds);
    io.dxfer_direction = direction;
    io.dxfer_len = kBlock;
    io.dxferp = data;
    return ::ioctl(fd_, SG_IO, &io) == 0 && io.status == 0 && io.host_status == 0 &&
           io.driver_status == 0;
  }

  const int fd_;
};

int Run(const Options& o) {
  using namespace tarvo;
  const int number = o.device.rfind("/dev/", 0) == 0
                         ? platform::LinuxDeviceBackend::NumberOf(o.device.c_str() + 5)
                         : -1;
  if (number < 0) {
    std::fprintf(stderr, "tarvo-bench-kernel-download: %s is no /dev/srN\n", o.device.c_str());
    return 2;
  }
  platform::SystemDeviceBackend drives;
  platform::Context context;
  context.SetDeviceBackend(&drives);
  const platform::ScopedContext inForce(context);

  // The job device of an update, its drive given instead of scanned.
  AtapiDevice device(false);
  DriveRecord& record = device.drives[0];
  std::snprintf(record.rootPath, sizeof record.rootPath, "%s",
                platform::LinuxDeviceBackend::RootOf(number).c_str());
  record.present = 1;
  device.driveCount = 1;
  BareLoop bare(o.device);
  if (!device.OpenDrive(0) || !bare.Open()) {
    std::fprintf(stderr, "tarvo-bench-kernel-download: %s cannot be opened (error %u)\n",
                 o.device.c_str(), device.lastOpenError);
    return 1;
  }

  std::vector<std::uint8_t> image(static_cast<std::size_t>(o.blocks) * kBlock);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 131 >> 3);
  std::vector<std::uint8_t> in(kBlock);
  const auto size = static_cast<std::int32_t>(image.size());

  // Once each before measuring.
  if (!device.WriteAndVerify(image.data(), size) || !bare.Run(image.data(), o.blocks, in.data())) {
    std::fprintf(stderr, "tarvo-bench-kernel-download: the warm-up failed (sense %02X/%02X/%02X)\n",
                 device.senseKey, device.asc, device.ascq);
    return 1;
  }
  // Three arms a round, in an order that turns with the rounds: the download,
  // the floor, and the floor once more, whose ratio to the first floor shows
  // how far two runs of the very same loop differ on this machine.
  enum Arm { kTarvo, kFloor, kControl };
  std::vector<double> us[3], ratios, controls;
  for (int round = 0; round < o.rounds; ++round) {
    double t[3] = {};
    for (int step = 0; step < 3; ++step) {
      const auto arm = static_cast<Arm>((step + round) % 3);
      const auto start = Clock::now();
      const bool ok = arm == kTarvo ? device.WriteAndVerify(image.data(), size)
                                    : bare.Run(image.data(), o.blocks, in.data());
      t[arm] = MicrosecondsPerBlock(Clock::now() - start, o.blocks);
      if (!ok) {
        std::fprintf(stderr, "tarvo-bench-kernel-download: round %d: %s failed\n", round + 1,
                     arm == kTarvo ? "WriteAndVerify" : "the bare loop");
        return 1;
      }
    }
    for (int arm = 0; arm < 3; ++arm) us[arm].push_back(t[arm]);
    ratios.push_back(t[kTarvo] / t[kFloor]);
    controls.push_back(t[kControl] / t[kFloor]);
  }
  std::printf("blocks %d  rounds %d  device %s\n", o.blocks, o.rounds, o.device.c_str());
  for (int r = 0; r < o.rounds; ++r) {
    std::printf(
        "round %d  WriteAndVerify %.1f  bare SG_IO pairs %.1f  again %.1f us/block  "
        "ratio %.3f  control %.3f\n",
        r + 1, us[kTarvo][r], us[kFloor][r], us[kControl][r], ratios[r], controls[r]);
  }
  const double fastestTarvo = *std::min_element(us[kTarvo].begin(), us[kTarvo].end());
  const double fastestFloor = *std::min_element(us[kFloor].begin(), us[kFloor].end());
  std::printf(
      "kernel-download-bench blocks=%d rounds=%d tarvo_us=%.1f floor_us=%.1f ratio=%.3f "
      "ratio_quartiles=%.3f/%.3f control=%.3f control_quartiles=%.3f/%.3f "
      "fastest_ratio=%.3f\n",
      o.blocks, o.rounds, Median(us[kTarvo]), Median(us[kFloor]), Median(ratios),
      Quartile(ratios, 1), Quartile(ratios, 3), Median(controls), Quartile(controls, 1),
      Quartile(controls, 3), fastestTarvo / fastestFloor);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--blocks" && i + 1 < argc) {
      if (!ParseCount(argv[++i], 8192, &o.blocks)) return 2;
    } else if (a == "--rounds" && i + 1 < argc) {
      if (!ParseCount(argv[++i], 1000, &o.rounds)) return 2;
    } else if (o.device.empty() && a.rfind("--", 0) != 0) {
      o.device = a;
    } else {
      std::fprintf(stderr,
                   "usage: tarvo-bench-kernel-download /dev/srN [--blocks N] [--rounds R]\n");
      return 2;
    }
  }
  if (o.device.empty()) {
    std::fprintf(stderr, "usage: tarvo-bench-kernel-download /dev/srN [--blocks N] [--rounds R]\n");
    return 2;
  }
  return Run(o);
}
