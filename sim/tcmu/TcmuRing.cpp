/*
 * Reads and answers the TCMU mailbox and command ring mapped from a UIO device. The constructor
 * checks the mailbox version and that the command ring lies inside the mapping. EntryAt decodes an
 * entry header at a ring offset and checks that its length and contents fit. ReadCdb, SegmentCount
 * and Segment then resolve the entry's command block and data pieces, each offset checked by
 * InMapping. Answer writes the response over the same entry, and head and tail are accessed with
 * atomic ordering shared with the kernel.
 */
#include "tcmu/TcmuRing.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tarvo::sim::tcmu {

namespace {

// The kernel writes a data segment as a struct iovec whose base is an offset
// into the mapping: 8 bytes each on a 64-bit system, the only one served.
static_assert(sizeof(void*) == 8, "the ring's struct iovec is laid out for 64-bit processes");

// memcpy reads values at any alignment inside the shared mapping without treating its bytes as
// typed objects.
template <class T>
T Load(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void Store(std::uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

std::size_t CdbLengthOf(std::uint8_t opcode) {
  // The top three opcode bits select the group: READ(10), 0x28, shifted right by 5 gives 1, so its
  // length is 10 bytes.
  static constexpr std::size_t kByGroup[8] = {6, 10, 10, 12, 16, 12, 10, 10};
  return kByGroup[opcode >> 5];
}

TcmuRing::TcmuRing(std::uint8_t* base, std::size_t size) : base_(base), size_(size) {
  // On each failure, problem_ is set and the constructor returns before ring_ and cmdrSize_ are
  // assigned.
  if (base == nullptr || size < kMailboxSize) {
    problem_ = "the mapping is smaller than the mailbox";
    return;
  }
  if (Load<std::uint16_t>(base + kMailboxVersionAt) != kMailboxVersion) {
    problem_ = "the mailbox is not of version 2";
    return;
  }
  const std::uint32_t offset = Read32(base + kMailboxCmdrOffAt);
  const std::uint32_t ringSize = Read32(base + kMailboxCmdrSizeAt);
  // The ring must start past the mailbox, on an entry boundary, hold at least one command entry
  // and end inside the mapping.
  if (offset < kMailboxSize || offset % kEntryAlign != 0 || ringSize < kCmdEntrySize ||
      ringSize % kEntryAlign != 0 || !InMapping(offset, ringSize)) {
    problem_ = "the command ring does not lie inside the mapping";
    return;
  }
  ring_ = base + offset;
  cmdrSize_ = ringSize;
}

bool TcmuRing::InMapping(std::uint64_t offset, std::uint64_t length) const {
  // offset is checked first so the subtraction cannot wrap: with size 1000, offset 900 and length
  // 200, the check fails because 200 > 100.
  return offset <= size_ && length <= size_ - offset;
}

std::uint32_t TcmuRing::Read32(const std::uint8_t* at) const {
  return Load<std::uint32_t>(at);
}

bool TcmuRing::OffersReadLength() const {
  return (Load<std::uint16_t>(base_ + kMailboxFlagsAt) & kFlagCapReadLen) != 0;
}

std::uint32_t TcmuRing::Head() const {
  auto* head = reinterpret_cast<std::uint32_t*>(base_ + kMailboxHeadAt);
  // Acquire pairs with the kernel's release of the head, so entries written before the head moved
  // are visible.
  return std::atomic_ref<std::uint32_t>(*head).load(std::memory_order_acquire);
}

std::uint32_t TcmuRing::Tail() const {
  auto* tail = reinterpret_cast<std::uint32_t*>(base_ + kMailboxTailAt);
  // Relaxed is enough for the tail, whose stores come from this handler.
  return std::atomic_ref<std::uint32_t>(*tail).load(std::memory_order_relaxed);
}

void TcmuRing::SetTail(std::uint32_t tail) {
  auto* at = reinterpret_cast<std::uint32_t*>(base_ + kMailboxTailAt);
  // Release makes answers written into entries visible before the kernel sees the tail move past
  // them.
  std::atomic_ref<std::uint32_t>(*at).store(tail, std::memory_order_release);
}

bool TcmuRing::EntryAt(std::uint32_t offset, Entry* entry) const {
  if (offset % kEntryAlign != 0 || offset > cmdrSize_ || cmdrSize_ - offset < kHeaderSize) {
    return false;
  }
  std::uint8_t* at = ring_ + offset;
  const std::uint32_t lenOp = Read32(at + kHdrLenOpAt);
  // The low bits hold the op and the rest hold the length. Entries never wrap, so the length must
  // fit between offset and the ring's end.
  const std::uint32_t length = lenOp & ~kOpMask;
  if (length < kHeaderSize || length > cmdrSize_ - offset) return false;
  entry->at = at;
  entry->op = lenOp & kOpMask;
  entry->length = length;
  entry->cmdId = Load<std::uint16_t>(at + kHdrCmdIdAt);
  if (entry->op == kOpCmd) {
    // The response overlays the request: the entry holds at least the larger.
    if (length < kCmdEntrySize) return false;
    // The three counts are summed in 64 bits so the sum cannot overflow, and all their iovecs must
    // fit inside the entry.
    const std::uint64_t segments = std::uint64_t{Read32(at + kReqIovCntAt)} +
                                   Read32(at + kReqIovBidiCntAt) + Read32(at + kReqIovDifCntAt);
    if (segments > (length - kReqIovAt) / kIovSize) return false;
  } else if (entry->op == kOpTmr && length < kTmrCmdIdsAt) {
    return false;
  }
  return true;
}

bool TcmuRing::ReadCdb(const Entry& entry, std::uint8_t (&cdb)[12], std::size_t* cdbLength) const {
  std::fill(std::begin(cdb), std::end(cdb), 0);
  const auto offset = Load<std::uint64_t>(entry.at + kReqCdbOffAt);
  // The opcode byte is checked first, because it decides how many bytes to check next.
  if (!InMapping(offset, 1)) return false;
  const std::size_t length = CdbLengthOf(base_[offset]);
  if (!InMapping(offset, length)) return false;
  // A 16-byte command block is reported with length 16, but only its first 12 bytes are copied.
  std::memcpy(cdb, base_ + offset, std::min(length, sizeof cdb));
  *cdbLength = length;
  return true;
}

std::uint32_t TcmuRing::SegmentCount(const Entry& entry) const {
  return Read32(entry.at + kReqIovCntAt);
}

bool TcmuRing::Segment(const Entry& entry, std::uint32_t index, DataSegment* segment) const {
  // Only the plain iovec count bounds the index; bidi and dif pieces are never returned.
  if (index >= SegmentCount(entry)) return false;
  const std::uint8_t* iov = entry.at + kReqIovAt + std::size_t{index} * kIovSize;
  const auto offset = Load<std::uint64_t>(iov);
  const auto length = Load<std::uint64_t>(iov + 8);
  if (!InMapping(offset, length)) return false;
  segment->data = base_ + offset;
  segment->length = static_cast<std::size_t>(length);
  return true;
}

void TcmuRing::Answer(const Entry& entry, std::uint8_t status, const std::uint8_t* sense,
                      std::size_t senseLength, const std::uint32_t* readLength) {
  std::uint8_t* at = entry.at;
  at[kRspStatusAt] = status;
  // The bytes between status and read length are cleared, and so is the whole sense buffer, so
  // nothing of the request stays in the response.
  std::memset(at + kRspStatusAt + 1, 0, kRspReadLenAt - kRspStatusAt - 1);
  Store<std::uint32_t>(at + kRspReadLenAt, readLength ? *readLength : 0);
  std::memset(at + kRspSenseAt, 0, kSenseBufferSize);
  if (sense != nullptr)
    std::memcpy(at + kRspSenseAt, sense, std::min(senseLength, kSenseBufferSize));
  // The read-length flag is cleared first and set only when the caller gives a length and the
  // kernel offers the capability.
  std::uint8_t flags = at[kHdrUflagsAt] & static_cast<std::uint8_t>(~kUflagReadLen);
  if (readLength != nullptr && OffersReadLength()) flags |= kUflagReadLen;
  at[kHdrUflagsAt] = flags;
}

void TcmuRing::MarkUnknown(const Entry& entry) {
  entry.at[kHdrUflagsAt] |= kUflagUnknownOp;
}

std::uint8_t TcmuRing::TmrType(const Entry& entry) const {
  return entry.at[kTmrTypeAt];
}

std::uint32_t TcmuRing::TmrCommandCount(const Entry& entry) const {
  // The count is limited to the ids the entry can hold: 8 bytes after the id array's start hold 4
  // ids, so a count of 10 gives 4.
  const std::uint32_t room = static_cast<std::uint32_t>((entry.length - kTmrCmdIdsAt) / 2);
  return std::min(Read32(entry.at + kTmrCmdCntAt), room);
}

std::uint16_t TcmuRing::TmrCommandId(const Entry& entry, std::uint32_t index) const {
  return Load<std::uint16_t>(entry.at + kTmrCmdIdsAt + std::size_t{index} * 2);
}

}  // namespace tarvo::sim::tcmu
