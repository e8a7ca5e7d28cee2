// The last event of every run of the simulator's runners: {"ev":"end"} with
// each drive's revision and, for a simulated drive, the SHA-256 of its flash.
#pragma once

#include <string>
#include <vector>

namespace tarvo::sim {

class VirtualBus;

struct EndDrive {
  std::string root;
  std::string revision;
  std::string firmwareSha256;  // empty for a real drive
};

void EmitEnd(const std::vector<EndDrive>& drives);
// The simulated drives as they are now.
std::vector<EndDrive> SimulatedEnd(VirtualBus& bus);
// The machine's own drives: a fresh scan inquires every drive again.
std::vector<EndDrive> MachineEnd();

}  // namespace tarvo::sim
