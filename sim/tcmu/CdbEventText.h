// The "cdb" event of the simulator's transcript (CommandLog.h, AddCdbFields:
// the same keys in the same order, the same encoding), written into a buffer
// of its own, so that logging a command allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::sim::tcmu {

struct CdbEvent {
  std::int64_t ns = 0;                // clock reading when the command arrived
  const std::uint8_t* cdb = nullptr;  // 12 bytes
  std::uint8_t direction = 2;
  std::uint32_t length = 0;
  int status = 0;  // kCdbNoAnswer, kCdbGood, kCdbCheckCondition
  std::uint8_t senseKey = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
  // The SHA-256 of the data a data-out command sent (32 bytes; null: none),
  // as AddDataDigest gives it.
  const std::uint8_t* dataSha256 = nullptr;
};

class CdbEventText {
 public:
  // `drive`: the name the drive goes by in the transcript ("E:").
  explicit CdbEventText(std::string_view drive);

  // One line, ending in a line feed; valid until the next call.
  std::string_view Format(const CdbEvent& event);

 private:
  std::string quotedDrive_;
  char line_[640];
};

}  // namespace tarvo::sim::tcmu
