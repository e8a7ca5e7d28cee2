// The UIO device of a TCMU backstore (/dev/uioN): its shared memory mapped,
// a wait for the kernel's next commands, and the doorbell that hands the
// answers back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tcmu/RingDrive.h"

namespace tarvo::sim::tcmu {

class UioDevice final : public Doorbell {
 public:
  // `device`: "/dev/uioN". `sysfs` stands for /sys (tests). Null and a
  // reason in *error when the device cannot be opened or mapped.
  static std::unique_ptr<UioDevice> Open(const std::string& device, std::string* error,
                                         const std::string& sysfs = "/sys");
  ~UioDevice() override;
  UioDevice(const UioDevice&) = delete;
  UioDevice& operator=(const UioDevice&) = delete;

  std::uint8_t* Base() const { return base_; }
  std::size_t Size() const { return size_; }

  // Blocks until the kernel signals new commands; false when the device
  // fails (it was removed).
  bool Wait();
  void Ring() override;

  // Seconds the target waits for this backstore's handler before it answers
  // a command itself (its configfs attribute cmd_time_out; 0: it never
  // does), or -1 when it cannot be found.
  int CommandTimeOutSeconds() const { return cmdTimeOut_; }

 private:
  UioDevice(int fd, std::uint8_t* base, std::size_t size, int cmdTimeOut);

  const int fd_;
  std::uint8_t* const base_;
  const std::size_t size_;
  const int cmdTimeOut_;
};

// The configfs folder of the backstore behind a UIO device, from the
// device's name "tcm-user/HBA/NAME/CONFIG": ".../core/user_HBA/NAME"; empty
// for another name.
std::string BackstoreFolder(const std::string& uioName, const std::string& configfs);

}  // namespace tarvo::sim::tcmu
