/*
 * Builds the paths of the simulated ASPI manager folders from the build-time
 * TARVO_SIM_ASPI_FOLDER.
 */
#include "AspiLibraryPaths.h"

namespace tarvo::sim {

std::string AspiLibraryFolder() {
  return TARVO_SIM_ASPI_FOLDER;
}

std::string AspiVariantFolder(std::string_view variant) {
  return std::string(TARVO_SIM_ASPI_FOLDER) + "/aspi-variants/" + std::string(variant);
}

}  // namespace tarvo::sim
