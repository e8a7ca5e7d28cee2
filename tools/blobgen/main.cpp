// Writes the placeholder profile blob file: blobgen OUTPUT
#include <cstdio>
#include <vector>

#include "PlaceholderBlobRule.h"
#include "device/FlashProfileTable.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: blobgen OUTPUT\n");
    // Exits with 2 for wrong usage, and with 1 when the file cannot be opened or fully written.
    return 2;
  }
  tarvo::blobgen::PlaceholderBlobRule rule;
  std::vector<unsigned char> bytes(tarvo::kProfileBlobAreaSize);
  // This is the same rule FindProfileData repeats, so a program built with this file is recognised
  // as holding the placeholder.
  for (auto& b : bytes) b = rule.Next();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose is checked too, since buffered bytes may only be written there.
  if (std::fclose(out) != 0 || !ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
