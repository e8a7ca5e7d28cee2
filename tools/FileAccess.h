// Whole-file reading and writing for the packaging tool. Output is written to
// a temporary file beside the target and renamed into place, so a refusal or
// a failed write never leaves a partial output file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarvo::pack {

// Throws PackError naming the file when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes`; the file gets permission bits `mode`.
void WriteWholeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                    unsigned mode);

// The permission bits of an existing file (for copying a program's mode).
unsigned FileMode(const std::filesystem::path& path);

// The bits a newly created data file gets under the current umask.
unsigned NewFileMode();

}  // namespace tarvo::pack
