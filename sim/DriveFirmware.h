// The firmware side of a simulated drive: its flash memory and the drive's
// end of both download paths (vendor download blocks, and WRITE BUFFER /
// READ BUFFER with a flash profile and a commit).
//
// A VirtualDrive hands every command with operation code 0xF2, 0x3B or 0x3C
// to its DriveFirmware. After a successful programming the drive resets
// (TakeReset), and from then on identifies itself with Revision().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::sim {

// Outcome of one command on the drive side.
struct DriveReply {
  bool transportFailure = false;  // the drive did not answer at all
  std::uint8_t senseKey = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
  std::uint32_t transferred = 0;  // bytes moved when successful
};

// A command the drive ended with a check condition.
inline DriveReply SenseReply(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq = 0) {
  DriveReply reply;
  reply.senseKey = key;
  reply.asc = asc;
  reply.ascq = ascq;
  return reply;
}

struct FirmwareFaults {
  int writeFailBlock = -1;  // this block's write fails ...
  int writeFailPasses = 0;  // ... in this many passes
  int readbackMismatchBlock = -1;
  int readbackMismatchPasses = 0;
  bool rejectProfile = false;
  bool rejectCommit = false;
};

struct FirmwareConfig {
  std::string revision;             // revision of the firmware in flash
  std::vector<std::uint8_t> flash;  // current flash contents (may be empty)
  std::uint8_t flashId[4] = {0, 0, 0, 0};
  FirmwareFaults faults;
  // Bytes of a vendor command block (C0-FF) that reach the drive: all 12 on
  // its own bus. The Linux SCSI target passes such a block on as 10 bytes
  // (tarvo-tcmu-drive sets 10), and the drive then does not check the two it
  // never receives; the simulator keeps checking them.
  std::uint8_t vendorCdbBytes = 12;
};

class DriveFirmware {
 public:
  explicit DriveFirmware(FirmwareConfig config);

  // True for the operation codes this object serves (0xF2, 0x3B, 0x3C).
  static bool Serves(std::uint8_t opcode);

  // dataOut: bytes the host sent (direction out); dataIn: room for the reply
  // (direction in); length: the data-phase length of the request.
  DriveReply Execute(const std::uint8_t cdb[12], std::uint8_t direction,
                     const std::uint8_t* dataOut, std::uint8_t* dataIn, std::uint32_t length);

  // True once after the flash was programmed: the drive must reset now.
  bool TakeReset();
  // A drive programmed with an image it cannot run stops answering.
  bool Bricked() const { return bricked_; }

  const std::string& Revision() const { return config_.revision; }
  const std::vector<std::uint8_t>& Flash() const { return config_.flash; }
  // Control byte of the last accepted commit (0x80 or 0xA0), 0 before any.
  std::uint8_t LastCommitControl() const { return lastCommit_; }
  // How often the flash has been programmed, so that a keeper of the drive's
  // state sees a change without comparing the flash.
  std::uint32_t Programmings() const { return programmings_; }

 private:
  DriveReply Vendor(const std::uint8_t cdb[12], std::uint8_t direction, const std::uint8_t* dataOut,
                    std::uint32_t length);
  DriveReply WriteBuffer(const std::uint8_t cdb[12], std::uint8_t direction,
                         const std::uint8_t* dataOut, std::uint32_t length);
  DriveReply ReadBuffer(const std::uint8_t cdb[12], std::uint8_t direction, std::uint8_t* dataIn,
                        std::uint32_t length);
  DriveReply TakeProfile(const std::uint8_t* data, std::uint32_t length);
  DriveReply Program(std::uint32_t size);
  bool WriteFails(std::uint32_t block);

  FirmwareConfig config_;
  bool bricked_ = false;
  bool resetPending_ = false;
  std::uint8_t lastCommit_ = 0;
  std::uint32_t programmings_ = 0;
  int profileRow_ = -1;  // the drive's chip in the profile table, -1 unknown
  // The download buffer: vendor blocks and staged buffer blocks land here,
  // and programming copies from here into the flash. Allocated once.
  std::vector<std::uint8_t> buffer_;
  std::uint32_t bufferTop_ = 0;  // end of the highest byte received
  bool vendorOpen_ = false;      // between F2 01 and F2 04
  bool profileAccepted_ = false;
  std::vector<int> writeCount_;  // per block, for the fault counters
  std::vector<int> readCount_;
};

// Image format the simulated drive accepts: see SimImage.h.

}  // namespace tarvo::sim
