// A package block in a heap buffer of exactly the block's size, so that the
// address sanitizer reports any access outside it, with setters for the
// fields the tests vary. It starts as a vendor's one-image package: the
// built-in contents with image 1 of 512 KiB at the start of the image area,
// carrying kFixtureRevision.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "package/PackageBlock.h"
#include "package/ShippedPackage.h"

namespace tarvo::test {

inline constexpr std::string_view kFixtureRevision = "B1ZZ";

class BlockFixture {
 public:
  BlockFixture() : bytes_(kPackageBlockSize), block_(bytes_.data()) {
    WriteShippedPackage(bytes_.data());
    SetImageCount(1);
    SetImage(1, 0, 524288);
    SetNewFw(1, kFixtureRevision);
  }

  PackageBlock& Block() { return block_; }
  std::uint8_t* Data() { return bytes_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  void SetValue(const SettingsEntry& entry, char value) {
    bytes_[entry.ValueOffset()] = static_cast<std::uint8_t>(value);
  }
  void SetImageCount(int count) { SetValue(kHowManyBinEntry, static_cast<char>('0' + count)); }
  // Ten characters, as stored (digits normally).
  void SetBinStartText(int n, std::string_view ten) { Put(BinStartDigitsOffset(n), ten); }
  void SetBinSizeText(int n, std::string_view ten) { Put(BinSizeDigitsOffset(n), ten); }
  void SetImage(int n, std::uint32_t start, std::uint32_t size) {
    WriteTenDigits(Data() + BinStartDigitsOffset(n), start);
    WriteTenDigits(Data() + BinSizeDigitsOffset(n), size);
  }
  void SetNewFw(int n, std::string_view four) { Put(NewFwValueOffset(n), four); }
  void SetRule(int group, int rule, std::string_view low, std::string_view high,
               std::string_view vendor, std::string_view product) {
    const std::size_t at = RuleOffset(group, rule);
    std::memset(Data() + at, 0, kRuleSize);
    Put(at + kRuleRevisionLow.offset, low);
    Put(at + kRuleRevisionHigh.offset, high);
    Put(at + kRuleVendor.offset, vendor);
    Put(at + kRuleProduct.offset, product);
  }
  void Put(std::size_t offset, std::string_view text) {
    std::memcpy(Data() + offset, text.data(), text.size());
  }

 private:
  std::vector<std::uint8_t> bytes_;
  PackageBlock block_;
};

}  // namespace tarvo::test
