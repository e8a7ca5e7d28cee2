// Whether a package carries digest records at all. The answer must not hang
// on the header (BIN_START tells where a record should be, not whether there
// is one) nor on a few bytes of a record's marker: the whole area that stored
// images can occupy, head slots included, is searched for the marker, and a
// marker with some of its bytes changed still counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "package/PackageBlock.h"

namespace tarvo {

// A record still counts when up to this many of its marker's 20 bytes (the
// text and its NUL) differ. Twelve bytes matching by chance at one place in
// random data happen less than once in 10^23 places.
inline constexpr std::size_t kMarkerBytesThatMayDiffer = 8;

// The marker (with its NUL) at `at`, give or take kMarkerBytesThatMayDiffer
// bytes. Reads kImageDigestMarkerSize bytes.
bool ResemblesDigestMarker(const std::uint8_t* at);

// True when the head slots or the image area hold anything that resembles a
// record's marker. Must run before the images are restored.
bool CarriesDigestRecords(const PackageBlock& block);

}  // namespace tarvo
