/*
 * Runs one firmware download on a worker thread and counts the downloads under way in a lock-free
 * atomic, so FirmwareBeingWritten can answer from a signal handler. Execute holds a WriteUnderWay
 * guard for its whole body. It uses the vendor block download for a kVendorImageSize image and the
 * verified download otherwise. Any exception becomes a failure before the result is stored on the
 * device, its progress ended and the outcome logged.
 */
#include "workflow/Parser.h"

#include <atomic>
#include <utility>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"
#include "toolkit/CaughtError.h"

namespace tarvo {

namespace {

// Flash workers inside Execute; read in signal handlers.
std::atomic<int> g_writing{0};
// Reading the counter in a signal handler must not block, so the build fails unless the atomic is
// lock-free.
static_assert(std::atomic<int>::is_always_lock_free);

// Raises the count for its lifetime and lowers it on every exit, exceptions included, so
// FirmwareBeingWritten never stays true after a worker ends.
struct WriteUnderWay {
  WriteUnderWay() { g_writing.fetch_add(1); }
  ~WriteUnderWay() { g_writing.fetch_sub(1); }
  WriteUnderWay(const WriteUnderWay&) = delete;
  WriteUnderWay& operator=(const WriteUnderWay&) = delete;
};

}  // namespace

bool Parser::FirmwareBeingWritten() {
  return g_writing.load() > 0;
}

Parser::Parser(const FlashParams& p, toolkit::Handler onTerminate) : params(p) {
  SetFreeOnTerminate(true);
  SetOnTerminate(std::move(onTerminate));
  Start();
}

Parser::~Parser() = default;

void Parser::Execute() {
  const WriteUnderWay writing;
  AtapiDevice& device = *params.device;
  // Starts as success; only a failed or throwing download turns it to failure below.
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
  device.progress.End(ok, platform::NowNs());
  LogDownloadOutcome(params.log, DownloadResultText(device, ok), ok);
}

}  // namespace tarvo
