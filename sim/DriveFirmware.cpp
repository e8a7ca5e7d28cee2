#include "DriveFirmware.h"

#include <utility>

namespace tarvo::sim {

DriveFirmware::DriveFirmware(FirmwareConfig config) : config_(std::move(config)) {}

bool DriveFirmware::Serves(std::uint8_t opcode) {
  return opcode == 0xF2 || opcode == 0x3B || opcode == 0x3C;
}

DriveReply DriveFirmware::Execute(const std::uint8_t[12], std::uint8_t, const std::uint8_t*,
                                  std::uint8_t*, std::uint32_t) {
  DriveReply reply;
  reply.senseKey = 0x05;  // ILLEGAL REQUEST, invalid command operation code
  reply.asc = 0x20;
  reply.ascq = 0x00;
  return reply;
}

bool DriveFirmware::TakeReset() {
  return std::exchange(resetPending_, false);
}

}  // namespace tarvo::sim
