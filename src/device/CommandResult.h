// The outcome of one drive command as a value: its status and the drive's
// sense key, additional sense code and qualifier. Both transports decode what
// they got back through the functions here, and the last-command fields of
// AtapiDevice are filled from the result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Outcome of the last command.
enum CommandStatus : std::uint8_t {
  kStatusTransportFailure = 0,  // transport failure or time-out
  kStatusSuccess = 1,
  kStatusDriveError = 2,  // sense key set by the drive
};

struct SenseData {
  std::uint8_t key = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
};

struct CommandResult {
  CommandStatus status = kStatusTransportFailure;
  SenseData sense;
};

// Key, code and qualifier of fixed-format sense data; bytes beyond `length`
// read as zero, so a short or absent sense area means no sense.
SenseData DecodeFixedSense(const std::uint8_t* bytes, std::size_t length);

// `delivered`: the command reached the drive and its answer came back.
// Success needs that, no sense key and no time-out; a time-out or an
// undelivered command is a transport failure, whatever the sense says; a
// delivered command with a sense key is a drive error.
CommandResult ResultOf(bool delivered, bool timedOut, const SenseData& drive);

}  // namespace tarvo
