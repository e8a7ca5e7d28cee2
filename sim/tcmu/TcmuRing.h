// The shared memory of a TCMU device (the kernel's SCSI target, user
// backstore): a mailbox at offset 0, the command ring the mailbox points at,
// and the data area behind it. Commands are entries in the ring from the
// mailbox's cmd_tail (ours) to its cmd_head (the kernel's); each is answered
// in place and handed back by moving cmd_tail past it.
//
// The layout is the one of linux/target_core_user.h (version 2 of the
// mailbox), written out here because that header's inline functions are not
// valid C++; the tests lay out a ring with the header's own structures. Every
// offset the kernel writes is checked against the size of the mapping before
// it is followed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::sim::tcmu {

// tcmu_mailbox
inline constexpr std::uint32_t kMailboxVersion = 2;
inline constexpr std::size_t kMailboxVersionAt = 0;  // u16
inline constexpr std::size_t kMailboxFlagsAt = 2;    // u16
inline constexpr std::size_t kMailboxCmdrOffAt = 4;  // u32
inline constexpr std::size_t kMailboxCmdrSizeAt = 8;
inline constexpr std::size_t kMailboxHeadAt = 12;
inline constexpr std::size_t kMailboxTailAt = 64;  // on its own cache line
inline constexpr std::size_t kMailboxSize = 128;
inline constexpr std::uint16_t kFlagCapReadLen = 1 << 1;  // TCMU_MAILBOX_FLAG_CAP_READ_LEN

// tcmu_cmd_entry_hdr
inline constexpr std::uint32_t kOpPad = 0;
inline constexpr std::uint32_t kOpCmd = 1;
inline constexpr std::uint32_t kOpTmr = 2;
inline constexpr std::uint32_t kOpMask = 0x7;
inline constexpr std::size_t kEntryAlign = 8;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kHdrLenOpAt = 0;  // u32: length | opcode
inline constexpr std::size_t kHdrCmdIdAt = 4;  // u16
inline constexpr std::size_t kHdrUflagsAt = 7;
inline constexpr std::uint8_t kUflagUnknownOp = 0x1;
inline constexpr std::uint8_t kUflagReadLen = 0x2;

// tcmu_cmd_entry: req and rsp share the bytes behind the header, so the
// request is read in full before the response is written.
inline constexpr std::size_t kReqIovCntAt = 8;  // u32
inline constexpr std::size_t kReqIovBidiCntAt = 12;
inline constexpr std::size_t kReqIovDifCntAt = 16;
inline constexpr std::size_t kReqCdbOffAt = 24;  // u64
inline constexpr std::size_t kReqIovAt = 48;     // struct iovec[]: base (an offset here), length
inline constexpr std::size_t kIovSize = 16;
inline constexpr std::size_t kRspStatusAt = 8;
inline constexpr std::size_t kRspReadLenAt = 12;  // u32
inline constexpr std::size_t kRspSenseAt = 16;
inline constexpr std::size_t kSenseBufferSize = 96;
inline constexpr std::size_t kCmdEntrySize = 112;

// tcmu_tmr_entry
inline constexpr std::size_t kTmrTypeAt = 8;  // u8
inline constexpr std::size_t kTmrCmdCntAt = 12;
inline constexpr std::size_t kTmrCmdIdsAt = 32;  // u16[]

// SCSI status bytes the handler answers with.
inline constexpr std::uint8_t kStatusGood = 0x00;
inline constexpr std::uint8_t kStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kStatusTaskAborted = 0x40;

// One piece of a command's data: where it lies in the mapping.
struct DataSegment {
  std::uint8_t* data;
  std::size_t length;
};

class TcmuRing {
 public:
  // `base` and `size`: the whole mapping. Check Valid() before anything else.
  TcmuRing(std::uint8_t* base, std::size_t size);

  // The mailbox names a version-2 ring that lies inside the mapping; a reason
  // otherwise.
  bool Valid() const { return problem_ == nullptr; }
  const char* Problem() const { return problem_; }

  std::uint32_t RingSize() const { return cmdrSize_; }
  bool OffersReadLength() const;
  std::uint32_t Head() const;  // read with acquire ordering: the entries are written before it
  std::uint32_t Tail() const;
  void SetTail(std::uint32_t tail);  // release ordering: the answers are written before it

  // The entry at a ring offset. Null when its header does not lie in the
  // ring, its length is not a multiple of 8 or it runs past the ring's end.
  struct Entry {
    std::uint8_t* at = nullptr;
    std::uint32_t op = 0;
    std::uint32_t length = 0;
    std::uint16_t cmdId = 0;
  };
  bool EntryAt(std::uint32_t offset, Entry* entry) const;

  // A command entry's request, read before it is answered. False when a
  // count, the command block or a data segment lies outside the entry or the
  // mapping. `cdb` receives the block's first bytes, as many as the opcode's
  // group makes it (at most 12); the rest is zero.
  bool ReadCdb(const Entry& entry, std::uint8_t (&cdb)[12], std::size_t* cdbLength) const;
  std::uint32_t SegmentCount(const Entry& entry) const;  // iov_cnt
  bool Segment(const Entry& entry, std::uint32_t index, DataSegment* segment) const;

  // Writes the response of a command entry: status, fixed-format sense
  // (status CHECK CONDITION), and the length of data-in when given and the
  // kernel takes it.
  void Answer(const Entry& entry, std::uint8_t status, const std::uint8_t* sense,
              std::size_t senseLength, const std::uint32_t* readLength);
  // Marks an entry whose kind the handler does not know.
  void MarkUnknown(const Entry& entry);

  // A TMR entry's notice: its type and the ids of the commands it names.
  std::uint8_t TmrType(const Entry& entry) const;
  std::uint32_t TmrCommandCount(const Entry& entry) const;  // those that lie in the entry
  std::uint16_t TmrCommandId(const Entry& entry, std::uint32_t index) const;

 private:
  bool InMapping(std::uint64_t offset, std::uint64_t length) const;
  std::uint32_t Read32(const std::uint8_t* at) const;

  std::uint8_t* const base_;
  const std::size_t size_;
  std::uint8_t* ring_ = nullptr;
  std::uint32_t cmdrSize_ = 0;
  const char* problem_ = nullptr;
};

// Length of a command block as the kernel's target passes it on: set by the
// opcode's group (00-1F 6 bytes, 20-5F 10, 80-9F 16, A0-BF 12, C0-FF 10;
// the reserved group 60-7F as the kernel takes it, 12).
std::size_t CdbLengthOf(std::uint8_t opcode);

}  // namespace tarvo::sim::tcmu
