// JSON parsing for the files the tools read (package descriptions, drives
// files, scripts). Stricter than nlohmann::json::parse in two ways:
// - a key given twice in one object is refused instead of the last one
//   silently winning: a second "rules": [] would otherwise turn an image
//   restricted to one model into one that accepts every drive;
// - nesting deeper than any of the formats needs is refused before parsing,
//   so that a hostile file cannot make the reading slow or exhaust memory.
// Time and memory grow in proportion to the text: duplicates are found by a
// lookup in the object being built, and a value's place is put into words
// only when it is refused.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::json_check {

// The formats nest five levels at most (the top level, the drives, a drive,
// its faults, a write fault; or the images, an image, its rules, a rule);
// this leaves room and stays far from any stack or time limit.
inline constexpr int kMaxJsonDepth = 64;

// Where a value sits, as the readers name it: "images[0].rules[1].low";
// the empty text at the top level.
inline std::string JoinPath(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// "line L, column C" of the first bracket that opens a level deeper than
// `maxDepth`; none when there is none. Brackets inside strings do not count.
// Where the text is not JSON the parser refuses it anyway.
inline std::optional<std::string> FirstTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        // Appended, not a literal + a temporary: GCC 12 at -O3 warns falsely
        // on that (-Wrestrict).
        std::string place = "line ";
        place.append(std::to_string(line)).append(", column ");
        return place.append(std::to_string(i - lineStart + 1));
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// A parsed document that comes apart without taking memory. The library's
// own destructor takes memory to flatten a large array or object first; when
// memory ran out while reading, that would end the program instead of letting
// the refusal through.
class StrictDocument {
 public:
  StrictDocument() = default;
  StrictDocument(StrictDocument&& other) noexcept : value_(std::move(other.value_)) {}
  StrictDocument& operator=(StrictDocument&& other) noexcept {
    Dismantle(value_);
    value_ = std::move(other.value_);
    return *this;
  }
  StrictDocument(const StrictDocument&) = delete;
  StrictDocument& operator=(const StrictDocument&) = delete;
  ~StrictDocument() { Dismantle(value_); }

  nlohmann::json& operator*() { return value_; }
  const nlohmann::json& operator*() const { return value_; }
  const nlohmann::json* operator->() const { return &value_; }

 private:
  // Innermost values first, each container emptied from its end: whatever
  // is destroyed then holds nothing to flatten. The depth is bounded by the
  // parsing, and so is the recursion.
  static void Dismantle(nlohmann::json& value) noexcept {
    if (value.is_array()) {
      nlohmann::json::array_t& array = value.get_ref<nlohmann::json::array_t&>();
      while (!array.empty()) {
        Dismantle(array.back());
        array.pop_back();
      }
    } else if (value.is_object()) {
      nlohmann::json::object_t& object = value.get_ref<nlohmann::json::object_t&>();
      while (!object.empty()) {
        const auto last = std::prev(object.end());
        Dismantle(last->second);
        object.erase(last);
      }
    }
  }

  nlohmann::json value_;
};

// Builds the document from nlohmann's parsing events, as its own parser
// does, refusing a key that its object already holds.
class StrictDocumentBuilder {
 public:
  using json = nlohmann::json;
  using Duplicate = std::function<void(const std::string& where, const std::string& key)>;

  StrictDocumentBuilder(json& root, const Duplicate& duplicate)
      : root_(root), duplicate_(duplicate) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(json::number_integer_t value) { return Add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
  bool string(json::string_t& value) { return Add(std::move(value)); }
  bool binary(json::binary_t& value) { return Add(json(std::move(value))); }

  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& key) {
    json::object_t& object = open_.back()->get_ref<json::object_t&>();
    // try_emplace leaves `key` as it was when the object already holds it.
    const auto [at, added] = object.try_emplace(std::move(key), nullptr);
    if (!added) duplicate_(PlaceOf(open_.size() - 1), key);
    keys_.back() = &at->first;
    element_ = &at->second;
    return true;
  }

  // Syntax errors and numbers beyond every type end the parsing as they
  // would end nlohmann::json::parse, with the same exception.
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    if (const auto* p = dynamic_cast<const json::parse_error*>(&e)) throw *p;
    if (const auto* o = dynamic_cast<const json::out_of_range*>(&e)) throw *o;
    throw e;
  }

 private:
  bool Add(json&& value) {
    Place(std::move(value));
    return true;
  }

  json* Place(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json* parent = open_.back();
    if (parent->is_array()) {
      json::array_t& array = parent->get_ref<json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    *element_ = std::move(value);
    return element_;
  }

  bool Open(json::value_t kind) {
    open_.push_back(Place(json(kind)));
    keys_.push_back(nullptr);
    return true;
  }

  bool Close() {
    open_.pop_back();
    keys_.pop_back();
    return true;
  }

  // The place of the open value at `level` (0: the top level), built from
  // the keys and array positions leading to it.
  std::string PlaceOf(std::size_t level) const {
    std::string place;
    for (std::size_t i = 1; i <= level; ++i) {
      const json& parent = *open_[i - 1];
      if (parent.is_array()) {
        place.append("[").append(std::to_string(parent.size() - 1)).append("]");
      } else {
        place = JoinPath(place, *keys_[i - 1]);
      }
    }
    return place;
  }

  json& root_;
  const Duplicate& duplicate_;
  std::vector<json*> open_;               // the objects and arrays not yet closed
  std::vector<const std::string*> keys_;  // each open object's current key
  json* element_ = nullptr;               // the value the last key names
};

// Parses `text` like nlohmann::json::parse (throwing its parse_error or
// out_of_range on bad syntax or an overlong number). A duplicate key calls
// duplicate(where, key), where `where` names the object holding it; nesting
// deeper than kMaxJsonDepth calls tooDeep("line L, column C"). Both must throw.
inline StrictDocument ParseStrictJson(
    const std::string& text,
    const std::function<void(const std::string& where, const std::string& key)>& duplicate,
    const std::function<void(const std::string& place)>& tooDeep) {
  if (const std::optional<std::string> place = FirstTooDeep(text, kMaxJsonDepth)) tooDeep(*place);
  StrictDocument document;
  StrictDocumentBuilder builder(*document, duplicate);
  nlohmann::json::sax_parse(text, &builder);
  return document;
}

// One line for the refusal of a deep document.
inline std::string TooDeepText(const std::string& place) {
  std::string text = "nested deeper than ";
  text.append(std::to_string(kMaxJsonDepth)).append(" levels at ").append(place);
  return text;
}

}  // namespace tarvo::json_check
