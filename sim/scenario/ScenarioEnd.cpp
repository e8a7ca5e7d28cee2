/*
 * Builds the final "end" trace event, either from a simulated bus or from a fresh scan of the
 * machine.
 */
#include "ScenarioEnd.h"

#include "VirtualBus.h"
#include "device/AtapiDevice.h"
#include "package/Sha256.h"
#include "platform/Trace.h"

namespace tarvo::sim {

using platform::TraceLine;

void EmitEnd(const std::vector<EndDrive>& drives) {
  // The array is built as raw JSON text with each value quoted; firmware_sha256 is left out when
  // empty, as it is for every machine drive.
  std::string list = "[";
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const EndDrive& d = drives[i];
    if (i) list += ',';
    list +=
        "{\"root\":" + TraceLine::Quote(d.root) + ",\"revision\":" + TraceLine::Quote(d.revision);
    if (!d.firmwareSha256.empty())
      list += ",\"firmware_sha256\":" + TraceLine::Quote(d.firmwareSha256);
    list += '}';
  }
  TraceLine("end").Raw("drives", list + "]").Emit();
}

std::vector<EndDrive> SimulatedEnd(VirtualBus& bus) {
  std::vector<EndDrive> out;
  for (std::size_t i = 0; i < bus.DriveCount(); ++i) {
    VirtualDrive& d = bus.Drive(i);
    const std::vector<std::uint8_t>& flash = d.Firmware().Flash();
    // A drive whose configuration has no root goes by its own name.
    out.push_back({d.Config().root.empty() ? d.Name() : d.Config().root, d.Revision(),
                   Sha256Hex(flash.data(), flash.size())});
  }
  return out;
}

std::vector<EndDrive> MachineEnd() {
  std::vector<EndDrive> out;
  AtapiDevice scan;
  // A drive index for which the scan returns no record is skipped.
  for (int i = 0; i < scan.DriveCount(); ++i)
    if (const DriveRecord* r = scan.DriveAt(i)) out.push_back({r->rootPath, r->revision, {}});
  return out;
}

}  // namespace tarvo::sim
