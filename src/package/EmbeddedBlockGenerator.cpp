// Build step: writes the C++ source that defines the embedded package block,
// initialised with the shipped contents. Only the bytes up to the last
// non-zero one are spelled out; the rest of the array is zero-initialised but
// stays in the initialised data of the program file, where the packaging tool
// finds and rewrites it.
#include <cstdio>
#include <vector>

#include "package/PackageBlock.h"
#include "package/ShippedPackage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> block(tarvo::kPackageBlockSize);
  tarvo::WriteShippedPackage(block.data());
  std::size_t used = block.size();
  while (used > 0 && block[used - 1] == 0) --used;

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated at build time from the shipped package contents.\n"
               "#include <cstdint>\n\n"
               "#include \"package/PackageBlock.h\"\n\n"
               "namespace tarvo {\n\n"
               "extern std::uint8_t gEmbeddedPackageBlock[kPackageBlockSize];\n"
               "alignas(16) std::uint8_t gEmbeddedPackageBlock[kPackageBlockSize] = {");
  for (std::size_t i = 0; i < used; ++i) {
    std::fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n    " : " ", block[i]);
  }
  std::fprintf(out, "\n};\n\n}  // namespace tarvo\n");
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
