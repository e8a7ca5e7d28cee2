// Loading and unloading the ASPI manager library.
#include <cstring>

#include "device/AtapiDevice.h"
#include "platform/MessageBox.h"

namespace tarvo {

namespace {
// These messages exist in English only.
constexpr std::uint32_t kErrorBox = platform::kMbOk | platform::kMbIconError;

// GetProcAddress yields a data pointer, and the memcpy turns it into the function-pointer type;
// the static_assert checks that both have the same size. The result is null when the library does
// not export the name.
template <class Fn>
Fn EntryPoint(platform::LibraryHandle library, const char* name) {
  void* p = platform::GetProcAddress(library, name);
  Fn fn = nullptr;
  static_assert(sizeof fn == sizeof p);
  std::memcpy(&fn, &p, sizeof fn);
  return fn;
}

// Unknown status values get the generic message.
const char* SupportInfoText(std::uint8_t status) {
  switch (status) {
    case platform::kSsOldManager:
      return "Old ASPI manager.";
    case platform::kSsIllegalMode:
      return "ASPI for Windows does not support real mode.";
    case platform::kSsNoAspi:
      return "Could not find the ASPI manager.";
    default:
      return "Error initializing ASPI.";
  }
}
}  // namespace

// Each failure unloads the library, so no entry point from a partial load remains, shows an error
// box and returns false.
bool AtapiDevice::LoadAspi() {
  aspiModule = platform::LoadLibrary("WNASPI32");
  if (!aspiModule) {
    platform::ShowMessageBox("LoadLibrary:\nWNASPI32.DLL not found.", "Error FS 002", kErrorBox);
    UnloadAspi();
    return false;
  }
  getSupportInfo = EntryPoint<platform::GetASPI32SupportInfoFn>(aspiModule, "GetASPI32SupportInfo");
  if (!getSupportInfo) {
    UnloadAspi();
    platform::ShowMessageBox("GetProcAddress:\nGetASPI32SupportInfo not fount.", "Error FS 003",
                             kErrorBox);
    return false;
  }
  sendAspiCommand = EntryPoint<platform::SendASPI32CommandFn>(aspiModule, "SendASPI32Command");
  if (!sendAspiCommand) {
    UnloadAspi();
    platform::ShowMessageBox("GetProcAddress:\npfnSendASPI32Command not found.", "Error FS 004",
                             kErrorBox);
    return false;
  }
  // The status is bits 8 to 15 of the support-info result; only kSsComp keeps the manager loaded.
  auto status = static_cast<std::uint8_t>((getSupportInfo() >> 8) & 0xFF);
  if (status == platform::kSsComp) return true;
  platform::ShowMessageBox(SupportInfoText(status), "GetASPISupportInfo:", kErrorBox);
  UnloadAspi();
  return false;
}

// Null entry points are what EnumerateAspi checks to decide that no manager is loaded.
void AtapiDevice::UnloadAspi() {
  if (aspiModule) platform::FreeLibrary(aspiModule);
  aspiModule = nullptr;
  getSupportInfo = nullptr;
  sendAspiCommand = nullptr;
}

}  // namespace tarvo
