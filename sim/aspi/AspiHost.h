// The simulated ASPI manager's view of the process that loads it: the virtual
// SCSI bus and the few system services a manager uses (a thread to complete
// requests on, setting the caller's event). The process registers it before
// the manager is loaded; a manager without one reports that no ASPI manager
// is installed. Plain C types: this crosses a shared-library boundary.
#pragma once

#include <cstdint>

extern "C" {

struct TarvoAspiCommand {
  std::uint8_t adapter;
  std::uint8_t target;
  std::uint8_t lun;
  std::uint8_t direction;   // 0 out, 1 in, 2 none
  const std::uint8_t* cdb;  // 12 bytes
  std::uint8_t* data;
  std::uint32_t length;
  std::uint8_t* sense;  // fixed-format sense data of a check condition
  std::uint32_t senseLength;
};

// Results of `execute`.
enum {
  kTarvoAspiGood = 0,
  kTarvoAspiCheckCondition = 2,
  kTarvoAspiNoAnswer = -1,
};

struct TarvoAspiHost {
  void* context;
  std::uint8_t (*supportStatus)(void* context);
  std::uint8_t (*adapterCount)(void* context);
  int (*adapterPresent)(void* context, std::uint8_t adapter);
  // Peripheral device type at the address, -1 when nothing answers there.
  int (*deviceType)(void* context, std::uint8_t adapter, std::uint8_t target, std::uint8_t lun);
  // Carries out one command; blocks for as long as the drive takes.
  int (*execute)(void* context, const TarvoAspiCommand* command);
  // Runs fn(arg) on a thread of its own.
  void (*runAsync)(void* context, void (*fn)(void*), void* arg);
  void (*setEvent)(void* context, void* event);
};

// On Windows the program exports these; a manager finds them in the program.
#if defined(_WIN32)
#define TARVO_ASPI_HOST_EXPORT __declspec(dllexport)
#else
#define TARVO_ASPI_HOST_EXPORT
#endif

TARVO_ASPI_HOST_EXPORT void TarvoSetAspiHost(const TarvoAspiHost* host);
TARVO_ASPI_HOST_EXPORT const TarvoAspiHost* TarvoGetAspiHost(void);

}  // extern "C"
