// An output file of tarvo-sim (a transcript, an image) written to a
// temporary file beside its path and renamed into place when complete: a
// symbolic link at the path is replaced, not followed (its target is never
// truncated), and a run that fails leaves no partial file.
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
  // Flushes to disc and renames into place; false when a step failed.
  bool Commit();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace tarvo::sim
