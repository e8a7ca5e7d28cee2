// The D-Bus wire format: the method call as the bus expects it, replies in
// both byte orders, and messages that lie about their lengths, which must be
// refused without reading past them.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/DBusMessage.h"

namespace tarvo::platform::dbus {
namespace {

// Reads whitespace-separated hexadecimal tokens into bytes and stops at the first token that is
// not hex; a token above 0xFF keeps only its low byte through the cast.
std::vector<std::uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::uint8_t> bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Copies the characters without a closing zero, so callers add the terminator themselves.
std::vector<std::uint8_t> Text(const std::string& text) {
  return {text.begin(), text.end()};
}

// A method return to serial 2 with one descriptor: signature "h", index 0.
const std::string kReturnLittle =
    "6c 02 01 01 04 00 00 00 07 00 00 00 18 00 00 00 "
    "05 01 75 00 02 00 00 00 "
    "08 01 67 00 01 68 00 00 "
    "09 01 75 00 01 00 00 00 "
    "00 00 00 00";
const std::string kReturnBig =
    "42 02 01 01 00 00 00 04 00 00 00 07 00 00 00 18 "
    "05 01 75 00 00 00 00 02 "
    "08 01 67 00 01 68 00 00 "
    "09 01 75 00 00 00 00 01 "
    "00 00 00 00";
// An error to serial 3: "org.x.E" with the text "no".
const std::string kError =
    "6c 03 01 01 07 00 00 00 09 00 00 00 1f 00 00 00 "
    "05 01 75 00 03 00 00 00 "
    "04 01 73 00 07 00 00 00 6f 72 67 2e 78 2e 45 00 "
    "08 01 67 00 01 73 00 00 "
    "02 00 00 00 6e 6f 00";

// The expected bytes are rebuilt by hand from a fixed 16-byte start followed by four header
// fields, so any change in field order, alignment or padding in EncodeMethodCall shows up as a
// byte difference.
TEST(DBusMessage, HelloIsTheCallEveryClientSendsFirst) {
  const std::vector<std::uint8_t> bytes = EncodeMethodCall(
      {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}}, 1);
  std::vector<std::uint8_t> expected = Hex("6c 01 00 01 00 00 00 00 01 00 00 00 6d 00 00 00");
  // Appends one header field: it pads to a multiple of eight, then writes the code, a
  // one-character signature of the given type with its zero, the value's length as four
  // little-endian bytes, the text and its closing zero. For "Hello" the length bytes are 05 00 00
  // 00.
  auto field = [&](std::uint8_t code, char type, const std::string& value) {
    while (expected.size() % 8) expected.push_back(0);
    for (std::uint8_t b : {code, std::uint8_t{1}, static_cast<std::uint8_t>(type), std::uint8_t{0}})
      expected.push_back(b);
    for (int i = 0; i < 4; ++i)
      expected.push_back(static_cast<std::uint8_t>(value.size() >> (8 * i)));
    for (std::uint8_t b : Text(value)) expected.push_back(b);
    expected.push_back(0);
  };
  // The four values are the call's path, interface, member and destination, written in rising
  // order of field code.
  field(1, 'o', "/org/freedesktop/DBus");
  field(2, 's', "org.freedesktop.DBus");
  field(3, 's', "Hello");
  field(6, 's', "org.freedesktop.DBus");
  while (expected.size() % 8) expected.push_back(0);
  EXPECT_EQ(bytes, expected);
}

TEST(DBusMessage, ACallWithStringsReadsBackAsSent) {
  const std::vector<std::uint8_t> bytes =
      EncodeMethodCall({"org.freedesktop.login1",
                        "/org/freedesktop/login1",
                        "org.freedesktop.login1.Manager",
                        "Inhibit",
                        {"sleep:shutdown", "Tarvo", "Firmware", "block"}},
                       42);
  // MeasureMessage must see the whole encoded call as exactly one frame before ParseMessage reads
  // it.
  const Frame frame = MeasureMessage(bytes.data(), bytes.size());
  ASSERT_EQ(frame.state, Frame::kComplete);
  EXPECT_EQ(frame.size, bytes.size());
  const std::optional<Message> m = ParseMessage(bytes.data(), bytes.size());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, MessageType::kMethodCall);
  EXPECT_EQ(m->serial, 42u);
  EXPECT_EQ(m->member, "Inhibit");
  EXPECT_EQ(m->signature, "ssss");
  EXPECT_EQ(FirstString(*m), "sleep:shutdown");
  // Each string: its length, its bytes and a zero, the next one from a
  // multiple of four: 20 + 12 + 16 + 10 bytes.
  EXPECT_EQ(m->body.size(), 58u);
}

TEST(DBusMessage, ReadsRepliesInBothByteOrders) {
  // Both constants carry the same message, so every expectation must hold for each byte order.
  for (const std::string& hex : {kReturnLittle, kReturnBig}) {
    const std::vector<std::uint8_t> bytes = Hex(hex);
    const std::optional<Message> m = ParseMessage(bytes.data(), bytes.size());
    ASSERT_TRUE(m) << hex;
    EXPECT_EQ(m->type, MessageType::kMethodReturn);
    EXPECT_EQ(m->serial, 7u);
    EXPECT_EQ(m->replySerial, 2u);
    EXPECT_EQ(m->unixFds, 1u);
    // The body holds a descriptor index, not a string, so FirstUnixFd reads index 0 while
    // FirstString finds nothing.
    EXPECT_EQ(FirstUnixFd(*m), 0u);
    EXPECT_EQ(FirstString(*m), std::nullopt) << "not a string";
  }
  const std::vector<std::uint8_t> error = Hex(kError);
  const std::optional<Message> e = ParseMessage(error.data(), error.size());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, MessageType::kError);
  EXPECT_EQ(e->replySerial, 3u);
  EXPECT_EQ(e->errorName, "org.x.E");
  EXPECT_EQ(FirstString(*e), "no");
  // The error's body is a string, so no descriptor index is read from it.
  EXPECT_EQ(FirstUnixFd(*e), std::nullopt);
}

TEST(DBusMessage, AMessageArrivesInPieces) {
  const std::vector<std::uint8_t> bytes = Hex(kReturnLittle);
  // Every prefix, from zero bytes up to one short of the whole, must ask for more rather than fail
  // or report a frame.
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_EQ(MeasureMessage(bytes.data(), n).state, Frame::kNeedMore) << n;
  // With two copies back to back, the measure stops at the end of the first and leaves the second
  // for a later call.
  std::vector<std::uint8_t> two = bytes;
  two.insert(two.end(), bytes.begin(), bytes.end());
  const Frame first = MeasureMessage(two.data(), two.size());
  EXPECT_EQ(first.state, Frame::kComplete);
  EXPECT_EQ(first.size, bytes.size());
}

TEST(DBusMessage, RefusesWhatIsNotWellFormed) {
  // Each case overwrites bytes of the good method return starting at offset `at` and says whether
  // MeasureMessage should still report a complete frame; cases it cannot frame stop there, and the
  // rest must then be refused by ParseMessage.
  struct Bad {
    const char* what;
    std::size_t at;
    std::vector<std::uint8_t> bytes;  // written over the good return at `at`
    bool measurable;                  // the frame itself still looks whole
  };
  const Bad kBad[] = {
      {"byte order mark", 0, {'x'}, false},
      {"protocol version", 3, {2}, false},
      {"a body beyond any size", 4, {0xFF, 0xFF, 0xFF, 0xFF}, false},
      {"header fields beyond any size", 12, {0xFF, 0xFF, 0xFF, 0x7F}, false},
      {"serial 0", 8, {0, 0, 0, 0}, true},
      {"a container in an unknown header field", 16, {10, 1, 'a'}, true},
      {"the reply serial's type", 18, {'s'}, true},
      {"a signature longer than the fields", 28, {0x20}, true},
      {"a signature without its closing zero", 30, {'x'}, true},
      {"a body without a signature", 24, {1}, true},  // the field becomes another
  };
  const std::vector<std::uint8_t> good = Hex(kReturnLittle);
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.what);
    std::vector<std::uint8_t> bytes = good;
    // std::copy writes over the existing bytes, so the message keeps its length.
    std::copy(b.bytes.begin(), b.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(b.at));
    const Frame frame = MeasureMessage(bytes.data(), bytes.size());
    EXPECT_EQ(frame.state == Frame::kComplete, b.measurable);
    if (frame.state == Frame::kComplete) {
      // Only the measured size is handed on, so ParseMessage is held to what the frame claims.
      EXPECT_EQ(ParseMessage(bytes.data(), frame.size), std::nullopt);
    }
  }
  // A string whose length runs past the body.
  std::vector<std::uint8_t> error = Hex(kError);
  // ParseMessage still accepts this message; only FirstString, reading the body, must turn the
  // string down instead of reading past the end.
  error[48] = 0x40;
  const std::optional<Message> e = ParseMessage(error.data(), error.size());
  ASSERT_TRUE(e);
  EXPECT_EQ(FirstString(*e), std::nullopt);
}

}  // namespace
}  // namespace tarvo::platform::dbus
