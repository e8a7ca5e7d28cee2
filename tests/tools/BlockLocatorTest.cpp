/*
 * Tests LocateBlock and HasBlockSignature. LocateBlock returns the offset of the single package
 * block in a file's bytes and throws PackError naming the file when it finds none or more than
 * one. HasBlockSignature recognises a block by the key texts at fixed offsets and ignores their
 * values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BlockLocator.h"
#include "PackError.h"
#include "package/PackageBlock.h"
#include "package/ShippedPackage.h"

namespace tarvo::pack {
namespace {

std::vector<std::uint8_t> Shipped() {
  std::vector<std::uint8_t> block(kPackageBlockSize);
  WriteShippedPackage(block.data());
  return block;
}

void Append(std::vector<std::uint8_t>& file, const std::string& text) {
  file.insert(file.end(), text.begin(), text.end());
}

TEST(BlockLocator, FindsABareBlockAndOneInsideAProgram) {
  // A file that is only the shipped block is found at offset 0.
  EXPECT_EQ(LocateBlock(Shipped(), "block"), 0u);

  // Decoys: the marker too early for a block to start before it, the marker
  // with the wrong keys around it, and a block cut short by the file's end.
  std::vector<std::uint8_t> file;
  Append(file, "FW_CONSTRAINTS=");
  Append(file, std::string(300, 'x') + "FW_CONSTRAINTS=" + std::string(3000, 'y'));
  // The real block starts here, after the decoys.
  const std::size_t at = file.size();
  const std::vector<std::uint8_t> block = Shipped();
  file.insert(file.end(), block.begin(), block.end());
  file.insert(file.end(), block.begin(), block.begin() + kPackageBlockSize / 2);
  // Of the two block starts, only the whole one counts, so its offset is returned.
  EXPECT_EQ(LocateBlock(file, "program"), at);
}

TEST(BlockLocator, EveryKeyOfTheSignatureCounts) {
  const std::size_t keys[] = {kConstraintTableOffset,  kVisualStyleEntry.offset,
                              kHowManyBinEntry.offset, BinStartEntryOffset(4),
                              BinSizeEntryOffset(3),   NewFwEntryOffset(2)};
  for (std::size_t offset : keys) {
    std::vector<std::uint8_t> block = Shipped();
    EXPECT_TRUE(HasBlockSignature(block.data()));
    // One wrong byte at the start of any single key is enough to lose the signature.
    block[offset] = 'x';
    EXPECT_FALSE(HasBlockSignature(block.data())) << offset;
  }
  // Values are not part of the signature: a packed block is still found.
  std::vector<std::uint8_t> block = Shipped();
  block[kHowManyBinEntry.ValueOffset()] = '4';
  std::memset(block.data() + kImageAreaOffset, 0xFF, kImageAreaSize);
  // A changed bin count and a filled image area leave every key intact.
  EXPECT_TRUE(HasBlockSignature(block.data()));
}

TEST(BlockLocator, RefusesNoneAndMoreThanOne) {
  std::vector<std::uint8_t> none(kPackageBlockSize, 0);
  try {
    LocateBlock(none, "plain.exe");
    ADD_FAILURE();
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), "plain.exe holds no package block");
  }
  std::vector<std::uint8_t> two = Shipped();
  const std::vector<std::uint8_t> block = Shipped();
  // Two whole shipped blocks back to back count as two.
  two.insert(two.end(), block.begin(), block.end());
  try {
    LocateBlock(two, "twice.exe");
    ADD_FAILURE();
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), "twice.exe holds 2 package blocks; exactly one is needed");
  }
}

}  // namespace
}  // namespace tarvo::pack
