// A command served over the ring allocates nothing: the allocation counter of
// the benchmarks replaces operator new in this test program alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DrivesFile.h"
#include "bench/AllocationCounter.h"
#include "tcmu/RingDrive.h"
#include "tcmu/TcmuRing.h"
#include "tests/linux/TcmuRingFixture.h"

namespace tarvo::sim::tcmu {
namespace {

TEST(TcmuAllocationTest, BlocksWrittenAndReadBackAllocateNothing) {
  // Map, ring and data sizes match the constants TcmuDriveTest uses: a 4096-byte ring at offset
  // 128, with data from 8192.
  constexpr std::size_t kMapSize = 256 * 1024;
  constexpr std::uint64_t kData = 8192;
  // Held as 64-bit words so the fake mapping is 8-byte aligned.
  std::vector<std::uint64_t> memory(kMapSize / 8);
  auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
  tcmu_fixture_init(base, 128, 4096, 1 << 1);
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  RingDriveOptions options;
  options.logFd = fileno(log);
  DriveConfig config =
      ParseDrivesJson(R"({"drives": [{"root": "F:\\", "command_ms": 0}]})").drives.at(0);
  // The drive, the ring and the log are all set up before counting starts, so only the serving
  // loop is measured.
  RingDrive drive(std::move(config), {0, 0, 1, 0}, options);
  TcmuRing ring(base, kMapSize);

  // Whole pieces and pieces the handler gathers, in and out.
  const tcmu_fixture_segment whole[] = {{kData, 2048}};
  const tcmu_fixture_segment pieces[] = {{kData, 1024}, {kData + 4096, 1024}};
  const std::uint8_t unit[16] = {0x00};
  bench::AllocationCounter::Start();
  for (std::uint32_t block = 0; block < 64; ++block) {
    const auto mid = static_cast<std::uint8_t>(block >> 2);
    const auto low = static_cast<std::uint8_t>(block << 6);
    // Bytes 4 and 5 together hold block shifted left by six, e.g. block 5 gives 0x01 and 0x40.
    const std::uint8_t write[16] = {0x3B, 0x05, 0x01, 0x00, mid, low, 0x00, 0x08, 0x00, 0x00};
    const std::uint8_t read[16] = {0x3C, 0x01, 0x01, 0x00, mid, low, 0x00, 0x08, 0x00, 0x00};
    // Odd blocks use two 1024-byte pieces, so the path where the handler gathers data is counted
    // as well.
    const tcmu_fixture_segment* segments = block % 2 ? pieces : whole;
    const std::uint32_t count = block % 2 ? 2 : 1;
    tcmu_fixture_put_command(base, 1, write, segments, count);
    tcmu_fixture_put_command(base, 2, read, segments, count);
    tcmu_fixture_put_command(base, 3, unit, nullptr, 0);
    // Each pass serves three commands, so 64 passes give the 192 commands checked below.
    drive.ServePending(ring, nullptr);
  }
  bench::AllocationCounter::Stop();
  EXPECT_EQ(bench::AllocationCounter::Count(), 0u);
  EXPECT_EQ(drive.Drive().CommandsReceived(), 192);
  // A tail equal to the head means every placed entry was consumed.
  EXPECT_EQ(tcmu_fixture_tail(base), tcmu_fixture_head(base));
  // The log must have grown, so the counted path also includes writing log lines.
  EXPECT_GT(std::ftell(log), 0);
  std::fclose(log);
}

}  // namespace
}  // namespace tarvo::sim::tcmu
