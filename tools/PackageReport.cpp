/*
 * Describes a package block by running the program's own reading code on a private copy.
 * ReportPackage reads the settings, runs LoadImages and collects the header texts, settings,
 * usability, digest states and, for each consulted group, the image's placement, NEW_FW, rules and
 * SHA-256. FormatReport renders such a report as lines of text. ExtractImage repeats the
 * copy-read-load steps and returns the bytes of one restored image. Because images are restored
 * into the copy, the caller's block stays unchanged.
 */
#include "PackageReport.h"

#include <cstring>
#include <sstream>

#include "PackError.h"
#include "package/ConstraintRule.h"
#include "package/LoadImages.h"
#include "package/PackageBlock.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"
#include "package/Sha256.h"
#include "platform/Utf8Sequence.h"

namespace tarvo::pack {

namespace {

using json = nlohmann::ordered_json;

// A text from the block for the report: bytes that are not UTF-8 become the
// character of their value (U+0080 to U+00FF), so the report stays valid
// JSON and no byte is lost or copied through.
std::string JsonText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::Utf8SequenceLength(text, i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Example: a lone byte 0xE9 gives 0xC3 0xA9, the UTF-8 form of U+00E9.
    const auto c = static_cast<unsigned char>(text[i++]);
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Copies exactly kPackageBlockSize bytes, so `block` must point at a whole block.
std::vector<std::uint8_t> Copy(const std::uint8_t* block) {
  return std::vector<std::uint8_t>(block, block + kPackageBlockSize);
}

json SettingsReport(const PackageSettings& s) {
  return json{{"VISUAL_STYLE", s.VISUAL_STYLE}, {"LANGUAGE", s.LANGUAGE},
              {"N2OMESSAGE", s.N2OMESSAGE},     {"CHKDISC", s.CHKDISC},
              {"BOOTCODE", s.BOOTCODE},         {"REBOOT", s.REBOOT},
              {"AUTOMODE", s.AUTOMODE},         {"CLOSEAP", s.CLOSEAP},
              {"WARNING", s.WARNING},           {"NBWARNING", s.NBWARNING},
              {"HOW_MANY_BIN", s.HOW_MANY_BIN}};
}

json RulesReport(const PackageBlock& block, int group) {
  json rules = json::array();
  for (int k = 1; k <= kRulesPerGroup; ++k) {
    const ConstraintRuleTexts r = ReadConstraintRule(block, group, k);
    rules.push_back({{"low", JsonText(r.revisionLow)},
                     {"high", JsonText(r.revisionHigh)},
                     {"vendor", JsonText(r.vendor)},
                     {"product", JsonText(r.product)},
                     {"placeholder", IsPlaceholderRule(r)}});
  }
  return rules;
}

// Prints a text as a JSON string, leaving non-ASCII characters as they are and replacing invalid
// UTF-8 instead of throwing.
std::string Quoted(const json& text) {
  return text.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Why the program would not use the package, as one English line.
std::string Problem(const ImageLoadResult& load) {
  // Checked first so that an empty package gets its own message rather than a damage description.
  if (load.Empty()) return "the program holds no package (HOW_MANY_BIN 0)";
  return DescribeDamage(load);
}

}  // namespace

json ReportPackage(const std::uint8_t* original) {
  std::vector<std::uint8_t> copy = Copy(original);
  PackageBlock block(copy.data());
  const PackageSettings settings = ReadSettings(block);
  // Exactly the program's own start-up handling of the images.
  const ImageLoadResult load = LoadImages(block, settings);

  json report{{"programmer", JsonText(block.Text(kProgrammerTagOffset, kProgrammerTagWidth))},
              {"tool_version", JsonText(block.Text(kToolVersionOffset, kToolVersionWidth))},
              {"phone", JsonText(block.Text(kPhoneOffset, kPhoneWidth))},
              {"title", JsonText(block.WindowTitle())},
              {"date", JsonText(block.Text(kDateOffset, kDateWidth))},
              {"reserved", JsonText(block.Text(kReservedTextOffset, kReservedTextWidth))},
              {"model", JsonText(block.ModelText())},
              {"settings", SettingsReport(settings)},
              {"usable", load.Usable()},
              {"header_digest", DigestStateName(load.header)}};
  // "problem" is present exactly when "usable" is false, which FormatReport relies on.
  if (!load.Usable()) report["problem"] = JsonText(Problem(load));

  // The groups the constraint check consults: one per image, at most four.
  const int count = settings.HOW_MANY_BIN < kMaxImages ? settings.HOW_MANY_BIN : kMaxImages;
  json images = json::array();
  for (int n = 1; n <= count; ++n) {
    // "number" and "new_revision" are tarvo --list's names for the index
    // and NEW_FW.
    json image{{"index", n},
               {"number", n},
               {"start", block.BinStart(n)},
               {"size", block.BinSize(n)},
               {"new_fw", JsonText(block.NewFw(n))},
               {"new_revision", JsonText(block.NewFw(n))},
               {"sha256", nullptr},
               {"digest", DigestStateName(load.digest[n - 1])},
               {"rules", RulesReport(block, n)}};
    // Hashed only once LoadImages has restored the images into the copy; otherwise "sha256" stays
    // null and the text form says "(not restored)".
    if (load.restored) {
      image["sha256"] = Sha256Hex(block.ImageArea() + block.BinStart(n),
                                  static_cast<std::size_t>(block.BinSize(n)));
    }
    images.push_back(std::move(image));
  }
  report["images"] = std::move(images);
  return report;
}

std::string FormatReport(const json& report) {
  std::ostringstream out;
  const char* const texts[][2] = {{"programmer", "Programmer tag"},
                                  {"tool_version", "Tool version"},
                                  {"phone", "Telephone"},
                                  {"title", "Window title"},
                                  {"date", "Date"},
                                  {"reserved", "Reserved"},
                                  {"model", "Model"}};
  // Quoted keeps each text in JSON quotes, so empty texts and surrounding spaces stay visible.
  for (const auto& t : texts) out << t[1] << ": " << Quoted(report[t[0]]) << "\n";
  out << "Settings:";
  for (const auto& [key, value] : report["settings"].items()) out << " " << key << "=" << value;
  out << "\n";
  // ReportPackage never sets "profile_data", so this line appears only when a caller adds it to
  // the report.
  if (report.contains("profile_data"))
    out << "Flash profile data: " << report["profile_data"].get<std::string>() << "\n";
  out << "Recorded header digest: " << report["header_digest"].get<std::string>() << "\n";
  if (report["usable"].get<bool>()) {
    out << "Usable: yes\n";
  } else {
    out << "Usable: no, " << report["problem"].get<std::string>() << "\n";
  }
  for (const json& image : report["images"]) {
    out << "Image " << image["index"] << ": start " << image["start"] << ", size " << image["size"]
        << ", NEW_FW " << Quoted(image["new_fw"]) << ", SHA-256 "
        << (image["sha256"].is_null() ? "(not restored)" : image["sha256"].get<std::string>())
        << ", recorded digest " << image["digest"].get<std::string>() << "\n";
    int k = 1;
    for (const json& rule : image["rules"]) {
      out << "  rule " << k++ << ": ";
      // A placeholder rule prints one word instead of its four texts.
      if (rule["placeholder"].get<bool>()) {
        out << "placeholder\n";
        continue;
      }
      out << "low " << Quoted(rule["low"]) << ", high " << Quoted(rule["high"]) << ", vendor "
          << Quoted(rule["vendor"]) << ", product " << Quoted(rule["product"]) << "\n";
    }
  }
  return out.str();
}

std::vector<std::uint8_t> ExtractImage(const std::uint8_t* original, int n) {
  std::vector<std::uint8_t> copy = Copy(original);
  PackageBlock block(copy.data());
  const PackageSettings settings = ReadSettings(block);
  // Checked against both HOW_MANY_BIN and kMaxImages before loading. For example, n = 5 with
  // HOW_MANY_BIN 2 gives "there is no image 5; the package holds 2".
  if (n < 1 || n > settings.HOW_MANY_BIN || n > kMaxImages) {
    throw PackError("there is no image " + std::to_string(n) + "; the package holds " +
                    std::to_string(settings.HOW_MANY_BIN));
  }
  const ImageLoadResult load = LoadImages(block, settings);
  if (!load.Usable()) throw PackError("the package is unusable: " + Problem(load));
  // The bytes are read from the copy after restoring and returned in a vector of their own,
  // because the copy ends with this call.
  const std::uint8_t* image = block.ImageArea() + block.BinStart(n);
  return std::vector<std::uint8_t>(image, image + block.BinSize(n));
}

}  // namespace tarvo::pack
