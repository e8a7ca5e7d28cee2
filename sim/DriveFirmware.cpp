#include "DriveFirmware.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "SimImage.h"
#include "device/FlashProfileTable.h"

namespace tarvo::sim {

namespace {
// The drive's download buffer; a block beyond it is refused.
constexpr std::uint32_t kBufferCapacity = 0x200000;
constexpr std::uint32_t kVendorBlock = 4096;
constexpr std::uint32_t kBufferBlock = 2048;
// A drive with no firmware of its own in the drives file starts with an image
// of this size carrying its configured revision.
constexpr std::uint32_t kFactoryImageSize = 131072;
constexpr std::uint8_t kErased = 0xFF;

constexpr std::uint8_t kDirOut = 0;
constexpr std::uint8_t kDirIn = 1;
constexpr std::uint8_t kDirNone = 2;

constexpr std::uint32_t kShortHeaderOffset = 0x80000;

DriveReply InvalidOpcode() {
  return SenseReply(0x05, 0x20);
}
DriveReply InvalidField() {
  return SenseReply(0x05, 0x24);
}
DriveReply InvalidParameter() {
  return SenseReply(0x05, 0x26);
}
DriveReply SequenceError() {
  return SenseReply(0x05, 0x2C);
}
DriveReply WriteError() {
  return SenseReply(0x03, 0x0C);
}
DriveReply InternalFailure() {
  return SenseReply(0x04, 0x44);
}

DriveReply Done(std::uint32_t transferred) {
  DriveReply reply;
  reply.transferred = transferred;
  return reply;
}

std::uint32_t Be16(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}
std::uint32_t Be24(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | Be24(p + 1);
}

int ProfileRowOf(const std::uint8_t id[4]) {
  for (int row = 0; row < kFlashProfileRows; ++row) {
    if (std::memcmp(kFlashProfileTable[row], id, 4) == 0) return row;
  }
  return -1;
}
}  // namespace

DriveFirmware::DriveFirmware(FirmwareConfig config)
    : config_(std::move(config)),
      profileRow_(ProfileRowOf(config_.flashId)),
      buffer_(kBufferCapacity, kErased),
      writeCount_(kBufferCapacity / kBufferBlock, 0),
      readCount_(kBufferCapacity / kBufferBlock, 0) {
  if (config_.flash.empty()) {
    std::string revision = config_.revision;
    revision.resize(4, ' ');
    config_.flash = MakeSimImage(revision, kFactoryImageSize, 0);
  }
  // Programming reuses this room, so a download allocates nothing.
  config_.flash.reserve(std::max<std::size_t>(kBufferCapacity, config_.flash.size()));
  config_.revision.reserve(4);
}

bool DriveFirmware::Serves(std::uint8_t opcode) {
  return opcode == 0xF2 || opcode == 0x3B || opcode == 0x3C;
}

DriveReply DriveFirmware::Execute(const std::uint8_t cdb[12], std::uint8_t direction,
                                  const std::uint8_t* dataOut, std::uint8_t* dataIn,
                                  std::uint32_t length) {
  if (bricked_) {
    DriveReply silent;
    silent.transportFailure = true;
    return silent;
  }
  switch (cdb[0]) {
    case 0xF2:
      return Vendor(cdb, direction, dataOut, length);
    case 0x3B:
      return WriteBuffer(cdb, direction, dataOut, length);
    case 0x3C:
      return ReadBuffer(cdb, direction, dataIn, length);
    default:
      return InvalidOpcode();
  }
}

bool DriveFirmware::TakeReset() {
  return std::exchange(resetPending_, false);
}

// F2 01 opens a download, F2 03 takes a checksummed block at an address,
// F2 04 programs the flash with the given number of bytes from the buffer.
DriveReply DriveFirmware::Vendor(const std::uint8_t cdb[12], std::uint8_t direction,
                                 const std::uint8_t* dataOut, std::uint32_t length) {
  switch (cdb[1]) {
    case 0x01:
      if (direction != kDirNone && length != 0) return InvalidField();
      // A fresh download starts from an erased buffer.
      std::fill(buffer_.begin(), buffer_.begin() + bufferTop_, kErased);
      bufferTop_ = 0;
      vendorOpen_ = true;
      return Done(0);
    case 0x03: {
      if (!vendorOpen_) return SequenceError();
      const std::uint32_t address = Be32(cdb + 2);
      const std::uint32_t sent = Be16(cdb + 8);
      if (direction != kDirOut || dataOut == nullptr || sent < 3 || length != sent) {
        return InvalidField();
      }
      const std::uint32_t count = sent - 2;
      if (address > kBufferCapacity || count > kBufferCapacity - address) return InvalidField();
      std::uint16_t sum = 0;
      for (std::uint32_t i = 0; i < count; ++i) sum = static_cast<std::uint16_t>(sum + dataOut[i]);
      const std::uint32_t carried = dataOut[count] | (std::uint32_t{dataOut[count + 1]} << 8);
      if (carried != sum) return InvalidParameter();
      if (WriteFails(address / kVendorBlock)) return WriteError();
      std::memcpy(buffer_.data() + address, dataOut, count);
      bufferTop_ = std::max(bufferTop_, address + count);
      return Done(length);
    }
    case 0x04: {
      if (!vendorOpen_) return SequenceError();
      const std::uint32_t size = Be32(cdb + 6);
      const bool flagsArrived = config_.vendorCdbBytes >= 12;
      if ((flagsArrived && cdb[11] != 0x01) || size == 0 || size > kBufferCapacity) {
        return InvalidField();
      }
      vendorOpen_ = false;
      return Program(size);
    }
    default:
      return InvalidField();
  }
}

// WRITE BUFFER, mode 5, buffer 1. The control byte says what the data is: a
// flash profile, a block of the image to stage, or the order to program.
DriveReply DriveFirmware::WriteBuffer(const std::uint8_t cdb[12], std::uint8_t direction,
                                      const std::uint8_t* dataOut, std::uint32_t length) {
  if (cdb[1] != 0x05 || cdb[2] != 0x01) return InvalidField();
  const std::uint32_t offset = Be24(cdb + 3);
  const std::uint32_t declared = Be24(cdb + 6);
  const std::uint8_t control = cdb[9];

  if (control == 0x80 || control == 0xA0) {
    if (direction != kDirNone || length != 0) return InvalidField();
    if (!profileAccepted_ || bufferTop_ == 0) return SequenceError();
    if (config_.faults.rejectCommit) return InternalFailure();
    lastCommit_ = control;
    profileAccepted_ = false;
    return Program(bufferTop_);
  }
  if (direction != kDirOut || dataOut == nullptr || length == 0 || length != declared) {
    return InvalidField();
  }
  // The chips with a 4-byte profile header take their profile as plain data
  // at 0x80000, just past the largest image those drives hold.
  const bool shortHeaderChip = profileRow_ >= 0 && ProfileHeaderSize(profileRow_) == 4;
  if (control == 0x7F && offset == 0 && !shortHeaderChip) return TakeProfile(dataOut, length);
  if (control == 0x00 && offset == kShortHeaderOffset && shortHeaderChip) {
    return TakeProfile(dataOut, length);
  }
  if (control != 0x00) return InvalidField();

  if (offset > kBufferCapacity || length > kBufferCapacity - offset) return InvalidField();
  if (WriteFails(offset / kBufferBlock)) return WriteError();
  std::memcpy(buffer_.data() + offset, dataOut, length);
  bufferTop_ = std::max(bufferTop_, offset + length);
  return Done(length);
}

// A profile is accepted when its header names this drive's chip and, with a
// 6-byte header, the length it states; the data must hold the whole profile
// (the drives of some chips count the header into the stated length).
DriveReply DriveFirmware::TakeProfile(const std::uint8_t* data, std::uint32_t length) {
  if (config_.faults.rejectProfile || profileRow_ < 0) return InvalidParameter();
  const std::uint32_t header = ProfileHeaderSize(profileRow_);
  const std::uint32_t blob = ProfileRowLength(profileRow_);
  const std::uint32_t padded = blob + blob % 2;
  if (length < header || std::memcmp(data, config_.flashId, 4) != 0) return InvalidParameter();
  if (header == 6) {
    if (Be16(data + 4) != blob || length < blob || length > header + padded) {
      return InvalidParameter();
    }
  } else if (length != header + padded) {
    return InvalidParameter();
  }
  profileAccepted_ = true;
  // A new profile starts a new image.
  std::fill(buffer_.begin(), buffer_.begin() + bufferTop_, kErased);
  bufferTop_ = 0;
  return Done(length);
}

// READ BUFFER, mode 1, buffer 1: the staged bytes as they are.
DriveReply DriveFirmware::ReadBuffer(const std::uint8_t cdb[12], std::uint8_t direction,
                                     std::uint8_t* dataIn, std::uint32_t length) {
  if (cdb[1] != 0x01 || cdb[2] != 0x01) return InvalidField();
  const std::uint32_t offset = Be24(cdb + 3);
  const std::uint32_t requested = Be24(cdb + 6);
  if (direction != kDirIn || dataIn == nullptr || requested == 0 || length < requested) {
    return InvalidField();
  }
  if (offset > kBufferCapacity || requested > kBufferCapacity - offset) return InvalidField();
  std::memcpy(dataIn, buffer_.data() + offset, requested);
  const FirmwareFaults& faults = config_.faults;
  const std::uint32_t block = offset / kBufferBlock;
  if (faults.readbackMismatchBlock >= 0 &&
      block == static_cast<std::uint32_t>(faults.readbackMismatchBlock) &&
      ++readCount_[block] <= faults.readbackMismatchPasses) {
    dataIn[requested / 2] ^= 0x01;
  }
  return Done(requested);
}

// The flash takes the bytes whatever they are; only a runnable image brings
// the drive back after its reset.
DriveReply DriveFirmware::Program(std::uint32_t size) {
  config_.flash.assign(buffer_.begin(), buffer_.begin() + size);
  ++programmings_;
  char revision[4];
  if (SimImageRevision(config_.flash.data(), config_.flash.size(), revision)) {
    config_.revision.assign(revision, 4);
    resetPending_ = true;
  } else {
    bricked_ = true;
  }
  return Done(0);
}

bool DriveFirmware::WriteFails(std::uint32_t block) {
  const FirmwareFaults& faults = config_.faults;
  if (faults.writeFailBlock < 0 || block != static_cast<std::uint32_t>(faults.writeFailBlock)) {
    return false;
  }
  return ++writeCount_[block] <= faults.writeFailPasses;
}

}  // namespace tarvo::sim
