/*
 * Formats one "cdb" transcript event as a JSON line in the object's own buffer, without
 * allocating.
 */
#include "tcmu/CdbEventText.h"

#include <cstdio>

#include "CommandLog.h"
#include "platform/Trace.h"

namespace tarvo::sim::tcmu {

CdbEventText::CdbEventText(std::string_view drive)
    : quotedDrive_(platform::TraceLine::Quote(drive)) {}

std::string_view CdbEventText::Format(const CdbEvent& e) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Twelve two-digit hex bytes fill exactly 36 chars: each of the first eleven is followed by a
  // space and the last by the terminator.
  char cdb[12 * 3];  // "12 00 ... 00" and its end
  for (int i = 0; i < 12; ++i) {
    cdb[i * 3] = kHex[e.cdb[i] >> 4];
    cdb[i * 3 + 1] = kHex[e.cdb[i] & 0x0F];
    cdb[i * 3 + 2] = i < 11 ? ' ' : '\0';
  }
  // With no data hash the digest stays empty, and the data_sha256 field prints as nothing.
  char digest[32 * 2 + 1] = "";
  if (e.dataSha256 != nullptr) {
    static constexpr char kLowerHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
      digest[i * 2] = kLowerHex[e.dataSha256[i] >> 4];
      digest[i * 2 + 1] = kLowerHex[e.dataSha256[i] & 0x0F];
    }
    digest[64] = '\0';
  }
  // The text of TraceLine's clock reading: seconds with three decimals.
  const int n = std::snprintf(
      line_, sizeof line_,
      "{\"t\":%.3f,\"ev\":\"cdb\",\"drive\":%s,\"cdb\":\"%s\",\"dir\":\"%s\",\"len\":%lu,"
      "\"status\":%d,\"sk\":%d,\"asc\":%d,\"ascq\":%d%s%s%s}\n",
      static_cast<double>(e.ns) / 1e9, quotedDrive_.c_str(), cdb, DirectionText(e.direction),
      static_cast<unsigned long>(e.length), e.status, e.senseKey, e.asc, e.ascq,
      e.dataSha256 != nullptr ? ",\"data_sha256\":\"" : "", digest,
      e.dataSha256 != nullptr ? "\"" : "");
  // A formatting error gives an empty view; a line too long for the buffer is cut to 639
  // characters and loses its line feed.
  if (n < 0) return {};
  return {line_, static_cast<std::size_t>(n) < sizeof line_ ? static_cast<std::size_t>(n)
                                                            : sizeof line_ - 1};
}

}  // namespace tarvo::sim::tcmu
