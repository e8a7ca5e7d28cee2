// The sense keys and additional sense codes the program acts on, and where
// fixed-format sense data (response code 70h) keeps them. Everything that
// reads a drive's sense names them from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::sense {

// Sense keys: the low four bits of sense byte 2.
inline constexpr std::uint8_t kNoSense = 0x00;  // the command succeeded
inline constexpr std::uint8_t kNotReady = 0x02;
inline constexpr std::uint8_t kUnitAttention = 0x06;  // reset or medium change: ask again

// Additional sense codes (sense byte 12), read with kNotReady.
inline constexpr std::uint8_t kLogicalUnitNotReady = 0x04;  // becoming ready: wait
inline constexpr std::uint8_t kMediumNotPresent = 0x3A;     // no disc, whatever the tray does

// Byte positions in fixed-format sense data.
inline constexpr std::size_t kKeyByte = 2;
inline constexpr std::uint8_t kKeyMask = 0x0F;
inline constexpr std::size_t kAscByte = 12;
inline constexpr std::size_t kAscqByte = 13;
// Sense data shorter than this lacks the qualifier.
inline constexpr std::size_t kFixedSenseMinimum = kAscqByte + 1;

}  // namespace tarvo::sense
