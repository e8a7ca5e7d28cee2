/*
 * Turns command records into trace fields and keeps the log of records; every log method holds one
 * mutex, and readers get copies, so appends may come from other threads while a caller walks its
 * result.
 */
#include "CommandLog.h"

#include <cstdio>

#include "package/Sha256.h"

namespace tarvo::sim {

std::string CdbText(const std::uint8_t* cdb, std::size_t n) {
  std::string text;
  char byte[4];
  for (std::size_t i = 0; i < n; ++i) {
    // Each byte takes three characters plus the terminator; only the first has no leading space,
    // so {0x12, 0x00} becomes "12 00".
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", cdb[i]);
    text += byte;
  }
  return text;
}

const char* DirectionText(std::uint8_t direction) {
  // Any value other than 0 or 1, not just 2, reads as none.
  switch (direction) {
    case 0:
      return "out";
    case 1:
      return "in";
    default:
      return "none";
  }
}

void AddCdbFields(platform::TraceLine& line, const CommandRecord& r) {
  line.Str("drive", r.drive)
      .Str("cdb", CdbText(r.cdb.data()))
      .Str("dir", DirectionText(r.direction))
      .Int("len", r.length)
      .Int("status", r.status)
      .Int("sk", r.senseKey)
      .Int("asc", r.asc)
      .Int("ascq", r.ascq);
}

void AddDataDigest(platform::TraceLine& line, const std::uint8_t* data, std::uint32_t length) {
  line.Str("data_sha256", Sha256Hex(data, length));
}

void CommandLog::Append(const CommandRecord& record) {
  std::lock_guard<std::mutex> lk(mutex_);
  records_.push_back(record);
}

std::vector<CommandRecord> CommandLog::Records() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return records_;
}

std::vector<CommandRecord> CommandLog::RecordsFor(std::string_view drive) const {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<CommandRecord> out;
  for (const auto& r : records_)
    if (r.drive == drive) out.push_back(r);
  return out;
}

int CommandLog::Count(std::uint8_t opcode, std::string_view drive) const {
  std::lock_guard<std::mutex> lk(mutex_);
  int n = 0;
  for (const auto& r : records_)
    if (r.cdb[0] == opcode && (drive.empty() || r.drive == drive)) ++n;
  return n;
}

std::size_t CommandLog::Size() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return records_.size();
}

void CommandLog::Clear() {
  std::lock_guard<std::mutex> lk(mutex_);
  records_.clear();
}

}  // namespace tarvo::sim
