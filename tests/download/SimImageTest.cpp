/*
 * Checks the simulated firmware image used by the download tests: MakeSimImage builds one of a
 * given revision, size and filler pattern, and SimImageRevision accepts it and returns the
 * revision. Bad revisions and sizes below the header yield an empty image. Bit flips, changed
 * revision bytes, erased, missing or extra tail bytes and a lost first byte each make the image
 * one the drive cannot run.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/SimImage.h"

namespace tarvo::sim {
namespace {

// An empty string stands for an image SimImageRevision rejects; a good one gives its four revision
// characters.
std::string RevisionOf(const std::vector<std::uint8_t>& image) {
  char revision[4];
  if (!SimImageRevision(image.data(), image.size(), revision)) return "";
  return std::string(revision, 4);
}

TEST(SimImageTest, ImageCarriesItsRevisionAndSize) {
  const auto image = MakeSimImage("1.07", 524288, 3);
  ASSERT_EQ(image.size(), 524288u);
  EXPECT_EQ(RevisionOf(image), "1.07");
}

TEST(SimImageTest, PatternChangesTheFillerOnly) {
  const auto a = MakeSimImage("1.07", 4096, 1);
  const auto b = MakeSimImage("1.07", 4096, 2);
  EXPECT_NE(a, b);
  EXPECT_EQ(RevisionOf(b), "1.07");
  // The same arguments rebuild the same bytes, so images can be compared to what a drive
  // programmed.
  EXPECT_EQ(MakeSimImage("1.07", 4096, 1), a);
}

TEST(SimImageTest, RefusesWhatCannotBeAnImage) {
  // The revision must be exactly four characters: "1.0" and "1.07X" give empty images, as does a
  // size one below the header.
  EXPECT_TRUE(MakeSimImage("1.0", 4096, 0).empty());
  EXPECT_TRUE(MakeSimImage("1.07X", 4096, 0).empty());
  EXPECT_TRUE(MakeSimImage("1.07", kSimImageHeaderSize - 1, 0).empty());
  EXPECT_EQ(RevisionOf(MakeSimImage("1.07", kSimImageHeaderSize, 0)), "1.07");
}

// What a drive might end up with after a download that went wrong.
struct DamageCase {
  const char* name;
  void (*damage)(std::vector<std::uint8_t>&);
};

class SimImageDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SimImageDamageTest, DriveCannotRunIt) {
  auto image = MakeSimImage("1.07", 131072, 9);
  // Each damage leaves the image unrunnable, so RevisionOf returns an empty string.
  GetParam().damage(image);
  EXPECT_EQ(RevisionOf(image), "");
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SimImageDamageTest,
    ::testing::Values(DamageCase{"OneBitInTheFiller", [](auto& i) { i[70000] ^= 0x10; }},
                      DamageCase{"RevisionChanged", [](auto& i) { i[7] = '8'; }},
                      DamageCase{"TailErased",
                                 [](auto& i) { std::fill(i.end() - 1000, i.end(), 0xFF); }},
                      DamageCase{"TailMissing", [](auto& i) { i.resize(i.size() - 2048); }},
                      DamageCase{"ExtraBytes", [](auto& i) { i.resize(i.size() + 2048, 0xFF); }},
                      DamageCase{"MagicGone", [](auto& i) { i[0] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::sim
