// Which operating-system family this is, and the forced restart.
#pragma once

#include <cstdint>

namespace tarvo {

class OSInfo {
 public:
  OSInfo();
  ~OSInfo() = default;

  std::uint8_t IsNT() const { return isNT; }
  // Asks the system to end the session as the flags say, always forced.
  bool Restart(std::uint32_t flags);
  // Immediate forced restart.
  bool RebootSystem();

 private:
  std::uint8_t isNT;
};

}  // namespace tarvo
