/*
 * Checks that KeyDecoder turns the bytes a terminal sends into Key values. One table of byte
 * strings and their expected keys is run twice: once fed whole, and once fed a byte at a time.
 * Further tests cover three cases: a lone Escape that only FlushEscape settles, a UTF-8 character
 * split across feeds, and an overlong sequence that is dropped. Every test follows the same
 * pattern: Feed, then call Next until it returns false, then check Pending for bytes still held.
 * Keys are compared by their KeyName, so a failure prints readable lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/terminal/KeyDecoder.h"

namespace tarvo::toolkit::terminal {
namespace {

// Builds a key that is not a character: its character field is 0, so only the code and the Alt
// flag tell two such keys apart.
Key K(KeyCode code, bool alt = false) {
  return {code, 0, alt};
}
// Builds a kChar key that carries the code point ch.
Key C(char32_t ch, bool alt = false) {
  return {KeyCode::kChar, ch, alt};
}

std::vector<std::string> Names(const std::vector<Key>& keys) {
  std::vector<std::string> out;
  for (const Key& k : keys) out.push_back(KeyName(k));
  return out;
}

// Next fills k and returns true while a decoded key is ready. The loop stops at the first false
// and leaves any incomplete bytes inside the decoder for a later Feed.
std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> out;
  Key k;
  while (d.Next(k)) out.push_back(k);
  return out;
}

// what names the case in failure messages, bytes is the raw input, and keys are the keys expected
// from it, in order.
struct SequenceCase {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

// What xterm, the Linux console, screen and tmux send.
const std::vector<SequenceCase>& Sequences() {
  // Built once on first call and shared by both table tests. In the Enter case the four bytes CR
  // LF CR LF give two Enters, not four: an LF right after a CR adds no key.
  static const std::vector<SequenceCase> cases = {
      {"arrows (CSI)",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {K(KeyCode::kUp), K(KeyCode::kDown), K(KeyCode::kRight), K(KeyCode::kLeft)}},
      {"arrows (SS3, application mode)",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {K(KeyCode::kUp), K(KeyCode::kDown), K(KeyCode::kRight), K(KeyCode::kLeft)}},
      {"Alt-Down with a modifier parameter", "\x1b[1;3B", {K(KeyCode::kDown, true)}},
      {"Shift-Up is just Up", "\x1b[1;2A", {K(KeyCode::kUp)}},
      {"Shift-Tab", "\x1b[Z", {K(KeyCode::kBackTab)}},
      {"Enter as CR, as LF, and CR LF once", "\r\n\r\n", {K(KeyCode::kEnter), K(KeyCode::kEnter)}},
      {"Enter as LF alone", "\n", {K(KeyCode::kEnter)}},
      {"Tab", "\t", {K(KeyCode::kTab)}},
      {"keypad Enter", "\x1bOM", {K(KeyCode::kEnter)}},
      {"page keys", "\x1b[5~\x1b[6~", {K(KeyCode::kPageUp), K(KeyCode::kPageDown)}},
      {"Home and End, three ways each",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {K(KeyCode::kHome), K(KeyCode::kEnd), K(KeyCode::kHome), K(KeyCode::kEnd), K(KeyCode::kHome),
        K(KeyCode::kEnd)}},
      {"F4 both ways, F1, F10",
       "\x1bOS\x1b[14~\x1bOP\x1b[21~",
       {K(KeyCode::kF4), K(KeyCode::kF4), K(KeyCode::kF1), K(KeyCode::kF10)}},
      {"Backspace both ways", "\x7f\x08", {K(KeyCode::kBackspace), K(KeyCode::kBackspace)}},
      {"letters and UTF-8", "yN請ア", {C(U'y'), C(U'N'), C(U'請'), C(U'ア')}},
      {"Alt with a letter", "\x1bx", {C(U'x', true)}},
      {"Escape pressed twice before an arrow",
       "\x1b\x1b[A",
       {K(KeyCode::kEscape), K(KeyCode::kUp)}},
      {"unknown CSI swallowed whole", "\x1b[200~a\x1b[?1;2c", {C(U'a')}},
      {"mouse report swallowed", "\x1b[<0;12;5Mb", {C(U'b')}},
      {"control characters mean nothing", "\x01\x03\x1a", {}},
      {"unknown SS3 swallowed", "\x1bOzq", {C(U'q')}},
  };
  return cases;
}

// Each case starts from a fresh decoder. Nothing may stay pending afterwards, so every table entry
// must end on a complete sequence.
TEST(KeyDecoder, DecodesWhatTerminalsSend) {
  for (const SequenceCase& c : Sequences()) {
    KeyDecoder d;
    d.Feed(c.bytes);
    EXPECT_EQ(Names(Drain(d)), Names(c.keys)) << c.what;
    EXPECT_FALSE(d.Pending()) << c.what;
  }
}

// Draining after each byte shows that partial sequences survive across Feed calls and no key comes
// out early. For an arrow's three bytes, the first two feeds yield nothing and the third yields
// the arrow. A CR and the LF after it still give one Enter. The doubled Escape still gives Escape
// only once the second ESC arrives, with no FlushEscape.
TEST(KeyDecoder, DecodesTheSameWhenBytesArriveOneAtATime) {
  for (const SequenceCase& c : Sequences()) {
    KeyDecoder d;
    std::vector<Key> keys;
    for (char b : c.bytes) {
      d.Feed(std::string(1, b));
      for (const Key& k : Drain(d)) keys.push_back(k);
    }
    EXPECT_EQ(Names(keys), Names(c.keys)) << c.what;
  }
}

// A lone ESC could be the Escape key or the start of a sequence, so Next yields nothing and
// Pending stays true until FlushEscape decides.
TEST(KeyDecoder, KeepsALoneEscapeUntilTimeTellsWhatItIs) {
  KeyDecoder d;
  d.Feed("\x1b");
  Key k;
  EXPECT_FALSE(d.Next(k));
  EXPECT_TRUE(d.Pending());
  d.FlushEscape();
  EXPECT_EQ(Names(Drain(d)), Names({K(KeyCode::kEscape)}));
  EXPECT_FALSE(d.Pending());

  // The rest of a sequence that came late turns it into a key after all.
  d.Feed("\x1b[");
  EXPECT_TRUE(d.Pending());
  d.Feed("B");
  EXPECT_EQ(Names(Drain(d)), Names({K(KeyCode::kDown)}));

  // An unfinished sequence given up on is an Escape, and its bytes are dropped.
  d.Feed("\x1b[1;");
  // The flush turns the held bytes into a single Escape and discards everything after the ESC. The
  // later x therefore decodes as a plain letter, not as Alt-x or as the end of that sequence.
  d.FlushEscape();
  d.Feed("x");
  EXPECT_EQ(Names(Drain(d)), Names({K(KeyCode::kEscape), C(U'x')}));
}

TEST(KeyDecoder, WaitsForTheRestOfAUtf8Character) {
  KeyDecoder d;
  const std::string kana = "ア";  // three bytes
  d.Feed(kana.substr(0, 2));
  EXPECT_TRUE(d.Pending());
  EXPECT_TRUE(Drain(d).empty());
  d.Feed(kana.substr(2));
  EXPECT_EQ(Names(Drain(d)), Names({C(U'ア')}));
}

TEST(KeyDecoder, DropsASequenceThatNeverEnds) {
  KeyDecoder d;
  // The forty parameter digits exceed what the decoder will hold. It gives up on the sequence,
  // emits no key, keeps nothing pending, and the next byte decodes normally.
  d.Feed("\x1b[" + std::string(40, '1'));
  EXPECT_FALSE(d.Pending());
  d.Feed("z");
  EXPECT_EQ(Names(Drain(d)), Names({C(U'z')}));
}

}  // namespace
}  // namespace tarvo::toolkit::terminal
