// The vendor's description of a package (a JSON file): header texts,
// settings and up to four images with their rules. Keys left out keep the
// shipped contents of the block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/PackageBlock.h"

namespace tarvo::pack {

struct RuleDescription {
  std::string low;
  std::string high;
  std::string vendor;
  std::string product;
};

struct ImageDescription {
  std::filesystem::path file;  // resolved against the description's folder
  std::string newFw;           // exactly four characters
  std::optional<std::int64_t> start;
  std::vector<RuleDescription> rules;  // up to eight; none: a placeholder group
};

struct SettingValue {
  const SettingsEntry* entry;
  char value;
};

struct PackageDescription {
  std::optional<std::string> programmer;
  std::optional<std::string> toolVersion;
  std::optional<std::string> phone;
  std::optional<std::string> title;
  std::optional<std::string> date;
  std::optional<std::string> reserved;
  std::optional<std::string> model;
  std::vector<SettingValue> settings;
  std::optional<std::vector<ImageDescription>> images;
};

// Parses and checks a description. `source` names it in error messages and
// relative image files are taken from `folder`. Throws PackError naming the
// problem and, for malformed JSON or a wrong key, where it is.
PackageDescription ParseDescription(const std::string& json, const std::string& source,
                                    const std::filesystem::path& folder);

// Reads the description file and parses it.
PackageDescription LoadDescription(const std::filesystem::path& path);

}  // namespace tarvo::pack
