// The drive served over a TCMU ring, without a kernel: a mailbox and command
// ring laid out in ordinary memory with the kernel's own structures
// (TcmuRingFixture.c), commands placed into it as the target places them, and
// the handler's answers read back the same way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLog.h"
#include "DrivesFile.h"
#include "SimImage.h"
#include "VirtualDrive.h"
#include "package/Sha256.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Trace.h"
#include "platform/simulated/VirtualScheduler.h"
#include "tcmu/CdbEventText.h"
#include "tcmu/DriveStateFile.h"
#include "tcmu/RingDrive.h"
#include "tcmu/TcmuRing.h"
#include "tcmu/UioDevice.h"
#include "tests/linux/TcmuRingFixture.h"

namespace tarvo::sim::tcmu {
namespace {

// The layout every fixture test shares: mailbox at the map's start, command ring at kRingOffset,
// and data segments placed from kDataOffset.
constexpr std::size_t kMapSize = 256 * 1024;
constexpr std::uint32_t kRingOffset = 128;
constexpr std::uint32_t kRingSize = 4096;  // small, so that the head wraps soon
constexpr std::uint64_t kDataOffset = 8192;
// Passed as the fixture's capability flags; AShortReplyGivesItsLengthOrZerosTheRest re-initialises
// with 0 to take the offer away.
constexpr std::uint16_t kCapReadLen = 1 << 1;
// Passed as holdNs to the drive unless a test chooses its own; the held-command test measures
// against it.
constexpr std::int64_t kHoldNs = 6'000'000'000;

// Parses whitespace-separated hex bytes and pads with zeros to at least 16, never truncating; e.g.
// "00" gives sixteen zero bytes, and a 12-byte block becomes 16.
std::vector<std::uint8_t> Bytes(const std::string& hex) {
  std::istringstream in(hex);
  std::vector<std::uint8_t> bytes;
  unsigned b;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  bytes.resize(std::max<std::size_t>(bytes.size(), 16));
  return bytes;
}

// Names carry the process id so that parallel test processes do not share files.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("tarvo-tcmu-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

DriveConfig OneDrive(const std::string& keys) {
  // Builds a single-drive drives file, with `keys` spliced in after the root, so keys must start
  // with a comma, as in R"(,"medium":true)".
  DriveConfig d = ParseDrivesJson(R"({"drives": [{"root": "F:\\")" + keys + "}]}").drives.at(0);
  // Forces vendor command blocks to 10 bytes, which the vendor-block test relies on.
  d.firmware.vendorCdbBytes = 10;
  return d;
}

// Records how often the handler rang and the ring tail and clock at the last ring, so tests can
// tell which answers were released before a hold.
class Doorbells final : public Doorbell {
 public:
  explicit Doorbells(const std::uint8_t* base) : base_(base) {}
  void Ring() override {
    ++rings;
    tailAtRing = tcmu_fixture_tail(base_);
    clockAtRing = platform::NowNs();
  }
  int rings = 0;
  std::uint32_t tailAtRing = 0;
  std::int64_t clockAtRing = 0;

 private:
  const std::uint8_t* base_;
};

// One command's answer as the kernel reads it back.
struct Answer {
  // -1 until Read fills in the entry offset.
  long entry = -1;
  tcmu_fixture_answer rsp{};
  std::vector<std::uint8_t> data;  // the data segments afterwards
};

class TcmuDriveTest : public ::testing::Test {
 protected:
  // memory_ is declared before bell_, so the mapping exists when bell_ keeps its base pointer;
  // reordering the fields would break that.
  TcmuDriveTest() : memory_(kMapSize / 8 + 1), bell_(Base()) {
    tcmu_fixture_init(Base(), kRingOffset, kRingSize, kCapReadLen);
  }
  ~TcmuDriveTest() override {
    if (logFd_ >= 0) ::close(logFd_);
    std::remove(logPath_.c_str());
  }

  std::uint8_t* Base() { return reinterpret_cast<std::uint8_t*>(memory_.data()); }

  void Serve(const std::string& keys = "", RingDriveOptions options = {}) {
    // Truncates any earlier log, so LogLines sees only this drive's lines.
    logFd_ = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    options.logFd = logFd_;
    // Only a value equal to the default is replaced, so a test cannot ask for exactly the default
    // hold.
    if (options.holdNs == RingDriveOptions{}.holdNs) options.holdNs = kHoldNs;
    drive_ = std::make_unique<RingDrive>(OneDrive(keys), std::array<int, 4>{0, 0, 1, 0}, options);
    ring_ = std::make_unique<TcmuRing>(Base(), kMapSize);
    // Asserting inside a void helper only returns from Serve, so a test calling it goes on with an
    // invalid ring.
    ASSERT_TRUE(ring_->Valid()) << ring_->Problem();
  }

  // Places a command whose data lies in segments of the given lengths (one
  // after another from the data area's start, each filled with `fill` or with
  // `out`), then lets the handler serve what is pending.
  long Put(std::uint16_t id, const std::string& cdb, std::vector<std::uint64_t> lengths = {},
           std::uint8_t fill = 0xCC, const std::vector<std::uint8_t>& out = {}) {
    std::vector<tcmu_fixture_segment> segments;
    // next_ moves each command's data to a fresh area, so an earlier answer still lying in memory
    // cannot pass for a later one.
    std::uint64_t at = kDataOffset + next_;
    std::size_t from = 0;
    for (std::uint64_t n : lengths) {
      segments.push_back({at, n});
      for (std::uint64_t i = 0; i < n; ++i, ++from) {
        // `out` is consumed across all segments in order, so one vector spans the pieces; bytes
        // past its end get `fill`.
        Base()[at + i] = from < out.size() ? out[from] : fill;
      }
      at += n + 64;  // a gap, so that the pieces are not one
    }
    // Rounds the used span up to a 4096 multiple and wraps at 96 KiB; e.g. lengths {1000, 24,
    // 1024} end 2240 bytes in, so the next command starts at 4096.
    next_ = (at - kDataOffset + 4095) / 4096 * 4096 % (96 * 1024);
    const auto block = Bytes(cdb);
    const long entry = tcmu_fixture_put_command(Base(), id, block.data(), segments.data(),
                                                static_cast<std::uint32_t>(segments.size()));
    // Kept by entry offset so Read can gather the same segments back; a reused offset overwrites
    // the older record.
    segments_[entry] = segments;
    return entry;
  }

  Answer Read(long entry) {
    Answer a;
    a.entry = entry;
    tcmu_fixture_read_answer(Base(), entry, &a.rsp);
    // Concatenates the segments in order, so a reply split across pieces reads back as one buffer.
    for (const auto& s : segments_[entry]) {
      a.data.insert(a.data.end(), Base() + s.offset, Base() + s.offset + s.length);
    }
    return a;
  }

  int ServePending() { return drive_->ServePending(*ring_, &bell_); }

  Answer Send(const std::string& cdb, std::vector<std::uint64_t> lengths = {},
              const std::vector<std::uint8_t>& out = {}) {
    const long entry = Put(++id_, cdb, std::move(lengths), 0xCC, out);
    EXPECT_GE(entry, 0);
    EXPECT_GE(ServePending(), 1);  // and a padding entry before it, when the head wrapped
    // After each Send the handler must have consumed everything, padding included.
    EXPECT_EQ(tcmu_fixture_tail(Base()), tcmu_fixture_head(Base()));
    return Read(entry);
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(logPath_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  platform::VirtualScheduler clock_;
  std::vector<std::uint64_t> memory_;  // the mapping, 8-byte aligned
  Doorbells bell_;
  std::unique_ptr<RingDrive> drive_;
  std::unique_ptr<TcmuRing> ring_;
  std::map<long, std::vector<tcmu_fixture_segment>> segments_;
  std::uint64_t next_ = 0;
  std::uint16_t id_ = 0;
  std::string logPath_ = TempPath("log");
  int logFd_ = -1;
};

TEST_F(TcmuDriveTest, TheLayoutIsTheKernelHeaders) {
  EXPECT_EQ(tcmu_fixture_mailbox_size(), kMailboxSize);
  EXPECT_EQ(tcmu_fixture_command_entry_size(), kCmdEntrySize);
  Serve();
  EXPECT_EQ(ring_->RingSize(), kRingSize);
  EXPECT_TRUE(ring_->OffersReadLength());
  const long entry = Put(7, "12 00 00 00 60 00", {96});
  EXPECT_EQ(tcmu_fixture_cdb_offset(Base(), entry),
            kRingOffset + static_cast<std::uint64_t>(entry) + kCmdEntrySize);
}

struct ReplyCase {
  const char* name;
  const char* cdb;
  std::uint64_t length;  // the caller's buffer
  const char* keys;      // of the drive
  std::uint8_t status;
  std::uint8_t sense[3];
  std::uint32_t readLength;  // set when the command ends well with data in
  const char* data;          // the reply's first bytes
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// Combines the drive fixture with a parameter, so each ReplyCase runs on a fresh ring.
class TcmuReplyTest : public TcmuDriveTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(TcmuReplyTest, AnswersInPlace) {
  const ReplyCase& c = GetParam();
  Serve(c.keys);
  // A zero length sends the command with no data segment at all.
  const Answer a =
      Send(c.cdb, c.length ? std::vector<std::uint64_t>{c.length} : std::vector<std::uint64_t>{});
  EXPECT_EQ(a.rsp.status, c.status);
  // Checks the fixed-format sense layout: key at byte 2, additional length 10 at byte 7, and the
  // two further codes at bytes 12 and 13; a failed command must not claim a read length.
  if (c.status == kStatusCheckCondition) {
    EXPECT_EQ(a.rsp.sense[0], 0x70);  // fixed format
    EXPECT_EQ(a.rsp.sense[2], c.sense[0]);
    EXPECT_EQ(a.rsp.sense[7], 10);
    EXPECT_EQ(a.rsp.sense[12], c.sense[1]);
    EXPECT_EQ(a.rsp.sense[13], c.sense[2]);
    EXPECT_EQ(a.rsp.uflags & kUflagReadLen, 0);
  } else if (c.readLength > 0) {
    EXPECT_EQ(a.rsp.uflags & kUflagReadLen, kUflagReadLen);
    EXPECT_EQ(a.rsp.read_len, c.readLength);
  } else {
    EXPECT_EQ(a.rsp.uflags & kUflagReadLen, 0);
  }
  const auto want = Bytes(c.data);
  // Each hex byte takes three characters except the last, so a string of length L holds (L + 1) /
  // 3 bytes, e.g. "05 80" gives 2.
  const std::size_t n = std::strlen(c.data) == 0 ? 0 : (std::strlen(c.data) + 1) / 3;
  ASSERT_GE(a.data.size(), n);
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + n, a.data.begin())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TcmuReplyTest,
    ::testing::Values(
        // What the drive knows.
        ReplyCase{"Inquiry",
                  "12 00 00 00 60 00",
                  96,
                  "",
                  0x00,
                  {},
                  96,
                  "05 80 00 32 5B 00 00 00 4F 52 56 41 20 20 20 20 43 44"},
        ReplyCase{"InquiryForSr", "12 00 00 00 24 00", 36, "", 0x00, {}, 36, "05 80"},
        ReplyCase{
            "TestUnitReadyEmpty", "00 00 00 00 00 00", 0, "", 0x02, {0x02, 0x3A, 0x01}, 0, ""},
        ReplyCase{
            "TestUnitReadyTrayOpen", "00", 0, R"(,"tray":"open")", 0x02, {0x02, 0x3A, 0x02}, 0, ""},
        ReplyCase{"TestUnitReadyDisc", "00", 0, R"(,"medium":true)", 0x00, {}, 0, ""},
        ReplyCase{"EventStatusClosedEmpty",
                  "4A 01 00 00 10 00 00 00 08 00",
                  8,
                  "",
                  0x00,
                  {},
                  8,
                  "00 06 04 10 00 00"},
        ReplyCase{"EventStatusTrayOpen",
                  "4A 01 00 00 10 00 00 00 08 00",
                  8,
                  R"(,"tray":"open")",
                  0x00,
                  {},
                  8,
                  "00 06 04 10 00 01"},
        ReplyCase{"Eject", "1B 00 00 00 02 00", 0, "", 0x00, {}, 0, ""},
        ReplyCase{"EjectLocked",
                  "1B 00 00 00 02 00",
                  0,
                  R"(,"locked":true)",
                  0x02,
                  {0x05, 0x53, 0x02},
                  0,
                  ""},
        ReplyCase{"FlashIdentification",
                  "DF 11 00 00 00 00 00 00 00 00",
                  128,
                  R"(,"flash_id":"C2 11 00 01")",
                  0x00,
                  {},
                  128,
                  "C2 11 00 01 00"},
        ReplyCase{"ReadBufferBeforeAnyWrite",
                  "3C 01 01 00 00 00 00 08 00 00",
                  2048,
                  "",
                  0x00,
                  {},
                  2048,
                  "FF FF FF FF"},
        // What sr sends when it attaches the drive, which the drive does not know.
        ReplyCase{"ModeSense6", "1A 00 2A 00 80 00", 128, "", 0x02, {0x05, 0x20, 0x00}, 0, ""},
        ReplyCase{"GetConfiguration",
                  "46 00 00 00 00 00 00 00 08 00",
                  8,
                  "",
                  0x02,
                  {0x05, 0x20, 0x00},
                  0,
                  ""},
        ReplyCase{
            "ReadToc", "43 00 00 00 00 00 00 00 0C 00", 12, "", 0x02, {0x05, 0x20, 0x00}, 0, ""},
        ReplyCase{"ReadCapacity",
                  "25 00 00 00 00 00 00 00 00 00",
                  8,
                  "",
                  0x02,
                  {0x05, 0x20, 0x00},
                  0,
                  ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(TcmuDriveTest, AShortReplyGivesItsLengthOrZerosTheRest) {
  // The caller's buffer is larger than what the drive answers: with the
  // read length offered the kernel hears how much came; without, the rest of
  // the buffer is zero instead of what was there before.
  Serve();
  // Inquiry allocating 36 into a 512-byte buffer: with the read length offered, byte 36 must still
  // hold Put's 0xCC fill.
  Answer a = Send("12 00 00 00 24 00", {512});
  EXPECT_EQ(a.rsp.read_len, 36u);
  EXPECT_EQ(a.data[36], 0xCC);

  // Rebuilds the mailbox without the read-length capability and attaches a new ring; the same
  // drive carries on.
  tcmu_fixture_init(Base(), kRingOffset, kRingSize, 0);
  ring_ = std::make_unique<TcmuRing>(Base(), kMapSize);
  // Two pieces this time, so the zeroing must also reach into the second segment.
  a = Send("12 00 00 00 24 00", {300, 212});
  EXPECT_EQ(a.rsp.uflags & kUflagReadLen, 0);
  EXPECT_EQ(a.data[0], 0x05);
  EXPECT_EQ(std::count(a.data.begin() + 36, a.data.end(), 0), 512 - 36);
}

TEST_F(TcmuDriveTest, BlocksInPiecesAreGatheredAndReadBack) {
  Serve();
  std::vector<std::uint8_t> block(2048);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // The caller's data lies in the data area in pieces, as the kernel's
  // blocks may; the drive gets it whole.
  Answer w = Send("3B 05 01 00 08 00 00 08 00 00", {1000, 24, 1024}, block);
  EXPECT_EQ(w.rsp.status, kStatusGood);
  EXPECT_EQ(w.rsp.uflags & kUflagReadLen, 0);
  // Read back through differently sized pieces (700 + 1348), so gathering and scattering are
  // checked independently.
  Answer r = Send("3C 01 01 00 08 00 00 08 00 00", {700, 1348});
  EXPECT_EQ(r.rsp.status, kStatusGood);
  EXPECT_EQ(r.rsp.read_len, 2048u);
  EXPECT_EQ(r.data, block);
  // One log line per command served.
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(TcmuDriveTest, PaddingAtTheRingsEndIsPassed) {
  Serve(R"(,"medium":true)");
  // Commands one at a time until the head has wrapped twice: each wrap puts a
  // padding entry at the ring's end, which the handler steps over.
  std::uint32_t wraps = 0;
  std::uint32_t last = 0;
  // An entry offset below the previous one means the head wrapped; the 200-command cap keeps a
  // broken ring from looping forever.
  for (int i = 0; i < 200 && wraps < 2; ++i) {
    const Answer a = Send("00 00 00 00 00 00");
    EXPECT_EQ(a.rsp.status, kStatusGood);
    if (static_cast<std::uint32_t>(a.entry) < last) ++wraps;
    last = static_cast<std::uint32_t>(a.entry);
  }
  EXPECT_EQ(wraps, 2u);
  // Several entries at once, across the end.
  while (tcmu_fixture_head(Base()) < kRingSize - 200) Send("00");
  std::vector<long> entries;
  for (int i = 0; i < 5; ++i) entries.push_back(Put(++id_, "00"));
  EXPECT_EQ(ServePending(), 6);  // five commands and one padding
  EXPECT_EQ(tcmu_fixture_tail(Base()), tcmu_fixture_head(Base()));
  for (long e : entries) EXPECT_EQ(Read(e).rsp.status, kStatusGood);
}

// A vendor command block arrives through the target as 10 bytes: the drive
// behind the ring must not need bytes 10-11, while the simulator's drive,
// which gets all 12 from its host, keeps checking them.
TEST_F(TcmuDriveTest, VendorBlocksWithoutBytes10And11ProgramOnlyBehindTheRing) {
  const std::vector<std::uint8_t> image = MakeSimImage("B1ZZ", 131072, 5);
  Serve();
  EXPECT_EQ(Send("F2 01 00 00 00 00 00 00 00 00").rsp.status, kStatusGood);
  for (std::uint32_t block = 0; block < 32; ++block) {
    std::vector<std::uint8_t> data(image.begin() + block * 4096,
                                   image.begin() + block * 4096 + 4096);
    std::uint16_t sum = 0;
    // A 16-bit sum of the block's bytes, appended low byte first, making the 4098 bytes sent.
    for (std::uint8_t b : data) sum = static_cast<std::uint16_t>(sum + b);
    data.push_back(static_cast<std::uint8_t>(sum));
    data.push_back(static_cast<std::uint8_t>(sum >> 8));
    char cdb[64];
    // Bytes 3 and 4 take bits 16-23 and 8-15 of block * 4096; e.g. block 17 is 0x11000, giving 01
    // and 10.
    std::snprintf(cdb, sizeof cdb, "F2 03 00 %02X %02X 00 00 00 10 02", (block * 4096) >> 16,
                  ((block * 4096) >> 8) & 0xFF);
    ASSERT_EQ(Send(cdb, {4098}, data).rsp.status, kStatusGood) << block;
    // The log says which bytes the block carried.
    const std::string line = LogLines().back();
    EXPECT_NE(line.find(R"("data_sha256":")" + Sha256Hex(data.data(), data.size()) + "\"}"),
              std::string::npos)
        << line;
  }
  // F2 04 with the size; its byte 11 (0x01 from the host) never arrives.
  const Answer end = Send("F2 04 00 00 00 00 00 02 00 00 00 01");
  EXPECT_EQ(end.rsp.status, kStatusGood);
  EXPECT_EQ(drive_->Drive().Revision(), "B1ZZ");
  EXPECT_EQ(drive_->Drive().Firmware().Flash(), image);
  const std::string last = LogLines().back();
  // The logged block is shown as 12 bytes, with the two that never arrived as zeros.
  EXPECT_NE(last.find(R"("cdb":"F2 04 00 00 00 00 00 02 00 00 00 00")"), std::string::npos) << last;

  // The same command blocks, bytes 10-11 zero, straight to the simulator's drive.
  VirtualDrive direct(ParseDrivesJson(R"({"drives": [{"root": "F:\\"}]})").drives.at(0),
                      {0, 0, 1, 0}, nullptr);
  std::uint8_t sense[kFixedSenseSize];
  std::uint8_t open[12] = {0xF2, 0x01};
  EXPECT_EQ(direct.Execute(open, 2, nullptr, 0, sense).senseKey, 0);
  std::uint8_t shortEnd[12] = {0xF2, 0x04, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0};
  const DriveReply refused = direct.Execute(shortEnd, 2, nullptr, 0, sense);
  EXPECT_EQ(refused.senseKey, 0x05);
  EXPECT_EQ(refused.asc, 0x24);
  EXPECT_EQ(direct.Firmware().Programmings(), 0u);
}

TEST_F(TcmuDriveTest, ACommandTheDriveDoesNotAnswerIsHeldThenLetGo) {
  // The fault makes commands with first byte DF go unanswered by the drive.
  Serve(R"(,"medium":true,"faults":{"transport_failure_on":["DF"]})");
  const long before = Put(1, "00");
  const long silent = Put(2, "DF 11 00 00 00 00 00 00 00 00", {128});
  const long after = Put(3, "00");
  const std::int64_t start = clock_.Now();
  // All three are consumed in this one call, including the held one.
  EXPECT_EQ(ServePending(), 3);
  // The answers before it reach the kernel first; then the ring waits.
  EXPECT_EQ(bell_.rings, 1);
  // The single ring came with the tail stopped at the silent entry, so only the answer before it
  // had been released.
  EXPECT_EQ(bell_.tailAtRing, static_cast<std::uint32_t>(silent));
  EXPECT_EQ(Read(before).rsp.status, kStatusGood);
  // The call itself took at least the hold time on the test's clock, while the doorbell rang
  // before the hold ran out.
  EXPECT_GE(clock_.Now() - start, kHoldNs);
  EXPECT_LT(bell_.clockAtRing - start, kHoldNs);
  // Let go with the answer the target gave meanwhile; later commands go on.
  const Answer held = Read(silent);
  EXPECT_EQ(held.rsp.status, kStatusCheckCondition);
  EXPECT_EQ(held.rsp.sense[2], 0x02);
  EXPECT_EQ(held.rsp.sense[12], 0x08);
  EXPECT_EQ(Read(after).rsp.status, kStatusGood);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  // The held command is logged as sent in with 128 bytes and status 0, although the kernel got a
  // check condition.
  EXPECT_NE(lines[1].find(
                R"("cdb":"DF 11 00 00 00 00 00 00 00 00 00 00","dir":"in","len":128,"status":0)"),
            std::string::npos)
      << lines[1];
}

TEST_F(TcmuDriveTest, AbortedCommandsNeverReachTheDrive) {
  Serve(R"(,"medium":true)");
  const long write = Put(41, "3B 05 01 00 00 00 00 08 00 00", {2048});
  const long ready = Put(42, "00");
  const std::uint16_t aborted[] = {41};
  // A task management entry aborting id 41, placed after both commands; ServePending counts it as
  // the third entry.
  ASSERT_GE(tcmu_fixture_put_tmr(Base(), 1, aborted, 1), 0);
  EXPECT_EQ(ServePending(), 3);
  EXPECT_EQ(tcmu_fixture_tail(Base()), tcmu_fixture_head(Base()));
  EXPECT_EQ(Read(write).rsp.status, kStatusTaskAborted);
  EXPECT_EQ(Read(ready).rsp.status, kStatusGood);
  // Only the ready command reached the drive, and only it was logged.
  EXPECT_EQ(drive_->Drive().CommandsReceived(), 1);
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(TcmuDriveTest, AnEntryOfAnotherKindIsMarkedAndPassed) {
  Serve(R"(,"medium":true)");
  // A raw entry with a length of 16 and an op other than a command's, placed ahead of a normal
  // command.
  const long odd = tcmu_fixture_put_raw(Base(), 16 | 3, 16);
  const long ready = Put(5, "00");
  EXPECT_EQ(ServePending(), 2);
  EXPECT_EQ(Read(odd).rsp.uflags & kUflagUnknownOp, kUflagUnknownOp);
  EXPECT_EQ(Read(ready).rsp.status, kStatusGood);
}

struct MalformedCase {
  const char* name;
  void (*spoil)(std::uint8_t* base, long entry);
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.name;
}

class TcmuMalformedTest : public TcmuDriveTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

// Each spoiled entry must stop serving with -1 and a problem, leave the tail on that entry, and
// run nothing on the drive.
TEST_P(TcmuMalformedTest, NothingIsRunAndTheTailStays) {
  Serve(R"(,"medium":true)");
  const long entry = Put(9, "3B 05 01 00 00 00 00 08 00 00", {2048});
  GetParam().spoil(Base(), entry);
  EXPECT_EQ(ServePending(), -1);
  EXPECT_NE(drive_->Problem(), nullptr);
  EXPECT_EQ(tcmu_fixture_tail(Base()), static_cast<std::uint32_t>(entry));
  EXPECT_EQ(drive_->Drive().CommandsReceived(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TcmuMalformedTest,
    ::testing::Values(MalformedCase{"CdbOutsideTheMapping",
                                    [](std::uint8_t* base, long e) {
                                      tcmu_fixture_set_cdb_offset(base, e, kMapSize - 4);
                                    }},
                      MalformedCase{"SegmentOutsideTheMapping",
                                    [](std::uint8_t* base, long e) {
                                      tcmu_fixture_set_segment(base, e, 0, {kMapSize - 100, 2048});
                                    }},
                      MalformedCase{
                          "SegmentLengthWraps",
                          [](std::uint8_t* base, long e) {
                            // An all-ones length makes offset + length overflow 64 bits, so a
                            // bounds check on the sum alone would pass it.
                            tcmu_fixture_set_segment(base, e, 0, {kDataOffset, ~std::uint64_t{0}});
                          }},
                      MalformedCase{"LengthPastTheHead",
                                    [](std::uint8_t* base, long e) {
                                      // The entry's first four bytes hold the length in the upper
                                      // bits and 1 in the low bits; here the length reaches past
                                      // the head.
                                      std::uint32_t lenOp = (kRingSize - 8) | 1;
                                      std::memcpy(base + kRingOffset + e, &lenOp, 4);
                                    }},
                      MalformedCase{"LengthShorterThanAHeader",
                                    [](std::uint8_t* base, long e) {
                                      std::uint32_t lenOp = 4 | 1;
                                      std::memcpy(base + kRingOffset + e, &lenOp, 4);
                                    }}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(TcmuRingTest, AMailboxThatDoesNotFitIsRefused) {
  std::vector<std::uint64_t> memory(kMapSize / 8);
  auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
  tcmu_fixture_init(base, kRingOffset, kRingSize, 0);
  EXPECT_TRUE(TcmuRing(base, kMapSize).Valid());
  // Map sizes too small to hold the whole ring, or even the mailbox, must be refused.
  EXPECT_FALSE(TcmuRing(base, kRingOffset + kRingSize - 8).Valid());
  EXPECT_FALSE(TcmuRing(base, 64).Valid());
  tcmu_fixture_init(base, 64, kRingSize, 0);  // over the mailbox
  EXPECT_FALSE(TcmuRing(base, kMapSize).Valid());
  tcmu_fixture_init(base, kRingOffset, kRingSize, 0);
  base[0] = 1;  // version 1
  EXPECT_FALSE(TcmuRing(base, kMapSize).Valid());
}

// The log lines are the simulator's own "cdb" events, byte for byte.
TEST(CdbEventTextTest, SameLineAsTheSimulatorsTranscript) {
  platform::Context context;
  platform::ScopedContext inForce(context);
  platform::VirtualScheduler clock;
  clock.Sleep(12'345'678'901);
  const std::uint8_t cdb[12] = {0x3B, 0x05, 0x01, 0x00, 0x08, 0x00,
                                0x00, 0x08, 0x00, 0xA0, 0xFF, 0x01};
  // Drive names include a quote, a backslash, a control byte and non-ASCII bytes, so both
  // formatters must escape them the same way.
  for (const char* name : {"E:", "0:0:1:0", "\"\\\x01\xC3\xA9"}) {
    // Every status is tried with every name, together with the largest 32-bit length, so the
    // widest numbers are compared too.
    for (int status : {kCdbNoAnswer, kCdbGood, kCdbCheckCondition}) {
      CommandRecord record;
      record.drive = name;
      std::copy(cdb, cdb + 12, record.cdb.begin());
      record.direction = static_cast<std::uint8_t>(status);
      record.length = 4294967295u;
      record.status = status;
      record.senseKey = 5;
      record.asc = 0x24;
      record.ascq = 255;
      platform::TraceLine line("cdb");
      AddCdbFields(line, record);

      CdbEventText text(name);
      const std::string_view ours =
          text.Format({clock.Now(), cdb, record.direction, record.length, status, 5, 0x24, 255});
      // The fast formatter must match the simulator's trace line byte for byte, including the
      // trailing newline.
      EXPECT_EQ(std::string(ours), line.Text() + "\n");

      // With the digest of the data sent out.
      const std::uint8_t data[3] = {0x00, 0xAB, 0xFF};
      const Sha256Digest digest = Sha256Of(data, sizeof data);
      // Adds the digest to the same trace line, so the second comparison checks the digest field
      // as well.
      AddDataDigest(line, data, sizeof data);
      const std::string_view withDigest = text.Format(
          {clock.Now(), cdb, record.direction, record.length, status, 5, 0x24, 255, digest.data()});
      EXPECT_EQ(std::string(withDigest), line.Text() + "\n");
    }
  }
}

class TcmuStateTest : public TcmuDriveTest {
 protected:
  // Also removes the .new sibling, which the state writing may leave behind.
  ~TcmuStateTest() override {
    std::remove(statePath_.c_str());
    std::remove((statePath_ + ".new").c_str());
  }
  RingDriveOptions WithState() {
    RingDriveOptions o;
    o.stateFile = statePath_;
    return o;
  }
  std::string statePath_ = TempPath("state.json");
};

TEST_F(TcmuStateTest, ARestartedHandlerGoesOnWithTheProgrammedDrive) {
  Serve(R"(,"revision":"B100","medium":true)", WithState());
  // A state file already exists after Serve, before any command is sent.
  ASSERT_TRUE(ReadDriveState(statePath_));
  EXPECT_EQ(ReadDriveState(statePath_)->revision, "B100");
  // A download through the vendor commands, programmed at its end.
  const std::vector<std::uint8_t> image = MakeSimImage("B1ZZ", 4096, 9);
  ASSERT_EQ(Send("F2 01").rsp.status, kStatusGood);
  std::vector<std::uint8_t> data(image);
  std::uint16_t sum = 0;
  for (std::uint8_t b : image) sum = static_cast<std::uint16_t>(sum + b);
  data.push_back(static_cast<std::uint8_t>(sum));
  data.push_back(static_cast<std::uint8_t>(sum >> 8));
  ASSERT_EQ(Send("F2 03 00 00 00 00 00 00 10 02", {4098}, data).rsp.status, kStatusGood);
  ASSERT_EQ(Send("F2 04 00 00 00 00 00 00 10 00").rsp.status, kStatusGood);

  const std::string text = ReadText(statePath_);
  // Matched on the exact text, so the state file keeps this key, spacing and line end.
  EXPECT_NE(text.find("\"revision\": \"B1ZZ\",\n"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("\"firmware_sha256\": \"" + Sha256Hex(image.data(), image.size()) + "\""),
            std::string::npos);
  EXPECT_NE(text.find("\"bricked\": false"), std::string::npos);

  // Another handler, the same drives file entry and the state: the new revision.
  DriveConfig config = OneDrive(R"(,"revision":"B100","medium":true)");
  // A fresh drive built from the drives file and the saved state must come up with the programmed
  // firmware, not the configured B100.
  ApplyDriveState(*ReadDriveState(statePath_), &config);
  VirtualDrive again(std::move(config), {0, 0, 1, 0}, nullptr);
  EXPECT_EQ(again.Revision(), "B1ZZ");
  EXPECT_EQ(again.Firmware().Flash(), image);
}

TEST_F(TcmuStateTest, TrayAndDiscAreKeptAndABrickedDriveStaysSilent) {
  Serve(R"(,"medium":true)", WithState());
  ASSERT_EQ(Send("1B 00 00 00 02 00").rsp.status, kStatusGood);  // eject
  EXPECT_TRUE(ReadDriveState(statePath_)->trayOpen);

  DriveState state = *ReadDriveState(statePath_);
  EXPECT_FALSE(Bricked(state));
  // Overwriting the flash with a uniform pattern must leave a state that, once applied, gives a
  // drive that answers nothing.
  state.flash.assign(131072, 0x5A);
  WriteDriveState(statePath_, state);
  DriveConfig config = OneDrive("");
  ApplyDriveState(*ReadDriveState(statePath_), &config);
  EXPECT_TRUE(config.trayOpen);
  VirtualDrive dead(std::move(config), {0, 0, 1, 0}, nullptr);
  std::uint8_t inquiry[12] = {0x12, 0, 0, 0, 96};
  std::uint8_t reply[96];
  std::uint8_t sense[kFixedSenseSize];
  // A bricked drive fails at the transport rather than returning sense data.
  EXPECT_TRUE(dead.Execute(inquiry, 1, reply, 96, sense).transportFailure);
}

TEST_F(TcmuStateTest, AStateThatDoesNotHoldTogetherIsRefused) {
  // A missing file reads as no state rather than an error.
  EXPECT_FALSE(ReadDriveState(statePath_));  // none yet
  Serve("", WithState());
  const std::string good = ReadText(statePath_);
  // Each edit breaks one thing: the flash contents, the flash size, the tray value, or a required
  // key; each must throw DriveStateError.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\"flash\": \"54", "\"flash\": \"55"},
           {"\"flash_bytes\": 131072", "\"flash_bytes\": 3"},
           {"\"tray\": \"closed\"", "\"tray\": \"ajar\""},
           {"\"revision\"", "\"revisions\""}}) {
    std::string bad = good;
    const std::size_t at = bad.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bad.replace(at, from.size(), to);
    std::ofstream(statePath_) << bad;
    EXPECT_THROW(ReadDriveState(statePath_), DriveStateError) << to;
  }
}

TEST(UioDeviceTest, BackstoreFolderFromTheDevicesName) {
  // The folder is core/user_<second part>/<third part>; fewer than four parts, an empty or
  // non-numeric number, or another prefix gives "".
  EXPECT_EQ(BackstoreFolder("tcm-user/0/cd0/tarvo/cd0", "/cfg"), "/cfg/core/user_0/cd0");
  EXPECT_EQ(BackstoreFolder("tcm-user/12/x/", "/cfg"), "/cfg/core/user_12/x");
  EXPECT_EQ(BackstoreFolder("tcm-user/0/cd0", "/cfg"), "");
  EXPECT_EQ(BackstoreFolder("tcm-user//cd0/c", "/cfg"), "");
  EXPECT_EQ(BackstoreFolder("tcm-user/a/cd0/c", "/cfg"), "");
  EXPECT_EQ(BackstoreFolder("uio_pdrv/0/cd0/c", "/cfg"), "");
}

TEST(UioDeviceTest, MapsTheSizeSysfsGivesAndFindsTheTimeOut) {
  namespace fs = std::filesystem;
  const fs::path root = TempPath("sys");
  fs::create_directories(root / "class/uio/uio3/maps/map0");
  fs::create_directories(root / "kernel/config/target/core/user_0/cd1/attrib");
  // The size is given in hex: 0x2000 is 8192, matching the 8192-byte device file made below.
  std::ofstream(root / "class/uio/uio3/maps/map0/size") << "0x2000\n";
  std::ofstream(root / "class/uio/uio3/name") << "tcm-user/0/cd1/tarvo/cd1\n";
  // The time-out is read from the backstore folder that the uio name leads to under root.
  std::ofstream(root / "kernel/config/target/core/user_0/cd1/attrib/cmd_time_out") << "5\n";
  const fs::path device = root / "uio3";
  {
    std::ofstream out(device, std::ios::binary);
    out << std::string(8192, '\0');
  }
  std::string error;
  auto uio = UioDevice::Open(device.string(), &error, root.string());
  ASSERT_TRUE(uio) << error;
  EXPECT_EQ(uio->Size(), 8192u);
  EXPECT_EQ(uio->CommandTimeOutSeconds(), 5);
  // The device is closed before its size file is removed and it is opened again.
  uio.reset();
  fs::remove(root / "class/uio/uio3/maps/map0/size");
  EXPECT_FALSE(UioDevice::Open(device.string(), &error, root.string()));
  // The failure names the missing map size in the error text.
  EXPECT_NE(error.find("map size"), std::string::npos);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tarvo::sim::tcmu
