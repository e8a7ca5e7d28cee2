/*
 * Runs a VirtualDrive as the TCMU ring handler. ServePending walks entries from tail to head: it
 * first collects task-management aborts across the whole span, then passes each command to
 * ServeCommand and advances the tail past every entry. ServeCommand reads the command block and
 * data segments and uses a single segment in place, or gathers several through the staging buffer.
 * It runs the command on the drive, writes status, sense and read length into the same entry, logs
 * a cdb event and calls KeepState. KeepState rewrites the state file only when the programming
 * count, tray, medium or lock differs from what was last saved.
 */
#include "tcmu/RingDrive.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CommandLog.h"
#include "FixedSense.h"
#include "package/Sha256.h"
#include "platform/Clock.h"
#include "tcmu/CdbDirection.h"
#include "tcmu/DriveStateFile.h"

namespace tarvo::sim::tcmu {

namespace {

constexpr std::uint8_t kDirOut = 0;
constexpr std::uint8_t kDirIn = 1;

// What a command is answered with when the handler cannot hand it to the
// drive: its data lies in more pieces than the handler gathers.
constexpr std::uint8_t kIllegalRequest = 0x05;
constexpr std::uint8_t kInvalidFieldInCdb = 0x24;
// What a held command is finally answered with; the target has long given
// its own answer (NOT READY, logical unit communication failure) and drops it.
constexpr std::uint8_t kNotReady = 0x02;
constexpr std::uint8_t kCommunicationFailure = 0x08;

}  // namespace

RingDrive::RingDrive(DriveConfig config, std::array<int, 4> address, RingDriveOptions options)
    : options_(std::move(options)),
      drive_(std::move(config), address, nullptr),
      eventText_(drive_.Name()),
      startNs_(platform::NowNs()),
      staging_(kStagingBytes) {
  // These baselines match the state file written just below, so KeepState writes again only after
  // a command changes one of them.
  savedProgrammings_ = drive_.Firmware().Programmings();
  savedTrayOpen_ = drive_.TrayOpen();
  savedMedium_ = drive_.MediumPresent();
  savedLocked_ = drive_.Locked();
  if (!options_.stateFile.empty()) WriteDriveState(options_.stateFile, StateOf(drive_));
}

RingDrive::Served RingDrive::ServeCommand(TcmuRing& ring, const TcmuRing::Entry& entry) {
  // Everything of the request is read first: the answer overwrites it.
  std::uint8_t cdb[12];
  std::size_t cdbLength = 0;
  // A command block or segment outside the mapping makes the whole entry malformed; nothing is
  // run, and ServePending returns -1.
  if (!ring.ReadCdb(entry, cdb, &cdbLength)) {
    problem_ = "a command block lies outside the mapping";
    return Served::kMalformed;
  }
  const std::uint32_t count = ring.SegmentCount(entry);
  // Entries with more than kMaxSegments (256) pieces are still walked, to validate them and sum
  // their length, but their pieces are not recorded.
  const bool listed = count <= kMaxSegments;
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    DataSegment segment;
    if (!ring.Segment(entry, i, &segment)) {
      problem_ = "a data segment lies outside the mapping";
      return Served::kMalformed;
    }
    if (listed) segments_[i] = segment;
    total += segment.length;
  }

  const std::uint8_t direction = DataDirectionOf(cdb[0], total);
  std::uint8_t* data = nullptr;
  bool staged = false;
  bool refused = false;
  // A single piece is used where it lies, with no copy; zero pieces leave data null and length 0.
  if (count == 1) {
    data = segments_[0].data;
  } else if (total > 0) {
    // Gathering needs every piece recorded and a total that fits the 1 MiB staging buffer;
    // otherwise the command gets ILLEGAL REQUEST without reaching the drive.
    refused = !listed || total > staging_.size();
    if (!refused) {
      data = staging_.data();
      staged = true;
      // Only data-out is gathered before execution; for data-in, the staging buffer is scattered
      // back after the drive has filled it.
      if (direction == kDirOut) {
        std::uint8_t* to = data;
        for (std::uint32_t i = 0; i < count; ++i) {
          std::memcpy(to, segments_[i].data, segments_[i].length);
          to += segments_[i].length;
        }
      }
    }
  }
  // Totals beyond 32 bits are capped, so the drive sees at most UINT32_MAX bytes.
  const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));

  CdbEvent event;
  event.ns = platform::NowNs() - startNs_;
  event.cdb = cdb;
  event.direction = direction;
  event.length = length;
  // The digest is taken only for the log, before the drive has the data.
  Sha256Digest digest;
  if (options_.logFd >= 0 && direction == kDirOut && data != nullptr && length > 0) {
    digest = Sha256Of(data, length);
    event.dataSha256 = digest.data();
  }
  std::uint8_t sense[kFixedSenseSize] = {};
  DriveReply reply;
  if (refused) {
    reply = SenseReply(kIllegalRequest, kInvalidFieldInCdb);
    FillFixedSense(sense, reply.senseKey, reply.asc, reply.ascq);
  } else {
    reply = drive_.Execute(cdb, direction, data, length, sense);
  }
  // The entry is left unanswered here; ServePending holds it and then answers it itself.
  if (reply.transportFailure) {
    event.status = kCdbNoAnswer;
    Log(event);
    return Served::kNoAnswer;
  }

  const bool good = reply.senseKey == 0;
  std::uint32_t readLength = 0;
  if (direction == kDirIn && good) {
    // A transfer count larger than the buffer is capped, so readLength never exceeds length.
    readLength = std::min(reply.transferred, length);
    if (staged) {
      const std::uint8_t* from = data;
      std::size_t left = readLength;
      // For example, with pieces of 4096 and 4096 bytes and readLength 5000, the first piece gets
      // 4096 bytes and the second gets 904.
      for (std::uint32_t i = 0; i < count && left > 0; ++i) {
        const std::size_t n = std::min(left, segments_[i].length);
        std::memcpy(segments_[i].data, from, n);
        from += n;
        left -= n;
      }
    }
    // Without the read length the kernel returns the whole buffer: what the
    // drive did not fill is zero, not what the last command left there.
    if (!ring.OffersReadLength() && readLength < length) {
      // With the same pieces and readLength 5000, the first piece is left as it is and the second
      // is zeroed from byte 904, its last 3192 bytes.
      std::size_t skip = readLength;
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t n = std::min(skip, segments_[i].length);
        std::memset(segments_[i].data + n, 0, segments_[i].length - n);
        skip -= n;
      }
    }
  }
  // Sense is returned only with CHECK CONDITION, and a read length only for a good data-in
  // command.
  ring.Answer(entry, good ? kStatusGood : kStatusCheckCondition, good ? nullptr : sense,
              sizeof sense, direction == kDirIn && good ? &readLength : nullptr);

  event.status = good ? kCdbGood : kCdbCheckCondition;
  event.senseKey = reply.senseKey;
  event.asc = reply.asc;
  event.ascq = reply.ascq;
  Log(event);
  // KeepState runs after every answered command, refused ones included, and does nothing itself
  // when no tracked value changed.
  KeepState();
  return Served::kAnswered;
}

int RingDrive::ServePending(TcmuRing& ring, Doorbell* bell) {
  const std::uint32_t size = ring.RingSize();
  const std::uint32_t head = ring.Head();
  std::uint32_t tail = ring.Tail();
  // Head and tail must lie inside the ring and on entry boundaries before any entry is read at
  // them.
  if (head >= size || tail >= size || head % kEntryAlign != 0 || tail % kEntryAlign != 0) {
    problem_ = "the ring's head or tail is out of place";
    return -1;
  }
  // Aborts are gathered over the whole pending span first, so a notice placed after a command in
  // the ring still cancels it.
  CollectAborts(ring, tail, head);
  int passed = 0;
  while (tail != head) {
    TcmuRing::Entry entry;
    // This is the number of pending bytes from tail to head, with wrap-around: size 65536, tail
    // 65280 and head 128 give 384. An entry longer than that is rejected.
    const std::uint32_t ahead = (head + size - tail) % size;
    if (!ring.EntryAt(tail, &entry) || entry.length > ahead) {
      problem_ = "an entry's length is out of place";
      return -1;
    }
    if (entry.op == kOpCmd) {
      // An aborted command ends as TASK ABORTED without running on the drive or being logged.
      if (Aborted(entry.cmdId)) {
        ring.Answer(entry, kStatusTaskAborted, nullptr, 0, nullptr);
      } else {
        const Served served = ServeCommand(ring, entry);
        if (served == Served::kMalformed) return -1;
        if (served == Served::kNoAnswer) {
          // The tail already stands past every earlier entry, so ringing here hands their answers
          // to the kernel before the long hold.
          if (bell != nullptr) bell->Ring();
          Hold();
          std::uint8_t sense[kFixedSenseSize];
          FillFixedSense(sense, kNotReady, kCommunicationFailure, 0);
          ring.Answer(entry, kStatusCheckCondition, sense, sizeof sense, nullptr);
        }
      }
    } else if (entry.op == kOpTmr) {
      std::fprintf(stderr, "tarvo-tcmu-drive: task management notice (type %u) for %u command(s)\n",
                   static_cast<unsigned>(ring.TmrType(entry)), ring.TmrCommandCount(entry));
    } else if (entry.op != kOpPad) {
      ring.MarkUnknown(entry);
    }
    // A malformed entry returns before this point, leaving the tail at it. Every entry passed,
    // padding included, counts toward the result.
    tail = (tail + entry.length) % size;
    ring.SetTail(tail);
    ++passed;
  }
  return passed;
}

void RingDrive::CollectAborts(const TcmuRing& ring, std::uint32_t tail, std::uint32_t head) {
  abortCount_ = 0;
  const std::uint32_t size = ring.RingSize();
  while (tail != head) {
    TcmuRing::Entry entry;
    // A malformed entry ends the scan quietly; the serving loop reaches the same entry and reports
    // it.
    if (!ring.EntryAt(tail, &entry) || entry.length > (head + size - tail) % size) return;
    if (entry.op == kOpTmr) {
      const std::uint32_t n = ring.TmrCommandCount(entry);
      // At most kMaxAborts (64) ids are kept per pass; any ids beyond that are not recorded.
      for (std::uint32_t i = 0; i < n && abortCount_ < kMaxAborts; ++i) {
        aborts_[abortCount_++] = ring.TmrCommandId(entry, i);
      }
    }
    tail = (tail + entry.length) % size;
  }
}

bool RingDrive::Aborted(std::uint16_t cmdId) const {
  return std::find(aborts_.begin(), aborts_.begin() + abortCount_, cmdId) !=
         aborts_.begin() + abortCount_;
}

void RingDrive::Hold() {
  if (options_.holdNs >= 0) {
    platform::SleepNs(options_.holdNs);
    return;
  }
  // A negative hold never returns; it sleeps in one-second steps.
  for (;;) platform::SleepNs(1'000'000'000);
}

void RingDrive::Log(const CdbEvent& event) {
  if (options_.logFd < 0) return;
  const std::string_view line = eventText_.Format(event);
  std::size_t done = 0;
  // write may take only part of the line, so the loop continues from where it stopped.
  while (done < line.size()) {
    const ssize_t n = ::write(options_.logFd, line.data() + done, line.size() - done);
    if (n <= 0) return;  // a log that cannot be written does not stop the drive
    done += static_cast<std::size_t>(n);
  }
}

void RingDrive::KeepState() {
  const std::uint32_t programmings = drive_.Firmware().Programmings();
  const bool trayOpen = drive_.TrayOpen();
  const bool medium = drive_.MediumPresent();
  const bool locked = drive_.Locked();
  // The programming count shows that a new image was flashed without comparing flash contents.
  if (programmings == savedProgrammings_ && trayOpen == savedTrayOpen_ && medium == savedMedium_ &&
      locked == savedLocked_) {
    return;
  }
  // Baselines are updated before the write and even with no state file, so a failed write is
  // reported once and tried again only at the next change.
  savedProgrammings_ = programmings;
  savedTrayOpen_ = trayOpen;
  savedMedium_ = medium;
  savedLocked_ = locked;
  if (options_.stateFile.empty()) return;
  try {
    WriteDriveState(options_.stateFile, StateOf(drive_));
  } catch (const DriveStateError& e) {
    std::fprintf(stderr, "tarvo-tcmu-drive: %s\n", e.what());
  }
}

}  // namespace tarvo::sim::tcmu
