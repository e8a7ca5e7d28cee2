/*
 * Checks a JSON package description and turns it into a PackageDescription, stopping at the first
 * problem with a PackError of the form "source: where: what", where "where" is a dotted path such
 * as images[1].rules[0].vendor. LoadDescription reads the file and hands its folder to
 * ParseDescription. ParseDescription parses strictly, rejecting duplicate keys and too deep
 * nesting, then fills the header texts through the kTextKeys table and parses settings and images.
 * One Parser, which holds only the source name for messages, is passed to every helper. Absent
 * keys leave their fields unset or empty.
 */
#include "PackageDescription.h"

#include <nlohmann/json.hpp>

#include "FileAccess.h"
#include "PackError.h"
#include "StrictJson.h"

namespace tarvo::pack {

namespace {

using nlohmann::json;

// Holds the source name so each check can build a complete message; its checks throw rather than
// return a failure.
class Parser {
 public:
  explicit Parser(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw PackError(source_ + ": " + where + ": " + what);
  }

  void ExpectObject(const json& value, const std::string& where) const {
    if (!value.is_object())
      Fail(where, "expected an object, got " + std::string(value.type_name()));
  }

  // Every key of the object must be one of `known`; the first other key fails with its path, e.g.
  // "images[0].colour: unknown key".
  void RejectUnknownKeys(const json& object, const std::string& where,
                         std::initializer_list<const char*> known) const {
    for (const auto& [key, value] : object.items()) {
      bool found = false;
      for (const char* k : known) found = found || key == k;
      if (!found) Fail(Join(where, key), "unknown key");
    }
  }

  // A text of at most `maxLength` single-byte characters without NUL.
  std::string Text(const json& value, const std::string& where, std::size_t maxLength) const {
    if (!value.is_string()) Fail(where, "expected a string, got " + std::string(value.type_name()));
    const std::string text = value.get<std::string>();
    if (text.find('\0') != std::string::npos) Fail(where, "text contains a NUL character");
    if (text.size() > maxLength) {
      Fail(where, "\"" + text + "\" is " + std::to_string(text.size()) +
                      " characters long; the field holds at most " + std::to_string(maxLength));
    }
    return text;
  }

  // An empty `where` stands for the top level, so a top-level key is named bare and a nested one
  // as "settings.key".
  static std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

 private:
  std::string source_;
};

// One header text: its JSON key, the member it fills and the block field's width, which counts the
// terminating NUL.
struct TextKey {
  const char* key;
  std::optional<std::string> PackageDescription::*field;
  std::size_t width;
};

const TextKey kTextKeys[] = {
    {"programmer", &PackageDescription::programmer, kProgrammerTagWidth},
    {"tool_version", &PackageDescription::toolVersion, kToolVersionWidth},
    {"phone", &PackageDescription::phone, kPhoneWidth},
    {"title", &PackageDescription::title, kWindowTitleWidth},
    {"date", &PackageDescription::date, kDateWidth},
    {"reserved", &PackageDescription::reserved, kReservedTextWidth},
    {"model", &PackageDescription::model, kModelTextWidth},
};

// The settings a description may give; HOW_MANY_BIN follows from the images.
const SettingsEntry* const kWritableSettings[] = {
    &kVisualStyleEntry, &kLanguageEntry, &kN2oMessageEntry, &kChkDiscEntry, &kBootCodeEntry,
    &kRebootEntry,      &kAutoModeEntry, &kCloseApEntry,    &kWarningEntry, &kNbWarningEntry,
};

// Each setting must be a writable entry. Its value becomes one character, either from a number 0
// to 9 (7 becomes '7') or from any one-character string ("x" stays 'x').
std::vector<SettingValue> ParseSettings(const Parser& p, const json& settings) {
  p.ExpectObject(settings, "settings");
  std::vector<SettingValue> values;
  for (const auto& [key, value] : settings.items()) {
    const std::string where = "settings." + key;
    // HOW_MANY_BIN is checked first so that it gets its own message rather than "unknown setting".
    if (key == kHowManyBinEntry.key) p.Fail(where, "follows from \"images\" and cannot be given");
    const SettingsEntry* entry = nullptr;
    for (const SettingsEntry* e : kWritableSettings) {
      if (e->key == key) entry = e;
    }
    if (!entry) p.Fail(where, "unknown setting");
    char c = 0;
    if (value.is_number_integer()) {
      // Compared before any conversion: a value beyond 64 bits' range must
      // not wrap into the allowed one.
      const bool inRange = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= 9
                               : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 9;
      if (!inRange) p.Fail(where, "a number must be 0 to 9, got " + value.dump());
      // Reached only for 0 to 9, so the signed read is exact for unsigned values too.
      c = static_cast<char>('0' + value.get<std::int64_t>());
    } else if (value.is_string()) {
      const std::string text = value.get<std::string>();
      if (text.size() != 1) {
        p.Fail(where, "a setting is one character, got \"" + text + "\" (" +
                          std::to_string(text.size()) + " characters)");
      }
      c = text[0];
    } else {
      p.Fail(where, "expected a one-character string or a number 0 to 9, got " +
                        std::string(value.type_name()));
    }
    values.push_back({entry, c});
  }
  return values;
}

// A rule key that is left out stays an empty string.
RuleDescription ParseRule(const Parser& p, const json& rule, const std::string& where) {
  p.ExpectObject(rule, where);
  p.RejectUnknownKeys(rule, where, {"low", "high", "vendor", "product"});
  RuleDescription r;
  // Only the characters the constraint check uses may be given; more would be
  // silently cut off when a drive is matched.
  if (rule.contains("low")) r.low = p.Text(rule["low"], where + ".low", kRuleRevisionLow.used);
  if (rule.contains("high")) r.high = p.Text(rule["high"], where + ".high", kRuleRevisionHigh.used);
  if (rule.contains("vendor")) {
    r.vendor = p.Text(rule["vendor"], where + ".vendor", kRuleVendor.used);
  }
  if (rule.contains("product")) {
    r.product = p.Text(rule["product"], where + ".product", kRuleProduct.used);
  }
  return r;
}

// "file" and "new_fw" are required. "start" and "rules" are optional; without them `start` stays
// unset and `rules` stays empty.
ImageDescription ParseImage(const Parser& p, const json& image, const std::string& where,
                            const std::filesystem::path& folder) {
  p.ExpectObject(image, where);
  p.RejectUnknownKeys(image, where, {"file", "new_fw", "start", "rules"});
  ImageDescription d;
  if (!image.contains("file")) p.Fail(where, "\"file\" is missing");
  const std::string file = p.Text(image["file"], where + ".file", 4096);
  if (file.empty()) p.Fail(where + ".file", "file name is empty");
  // A relative name is joined to the description's folder; an absolute one replaces the folder, as
  // std::filesystem path joining does.
  d.file = folder / file;
  if (!image.contains("new_fw")) p.Fail(where, "\"new_fw\" is missing");
  const json& newFw = image["new_fw"];
  if (!newFw.is_string()) p.Fail(where + ".new_fw", "expected a string");
  d.newFw = newFw.get<std::string>();
  // Read as a raw string rather than through Text, so the length must match exactly instead of
  // only staying under a limit.
  if (d.newFw.size() != kNewFwValueWidth || d.newFw.find('\0') != std::string::npos) {
    p.Fail(where + ".new_fw", "NEW_FW must be exactly four characters, got \"" + d.newFw + "\"");
  }
  if (image.contains("start")) {
    const json& start = image["start"];
    if (!start.is_number_integer()) p.Fail(where + ".start", "expected a whole number of bytes");
    // Only a signed integer can be negative, e.g. -1; non-negative values go on to the range
    // check.
    if (!start.is_number_unsigned() && start.get<std::int64_t>() < 0)
      p.Fail(where + ".start", "a start offset cannot be negative");
    // Checked before it takes part in any sum: an offset near the largest
    // 64-bit value would overflow the image's end.
    if (start.get<std::uint64_t>() > kImageAreaSize) {
      p.Fail(where + ".start", start.dump() + " lies outside the 2 MiB image area");
    }
    d.start = start.get<std::int64_t>();
  }
  if (image.contains("rules")) {
    const json& rules = image["rules"];
    if (!rules.is_array()) p.Fail(where + ".rules", "expected an array");
    // The count is checked before any rule is parsed, so nine rules fail even when each one is
    // well formed.
    if (rules.size() > static_cast<std::size_t>(kRulesPerGroup)) {
      p.Fail(where + ".rules", "more than eight rules (" + std::to_string(rules.size()) + ")");
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
      d.rules.push_back(ParseRule(p, rules[i], where + ".rules[" + std::to_string(i) + "]"));
    }
  }
  return d;
}

// nlohmann's messages begin with "[json.exception.parse_error.101] ".
std::string WithoutExceptionTag(const std::string& message) {
  // The tag is stripped only when the message starts with "[json.exception" and contains "] ",
  // cutting after the first "] "; any other message passes unchanged.
  const std::size_t close = message.find("] ");
  return message.rfind("[json.exception", 0) == 0 && close != std::string::npos
             ? message.substr(close + 2)
             : message;
}

}  // namespace

PackageDescription ParseDescription(const std::string& text, const std::string& source,
                                    const std::filesystem::path& folder) {
  const Parser p(source);
  json_check::StrictDocument document;
  // Any nlohmann exception from parsing becomes a PackError naming the source, so callers see a
  // single error type.
  try {
    document = json_check::ParseStrictJson(
        text,
        [&](const std::string& where, const std::string& key) {
          // Both callbacks throw, so the first duplicate key or too deep nesting ends parsing with
          // a PackError.
          p.Fail(json_check::JoinPath(where, key), "duplicate key");
        },
        [&](const std::string& place) {
          throw PackError(source + ": malformed JSON: " + json_check::TooDeepText(place));
        });
  } catch (const json::exception& e) {
    // A syntax error, or a number too large for any type (out_of_range).
    throw PackError(source + ": malformed JSON: " + WithoutExceptionTag(e.what()));
  }
  const json& root = *document;
  if (!root.is_object()) p.Fail("top level", "expected an object");
  PackageDescription d;
  // nlohmann::json keeps object keys sorted, so when several keys are wrong the alphabetically
  // first is reported. Settings and images are parsed only after this loop, so unknown top-level
  // keys are reported before any problem inside them.
  for (const auto& [key, value] : root.items()) {
    bool known = key == "settings" || key == "images";
    for (const TextKey& t : kTextKeys) {
      if (key != t.key) continue;
      known = true;
      // A width of 16 would allow 15 characters.
      d.*t.field = p.Text(value, key, t.width - 1);  // room for the NUL
    }
    if (!known) p.Fail(key, "unknown key");
  }
  if (root.contains("settings")) d.settings = ParseSettings(p, root["settings"]);
  if (root.contains("images")) {
    const json& images = root["images"];
    if (!images.is_array()) p.Fail("images", "expected an array");
    if (images.size() > static_cast<std::size_t>(kMaxImages)) {
      p.Fail("images", "more than four images (" + std::to_string(images.size()) + ")");
    }
    // Set even for an empty array, so "images": [] gives zero images, while a missing key leaves
    // `images` unset.
    d.images.emplace();
    for (std::size_t i = 0; i < images.size(); ++i) {
      d.images->push_back(ParseImage(p, images[i], "images[" + std::to_string(i) + "]", folder));
    }
  }
  return d;
}

PackageDescription LoadDescription(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  std::filesystem::path folder = path.parent_path();
  // A bare file name such as "pkg.json" has an empty parent, so its images are taken from the
  // current directory.
  if (folder.empty()) folder = ".";
  // The file's bytes become the text unchanged, and the path string names the file in every
  // message.
  return ParseDescription(std::string(bytes.begin(), bytes.end()), path.string(), folder);
}

}  // namespace tarvo::pack
