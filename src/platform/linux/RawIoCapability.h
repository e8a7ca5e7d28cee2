// Whether this process may send any command to a drive: the kernel refuses
// WRITE BUFFER and vendor commands through SG_IO without CAP_SYS_RAWIO.
#pragma once

namespace tarvo::platform {

bool HasRawIoCapability();

}  // namespace tarvo::platform
