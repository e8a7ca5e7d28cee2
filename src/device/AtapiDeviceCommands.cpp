// The command blocks: one operation per command, each a fixed 12-byte block
// with its argument bytes filled in (numbers big-endian).
#include <cstring>

#include "device/AtapiDevice.h"

namespace tarvo {

namespace {
// A zero-filled 12-byte command block. The Put helpers write big-endian from `at` onward; for
// example, Put24(3, 0x012345) sets b[3]=0x01, b[4]=0x23 and b[5]=0x45.
struct Cdb {
  std::uint8_t b[12] = {};
  explicit Cdb(std::uint8_t opcode) { b[0] = opcode; }
  void Put16(int at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
  }
  void Put24(int at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 16);
    Put16(at + 1, v);
  }
  // Writes 4 bytes, b[at] through b[at+3].
  void Put32(int at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 24);
    Put24(at + 1, v);
  }
};

bool AnyNonZero(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i]) return true;
  return false;
}
}  // namespace

bool AtapiDevice::TestUnitReady() {
  Cdb c(0x00);
  return ExecuteCommand(c.b, kDirNone, 0);
}

bool AtapiDevice::Inquiry(std::uint8_t cmdDt, std::uint8_t evpd, std::uint8_t page,
                          std::uint8_t allocation, std::uint8_t control) {
  Cdb c(0x12);
  // cmdDt goes in bit 1 and evpd in bit 0: cmdDt=1 and evpd=1 give 0x03.
  c.b[1] = static_cast<std::uint8_t>((cmdDt & 1) * 2 + (evpd & 1));
  c.b[2] = page;
  c.b[4] = allocation;
  c.b[5] = control;
  // The data-in length equals the allocation length, so the reply fits what was asked for.
  return ExecuteCommand(c.b, kDirIn, allocation);
}

bool AtapiDevice::StartStopUnit(std::uint8_t immed, std::uint8_t powerCondition,
                                std::uint8_t loadEject, std::uint8_t start) {
  Cdb c(0x1B);
  c.b[1] = immed & 1;
  // powerCondition fills the high nibble, loadEject bit 1 and start bit 0: loadEject=1 and start=0
  // give 0x02.
  c.b[4] =
      static_cast<std::uint8_t>((powerCondition & 0x0F) * 16 + (loadEject & 1) * 2 + (start & 1));
  return ExecuteCommand(c.b, kDirNone, 0);
}

bool AtapiDevice::GetEventStatus(std::uint8_t polled, std::uint8_t classRequest,
                                 std::uint16_t allocation, std::uint8_t control) {
  Cdb c(0x4A);
  c.b[1] = polled & 1;
  c.b[4] = classRequest;
  // The allocation length goes big-endian in bytes 7 and 8 and is also the data-in length.
  c.Put16(7, allocation);
  c.b[9] = control;
  return ExecuteCommand(c.b, kDirIn, allocation);
}

bool AtapiDevice::ReadFlashId() {
  Cdb c(0xDF);
  c.b[1] = 0x11;
  // The 128-byte reply lands in inBuffer, where ScanDrives copies it from.
  if (!ExecuteCommand(c.b, kDirIn, 128)) return false;
  // An all-zero reply is no identification.
  return AnyNonZero(inBuffer, 128);
}

bool AtapiDevice::VendorBegin() {
  Cdb c(0xF2);
  c.b[1] = 0x01;
  return ExecuteCommand(c.b, kDirNone, 0);
}

bool AtapiDevice::VendorWriteBlock(std::uint32_t address, std::uint16_t count) {
  // Two bytes more than the caller's data, for the checksum.
  std::uint32_t length = static_cast<std::uint32_t>(count) + 2;
  // The sum goes behind the data; when it would not fit, the length check of
  // ExecuteCommand refuses the command before anything is written.
  if (outBuffer && length <= kBufferSize) {
    std::uint16_t sum = 0;
    // 16-bit sum of the data bytes, wrapping, stored low byte first right after the data. For
    // example, bytes 0xFF and 0x03 sum to 0x0102, giving outBuffer[2]=0x02 and outBuffer[3]=0x01.
    for (std::uint32_t i = 0; i < count; ++i) sum = static_cast<std::uint16_t>(sum + outBuffer[i]);
    outBuffer[count] = static_cast<std::uint8_t>(sum);
    outBuffer[count + 1] = static_cast<std::uint8_t>(sum >> 8);
  }
  Cdb c(0xF2);
  c.b[1] = 0x03;
  c.Put32(2, address);
  c.Put16(8, length);
  return ExecuteCommand(c.b, kDirOut, length);
}

bool AtapiDevice::VendorEnd(std::uint32_t size) {
  Cdb c(0xF2);
  c.b[1] = 0x04;
  // The size goes big-endian in bytes 6 to 9.
  c.Put32(6, size);
  c.b[11] = 0x01;
  return ExecuteCommand(c.b, kDirNone, 0);
}

bool AtapiDevice::ReadBufferBlock(std::uint32_t offset, std::uint32_t length) {
  Cdb c(0x3C);
  c.b[1] = 0x01;
  c.b[2] = 0x01;
  // The offset goes in bytes 3 to 5 and the length in bytes 6 to 8, each as 24 bits big-endian.
  c.Put24(3, offset);
  c.Put24(6, length);
  return ExecuteCommand(c.b, kDirIn, length);
}

bool AtapiDevice::WriteBufferBlock(std::uint32_t offset, std::uint32_t length,
                                   std::uint8_t control) {
  Cdb c(0x3B);
  c.b[1] = 0x05;
  c.b[2] = 0x01;
  c.Put24(3, offset);
  c.Put24(6, length);
  c.b[9] = control;
  // The commit values carry no data, whatever the length field says.
  if (control == 0x80 || control == 0xA0) return ExecuteCommand(c.b, kDirNone, 0);
  // Otherwise `length` bytes are sent from outBuffer.
  return ExecuteCommand(c.b, kDirOut, length);
}

}  // namespace tarvo
