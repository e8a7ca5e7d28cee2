/*
 * Encodes method calls and decodes incoming messages in the D-Bus wire format. Writer builds a
 * little-endian message by appending each value at its alignment, then patches the two lengths in
 * place. Reader walks a buffer in either byte order up to a bound it never reads past, and turns
 * any overrun or malformed value into a failure flag that stays set. MeasureMessage frames a
 * message from its 16 fixed bytes alone, ParseMessage checks and decodes the header fields, and
 * FirstString and FirstUnixFd read the first value of the body.
 */
#include "platform/linux/DBusMessage.h"

#include <cstring>

namespace tarvo::platform::dbus {

namespace {

constexpr std::size_t kFixedHeader = 16;  // up to and with the length of the field array
constexpr std::uint8_t kProtocolVersion = 1;

enum HeaderField : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kErrorName = 4,
  kReplySerial = 5,
  kDestination = 6,
  kSender = 7,
  kSignature = 8,
  kUnixFds = 9,
};

// Rounds up to a multiple of to: Align(13, 8) is 16, and Align(16, 8) stays 16.
constexpr std::size_t Align(std::size_t at, std::size_t to) {
  return (at + to - 1) / to * to;
}

class Writer {
 public:
  void Pad(std::size_t to) { bytes_.resize(Align(bytes_.size(), to), 0); }
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U32(std::uint32_t v) {
    Pad(4);
    // Least significant byte first, matching the 'l' mark EncodeMethodCall writes first.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void PutU32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void String(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
  }
  void Signature(const std::string& s) {
    U8(static_cast<std::uint8_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
  }
  // One header field: a struct of its code and a variant holding the text.
  void Field(std::uint8_t code, char type, const std::string& value) {
    // Each header field is a struct, and a struct starts at a multiple of 8.
    Pad(8);
    U8(code);
    Signature(std::string(1, type));
    if (type == 'g')
      Signature(value);
    else
      String(value);
  }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads values at their alignment from the message's start, never past its end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size, bool bigEndian, std::size_t at = 0)
      : data_(data), size_(size), big_(bigEndian), at_(at) {}

  bool Ok() const { return ok_; }
  std::size_t At() const { return at_; }

  bool Align(std::size_t to) {
    const std::size_t next = dbus::Align(at_, to);
    // Padding past the bound fails the reader; once it has failed, every later read gives zero or
    // an empty string.
    if (next > size_) return ok_ = false;
    at_ = next;
    return ok_;
  }
  std::uint8_t U8() {
    if (!ok_ || at_ + 1 > size_) return Fail();
    return data_[at_++];
  }
  std::uint64_t Unsigned(std::size_t width) {
    if (!Align(width) || at_ + width > size_) return Fail();
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // Assembles the value most significant byte first: little-endian 01 00 00 00 and big-endian
      // 00 00 00 01 both give 1.
      const std::size_t byte = big_ ? i : width - 1 - i;
      v = (v << 8) | data_[at_ + byte];
    }
    at_ += width;
    return v;
  }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  // A string or object path: its length, its bytes and a closing zero.
  std::string String() { return Text(U32()); }
  std::string Signature() { return Text(U8()); }

  // Skips one value of a basic type; false for anything else.
  bool SkipBasic(char type) {
    switch (type) {
      case 'y':
        U8();
        break;
      case 'n':
      case 'q':
        Unsigned(2);
        break;
      case 'b':
      case 'i':
      case 'u':
      case 'h':
        Unsigned(4);
        break;
      case 'x':
      case 't':
      case 'd':
        Unsigned(8);
        break;
      case 's':
      case 'o':
        String();
        break;
      case 'g':
        Signature();
        break;
      default:
        // Containers and unknown codes cannot be skipped here, so the caller refuses the message.
        return ok_ = false;
    }
    return ok_;
  }

 private:
  std::uint8_t Fail() {
    ok_ = false;
    return 0;
  }
  std::string Text(std::uint64_t length) {
    // The text and its closing zero must fit inside the bound; checking length against size_ first
    // keeps the sum from wrapping.
    if (!ok_ || length > size_ || at_ + length + 1 > size_ || data_[at_ + length] != 0) {
      Fail();
      return {};
    }
    std::string s(reinterpret_cast<const char*>(data_ + at_), static_cast<std::size_t>(length));
    // An interior zero byte fails the reader, though it still moves past the text.
    if (s.find('\0') != std::string::npos) Fail();
    at_ += static_cast<std::size_t>(length) + 1;
    return s;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool big_;
  std::size_t at_;
  bool ok_ = true;
};

bool BigEndianMark(std::uint8_t mark, bool& big) {
  if (mark == 'l') {
    big = false;
    return true;
  }
  if (mark == 'B') {
    big = true;
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> EncodeMethodCall(const MethodCall& call, std::uint32_t serial) {
  Writer w;
  w.U8('l');
  w.U8(static_cast<std::uint8_t>(MessageType::kMethodCall));
  w.U8(0);  // flags: a reply is expected
  w.U8(kProtocolVersion);
  w.U32(0);  // body length, filled in below
  w.U32(serial);
  w.U32(0);  // length of the header fields, filled in below
  const std::size_t fieldsStart = w.Size();
  // Path and member are always written; interface and destination only when they are set.
  w.Field(kPath, 'o', call.path);
  if (!call.interface.empty()) w.Field(kInterface, 's', call.interface);
  w.Field(kMember, 's', call.member);
  if (!call.destination.empty()) w.Field(kDestination, 's', call.destination);
  // Every argument is a string, so the signature has one 's' per argument: two arguments give
  // "ss".
  if (!call.args.empty()) w.Field(kSignature, 'g', std::string(call.args.size(), 's'));
  const std::size_t fieldsEnd = w.Size();
  // The body starts on a multiple of 8; this padding is not counted in the fields length.
  w.Pad(8);
  const std::size_t bodyStart = w.Size();
  for (const std::string& arg : call.args) w.String(arg);
  w.PutU32At(4, static_cast<std::uint32_t>(w.Size() - bodyStart));
  w.PutU32At(12, static_cast<std::uint32_t>(fieldsEnd - fieldsStart));
  return w.Take();
}

Frame MeasureMessage(const std::uint8_t* data, std::size_t size) {
  if (size < kFixedHeader) return {Frame::kNeedMore, 0};
  bool big = false;
  if (!BigEndianMark(data[0], big) || data[3] != kProtocolVersion) return {Frame::kBad, 0};
  // Bounded to the fixed header and starting after the four single bytes, so only the three
  // lengths are read.
  Reader r(data, kFixedHeader, big, 4);
  const std::uint64_t bodyLength = r.U32();
  r.U32();  // serial
  const std::uint64_t fieldsLength = r.U32();
  if (bodyLength > kMaxMessageSize || fieldsLength > kMaxMessageSize) return {Frame::kBad, 0};
  // 61 bytes of fields and a 12-byte body give Align(77, 8) + 12, which is 92 bytes in all.
  const std::uint64_t total = Align(kFixedHeader + fieldsLength, 8) + bodyLength;
  if (total > kMaxMessageSize) return {Frame::kBad, 0};
  if (size < total) return {Frame::kNeedMore, 0};
  return {Frame::kComplete, static_cast<std::size_t>(total)};
}

std::optional<Message> ParseMessage(const std::uint8_t* data, std::size_t size) {
  const Frame frame = MeasureMessage(data, size);
  if (frame.state != Frame::kComplete || frame.size != size) return std::nullopt;
  Message m;
  BigEndianMark(data[0], m.bigEndian);
  m.type = static_cast<MessageType>(data[1]);
  Reader fixed(data, kFixedHeader, m.bigEndian, 4);
  const std::uint32_t bodyLength = fixed.U32();
  m.serial = fixed.U32();
  const std::uint32_t fieldsLength = fixed.U32();
  if (m.serial == 0) return std::nullopt;

  const std::size_t fieldsEnd = kFixedHeader + fieldsLength;
  // Bounded at the end of the fields, so no field value can run into the padding or the body.
  Reader r(data, fieldsEnd, m.bigEndian, kFixedHeader);
  while (r.Ok() && r.At() < fieldsEnd) {
    // Each field starts 8-aligned; padding that reaches exactly the end also ends the loop.
    if (!r.Align(8) || r.At() == fieldsEnd) break;
    const std::uint8_t code = r.U8();
    const std::string type = r.Signature();
    if (!r.Ok() || type.size() != 1) return std::nullopt;
    const char t = type[0];
    // Only these fields are kept, and each must carry its protocol type or the message is refused.
    if (code == kReplySerial || code == kUnixFds) {
      if (t != 'u') return std::nullopt;
      const std::uint32_t v = r.U32();
      (code == kReplySerial ? m.replySerial : m.unixFds) = v;
    } else if (code == kErrorName || code == kMember) {
      if (t != 's') return std::nullopt;
      (code == kErrorName ? m.errorName : m.member) = r.String();
    } else if (code == kSignature) {
      if (t != 'g') return std::nullopt;
      m.signature = r.Signature();
    } else if (!r.SkipBasic(t)) {
      return std::nullopt;
    }
  }
  // The last field must end exactly at the declared fields length.
  if (!r.Ok() || r.At() != fieldsEnd) return std::nullopt;
  const std::size_t bodyStart = Align(fieldsEnd, 8);
  if (bodyStart + bodyLength != size) return std::nullopt;
  // A nonempty body needs a signature, and a signature needs a nonempty body.
  if (m.signature.empty() != (bodyLength == 0)) return std::nullopt;
  m.body.assign(data + bodyStart, data + size);
  return m;
}

std::optional<std::string> FirstString(const Message& message) {
  if (message.signature.empty() || (message.signature[0] != 's' && message.signature[0] != 'o'))
    return std::nullopt;
  // The body begins on a multiple of 8 within the message, so aligning from its first byte matches
  // the message's own alignment.
  Reader r(message.body.data(), message.body.size(), message.bigEndian);
  std::string s = r.String();
  if (!r.Ok()) return std::nullopt;
  return s;
}

std::optional<std::uint32_t> FirstUnixFd(const Message& message) {
  if (message.signature.empty() || message.signature[0] != 'h') return std::nullopt;
  Reader r(message.body.data(), message.body.size(), message.bigEndian);
  // An 'h' value is an index into the descriptors passed with the message, not a descriptor
  // itself.
  const std::uint32_t index = r.U32();
  if (!r.Ok()) return std::nullopt;
  return index;
}

}  // namespace tarvo::platform::dbus
