// The one decoding of a command's outcome: the sense bytes the drive left and
// the rules that make a status of them, on both transports.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "device/CommandResult.h"
#include "device/SenseCodes.h"

namespace tarvo {
namespace {

struct SenseCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::uint8_t key, asc, ascq;
};

void PrintTo(const SenseCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::uint8_t> Fixed(std::uint8_t byte2, std::uint8_t asc, std::uint8_t ascq,
                                std::size_t size = 18) {
  std::vector<std::uint8_t> s(size, 0);
  s[0] = 0x70;
  s[2] = byte2;
  if (size > 12) s[12] = asc;
  if (size > 13) s[13] = ascq;
  return s;
}

class FixedSense : public ::testing::TestWithParam<SenseCase> {};

TEST_P(FixedSense, GivesKeyCodeAndQualifier) {
  const SenseCase& c = GetParam();
  const SenseData d = DecodeFixedSense(c.bytes.data(), c.bytes.size());
  EXPECT_EQ(d.key, c.key);
  EXPECT_EQ(d.asc, c.asc);
  EXPECT_EQ(d.ascq, c.ascq);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSense,
    ::testing::Values(SenseCase{"MediumNotPresent", Fixed(0x02, 0x3A, 0x01), sense::kNotReady,
                                sense::kMediumNotPresent, 0x01},
                      SenseCase{"BecomingReady", Fixed(0x02, 0x04, 0x01), sense::kNotReady,
                                sense::kLogicalUnitNotReady, 0x01},
                      SenseCase{"UnitAttention", Fixed(0x06, 0x29, 0x00), sense::kUnitAttention,
                                0x29, 0x00},
                      // The upper bits of byte 2 (filemark, end of medium, wrong length)
                      // are not part of the key.
                      SenseCase{"FlagsBesideTheKey", Fixed(0xE5, 0x26, 0x00), 0x05, 0x26, 0x00},
                      SenseCase{"Cleared", std::vector<std::uint8_t>(32, 0), sense::kNoSense, 0, 0},
                      // The pass-through buffer (32 bytes) and the ASPI area (16 bytes)
                      // both reach the qualifier; a shorter area reads the missing bytes as
                      // zero instead of past its end.
                      SenseCase{"AspiArea", Fixed(0x02, 0x3A, 0x02, 16), 0x02, 0x3A, 0x02},
                      SenseCase{"WithoutQualifier", Fixed(0x02, 0x3A, 0x02, 13), 0x02, 0x3A, 0x00},
                      SenseCase{"KeyOnly", Fixed(0x06, 0, 0, 3), 0x06, 0x00, 0x00},
                      SenseCase{"Nothing", {}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SenseCase>& info) { return info.param.name; });

struct StatusCase {
  const char* name;
  bool delivered;
  bool timedOut;
  std::uint8_t key;
  CommandStatus status;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

class ResultStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ResultStatus, FollowsDeliveryTimeOutAndSenseKey) {
  const StatusCase& c = GetParam();
  const SenseData sense{c.key, 0x3A, 0x01};
  const CommandResult r = ResultOf(c.delivered, c.timedOut, sense);
  EXPECT_EQ(r.status, c.status);
  // The sense is kept whatever the status: the caller may still ask for it.
  EXPECT_EQ(r.sense.key, c.key);
  EXPECT_EQ(r.sense.asc, 0x3A);
  EXPECT_EQ(r.sense.ascq, 0x01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultStatus,
    ::testing::Values(
        StatusCase{"Success", true, false, sense::kNoSense, kStatusSuccess},
        StatusCase{"DriveError", true, false, sense::kNotReady, kStatusDriveError},
        StatusCase{"TimedOutWithoutSense", true, true, sense::kNoSense, kStatusTransportFailure},
        StatusCase{"TimedOutWithSense", true, true, sense::kNotReady, kStatusTransportFailure},
        StatusCase{"NotDelivered", false, false, sense::kNoSense, kStatusTransportFailure},
        StatusCase{"NotDeliveredWithSense", false, false, sense::kUnitAttention,
                   kStatusTransportFailure}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo
