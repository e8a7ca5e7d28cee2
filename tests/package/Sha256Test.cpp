/*
 * Checks Sha256Hex against well-known SHA-256 test vectors, and checks that feeding a Sha256
 * object in uneven pieces gives the same digest as one Update call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/Sha256.h"

namespace tarvo {
namespace {

std::string Hex(const std::string& text) {
  return Sha256Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding no longer fits after 56 bytes.
  EXPECT_EQ(Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, PiecewiseUpdatesEqualOneUpdate) {
  std::vector<std::uint8_t> data(1000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
  Sha256 pieces;
  // The pieces are 1, 3, 7, 15, … bytes long, starting at 0, 1, 4, 11, 26, 57, 120, 247 and 502.
  // The last step of 511 is clamped by min to the 498 bytes left, and the uneven pieces cross the
  // 64-byte block boundaries at varying points.
  for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 2 + 1) {
    pieces.Update(data.data() + at, std::min(step, data.size() - at));
  }
  Sha256 whole;
  whole.Update(data.data(), data.size());
  EXPECT_EQ(pieces.Finish(), whole.Finish());
}

}  // namespace
}  // namespace tarvo
