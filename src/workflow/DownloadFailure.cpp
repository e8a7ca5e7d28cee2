#include "workflow/DownloadFailure.h"

#include <cstdio>

#include "device/AtapiDevice.h"
#include "workflow/UpdateLog.h"

namespace tarvo {

namespace {
std::uint32_t Be24(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}
}  // namespace

std::string DownloadStepOf(const std::uint8_t (&cdb)[12]) {
  switch (cdb[0]) {
    case 0x00:  // TEST UNIT READY
    case 0x12:  // INQUIRY
    case 0x1B:  // START STOP UNIT
    case 0xDF:  // flash identification
      return "identify";
    case 0x3B:  // WRITE BUFFER
      if (cdb[9] == 0x80 || cdb[9] == 0xA0) return "committing";
      if (cdb[9] == 0x7F || Be24(cdb + 3) == 0x80000) return "profile";
      return "writing";
    case 0x3C:  // READ BUFFER
      return "verifying";
    case 0xF2:  // the vendor download commands
      return cdb[1] == 0x04 ? "committing" : "writing";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "command %02X", cdb[0]);
      return text;
    }
  }
}

DownloadFailure DescribeDownloadFailure(const AtapiDevice& d) {
  DownloadFailure f;
  // The step the download was in names it, but for the blocks: a block is
  // written, then read back.
  switch (d.progress.LastStep()) {
    case DownloadPhase::kNotStarted:
      f.step = "starting";
      break;
    case DownloadPhase::kIdentify:
      f.step = "identify";
      break;
    case DownloadPhase::kProfile:
      f.step = "profile";
      break;
    case DownloadPhase::kCommitting:
      f.step = "committing";
      break;
    default:
      f.step = DownloadStepOf(d.lastCdb);
      break;
  }
  f.hasSense = d.lastStatus == kStatusDriveError;
  if (f.hasSense) {
    f.senseKey = d.senseKey;
    f.asc = d.asc;
    f.ascq = d.ascq;
  }
  f.detail = DownloadResultText(d, false);
  // A download fails in this step only when the drive's chip needs the
  // maker's profile data and the build carries the placeholder: nothing of
  // the download was sent.
  if (d.progress.LastStep() == DownloadPhase::kProfile) {
    f.hasSense = false;
    f.detail =
        "the drive's flash chip needs the drive maker's profile data, which this build does not "
        "carry; nothing was written";
  }
  return f;
}

}  // namespace tarvo
