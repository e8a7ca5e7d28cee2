// A fresh folder per test, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

class TempFolder {
 public:
  TempFolder() {
    // The counter is shared by every TempFolder in the process; together with the process id in
    // the name, it keeps apart the folders of one run and those of parallel test processes.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tarvo-pack-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Removes anything left under the same name by an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Not copyable, so no two objects remove the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned; binary mode writes the text without newline translation.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  std::filesystem::path Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path_ / name;
  }
  // An image of `size` bytes; different patterns give different images.
  std::filesystem::path WriteImage(const std::string& name, std::size_t size,
                                   unsigned pattern) const {
    std::vector<std::uint8_t> bytes(size);
    // A xorshift generator seeded from the pattern. Each byte is the low eight bits of the next
    // state, so equal size and pattern give equal files.
    std::uint32_t x = 2463534242u ^ pattern;
    for (auto& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<std::uint8_t>(x);
    }
    return Write(name, bytes);
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary; a file that cannot be opened gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tarvo::test
