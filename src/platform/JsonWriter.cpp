/*
 * Builds an indented JSON text in one string. Every value and key first goes through BeforeValue,
 * which writes the comma and the indentation of its level, and Close ends a level. A stack of
 * levels counts the values written in each open object or array, and a flag set by Key keeps the
 * value that follows on the key's line. Take hands out the text and resets the stack and the flag.
 */
#include "platform/JsonWriter.h"

#include <cstdio>

#include "platform/Utf8Sequence.h"

namespace tarvo::platform {

void JsonWriter::NewLine(std::size_t depth) {
  out_ += '\n';
  out_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  // The first value of a level gets no comma; with two levels open, each value starts on a new
  // line indented by four blanks.
  if (level.count++ > 0) out_ += ',';
  NewLine(levels_.size());
}

void JsonWriter::Close(char bracket) {
  if (levels_.empty()) return;
  const bool empty = levels_.back().count == 0;
  levels_.pop_back();
  // An empty level closes on its own line, giving {} or []; a full one puts its bracket on a new
  // line at the outer level's indentation.
  if (!empty) NewLine(levels_.size());
  out_ += bracket;
  // Closing the outermost level ends the document with a line feed.
  if (levels_.empty()) out_ += '\n';
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  levels_.push_back({false, 0});
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({true, 0});
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  out_ += Quote(key);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  out_ += Quote(text);
  return *this;
}

JsonWriter& JsonWriter::StringOrNull(std::string_view text) {
  return text.empty() ? Null() : String(text);
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Milli(std::int64_t thousandths) {
  BeforeValue();
  // The sign is written apart, so the remainder below is not negative: -1500 gives "-1.500", -5
  // gives "-0.005".
  if (thousandths < 0) {
    out_ += '-';
    thousandths = -thousandths;
  }
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(thousandths % 1000));
  out_ += std::to_string(thousandths / 1000);
  out_ += fraction;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

std::string JsonWriter::Take() {
  std::string out;
  out.swap(out_);
  levels_.clear();
  afterKey_ = false;
  return out;
}

std::string JsonWriter::Quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = Utf8SequenceLength(text, i); n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // The Latin-1 character of the byte, in UTF-8.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  out += '"';
  return out;
}

}  // namespace tarvo::platform
