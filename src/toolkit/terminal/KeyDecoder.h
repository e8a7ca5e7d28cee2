// Turns the bytes a terminal sends into keys: printable characters (UTF-8),
// Enter, Tab, Shift-Tab, Escape, the arrows and the page keys in the forms
// that xterm, the Linux console, screen and tmux send (CSI and SS3 sequences,
// with or without modifier parameters). Sequences it does not know are
// swallowed whole, so they never turn into stray characters.
//
// A lone Escape byte is ambiguous: it may start a sequence whose next bytes
// are still on their way. The decoder keeps it back until more bytes come or
// the caller says that enough time has passed (FlushEscape).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tarvo::toolkit::terminal {

enum class KeyCode {
  kChar,  // a printable character, in `ch`
  kEnter,
  kTab,
  kBackTab,  // Shift-Tab
  kEscape,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF4,
  kF10,
};

struct Key {
  KeyCode code = KeyCode::kChar;
  char32_t ch = 0;   // kChar only
  bool alt = false;  // sent with an Escape before it, or a modifier parameter with Alt
  bool operator==(const Key&) const = default;
};

// "Enter", "Up", "Char 'a'", ...: for test messages and the transcript.
std::string KeyName(const Key& key);

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // The next complete key, if any.
  bool Next(Key& key);
  bool Ready() const { return !keys_.empty(); }
  // An Escape byte (or an unfinished sequence) is waiting for more bytes.
  bool Pending() const { return !buffer_.empty(); }
  // Enough time has passed: what is waiting is an Escape key after all (an
  // unfinished sequence is dropped after it).
  void FlushEscape();

 private:
  // Decodes from the start of buffer_; false when more bytes are needed.
  bool DecodeOne();
  void Emit(KeyCode code, char32_t ch = 0, bool alt = false);

  std::string buffer_;
  std::deque<Key> keys_;
  bool afterCr_ = false;  // the last byte was a CR: a LF now belongs to it
};

}  // namespace tarvo::toolkit::terminal
