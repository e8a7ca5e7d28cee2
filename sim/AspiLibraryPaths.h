// Where the simulated ASPI manager libraries were built.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::sim {

// The folder of the complete simulated ASPI manager (libwnaspi32.so).
std::string AspiLibraryFolder();
// The folder of a manager variant lacking an entry point:
// "no-support-info" or "no-send-command".
std::string AspiVariantFolder(std::string_view variant);

}  // namespace tarvo::sim
