// One simulated drive served over a TCMU ring: the simulator's VirtualDrive
// (its firmware store, flash chip, timings and faults) answers each command
// the kernel's SCSI target puts into the ring. The drive's timings run in
// real time here, since the kernel waits for the answer.
//
// Each command is logged as the simulator's transcript logs it (a "cdb"
// event), and whenever the flash is programmed or the tray, disc or lock
// changes, the drive's state is written to its state file. A command costs no
// allocation: its data is used where the kernel put it (or gathered into a
// buffer made once, when it lies in several pieces), and the log line is
// written from a buffer of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DriveConfig.h"
#include "VirtualDrive.h"
#include "tcmu/CdbEventText.h"
#include "tcmu/TcmuRing.h"

namespace tarvo::sim::tcmu {

// Tells the kernel that answers are waiting (a write to the UIO device).
class Doorbell {
 public:
  virtual ~Doorbell() = default;
  virtual void Ring() = 0;
};

struct RingDriveOptions {
  int logFd = -1;         // where the command log goes; -1: no log
  std::string stateFile;  // empty: the state is not kept
  // How long a command the drive does not answer is held before the handler
  // lets it go. The target answers such a command itself (NOT READY, 02/08/00)
  // once its cmd_time_out has passed and drops a later answer, so the hold
  // outlasts that time; the ring is in order, so later commands wait behind
  // it, as on a drive that has stopped answering. Negative: for ever.
  std::int64_t holdNs = 31'000'000'000;
};

class RingDrive {
 public:
  // `address` as the simulator gives it to the drive (it names the drive in
  // the log when it has no root). Writes the state file once at the start;
  // throws DriveStateError when it cannot.
  RingDrive(DriveConfig config, std::array<int, 4> address, RingDriveOptions options);
  RingDrive(const RingDrive&) = delete;
  RingDrive& operator=(const RingDrive&) = delete;

  enum class Served { kAnswered, kNoAnswer, kMalformed };

  // The per-command function: runs the command of a command entry on the
  // drive and writes the answer into the entry. kNoAnswer: the drive did not
  // answer, nothing is written; kMalformed: the entry's command block or data
  // lies outside the mapping, nothing is run.
  Served ServeCommand(TcmuRing& ring, const TcmuRing::Entry& entry);

  // Serves every entry from the ring's tail to its head, in order, moving the
  // tail past each one: commands are answered, padding is skipped, a task
  // management notice lets the commands it names (still waiting in the
  // ring) end as aborted without reaching the drive. Before a command the
  // drive does not answer is held, the tail stops at it and `bell` (may be
  // null) hands the answers so far to the kernel. Returns the number of
  // entries passed, or -1 when an entry is malformed (Problem() says how; the
  // tail stays at it).
  int ServePending(TcmuRing& ring, Doorbell* bell);

  const char* Problem() const { return problem_; }
  VirtualDrive& Drive() { return drive_; }

 private:
  void CollectAborts(const TcmuRing& ring, std::uint32_t tail, std::uint32_t head);
  bool Aborted(std::uint16_t cmdId) const;
  void Hold();
  void Log(const CdbEvent& event);
  void KeepState();

  static constexpr std::size_t kStagingBytes = 1 << 20;
  static constexpr std::size_t kMaxSegments = 256;
  static constexpr std::size_t kMaxAborts = 64;

  RingDriveOptions options_;
  VirtualDrive drive_;
  CdbEventText eventText_;
  const std::int64_t startNs_;
  const char* problem_ = nullptr;

  std::vector<std::uint8_t> staging_;
  std::array<DataSegment, kMaxSegments> segments_{};
  std::array<std::uint16_t, kMaxAborts> aborts_{};
  std::size_t abortCount_ = 0;

  // What the state file says now.
  std::uint32_t savedProgrammings_ = 0;
  bool savedTrayOpen_ = false;
  bool savedMedium_ = false;
  bool savedLocked_ = false;
};

}  // namespace tarvo::sim::tcmu
