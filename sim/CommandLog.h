// The record of every command the simulated drives received, and the trace
// line each command becomes.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Trace.h"

namespace tarvo::sim {

// Outcome of a command as the drive saw it.
inline constexpr int kCdbNoAnswer = 0;
inline constexpr int kCdbGood = 1;
inline constexpr int kCdbCheckCondition = 2;

struct CommandRecord {
  std::string drive;  // "E:", or the address of a drive without a root
  std::array<std::uint8_t, 12> cdb{};
  std::uint8_t direction = 2;  // 0 out, 1 in, 2 none
  std::uint32_t length = 0;    // data-phase length the host asked for
  int status = kCdbNoAnswer;
  std::uint8_t senseKey = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
  std::uint32_t transferred = 0;
  std::int64_t startNs = 0;  // clock readings when the command arrived and ended
  std::int64_t endNs = 0;
};

// "12 00 00 00 60 00 00 00 00 00 00 00"
std::string CdbText(const std::uint8_t* cdb, std::size_t n = 12);
const char* DirectionText(std::uint8_t direction);
// Adds drive, cdb, dir, len, status, sk, asc and ascq to a "cdb" trace line.
void AddCdbFields(platform::TraceLine& line, const CommandRecord& record);
// Adds data_sha256, the digest of the data a data-out command sent, after
// the other fields: two logs of one download then say whether the same bytes
// reached the drive, without carrying them.
void AddDataDigest(platform::TraceLine& line, const std::uint8_t* data, std::uint32_t length);

class CommandLog {
 public:
  void Append(const CommandRecord& record);
  std::vector<CommandRecord> Records() const;
  std::vector<CommandRecord> RecordsFor(std::string_view drive) const;
  // Commands with this opcode, for one drive or (empty) all.
  int Count(std::uint8_t opcode, std::string_view drive = {}) const;
  std::size_t Size() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<CommandRecord> records_;
};

}  // namespace tarvo::sim
