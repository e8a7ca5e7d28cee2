// The restart request on Windows in its three steps: open the process's
// token for adjusting privileges, enable the shutdown privilege in it, and
// ask Windows to end the session (ExitWindowsEx with no reason code).
#pragma once

#include "platform/System.h"
#include "platform/windows/ShutdownApi.h"

namespace tarvo::platform::win32 {

class TokenPower final : public PowerBackend {
 public:
  explicit TokenPower(const ShutdownApi& api);
  ~TokenPower() override;
  TokenPower(const TokenPower&) = delete;
  TokenPower& operator=(const TokenPower&) = delete;

  // OpenProcessToken with TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY.
  bool OpenProcessToken() override;
  // "SeShutdownPrivilege" enabled in the token opened before; the last-error
  // value afterwards (ERROR_NOT_ALL_ASSIGNED when the user lacks it). The
  // token is closed.
  std::uint32_t EnableShutdownPrivilege() override;
  bool ExitSystem(std::uint32_t flags) override;

 private:
  void CloseToken();

  const ShutdownApi& api_;
  HANDLE token_ = nullptr;
};

}  // namespace tarvo::platform::win32
