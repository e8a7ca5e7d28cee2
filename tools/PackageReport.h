// The package as the program reads it: its texts, each setting as read, the
// rules of every group consulted and, per image, where it lies and the digest
// of the restored image. Built with the program's own reading code.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tarvo::pack {

// Reads a copy of `block`; the block itself is not changed.
nlohmann::ordered_json ReportPackage(const std::uint8_t* block);

// The human-readable form of a report.
std::string FormatReport(const nlohmann::ordered_json& report);

// Image n (1 to HOW_MANY_BIN) exactly as the program restores it. Throws
// PackError when there is no such image or the package is unusable.
std::vector<std::uint8_t> ExtractImage(const std::uint8_t* block, int n);

}  // namespace tarvo::pack
