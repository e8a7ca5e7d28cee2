// Where a failed download stopped, for the command line's result: the step
// by name, the drive's sense data when it gave any, and the system log's
// words for it.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class AtapiDevice;

struct DownloadFailure {
  // "identify", "profile", "writing", "verifying" (a block read back, or
  // read back different), "committing", or the command's name for a command
  // outside these steps.
  std::string step;
  bool hasSense = false;
  std::uint8_t senseKey = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
  // As the system log says it: "failed at WRITE BUFFER of the block at
  // offset 6144 (sense 3/0C/00)", "drive silent at ...".
  std::string detail;
};

// From the device's last command, once its download has failed.
DownloadFailure DescribeDownloadFailure(const AtapiDevice& device);

// The step a command block belongs to.
std::string DownloadStepOf(const std::uint8_t (&cdb)[12]);

}  // namespace tarvo
