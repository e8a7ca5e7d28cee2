// A drives file as tarvo-sim reads it: either it parses or it is refused with
// DrivesFileError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DrivesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tarvo::sim::ParseDrivesJson(text, "fuzz");
  } catch (const tarvo::sim::DrivesFileError&) {
  }
  return 0;
}
