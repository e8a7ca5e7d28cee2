// Every command operation sends its exact 12-byte block, direction and
// length, as the drive receives it, on both transports.
#include <functional>

#include "CommandLog.h"
#include "SimulatedMachine.h"

namespace tarvo {
namespace {

// One command operation: the call that issues it, the block expected as space-separated hex text,
// and the direction and length the drive's log must record for it.
struct BlockCase {
  const char* name;
  std::function<void(AtapiDevice&)> send;
  const char* cdb;
  std::uint8_t direction;
  std::uint32_t length;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

// Worked rows: VendorWriteBlock(0x12345678, 4096) puts the address in bytes 2 to 5 and 0x1002 =
// 4098 in bytes 8 and 9, which is the 4096 data bytes plus two; ReadBufferBlock(0x7F800, 2048)
// puts 07 F8 00 in bytes 3 to 5 and 00 08 00 in bytes 6 to 8; the two commit modes 0x80 and 0xA0
// carry a length in the block yet move no data.
const BlockCase kBlocks[] = {
    {"TestUnitReady", [](AtapiDevice& d) { d.TestUnitReady(); },
     "00 00 00 00 00 00 00 00 00 00 00 00", kDirNone, 0},
    {"InquireIdentity", [](AtapiDevice& d) { d.InquireIdentity(); },
     "12 00 00 00 60 00 00 00 00 00 00 00", kDirIn, 96},
    {"InquiryAllArguments", [](AtapiDevice& d) { d.Inquiry(1, 1, 0x83, 0xFF, 0x07); },
     "12 03 83 00 FF 07 00 00 00 00 00 00", kDirIn, 255},
    {"InquiryMasksFlagsToOneBit", [](AtapiDevice& d) { d.Inquiry(2, 2, 0, 36, 0); },
     "12 00 00 00 24 00 00 00 00 00 00 00", kDirIn, 36},
    {"LoadTray", [](AtapiDevice& d) { d.LoadTray(); }, "1B 00 00 00 03 00 00 00 00 00 00 00",
     kDirNone, 0},
    {"EjectTray", [](AtapiDevice& d) { d.EjectTray(); }, "1B 00 00 00 02 00 00 00 00 00 00 00",
     kDirNone, 0},
    {"StopUnit", [](AtapiDevice& d) { d.StopUnit(); }, "1B 00 00 00 00 00 00 00 00 00 00 00",
     kDirNone, 0},
    {"StartStopUnitAllArguments", [](AtapiDevice& d) { d.StartStopUnit(3, 0x1F, 3, 3); },
     "1B 01 00 00 F3 00 00 00 00 00 00 00", kDirNone, 0},
    {"IsTrayOpen", [](AtapiDevice& d) { d.IsTrayOpen(); }, "4A 01 00 00 10 00 00 00 08 00 00 00",
     kDirIn, 8},
    {"GetEventStatusAllArguments", [](AtapiDevice& d) { d.GetEventStatus(3, 0x5E, 0x1234, 0x40); },
     "4A 01 00 00 5E 00 00 12 34 40 00 00", kDirIn, 0x1234},
    {"ReadFlashId", [](AtapiDevice& d) { d.ReadFlashId(); }, "DF 11 00 00 00 00 00 00 00 00 00 00",
     kDirIn, 128},
    {"VendorBegin", [](AtapiDevice& d) { d.VendorBegin(); }, "F2 01 00 00 00 00 00 00 00 00 00 00",
     kDirNone, 0},
    {"VendorWriteBlock", [](AtapiDevice& d) { d.VendorWriteBlock(0x12345678, 4096); },
     "F2 03 12 34 56 78 00 00 10 02 00 00", kDirOut, 4098},
    {"VendorEnd", [](AtapiDevice& d) { d.VendorEnd(0x00020000); },
     "F2 04 00 00 00 00 00 02 00 00 00 01", kDirNone, 0},
    {"ReadBufferBlock", [](AtapiDevice& d) { d.ReadBufferBlock(0x7F800, 2048); },
     "3C 01 01 07 F8 00 00 08 00 00 00 00", kDirIn, 2048},
    {"WriteBufferBlockData", [](AtapiDevice& d) { d.WriteBufferBlock(0x7F800, 2048, 0x00); },
     "3B 05 01 07 F8 00 00 08 00 00 00 00", kDirOut, 2048},
    {"WriteBufferBlockProfile", [](AtapiDevice& d) { d.WriteBufferBlock(0x080000, 318, 0x7F); },
     "3B 05 01 08 00 00 00 01 3E 7F 00 00", kDirOut, 318},
    {"WriteBufferBlockCommitSendsNoData", [](AtapiDevice& d) { d.WriteBufferBlock(0, 2048, 0x80); },
     "3B 05 01 00 00 00 00 08 00 80 00 00", kDirNone, 0},
    {"WriteBufferBlockBootCommitSendsNoData",
     [](AtapiDevice& d) { d.WriteBufferBlock(0, 0, 0xA0); }, "3B 05 01 00 00 00 00 00 00 A0 00 00",
     kDirNone, 0},
};

// Parameterised over every block case combined with each transport.
class CommandBlockTest : public SimulatedMachine,
                         public ::testing::WithParamInterface<std::tuple<BlockCase, Transport>> {};

// Sets up one drive with a medium at target 1 and opens it, then clears the log so the scan's and
// OpenDrive's own commands are not counted; after that, only the single command under test may
// reach the drive.
TEST_P(CommandBlockTest, DriveReceivesTheBlock) {
  const auto& [c, transport] = GetParam();
  Machine(R"({"drives": [{"root": "E:\\", "address": [0, 0, 1, 0], "medium": true}]})", transport);
  AtapiDevice device;
  ASSERT_EQ(device.DriveCount(), 1);
  ASSERT_TRUE(device.OpenDrive(0));
  Bus().Log().Clear();

  c.send(device);

  auto records = Bus().Log().Records();
  // Exactly one record: the operation sends no poll or other command around its own block.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(sim::CdbText(records[0].cdb.data()), c.cdb);
  EXPECT_EQ(records[0].direction, c.direction);
  EXPECT_EQ(records[0].length, c.length);
  // lastCdb keeps the block that was just sent, byte for byte.
  EXPECT_EQ(sim::CdbText(device.lastCdb), c.cdb);
}

// The nineteen cases times two transports give thirty-eight tests.
INSTANTIATE_TEST_SUITE_P(AllCommands, CommandBlockTest,
                         ::testing::Combine(::testing::ValuesIn(kBlocks),
                                            ::testing::Values(Transport::kPassThrough,
                                                              Transport::kAspi)),
                         [](const auto& info) {
                           // Each test is named by its case name followed by the transport's name.
                           return std::string(std::get<0>(info.param).name) +
                                  TransportName(std::get<1>(info.param));
                         });

class VendorWriteBlockTest : public SimulatedMachine {};

TEST_F(VendorWriteBlockTest, AppendsTheSixteenBitSumLowByteFirst) {
  Machine(R"({"drives": [{"root": "E:\\"}]})");
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  // Each row gives the fill byte, the byte count and the expected low and high bytes of the sum;
  // 0x1234 ones sum to 0x1234, which is stored as 34 then 12.
  struct {
    std::uint8_t fill;
    std::uint16_t count;
    std::uint8_t low, high;
  } const kSums[] = {
      {0x01, 0x1234, 0x34, 0x12},  // 4660 ones
      {0xFF, 4096, 0x00, 0xF0},    // 4096 x 255 = 0xFF000 wraps to 0xF000
      {0x00, 0, 0x00, 0x00},
  };
  for (const auto& s : kSums) {
    SCOPED_TRACE(s.count);
    // The whole buffer is first set to 0xEE, so any byte beyond the count that the sum took in
    // would change the result.
    std::fill(device.outBuffer, device.outBuffer + kBufferSize, 0xEE);
    std::fill(device.outBuffer, device.outBuffer + s.count, s.fill);
    device.VendorWriteBlock(0, s.count);
    EXPECT_EQ(device.outBuffer[s.count], s.low);
    EXPECT_EQ(device.outBuffer[s.count + 1], s.high);
    // The length sent covers the data and the two sum bytes.
    EXPECT_EQ(Bus().Log().Records().back().length, s.count + 2u);
  }
}

TEST_F(VendorWriteBlockTest, BlockTooLargeForTheBufferIsRefusedWithoutWriting) {
  Machine(R"({"drives": [{"root": "E:\\"}]})");
  AtapiDevice device;
  ASSERT_TRUE(device.OpenDrive(0));
  Bus().Log().Clear();
  // 65,535 bytes and the sum would end one byte behind the buffer.
  EXPECT_FALSE(device.VendorWriteBlock(0, 65535));
  // The refusal is reported as a transport failure, and no command appears in the log.
  EXPECT_EQ(device.lastStatus, kStatusTransportFailure);
  EXPECT_EQ(Bus().Log().Size(), 0u);
}

}  // namespace
}  // namespace tarvo
