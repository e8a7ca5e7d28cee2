// The drives file: a JSON description of a simulated machine's drive roots,
// drives and ASPI manager (the keys and their defaults: docs/drives.md).
#pragma once

#include <stdexcept>
#include <string>

#include "DriveConfig.h"

namespace tarvo::sim {

class DrivesFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both throw DrivesFileError naming the file and the offending key.
BusConfig ParseDrivesJson(const std::string& text, const std::string& origin = "drives file");
BusConfig ReadDrivesFile(const std::string& path);

}  // namespace tarvo::sim
