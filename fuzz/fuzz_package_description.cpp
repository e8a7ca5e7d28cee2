// A package description as tarvo-pack write reads it: either it parses or it
// is refused with PackError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PackError.h"
#include "PackageDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tarvo::pack::ParseDescription(text, "fuzz", ".");
  } catch (const tarvo::pack::PackError&) {
  }
  return 0;
}
