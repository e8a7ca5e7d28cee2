// A scripted user as tarvo-sim run reads it: either it parses or it is
// refused with ScriptError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tarvo::sim::ParseScript(text, "fuzz");
  } catch (const tarvo::sim::ScriptError&) {
  }
  return 0;
}
