#include "tcmu/CdbDirection.h"

#include <algorithm>
#include <iterator>

namespace tarvo::sim::tcmu {

namespace {
constexpr std::uint8_t kDirOut = 0;
constexpr std::uint8_t kDirIn = 1;
constexpr std::uint8_t kDirNone = 2;

// Commands whose data goes from the host to an MMC drive.
constexpr std::uint8_t kDataOut[] = {
    0x04,  // FORMAT UNIT
    0x0A,  // WRITE(6)
    0x15,  // MODE SELECT(6)
    0x1D,  // SEND DIAGNOSTIC
    0x2A,  // WRITE(10)
    0x2E,  // WRITE AND VERIFY(10)
    0x3B,  // WRITE BUFFER
    0x4C,  // LOG SELECT
    0x54,  // SEND OPC INFORMATION
    0x55,  // MODE SELECT(10)
    0x5D,  // SEND CUE SHEET
    0xA3,  // SEND KEY
    0xAA,  // WRITE(12)
    0xB6,  // SET STREAMING
    0xBF,  // SEND DISC STRUCTURE
    0xF2,  // the vendor download command (its blocks)
};
}  // namespace

std::uint8_t DataDirectionOf(std::uint8_t opcode, std::uint64_t dataLength) {
  if (dataLength == 0) return kDirNone;
  return std::find(std::begin(kDataOut), std::end(kDataOut), opcode) != std::end(kDataOut) ? kDirOut
                                                                                           : kDirIn;
}

}  // namespace tarvo::sim::tcmu
