// The flash worker: one per job. It writes the image into its job device's
// drive and leaves the outcome in the device's downloadResult (0 success,
// 42 failure); the main window learns of its end through the termination
// handler only. It frees itself when it ends.
#pragma once

#include "toolkit/Object.h"
#include "toolkit/WorkerThread.h"
#include "workflow/FlashParams.h"

namespace tarvo {

class Parser final : public toolkit::WorkerThread {
 public:
  // Copies the parameters, sets the handler and FreeOnTerminate, and only
  // then lets the thread run.
  Parser(const FlashParams& params, toolkit::Handler onTerminate);
  ~Parser() override;

  // The image size that goes through the drive's vendor download commands.
  static constexpr std::int32_t kVendorImageSize = 131072;

  // Whether a flash worker is writing firmware now, for the front-end that
  // holds a request to end meanwhile. Safe to call in a signal handler.
  static bool FirmwareBeingWritten();

  // The job device the worker writes through.
  AtapiDevice* Device() const { return params.device; }

 protected:
  void Execute() override;

 private:
  FlashParams params;
};

}  // namespace tarvo
