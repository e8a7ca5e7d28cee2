/*
 * Turns the raw bytes a terminal sends into Key values. Feed appends bytes to a buffer and calls
 * DecodeOne until the buffer is empty or its front is an incomplete sequence, which waits for more
 * bytes. Decoded keys queue in order, and Next takes them one at a time. A lone Escape looks like
 * the start of a sequence, so it stays buffered until the caller calls FlushEscape. KeyName
 * renders a key as text, encoding a character key back to UTF-8.
 */
#include "toolkit/terminal/KeyDecoder.h"

#include <cstdlib>

#include "toolkit/Utf8.h"

namespace tarvo::toolkit::terminal {

namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this without its final byte is garbage.
constexpr std::size_t kLongestSequence = 32;

// Bytes a UTF-8 character starting with b takes; 1 for a stray byte.
std::size_t Utf8Length(unsigned char b) {
  // Reads the lead byte's high bits: 110xxxxx gives two, 1110xxxx three, and 11110xxx four.
  // Continuation bytes and bytes such as 0xF8 count as one.
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

struct Parsed {
  KeyCode code;
  bool known;
};

// The key of "ESC [ params final" with a '~' final: the first parameter.
Parsed TildeKey(int first) {
  // 1 and 7 both give Home, and 4 and 8 both give End. Any other number gives known false, and the
  // whole sequence is dropped.
  switch (first) {
    case 1:
    case 7:
      return {KeyCode::kHome, true};
    case 4:
    case 8:
      return {KeyCode::kEnd, true};
    case 2:
      return {KeyCode::kInsert, true};
    case 3:
      return {KeyCode::kDelete, true};
    case 5:
      return {KeyCode::kPageUp, true};
    case 6:
      return {KeyCode::kPageDown, true};
    case 11:
      return {KeyCode::kF1, true};
    case 14:
      return {KeyCode::kF4, true};
    case 21:
      return {KeyCode::kF10, true};
    default:
      return {KeyCode::kChar, false};
  }
}

// Final letters shared by CSI and SS3 sequences.
Parsed LetterKey(char final) {
  switch (final) {
    case 'A':
      return {KeyCode::kUp, true};
    case 'B':
      return {KeyCode::kDown, true};
    case 'C':
      return {KeyCode::kRight, true};
    case 'D':
      return {KeyCode::kLeft, true};
    case 'H':
      return {KeyCode::kHome, true};
    case 'F':
      return {KeyCode::kEnd, true};
    case 'P':
      return {KeyCode::kF1, true};
    case 'S':
      return {KeyCode::kF4, true};
    case 'M':  // keypad Enter in application mode
      return {KeyCode::kEnter, true};
    default:
      return {KeyCode::kChar, false};
  }
}

}  // namespace

// Alt is a prefix, as in "Alt-Char 'x'". A character is UTF-8 encoded by hand; for example, U+00E9
// becomes the bytes 0xC3 0xA9.
std::string KeyName(const Key& key) {
  std::string name;
  if (key.alt) name = "Alt-";
  switch (key.code) {
    case KeyCode::kChar: {
      std::string ch;
      char32_t c = key.ch;
      if (c < 0x80) {
        ch = static_cast<char>(c);
      } else if (c < 0x800) {
        ch += static_cast<char>(0xC0 | (c >> 6));
        ch += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        ch += static_cast<char>(0xE0 | (c >> 12));
        ch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ch += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        ch += static_cast<char>(0xF0 | (c >> 18));
        ch += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        ch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ch += static_cast<char>(0x80 | (c & 0x3F));
      }
      return name + "Char '" + ch + "'";
    }
    case KeyCode::kEnter:
      return name + "Enter";
    case KeyCode::kTab:
      return name + "Tab";
    case KeyCode::kBackTab:
      return name + "BackTab";
    case KeyCode::kEscape:
      return name + "Escape";
    case KeyCode::kBackspace:
      return name + "Backspace";
    case KeyCode::kUp:
      return name + "Up";
    case KeyCode::kDown:
      return name + "Down";
    case KeyCode::kLeft:
      return name + "Left";
    case KeyCode::kRight:
      return name + "Right";
    case KeyCode::kHome:
      return name + "Home";
    case KeyCode::kEnd:
      return name + "End";
    case KeyCode::kPageUp:
      return name + "PageUp";
    case KeyCode::kPageDown:
      return name + "PageDown";
    case KeyCode::kInsert:
      return name + "Insert";
    case KeyCode::kDelete:
      return name + "Delete";
    case KeyCode::kF1:
      return name + "F1";
    case KeyCode::kF4:
      return name + "F4";
    case KeyCode::kF10:
      return name + "F10";
  }
  return name + "?";
}

void KeyDecoder::Feed(std::string_view bytes) {
  // DecodeOne returning false means the front must wait for more bytes, so the loop stops with
  // those bytes still buffered.
  buffer_.append(bytes);
  while (!buffer_.empty() && DecodeOne()) {
  }
}

bool KeyDecoder::Next(Key& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void KeyDecoder::FlushEscape() {
  // Clears anything left in the buffer, not only a lone Escape. A leftover that began with Escape,
  // such as an unfinished "ESC [", comes out as one Escape key.
  if (!buffer_.empty() && buffer_[0] == kEsc) Emit(KeyCode::kEscape);
  buffer_.clear();
}

void KeyDecoder::Emit(KeyCode code, char32_t ch, bool alt) {
  keys_.push_back({code, ch, alt});
}

// Called only with a non-empty buffer. Returns true when it consumed bytes from the front, even if
// no key came of them, and false when the front is incomplete.
bool KeyDecoder::DecodeOne() {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(buffer_[i]); };
  const unsigned char b = byte(0);

  if (b == kEsc) {
    afterCr_ = false;
    if (buffer_.size() < 2) return false;
    const unsigned char second = byte(1);
    if (second == '[') {
      // CSI: parameter bytes, intermediate bytes, one final byte.
      std::size_t i = 2;
      while (i < buffer_.size() && byte(i) >= 0x20 && byte(i) <= 0x3F) ++i;
      // No final byte has arrived yet, so the sequence waits. A partial sequence longer than
      // kLongestSequence is thrown away whole.
      if (i >= buffer_.size()) {
        if (buffer_.size() > kLongestSequence) buffer_.clear();
        return false;
      }
      const unsigned char final = byte(i);
      const std::string params = buffer_.substr(2, i - 2);
      buffer_.erase(0, i + 1);
      // The scan stops at the first byte outside 0x20..0x3F, so a control byte there also ends the
      // sequence and is dropped with it.
      if (final < 0x40 || final > 0x7E) return true;  // malformed: dropped
      // "1;3A": the second parameter carries the modifiers, 1 + (shift 1, alt 2, ctrl 4).
      int first = std::atoi(params.c_str());
      bool alt = false;
      if (std::size_t semi = params.find(';'); semi != std::string::npos) {
        int mod = std::atoi(params.c_str() + semi + 1);
        alt = mod > 1 && ((mod - 1) & 2) != 0;
      }
      // A mouse report is consumed without emitting a key.
      if (params.empty() || params[0] != '<') {  // '<': a mouse report, not a key
        Parsed p = final == '~'
                       ? TildeKey(first)
                       : (final == 'Z' ? Parsed{KeyCode::kBackTab, true} : LetterKey(final));
        if (p.known) Emit(p.code, 0, alt);
      }
      return true;
    }
    if (second == 'O') {
      // An SS3 sequence is always three bytes, and its third byte goes through LetterKey.
      if (buffer_.size() < 3) return false;
      Parsed p = LetterKey(static_cast<char>(byte(2)));
      buffer_.erase(0, 3);
      if (p.known) Emit(p.code);
      return true;
    }
    // Only the first Escape is consumed and emitted; the second is decoded next, as a key of its
    // own or the start of a sequence.
    if (second == kEsc) {  // Escape pressed, and whatever the second one starts
      buffer_.erase(0, 1);
      Emit(KeyCode::kEscape);
      return true;
    }
    // Escape then a key: that key with Alt.
    std::string rest = buffer_.substr(1);
    KeyDecoder inner;
    inner.buffer_ = rest;
    if (!inner.DecodeOne()) return false;
    buffer_ = inner.buffer_;
    for (Key k : inner.keys_) {
      k.alt = true;
      keys_.push_back(k);
    }
    return true;
  }

  if (b == '\r' || b == '\n') {
    // A terminal that sends CR LF for Enter gives one key.
    const bool second = b == '\n' && afterCr_;
    buffer_.erase(0, 1);
    afterCr_ = b == '\r';
    if (!second) Emit(KeyCode::kEnter);
    return true;
  }
  afterCr_ = false;
  if (b == '\t') {
    buffer_.erase(0, 1);
    Emit(KeyCode::kTab);
    return true;
  }
  if (b == 0x7F || b == 0x08) {
    buffer_.erase(0, 1);
    Emit(KeyCode::kBackspace);
    return true;
  }
  if (b < 0x20) {  // other control characters mean nothing here
    buffer_.erase(0, 1);
    return true;
  }
  const std::size_t len = Utf8Length(b);
  // Waits until all bytes of a multi-byte character have arrived; NextCodePoint then advances pos
  // by the bytes it read.
  if (buffer_.size() < len) return false;
  std::size_t pos = 0;
  const char32_t c = NextCodePoint(buffer_, pos);
  buffer_.erase(0, pos);
  Emit(KeyCode::kChar, c);
  return true;
}

}  // namespace tarvo::toolkit::terminal
