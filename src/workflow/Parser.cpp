#include "workflow/Parser.h"

#include <utility>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "toolkit/CaughtError.h"

namespace tarvo {

Parser::Parser(const FlashParams& p, toolkit::Handler onTerminate) : params(p) {
  SetFreeOnTerminate(true);
  SetOnTerminate(std::move(onTerminate));
  Start();
}

Parser::~Parser() = default;

void Parser::Execute() {
  AtapiDevice& device = *params.device;
  device.downloadResult = kDownloadSucceeded;
  LogDownloadStart(params.log);
  bool ok = false;
  // An error escaping the download must not pass for a success: the drive may
  // hold half an image.
  try {
    if (params.imageSize == kVendorImageSize) {
      ok = device.DownloadBlocks(params.image, params.imageSize);
    } else {
      ok = device.DownloadVerified(params.image, params.imageSize, params.bootCode);
      if (ok) platform::SleepMs(1000);
    }
  } catch (...) {
    toolkit::LogCaughtError("the flash worker", "the download failed");
    ok = false;
  }
  if (!ok) device.downloadResult = kDownloadFailed;
  LogDownloadOutcome(params.log, DownloadResultText(device, ok), ok);
}

}  // namespace tarvo
