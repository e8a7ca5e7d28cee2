// Whole-file reading and writing for the packaging tool. Output is written to
// a temporary file beside the target, flushed to disc and renamed into place,
// so a refusal, a failed write or an interruption (SIGINT, SIGTERM, SIGHUP)
// never leaves a partial output file behind, and a symbolic link at the
// target is replaced rather than followed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarvo::pack {

// Throws PackError naming the file when it cannot be read or is not a regular
// file (a FIFO would block for ever).
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` with `bytes`; the file gets permission bits `mode`.
void WriteWholeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                    unsigned mode);

// The permission bits of an existing file (for copying a program's mode),
// without set-user-ID, set-group-ID and sticky bits.
unsigned FileMode(const std::filesystem::path& path);

// The bits a newly created data file gets under the current umask.
unsigned NewFileMode();

}  // namespace tarvo::pack
