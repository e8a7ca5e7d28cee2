// An output file of tarvo-sim (a transcript, an image) written to a new
// temporary file beside its path and renamed into place: a symbolic link at
// the path is replaced, not followed (its target is never truncated). An
// image is renamed when complete, so a failure leaves no partial file; a
// transcript is placed before the run (PlaceNow), so that what the run wrote
// is there however it ends, by a signal included.
#pragma once

#include <cstdio>
#include <string>

namespace tarvo::sim {

class ReplacingOutput {
 public:
  // Opens the temporary file; File() is null when that failed (errno says why).
  explicit ReplacingOutput(std::string path);
  // Removes the temporary file unless Commit succeeded.
  ~ReplacingOutput();
  ReplacingOutput(const ReplacingOutput&) = delete;
  ReplacingOutput& operator=(const ReplacingOutput&) = delete;

  std::FILE* File() const { return file_; }
  // Renames the file into place now; writing goes on into it.
  bool PlaceNow();
  // Flushes to disc and renames into place (unless placed already); false
  // when a step failed.
  bool Commit();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace tarvo::sim
