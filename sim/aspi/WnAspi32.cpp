// A simulated ASPI manager: GetASPI32SupportInfo and SendASPI32Command over
// the virtual SCSI bus of the process that loads it. Host adapter inquiries
// and device type queries complete at once; an execute request is pending
// when SendASPI32Command returns and completes on a thread of its own, which
// then sets the caller's event when the request asked for one.
//
// Built three times: complete, and without one entry point each
// (WNASPI_WITHOUT_SUPPORT_INFO, WNASPI_WITHOUT_SEND_COMMAND), so that the
// loader's handling of a broken manager can be tried.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#endif

#include <algorithm>
#include <cstring>

#include "aspi/AspiHost.h"
#include "platform/Aspi.h"

namespace {

namespace p = tarvo::platform;

// The registration of the process that loaded this manager.
const TarvoAspiHost* Host() {
#if defined(_WIN32)
  using GetHost = const TarvoAspiHost* (*)();
  auto get = reinterpret_cast<GetHost>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), "TarvoGetAspiHost")));
  return get ? get() : nullptr;
#else
  return TarvoGetAspiHost();
#endif
}

constexpr std::uint8_t kSsInvalidSrb = 0xE0;
constexpr std::uint8_t kHaStatSelectionTimeout = 0x11;
constexpr std::uint8_t kTargetCheckCondition = 0x02;
constexpr std::uint8_t kHostScsiId = 7;

void Store(std::uint8_t& status, std::uint8_t value) {
  // The caller may be looking at the status from another thread.
  __atomic_store_n(&status, value, __ATOMIC_RELEASE);
}

void PutText(std::uint8_t (&field)[16], const char* text) {
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, text, std::min(std::strlen(text), sizeof field));
}

[[maybe_unused]] std::uint32_t HaInquiry(const TarvoAspiHost& host, p::SrbHaInquiry& srb) {
  if (!host.adapterPresent(host.context, srb.SRB_HaId)) {
    Store(srb.SRB_Status, p::kSsInvalidHa);
    return p::kSsInvalidHa;
  }
  srb.HA_Count = host.adapterCount(host.context);
  srb.HA_SCSI_ID = kHostScsiId;
  PutText(srb.HA_ManagerId, "ASPI for WIN32");
  PutText(srb.HA_Identifier, "VIRTUAL BUS");
  std::memset(srb.HA_Unique, 0, sizeof srb.HA_Unique);
  srb.HA_Unique[3] = 16;    // targets per bus
  srb.HA_Unique[6] = 0x01;  // largest transfer: 0x00010000 bytes, low byte first
  Store(srb.SRB_Status, p::kSsComp);
  return p::kSsComp;
}

[[maybe_unused]] std::uint32_t GetDevType(const TarvoAspiHost& host, p::SrbGetDevType& srb) {
  if (!host.adapterPresent(host.context, srb.SRB_HaId)) {
    Store(srb.SRB_Status, p::kSsInvalidHa);
    return p::kSsInvalidHa;
  }
  int type = host.deviceType(host.context, srb.SRB_HaId, srb.SRB_Target, srb.SRB_Lun);
  if (type < 0) {
    srb.SRB_DeviceType = 0x1F;  // unknown or no device
    Store(srb.SRB_Status, p::kSsNoDevice);
    return p::kSsNoDevice;
  }
  srb.SRB_DeviceType = static_cast<std::uint8_t>(type);
  Store(srb.SRB_Status, p::kSsComp);
  return p::kSsComp;
}

void CompleteExec(void* request) {
  auto& srb = *static_cast<p::SrbExecScsiCmd*>(request);
  const TarvoAspiHost* host = Host();
  if (!host) return;
  std::uint8_t direction = 2;
  if ((srb.SRB_Flags & (p::kSrbDirIn | p::kSrbDirOut)) == p::kSrbDirIn) direction = 1;
  if ((srb.SRB_Flags & (p::kSrbDirIn | p::kSrbDirOut)) == p::kSrbDirOut) direction = 0;
  std::uint8_t cdb[12] = {};
  std::memcpy(cdb, srb.CDBByte, std::min<std::size_t>(srb.SRB_CDBLen, sizeof cdb));
  std::uint8_t sense[32] = {};
  TarvoAspiCommand command{srb.SRB_HaId,       srb.SRB_Target, srb.SRB_Lun, direction,   cdb,
                           srb.SRB_BufPointer, srb.SRB_BufLen, sense,       sizeof sense};
  int result = host->execute(host->context, &command);

  std::uint8_t status = p::kSsComp;
  if (result == kTarvoAspiCheckCondition) {
    srb.SRB_TargStat = kTargetCheckCondition;
    std::size_t n = std::min<std::size_t>(srb.SRB_SenseLen, sizeof srb.SenseArea);
    std::memcpy(srb.SenseArea, sense, n);
    status = p::kSsErr;
  } else if (result != kTarvoAspiGood) {
    srb.SRB_HaStat = kHaStatSelectionTimeout;
    status = p::kSsErr;
  }
  // Read before the status is set: from then on the request is the caller's.
  void* event = (srb.SRB_Flags & p::kSrbEventNotify) ? srb.SRB_PostProc : nullptr;
  Store(srb.SRB_Status, status);
  if (event) host->setEvent(host->context, event);
}

[[maybe_unused]] std::uint32_t ExecScsiCmd(const TarvoAspiHost& host, p::SrbExecScsiCmd& srb) {
  if (!host.adapterPresent(host.context, srb.SRB_HaId)) {
    Store(srb.SRB_Status, p::kSsInvalidHa);
    return p::kSsInvalidHa;
  }
  if (host.deviceType(host.context, srb.SRB_HaId, srb.SRB_Target, srb.SRB_Lun) < 0) {
    Store(srb.SRB_Status, p::kSsNoDevice);
    return p::kSsNoDevice;
  }
  Store(srb.SRB_Status, p::kSsPending);
  host.runAsync(host.context, CompleteExec, &srb);
  return p::kSsPending;
}

}  // namespace

extern "C" {

#ifndef WNASPI_WITHOUT_SUPPORT_INFO
std::uint32_t GetASPI32SupportInfo(void) {
  const TarvoAspiHost* host = Host();
  if (!host) return static_cast<std::uint32_t>(p::kSsNoAspi) << 8;
  std::uint8_t status = host->supportStatus(host->context);
  std::uint8_t count = status == p::kSsComp ? host->adapterCount(host->context) : 0;
  return (static_cast<std::uint32_t>(status) << 8) | count;
}
#endif

#ifndef WNASPI_WITHOUT_SEND_COMMAND
std::uint32_t SendASPI32Command(void* request) {
  const TarvoAspiHost* host = Host();
  auto* header = static_cast<std::uint8_t*>(request);
  if (!request) return kSsInvalidSrb;
  if (!host) {
    Store(header[1], p::kSsNoAspi);
    return p::kSsNoAspi;
  }
  switch (header[0]) {
    case p::kScHaInquiry:
      return HaInquiry(*host, *static_cast<p::SrbHaInquiry*>(request));
    case p::kScGetDevType:
      return GetDevType(*host, *static_cast<p::SrbGetDevType*>(request));
    case p::kScExecScsiCmd:
      return ExecScsiCmd(*host, *static_cast<p::SrbExecScsiCmd*>(request));
    default:
      Store(header[1], kSsInvalidSrb);
      return kSsInvalidSrb;
  }
}
#endif

}  // extern "C"
