// SG_IO outcomes -> pass-through results, without a device.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/linux/SgIoTranslation.h"

namespace tarvo::platform {
namespace {

// One SG_IO outcome and what TranslateSgIo must make of it: whether the request counts as
// delivered, the status and transfer length left in the request, and the sense key, code and
// qualifier then found in its sense buffer.
struct SgCase {
  const char* name;
  SgIoOutcome outcome;
  bool delivered;
  std::uint8_t scsiStatus;
  std::uint32_t transferred;
  std::uint8_t key, asc, ascq;  // as read from the fixed-format sense buffer
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const SgCase& c, std::ostream* os) {
  *os << c.name;
}

// A negative ioctl result also sets error to 1, the sense length is the number of bytes given, and
// resid is the part of the request not transferred.
SgIoOutcome Outcome(int rc, std::uint8_t status, std::uint16_t host, std::uint16_t driver,
                    std::initializer_list<std::uint8_t> sense = {}, std::int32_t resid = 0) {
  SgIoOutcome o;
  o.ioctlResult = rc;
  o.error = rc < 0 ? 1 : 0;
  o.status = status;
  o.hostStatus = host;
  o.driverStatus = driver;
  o.senseLength = static_cast<std::uint8_t>(sense.size());
  std::copy(sense.begin(), sense.end(), o.sense);
  o.resid = resid;
  return o;
}

// Fixed-format sense: 70h, key, and code/qualifier in bytes 12 and 13.
std::initializer_list<std::uint8_t> kIllegalRequest = {0x70, 0, 0x05, 0, 0, 0,    0,
                                                       10,   0, 0,    0, 0, 0x20, 0};
std::initializer_list<std::uint8_t> kNoMediumF0 = {0xF0, 0, 0x02, 0, 0, 0,    0,
                                                   10,   0, 0,    0, 0, 0x3A, 1};
std::initializer_list<std::uint8_t> kDescriptorNotReady = {0x72, 0x02, 0x04, 0x01, 0, 0, 0, 0};

// Every case runs against a 96-byte request: the transfer length becomes 96 minus resid, so resid
// 60 leaves 36, while 500, larger than the request, leaves 0 instead of wrapping. Undelivered
// cases leave status, length and sense all zero; descriptor-format sense comes out in fixed-format
// positions, and a host error makes the outcome undelivered even when sense came back.
const SgCase kCases[] = {
    {"Good", Outcome(0, 0x00, 0, 0), true, 0, 96, 0, 0, 0},
    {"GoodShortTransfer", Outcome(0, 0x00, 0, 0, {}, 60), true, 0, 36, 0, 0, 0},
    {"ResidBeyondRequest", Outcome(0, 0x00, 0, 0, {}, 500), true, 0, 0, 0, 0, 0},
    {"ConditionMet", Outcome(0, 0x04, 0, 0), true, 4, 96, 0, 0, 0},
    {"CheckConditionWithSense", Outcome(0, 0x02, 0, 0x08, kIllegalRequest), true, 2, 96, 5, 0x20,
     0},
    {"CheckConditionVendorFormatCode", Outcome(0, 0x02, 0, 0x08, kNoMediumF0), true, 2, 96, 2, 0x3A,
     1},
    {"DriverSenseWithoutStatus", Outcome(0, 0x00, 0, 0x08, kIllegalRequest), true, 2, 96, 5, 0x20,
     0},
    {"DescriptorSenseBecomesFixed", Outcome(0, 0x02, 0, 0x08, kDescriptorNotReady), true, 2, 96, 2,
     0x04, 1},
    {"CheckConditionWithoutSense", Outcome(0, 0x02, 0, 0), false, 0, 0, 0, 0, 0},
    {"IoctlFailed", Outcome(-1, 0, 0, 0), false, 0, 0, 0, 0, 0},
    {"HostTimedOut", Outcome(0, 0, 0x03, 0), false, 0, 0, 0, 0, 0},
    {"HostNoConnect", Outcome(0, 0x02, 0x01, 0x08, kIllegalRequest), false, 0, 0, 0, 0, 0},
    {"DriverTimeout", Outcome(0, 0, 0, 0x06), false, 0, 0, 0, 0, 0},
    {"DriverErrorWithSuggestion", Outcome(0, 0, 0, 0x24), false, 0, 0, 0, 0, 0},
    {"SenseWithSuggestionBits", Outcome(0, 0x02, 0, 0x18, kIllegalRequest), true, 2, 96, 5, 0x20,
     0},
    {"Busy", Outcome(0, 0x08, 0, 0), false, 0, 0, 0, 0, 0},
    {"ReservationConflict", Outcome(0, 0x18, 0, 0), false, 0, 0, 0, 0, 0},
};

class SgIoTranslationTest : public ::testing::TestWithParam<SgCase> {};

// The sense array is checked at fixed-format positions 2, 12 and 13, with SenseInfoOffset pointing
// the request at it and room for 24 bytes.
TEST_P(SgIoTranslationTest, Result) {
  const SgCase& c = GetParam();
  SptdRequest request{};
  request.spt.DataTransferLength = 96;
  request.spt.SenseInfoLength = 24;
  request.spt.SenseInfoOffset = kSptdSenseOffset;
  EXPECT_EQ(TranslateSgIo(c.outcome, &request), c.delivered);
  EXPECT_EQ(request.spt.ScsiStatus, c.scsiStatus);
  EXPECT_EQ(request.spt.DataTransferLength, c.transferred);
  EXPECT_EQ(request.sense[2] & 0x0F, c.key);
  EXPECT_EQ(request.sense[12], c.asc);
  EXPECT_EQ(request.sense[13], c.ascq);
}

// The name generator uses each case's name, so names must stay valid test names and unique.
INSTANTIATE_TEST_SUITE_P(Outcomes, SgIoTranslationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The device returned 32 sense bytes but the request has room for 24: indexes up to 23 are copied,
// including the 0xAB filler from 14 on, and index 24 stays zero.
TEST(SgIoTranslation, SenseCopyStaysWithinSenseInfoLength) {
  SgIoOutcome o = Outcome(0, 0x02, 0, 0x08, kIllegalRequest);
  std::memset(o.sense + 14, 0xAB, sizeof o.sense - 14);
  o.senseLength = 32;
  SptdRequest request{};
  request.spt.SenseInfoLength = 24;
  request.spt.SenseInfoOffset = kSptdSenseOffset;
  ASSERT_TRUE(TranslateSgIo(o, &request));
  EXPECT_EQ(request.sense[23], 0xAB);
  EXPECT_EQ(request.sense[24], 0x00);
}

// Seconds become milliseconds, capped at 0x7FFFFFFF: 2147483 s gives 2147483000 ms, which fits,
// while 2147484 s would give 2147484000 and is capped, as is the largest 32-bit input; 0 stays 0.
TEST(SgIoTranslation, TimeoutInMilliseconds) {
  EXPECT_EQ(SgTimeoutMs(0), 0u);
  EXPECT_EQ(SgTimeoutMs(1), 1000u);
  EXPECT_EQ(SgTimeoutMs(108000), 108000000u);
  EXPECT_EQ(SgTimeoutMs(2147483), 2147483000u);
  EXPECT_EQ(SgTimeoutMs(2147484), 0x7FFFFFFFu);
  EXPECT_EQ(SgTimeoutMs(0xFFFFFFFFu), 0x7FFFFFFFu);
}

}  // namespace
}  // namespace tarvo::platform
