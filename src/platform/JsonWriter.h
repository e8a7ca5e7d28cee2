// The one writer of the machine-readable documents the programs print
// (`tarvo --list --json`, `tarvo --update --json`, `tarvo-pack inspect
// --json`), without a JSON library: the program depends on the standard
// library only. It writes as it is told, indented by two blanks per level,
// keys in the order given; the caller keeps the structure balanced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

// `format_version` of every document the programs print: raised only when a
// key changes its meaning or goes away, never for a key added.
inline constexpr int kJsonFormatVersion = 1;

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The key of the next value in an object.
  JsonWriter& Key(std::string_view key);

  JsonWriter& String(std::string_view text);
  // null for an empty text.
  JsonWriter& StringOrNull(std::string_view text);
  JsonWriter& Int(std::int64_t value);
  // A fixed-point number with three decimals, written without the C
  // library's locale: "12.345".
  JsonWriter& Milli(std::int64_t thousandths);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // Key and value at once.
  JsonWriter& Field(std::string_view key, std::string_view text) { return Key(key).String(text); }
  JsonWriter& Field(std::string_view key, const char* text) { return Key(key).String(text); }
  JsonWriter& Field(std::string_view key, std::int64_t value) { return Key(key).Int(value); }
  JsonWriter& Field(std::string_view key, int value) { return Key(key).Int(value); }
  JsonWriter& Field(std::string_view key, bool value) { return Key(key).Bool(value); }

  // The document so far, ending with a line feed once it is complete; the
  // writer starts afresh.
  std::string Take();

  // `text` as a quoted JSON string. Valid UTF-8 passes through; quotes,
  // backslashes and control characters are escaped, and every byte that is
  // not part of a valid UTF-8 sequence (the drives' and the package's texts
  // are single-byte code-page strings) is written as the Latin-1 character of
  // its value, so that the output is always valid JSON.
  static std::string Quote(std::string_view text);

 private:
  struct Level {
    bool array = false;
    int count = 0;
  };
  // Separator and indentation before a value (or a key).
  void BeforeValue();
  void Close(char bracket);
  void NewLine(std::size_t depth);

  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace tarvo::platform
