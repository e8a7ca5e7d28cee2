// An arbitrary program file: find its package blocks as tarvo-pack does, then
// read each as the program does at start-up (settings, package check, digest
// records, image restoration, texts, rules) and as extract does (every
// image's bytes).
//
// A block is 2 MiB, far beyond what the fuzzer mutates well; so the input is
// also laid over the shipped block from its first byte (texts, rules,
// settings, head slots and the start of the image area), and that block is
// read the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "package/ConstraintRule.h"
#include "package/LoadImages.h"
#include "package/PackageBlock.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"
#include "package/ShippedPackage.h"

namespace {

// Keeps the optimiser from dropping reads whose result nobody uses.
volatile std::uint32_t g_sink;

// Reads the block in `copy` (which restoration changes in place).
void ReadBlock(std::uint8_t* copy) {
  using namespace tarvo;
  PackageBlock block(copy);
  const PackageSettings settings = ReadSettings(block);
  for (std::size_t at : {kProgrammerTagOffset, kWindowTitleOffset, kModelTextOffset})
    g_sink = g_sink + static_cast<std::uint32_t>(block.Text(at, 16).size());
  const int count = settings.HOW_MANY_BIN < kMaxImages ? settings.HOW_MANY_BIN : kMaxImages;
  for (int n = 1; n <= count; ++n) {
    g_sink = g_sink + static_cast<std::uint32_t>(block.NewFw(n).size());
    for (int k = 1; k <= kRulesPerGroup; ++k)
      g_sink = g_sink + (IsPlaceholderRule(ReadConstraintRule(block, n, k)) ? 1u : 0u);
  }
  // Only a package that passed its check is restored, as at start-up.
  const ImageLoadResult load = LoadImages(block, settings);
  g_sink = g_sink + static_cast<std::uint32_t>(DescribeDamage(load).size());
  if (!load.restored) return;
  for (int n = 1; n <= count; ++n) {
    const std::uint8_t* image = block.ImageArea() + block.BinStart(n);
    const std::int32_t imageSize = block.BinSize(n);
    std::uint32_t sum = 0;
    for (std::int32_t i = 0; i < imageSize; ++i) sum += image[i];
    g_sink = g_sink + sum;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Room for one block, allocated once: a fresh 2 MiB allocation per input
  // would cost more than the reading itself.
  static const std::vector<std::uint8_t> shipped = [] {
    std::vector<std::uint8_t> b(tarvo::kPackageBlockSize);
    tarvo::WriteShippedPackage(b.data());
    return b;
  }();
  static std::vector<std::uint8_t> work(tarvo::kPackageBlockSize);
  std::copy(shipped.begin(), shipped.end(), work.begin());
  std::copy(data, data + std::min(size, work.size()), work.begin());
  ReadBlock(work.data());

  const std::vector<std::uint8_t> file(data, data + size);
  for (std::size_t at : tarvo::pack::FindBlocks(file)) {
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(at),
              file.begin() + static_cast<std::ptrdiff_t>(at + tarvo::kPackageBlockSize),
              work.begin());
    ReadBlock(work.data());
  }
  return 0;
}
