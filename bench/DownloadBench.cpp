// Download costs on the host: allocations during a full verified download,
// time per 2 KB block next to the bare simulated round trip, and the
// processor time of the commit pause.
//
//   tarvo-bench-download [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DriveSideBackend.h"
#include "device/AtapiDevice.h"
#include "platform/Context.h"
#include "sim/FixedSense.h"
#include "sim/SimImage.h"
#include "sim/VirtualBus.h"
#include "sim/VirtualDrive.h"

namespace tarvo::bench {

namespace {

constexpr std::uint32_t kBlock = 2048;
constexpr int kBlocksPerRun = 64;

// A drive that answers every command at once.
sim::DriveConfig InstantDrive() {
  sim::DriveConfig config;
  config.root = "E:\\";
  config.revision = "1.00";
  config.flashId = {0xBF, 0xD8, 0x00, 0x05};
  config.commandMs = 0;
  return config;
}

// One simulated machine and a job device with its drive open. With
// `hostOnly`, allocations on the drive's side of the cable are not counted.
class Rig {
 public:
  explicit Rig(bool hostOnly) : bus_(Machine()), driveSide_(bus_) {
    bus_.Install();
    if (hostOnly) platform::CurrentContext().SetDeviceBackend(&driveSide_);
    device_ = std::make_unique<AtapiDevice>();
    device_->OpenDrive(0);
  }
  ~Rig() {
    device_.reset();
    platform::CurrentContext().SetDeviceBackend(nullptr);
  }

  AtapiDevice& Device() { return *device_; }
  sim::VirtualBus& Bus() { return bus_; }

 private:
  static sim::BusConfig Machine() {
    sim::BusConfig config;
    config.drives.push_back(InstantDrive());
    return config;
  }

  sim::VirtualBus bus_;
  DriveSideBackend driveSide_;
  std::unique_ptr<AtapiDevice> device_;
};

// One download per run: a drive, once programmed, resets and is busy.
void FullVerifiedDownload(benchmark::State& state, bool hostOnly) {
  const auto image = sim::MakeSimImage("2.00", 524288, 1);
  Rig rig(hostOnly);
  for (auto _ : state) {
    AllocationCounter::Start();
    const bool ok = rig.Device().DownloadVerified(image.data(), 524288, false);
    AllocationCounter::Stop();
    state.counters["ok"] = ok;
    state.counters["allocations"] = static_cast<double>(AllocationCounter::Count());
    state.counters["alloc_bytes"] = static_cast<double>(AllocationCounter::Bytes());
  }
}

// The host's side only: AtapiDevice, its buffers and the platform layer.
void BM_VerifiedDownload524K_HostAllocations(benchmark::State& state) {
  FullVerifiedDownload(state, true);
}
BENCHMARK(BM_VerifiedDownload524K_HostAllocations)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Everything in the process, the simulated drive's log and trace included.
void BM_VerifiedDownload524K_AllAllocations(benchmark::State& state) {
  FullVerifiedDownload(state, false);
}
BENCHMARK(BM_VerifiedDownload524K_AllAllocations)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// WriteAndVerify over 64 blocks: write, read back and compare, per block.
void BM_HostBlock2K(benchmark::State& state) {
  Rig rig(false);
  const auto image = sim::MakeSimImage("2.00", kBlock * kBlocksPerRun, 1);
  const auto size = static_cast<std::int32_t>(image.size());
  for (auto _ : state) {
    if (!rig.Device().WriteAndVerify(image.data(), size)) state.SkipWithError("block failed");
    rig.Bus().Log().Clear();
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerRun);
}
BENCHMARK(BM_HostBlock2K)->Unit(benchmark::kMicrosecond);

// The same two commands per block handed straight to the simulated drive.
void BM_BareSimRoundTrip2K(benchmark::State& state) {
  sim::CommandLog log;
  sim::VirtualDrive drive(InstantDrive(), {0, 0, 0, 0}, &log);
  std::vector<std::uint8_t> out(kBlock, 0x5A);
  std::vector<std::uint8_t> in(kBlock);
  std::uint8_t sense[sim::kFixedSenseSize];
  for (auto _ : state) {
    for (std::uint32_t b = 0; b < kBlocksPerRun; ++b) {
      const std::uint32_t offset = b * kBlock;
      const std::uint8_t write[12] = {0x3B,
                                      0x05,
                                      0x01,
                                      static_cast<std::uint8_t>(offset >> 16),
                                      static_cast<std::uint8_t>(offset >> 8),
                                      0x00,
                                      0x00,
                                      0x08,
                                      0x00,
                                      0x00};
      const std::uint8_t read[12] = {0x3C,
                                     0x01,
                                     0x01,
                                     static_cast<std::uint8_t>(offset >> 16),
                                     static_cast<std::uint8_t>(offset >> 8),
                                     0x00,
                                     0x00,
                                     0x08,
                                     0x00};
      drive.Execute(write, 0, out.data(), kBlock, sense);
      drive.Execute(read, 1, in.data(), kBlock, sense);
      benchmark::DoNotOptimize(in.data());
    }
    log.Clear();
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerRun);
}
BENCHMARK(BM_BareSimRoundTrip2K)->Unit(benchmark::kMicrosecond);

// The commit pause in real time: its processor time should be near zero.
void BM_Pause3s(benchmark::State& state) {
  AtapiDevice device(false);
  for (auto _ : state) device.Pause(3.0);
}
BENCHMARK(BM_Pause3s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual and keeps their times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) realTime_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() const {
    const auto host = realTime_.find("BM_HostBlock2K");
    const auto bare = realTime_.find("BM_BareSimRoundTrip2K");
    if (host == realTime_.end() || bare == realTime_.end() || bare->second <= 0) return;
    const double hostUs = host->second / kBlocksPerRun;
    const double bareUs = bare->second / kBlocksPerRun;
    std::printf(
        "\nper 2 KB block: host %.2f us, bare simulated round trip %.2f us, ratio %.2f, host "
        "share %.2f us\n",
        hostUs, bareUs, hostUs / bareUs, hostUs - bareUs);
  }

 private:
  std::map<std::string, double> realTime_;
};

}  // namespace

}  // namespace tarvo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tarvo::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
