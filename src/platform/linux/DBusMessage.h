// The D-Bus wire format, as far as a client that calls one method needs it:
// a method call whose arguments are strings, and the messages that come back
// (method returns, errors, signals) with their header fields and first
// argument. Both byte orders are read; calls are written little-endian.
//
// Everything read is checked against the bytes that are there: a message
// that lies about its lengths is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::platform::dbus {

enum class MessageType : std::uint8_t {
  kInvalid = 0,
  kMethodCall = 1,
  kMethodReturn = 2,
  kError = 3,
  kSignal = 4,
};

struct MethodCall {
  std::string destination;
  std::string path;
  std::string interface;
  std::string member;
  std::vector<std::string> args;  // the body: one string per argument ("s...")
};

// The message's bytes, with `serial` (not 0) as its serial number.
std::vector<std::uint8_t> EncodeMethodCall(const MethodCall& call, std::uint32_t serial);

// Longest message taken in; the replies this client waits for are a few
// hundred bytes.
inline constexpr std::size_t kMaxMessageSize = 1 << 20;

// How much of the stream's front the next message takes.
struct Frame {
  enum State { kNeedMore, kBad, kComplete } state = kNeedMore;
  std::size_t size = 0;  // kComplete: the whole message
};
Frame MeasureMessage(const std::uint8_t* data, std::size_t size);

struct Message {
  MessageType type = MessageType::kInvalid;
  bool bigEndian = false;
  std::uint32_t serial = 0;
  std::uint32_t replySerial = 0;  // 0: none
  std::string errorName;
  std::string member;
  std::string signature;      // of the body
  std::uint32_t unixFds = 0;  // descriptors that came with the message
  std::vector<std::uint8_t> body;
};

// One whole message (its size from MeasureMessage); nullopt when it is not
// well-formed.
std::optional<Message> ParseMessage(const std::uint8_t* data, std::size_t size);

// The body's first argument, when the signature begins with its type: a
// string ('s'), or the index of a passed descriptor ('h').
std::optional<std::string> FirstString(const Message& message);
std::optional<std::uint32_t> FirstUnixFd(const Message& message);

}  // namespace tarvo::platform::dbus
