/*
 * Reports whether CAP_SYS_RAWIO is in the calling thread's effective capability set, read with
 * capget; a failed capget counts as not held.
 */
#include "platform/linux/RawIoCapability.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvo::platform {

bool HasRawIoCapability() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_SYS_RAWIO)].effective & CAP_TO_MASK(CAP_SYS_RAWIO)) != 0;
}

}  // namespace tarvo::platform
