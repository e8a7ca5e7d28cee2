// The simulated drive's replies, state, faults, timing and records.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "CommandLog.h"
#include "DrivesFile.h"
#include "VirtualDrive.h"
#include "package/Sha256.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Trace.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::sim {
namespace {

// Nanoseconds per millisecond. The virtual clock and the command records count in nanoseconds, so
// a command_ms of 2 shows up as a difference of 2 * kMs.
constexpr std::int64_t kMs = 1'000'000;

DriveConfig Config(const std::string& extra = "") {
  return ParseDrivesJson(R"({"drives": [{"root": "E:\\")" + extra + "}]}").drives.at(0);
}

// Reads whitespace-separated hex bytes into a block that is always resized to 12 bytes, padding
// with zeros or cutting. Execute therefore always sees a full CDB: "DF 11" becomes DF 11 and ten
// zeros, exactly as the trace lines print it. Reading stops at the first token that is not hex.
std::vector<std::uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::uint8_t> bytes;
  unsigned b;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  bytes.resize(12);
  return bytes;
}

// The outcome of one command: the reply, the data buffer handed to the drive, and the sense buffer
// it fills.
struct Answer {
  DriveReply reply;
  std::vector<std::uint8_t> data;
  // Left uninitialised here, so the sense checks in SenseAndTransfer depend on Execute writing
  // these bytes on every reply, zeros included.
  std::uint8_t sense[kFixedSenseSize];
};

class VirtualDriveTest : public ::testing::Test {
 protected:
  // Replaces any earlier drive, so tray, lock, fault counters and pending attention all start
  // over. The shared log_ keeps the records of a replaced drive. The array is the drive's address,
  // which names a drive that has no root.
  VirtualDrive& Drive(const std::string& extra = "") {
    drive_ = std::make_unique<VirtualDrive>(Config(extra), std::array<int, 4>{0, 0, 1, 0}, &log_);
    return *drive_;
  }
  // Fills the buffer with 0xCC so that any byte the drive leaves untouched stays visible, and
  // passes a null pointer when length is zero. The traces show direction 2 as "none", 1 as "in"
  // and 0 as "out". Drive must be called first, because drive_ is dereferenced.
  Answer Send(const std::string& cdb, std::uint8_t direction = 2, std::uint32_t length = 0) {
    Answer a;
    a.data.assign(length, 0xCC);
    auto block = Hex(cdb);
    a.reply =
        drive_->Execute(block.data(), direction, length ? a.data.data() : nullptr, length, a.sense);
    return a;
  }

  // Reading Now() before and after commands gives the virtual time those commands consumed.
  platform::VirtualScheduler clock_;
  CommandLog log_;
  std::unique_ptr<VirtualDrive> drive_;
};

// One table row: the drive's extra config, the CDB text, direction and buffer length, whether any
// reply comes at all, the expected sense key, ASC and ASCQ, and the bytes transferred.
struct ReplyCase {
  const char* name;
  const char* drive;
  const char* cdb;
  std::uint8_t direction;
  std::uint32_t length;
  bool answered;
  std::uint8_t sk, asc, ascq;
  std::uint32_t transferred;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// Transfer is the smaller of the CDB allocation length and the buffer length.
// InquiryShortAllocation asks for 0x24 = 36 bytes into a 96-byte buffer and gets 36;
// InquiryShortDataPhase asks for 0x60 = 96 into 40 and gets 40. EventStatusNoClass transfers only
// 4 of the 8 bytes asked for. Rows with answered false expect every code zero.
const ReplyCase kReplies[] = {
    {"TurEmpty", "", "00", 2, 0, true, 2, 0x3A, 1, 0},
    {"TurTrayOpen", R"(, "tray": "open", "medium": true)", "00", 2, 0, true, 2, 0x3A, 2, 0},
    {"TurMedium", R"(, "medium": true)", "00", 2, 0, true, 0, 0, 0, 0},
    {"TurNeverReady", R"(, "medium": true, "ready_after_polls": -1)", "00", 2, 0, true, 2, 4, 1, 0},
    {"TurUnitAttention", R"(, "unit_attention": true)", "00", 2, 0, true, 6, 0x29, 0, 0},
    {"Inquiry", "", "12 00 00 00 60", 1, 96, true, 0, 0, 0, 96},
    {"InquiryShortAllocation", "", "12 00 00 00 24", 1, 96, true, 0, 0, 0, 36},
    {"InquiryShortDataPhase", "", "12 00 00 00 60", 1, 40, true, 0, 0, 0, 40},
    {"InquiryVitalProductData", "", "12 01 80 00 60", 1, 96, true, 5, 0x24, 0, 0},
    {"InquiryDespiteUnitAttention", R"(, "unit_attention": true)", "12 00 00 00 60", 1, 96, true, 0,
     0, 0, 96},
    {"InquiryFailing", R"(, "faults": {"inquiry_failures": 1})", "12 00 00 00 60", 1, 96, true, 2,
     4, 1, 0},
    {"EventStatusMedia", "", "4A 01 00 00 10 00 00 00 08", 1, 8, true, 0, 0, 0, 8},
    {"EventStatusNoClass", "", "4A 01 00 00 00 00 00 00 08", 1, 8, true, 0, 0, 0, 4},
    {"EventStatusNotPolled", "", "4A 00 00 00 10 00 00 00 08", 1, 8, true, 5, 0x24, 0, 0},
    {"FlashId", "", "DF 11", 1, 128, true, 0, 0, 0, 128},
    {"OtherDfCommand", "", "DF 12", 1, 128, true, 5, 0x24, 0, 0},
    {"RequestSense", "", "03 00 00 00 12", 1, 18, true, 0, 0, 0, 18},
    {"Eject", "", "1B 00 00 00 02", 2, 0, true, 0, 0, 0, 0},
    {"EjectLocked", R"(, "locked": true)", "1B 00 00 00 02", 2, 0, true, 5, 0x53, 2, 0},
    {"LoadLocked", R"(, "locked": true, "tray": "open")", "1B 00 00 00 03", 2, 0, true, 0, 0, 0, 0},
    {"StartWithoutMedium", "", "1B 00 00 00 01", 2, 0, true, 2, 0x3A, 1, 0},
    {"Stop", "", "1B 00 00 00 00", 2, 0, true, 0, 0, 0, 0},
    {"UnknownOpcode", "", "EE", 2, 0, true, 5, 0x20, 0, 0},
    {"UnknownOpcodeWithData", "", "A8 00 00 00 00 00 00 00 00 01", 1, 2048, true, 5, 0x20, 0, 0},
    {"TransportFailure", R"(, "faults": {"transport_failure_on": ["12", "00"]})", "12 00 00 00 60",
     1, 96, false, 0, 0, 0, 0},
    {"TransportFailureOtherOpcodeAnswers", R"(, "faults": {"transport_failure_on": ["12"]})", "00",
     2, 0, true, 2, 0x3A, 1, 0},
    {"StopAnsweringFromTheFirst", R"(, "faults": {"stop_answering_after": 1})", "00", 2, 0, false,
     0, 0, 0, 0},
};

// Combines the drive helpers with a ReplyCase parameter for each instance.
class DriveReplyTest : public VirtualDriveTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(DriveReplyTest, SenseAndTransfer) {
  const ReplyCase& c = GetParam();
  Drive(c.drive);
  Answer a = Send(c.cdb, c.direction, c.length);
  // A transport failure is expected exactly when the row says the drive does not answer.
  EXPECT_EQ(a.reply.transportFailure, !c.answered);
  EXPECT_EQ(a.reply.senseKey, c.sk);
  EXPECT_EQ(a.reply.asc, c.asc);
  EXPECT_EQ(a.reply.ascq, c.ascq);
  EXPECT_EQ(a.reply.transferred, c.transferred);
  // Fixed-format sense data accompanies exactly the check conditions.
  EXPECT_EQ(a.sense[0], c.answered && c.sk ? 0x70 : 0x00);
  // When there is no check condition, including a transport failure, these bytes are expected to
  // be zero, matching the row's zero codes.
  EXPECT_EQ(a.sense[2], c.sk);
  EXPECT_EQ(a.sense[12], c.asc);
  EXPECT_EQ(a.sense[13], c.ascq);
  // Nothing is written past what was transferred.
  for (std::size_t i = c.transferred; i < a.data.size(); ++i) ASSERT_EQ(a.data[i], 0xCC) << i;
}

// Each instance is named after its case's name, so names must stay unique and be valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Commands, DriveReplyTest, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return info.param.name; });

// Byte 4 is 91, which is the 96-byte response less its first five bytes. Vendor, product and
// revision are space-padded to 8, 16 and 4 bytes over bytes 8 to 35, so a two-character revision
// gains two spaces. vendor_info fills bytes 36 to 45, and everything after it stays zero.
TEST_F(VirtualDriveTest, InquiryData) {
  Drive(R"(, "vendor": "ORVA", "product": "CD-RW  QMZ418T", "revision": "B1",
            "vendor_info": "2003/05/01")");
  Answer a = Send("12 00 00 00 60", 1, 96);
  const std::uint8_t head[] = {0x05, 0x80, 0x00, 0x32, 91};
  EXPECT_EQ(0, std::memcmp(a.data.data(), head, sizeof head));
  EXPECT_EQ(std::string(a.data.begin() + 8, a.data.begin() + 36), "ORVA    CD-RW  QMZ418T  B1  ");
  EXPECT_EQ(std::string(a.data.begin() + 36, a.data.begin() + 46), "2003/05/01");
  for (int i = 46; i < 96; ++i) EXPECT_EQ(a.data[i], 0) << i;
}

// Empty vendor and product texts leave their 24 bytes as zeros rather than spaces. The revision,
// not given here, is still filled.
TEST_F(VirtualDriveTest, EmptyInquiryTextsStayZero) {
  Drive(R"(, "vendor": "", "product": "")");
  Answer a = Send("12 00 00 00 60", 1, 96);
  for (int i = 8; i < 32; ++i) EXPECT_EQ(a.data[i], 0) << i;
  EXPECT_EQ(std::string(a.data.begin() + 32, a.data.begin() + 36), "B100");
}

// The flash_id hex text becomes the first four bytes of the 128-byte reply. The second drive
// replaces the first, and its zero_flash_id fault zeroes the whole reply even though an id is
// configured.
TEST_F(VirtualDriveTest, FlashIdentification) {
  Drive(R"(, "flash_id": "C2 38 00 05")");
  Answer a = Send("DF 11", 1, 128);
  EXPECT_EQ(0, std::memcmp(a.data.data(), "\xC2\x38\x00\x05", 4));
  for (int i = 4; i < 128; ++i) EXPECT_EQ(a.data[i], 0) << i;

  Drive(R"(, "flash_id": "C2 38 00 05", "faults": {"zero_flash_id": true})");
  a = Send("DF 11", 1, 128);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(a.data[i], 0) << i;
}

TEST_F(VirtualDriveTest, TrayAndLock) {
  VirtualDrive& d = Drive(R"(, "medium": true)");
  // Byte 5 of the event status reply: 0x02 closed with a disc, 0x01 after an eject, 0x00 closed
  // with no medium.
  auto doorByte = [&] { return Send("4A 01 00 00 10 00 00 00 08", 1, 8).data[5]; };
  EXPECT_EQ(doorByte(), 0x02);  // closed, with a disc
  Send("1B 00 00 00 02");
  EXPECT_TRUE(d.TrayOpen());
  EXPECT_EQ(doorByte(), 0x01);
  Send("1B 00 00 00 03");
  EXPECT_FALSE(d.TrayOpen());
  d.SetMedium(false);
  EXPECT_EQ(doorByte(), 0x00);

  // PREVENT ALLOW MEDIUM REMOVAL locks the tray.
  Send("1E 00 00 00 01");
  EXPECT_TRUE(d.Locked());
  // While locked, the eject is refused with ASC 0x53 and the tray stays closed. Unlocking lets the
  // same command succeed.
  EXPECT_EQ(Send("1B 00 00 00 02").reply.asc, 0x53);
  EXPECT_FALSE(d.TrayOpen());
  Send("1E 00 00 00 00");
  EXPECT_EQ(Send("1B 00 00 00 02").reply.senseKey, 0);
  EXPECT_TRUE(d.TrayOpen());
}

// INQUIRY and event status leave a pending unit attention alone. The first TEST UNIT READY reports
// it with sense key 6 and clears it. REQUEST SENSE also clears it, returning it as data instead of
// as a check condition.
TEST_F(VirtualDriveTest, UnitAttentionIsReportedOnceAndNotByInquiry) {
  VirtualDrive& d = Drive(R"(, "medium": true, "unit_attention": true)");
  EXPECT_EQ(Send("12 00 00 00 60", 1, 96).reply.senseKey, 0);
  EXPECT_EQ(Send("4A 01 00 00 10 00 00 00 08", 1, 8).reply.senseKey, 0);
  EXPECT_TRUE(d.UnitAttentionPending());
  EXPECT_EQ(Send("00").reply.senseKey, 6);
  EXPECT_FALSE(d.UnitAttentionPending());
  EXPECT_EQ(Send("00").reply.senseKey, 0);

  // REQUEST SENSE hands the unit attention over as data.
  d.SetUnitAttention(true);
  Answer a = Send("03 00 00 00 12", 1, 18);
  EXPECT_EQ(a.data[2], 6);
  EXPECT_EQ(a.data[12], 0x29);
  EXPECT_EQ(Send("00").reply.senseKey, 0);
}

// With ready_after_polls 2, the first two TEST UNIT READY polls fail with ASC 4 and the third
// succeeds. The INQUIRY in between does not count as a poll.
TEST_F(VirtualDriveTest, BecomingReadyForTheGivenPolls) {
  Drive(R"(, "medium": true, "ready_after_polls": 2)");
  EXPECT_EQ(Send("00").reply.asc, 0x04);
  EXPECT_EQ(Send("12 00 00 00 60", 1, 96).reply.senseKey, 0);  // only polls count
  EXPECT_EQ(Send("00").reply.asc, 0x04);
  EXPECT_EQ(Send("00").reply.senseKey, 0);
}

// With inquiry_failures 2, the first two INQUIRY commands fail with sense key 2 and the third
// transfers all 96 bytes.
TEST_F(VirtualDriveTest, InquiryFailuresThenAnswers) {
  Drive(R"(, "faults": {"inquiry_failures": 2})");
  EXPECT_EQ(Send("12 00 00 00 60", 1, 96).reply.senseKey, 2);
  EXPECT_EQ(Send("12 00 00 00 60", 1, 96).reply.senseKey, 2);
  EXPECT_EQ(Send("12 00 00 00 60", 1, 96).reply.transferred, 96u);
}

// With stop_answering_after 3, commands 1 and 2 are answered. From the third on, every command
// fails in transport whatever its opcode; a value of 1 silences the very first command.
TEST_F(VirtualDriveTest, StopsAnsweringFromTheKthCommand) {
  Drive(R"(, "faults": {"stop_answering_after": 3})");
  EXPECT_FALSE(Send("00").reply.transportFailure);
  EXPECT_FALSE(Send("12 00 00 00 60", 1, 96).reply.transportFailure);
  EXPECT_TRUE(Send("00").reply.transportFailure);
  EXPECT_TRUE(Send("12 00 00 00 60", 1, 96).reply.transportFailure);
}

// Only the writing commands count: what came before them does not move the
// place in the download where the drive falls silent.
TEST_F(VirtualDriveTest, StopsAnsweringFromTheKthWritingCommand) {
  // Five TEST UNIT READY commands and an INQUIRY do not count. With the limit at 2, the F2 command
  // is answered and the WRITE BUFFER is not, so F2 01 counts as the first writing command. Silence
  // then covers every later command.
  Drive(R"(, "faults": {"stop_answering_at_write": 2})");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Send("00").reply.transportFailure);
  EXPECT_FALSE(Send("F2 01").reply.transportFailure);
  EXPECT_FALSE(Send("12 00 00 00 60", 1, 96).reply.transportFailure);
  EXPECT_TRUE(Send("3B 05 01 00 00 00 00 00 04 00", 0, 4).reply.transportFailure);
  EXPECT_TRUE(Send("12 00 00 00 60", 1, 96).reply.transportFailure);
}

TEST_F(VirtualDriveTest, EveryCommandTakesVirtualTime) {
  // Every command takes command_ms. A command listed in slow_commands takes slow_command_seconds
  // on top of that: the INQUIRY spans 7500 + 2 ms, starting at 2 ms and ending at 7504 ms.
  Drive(R"(, "command_ms": 2, "faults": {"slow_command_seconds": 7.5, "slow_commands": ["12"]})");
  std::int64_t t0 = clock_.Now();
  Send("00");
  EXPECT_EQ(clock_.Now() - t0, 2 * kMs);
  Send("12 00 00 00 60", 1, 96);
  EXPECT_EQ(clock_.Now() - t0, 7504 * kMs);
  auto records = log_.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].startNs - t0, 2 * kMs);
  EXPECT_EQ(records[1].endNs - t0, 7504 * kMs);
}

// With no command_ms configured, each command advances the trace time by 1 ms: 0.000, 0.001 and so
// on. In the trace, status 1 pairs with kCdbGood, 2 with kCdbCheckCondition and 0 with
// kCdbNoAnswer. asc 58 is the TEST UNIT READY's 0x3A in decimal.
TEST_F(VirtualDriveTest, RecordsAndTracesEveryCommand) {
  std::vector<std::string> lines;
  platform::CurrentContext().SetTraceSink([&](const std::string& line) { lines.push_back(line); });
  Drive(R"(, "faults": {"transport_failure_on": ["DF"]})");
  Send("12 00 00 00 60", 1, 96);
  Send("00");
  Send("DF 11", 1, 128);
  // A data-out command: the digest of the bytes sent (four 0xCC) follows.
  Send("3B 05 01 00 00 00 00 00 04 00", 0, 4);
  // The sink is cleared before the assertions, so the lambda holding a reference to lines never
  // outlives it.
  platform::CurrentContext().SetTraceSink({});

  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            R"({"t":0.000,"ev":"cdb","drive":"E:","cdb":"12 00 00 00 60 00 00 00 00 00 00 00",)"
            R"("dir":"in","len":96,"status":1,"sk":0,"asc":0,"ascq":0})");
  EXPECT_EQ(lines[1],
            R"({"t":0.001,"ev":"cdb","drive":"E:","cdb":"00 00 00 00 00 00 00 00 00 00 00 00",)"
            R"("dir":"none","len":0,"status":2,"sk":2,"asc":58,"ascq":1})");
  EXPECT_EQ(lines[2],
            R"({"t":0.002,"ev":"cdb","drive":"E:","cdb":"DF 11 00 00 00 00 00 00 00 00 00 00",)"
            R"("dir":"in","len":128,"status":0,"sk":0,"asc":0,"ascq":0})");
  const std::uint8_t sent[4] = {0xCC, 0xCC, 0xCC, 0xCC};
  EXPECT_EQ(lines[3],
            R"({"t":0.003,"ev":"cdb","drive":"E:","cdb":"3B 05 01 00 00 00 00 00 04 00 00 00",)"
            R"("dir":"out","len":4,"status":1,"sk":0,"asc":0,"ascq":0,"data_sha256":")" +
                Sha256Hex(sent, 4) + "\"}");

  auto records = log_.RecordsFor("E:");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].status, kCdbGood);
  EXPECT_EQ(records[0].transferred, 96u);
  EXPECT_EQ(records[1].status, kCdbCheckCondition);
  EXPECT_EQ(records[2].status, kCdbNoAnswer);
  // Counts by opcode; only one INQUIRY was sent.
  EXPECT_EQ(log_.Count(0x12), 1);
  // The unanswered DF command still counts as received, so all four are counted.
  EXPECT_EQ(drive_->CommandsReceived(), 4);
}

// An empty DriveConfig has no root, so the name is the four address numbers joined by colons.
TEST_F(VirtualDriveTest, DriveWithoutRootIsNamedByAddress) {
  drive_ = std::make_unique<VirtualDrive>(DriveConfig{}, std::array<int, 4>{1, 0, 4, 2}, &log_);
  EXPECT_EQ(drive_->Name(), "1:0:4:2");
}

}  // namespace
}  // namespace tarvo::sim
