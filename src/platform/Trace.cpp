/*
 * Builds and sends trace events: TraceLine appends JSON fields to one string in call order,
 * escaping every key and text value through Quote, and Emit closes the object and hands it to the
 * sink of the context in force.
 */
#include "platform/Trace.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Utf8Sequence.h"

namespace tarvo::platform {

bool TraceEnabled() {
  return CurrentContext().TraceEnabled();
}

void Trace(const std::string& line) {
  CurrentContext().Trace(line);
}

TraceLine::TraceLine(std::string_view ev) {
  char t[32];
  // Milliseconds are enough to follow a run; fixed digits keep transcripts stable.
  std::snprintf(t, sizeof t, "%.3f", static_cast<double>(NowNs()) / 1e9);
  text_ = "{\"t\":";
  text_ += t;
  text_ += ",\"ev\":";
  text_ += Quote(ev);
}

void TraceLine::Key(std::string_view key) {
  // The constructor has already written t and ev, so every later field needs a leading comma.
  text_ += ',';
  text_ += Quote(key);
  text_ += ':';
}

TraceLine& TraceLine::Str(std::string_view key, std::string_view value) {
  Key(key);
  text_ += Quote(value);
  return *this;
}

TraceLine& TraceLine::Int(std::string_view key, std::int64_t value) {
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

TraceLine& TraceLine::Num(std::string_view key, double value) {
  Key(key);
  char b[40];
  // Always three decimals: 0.5 is written 0.500.
  std::snprintf(b, sizeof b, "%.3f", value);
  text_ += b;
  return *this;
}

TraceLine& TraceLine::Bool(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

TraceLine& TraceLine::Raw(std::string_view key, std::string_view json) {
  Key(key);
  // Copied unchecked; the caller answers for the text being valid JSON.
  text_ += json;
  return *this;
}

std::string TraceLine::Quote(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else if (const std::size_t n = Utf8SequenceLength(s, i); n > 0) {
          out.append(s.substr(i, n));  // UTF-8 passes through unchanged
          i += n;
          continue;
        } else {
          // Not UTF-8 (a drive's inquiry text in a code page, say): the byte
          // is escaped as the character of its value, so the line stays JSON.
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        }
    }
    // Reached for every single-byte case; a multi-byte UTF-8 character advances i itself and skips
    // this.
    ++i;
  }
  out += '"';
  return out;
}

}  // namespace tarvo::platform
